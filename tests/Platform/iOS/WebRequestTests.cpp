// Downloads through the engine's WWW over the shell's web transfers and the URL-loading stand-in,
// against a real HTTP server on loopback: bodies, methods, status and headers, the engine version
// header, errors of the server and of the connection, redirects, credentials, TLS with its
// certificate checked, a server that breaks off, and cancellation; and what the transfers refuse:
// credentials and cookies sent on to another origin, headers with line breaks, bodies over the
// bound and senders that stall.
#include <gtest/gtest.h>
#include <httplib.h>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include "Platform/Darwin/MachTime.h"
#include "Platform/Foundation/URLConnection.h"
#include "Runtime/Foundation/Utilities/EngineVersion.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Platform/iOS/iPhoneWWW.h"
#include "tests/Common/LoopbackHttpServer.h"

namespace
{
// One download: made, waited for, and released at the end of the scope.
struct Download
{
    explicit Download(const std::string& url, const std::string& body = std::string(), const WWWHeaders& headers = WWWHeaders())
    {
        InstallPlatformWebRequests();
        www = WWW::Create(url.c_str(), body.empty() ? nullptr : body.data(), body.empty() ? -1 : int32_t(body.size()), headers, false, Hash128(), 0);
    }
    ~Download() { www->Release(); }
    Download& Wait()
    {
        www->WaitForCompletion();
        return *this;
    }
    std::string Body() const { return std::string(reinterpret_cast<const char*>(www->GetData()), size_t(www->GetSize())); }
    std::string Error() const
    {
        const char* error = www->GetError();
        return error != nullptr ? error : "";
    }
    int64_t Status() const { return static_cast<iPhoneWWW*>(www)->GetStatusCode(); }
    WWW* www;
};

class WebRequests : public testing::Test
{
protected:
    void SetUp() override
    {
        httplib::Server& routes = server.Routes();
        routes.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("X-Answer", "42");
            response.set_content("hello from loopback", "text/plain");
        });
        routes.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("echo:" + request.body, "text/plain");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("nothing here", "text/plain");
        });
        routes.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.status = 302;
            response.set_header("Location", "/hello");
            response.set_content("this body is dropped", "text/plain");
        });
        routes.Get("/private", [](const httplib::Request& request, httplib::Response& response) {
            if (request.get_header_value("Authorization") == "Basic dXNlcjpzZWNyZXQ=")
                response.set_content("welcome", "text/plain");
            else
            {
                response.status = 401;
                response.set_header("WWW-Authenticate", "Basic realm=\"test\"");
                response.set_content("who are you", "text/plain");
            }
        });
        routes.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            // Announces 1000 bytes, sends 100 and closes.
            response.set_content_provider(1000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0)
                    return false;
                const std::string piece(100, 'x');
                sink.write(piece.data(), piece.size());
                return false;
            });
        });
        server.Start();
        ASSERT_TRUE(server.IsRunning());
    }

    LoopbackHttpServer server;
};
}

TEST_F(WebRequests, GetReturnsBodyStatusAndHeadersAndSendsTheEngineVersion)
{
    WWWHeaders headers;
    headers["x-vexel-version"] = "forged";
    headers["X-Custom"] = "kept";
    Download download(server.URL("/hello"), std::string(), headers);
    download.Wait();
    EXPECT_TRUE(download.www->IsDone());
    EXPECT_TRUE(download.www->IsDownloadComplete());
    EXPECT_EQ(download.Error(), "");
    EXPECT_EQ(download.Status(), 200);
    EXPECT_EQ(download.Body(), "hello from loopback");
    EXPECT_FLOAT_EQ(download.www->GetProgress(), 1.0f);
    const std::string responseHeaders = download.www->GetResponseHeaders();
    EXPECT_NE(responseHeaders.find("X-Answer: 42\r\n"), std::string::npos) << responseHeaders;
    EXPECT_NE(responseHeaders.find("Status: HTTP/1.1 200 no error\r\n"), std::string::npos) << responseHeaders;
    const auto sent = server.LastRequestHeaders();
    ASSERT_EQ(sent.count("X-Vexel-Version"), 1u);
    EXPECT_EQ(sent.at("X-Vexel-Version"), GetEngineVersionString());
    EXPECT_EQ(sent.count("x-vexel-version"), 0u);
    EXPECT_EQ(sent.at("X-Custom"), "kept");
}

