// The shell's web transfers: one connection delegate per engine request, run as a block operation
// on the web queue (or the file queue for file URLs) inside a run loop of its own, forwarding
// status, headers, body, upload progress and completion to the engine's five callbacks. The
// engine polls, waits for, aborts and destroys a request through the ShellWWW* entry points.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include "Platform/Foundation/URLConnection.h"

class OperationQueue;

// Signalled once when the request finishes; the finished flag backs a predicate wait.
struct VexelWWWCondition
{
    std::mutex mutex;
    std::condition_variable condition;
    bool finished = false;
};

class VexelWWWConnectionDelegate : public URLConnectionDelegate, public std::enable_shared_from_this<VexelWWWConnectionDelegate>
{
public:
    VexelWWWConnectionDelegate() = default;
    ~VexelWWWConnectionDelegate() override = default;

    static std::shared_ptr<VexelWWWConnectionDelegate> NewDelegateWithCStringURL(const char* url, void* udata);
    // Makes an instance of the class the delegate class-name setting names.
    static std::shared_ptr<VexelWWWConnectionDelegate> NewDelegateWithURL(const URL& url, void* udata);
    // Asks the provider class the request-provider setting names for a new request.
    static std::shared_ptr<URLRequest> NewRequestForHTTPMethod(const std::string& method, const URL& url, const URLHeaderFields& headers);

    virtual void InitWithURL(const URL& url, void* udata);
    void ExtractUserPassFromUrl(const URL& url);
    void Cleanup();
    void HandleResponse(const URLResponse& response);
    // A subclass answers a challenge itself by returning true.
    virtual bool HandleAuthenticationChallenge(URLConnection&, URLAuthenticationChallenge&) { return false; }

    std::shared_ptr<URLRequest> WillSendRequest(URLConnection& connection, std::shared_ptr<URLRequest> request, const URLResponse* redirectResponse) override;
    void DidReceiveResponse(URLConnection& connection, const URLResponse& response) override;
    void DidReceiveData(URLConnection& connection, const uint8_t* bytes, size_t length) override;
    void DidSendBodyData(URLConnection& connection, int64_t bytesWritten, int64_t totalWritten, int64_t totalExpected) override;
    void DidFailWithError(URLConnection& connection, const URLError& error) override;
    void DidFinishLoading(URLConnection& connection) override;
    void WillSendRequestForAuthenticationChallenge(URLConnection& connection, URLAuthenticationChallenge& challenge) override;

    // The entry points' bodies.
    void Start(const void* body, uint32_t length, bool handleRedirect);
    bool IsDone();
    void WaitForCompletion();
    void Abort();
    // Detaches the engine record: no callback reaches it afterwards.
    void DetachEngineRecord();

    void* GetUserData();
    const URL& GetURLProperty() const { return m_URL; }
    const std::string& GetUser() const { return m_User; }
    const std::string& GetPassword() const { return m_Password; }
    std::shared_ptr<URLRequest> GetRequest();
    void SetRequest(std::shared_ptr<URLRequest> request);
    bool ShouldAbort();
    int GetStatus() const { return m_Status; }
    int GetRetryCount() const { return m_RetryCount; }
    bool ManuallyHandlesRedirect() const { return m_ManuallyHandleRedirect; }

private:
    void FinishRequest();
    std::shared_ptr<VexelWWWCondition> GetCondition();

    void* m_UserData = nullptr;
    URL m_URL;
    std::string m_User;
    std::string m_Password;
    std::shared_ptr<URLRequest> m_Request;
    std::shared_ptr<URLConnection> m_Connection;
    std::shared_ptr<VexelWWWCondition> m_Condition;
    bool m_ManuallyHandleRedirect = false;
    bool m_ShouldAbort = false;
    int m_Status = 0;
    std::string m_ResponseHeaderText;
    int64_t m_EstimatedLength = 0;
    int32_t m_RetryCount = 0;
    // Guards request, connection and condition, which the worker and the engine's threads share.
    std::mutex m_StateMutex;
    // Held around every engine callback, by Abort while it sets shouldAbort and by the engine's
    // destroy while it detaches udata.
    std::recursive_mutex m_CallbackMutex;
};

// The request provider protocol: a new request for a method, URL and headers.
typedef std::shared_ptr<URLRequest> (*VexelWWWRequestAllocator)(const std::string& method, const URL& url, const URLHeaderFields& headers);
// The default provider sets URL, method and every header, and nothing else.
std::shared_ptr<URLRequest> VexelWWWRequestDefaultProviderAllocRequest(const std::string& method, const URL& url, const URLHeaderFields& headers);

// The class-name settings, read at each request.
extern const char* g_VexelWWWConnectionDelegateClassName;
extern const char* g_VexelWWWRequestProviderClassName;

// Makes a delegate subclass or a provider known by name, as the class runtime would.
typedef std::shared_ptr<VexelWWWConnectionDelegate> (*VexelWWWDelegateFactory)();
void VexelWWWRegisterConnectionDelegateClass(const char* name, VexelWWWDelegateFactory factory);
void VexelWWWRegisterRequestProvider(const char* name, VexelWWWRequestAllocator allocator);

// The two queues, made together on the first request.
OperationQueue& VexelWWWWebQueue();
OperationQueue& VexelWWWFileQueue();
