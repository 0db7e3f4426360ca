// The REST client over web transfers: the parse of a finished transfer's header and error texts
// as a table (status lines, upper-cased keys, the error's number overriding, 200 when nothing was
// found, malformed lines skipped), and requests to a loopback server: the outcomes of the status
// codes, GET and POST as they arrive with the engine-version header, a lower-case "etag" found as
// "ETag", and a request started on the cloud worker while the main thread polls the client.
#include <gtest/gtest.h>
#include <httplib.h>
#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/Foundation/Utilities/EngineVersion.h"
#include "Runtime/Network/CloudWebServices/CloudJobScheduler.h"
#include "Runtime/Network/CloudWebServices/RestDownloader.h"
#include "Runtime/Network/CloudWebServices/WWWRestClient.h"
#include "tests/Common/LoopbackHttpServer.h"
#include "tests/Game/Core/LoopbackDownloads.h"

using namespace VexelEngine::CloudWebService;

namespace
{
    // Keeps the body it was handed and counts the outcomes.
    class BodyDownloader : public RestDownloader
    {
    public:
        uint64_t OnData(const uint8_t* bytes, uint64_t length) override
        {
            body.append(reinterpret_cast<const char*>(bytes), size_t(length));
            return length;
        }
        void OnSuccess() override
        {
            ++successes;
            RestDownloader::OnSuccess();
        }
        void OnFailure() override
        {
            ++failures;
            RestDownloader::OnFailure();
        }
        std::string body;
        int successes = 0, failures = 0;
    };

    struct Arrived
    {
        std::mutex mutex;
        std::vector<std::string> methods, bodies, versions;
    };

    class WWWRestClientTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            for (int status : {200, 204, 304, 404, 500})
                server.Routes().Get("/status/" + std::to_string(status), [status](const httplib::Request&, httplib::Response& response) {
                    response.status = status;
                    if (status != 204 && status != 304)
                        response.set_content("body " + std::to_string(status), "text/plain");
                });
            auto record = [this](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard<std::mutex> lock(arrived.mutex);
                arrived.methods.push_back(request.method);
                arrived.bodies.push_back(request.body);
                arrived.versions.push_back(request.get_header_value("X-Vexel-Version"));
                response.set_header("etag", "\"v1\"");
                response.set_content("echo " + request.method, "text/plain");
            };
            server.Routes().Get("/echo", record);
            server.Routes().Post("/echo", record);
            server.Start();
            ASSERT_TRUE(server.IsRunning());
            InstallLoopbackDownloads();
        }
        void TearDown() override { RemoveLoopbackDownloads(); }

        // Sends, waits for the transfer and polls once.
        void Run(WWWRestClient& client, BodyDownloader& downloader, const std::string& path, const std::string& body = std::string())
        {
            client.SetUrl(EngineString(server.URL(path).c_str()));
            client.SetPostData(body.empty() ? nullptr : reinterpret_cast<const uint8_t*>(body.data()), uint32_t(body.size()));
            client.SetDownloader(&downloader);
            ASSERT_TRUE(body.empty() ? client.Get() : client.Post());
            client.WaitForTransfer();
            client.Poll();
        }

        LoopbackHttpServer server;
        Arrived arrived;
    };
}