TEST_F(WebRequests, BodyMakesAPostAndEmptyBodyAGet)
{
    Download post(server.URL("/echo"), "a=1&b=x+y");
    post.Wait();
    EXPECT_EQ(post.Body(), "echo:a=1&b=x+y");
    EXPECT_FLOAT_EQ(post.www->GetUploadProgress(), 1.0f);
    // No body: the same path answers GET only, so the request fails with 404.
    Download get(server.URL("/echo"));
    get.Wait();
    EXPECT_EQ(get.Status(), 404);
}

TEST_F(WebRequests, ServerAndConnectionErrorsAreReported)
{
    Download missing(server.URL("/missing"));
    missing.Wait();
    EXPECT_TRUE(missing.www->IsDone());
    EXPECT_EQ(missing.Status(), 404);
    EXPECT_EQ(missing.Error(), "not found");
    EXPECT_EQ(missing.Body(), "nothing here");

    Download refused("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/hello");
    refused.Wait();
    EXPECT_TRUE(refused.www->IsDone());
    EXPECT_EQ(refused.Error(), "Could not connect to the server.");
    EXPECT_EQ(refused.Body(), "");

    Download broken(server.URL("/broken"));
    broken.Wait();
    EXPECT_EQ(broken.Error(), "The network connection was lost.");
    EXPECT_LT(broken.www->GetSize(), 1000u);

    Download unsupported("gopher://127.0.0.1/");
    unsupported.Wait();
    EXPECT_EQ(unsupported.Error(), "unsupported URL");
}

TEST_F(WebRequests, RedirectIsFollowedWithoutItsBody)
{
    Download download(server.URL("/moved"));
    download.Wait();
    EXPECT_EQ(download.Error(), "");
    EXPECT_EQ(download.Status(), 200);
    EXPECT_EQ(download.Body(), "hello from loopback");
    EXPECT_EQ(server.RequestCount(), 2);
}

TEST_F(WebRequests, CredentialsOfTheURLAnswerTheChallengeOnce)
{
    Download allowed("http://user:secret@127.0.0.1:" + std::to_string(server.Port()) + "/private");
    allowed.Wait();
    EXPECT_EQ(allowed.Body(), "welcome");
    // Wrong credentials are offered once; the second challenge is cancelled.
    Download refused("http://user:wrong@127.0.0.1:" + std::to_string(server.Port()) + "/private");
    refused.Wait();
    EXPECT_EQ(refused.Error(), "The operation couldn't be completed. (NSURLErrorDomain error -1012.)");
    // Without credentials the challenge is cancelled at once.
    Download anonymous(server.URL("/private"));
    anonymous.Wait();
    EXPECT_FALSE(anonymous.Error().empty());
}

TEST_F(WebRequests, CancelBeforeTheAnswerEndsTheDownloadWithoutError)
{
    Download download(server.URL("/hello"));
    download.www->Cancel();
    EXPECT_TRUE(download.www->IsDone());
    EXPECT_EQ(download.www->GetError(), nullptr);
}

TEST(SecureWebRequests, CertificateIsVerifiedAgainstTheTrustStore)
{
    LoopbackHttpServer server(true);
    server.Routes().Get("/secret", [](const httplib::Request&, httplib::Response& response) { response.set_content("over tls", "text/plain"); });
    server.Start();
    ASSERT_TRUE(server.IsRunning());
    {
        Download untrusted(server.URL("/secret"));
        untrusted.Wait();
        EXPECT_EQ(untrusted.Body(), "");
        EXPECT_EQ(untrusted.Error().rfind("The certificate for this server is invalid.", 0), 0u) << untrusted.Error();
    }
    // With the test's certificate as the trust anchor the same server verifies.
    URLLoadingSetTrustAnchorsFile(server.CertificatePath());
    {
        Download trusted(server.URL("/secret"));
        trusted.Wait();
        EXPECT_EQ(trusted.Error(), "");
        EXPECT_EQ(trusted.Body(), "over tls");
        EXPECT_EQ(server.LastRequestHeaders().count("X-Vexel-Version"), 1u);
    }
    URLLoadingSetTrustAnchorsFile(std::string());
}

