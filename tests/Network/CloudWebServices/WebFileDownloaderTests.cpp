// File downloads against a loopback server: the body replaces the file whole and the file is
// kept out of backups, a download whose "If-None-Match" equals the answer's "ETag" is not
// modified, the entity-tag comparison as a table, a path that names a folder, and the script
// callback with its four arguments in order on the calling (main) thread.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <string>
#include <thread>
#include <vector>
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Network/CloudWebServices/WebFileDownloader.h"
#include "tests/Common/LoopbackHttpServer.h"
#include "tests/Game/Core/LoopbackDownloads.h"
#include "tests/Network/CloudWebServices/CloudTestScripts.h"
#include "tests/Network/CloudWebServices/CloudTestSupport.h"

using namespace VexelEngine::CloudWebService;
using CloudTests::ReadFile;
using CloudTests::WriteFile;

namespace
{
    class WebFileDownloaderTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // "/file.txt" answers its body with the entity tag "\"t1\"", or 304 when asked
            // with that tag; "/tagged" answers the tag its query names (none without one).
            server.Routes().Get("/file.txt", [](const httplib::Request& request, httplib::Response& response) {
                response.set_header("ETag", "\"t1\"");
                if (request.get_header_value("If-None-Match") == "\"t1\"")
                {
                    response.status = 304;
                    return;
                }
                response.set_content("fresh body", "text/plain");
            });
            server.Routes().Get("/tagged", [](const httplib::Request& request, httplib::Response& response) {
                if (request.has_param("tag"))
                    response.set_header("etag", request.get_param_value("tag"));
                response.set_content("x", "text/plain");
            });
            server.Start();
            ASSERT_TRUE(server.IsRunning());
            InstallLoopbackDownloads();
        }
        void TearDown() override { RemoveLoopbackDownloads(); }

        void Download(WWWFileDownloader& downloader)
        {
            ASSERT_TRUE(downloader.GetClient().Get());
            downloader.GetClient().WaitForTransfer();
            downloader.GetClient().Poll();
            ASSERT_TRUE(downloader.IsDone());
            downloader.CheckEntityTag();
        }

        LoopbackHttpServer server;
        TempFolder folder;
    };
}

TEST_F(WebFileDownloaderTest, TheBodyReplacesTheFileWholeAndAMatchingTagIsNotModified)
{
    const std::string path = folder / "file.txt";
    WriteFile(path, "an older and much longer content than the new body");
    WWWFileDownloader downloader;
    ASSERT_TRUE(downloader.Setup(EngineString(folder.Path().c_str()), "file.txt", EngineString(server.URL("/file.txt").c_str())));
    EXPECT_EQ(downloader.GetFilePath(), path.c_str());
    Download(downloader);
    EXPECT_FALSE(downloader.HasFailed());
    EXPECT_EQ(ReadFile(path), "fresh body");
    EXPECT_EQ(downloader.GetBytesWritten(), 10u);
    EXPECT_TRUE(ShellHasNoBackupFlag(path.c_str()));
    EXPECT_EQ(downloader.GetEntityTag(), "\"t1\"");
    EXPECT_TRUE(downloader.IsModified());
    EXPECT_EQ(downloader.GetClient().GetResponseCode(), 200);

    // Asked again with the tag: 304, a failure that leaves the file as it was.
    downloader.GetClient().SetRequestHeader("If-None-Match", downloader.GetEntityTag());
    Download(downloader);
    EXPECT_TRUE(downloader.HasFailed());
    EXPECT_EQ(downloader.GetClient().GetResponseCode(), 304);
    EXPECT_FALSE(downloader.IsModified());
    EXPECT_EQ(ReadFile(path), "fresh body");
}

TEST_F(WebFileDownloaderTest, TheEntityTagDecidesWhetherTheContentChanged)
{
    struct Case
    {
        const char* name;
        const char* answered;  // null: no "ETag" in the answer
        const char* asked;     // null: no "If-None-Match" in the request
        bool modified;
        const char* tagAfter;
    };
    const Case kCases[] = {
        {"no tag either way", nullptr, nullptr, true, "old"},
        {"a tag, nothing asked", "a1", nullptr, true, "a1"},
        {"the same tag asked", "a1", "a1", false, "a1"},
        {"another tag asked", "a1", "b2", true, "a1"},
        {"a prefix of the tag asked", "a12", "a1", true, "a12"},
        {"a tag asked, none answered", nullptr, "a1", true, "old"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        WWWFileDownloader downloader;
        // A first answer leaves the tag "old", which an answer without a tag keeps.
        ASSERT_TRUE(downloader.Setup(EngineString(folder.Path().c_str()), "tagged", EngineString(server.URL("/tagged?tag=old").c_str())));
        Download(downloader);
        ASSERT_EQ(downloader.GetEntityTag(), "old");
        std::string url = server.URL("/tagged");
        if (c.answered != nullptr)
            url += std::string("?tag=") + c.answered;
        downloader.GetClient().SetUrl(EngineString(url.c_str()));
        if (c.asked != nullptr)
            downloader.GetClient().SetRequestHeader("If-None-Match", c.asked);
        Download(downloader);
        EXPECT_EQ(downloader.IsModified(), c.modified);
        EXPECT_EQ(downloader.GetEntityTag(), c.tagAfter);
    }
}

TEST_F(WebFileDownloaderTest, APathNamingAFolderIsRefusedAndNothingIsWritten)
{
    mkdir((folder / "taken").c_str(), 0755);
    WWWFileDownloader downloader;
    EXPECT_FALSE(downloader.Setup(EngineString(folder.Path().c_str()), "taken", EngineString(server.URL("/file.txt").c_str())));
    EXPECT_EQ(downloader.GetFileName(), "taken");
    // The transfer still reports its outcome; the downloader takes no bytes.
    Download(downloader);
    EXPECT_FALSE(downloader.HasFailed());
    EXPECT_EQ(downloader.GetBytesWritten(), 0u);
    EXPECT_EQ(downloader.OnData(reinterpret_cast<const uint8_t*>("x"), 1), 0u);
}

TEST_F(WebFileDownloaderTest, TheCallbackGetsTheFourArgumentsInOrderOnTheCallingThread)
{
    ManagedObjectHeader* listener = NewManagedObject(&CloudTests::DownloadListener_Class);
    CloudTests::HeardDownload& heard = CloudTests::LastHeardDownload();
    heard = CloudTests::HeardDownload();
    WWWFileDownloader downloader;
    ASSERT_TRUE(downloader.Setup(EngineString(folder.Path().c_str()), "file.txt", EngineString(server.URL("/file.txt").c_str())));
    // No target or no method: nothing is called.
    downloader.InvokeCallback();
    downloader.SetCallback(listener, "");
    downloader.InvokeCallback();
    EXPECT_EQ(heard.calls, 0);

    downloader.SetCallback(listener, "OnFile");
    Download(downloader);
    downloader.InvokeCallback();
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.fileName, "file.txt");
    EXPECT_EQ(heard.entityTag, "\"t1\"");
    EXPECT_TRUE(heard.modified);
    EXPECT_EQ(heard.status, 200);
    EXPECT_EQ(heard.thread, std::this_thread::get_id());

    downloader.GetClient().SetRequestHeader("If-None-Match", downloader.GetEntityTag());
    Download(downloader);
    downloader.InvokeCallback();
    EXPECT_EQ(heard.calls, 2);
    EXPECT_FALSE(heard.modified);
    EXPECT_EQ(heard.status, 304);
}
