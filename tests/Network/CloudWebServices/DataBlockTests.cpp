// Event blocks and their archive folders on the real disk: the events file's line format both
// ways, block ids and the sequence counter, the folder name, saving after removing sent events,
// a large file read through the 2048-byte buffer, the two request bodies, a folder that cannot be
// deleted, and the two guards (a block whose events could not be written stays dirty; a text
// holding a line break is refused); damaged events files are read as far as their lines are whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdio>
#include <regex>
#include <string>
#include <utility>
#include <vector>
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Foundation/Hash/SpookyHash.h"
#include "Runtime/Network/CloudWebServices/CloudEvent.h"
#include "Runtime/Network/CloudWebServices/DataBlock.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "tests/Network/CloudWebServices/CloudTestSupport.h"

using namespace VexelEngine::CloudWebService;
using CloudTests::ReadFile;
using CloudTests::WriteFile;

namespace
{
    struct Event
    {
        uint32_t flags;
        std::string text;
        bool operator==(const Event& other) const { return flags == other.flags && text == other.text; }
    };

    std::ostream& operator<<(std::ostream& out, const Event& event) { return out << "(" << event.flags << ")'" << event.text << "'"; }

    class DataBlockTest : public testing::Test
    {
    protected:
        void SetUp() override { block.SetArchivePath(EngineString(archive.Path().c_str())); }

        void Add(const std::vector<Event>& events)
        {
            for (const Event& e : events)
            {
                CloudEvent* event = CloudEvent::Create(EngineString(e.text.c_str()), EngineString(), e.flags);
                ASSERT_TRUE(block.AddEvent(event)) << e.text;
                event->Release();
            }
        }
        std::vector<Event> Events(const DataBlock& from) const
        {
            std::vector<Event> events;
            for (uint32_t i = 0; i < from.GetEventCount(); ++i)
                events.push_back({from.GetEvent(i)->flags, std::string(from.GetEvent(i)->text.c_str(), from.GetEvent(i)->text.size())});
            return events;
        }
        std::string Folder() const { return archive / std::string(block.GetName().c_str()); }
        // A block folder holding "e" with these bytes, read back into a fresh block.
        std::vector<Event> ReadBack(const std::string& bytes, bool* whole = nullptr, uint32_t bufferSize = 2048)
        {
            mkdir((archive / "read").c_str(), 0755);
            WriteFile(archive / "read/e", bytes);
            DataBlock reader;
            reader.SetArchivePath(EngineString(archive.Path().c_str()));
            std::vector<char> buffer(bufferSize);
            const bool loaded = reader.Load("read", buffer.data(), bufferSize);
            if (whole != nullptr)
                *whole = loaded;
            return Events(reader);
        }

        TempFolder archive;
        DataBlock block;
    };
}

TEST_F(DataBlockTest, EventsAreWrittenOneLineEachWithTheirFlagsAndReadBackAsWritten)
{
    const std::vector<Event> events = {{2, "{\"a\":1}"}, {0, "{\"b\":2}"}, {1, "{}"}, {0, "(ab)x"}, {3, ""}, {0, "plain text"}};
    block.SetSessionHeader("{\"session\":1}");
    Add(events);
    ASSERT_TRUE(block.Save());
    EXPECT_EQ(ReadFile(Folder() + "/e"), "(2){\"a\":1}\n{\"b\":2}\n(1){}\n(ab)x\n(3)\nplain text\n");
    EXPECT_EQ(ReadFile(Folder() + "/s"), "{\"session\":1}");
    for (const char* file : {"e", "s"})
        EXPECT_TRUE(ShellHasNoBackupFlag((Folder() + "/" + file).c_str())) << file;
    EXPECT_FALSE(FileExists(Folder() + "/g")) << "no group, no file";

    DataBlock loaded;
    loaded.SetArchivePath(block.GetArchivePath());
    char buffer[2048];
    ASSERT_TRUE(loaded.Load(block.GetName(), buffer, sizeof(buffer)));
    const std::vector<Event> expected = {{2, "{\"a\":1}"}, {0, "{\"b\":2}"}, {1, "{}"}, {0, "(ab)x"}, {3, ""}, {0, "plain text"}};
    EXPECT_EQ(Events(loaded), expected);
    EXPECT_EQ(loaded.GetSessionHeader(), "{\"session\":1}");
    EXPECT_FALSE(loaded.IsDirty());
    EXPECT_EQ(loaded.GetBlockId(), 0u);
    for (uint32_t i = 0; i < loaded.GetEventCount(); ++i)
        EXPECT_EQ(loaded.GetEvent(i)->GetRefCount(), 1);
}

