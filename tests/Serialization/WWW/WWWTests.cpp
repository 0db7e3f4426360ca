#include <gtest/gtest.h>
#include "Runtime/Serialization/Archive/ArchiveFormat.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadOperation.h"
#include "Runtime/Serialization/WWW/FileWWW.h"
#include "tests/Serialization/Archive/ArchiveTestUtilities.h"

namespace
{
struct WWWHolder
{
    WWW* www;
    ~WWWHolder() { www->Release(); }
    WWW* operator->() { return www; }
};
}

TEST(WWW, VersionHeaderGoesOnlyToHttpAddressesAndReplacesTheCallersValue)
{
    const WWWHeaders given = {{"X-Vexel-Version", "mine"}, {"Accept", "*/*"}};
    EXPECT_EQ(WWW::PrepareRequestHeaders("file:///tmp/a", given).at("X-Vexel-Version"), "mine");
    const WWWHeaders https = WWW::PrepareRequestHeaders("https://example.invalid/a", given);
    EXPECT_EQ(https.at("X-Vexel-Version"), GetEngineVersionString());
    EXPECT_EQ(https.at("Accept"), "*/*");
    EXPECT_EQ(WWW::PrepareRequestHeaders("htt", {}).count("X-Vexel-Version"), 0u);
}

TEST(WWW, FileUrlReadsThroughTheFileSystem)
{
    TempFolder temp;
    WriteTextFile(temp / "page.txt", "hello from disk");
    WWWHolder www{WWW::Create(("file://" + (temp / "page.txt")).c_str(), nullptr, 0, {}, false, Hash128(), 0)};
    EXPECT_TRUE(www->IsDone());
    EXPECT_EQ(www->GetError(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(www->GetData()), size_t(www->GetSize())), "hello from disk");
    EXPECT_EQ(www->GetBundleStream(), nullptr);

    AcquireMemoryFileSystem();
    FileAccessor writer;
    ASSERT_TRUE(writer.OpenPath("mem:/www/data.bin", kFileOpenWrite, 0));
    uint64_t written = 0;
    ASSERT_TRUE(writer.Write(6, "memory", &written));
    ASSERT_TRUE(writer.Close());
    WWWHolder memory{WWW::Create("file://mem:/www/data.bin", nullptr, 0, {}, false, Hash128(), 0)};
    EXPECT_EQ(memory->GetSize(), 6u);
    EXPECT_EQ(memory->GetKind(), 1);
    memory->Retain();
    memory->Release();
}

TEST(WWW, MissingFilesNetworkAddressesAndBundlesReportErrors)
{
    WWWHolder missing{WWW::Create("file:///nonexistent/vexel/file", nullptr, 0, {}, false, Hash128(), 0)};
    ASSERT_NE(missing->GetError(), nullptr);
    EXPECT_TRUE(missing->IsDone());
    WWWHolder remote{WWW::Create("http://example.invalid/", nullptr, 0, {}, false, Hash128(), 0)};
    ASSERT_NE(remote->GetError(), nullptr);
    EXPECT_NE(std::string(remote->GetError()).find("network transfers are not available"), std::string::npos);

    TempFolder temp;
    fixtures::CurrentForm form = fixtures::Split(fixtures::Pattern(1000), 1000, fixtures::kLz4);
    WriteBytes(temp / "bundle", fixtures::Build(form));
    const std::string url = "file://" + (temp / "bundle");
    // An archive without a serialized file streams into a bundle load, which refuses it.
    InstallAssetBundleLoading();
    WWWHolder bundle{WWW::Create(url.c_str(), nullptr, 0, {}, false, Hash128(), 0)};
    EXPECT_NE(bundle->GetBundleStream(), nullptr);
    EXPECT_TRUE(bundle->IsDone());
    ASSERT_NE(bundle->GetError(), nullptr);
    EXPECT_EQ(std::string(bundle->GetError()), "The '" + url + "' file is not a valid AssetBundle. URL: " + url);
    EXPECT_EQ(bundle->GetAssetBundle(), nullptr);
}
