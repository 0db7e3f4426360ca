#include "Classes/Vexel/VexelWWWConnectionDelegate.h"
#include <cstdio>
#include <map>
#include "Classes/VexelAppController.h"
#include "Platform/Darwin/SystemLog.h"
#include "Platform/Foundation/OperationQueue.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

const char* g_VexelWWWConnectionDelegateClassName = "VexelWWWConnectionDelegate";
const char* g_VexelWWWRequestProviderClassName = "VexelWWWRequestDefaultProvider";

namespace
{
const char kDelegateClassName[] = "VexelWWWConnectionDelegate";
const char kDefaultProviderName[] = "VexelWWWRequestDefaultProvider";

struct ClassTables
{
    std::mutex mutex;
    std::map<std::string, VexelWWWDelegateFactory> delegates;
    std::map<std::string, VexelWWWRequestAllocator> providers;
};

ClassTables& Tables()
{
    static ClassTables tables;
    return tables;
}

std::shared_ptr<VexelWWWConnectionDelegate> MakeBaseDelegate() { return std::make_shared<VexelWWWConnectionDelegate>(); }

struct Queues
{
    OperationQueue* web = nullptr;
    OperationQueue* file = nullptr;
};

Queues& GetQueues()
{
    static Queues queues;
    static std::once_flag once;
    std::call_once(once, [] {
        const int processors = ProcessInfoActiveProcessorCount();
        // Both live for the process; their workers wait for transfers.
        queues.web = new OperationQueue("com.vexel3d.www.web", 5 * processors);
        queues.file = new OperationQueue("com.vexel3d.www.file", processors);
    });
    return queues;
}

// The handle given to the engine: one strong reference to the delegate.
struct DelegateHandle
{
    std::shared_ptr<VexelWWWConnectionDelegate> delegate;
};

VexelWWWConnectionDelegate* DelegateOf(void* handle)
{
    return handle != nullptr ? static_cast<DelegateHandle*>(handle)->delegate.get() : nullptr;
}
}

OperationQueue& VexelWWWWebQueue() { return *GetQueues().web; }
OperationQueue& VexelWWWFileQueue() { return *GetQueues().file; }

void VexelWWWRegisterConnectionDelegateClass(const char* name, VexelWWWDelegateFactory factory)
{
    ClassTables& tables = Tables();
    std::lock_guard<std::mutex> lock(tables.mutex);
    tables.delegates[name] = factory;
}

void VexelWWWRegisterRequestProvider(const char* name, VexelWWWRequestAllocator allocator)
{
    ClassTables& tables = Tables();
    std::lock_guard<std::mutex> lock(tables.mutex);
    tables.providers[name] = allocator;
}

std::shared_ptr<URLRequest> VexelWWWRequestDefaultProviderAllocRequest(const std::string& method, const URL& url, const URLHeaderFields& headers)
{
    auto request = std::make_shared<URLRequest>();
    request->SetURL(url);
    request->SetHTTPMethod(method);
    for (const auto& field : headers)
        request->SetValueForHTTPHeaderField(field.second, field.first);
    return request;
}

std::shared_ptr<VexelWWWConnectionDelegate> VexelWWWConnectionDelegate::NewDelegateWithCStringURL(const char* url, void* udata)
{
    URL parsed;
    URL::Parse(url != nullptr ? url : "", parsed);
    return NewDelegateWithURL(parsed, udata);
}

std::shared_ptr<VexelWWWConnectionDelegate> VexelWWWConnectionDelegate::NewDelegateWithURL(const URL& url, void* udata)
{
    const std::string name = g_VexelWWWConnectionDelegateClassName != nullptr ? g_VexelWWWConnectionDelegateClassName : "";
    VexelWWWDelegateFactory factory = nullptr;
    if (name == kDelegateClassName)
        factory = &MakeBaseDelegate;
    else
    {
        ClassTables& tables = Tables();
        std::lock_guard<std::mutex> lock(tables.mutex);
        auto found = tables.delegates.find(name);
        if (found != tables.delegates.end())
            factory = found->second;
    }
    if (factory == nullptr)
        ShellReportProgrammingError("You MUST subclass VexelWWWConnectionDelegate");
    std::shared_ptr<VexelWWWConnectionDelegate> delegate = factory();
    delegate->InitWithURL(url, udata);
    return delegate;
}