TEST_F(DataBlockTest, LinesAreReadAsFarAsTheyAreWhole)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<Event> events;
    };
    const Case kCases[] = {
        {"flags and text", "(2)x\n", {{2, "x"}}},
        {"letters in the parentheses", "(ab)x\n", {{0, "(ab)x"}}},
        {"flags alone", "(3)\n", {{3, ""}}},
        {"no closing parenthesis", "(12\n", {{0, "(12"}}},
        {"empty lines skipped", "\n\na\n\n", {{0, "a"}}},
        {"a cut last line dropped", "a\nb\n{\"cut", {{0, "a"}, {0, "b"}}},
        {"a line with a zero byte dropped", std::string("a\nb\0c\nd\n", 8), {{0, "a"}, {0, "d"}}},
        {"text after the first parenthesis", "(1)(2)y\n", {{1, "(2)y"}}},
        {"an empty file", "", {}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        bool whole = false;
        EXPECT_EQ(ReadBack(c.bytes, &whole), c.events);
    }
}

TEST_F(DataBlockTest, AFileOfFiveThousandLinesIsReadThroughTheBufferWithLinesSplitAcrossReads)
{
    std::string bytes;
    std::vector<Event> expected;
    for (int i = 0; i < 5000; ++i)
    {
        // Lengths that do not divide the buffer, so that many lines cross a read.
        const std::string text = "{\"n\":" + std::to_string(i) + ",\"pad\":\"" + std::string(size_t(i % 97), 'x') + "\"}";
        const uint32_t flags = uint32_t(i % 3);
        bytes += (flags != 0 ? "(" + std::to_string(flags) + ")" : std::string()) + text + "\n";
        expected.push_back({flags, text});
    }
    ASSERT_GT(bytes.size(), 50u * 2048u);
    bool whole = false;
    EXPECT_EQ(ReadBack(bytes, &whole), expected);
    EXPECT_TRUE(whole);
}

TEST_F(DataBlockTest, TheFirstEventGivesTheBlockItsIdFromTheClockAndTheCounter)
{
    struct Case
    {
        int64_t now;
        uint16_t counter;
        uint16_t counterAfter;
    };
    const Case kCases[] = {{1700000000, 7, 8}, {1700000123, 65535, 0}, {4000000000, 0, 1}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.counter);
        CloudTests::ManualCloudClock clock(c.now);
        DataBlock::SetSequenceCounter(c.counter);
        DataBlock fresh;
        CloudEvent* event = CloudEvent::Create("{}", EngineString(), 0);
        ASSERT_TRUE(fresh.AddEvent(event));
        EXPECT_EQ(event->GetRefCount(), 2);
        EXPECT_EQ(fresh.GetBlockId(), uint64_t(uint32_t(c.now)) * 100000u + c.counter);
        EXPECT_EQ(fresh.GetCreationTime(), uint32_t(c.now));
        EXPECT_EQ(DataBlock::GetSequenceCounter(), c.counterAfter);
        // Later events keep the id and leave the counter alone.
        ASSERT_TRUE(fresh.AddEvent(event));
        EXPECT_EQ(fresh.GetBlockId(), uint64_t(uint32_t(c.now)) * 100000u + c.counter);
        EXPECT_EQ(DataBlock::GetSequenceCounter(), c.counterAfter);
        event->Release();
    }
}