TEST(FileURLs, ReadInsideTheSandboxOnly)
{
    char pattern[] = "/tmp/vexel-sandbox-XXXXXX";
    const std::string sandbox = mkdtemp(pattern);
    const std::string inside = sandbox + "/inside.txt";
    FILE* file = std::fopen(inside.c_str(), "w");
    std::fputs("sandboxed", file);
    std::fclose(file);
    URLLoadingSetSandboxRoots({sandbox});
    {
        Download allowed("file://" + inside);
        allowed.Wait();
        EXPECT_EQ(allowed.Body(), "sandboxed");
        EXPECT_EQ(allowed.Error(), "");
        // A link out of the sandbox does not lead outside.
        const std::string link = sandbox + "/escape";
        ASSERT_EQ(symlink("/etc/hostname", link.c_str()), 0);
        Download escaped("file://" + link);
        escaped.Wait();
        EXPECT_EQ(escaped.Body(), "");
        EXPECT_EQ(escaped.Error(), "You do not have permission to access the requested resource.");
        // Outside it, an existing file, a missing one and a missing folder answer alike, so a
        // script cannot probe which paths exist.
        for (const char* probe : {"file:///etc/hostname", "file:///etc/vexel-absent-file", "file:///vexel-absent-folder/file"})
        {
            Download outside(probe);
            outside.Wait();
            EXPECT_EQ(outside.Body(), "") << probe;
            EXPECT_EQ(outside.Error(), "You do not have permission to access the requested resource.") << probe;
        }
        // Inside it a missing file is not found, also in a missing folder; a missing folder's
        // way out of the sandbox leads nowhere.
        for (const std::string& missing : {sandbox + "/absent.txt", sandbox + "/absent/folder/file.txt"})
        {
            Download absent("file://" + missing);
            absent.Wait();
            EXPECT_EQ(absent.Error(), "The requested URL was not found on this server.") << missing;
        }
        Download climbing("file://" + sandbox + "/absent/../../etc/hostname");
        climbing.Wait();
        EXPECT_EQ(climbing.Error(), "You do not have permission to access the requested resource.");
        std::remove(link.c_str());
    }
    URLLoadingSetSandboxRoots({});
    std::remove(inside.c_str());
    rmdir(sandbox.c_str());
}

TEST(WebHeaderText, ParsesTheShellsHeaderTextIntoOneEntryPerName)
{
    WebHeaderMap map;
    map.ParseHeaderText("Status: HTTP/1.1 200 no error\nContent-Type: text/html\r\ncontent-type:   text/plain\nno colon here\nX-Empty:   \n");
    ASSERT_EQ(map.Size(), 3u);
    ASSERT_NE(map.Find("CONTENT-TYPE"), nullptr);
    EXPECT_EQ(*map.Find("content-type"), "text/plain");
    EXPECT_EQ(map.Entries().begin()->first, "Content-Type");
    EXPECT_EQ(*map.Find("X-Empty"), "");
    EXPECT_EQ(map.FormatAsText(), "Content-Type: text/plain\r\nStatus: HTTP/1.1 200 no error\r\nX-Empty: \r\n");
    WebHeaderMap blank;
    blank.ParseHeaderText("  \r\n ");
    EXPECT_TRUE(blank.Empty());
}

TEST(DownloadEstimate, CountsAtLeastATenthOfASecond)
{
    // 1000 of 3000 bytes after (at most) 0.05 s: 10000 bytes a second, 0.2 s left.
    EXPECT_DOUBLE_EQ(EstimateDownloadSecondsLeft(1000, 3000, GetSecondsSinceStart() + 1.0), 0.2);
    EXPECT_DOUBLE_EQ(EstimateDownloadSecondsLeft(3000, 3000, GetSecondsSinceStart()), 0.0);
}