std::shared_ptr<URLRequest> VexelWWWConnectionDelegate::NewRequestForHTTPMethod(const std::string& method, const URL& url, const URLHeaderFields& headers)
{
    const std::string name = g_VexelWWWRequestProviderClassName != nullptr ? g_VexelWWWRequestProviderClassName : "";
    VexelWWWRequestAllocator allocator = nullptr;
    if (name == kDefaultProviderName)
        allocator = &VexelWWWRequestDefaultProviderAllocRequest;
    else
    {
        ClassTables& tables = Tables();
        std::lock_guard<std::mutex> lock(tables.mutex);
        auto found = tables.providers.find(name);
        if (found != tables.providers.end())
            allocator = found->second;
    }
    if (allocator == nullptr)
        ShellReportProgrammingError("You MUST implement VexelWWWRequestProvider protocol");
    return allocator(method, url, headers);
}

void VexelWWWConnectionDelegate::InitWithURL(const URL& url, void* udata)
{
    m_RetryCount = 0;
    URL stored = url;
    if (url.HasUser())
    {
        ExtractUserPassFromUrl(url);
        std::string text = url.Scheme() + "://" + url.Host();
        if (url.Port() >= 0)
            text += ":" + std::to_string(url.Port());
        text += url.Path();
        if (url.HasFragment())
            text += "#" + url.Fragment();
        // The query is not carried over.
        URL::Parse(text, stored);
    }
    m_URL = stored;
    m_UserData = udata;
    if (URLEqualsIgnoringCase(url.Scheme(), "http"))
        SystemLogWrite(4, "You are using download over http. Currently vexel adds NSAllowsArbitraryLoads to Info.plist to simplify transition, "
                          "but it will be removed soon. Please consider updating to https.");
}

void VexelWWWConnectionDelegate::ExtractUserPassFromUrl(const URL& url)
{
    m_User = url.User();
    m_Password = url.Password();
}

void VexelWWWConnectionDelegate::Cleanup()
{
    std::shared_ptr<URLConnection> connection;
    {
        std::lock_guard<std::mutex> lock(m_StateMutex);
        connection = std::move(m_Connection);
        m_Condition = nullptr;
        m_Request = nullptr;
    }
    if (connection)
        connection->Cancel();
}

std::shared_ptr<URLRequest> VexelWWWConnectionDelegate::GetRequest()
{
    std::lock_guard<std::mutex> lock(m_StateMutex);
    return m_Request;
}

void VexelWWWConnectionDelegate::SetRequest(std::shared_ptr<URLRequest> request)
{
    std::lock_guard<std::mutex> lock(m_StateMutex);
    m_Request = std::move(request);
    m_Condition = std::make_shared<VexelWWWCondition>();
}

std::shared_ptr<VexelWWWCondition> VexelWWWConnectionDelegate::GetCondition()
{
    std::lock_guard<std::mutex> lock(m_StateMutex);
    return m_Condition;
}

void* VexelWWWConnectionDelegate::GetUserData()
{
    std::lock_guard<std::recursive_mutex> lock(m_CallbackMutex);
    return m_UserData;
}

bool VexelWWWConnectionDelegate::ShouldAbort()
{
    std::lock_guard<std::recursive_mutex> lock(m_CallbackMutex);
    return m_ShouldAbort;
}

void VexelWWWConnectionDelegate::FinishRequest()
{
    std::shared_ptr<VexelWWWCondition> condition;
    {
        std::lock_guard<std::mutex> lock(m_StateMutex);
        m_Request = nullptr;
        condition = std::move(m_Condition);
    }
    if (condition)
    {
        std::lock_guard<std::mutex> lock(condition->mutex);
        condition->finished = true;
        condition->condition.notify_all();
    }
}

