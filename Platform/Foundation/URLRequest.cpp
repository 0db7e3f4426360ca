#include "Platform/Foundation/URLRequest.h"
#include <cstdlib>

namespace
{
const std::string* FindField(const URLHeaderFields& fields, const std::string& name)
{
    for (const auto& field : fields)
        if (URLEqualsIgnoringCase(field.first, name))
            return &field.second;
    return nullptr;
}
}

void URLRequest::SetValueForHTTPHeaderField(const std::string& value, const std::string& field)
{
    for (auto& existing : m_Headers)
        if (URLEqualsIgnoringCase(existing.first, field))
        {
            existing.second = value;
            return;
        }
    m_Headers.emplace_back(field, value);
}

void URLRequest::RemoveHTTPHeaderField(const std::string& field)
{
    for (auto it = m_Headers.begin(); it != m_Headers.end(); ++it)
        if (URLEqualsIgnoringCase(it->first, field))
        {
            m_Headers.erase(it);
            return;
        }
}

const std::string* URLRequest::ValueForHTTPHeaderField(const std::string& field) const { return FindField(m_Headers, field); }

bool URLHeaderFieldIsWellFormed(const std::string& name, const std::string& value)
{
    const auto control = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    for (const unsigned char c : name)
        if (control(c))
            return false;
    // A tab is the one control byte a value may hold: it separates words as a space does.
    for (const unsigned char c : value)
        if (control(c) && c != '\t')
            return false;
    return true;
}

HTTPURLResponse::HTTPURLResponse(const URL& url, int statusCode, const URLHeaderFields& headers)
    : URLResponse(url, -1), m_StatusCode(statusCode)
{
    for (const auto& field : headers)
    {
        bool joined = false;
        for (auto& existing : m_Headers)
            if (URLEqualsIgnoringCase(existing.first, field.first))
            {
                existing.second += ", " + field.second;
                joined = true;
                break;
            }
        if (!joined)
            m_Headers.push_back(field);
    }
    int64_t length = -1;
    if (const std::string* text = FindField(m_Headers, "Content-Length"))
    {
        char* end = nullptr;
        const long long value = std::strtoll(text->c_str(), &end, 10);
        if (end != text->c_str() && *end == 0 && value >= 0)
            length = value;
    }
    SetExpectedContentLength(length);
}

const std::string* HTTPURLResponse::ValueForHeaderField(const std::string& field) const { return FindField(m_Headers, field); }

std::string HTTPURLResponse::LocalizedStringForStatusCode(int statusCode)
{
    switch (statusCode)
    {
        case 100: return "continue";
        case 101: return "switching protocols";
        case 200: return "no error";
        case 201: return "created";
        case 202: return "accepted";
        case 203: return "non-authoritative information";
        case 204: return "no content";
        case 205: return "reset content";
        case 206: return "partial content";
        case 300: return "multiple choices";
        case 301: return "moved permanently";
        case 302: return "found";
        case 303: return "see other";
        case 304: return "not modified";
        case 305: return "needs proxy";
        case 307: return "temporarily redirected";
        case 308: return "permanent redirect";
        case 400: return "bad request";
        case 401: return "unauthorized";
        case 402: return "payment required";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 406: return "unacceptable";
        case 407: return "proxy authentication required";
        case 408: return "request timed out";
        case 409: return "conflict";
        case 410: return "no longer exists";
        case 411: return "length required";
        case 412: return "precondition failed";
        case 413: return "request too large";
        case 414: return "requested URL too long";
        case 415: return "unsupported media type";
        case 416: return "requested range not satisfiable";
        case 417: return "expectation failed";
        case 500: return "internal server error";
        case 501: return "unimplemented";
        case 502: return "bad gateway";
        case 503: return "service unavailable";
        case 504: return "gateway timed out";
        case 505: return "unsupported version";
        default: break;
    }
    if (statusCode >= 100 && statusCode < 200)
        return "informational";
    if (statusCode >= 200 && statusCode < 300)
        return "success";
    if (statusCode >= 300 && statusCode < 400)
        return "redirected";
    if (statusCode >= 400 && statusCode < 500)
        return "client error";
    return "server error";
}

URLError URLError::WithCode(int code)
{
    URLError error;
    error.code = code;
    switch (code)
    {
        case kURLErrorCancelled: error.localizedDescription = "cancelled"; break;
        case kURLErrorBadURL: error.localizedDescription = "bad URL"; break;
        case kURLErrorTimedOut: error.localizedDescription = "The request timed out."; break;
        case kURLErrorUnsupportedURL: error.localizedDescription = "unsupported URL"; break;
        case kURLErrorCannotFindHost: error.localizedDescription = "A server with the specified hostname could not be found."; break;
        case kURLErrorCannotConnectToHost: error.localizedDescription = "Could not connect to the server."; break;
        case kURLErrorNetworkConnectionLost: error.localizedDescription = "The network connection was lost."; break;
        case kURLErrorHTTPTooManyRedirects: error.localizedDescription = "too many HTTP redirects"; break;
        case kURLErrorUserCancelledAuthentication: error.localizedDescription = "The operation couldn't be completed. (NSURLErrorDomain error -1012.)"; break;
        case kURLErrorFileDoesNotExist: error.localizedDescription = "The requested URL was not found on this server."; break;
        case kURLErrorFileIsDirectory: error.localizedDescription = "file is directory"; break;
        case kURLErrorDataLengthExceedsMaximum: error.localizedDescription = "resource exceeds maximum size"; break;
        case kURLErrorNoPermissionsToReadFile: error.localizedDescription = "You do not have permission to access the requested resource."; break;
        case kURLErrorSecureConnectionFailed:
            error.localizedDescription = "An SSL error has occurred and a secure connection to the server cannot be made.";
            break;
        case kURLErrorServerCertificateUntrusted:
            error.localizedDescription = "The certificate for this server is invalid. You might be connecting to a server that is pretending to be "
                                         "the expected one, which could put your confidential information at risk.";
            break;
        default: error.localizedDescription = "unknown error"; break;
    }
    return error;
}