// The engine's shutdown cancels what is still in flight: after it no data reaches the download,
// even though the server goes on sending.
TEST(WebRequestShutdown, TransfersInFlightAreCancelledAndGetNoFurtherData)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool firstSent = false, release = false, finished = false;
    LoopbackHttpServer server;
    server.Routes().Get("/stall", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
            const std::string piece(64, 'x');
            if (offset == 0)
            {
                sink.write(piece.data(), piece.size());
                std::lock_guard<std::mutex> lock(mutex);
                firstSent = true;
                changed.notify_all();
                return true;
            }
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return release; });
            lock.unlock();
            sink.write(piece.data(), piece.size());
            sink.done();
            lock.lock();
            finished = true;
            changed.notify_all();
            return true;
        });
    });
    server.Start();
    ASSERT_TRUE(server.IsRunning());
    Download download(server.URL("/stall"));
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return firstSent; });
    }
    EXPECT_FALSE(download.www->IsDone());
    EXPECT_GE(WWW::CancelAllInFlight(), 1);
    EXPECT_TRUE(download.www->IsDone());
    const uint64_t received = download.www->GetSize();
    {
        std::unique_lock<std::mutex> lock(mutex);
        release = true;
        changed.notify_all();
        changed.wait(lock, [&] { return finished; });
    }
    EXPECT_EQ(download.www->GetSize(), received);
    // Nothing is left to cancel.
    EXPECT_EQ(WWW::CancelAllInFlight(), 0);
}

namespace
{
// Two servers on loopback are two origins: the same host on other ports. The origin's guarded
// routes answer only its own basic credential ("user:secret"); every landing records what it got.
class CrossOriginRedirects : public testing::Test
{
protected:
    void SetUp() override
    {
        AddLanding(other);
        other.Start();
        ASSERT_TRUE(other.IsRunning());
        AddLanding(origin);
        httplib::Server& routes = origin.Routes();
        const std::string elsewhere = other.URL("/landing"), elsewhereGuarded = other.URL("/guarded");
        routes.Get("/jump", [elsewhere](const httplib::Request&, httplib::Response& response) { Redirect(response, elsewhere); });
        routes.Get("/jump-home", [](const httplib::Request&, httplib::Response& response) { Redirect(response, "/landing"); });
        routes.Get("/guarded-jump", [elsewhere](const httplib::Request& request, httplib::Response& response) {
            if (Authorized(request, response))
                Redirect(response, elsewhere);
        });
        routes.Get("/guarded-jump-elsewhere-guarded", [elsewhereGuarded](const httplib::Request& request, httplib::Response& response) {
            if (Authorized(request, response))
                Redirect(response, elsewhereGuarded);
        });
        routes.Get("/guarded-jump-home", [](const httplib::Request& request, httplib::Response& response) {
            if (Authorized(request, response))
                Redirect(response, "/guarded");
        });
        origin.Start();
        ASSERT_TRUE(origin.IsRunning());
    }

    static void Redirect(httplib::Response& response, const std::string& location)
    {
        response.status = 302;
        response.set_header("Location", location);
    }

    static bool Authorized(const httplib::Request& request, httplib::Response& response)
    {
        if (request.get_header_value("Authorization") == "Basic dXNlcjpzZWNyZXQ=")
            return true;
        response.status = 401;
        response.set_header("WWW-Authenticate", "Basic realm=\"test\"");
        return false;
    }

    static void AddLanding(LoopbackHttpServer& server)
    {
        server.Routes().Get("/landing", [](const httplib::Request&, httplib::Response& response) { response.set_content("landed", "text/plain"); });
        server.Routes().Get("/guarded", [](const httplib::Request& request, httplib::Response& response) {
            if (Authorized(request, response))
                response.set_content("welcome", "text/plain");
        });
    }

    std::string WithCredentials(const std::string& path) const { return "http://user:secret@127.0.0.1:" + std::to_string(origin.Port()) + path; }

    LoopbackHttpServer other;
    LoopbackHttpServer origin;
};
}