TEST_F(DataBlockTest, TheFolderIsNamedByTheIdAndTheHashOfTheSessionHeader)
{
    CloudTests::ManualCloudClock clock(1234567890);
    DataBlock::SetSequenceCounter(42);
    const std::string header = "{\"sessionid\":\"abc\"}";
    block.SetSessionHeader(EngineString(header.c_str()));
    Add({{0, "{}"}});
    ASSERT_TRUE(block.Save());
    uint64_t seed1 = 0x12345678, seed2 = 0x12345678;
    SpookyHashV2Hash128(header.data(), header.size(), &seed1, &seed2);
    char expected[64];
    std::snprintf(expected, sizeof(expected), "123456789000042.%08x", uint32_t(seed1));
    EXPECT_EQ(block.GetName(), expected);
    EXPECT_TRUE(std::regex_match(std::string(block.GetName().c_str()), std::regex("[0-9]+\\.[0-9a-f]{8}")));
    EXPECT_TRUE(DirectoryExists(Folder()));
    // Another header gives another folder for the same id.
    EXPECT_NE(DataBlock::FolderName(block.GetBlockId(), "{}"), block.GetName());
}

TEST_F(DataBlockTest, SavingAfterRemovingSentEventsLeavesExactlyTheRest)
{
    Add({{0, "{\"n\":1}"}, {0, "{\"n\":2}"}, {2, "{\"n\":3}"}, {0, "{\"n\":4}"}, {0, "{\"n\":5}"}});
    block.SetGroup("g1");
    ASSERT_TRUE(block.Save());
    EXPECT_FALSE(block.IsDirty());
    EXPECT_EQ(ReadFile(Folder() + "/g"), "g1");
    block.RemoveFirstEvents(3);
    EXPECT_TRUE(block.IsDirty());
    ASSERT_TRUE(block.Save());
    EXPECT_EQ(ReadFile(Folder() + "/e"), "{\"n\":4}\n{\"n\":5}\n");
    block.RemoveFirstEvents(10);
    EXPECT_EQ(block.GetEventCount(), 0u);
    ASSERT_TRUE(block.Save());
    EXPECT_EQ(ReadFile(Folder() + "/e"), "");
    // An empty block is left untouched.
    block.RemoveFirstEvents(1);
    EXPECT_FALSE(block.IsDirty());
}