TEST(WWWRestResponse, TheHeaderAndErrorTextsGiveTheStatusTheKeysAndTheState)
{
    struct Case
    {
        const char* name;
        std::string headers;
        const char* error;
        int32_t status;
        RestResponseState state;
        std::vector<std::pair<const char*, const char*>> keys;
    };
    const Case kCases[] = {
        {"200", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n", nullptr, 200, kRestResponseSuccess, {{"CONTENT-TYPE", "text/plain"}}},
        {"204", "HTTP/1.1 204 No Content\r\n", nullptr, 204, kRestResponseSuccess, {}},
        {"304", "HTTP/1.1 304 Not Modified\r\nETag: \"v1\"\r\n", nullptr, 304, kRestResponseFailure, {{"ETAG", "\"v1\""}}},
        {"500", "HTTP/1.1 500 Internal Server Error\n", nullptr, 500, kRestResponseFailure, {}},
        {"the error's number overrides", "HTTP/1.1 200 OK\n", "404 Not Found", 404, kRestResponseFailure, {}},
        {"an error without a number", "HTTP/1.1 200 OK\n", "Cannot connect to destination host", 0, kRestResponseFailure, {}},
        {"no status line", "etag: abc\nX-A: 1\n", nullptr, 200, kRestResponseSuccess, {{"ETAG", "abc"}, {"X-A", "1"}}},
        {"nothing at all", "", nullptr, 200, kRestResponseSuccess, {}},
        {"the platform's status header", "Content-Length: 0\r\nStatus: HTTP/1.1 304 Not Modified\r\n", nullptr, 304, kRestResponseFailure,
         {{"CONTENT-LENGTH", "0"}, {"STATUS", "HTTP/1.1 304 Not Modified"}}},
        {"a status line after a header is no status line", "X-A: 1\nHTTP/1.1 500 Oops\n", nullptr, 200, kRestResponseSuccess, {{"X-A", "1"}}},
        {"a status line of one part", "HTTP/1.1\n", nullptr, 200, kRestResponseSuccess, {}},
        {"a status without digits", "HTTP/1.1 OK\n", nullptr, 200, kRestResponseSuccess, {}},
        {"a status too long for 32 bits", "HTTP/1.1 99999999999999 Huge\n", nullptr, INT32_MAX, kRestResponseFailure, {}},
        {"malformed lines skipped", "HTTP/1.1 201 Created\nno separator\nKey:NoSpace\n: empty name\nGood: yes\n", nullptr, 201, kRestResponseSuccess,
         {{"GOOD", "yes"}, {"", "empty name"}}},
        {"a later line replaces an earlier key", "A: 1\na: 2\n", nullptr, 200, kRestResponseSuccess, {{"A", "2"}}},
        {"the value after the first separator", "Link: a: b\n", nullptr, 200, kRestResponseSuccess, {{"LINK", "a: b"}}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        int32_t status = 0;
        WWWRestHeaderMap headers;
        RestResponseState state = kRestResponseNotParsed;
        WWWRestClient::ParseResponse(c.headers.data(), c.headers.size(), c.error, status, headers, state);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(headers.size(), c.keys.size());
        for (const auto& [key, value] : c.keys)
        {
            auto found = headers.find(key);
            ASSERT_NE(found, headers.end()) << key;
            EXPECT_EQ(found->second, value) << key;
        }
    }
}

TEST_F(WWWRestClientTest, StatusCodesOfTheServerEndAsSuccessOrFailure)
{
    struct Case
    {
        int status;
        bool success;
        const char* body;
    };
    const Case kCases[] = {{200, true, "body 200"}, {204, true, ""}, {304, false, ""}, {404, false, ""}, {500, false, ""}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.status);
        // The downloader outlives its client, whose destructor resets it.
        BodyDownloader downloader;
        WWWRestClient client;
        Run(client, downloader, "/status/" + std::to_string(c.status));
        EXPECT_TRUE(downloader.IsDone());
        EXPECT_EQ(downloader.HasFailed(), !c.success);
        EXPECT_EQ(downloader.successes + downloader.failures, 1);
        EXPECT_EQ(downloader.body, c.body) << "only a success hands over its body";
        EXPECT_EQ(client.GetResponseCode(), c.status);
        EXPECT_FALSE(client.IsDone()) << "the poll made the client idle";
        // A second poll of the idle client reports nothing again.
        client.Poll();
        EXPECT_EQ(downloader.successes + downloader.failures, 1);
    }
}

TEST_F(WWWRestClientTest, AGetAndAPostArriveAsSuchWithTheEngineVersion)
{
    BodyDownloader downloader, posted;
    WWWRestClient client;
    Run(client, downloader, "/echo");
    EXPECT_EQ(downloader.body, "echo GET");
    // The answer's lower-case "etag" is found under the name a caller uses.
    const EngineString* tag = client.FindResponseHeader("ETag");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(*tag, "\"v1\"");
    EXPECT_EQ(client.FindResponseHeader("X-Missing"), nullptr);

    Run(client, posted, "/echo", "{\"events\":[1]}");
    EXPECT_EQ(posted.body, "echo POST");
    std::lock_guard<std::mutex> lock(arrived.mutex);
    EXPECT_EQ(arrived.methods, (std::vector<std::string>{"GET", "POST"}));
    EXPECT_EQ(arrived.bodies, (std::vector<std::string>{"", "{\"events\":[1]}"}));
    EXPECT_EQ(arrived.versions, (std::vector<std::string>{GetEngineVersionString(), GetEngineVersionString()}));
}

TEST_F(WWWRestClientTest, RequestHeadersAreSentAndReplacedByName)
{
    BodyDownloader downloader;
    WWWRestClient client;
    client.SetRequestHeader("X-Trace", "one");
    client.SetRequestHeader("X-Trace", "two");
    ASSERT_NE(client.FindRequestHeader("X-Trace"), nullptr);
    EXPECT_EQ(*client.FindRequestHeader("X-Trace"), "two");
    EXPECT_EQ(client.FindRequestHeader("x-trace"), nullptr) << "request names are compared exactly";
    Run(client, downloader, "/echo");
    EXPECT_EQ(server.LastRequestHeaders()["X-Trace"], "two");
}

TEST_F(WWWRestClientTest, ARequestStartedOnTheWorkerIsPolledOnTheMainThread)
{
    BodyDownloader downloader;
    WWWRestClient client;
    const std::string body = "{\"events\":[2]}";
    client.SetUrl(EngineString(server.URL("/echo").c_str()));
    client.SetPostData(reinterpret_cast<const uint8_t*>(body.data()), uint32_t(body.size()));
    client.SetDownloader(&downloader);
    struct Start
    {
        WWWRestClient* client;
        std::atomic<bool> sent{false};
        std::atomic<bool> done{false};
    } start{&client};
    CloudJobScheduler scheduler;
    ASSERT_TRUE(scheduler.Start());
    ASSERT_TRUE(scheduler.ScheduleJob(
        [](void* data) {
            Start& s = *static_cast<Start*>(data);
            s.sent = s.client->Post();
            s.done = true;
        },
        &start));
    // The main thread polls all the while the worker starts the request.
    while (!start.done.load())
        client.Poll();
    ASSERT_TRUE(start.sent.load());
    client.WaitForTransfer();
    client.Poll();
    scheduler.Stop();
    EXPECT_TRUE(downloader.IsDone());
    EXPECT_FALSE(downloader.HasFailed());
    EXPECT_EQ(downloader.body, "echo POST");
    EXPECT_EQ(client.GetResponseCode(), 200);
}

TEST(WWWRestClient, WithoutATransferNothingIsReported)
{
    BodyDownloader downloader;
    WWWRestClient client;
    client.SetDownloader(&downloader);
    EXPECT_FALSE(client.IsDone());
    client.Poll();
    EXPECT_FALSE(downloader.IsDone());
    EXPECT_EQ(client.GetResponseCode(), 0);
    EXPECT_TRUE(client.NeedsPolling());
}