// The script's Authorization and Cookie headers reach the origin and whatever it redirects to on
// the same origin, never another one; other headers go everywhere.
TEST_F(CrossOriginRedirects, ScriptHeadersOfCredentialsStayWithTheOrigin)
{
    const WWWHeaders headers = {{"Authorization", "Bearer token-1"}, {"Cookie", "session=1"}, {"X-Kept", "yes"}};
    struct Case
    {
        const char* path;
        bool sameOrigin;
    };
    for (const Case& c : {Case{"/jump", false}, Case{"/jump-home", true}})
    {
        SCOPED_TRACE(c.path);
        Download download(origin.URL(c.path), std::string(), headers);
        download.Wait();
        EXPECT_EQ(download.Error(), "");
        EXPECT_EQ(download.Body(), "landed");
        const auto landed = (c.sameOrigin ? origin : other).LastRequestHeaders();
        EXPECT_EQ(landed.count("X-Kept"), 1u);
        EXPECT_EQ(landed.count("Authorization"), c.sameOrigin ? 1u : 0u);
        EXPECT_EQ(landed.count("Cookie"), c.sameOrigin ? 1u : 0u);
        if (c.sameOrigin)
        {
            EXPECT_EQ(landed.at("Authorization"), "Bearer token-1");
            EXPECT_EQ(landed.at("Cookie"), "session=1");
        }
    }
}

// The URL's credentials answer the origin's challenge; the basic credential made from them goes
// on to a redirect within the origin, not to another one, and another origin's challenge is
// never answered with them.
TEST_F(CrossOriginRedirects, URLCredentialsAnswerOnlyTheOrigin)
{
    {
        Download download(WithCredentials("/guarded-jump-home"));
        download.Wait();
        EXPECT_EQ(download.Error(), "");
        EXPECT_EQ(download.Body(), "welcome");
    }
    {
        Download download(WithCredentials("/guarded-jump"));
        download.Wait();
        EXPECT_EQ(download.Error(), "");
        EXPECT_EQ(download.Body(), "landed");
        EXPECT_EQ(other.LastRequestHeaders().count("Authorization"), 0u);
    }
    {
        Download download(WithCredentials("/guarded-jump-elsewhere-guarded"));
        download.Wait();
        EXPECT_EQ(download.Error(), "The operation couldn't be completed. (NSURLErrorDomain error -1012.)");
        EXPECT_EQ(download.Body(), "");
        EXPECT_EQ(other.LastRequestHeaders().count("Authorization"), 0u);
    }
    EXPECT_EQ(other.RequestCount(), 2);
}

// A header whose name or value holds a control byte (a line break would add headers of its own)
// is refused: the download fails at once with a clear error, nothing is sent, and a name that is
// itself unsafe is not echoed. A tab inside a value is allowed.
TEST_F(WebRequests, HeadersWithControlBytesAreRefusedBeforeAnythingIsSent)
{
    struct Case
    {
        std::string name, value;
        bool nameQuoted;
    };
    const Case cases[] = {
        {"X-Note", "a\r\nX-Injected: 1", true},
        {"X-Note", "a\nb", true},
        {"X-Note", "a\rb", true},
        {"X-Note", std::string("a\0b", 3), true},
        {"X-Note\r\nX-Injected", "1", false},
        {std::string("X-Note\0", 7), "1", false},
        {"X-Note", "bell\a", true},
        {"X-Note", "escape\x1b[31m", true},
        {"X-Note", "delete\x7f", true},
        {"X-Note", "\x01", true},
        {"X-\tNote", "1", false},
        {"X-\x1fNote", "1", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.name) + ": " + testing::PrintToString(c.value));
        EXPECT_FALSE(URLHeaderFieldIsWellFormed(c.name, c.value));
        Download download(server.URL("/hello"), std::string(), {{c.name, c.value}, {"X-Fine", "1"}});
        download.Wait();
        EXPECT_TRUE(download.www->IsDone());
        const std::string expected = std::string("Request header ") + (c.nameQuoted ? "\"X-Note\" " : "") +
                                     "refused: a header name or value may not hold a control byte";
        EXPECT_EQ(download.Error(), expected);
        EXPECT_EQ(download.Body(), "");
    }
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_TRUE(URLHeaderFieldIsWellFormed("X-Fine", "tabs\tand: colons are fine"));
}

