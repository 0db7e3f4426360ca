#include "Platform/Foundation/URLConnection.h"
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <deque>
#include <sys/stat.h>
#include <vector>
#include "Platform/Darwin/MachTime.h"
#include "Platform/ShellPaths/ShellPaths.h"

const char* const kURLAuthenticationMethodServerTrust = "NSURLAuthenticationMethodServerTrust";
const char* const kURLAuthenticationMethodHTTPBasic = "NSURLAuthenticationMethodHTTPBasic";

namespace
{
const int kMaximumRedirects = 16;
const size_t kFileReadPiece = 64 * 1024;

struct LoadingSettings
{
    std::mutex mutex;
    std::string trustAnchors;
    std::vector<std::string> sandboxRoots;
    bool rootsSet = false;
    uint64_t maximumBodyLength = kURLLoadingDefaultMaximumBodyLength;
    long stallBytesPerSecond = kURLLoadingDefaultStallBytesPerSecond;
    long stallSeconds = kURLLoadingDefaultStallSeconds;
};

LoadingSettings& Settings()
{
    static LoadingSettings settings;
    return settings;
}

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The started connections of each thread's run loop, in scheduling order.
thread_local std::deque<std::shared_ptr<URLConnection>>* t_Scheduled = nullptr;

std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
        return std::string();
    return resolved;
}

bool IsInside(const std::string& path, const std::string& root)
{
    if (root.empty())
        return false;
    if (root == "/")
        return true;
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

int ErrorCodeOfCurl(CURLcode code)
{
    switch (code)
    {
        case CURLE_COULDNT_RESOLVE_HOST: return kURLErrorCannotFindHost;
        case CURLE_COULDNT_CONNECT: return kURLErrorCannotConnectToHost;
        case CURLE_OPERATION_TIMEDOUT: return kURLErrorTimedOut;
        case CURLE_PEER_FAILED_VERIFICATION: return kURLErrorServerCertificateUntrusted;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER: return kURLErrorSecureConnectionFailed;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING: return kURLErrorNetworkConnectionLost;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return kURLErrorUnsupportedURL;
        default: return kURLErrorUnknown;
    }
}

bool ContainsIgnoringCase(const std::string& text, const char* word)
{
    const std::string needle(word);
    if (needle.size() > text.size())
        return false;
    for (size_t i = 0; i + needle.size() <= text.size(); ++i)
        if (URLEqualsIgnoringCase(text.substr(i, needle.size()), needle))
            return true;
    return false;
}

std::string Base64(const std::string& text)
{
    static const char kTable[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < text.size(); i += 3)
    {
        const uint32_t v = (uint8_t(text[i]) << 16) | (uint8_t(text[i + 1]) << 8) | uint8_t(text[i + 2]);
        out += kTable[(v >> 18) & 63];
        out += kTable[(v >> 12) & 63];
        out += kTable[(v >> 6) & 63];
        out += kTable[v & 63];
    }
    if (i + 1 == text.size())
    {
        const uint32_t v = uint8_t(text[i]) << 16;
        out += kTable[(v >> 18) & 63];
        out += kTable[(v >> 12) & 63];
        out += "==";
    }
    else if (i + 2 == text.size())
    {
        const uint32_t v = (uint8_t(text[i]) << 16) | (uint8_t(text[i + 1]) << 8);
        out += kTable[(v >> 18) & 63];
        out += kTable[(v >> 12) & 63];
        out += kTable[(v >> 6) & 63];
        out += '=';
    }
    return out;
}
}

void URLAuthenticationChallenge::UseCredential(const std::string& user, const std::string& password, URLCredentialPersistence)
{
    m_Answer = kUseCredential;
    m_User = user;
    m_Password = password;
}

void URLLoadingSetTrustAnchorsFile(const std::string& pemPath)
{
    LoadingSettings& settings = Settings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    settings.trustAnchors = pemPath;
}

void URLLoadingSetSandboxRoots(const std::vector<std::string>& roots)
{
    LoadingSettings& settings = Settings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    settings.sandboxRoots = roots;
    settings.rootsSet = !roots.empty();
}

void URLLoadingSetMaximumBodyLength(uint64_t bytes)
{
    LoadingSettings& settings = Settings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    settings.maximumBodyLength = bytes;
}