void VexelWWWConnectionDelegate::HandleResponse(const URLResponse& response)
{
    std::lock_guard<std::recursive_mutex> lock(m_CallbackMutex);
    if (m_ShouldAbort)
    {
        FinishRequest();
        std::shared_ptr<URLConnection> connection;
        {
            std::lock_guard<std::mutex> state(m_StateMutex);
            connection = m_Connection;
        }
        if (connection)
            connection->Cancel();
        return;
    }
    m_Status = 200;
    const char* headerText = nullptr;
    if (const HTTPURLResponse* http = dynamic_cast<const HTTPURLResponse*>(&response))
    {
        m_Status = http->StatusCode();
        const std::string reason = HTTPURLResponse::LocalizedStringForStatusCode(m_Status);
        std::string text;
        text.reserve(1024);
        char line[64];
        std::snprintf(line, sizeof(line), "Status: HTTP/1.1 %d ", m_Status);
        text += line;
        text += reason;
        text += "\n";
        for (const auto& field : http->AllHeaderFields())
            text += field.first + ": " + field.second + "\n";
        m_ResponseHeaderText = text;
        headerText = m_ResponseHeaderText.c_str();
        const int64_t expected = http->ExpectedContentLength();
        m_EstimatedLength = expected >= 1 && (m_Status < 300 || m_Status > 399) ? expected : 0;
        if (m_Status >= 400 && m_UserData != nullptr)
            EngineWWWOnStatus(m_UserData, m_Status, reason.c_str());
    }
    if (m_UserData != nullptr)
        EngineWWWOnResponseHeaders(m_UserData, m_Status, m_EstimatedLength, headerText);
}

std::shared_ptr<URLRequest> VexelWWWConnectionDelegate::WillSendRequest(URLConnection& connection, std::shared_ptr<URLRequest> request,
                                                                        const URLResponse* redirectResponse)
{
    if (redirectResponse == nullptr || !m_ManuallyHandleRedirect)
        return request;
    if (const HTTPURLResponse* http = dynamic_cast<const HTTPURLResponse*>(redirectResponse))
    {
        URLHeaderFields headers = http->AllHeaderFields();
        bool replaced = false;
        for (auto& field : headers)
            if (URLEqualsIgnoringCase(field.first, "Location"))
            {
                field.second = request->GetURL().AbsoluteString();
                replaced = true;
            }
        if (!replaced)
            headers.emplace_back("Location", request->GetURL().AbsoluteString());
        HandleResponse(HTTPURLResponse(http->GetURL(), http->StatusCode(), headers));
    }
    else
        HandleResponse(*redirectResponse);
    FinishRequest();
    connection.Cancel();
    return nullptr;
}

void VexelWWWConnectionDelegate::DidReceiveResponse(URLConnection&, const URLResponse& response) { HandleResponse(response); }

void VexelWWWConnectionDelegate::DidReceiveData(URLConnection& connection, const uint8_t* bytes, size_t length)
{
    std::lock_guard<std::recursive_mutex> lock(m_CallbackMutex);
    if (m_ShouldAbort)
    {
        FinishRequest();
        connection.Cancel();
        return;
    }
    if (m_UserData != nullptr)
        EngineWWWOnData(m_UserData, bytes, int64_t(length), m_EstimatedLength);
}

void VexelWWWConnectionDelegate::DidSendBodyData(URLConnection&, int64_t, int64_t totalWritten, int64_t totalExpected)
{
    std::lock_guard<std::recursive_mutex> lock(m_CallbackMutex);
    if (!m_ShouldAbort && m_UserData != nullptr)
        EngineWWWOnUploadProgress(m_UserData, totalWritten, totalExpected);
}

void VexelWWWConnectionDelegate::DidFinishLoading(URLConnection&)
{
    {
        std::lock_guard<std::mutex> state(m_StateMutex);
        m_Connection = nullptr;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_CallbackMutex);
        if (!m_ShouldAbort && m_UserData != nullptr)
            EngineWWWOnDone(m_UserData);
    }
    FinishRequest();
}

void VexelWWWConnectionDelegate::DidFailWithError(URLConnection&, const URLError& error)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_CallbackMutex);
        if (!m_ShouldAbort && m_UserData != nullptr)
        {
            EngineWWWOnStatus(m_UserData, error.code, error.localizedDescription.c_str());
            EngineWWWOnDone(m_UserData);
        }
    }
    FinishRequest();
}

void VexelWWWConnectionDelegate::WillSendRequestForAuthenticationChallenge(URLConnection& connection, URLAuthenticationChallenge& challenge)
{
    if (challenge.AuthenticationMethod() == kURLAuthenticationMethodServerTrust)
    {
        // The system validates the certificate; an invalid one is never accepted here.
        challenge.PerformDefaultHandling();
        return;
    }
    if (HandleAuthenticationChallenge(connection, challenge))
        return;
    const int32_t previous = m_RetryCount++;
    // The URL's credentials answer only its own origin, never a host a redirect led to.
    if (previous == 0 && !m_User.empty() && !m_Password.empty() && challenge.IsFromOriginOf(m_URL))
        challenge.UseCredential(m_User, m_Password, kURLCredentialPersistenceNone);
    else
        challenge.CancelAuthenticationChallenge();
}