namespace
{
// Collects the outcome of one connection run on the calling thread.
struct RecordingDelegate : URLConnectionDelegate
{
    void DidFailWithError(URLConnection&, const URLError& failure) override { error = failure.code; }
    void DidFinishLoading(URLConnection&) override { finished = true; }
    int error = 0;
    bool finished = false;
};
}

// The loading system refuses such a header itself too, for requests that do not come through the
// engine's transport (another request provider, a redirect the delegate rewrote).
TEST_F(WebRequests, TheConnectionNeverSendsAHeaderWithALineBreak)
{
    URL url;
    ASSERT_TRUE(URL::Parse(server.URL("/hello"), url));
    URLRequest request(url);
    request.SetValueForHTTPHeaderField("a\r\nX-Injected: 1", "X-Note");
    auto delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<URLConnection> connection = URLConnection::Create(request, delegate);
    connection->ScheduleInCurrentRunLoop();
    connection->Start();
    EXPECT_TRUE(RunCurrentThreadURLLoop());
    EXPECT_EQ(delegate->error, kURLErrorBadURL);
    EXPECT_FALSE(delegate->finished);
    EXPECT_EQ(server.RequestCount(), 0);
}

// A body longer than the loading system's bound fails with the data-length error, whether the
// server announces its length or not; one of exactly the bound arrives whole.
TEST(WebRequestLimits, ABodyOverTheLimitFailsWithTheSizeError)
{
    const uint64_t kLimit = 1000;
    LoopbackHttpServer server;
    httplib::Server& routes = server.Routes();
    routes.Get("/announced", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(5000, 'a'), "application/octet-stream");
    });
    routes.Get("/exact", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(kLimit, 'e'), "application/octet-stream");
    });
    routes.Get("/unannounced", [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            // 5000 bytes in pieces of 500, with no length given in advance.
            const std::string piece(500, 'u');
            if (offset < 5000)
                sink.write(piece.data(), piece.size());
            else
                sink.done();
            return true;
        });
    });
    server.Start();
    ASSERT_TRUE(server.IsRunning());
    URLLoadingSetMaximumBodyLength(kLimit);
    struct Case
    {
        const char* path;
        const char* error;
    };
    for (const Case& c : {Case{"/announced", "resource exceeds maximum size"}, Case{"/unannounced", "resource exceeds maximum size"}, Case{"/exact", ""}})
    {
        SCOPED_TRACE(c.path);
        Download download(server.URL(c.path));
        download.Wait();
        EXPECT_TRUE(download.www->IsDone());
        EXPECT_EQ(download.Error(), c.error);
        EXPECT_LE(download.www->GetSize(), kLimit);
        if (*c.error == '\0')
        {
            EXPECT_EQ(download.Body(), std::string(kLimit, 'e'));
        }
    }
    // A HEAD answer announces the length of a body it does not bring: it is not too large.
    URL url;
    ASSERT_TRUE(URL::Parse(server.URL("/announced"), url));
    URLRequest head(url);
    head.SetHTTPMethod("HEAD");
    auto delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<URLConnection> connection = URLConnection::Create(head, delegate);
    connection->ScheduleInCurrentRunLoop();
    connection->Start();
    EXPECT_TRUE(RunCurrentThreadURLLoop());
    EXPECT_EQ(delegate->error, 0);
    EXPECT_TRUE(delegate->finished);
    URLLoadingSetMaximumBodyLength(kURLLoadingDefaultMaximumBodyLength);
}

namespace
{
// The device clock made virtual for a test, and given back to the host at the end.
struct VirtualDeviceClock
{
    VirtualDeviceClock() { MachTimeUseVirtualClock(true); }
    ~VirtualDeviceClock() { MachTimeUseVirtualClock(false); }
    void Advance(double seconds) { MachTimeSetVirtualNanoseconds(mach_absolute_time() + uint64_t(seconds * 1e9)); }
};
}