void URLLoadingSetStallLimit(long minimumBytesPerSecond, long seconds)
{
    LoadingSettings& settings = Settings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    settings.stallBytesPerSecond = minimumBytesPerSecond > 0 ? minimumBytesPerSecond : 1;
    settings.stallSeconds = seconds > 0 ? seconds : 1;
}

bool URLLoadingIsInsideSandbox(const std::string& path)
{
    std::vector<std::string> roots;
    {
        LoadingSettings& settings = Settings();
        std::lock_guard<std::mutex> lock(settings.mutex);
        roots = settings.sandboxRoots;
        if (!settings.rootsSet)
        {
            roots.clear();
            roots.push_back(ShellGetBundlePath());
            // The sandbox is the folder that holds Documents and Library.
            std::string documents = ShellGetDocumentsPath();
            const size_t slash = documents.rfind('/');
            if (slash != std::string::npos && slash > 0)
                roots.push_back(documents.substr(0, slash));
        }
    }
    if (path.empty() || path[0] != '/')
        return false;
    std::string resolved = RealPath(path);
    if (resolved.empty())
    {
        // A path that names nothing is inside when the deepest folder of it that exists is and
        // the rest climbs nowhere: a missing file of the sandbox still answers "not found".
        std::string folder = path, rest;
        while (resolved.empty())
        {
            const size_t slash = folder.find_last_of('/');
            if (slash == std::string::npos)
                return false;
            rest = folder.substr(slash) + rest;
            folder.resize(slash);
            resolved = RealPath(folder.empty() ? "/" : folder);
        }
        if ((rest + "/").find("/../") != std::string::npos)
            return false;
        resolved = resolved == "/" ? rest : resolved + rest;
    }
    for (const std::string& root : roots)
        if (IsInside(resolved, RealPath(root)))
            return true;
    return false;
}

// One HTTP exchange of a connection: the request sent once, its response read, and what the
// connection does next decided when the response's headers are complete.
class URLConnection::Transfer
{
public:
    enum Outcome
    {
        kDelivered,     // the response went to the delegate
        kFollow,        // a redirect the delegate accepted: send nextRequest
        kStop,          // a redirect the delegate refused
        kRetryWithCredential,
        kAuthenticationCancelled,
        kTooLarge,      // the body is longer than the loading system takes
        kStalled,       // fewer bytes moved over the stall window than its floor asks
    };

    Transfer(URLConnection& connection, const URLRequest& request, const std::string& authorization, bool verifyPeer, int authenticationFailures)
        : m_Connection(connection), m_Request(request), m_Authorization(authorization), m_VerifyPeer(verifyPeer),
          m_AuthenticationFailures(authenticationFailures)
    {
        LoadingSettings& settings = Settings();
        std::lock_guard<std::mutex> lock(settings.mutex);
        m_MaximumBodyLength = settings.maximumBodyLength;
        m_StallBytesPerSecond = settings.stallBytesPerSecond;
        m_StallSeconds = settings.stallSeconds;
    }

    CURLcode Perform();

