// The iCloud bridge stand-in: records finish only from the pump, after the delay; unavailability,
// injected codes and bad names fail them without touching the folder; a failed write keeps the
// previous document; the C entry points see the same records by handle.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <iterator>
#include <set>
#include "Platform/CloudDocs/CloudDocs.h"
#include "tests/Foundation/Utilities/FileSizeLimit.h"

namespace
{
    std::vector<uint8_t> CloudBytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

    std::string CloudFileText(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    class CloudDocsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            const char* base = std::getenv("TEST_TMPDIR");
            std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/vexel-cloud-XXXXXX";
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            m_Root = pattern;
            CloudDocsResetForTests();
            CloudDocsSetFolderForTests((m_Root / "docs").string());
        }
        void TearDown() override
        {
            CloudDocsResetForTests();
            std::error_code error;
            std::filesystem::remove_all(m_Root, error);
        }
        std::filesystem::path Doc(const std::string& name) const { return m_Root / "docs" / name; }
        void Seed(const std::string& name, const std::string& text) const
        {
            std::filesystem::create_directories(m_Root / "docs");
            std::ofstream(Doc(name), std::ios::binary) << text;
        }

        std::filesystem::path m_Root;
    };
}

TEST_F(CloudDocsTest, RecordsFinishFromThePumpAfterTheDelayInStartOrder)
{
    for (int delay : {0, 3})
    {
        SCOPED_TRACE(delay);
        CloudDocsSetDelayFramesForTests(delay);
        std::filesystem::remove_all(m_Root / "docs");
        CloudDocsOperationPtr before = CloudDocsDocumentExists("save.xml");
        CloudDocsOperationPtr write = CloudDocsWriteDocument("save.xml", CloudBytes("<a/>"));
        // Started after the write in the same frame: it sees the write done.
        CloudDocsOperationPtr read = CloudDocsReadDocument("save.xml");
        for (int frame = 0; frame < delay; ++frame)
        {
            CloudDocsPumpFrame();
            EXPECT_FALSE(before->finished || write->finished || read->finished) << "frame " << frame;
            EXPECT_FALSE(std::filesystem::exists(Doc("save.xml"))) << "the write is done when its record completes";
        }
        EXPECT_EQ(3u, CloudDocsPendingCount());
        CloudDocsPumpFrame();
        EXPECT_EQ(0u, CloudDocsPendingCount());
        ASSERT_TRUE(before->finished && write->finished && read->finished);
        EXPECT_FALSE(before->result) << "the query ran before the write";
        EXPECT_FALSE(before->hasErrorCode) << "a missing document is an answer, not an error";
        EXPECT_TRUE(write->result);
        EXPECT_FALSE(write->hasData);
        EXPECT_TRUE(read->result);
        ASSERT_TRUE(read->hasData);
        EXPECT_EQ(CloudBytes("<a/>"), read->data);
        EXPECT_EQ("<a/>", CloudFileText(Doc("save.xml")));
        CloudDocsSetDelayFramesForTests(0);
        CloudDocsOperationPtr after = CloudDocsDocumentExists("save.xml");
        CloudDocsPumpFrame();
        EXPECT_TRUE(after->finished && after->result);
    }
}

