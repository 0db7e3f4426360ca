#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/LocalFileSystem.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "tests/Serialization/Common/LogCapture.h"
#include "tests/Serialization/Common/TempFolder.h"

namespace
{
// Counts the files that the read thread opens and closes below a folder.
class CountingHandler : public LocalFileSystemPosix
{
public:
    explicit CountingHandler(std::string prefix) : m_Prefix(std::move(prefix)) {}
    bool HandlesPath(const char* path) override { return std::string(path).rfind(m_Prefix, 0) == 0; }
    bool Open(FileEntry& entry, FileOpenMode mode, uint32_t flags) override
    {
        m_Opens.fetch_add(1, std::memory_order_relaxed);
        return LocalFileSystemPosix::Open(entry, mode, flags);
    }
    bool Close(FileEntry& entry) override
    {
        if (entry.GetOpenFile() != nullptr)
            m_Closes.fetch_add(1, std::memory_order_relaxed);
        return LocalFileSystemPosix::Close(entry);
    }
    std::atomic<int> m_Opens{0}, m_Closes{0};

private:
    std::string m_Prefix;
};

// Holds the read thread inside the open of a path below its prefix until the test lets go.
class GateHandler : public LocalFileSystemPosix
{
public:
    bool HandlesPath(const char* path) override { return std::string(path).rfind("gate:", 0) == 0; }
    bool Open(FileEntry& entry, FileOpenMode, uint32_t) override
    {
        m_Entered.Signal();
        m_Release.WaitForSignal();
        entry.Bind(this, this);
        entry.SetError(kFileErrorNotFound);
        return false;
    }
    Semaphore m_Entered, m_Release;
};

class AsyncReadManagerTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { CreateAsyncReadManager(); }
    static void TearDownTestSuite() { DestroyAsyncReadManager(); }

    bool Read(const std::string& path, void* buffer, uint64_t offset, uint64_t size)
    {
        AsyncReadCommand command;
        command.path = path;
        command.buffer = buffer;
        command.offset = offset;
        command.size = size;
        AsyncReadRequest(command);
        AsyncReadWaitForCompletion(command);
        return command.GetStatus() == AsyncReadCommand::kComplete;
    }

    TempFolder m_Temp;
};
}

TEST_F(AsyncReadManagerTest, ReadsCompleteOrFailWithTheirStatus)
{
    WriteTextFile(m_Temp / "a.txt", "0123456789");
    AsyncReadCommand untouched;
    AsyncReadWaitForCompletion(untouched); // never requested: returns at once
    EXPECT_EQ(untouched.GetStatus(), AsyncReadCommand::kNew);

    char buffer[16] = {};
    EXPECT_TRUE(Read(m_Temp / "a.txt", buffer, 3, 4));
    EXPECT_EQ(std::string(buffer, 4), "3456");
    EXPECT_FALSE(Read(m_Temp / "a.txt", buffer, 8, 4)); // past the end, though two bytes came
    {
        LogCapture log;
        const bool first = Read(m_Temp / "missing.txt", buffer, 0, 1);
        const bool again = Read(m_Temp / "missing.txt", buffer, 0, 1);
        EXPECT_FALSE(first);
        EXPECT_FALSE(again);
        EXPECT_EQ(log.Count("Could not open file " + (m_Temp / "missing.txt") + " for read"), 2);
    }
    AsyncReadCommand close;
    close.kind = AsyncReadCommand::kCloseCachedFile;
    close.path = m_Temp / "never-opened";
    AsyncReadRequest(close);
    AsyncReadWaitForCompletion(close);
    EXPECT_EQ(close.GetStatus(), AsyncReadCommand::kComplete);
    AsyncReadWaitForCompletion(close); // already complete: returns at once
}

TEST_F(AsyncReadManagerTest, FiveHandlesAreKeptAndReusedLeastRecentlyUsedFirst)
{
    CountingHandler counting(m_Temp.Path());
    GetFileSystem().Mount(&counting);
    for (int i = 1; i <= 6; ++i)
        WriteTextFile(m_Temp / ("f" + std::to_string(i)), "file " + std::to_string(i));
    char buffer[8];
    auto path = [&](int i) { return m_Temp / ("f" + std::to_string(i)); };
    for (int round = 0; round < 2; ++round)
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(Read(path(i), buffer, 0, 6));
    EXPECT_EQ(counting.m_Opens.load(), 5);
    ASSERT_TRUE(Read(path(6), buffer, 0, 6)); // replaces f1, the least recently used
    EXPECT_EQ(counting.m_Opens.load(), 6);
    EXPECT_EQ(counting.m_Closes.load(), 1);
    ASSERT_TRUE(Read(path(1), buffer, 0, 6)); // reopened in f2's slot
    EXPECT_EQ(std::string(buffer, 6), "file 1");
    EXPECT_EQ(counting.m_Opens.load(), 7);
    EXPECT_EQ(counting.m_Closes.load(), 2);
    for (int i : {3, 4, 5, 6, 1})
        ASSERT_TRUE(Read(path(i), buffer, 0, 6));
    EXPECT_EQ(counting.m_Opens.load(), 7);
    AsyncReadCloseCachedFile(path(4));
    EXPECT_EQ(counting.m_Closes.load(), 3);
    AsyncReadCommand closeAll;
    closeAll.kind = AsyncReadCommand::kCloseAllCachedFiles;
    AsyncReadRequest(closeAll);
    AsyncReadWaitForCompletion(closeAll);
    EXPECT_EQ(counting.m_Closes.load(), 7);
    GetFileSystem().Unmount(&counting);
}

TEST(AsyncReadManager, CommandsStillQueuedAtShutdownCompleteAsFailed)
{
    TempFolder temp;
    WriteTextFile(temp / "b.txt", "bbbb");
    GateHandler gate;
    GetFileSystem().Mount(&gate);
    AsyncReadManager* manager = new AsyncReadManager();
    char bytes[3][4];
    AsyncReadCommand held, second, third;
    held.path = "gate:/held";
    second.path = third.path = temp / "b.txt";
    AsyncReadCommand* commands[3] = {&held, &second, &third};
    for (int i = 0; i < 3; ++i)
    {
        commands[i]->buffer = bytes[i];
        commands[i]->size = 4;
    }
    LogCapture log;
    manager->Request(held);
    gate.m_Entered.WaitForSignal(); // the thread has taken its batch and sits in the open
    manager->Request(second);
    manager->Request(third);
    std::thread waiter([&] { manager->WaitForCompletion(third); });
    manager->RequestStop();
    AsyncReadCommand late;
    manager->Request(late);
    EXPECT_EQ(late.GetStatus(), AsyncReadCommand::kFailed);
    gate.m_Release.Signal();
    delete manager;
    waiter.join();
    log.Finish();
    EXPECT_EQ(held.GetStatus(), AsyncReadCommand::kFailed);
    EXPECT_EQ(second.GetStatus(), AsyncReadCommand::kFailed);
    EXPECT_EQ(third.GetStatus(), AsyncReadCommand::kFailed);
    GetFileSystem().Unmount(&gate);
}
