#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include "Runtime/Foundation/Threads/Thread.h"
#include "Runtime/Serialization/Caching/CacheFolders.h"
#include "Runtime/Serialization/Caching/CachingManager.h"
#include "Runtime/Serialization/WWW/AssetBundleStreamOperation.h"
#include "Runtime/Serialization/WWW/AssetBundleWebStream.h"
#include "tests/Serialization/Caching/CacheTestSupport.h"

namespace
{
std::atomic<int> g_OperationsDestroyed{0};

// A stream load that accepts bytes until it sees "BAD" and holds a bundle when the bytes end in
// "END".
class TestStreamLoad : public AssetBundleStreamOperation
{
public:
    ~TestStreamLoad() override { g_OperationsDestroyed.fetch_add(1, std::memory_order_relaxed); }
    void Perform() override {}
    bool FeedStream(const void* bytes, size_t count) override
    {
        m_Bytes.append(static_cast<const char*>(bytes), count);
        if (m_Bytes.find("BAD") != std::string::npos)
        {
            m_Error = "corrupt block";
            return false;
        }
        SetProgress(float(m_Bytes.size()) / 100.0f);
        return true;
    }
    bool FinishStream() override
    {
        if (m_Bytes.size() < 3 || m_Bytes.compare(m_Bytes.size() - 3, 3, "END") != 0)
        {
            m_Error = "truncated bundle";
            return false;
        }
        m_Name = "level1";
        return true;
    }
    std::string GetStreamError() override { return m_Error; }
    std::string GetLoadedBundleName() override { return m_Name; }

private:
    std::string m_Bytes;
    std::string m_Error;
    std::string m_Name;
};

class AssetBundleWebStreamTest : public CacheFolderTest
{
protected:
    void SetUp() override
    {
        CacheFolderTest::SetUp();
        SetAssetBundleStreamOperationFactory([](const char*) -> AssetBundleStreamOperation* { return new TestStreamLoad(); });
        g_OperationsDestroyed.store(0);
        m_ListedBefore = AssetBundleWebStream::GetListedCount();
    }
    void TearDown() override
    {
        SetAssetBundleStreamOperationFactory(nullptr);
        CacheFolderTest::TearDown();
    }

    static AssetBundleWebStream* NewStream() { return AssetBundleWebStream::Create("http://host/b.unity3d", Hash128(), 0, 0, false); }
    size_t m_ListedBefore = 0;
};

void Feed(AssetBundleWebStream* stream, const char* text, bool isLast) { stream->FeedData(text, strlen(text), isLast); }
}

TEST_F(AssetBundleWebStreamTest, StreamIsDoneInTheFrameAfterItsLastData)
{
    AssetBundleWebStream* stream = NewStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(AssetBundleWebStream::GetListedCount(), m_ListedBefore + 1);
    Feed(stream, "VexelFS", false);
    UpdateAssetBundleWebStreams();
    EXPECT_FALSE(stream->IsDone());  // not all data yet
    Feed(stream, "...END", true);
    EXPECT_FALSE(stream->IsDone());  // complete, but not before the frame's update
    EXPECT_TRUE(stream->HasAssetBundle());
    UpdateAssetBundleWebStreams();
    EXPECT_TRUE(stream->IsDone());
    EXPECT_FALSE(stream->HasError());
    EXPECT_FALSE(stream->IsListed());
    EXPECT_EQ(stream->GetBytesFed(), 13);
    EXPECT_FLOAT_EQ(stream->GetProgress(), 0.13f);
    stream->Release();
    EXPECT_EQ(g_OperationsDestroyed.load(), 1);
    EXPECT_EQ(AssetBundleWebStream::GetListedCount(), m_ListedBefore);
}

TEST_F(AssetBundleWebStreamTest, RefusedDataIsAnErrorAtOnce)
{
    struct Case { const char* first; const char* last; const char* error; };
    for (const Case& c : {Case{"xxBADxx", "END", "corrupt block"}, Case{"abc", "def", "truncated bundle"}})
    {
        AssetBundleWebStream* stream = NewStream();
        Feed(stream, c.first, false);
        Feed(stream, c.last, true);
        EXPECT_TRUE(stream->IsDone()) << c.error;  // without waiting for the frame
        EXPECT_TRUE(stream->HasError());
        EXPECT_EQ(stream->GetError(), c.error);
        EXPECT_FALSE(stream->HasAssetBundle());
        // A failed stream stays listed until released, and the update leaves it alone.
        UpdateAssetBundleWebStreams();
        EXPECT_TRUE(stream->IsListed());
        stream->Release();
    }
    EXPECT_EQ(AssetBundleWebStream::GetListedCount(), m_ListedBefore);
}

TEST_F(AssetBundleWebStreamTest, LastReleaseUnlinksBeforeDestroying)
{
    AssetBundleWebStream* stream = NewStream();
    stream->Retain();
    EXPECT_EQ(stream->GetRefCount(), 2);
    EXPECT_EQ(stream->GetOperation()->GetRefCount(), 2);
    stream->Release();
    EXPECT_TRUE(stream->IsListed());
    EXPECT_EQ(g_OperationsDestroyed.load(), 0);
    stream->Release();
    EXPECT_EQ(g_OperationsDestroyed.load(), 1);
    EXPECT_EQ(AssetBundleWebStream::GetListedCount(), m_ListedBefore);
    // The list still walks cleanly after the stream is gone.
    UpdateAssetBundleWebStreams();
}

TEST_F(AssetBundleWebStreamTest, WaitUntilDoneWaitsForTheDownloadThread)
{
    AssetBundleWebStream* stream = NewStream();
    Thread download;
    download.SetName("TestDownload");
    download.Run([](void* data) -> void* {
        AssetBundleWebStream* s = static_cast<AssetBundleWebStream*>(data);
        for (int i = 0; i < 50; ++i)
            s->FeedData("ab", 2, false);
        s->FeedData("END", 3, true);
        return nullptr;
    }, stream);
    stream->WaitUntilDone();
    EXPECT_TRUE(stream->IsDone());
    EXPECT_TRUE(stream->HasAssetBundle());
    EXPECT_EQ(stream->GetBytesFed(), 103);
    download.WaitForExit();
    stream->Release();
}

TEST_F(AssetBundleWebStreamTest, CachedStreamsNameTheirCacheEntry)
{
    GetCachingManager().Init();
    Hash128 version;
    version.u64[0] = 42;
    AssetBundleWebStream* stream = AssetBundleWebStream::Create("http://host/b.php?id=3", version, 0, 0x1234u, true);
    ASSERT_NE(stream->GetOperation(), nullptr);
    EXPECT_EQ(stream->GetOperation()->GetCacheTarget(), GetCacheEntryName("http://host/b.php?id=3", version));
    EXPECT_EQ(stream->GetOperation()->GetCRC(), 0x1234u);
    EXPECT_TRUE(stream->GetOperation()->IsStreamed());
    stream->Release();
    GetCachingManager().Cleanup();
}

TEST_F(AssetBundleWebStreamTest, WithoutABundleLoadNothingIsFedAndWaitingReturns)
{
    SetAssetBundleStreamOperationFactory(nullptr);
    AssetBundleWebStream* stream = NewStream();
    EXPECT_EQ(stream->GetOperation(), nullptr);
    Feed(stream, "END", true);
    EXPECT_EQ(stream->GetBytesFed(), 0);
    stream->WaitUntilDone();
    UpdateAssetBundleWebStreams();
    EXPECT_FALSE(stream->IsDone());
    EXPECT_FLOAT_EQ(stream->GetProgress(), 0.0f);
    stream->Release();
}