// A sender that moves fewer bytes than the floor over the stall window is cut off with the
// timed-out error; one that keeps the pace is not, however long it takes. The window runs on the
// device clock, held virtual here and moved by the sender between its pieces. The sender moves it
// only once the client has been given every piece before, so each outcome follows from the clock
// alone and nothing waits for time to pass; the piece after a move makes the transfer look at the
// clock at once.
TEST(WebRequestLimits, ASenderBelowTheFloorOverTheStallWindowFailsWithTheTimeoutError)
{
    const long kFloor = 100, kWindow = 10;  // 1000 bytes in any 10 seconds
    struct Step
    {
        double advance;  // seconds the clock moves before the piece
        size_t bytes;
    };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        bool ends;  // the sender ends its answer after the last piece (else it holds it open)
        int error;
    };
    const Case cases[] = {
        {"silent for the window after its first piece", {{0, 16}, {11, 1}}, false, kURLErrorTimedOut},
        {"a byte now and then", {{0, 1}, {4, 1}, {4, 1}, {4, 1}}, false, kURLErrorTimedOut},
        {"silent from the start", {{11, 1}}, false, kURLErrorTimedOut},
        {"a prompt answer", {{0, 5}}, true, 0},
        {"slow, but inside the window", {{0, 16}, {9, 16}}, true, 0},
        {"the floor's pace for six windows", {{0, 1000}, {9, 1000}, {9, 1000}, {9, 1000}, {9, 1000}, {9, 1000}, {9, 1000}}, true, 0},
    };

    std::mutex mutex;
    std::condition_variable changed;
    const Case* current = nullptr;
    size_t received = 0;  // the bytes the client's delegate has been given
    bool over = false;    // the client's run has ended
    int served = 0;       // answers the sender has finished
    VirtualDeviceClock clock;
    LoopbackHttpServer server;
    server.Routes().Get("/paced", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream", [&](size_t, httplib::DataSink& sink) {
            std::unique_lock<std::mutex> lock(mutex);
            size_t sent = 0;
            bool ended = false;
            for (const Step& step : current->steps)
            {
                changed.wait(lock, [&] { return over || received >= sent; });
                if (over)
                    break;
                clock.Advance(step.advance);
                const std::string piece(step.bytes, 'p');
                lock.unlock();
                sink.write(piece.data(), piece.size());
                lock.lock();
                sent += step.bytes;
            }
            if (!over && current->ends)
            {
                sink.done();
                ended = true;
            }
            else
                changed.wait(lock, [&] { return over; });
            ++served;
            changed.notify_all();
            return ended;
        });
    });
    server.Start();
    ASSERT_TRUE(server.IsRunning());
    URLLoadingSetStallLimit(kFloor, kWindow);

    // Counts what the client is given, for the sender.
    struct CountingDelegate : RecordingDelegate
    {
        CountingDelegate(std::mutex& m, std::condition_variable& c, size_t& r) : mutex(m), changed(c), received(r) {}
        void DidReceiveData(URLConnection&, const uint8_t*, size_t length) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            received += length;
            changed.notify_all();
        }
        std::mutex& mutex;
        std::condition_variable& changed;
        size_t& received;
    };
    URL url;
    ASSERT_TRUE(URL::Parse(server.URL("/paced"), url));
    int runs = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard<std::mutex> lock(mutex);
            current = &c;
            received = 0;
            over = false;
        }
        auto delegate = std::make_shared<CountingDelegate>(mutex, changed, received);
        std::shared_ptr<URLConnection> connection = URLConnection::Create(URLRequest(url), delegate);
        connection->ScheduleInCurrentRunLoop();
        connection->Start();
        EXPECT_TRUE(RunCurrentThreadURLLoop());
        EXPECT_EQ(delegate->error, c.error);
        EXPECT_EQ(delegate->finished, c.error == 0);
        std::unique_lock<std::mutex> lock(mutex);
        over = true;
        changed.notify_all();
        ++runs;
        changed.wait(lock, [&] { return served == runs; });
        if (c.error == 0)
        {
            size_t total = 0;
            for (const Step& step : c.steps)
                total += step.bytes;
            EXPECT_EQ(received, total);
        }
    }
    URLLoadingSetStallLimit(kURLLoadingDefaultStallBytesPerSecond, kURLLoadingDefaultStallSeconds);
}