TEST_F(DataBlockTest, RequestBodiesHoldTheHeaderWhenThereIsOneAndTheNonEmptyTexts)
{
    struct Case
    {
        const char* name;
        const char* header;
        std::vector<Event> events;
        uint32_t n;
        uint32_t written;
        const char* body;
    };
    const Case kCases[] = {
        {"header and two events", "{\"s\":1}", {{0, "{\"a\":1}"}, {2, "{\"b\":2}"}}, 2, 2, "{\"header\":{\"s\":1},\"events\":[{\"a\":1},{\"b\":2}]}"},
        {"no header, no leading comma", "", {{0, "{\"a\":1}"}}, 5, 1, "{\"events\":[{\"a\":1}]}"},
        {"empty texts skipped", "", {{3, ""}, {0, "{\"a\":1}"}, {3, ""}, {0, "{\"b\":2}"}}, 4, 2, "{\"events\":[{\"a\":1},{\"b\":2}]}"},
        {"the first n only", "{}", {{0, "[1]"}, {0, "[2]"}, {0, "[3]"}}, 2, 2, "{\"header\":{},\"events\":[[1],[2]]}"},
        {"nothing asked for", "{}", {{0, "[1]"}}, 0, 0, "untouched"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        block.Reset();
        block.SetSessionHeader(c.header);
        Add(c.events);
        EngineString body = "untouched";
        EXPECT_EQ(block.BuildRequestBody(c.n, "header", "events", body), c.written);
        EXPECT_EQ(body, c.body);
    }
}

TEST_F(DataBlockTest, AFolderThatCannotBeDeletedIsReportedWithItsDiagnostics)
{
    block.SetSessionHeader("{\"s\":1}");
    Add({{0, "{\"a\":1}"}, {0, "{\"b\":2}"}});
    ASSERT_TRUE(block.Save());
    const std::string name(block.GetName().c_str());
    {
        CloudTests::FailingDisk disk(archive.Path());
        disk.refuseDelete = {"/" + name, "/" + name + "/e"};
        disk.lockedSuffix = "/e";
        EXPECT_FALSE(block.DeleteFolder(block.GetName()));
        const DataBlockDeleteDiagnostics& d = block.GetDeleteDiagnostics();
        EXPECT_EQ(d.folderLocked, 0);
        EXPECT_EQ(d.eventsResult, 0);
        EXPECT_EQ(d.eventsLocked, 1);
        EXPECT_EQ(d.sessionResult, 1);
        EXPECT_EQ(d.sessionLocked, 0);
        // The first line of the kept events file is spoilt, so it can never be sent again whole.
        EXPECT_EQ(ReadFile(Folder() + "/e"), "\n\"a\":1}\n{\"b\":2}\n");
        EngineString body;
        EXPECT_EQ(block.BuildDeleteFailedBody("header", "events", body), 1u);
        EXPECT_EQ(std::string(body.c_str()), "{\"header\":{\"s\":1},\"events\":[{\"type\":\"error\",\"name\":\"delete_failed\",\"custom_params\":{\"path\":\"" + archive.Path() +
                            "\",\"folder\":\"" + name +
                            "\",\"files\":[{\"name\":\"e\",\"result\":0,\"locked\":1},{\"name\":\"s\",\"result\":1,\"locked\":0}]}}]}");
        EXPECT_FALSE(block.IsMarkedDone(block.GetName()));
        block.MarkDone(block.GetName());
        EXPECT_TRUE(block.IsMarkedDone(block.GetName()));
    }
    // Once nothing holds it, the folder goes whole and the diagnostics are cleared.
    EXPECT_TRUE(block.DeleteFolder(block.GetName()));
    EXPECT_FALSE(DirectoryExists(Folder()));
    EXPECT_EQ(block.GetDeleteDiagnostics().eventsLocked, 0);
    EngineString body;
    block.SetSessionHeader("");
    block.BuildDeleteFailedBody("header", "events", body);
    EXPECT_EQ(body.find("{\"events\":[{\"type\":\"error\""), 0u) << body;
}

TEST_F(DataBlockTest, ABlockWhoseEventsWereNotWrittenStaysDirty)
{
    struct Case
    {
        const char* name;
        const char* refuseWrite;
        bool withEvents;
        bool saved;
    };
    const Case kCases[] = {
        {"events file refused", "/e", true, false},
        {"header file refused", "/s", true, false},
        {"both written", "", true, true},
        {"no events, header written", "", false, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        DataBlock fresh;
        fresh.SetArchivePath(EngineString(archive.Path().c_str()));
        fresh.SetSessionHeader("{}");
        if (c.withEvents)
        {
            CloudEvent* event = CloudEvent::Create("{\"a\":1}", EngineString(), 0);
            fresh.AddEvent(event);
            event->Release();
        }
        CloudTests::FailingDisk disk(archive.Path());
        disk.refuseWriteSuffix = c.refuseWrite;
        EXPECT_EQ(fresh.Save(), c.saved);
        EXPECT_EQ(fresh.IsDirty(), !c.saved && c.withEvents);
    }
}

TEST_F(DataBlockTest, ATextHoldingALineBreakIsRefusedAndNothingKept)
{
    for (const char* text : {"{\"a\":\n1}", "\n", "tail\n"})
    {
        SCOPED_TRACE(text);
        CloudEvent* event = CloudEvent::Create(text, EngineString(), 0);
        EXPECT_FALSE(block.AddEvent(event));
        EXPECT_EQ(event->GetRefCount(), 1);
        EXPECT_EQ(block.GetEventCount(), 0u);
        EXPECT_EQ(block.GetBlockId(), 0u);
        EXPECT_FALSE(block.IsDirty());
        event->Release();
    }
    EXPECT_FALSE(block.AddEvent(nullptr));
}

TEST_F(DataBlockTest, ASaveWhereAFileStandsForTheFolderFailsAndAMissingFileReadsAsNothing)
{
    block.SetSessionHeader("{}");
    Add({{0, "{}"}});
    const EngineString name = DataBlock::FolderName(block.GetBlockId(), "{}");
    WriteFile(archive / std::string(name.c_str()), "not a folder");
    EXPECT_FALSE(block.Save());
    EXPECT_TRUE(block.IsDirty());

    DataBlock reader;
    reader.SetArchivePath(EngineString(archive.Path().c_str()));
    reader.SetSessionHeader("kept");
    char buffer[16];
    EXPECT_FALSE(reader.Load("missing", buffer, sizeof(buffer)));
    EXPECT_EQ(reader.GetSessionHeader(), "kept");
    EXPECT_FALSE(reader.ReadEventLines(nullptr, 16));
    EXPECT_FALSE(reader.ReadEventLines(buffer, 0));
}