    Outcome outcome = kDelivered;
    std::shared_ptr<URLRequest> nextRequest;
    std::string user, password;

private:
    static size_t HeaderCallback(char* data, size_t size, size_t count, void* user);
    static size_t WriteCallback(char* data, size_t size, size_t count, void* user);
    static size_t ReadCallback(char* data, size_t size, size_t count, void* user);
    static int ProgressCallback(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    bool HeadersComplete();

    URLConnection& m_Connection;
    const URLRequest& m_Request;
    std::string m_Authorization;
    bool m_VerifyPeer;
    int m_AuthenticationFailures;
    int m_Status = 0;
    URLHeaderFields m_Headers;
    bool m_Delivering = false;
    size_t m_BodyOffset = 0;
    uint64_t m_Received = 0;
    uint64_t m_MaximumBodyLength;
    long m_StallBytesPerSecond;
    long m_StallSeconds;
    // The stall window: its length, and where it started on the device clock with the bytes
    // moved by then.
    long m_WindowSeconds = 1;
    uint64_t m_WindowStart = 0;
    uint64_t m_WindowBytes = 0;
};

CURLcode URLConnection::Transfer::Perform()
{
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return CURLE_FAILED_INIT;
    const std::string& method = m_Request.HTTPMethod();
    const std::vector<uint8_t>& body = m_Request.HTTPBody();
    curl_easy_setopt(curl, CURLOPT_URL, m_Request.GetURL().AbsoluteString().c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, m_VerifyPeer ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, m_VerifyPeer ? 2L : 0L);
    std::string anchors;
    {
        LoadingSettings& settings = Settings();
        std::lock_guard<std::mutex> lock(settings.mutex);
        anchors = settings.trustAnchors;
    }
    if (!anchors.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, anchors.c_str());
    const long timeout = long(m_Request.TimeoutInterval() > 0.0 ? m_Request.TimeoutInterval() : 60.0);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
    // The stall window (no longer than the request's own timeout) is watched by the progress
    // callback on the device clock, from before the request is sent.
    m_WindowSeconds = timeout < m_StallSeconds ? (timeout > 0 ? timeout : 1L) : m_StallSeconds;
    m_WindowStart = mach_absolute_time();
    m_WindowBytes = 0;
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HeaderCallback);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteCallback);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &ProgressCallback);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);

    curl_slist* headers = nullptr;
    for (const auto& field : m_Request.AllHTTPHeaderFields())
    {
        const std::string line = field.second.empty() ? field.first + ";" : field.first + ": " + field.second;
        headers = curl_slist_append(headers, line.c_str());
    }
    if (!m_Authorization.empty() && m_Request.ValueForHTTPHeaderField("Authorization") == nullptr)
        headers = curl_slist_append(headers, ("Authorization: Basic " + m_Authorization).c_str());
    // The platform never asks the server to confirm a body first.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    if (!body.empty())
    {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadCallback);
        curl_easy_setopt(curl, CURLOPT_READDATA, this);
        if (method != "POST")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    else if (method == "HEAD")
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else if (method == "POST")
    {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(0));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    }
    else if (method != "GET")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());

    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

size_t URLConnection::Transfer::HeaderCallback(char* data, size_t size, size_t count, void* user)
{
    Transfer& self = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    std::string line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0)
    {
        self.m_Headers.clear();
        const size_t blank = line.find(' ');
        self.m_Status = blank == std::string::npos ? 0 : std::atoi(line.c_str() + blank + 1);
        return length;
    }
    if (line.empty())
    {
        // Interim answers (100 Continue) are followed by the real response.
        if (self.m_Status >= 100 && self.m_Status < 200)
            return length;
        return self.HeadersComplete() ? length : 0;
    }
    const size_t colon = line.find(':');
    if (colon != std::string::npos)
    {
        size_t valueStart = colon + 1;
        while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t'))
            ++valueStart;
        self.m_Headers.emplace_back(line.substr(0, colon), line.substr(valueStart));
    }
    return length;
}

