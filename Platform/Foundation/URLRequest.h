// The URL-loading system's request and response records (NSMutableURLRequest, NSURLResponse,
// NSHTTPURLResponse) and its error (NSError of the URL domain).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "Platform/Foundation/URL.h"

// Header fields in the order they were set; names compare without regard to case.
typedef std::vector<std::pair<std::string, std::string>> URLHeaderFields;

// False when a header's name or value holds a control byte (0x00-0x1F or 0x7F; a tab only in the
// value is allowed): sent as written, a line break would end the header early and add headers of
// its own, and other control bytes reach the server's logs and parsers raw.
bool URLHeaderFieldIsWellFormed(const std::string& name, const std::string& value);

class URLRequest
{
public:
    URLRequest() = default;
    explicit URLRequest(const URL& url) : m_URL(url) {}

    const URL& GetURL() const { return m_URL; }
    void SetURL(const URL& url) { m_URL = url; }
    // "GET" unless set.
    const std::string& HTTPMethod() const { return m_Method; }
    void SetHTTPMethod(const std::string& method) { m_Method = method; }
    const URLHeaderFields& AllHTTPHeaderFields() const { return m_Headers; }
    // Replaces a field of the same name (any case), else appends; an empty value keeps the field.
    void SetValueForHTTPHeaderField(const std::string& value, const std::string& field);
    void RemoveHTTPHeaderField(const std::string& field);
    // The value of a field, or null.
    const std::string* ValueForHTTPHeaderField(const std::string& field) const;
    const std::vector<uint8_t>& HTTPBody() const { return m_Body; }
    void SetHTTPBody(std::vector<uint8_t> body) { m_Body = std::move(body); }
    // The platform's default: sixty seconds without progress fails the request.
    double TimeoutInterval() const { return m_Timeout; }
    void SetTimeoutInterval(double seconds) { m_Timeout = seconds; }

private:
    URL m_URL;
    std::string m_Method = "GET";
    URLHeaderFields m_Headers;
    std::vector<uint8_t> m_Body;
    double m_Timeout = 60.0;
};

class URLResponse
{
public:
    URLResponse(const URL& url, int64_t expectedContentLength) : m_URL(url), m_ExpectedContentLength(expectedContentLength) {}
    virtual ~URLResponse() = default;

    const URL& GetURL() const { return m_URL; }
    // -1 when the length is not known.
    int64_t ExpectedContentLength() const { return m_ExpectedContentLength; }

protected:
    void SetExpectedContentLength(int64_t length) { m_ExpectedContentLength = length; }

private:
    URL m_URL;
    int64_t m_ExpectedContentLength;
};

class HTTPURLResponse : public URLResponse
{
public:
    HTTPURLResponse(const URL& url, int statusCode, const URLHeaderFields& headers);

    int StatusCode() const { return m_StatusCode; }
    // In the order received; a field that came twice is joined with ", ".
    const URLHeaderFields& AllHeaderFields() const { return m_Headers; }
    const std::string* ValueForHeaderField(const std::string& field) const;

    // The system's short reason text for a status code ("not found" for 404).
    static std::string LocalizedStringForStatusCode(int statusCode);

private:
    int m_StatusCode;
    URLHeaderFields m_Headers;
};

// Codes of the URL error domain.
enum URLErrorCode
{
    kURLErrorUnknown = -1,
    kURLErrorCancelled = -999,
    kURLErrorBadURL = -1000,
    kURLErrorTimedOut = -1001,
    kURLErrorUnsupportedURL = -1002,
    kURLErrorCannotFindHost = -1003,
    kURLErrorCannotConnectToHost = -1004,
    kURLErrorNetworkConnectionLost = -1005,
    kURLErrorHTTPTooManyRedirects = -1007,
    kURLErrorUserCancelledAuthentication = -1012,
    kURLErrorFileDoesNotExist = -1100,
    kURLErrorFileIsDirectory = -1101,
    kURLErrorNoPermissionsToReadFile = -1102,
    kURLErrorDataLengthExceedsMaximum = -1103,
    kURLErrorSecureConnectionFailed = -1200,
    kURLErrorServerCertificateUntrusted = -1202,
};

struct URLError
{
    int code = kURLErrorUnknown;
    std::string localizedDescription;

    static URLError WithCode(int code);
};