TEST_F(CloudDocsTest, FailuresCarryTheirCodeAndLeaveTheFolderAlone)
{
    Seed("save.xml", "old");
    struct Case
    {
        const char* what;
        bool available;
        CloudDocsOperationKind failKind;
        int failCode;
        const char* name;
        int expectedCode;
        bool existsFails;  // the exists query of this case fails too
    };
    const Case cases[] = {
        {"unavailable", false, kCloudDocsExists, 0, "save.xml", kCloudDocsErrorUnavailable, true},
        {"injected read code", true, kCloudDocsRead, 4097, "save.xml", 4097, false},
        {"injected write code", true, kCloudDocsWrite, 12, "save.xml", 12, false},
        {"empty name", true, kCloudDocsExists, 0, "", kCloudDocsErrorBadName, true},
        {"parent name", true, kCloudDocsExists, 0, "..", kCloudDocsErrorBadName, true},
        {"path out of the folder", true, kCloudDocsExists, 0, "../save.xml", kCloudDocsErrorBadName, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CloudDocsResetForTests();
        CloudDocsSetFolderForTests((m_Root / "docs").string());
        CloudDocsSetAvailableForTests(c.available);
        EXPECT_EQ(c.available, CloudDocsIsAvailable());
        if (c.failCode != 0)
            CloudDocsFailOperationForTests(c.failKind, c.failCode);
        CloudDocsOperationPtr exists = CloudDocsDocumentExists(c.name);
        CloudDocsOperationPtr read = CloudDocsReadDocument(c.name);
        CloudDocsOperationPtr write = CloudDocsWriteDocument(c.name, CloudBytes("new"));
        CloudDocsPumpFrame();
        ASSERT_TRUE(exists->finished && read->finished && write->finished);
        EXPECT_EQ(!c.existsFails, exists->result);
        EXPECT_EQ(c.existsFails, exists->hasErrorCode);
        const bool readFails = c.failCode == 0 || c.failKind == kCloudDocsRead;
        const bool writeFails = c.failCode == 0 || c.failKind == kCloudDocsWrite;
        EXPECT_EQ(!readFails, read->result);
        EXPECT_EQ(!writeFails, write->result);
        if (readFails)
        {
            EXPECT_TRUE(read->hasErrorCode && read->errorCode == c.expectedCode) << read->errorCode;
            EXPECT_FALSE(read->hasData);
        }
        if (writeFails)
        {
            EXPECT_TRUE(write->hasErrorCode && write->errorCode == c.expectedCode) << write->errorCode;
            EXPECT_EQ("old", CloudFileText(Doc("save.xml")));
            EXPECT_FALSE(std::filesystem::exists(m_Root / "save.xml")) << "nothing written beside the folder";
        }
        // Back to old for the next case when this one's write went through.
        Seed("save.xml", "old");
    }

    // A missing document reads as a storage failure; the injected code stops once cleared.
    CloudDocsResetForTests();
    CloudDocsSetFolderForTests((m_Root / "docs").string());
    CloudDocsFailOperationForTests(kCloudDocsRead, 7);
    CloudDocsFailOperationForTests(kCloudDocsRead, 0);
    CloudDocsOperationPtr missing = CloudDocsReadDocument("none.xml");
    CloudDocsPumpFrame();
    EXPECT_FALSE(missing->result);
    EXPECT_TRUE(missing->hasErrorCode && missing->errorCode == kCloudDocsErrorStorage);

    // No sandbox folder at all: iCloud is unavailable.
    CloudDocsSetFolderForTests("");
    if (CloudDocsFolder().empty())
    {
        EXPECT_FALSE(CloudDocsIsAvailable());
    }
}

TEST_F(CloudDocsTest, AWriteStoppedPartWayKeepsThePreviousDocumentWhole)
{
    Seed("save.xml", "previous save");
    CloudDocsOperationPtr write = CloudDocsWriteDocument("save.xml", std::vector<uint8_t>(64, 'x'));
    {
        FileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsApplied());
        CloudDocsPumpFrame();
    }
    ASSERT_TRUE(write->finished);
    EXPECT_FALSE(write->result);
    EXPECT_TRUE(write->hasErrorCode && write->errorCode == kCloudDocsErrorStorage);
    EXPECT_EQ("previous save", CloudFileText(Doc("save.xml")));
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Root / "docs"))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(1u, files) << "no temporary file stays";
}

TEST_F(CloudDocsTest, EntryPointsReadTheRecordsByHandle)
{
    CloudDocsSetDelayFramesForTests(1);
    const uint8_t bytes[] = {'<', 's', '/', '>', 0, 0xff};
    const int write = CloudDocs_WriteDocument("save.xml", bytes, int(sizeof(bytes)));
    const int bad = CloudDocs_WriteDocument("save.xml", nullptr, 3);
    const int negative = CloudDocs_WriteDocument("save.xml", bytes, -1);
    const int read = CloudDocs_ReadDocument("save.xml");
    EXPECT_TRUE(write > 0 && bad > 0 && negative > 0 && read > 0);
    EXPECT_EQ(4u, std::set<int>({write, bad, negative, read}).size());
    CloudDocsPumpFrame();
    EXPECT_EQ(0, CloudDocs_IsFinished(read));
    EXPECT_EQ(-1, CloudDocs_GetDataLength(read));
    CloudDocsPumpFrame();
    for (int handle : {write, bad, negative, read})
        EXPECT_EQ(1, CloudDocs_IsFinished(handle));
    EXPECT_EQ(1, CloudDocs_GetResult(write));
    int code = -5;
    EXPECT_EQ(0, CloudDocs_GetErrorCode(write, &code));
    EXPECT_EQ(-5, code);
    for (int handle : {bad, negative})
    {
        EXPECT_EQ(0, CloudDocs_GetResult(handle));
        EXPECT_EQ(1, CloudDocs_GetErrorCode(handle, &code));
        EXPECT_EQ(kCloudDocsErrorBadName, code);
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes)), CloudFileText(Doc("save.xml")))
        << "the bad writes changed nothing";
    ASSERT_EQ(int(sizeof(bytes)), CloudDocs_GetDataLength(read));
    uint8_t copy[16] = {};
    EXPECT_EQ(4, CloudDocs_CopyData(read, copy, 4)) << "no more than the capacity";
    EXPECT_EQ(int(sizeof(bytes)), CloudDocs_CopyData(read, copy, int(sizeof(copy))));
    EXPECT_EQ(0, std::memcmp(copy, bytes, sizeof(bytes)));
    EXPECT_EQ(0, CloudDocs_CopyData(read, nullptr, 4));

    CloudDocs_Release(read);
    EXPECT_EQ(0, CloudDocs_IsFinished(read));
    EXPECT_EQ(-1, CloudDocs_GetDataLength(read));
    EXPECT_EQ(0, CloudDocs_IsFinished(999999)) << "an unknown handle";
    EXPECT_EQ(1, CloudDocs_IsAvailable());
    CloudDocs_Release(999999);
}