bool URLConnection::Transfer::HeadersComplete()
{
    URLConnection& connection = m_Connection;
    const URL& url = m_Request.GetURL();
    HTTPURLResponse response(url, m_Status, m_Headers);
    const std::string* location = response.ValueForHeaderField("Location");
    const bool redirect = m_Status == 301 || m_Status == 302 || m_Status == 303 || m_Status == 307 || m_Status == 308;
    if (redirect && location != nullptr)
    {
        URL target;
        if (url.Resolve(*location, target))
        {
            auto proposed = std::make_shared<URLRequest>(m_Request);
            proposed->SetURL(target);
            if (m_Status == 303 || ((m_Status == 301 || m_Status == 302) && m_Request.HTTPMethod() == "POST"))
            {
                proposed->SetHTTPMethod("GET");
                proposed->SetHTTPBody({});
                proposed->RemoveHTTPHeaderField("Content-Length");
                proposed->RemoveHTTPHeaderField("Content-Type");
            }
            std::lock_guard<std::recursive_mutex> lock(connection.m_CallMutex);
            if (connection.IsCancelled())
                return false;
            nextRequest = connection.m_Delegate->WillSendRequest(connection, proposed, &response);
            outcome = nextRequest ? kFollow : kStop;
            return false;
        }
    }
    if (m_Status == 401)
    {
        const std::string* scheme = response.ValueForHeaderField("WWW-Authenticate");
        if (scheme != nullptr && ContainsIgnoringCase(*scheme, "basic"))
        {
            URLAuthenticationChallenge challenge(kURLAuthenticationMethodHTTPBasic, url, m_AuthenticationFailures);
            {
                std::lock_guard<std::recursive_mutex> lock(connection.m_CallMutex);
                if (connection.IsCancelled())
                    return false;
                connection.m_Delegate->WillSendRequestForAuthenticationChallenge(connection, challenge);
            }
            if (challenge.GetAnswer() == URLAuthenticationChallenge::kUseCredential)
            {
                outcome = kRetryWithCredential;
                user = challenge.CredentialUser();
                password = challenge.CredentialPassword();
                return false;
            }
            if (challenge.GetAnswer() == URLAuthenticationChallenge::kCancel)
            {
                outcome = kAuthenticationCancelled;
                return false;
            }
        }
    }
    // A body announced longer than the bound is refused before any of it arrives (a HEAD answer
    // announces the length of a body it does not bring).
    if (m_Request.HTTPMethod() != "HEAD" && response.ExpectedContentLength() > 0 && uint64_t(response.ExpectedContentLength()) > m_MaximumBodyLength)
    {
        outcome = kTooLarge;
        return false;
    }
    outcome = kDelivered;
    m_Delivering = true;
    std::lock_guard<std::recursive_mutex> lock(connection.m_CallMutex);
    if (connection.IsCancelled())
        return false;
    connection.m_Delegate->DidReceiveResponse(connection, response);
    return true;
}

size_t URLConnection::Transfer::WriteCallback(char* data, size_t size, size_t count, void* user)
{
    Transfer& self = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    if (!self.m_Delivering)
        return length;
    self.m_Received += length;
    if (self.m_Received > self.m_MaximumBodyLength)
    {
        self.outcome = kTooLarge;
        return 0;
    }
    URLConnection& connection = self.m_Connection;
    std::lock_guard<std::recursive_mutex> lock(connection.m_CallMutex);
    if (connection.IsCancelled())
        return 0;
    connection.m_Delegate->DidReceiveData(connection, reinterpret_cast<const uint8_t*>(data), length);
    return length;
}

size_t URLConnection::Transfer::ReadCallback(char* data, size_t size, size_t count, void* user)
{
    Transfer& self = *static_cast<Transfer*>(user);
    const std::vector<uint8_t>& body = self.m_Request.HTTPBody();
    const size_t room = size * count;
    const size_t left = body.size() - self.m_BodyOffset;
    const size_t piece = left < room ? left : room;
    if (piece == 0)
        return 0;
    std::memcpy(data, body.data() + self.m_BodyOffset, piece);
    self.m_BodyOffset += piece;
    URLConnection& connection = self.m_Connection;
    std::lock_guard<std::recursive_mutex> lock(connection.m_CallMutex);
    if (connection.IsCancelled())
        return CURL_READFUNC_ABORT;
    connection.m_Delegate->DidSendBodyData(connection, int64_t(piece), int64_t(self.m_BodyOffset), int64_t(body.size()));
    return piece;
}

