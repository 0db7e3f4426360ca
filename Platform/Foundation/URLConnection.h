// The URL-loading system's connection (NSURLConnection) over libcurl: one request, its redirects
// and authentication challenges, with every event delivered to a delegate on the thread whose run
// loop the connection is scheduled on. HTTP and HTTPS (certificates verified against the system's
// trust store) and file URLs inside the application's sandbox.
//
// Scheduling follows the platform: a connection made without starting is scheduled on the
// current thread's run loop and started; RunCurrentThreadURLLoop then runs the transfers of the
// thread until none is left. Cancel may come from any thread: once it returns no further
// delegate call begins.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include "Platform/Foundation/URLRequest.h"

class URLConnection;

extern const char* const kURLAuthenticationMethodServerTrust;
extern const char* const kURLAuthenticationMethodHTTPBasic;

enum URLCredentialPersistence
{
    kURLCredentialPersistenceNone,
    kURLCredentialPersistenceForSession,
};

// One challenge (NSURLAuthenticationChallenge) with its sender's answers; answer exactly once.
class URLAuthenticationChallenge
{
public:
    enum Answer
    {
        kUnanswered,
        kUseCredential,
        kCancel,
        kPerformDefaultHandling,
        kContinueWithoutCredential,
    };

    // The protection space is the origin of url: its scheme, host and the port it reaches.
    URLAuthenticationChallenge(const std::string& method, const URL& url, int previousFailureCount)
        : m_Method(method), m_Protocol(url.Scheme()), m_Host(url.Host()), m_Port(url.EffectivePort()), m_PreviousFailureCount(previousFailureCount)
    {
    }

    const std::string& AuthenticationMethod() const { return m_Method; }
    const std::string& Protocol() const { return m_Protocol; }
    const std::string& Host() const { return m_Host; }
    int Port() const { return m_Port; }
    // Whether the challenge comes from the origin of url.
    bool IsFromOriginOf(const URL& url) const
    {
        return URLEqualsIgnoringCase(m_Protocol, url.Scheme()) && URLEqualsIgnoringCase(m_Host, url.Host()) && m_Port == url.EffectivePort();
    }
    int PreviousFailureCount() const { return m_PreviousFailureCount; }

    void UseCredential(const std::string& user, const std::string& password, URLCredentialPersistence persistence);
    void CancelAuthenticationChallenge() { m_Answer = kCancel; }
    void PerformDefaultHandling() { m_Answer = kPerformDefaultHandling; }
    void ContinueWithoutCredential() { m_Answer = kContinueWithoutCredential; }

    Answer GetAnswer() const { return m_Answer; }
    const std::string& CredentialUser() const { return m_User; }
    const std::string& CredentialPassword() const { return m_Password; }

private:
    std::string m_Method;
    std::string m_Protocol;
    std::string m_Host;
    int m_Port;
    int m_PreviousFailureCount;
    Answer m_Answer = kUnanswered;
    std::string m_User;
    std::string m_Password;
};

class URLConnectionDelegate
{
public:
    virtual ~URLConnectionDelegate() = default;
    // A redirect (redirectResponse non-null) or the first request: answer the request to send,
    // or null to stop. The default follows.
    virtual std::shared_ptr<URLRequest> WillSendRequest(URLConnection&, std::shared_ptr<URLRequest> request, const URLResponse* /*redirectResponse*/)
    {
        return request;
    }
    virtual void DidReceiveResponse(URLConnection&, const URLResponse&) {}
    virtual void DidReceiveData(URLConnection&, const uint8_t*, size_t) {}
    virtual void DidSendBodyData(URLConnection&, int64_t /*bytesWritten*/, int64_t /*totalWritten*/, int64_t /*totalExpected*/) {}
    virtual void DidFailWithError(URLConnection&, const URLError&) {}
    virtual void DidFinishLoading(URLConnection&) {}
    // An unanswered challenge gets the default handling.
    virtual void WillSendRequestForAuthenticationChallenge(URLConnection&, URLAuthenticationChallenge& challenge) { challenge.PerformDefaultHandling(); }
};

class URLConnection : public std::enable_shared_from_this<URLConnection>
{
public:
    // initWithRequest:delegate:startImmediately:NO. The connection keeps the delegate until it ends.
    static std::shared_ptr<URLConnection> Create(const URLRequest& request, std::shared_ptr<URLConnectionDelegate> delegate);
    ~URLConnection();

    // scheduleInRunLoop: of the current thread, then start.
    void ScheduleInCurrentRunLoop();
    void Start();
    // Any thread. No delegate call starts after it returns (one in flight finishes first, unless
    // the caller is that call's own thread).
    void Cancel();
    bool IsCancelled() const { return m_Cancelled.load(std::memory_order_acquire); }

    const URLRequest& OriginalRequest() const { return m_Request; }

    // Runs the started connections scheduled on the calling thread until none is left; false when
    // there was none.
    friend bool RunCurrentThreadURLLoop();

private:
    URLConnection(const URLRequest& request, std::shared_ptr<URLConnectionDelegate> delegate);
    class Transfer;
    friend class Transfer;

    void Run();

    URLRequest m_Request;
    std::shared_ptr<URLConnectionDelegate> m_Delegate;
    std::atomic<bool> m_Cancelled{false};
    std::atomic<bool> m_Started{false};
    // Held around every delegate call, so that Cancel waits for a call in flight.
    std::recursive_mutex m_CallMutex;
};

bool RunCurrentThreadURLLoop();

// The trust store: the system's certificate authorities, or (tests) a PEM file of extra anchors
// that replaces them. Empty restores the system's.
void URLLoadingSetTrustAnchorsFile(const std::string& pemPath);
// The folders a file URL may be read from (the application's sandbox and bundle); a test may
// replace them. Empty lists every folder of the shell paths.
void URLLoadingSetSandboxRoots(const std::vector<std::string>& roots);
// Whether an absolute path, once its links are resolved, lies inside the sandbox.
bool URLLoadingIsInsideSandbox(const std::string& path);

// The largest body a response may bring (announced or received); a larger one fails the request
// with the data-length error. A bound on what one download can take from memory.
const uint64_t kURLLoadingDefaultMaximumBodyLength = 256ull * 1024 * 1024;
void URLLoadingSetMaximumBodyLength(uint64_t bytes);
// A transfer that moves fewer than minimumBytesPerSecond x seconds bytes over a window of `seconds`
// (or of the request's own timeout interval, when that is shorter) has stalled: it fails with the
// timed-out error. A sender that trickles a byte now and then is cut off as one that sends nothing.
// The window runs on the device clock (mach_absolute_time), so a virtual clock decides it.
const long kURLLoadingDefaultStallBytesPerSecond = 64;
const long kURLLoadingDefaultStallSeconds = 60;
void URLLoadingSetStallLimit(long minimumBytesPerSecond, long seconds);