void VexelWWWConnectionDelegate::Start(const void* body, uint32_t length, bool handleRedirect)
{
    std::shared_ptr<URLRequest> request = GetRequest();
    if (request && body != nullptr && length != 0)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(body);
        request->SetHTTPBody(std::vector<uint8_t>(bytes, bytes + length));
        char text[16];
        std::snprintf(text, sizeof(text), "%d", int(length));
        request->SetValueForHTTPHeaderField(text, "Content-Length");
    }
    OperationQueue& queue = m_URL.IsFileURL() ? VexelWWWFileQueue() : VexelWWWWebQueue();
    if (handleRedirect)
        m_ManuallyHandleRedirect = true;
    std::shared_ptr<VexelWWWConnectionDelegate> self = shared_from_this();
    queue.AddOperationWithBlock([self, request] {
        // A request aborted before its turn never starts its transfer.
        if (!request || self->ShouldAbort())
            return;
        std::shared_ptr<URLConnection> connection = URLConnection::Create(*request, self);
        {
            std::lock_guard<std::mutex> lock(self->m_StateMutex);
            self->m_Connection = connection;
        }
        connection->ScheduleInCurrentRunLoop();
        connection->Start();
        RunCurrentThreadURLLoop();
    });
    if (handleRedirect)
        WaitForCompletion();
}

bool VexelWWWConnectionDelegate::IsDone() { return GetRequest() == nullptr; }

void VexelWWWConnectionDelegate::WaitForCompletion()
{
    std::shared_ptr<VexelWWWCondition> condition = GetCondition();
    if (!condition)
        return;
    std::unique_lock<std::mutex> lock(condition->mutex);
    condition->condition.wait(lock, [&] { return condition->finished; });
}

void VexelWWWConnectionDelegate::Abort()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_CallbackMutex);
        m_ShouldAbort = true;
    }
    std::shared_ptr<URLConnection> connection;
    {
        std::lock_guard<std::mutex> lock(m_StateMutex);
        connection = m_Connection;
    }
    if (connection)
        connection->Cancel();
    FinishRequest();
}

void VexelWWWConnectionDelegate::DetachEngineRecord()
{
    std::lock_guard<std::recursive_mutex> lock(m_CallbackMutex);
    m_UserData = nullptr;
}

void* ShellWWWCreateRequest(void* userData, const char* method, const void* headers, const char* url)
{
    std::shared_ptr<VexelWWWConnectionDelegate> delegate = VexelWWWConnectionDelegate::NewDelegateWithCStringURL(url, userData);
    static const URLHeaderFields kNoHeaders;
    const URLHeaderFields& fields = headers != nullptr ? *static_cast<const URLHeaderFields*>(headers) : kNoHeaders;
    delegate->SetRequest(VexelWWWConnectionDelegate::NewRequestForHTTPMethod(method != nullptr ? method : "GET", delegate->GetURLProperty(), fields));
    return new DelegateHandle{delegate};
}

void ShellWWWStartRequest(void* request, const void* body, uint32_t length, bool handleRedirect)
{
    if (VexelWWWConnectionDelegate* delegate = DelegateOf(request))
        delegate->Start(body, length, handleRedirect);
}

bool ShellWWWIsDone(void* request)
{
    VexelWWWConnectionDelegate* delegate = DelegateOf(request);
    return delegate == nullptr || delegate->IsDone();
}

void ShellWWWWaitForCompletion(void* request)
{
    if (VexelWWWConnectionDelegate* delegate = DelegateOf(request))
        delegate->WaitForCompletion();
}

void ShellWWWAbort(void* request)
{
    if (VexelWWWConnectionDelegate* delegate = DelegateOf(request))
        delegate->Abort();
}

void ShellWWWDestroy(void* request)
{
    DelegateHandle* handle = static_cast<DelegateHandle*>(request);
    if (handle == nullptr)
        return;
    handle->delegate->DetachEngineRecord();
    handle->delegate->Cleanup();
    delete handle;
}