// libcurl calls it after every piece it moves, and about once a second while nothing moves. A
// window in which the floor's worth of bytes has moved is over and the next one starts; one that
// runs its length on the device clock with fewer has stalled, however little the sender keeps
// trickling.
int URLConnection::Transfer::ProgressCallback(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
{
    Transfer& self = *static_cast<Transfer*>(user);
    if (self.m_Connection.IsCancelled())
        return 1;
    const uint64_t moved = uint64_t(received > 0 ? received : 0) + uint64_t(sent > 0 ? sent : 0);
    const uint64_t now = mach_absolute_time();
    if (moved >= self.m_WindowBytes && moved - self.m_WindowBytes >= uint64_t(self.m_StallBytesPerSecond) * uint64_t(self.m_WindowSeconds))
    {
        self.m_WindowStart = now;
        self.m_WindowBytes = moved;
        return 0;
    }
    if (now > self.m_WindowStart && MachTimeTicksToSeconds(now - self.m_WindowStart) >= double(self.m_WindowSeconds))
    {
        self.outcome = kStalled;
        return 1;
    }
    return 0;
}

std::shared_ptr<URLConnection> URLConnection::Create(const URLRequest& request, std::shared_ptr<URLConnectionDelegate> delegate)
{
    return std::shared_ptr<URLConnection>(new URLConnection(request, std::move(delegate)));
}

URLConnection::URLConnection(const URLRequest& request, std::shared_ptr<URLConnectionDelegate> delegate)
    : m_Request(request), m_Delegate(std::move(delegate))
{
}

URLConnection::~URLConnection() = default;

void URLConnection::ScheduleInCurrentRunLoop()
{
    if (t_Scheduled == nullptr)
        t_Scheduled = new std::deque<std::shared_ptr<URLConnection>>();
    t_Scheduled->push_back(shared_from_this());
}

void URLConnection::Start() { m_Started.store(true, std::memory_order_release); }

void URLConnection::Cancel()
{
    m_Cancelled.store(true, std::memory_order_release);
    // Waits for a delegate call in flight on another thread; the connection's own thread may
    // cancel from inside a call.
    std::lock_guard<std::recursive_mutex> lock(m_CallMutex);
}

bool RunCurrentThreadURLLoop()
{
    if (t_Scheduled == nullptr || t_Scheduled->empty())
        return false;
    while (!t_Scheduled->empty())
    {
        std::shared_ptr<URLConnection> connection = t_Scheduled->front();
        t_Scheduled->pop_front();
        if (connection->m_Started.load(std::memory_order_acquire))
            connection->Run();
    }
    delete t_Scheduled;
    t_Scheduled = nullptr;
    return true;
}

void URLConnection::Run()
{
    std::shared_ptr<URLConnectionDelegate> delegate = m_Delegate;
    auto fail = [&](int code) {
        std::lock_guard<std::recursive_mutex> lock(m_CallMutex);
        if (!IsCancelled())
            delegate->DidFailWithError(*this, URLError::WithCode(code));
    };
    std::shared_ptr<URLRequest> request;
    {
        std::lock_guard<std::recursive_mutex> lock(m_CallMutex);
        if (IsCancelled())
            return;
        request = delegate->WillSendRequest(*this, std::make_shared<URLRequest>(m_Request), nullptr);
    }
    if (!request || IsCancelled())
        return;

    const URL& url = request->GetURL();
    if (url.IsFileURL())
    {
        const std::string path = url.Path();
        struct stat info;
        // Outside the sandbox every path answers alike, whether a file is there or not: the answer
        // must not tell a caller which paths exist.
        if (!URLLoadingIsInsideSandbox(path))
        {
            fail(kURLErrorNoPermissionsToReadFile);
            return;
        }
        if (stat(path.c_str(), &info) != 0)
        {
            fail(kURLErrorFileDoesNotExist);
            return;
        }
        if (S_ISDIR(info.st_mode))
        {
            fail(kURLErrorFileIsDirectory);
            return;
        }
        uint64_t maximumBodyLength = 0;
        {
            LoadingSettings& settings = Settings();
            std::lock_guard<std::mutex> lock(settings.mutex);
            maximumBodyLength = settings.maximumBodyLength;
        }
        if (uint64_t(info.st_size) > maximumBodyLength)
        {
            fail(kURLErrorDataLengthExceedsMaximum);
            return;
        }
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
        {
            fail(kURLErrorNoPermissionsToReadFile);
            return;
        }
        {
            std::lock_guard<std::recursive_mutex> lock(m_CallMutex);
            if (IsCancelled())
            {
                std::fclose(file);
                return;
            }
            delegate->DidReceiveResponse(*this, URLResponse(url, int64_t(info.st_size)));
        }
        std::vector<uint8_t> piece(kFileReadPiece);
        bool failed = false;
        bool tooLarge = false;
        uint64_t total = 0;
        for (;;)
        {
            const size_t got = std::fread(piece.data(), 1, piece.size(), file);
            if (got == 0)
            {
                failed = std::ferror(file) != 0;
                break;
            }
            // A file that grows while it is read is still bounded.
            total += got;
            if (total > maximumBodyLength)
            {
                tooLarge = true;
                break;
            }
            std::lock_guard<std::recursive_mutex> lock(m_CallMutex);
            if (IsCancelled())
                break;
            delegate->DidReceiveData(*this, piece.data(), got);
        }
        std::fclose(file);
        if (tooLarge)
            fail(kURLErrorDataLengthExceedsMaximum);
        else if (failed)
            fail(kURLErrorNoPermissionsToReadFile);
        else
        {
            std::lock_guard<std::recursive_mutex> lock(m_CallMutex);
            if (!IsCancelled())
                delegate->DidFinishLoading(*this);
        }
        return;
    }
    if (!URLEqualsIgnoringCase(url.Scheme(), "http") && !URLEqualsIgnoringCase(url.Scheme(), "https"))
    {
        fail(kURLErrorUnsupportedURL);
        return;
    }

    int redirects = 0;
    int authenticationFailures = 0;
    std::string authorization;
    bool trustDecided = false;
    bool verifyPeer = true;
    for (;;)
    {
        if (URLEqualsIgnoringCase(request->GetURL().Scheme(), "https") && !trustDecided)
        {
            // The server-trust challenge comes before the first secure exchange; default handling
            // verifies the certificate against the trust store.
            trustDecided = true;
            URLAuthenticationChallenge challenge(kURLAuthenticationMethodServerTrust, request->GetURL(), 0);
            {
                std::lock_guard<std::recursive_mutex> lock(m_CallMutex);
                if (IsCancelled())
                    return;
                delegate->WillSendRequestForAuthenticationChallenge(*this, challenge);
            }
            if (challenge.GetAnswer() == URLAuthenticationChallenge::kCancel)
            {
                fail(kURLErrorCancelled);
                return;
            }
            verifyPeer = challenge.GetAnswer() != URLAuthenticationChallenge::kUseCredential;
        }
        for (const auto& field : request->AllHTTPHeaderFields())
            if (!URLHeaderFieldIsWellFormed(field.first, field.second))
            {
                // Never sent: the line breaks would add headers of their own.
                fail(kURLErrorBadURL);
                return;
            }
        Transfer transfer(*this, *request, authorization, verifyPeer, authenticationFailures);
        const CURLcode result = transfer.Perform();
        if (IsCancelled())
            return;
        switch (transfer.outcome)
        {
            case Transfer::kFollow:
                if (++redirects > kMaximumRedirects)
                {
                    fail(kURLErrorHTTPTooManyRedirects);
                    return;
                }
                if (!URLHasSameOrigin(request->GetURL(), transfer.nextRequest->GetURL()))
                {
                    // Credentials and cookies belong to the origin they were given for: a redirect
                    // elsewhere carries none of them, nor the basic credential of a challenge.
                    auto elsewhere = std::make_shared<URLRequest>(*transfer.nextRequest);
                    elsewhere->SetURL(transfer.nextRequest->GetURL().WithoutCredentials());
                    elsewhere->RemoveHTTPHeaderField("Authorization");
                    elsewhere->RemoveHTTPHeaderField("Cookie");
                    transfer.nextRequest = elsewhere;
                    authorization.clear();
                    authenticationFailures = 0;
                }
                request = transfer.nextRequest;
                if (!URLEqualsIgnoringCase(request->GetURL().Scheme(), "http") && !URLEqualsIgnoringCase(request->GetURL().Scheme(), "https"))
                {
                    fail(kURLErrorUnsupportedURL);
                    return;
                }
                continue;
            case Transfer::kStop: return;
            case Transfer::kRetryWithCredential:
                ++authenticationFailures;
                authorization = Base64(transfer.user + ":" + transfer.password);
                continue;
            case Transfer::kAuthenticationCancelled: fail(kURLErrorUserCancelledAuthentication); return;
            case Transfer::kTooLarge: fail(kURLErrorDataLengthExceedsMaximum); return;
            case Transfer::kStalled: fail(kURLErrorTimedOut); return;
            case Transfer::kDelivered: break;
        }
        if (result == CURLE_OK)
        {
            std::lock_guard<std::recursive_mutex> lock(m_CallMutex);
            if (!IsCancelled())
                delegate->DidFinishLoading(*this);
        }
        else
            fail(ErrorCodeOfCurl(result));
        return;
    }
}
