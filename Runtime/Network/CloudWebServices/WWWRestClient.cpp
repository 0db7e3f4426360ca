#include "Runtime/Network/CloudWebServices/WWWRestClient.h"
#include <climits>
#include <cstring>
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Network/CloudWebServices/RestDownloader.h"
#include "Runtime/Serialization/WWW/WWW.h"

namespace VexelEngine
{
namespace CloudWebService
{
    EngineString ToUpperAscii(const EngineString& text)
    {
        EngineString upper(text);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return upper;
    }

    namespace
    {
        // The leading decimal digits of [text, end) (0 when none), held to the 32-bit range.
        int32_t LeadingNumber(const char* text, const char* end)
        {
            int64_t value = 0;
            for (; text < end && *text >= '0' && *text <= '9'; ++text)
            {
                value = value * 10 + (*text - '0');
                if (value > INT32_MAX)
                    return INT32_MAX;
            }
            return int32_t(value);
        }

        bool StartsWith(const char* begin, const char* end, const char* prefix)
        {
            const size_t length = std::strlen(prefix);
            return size_t(end - begin) >= length && std::memcmp(begin, prefix, length) == 0;
        }

        // The second space-separated part of a status line ("HTTP/1.1 204 No Content"), read as a
        // number; false when the line has fewer than two parts.
        bool StatusOfLine(const char* begin, const char* end, int32_t& status)
        {
            const char* space = static_cast<const char*>(std::memchr(begin, ' ', size_t(end - begin)));
            if (space == nullptr)
                return false;
            while (space < end && *space == ' ')
                ++space;
            if (space == end)
                return false;
            status = LeadingNumber(space, end);
            return true;
        }
    }

    void WWWRestClient::ParseResponse(const char* headerText, size_t headerLength, const char* errorText, int32_t& statusCode, WWWRestHeaderMap& headers,
                                      RestResponseState& state)
    {
        bool sawHeader = false;
        const char* const textEnd = headerText != nullptr ? headerText + headerLength : nullptr;
        for (const char* line = headerText; line != nullptr && line < textEnd;)
        {
            const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', size_t(textEnd - line)));
            const char* next = lineEnd != nullptr ? lineEnd + 1 : textEnd;
            if (lineEnd == nullptr)
                lineEnd = textEnd;
            // Header lines of the platform's transfers end with "\r\n": the "\r" is no part of the value.
            if (lineEnd > line && lineEnd[-1] == '\r')
                --lineEnd;
            if (!sawHeader && StartsWith(line, lineEnd, "HTTP"))
                StatusOfLine(line, lineEnd, statusCode);
            else
            {
                const char* separator = nullptr;
                for (const char* c = line; c + 1 < lineEnd; ++c)
                    if (c[0] == ':' && c[1] == ' ')
                    {
                        separator = c;
                        break;
                    }
                if (separator != nullptr)
                {
                    sawHeader = true;
                    EngineString key = ToUpperAscii(EngineString(line, size_t(separator - line)));
                    EngineString value(separator + 2, size_t(lineEnd - separator - 2));
                    // The platform's transfers give the status line as the header "Status".
                    if (statusCode == 0 && key == "STATUS" && StartsWith(value.data(), value.data() + value.size(), "HTTP"))
                        StatusOfLine(value.data(), value.data() + value.size(), statusCode);
                    headers[key] = value;
                }
            }
            line = next;
        }
        if (errorText != nullptr)
            statusCode = LeadingNumber(errorText, errorText + std::strlen(errorText));
        else if (statusCode == 0)
            statusCode = 200;
        state = statusCode >= 200 && statusCode <= 204 ? kRestResponseSuccess : kRestResponseFailure;
    }

    WWWRestClient::~WWWRestClient() { Reset(); }

    void WWWRestClient::SetUrl(const EngineString& url)
    {
        Mutex::AutoLock lock(m_Lock);
        RestClient::SetUrl(url);
    }

    void WWWRestClient::SetPostData(const uint8_t* data, uint32_t length)
    {
        Mutex::AutoLock lock(m_Lock);
        RestClient::SetPostData(data, length);
    }

    void WWWRestClient::SetDownloader(RestDownloader* downloader)
    {
        Mutex::AutoLock lock(m_Lock);
        RestClient::SetDownloader(downloader);
    }

    void WWWRestClient::SetRequestHeader(const EngineString& name, const EngineString& value)
    {
        Mutex::AutoLock lock(m_Lock);
        RestClient::SetRequestHeader(name, value);
    }

    const EngineString* WWWRestClient::FindRequestHeader(const EngineString& name)
    {
        Mutex::AutoLock lock(m_Lock);
        return RestClient::FindRequestHeader(name);
    }

    const EngineString* WWWRestClient::FindResponseHeader(const EngineString& name)
    {
        Mutex::AutoLock lock(m_Lock);
        ParseResponseLocked();
        return RestClient::FindResponseHeader(name);
    }

    const WWWRestHeaderMap& WWWRestClient::ResponseHeaders()
    {
        Mutex::AutoLock lock(m_Lock);
        ParseResponseLocked();
        return m_ResponseHeaders;
    }

    void WWWRestClient::ReleaseTransferLocked()
    {
        if (m_Transfer != nullptr)
            m_Transfer->Release();
        m_Transfer = nullptr;
    }

    void WWWRestClient::Reset()
    {
        RestDownloader* downloader = nullptr;
        {
            Mutex::AutoLock lock(m_Lock);
            m_StatusCode = 0;
            m_State = kRestResponseNotParsed;
            m_ResponseHeaders.clear();
            ReleaseTransferLocked();
            downloader = m_Downloader;
        }
        if (downloader != nullptr)
            downloader->Reset();
    }

    bool WWWRestClient::Send()
    {
        Reset();
        Mutex::AutoLock lock(m_Lock);
        WWWHeaders headers;
        for (const auto& header : m_RequestHeaders)
            headers[std::string(header.first.data(), header.first.size())] = std::string(header.second.data(), header.second.size());
        const bool post = m_PostData != nullptr && m_PostLength > 0;
        m_Transfer = WWW::Create(m_Url.c_str(), post ? m_PostData : nullptr, post ? int32_t(m_PostLength) : 0, headers, false, Hash128(), 0);
        return m_Transfer != nullptr;
    }

    bool WWWRestClient::IsDone()
    {
        Mutex::AutoLock lock(m_Lock);
        return m_Transfer != nullptr && m_Transfer->IsDone();
    }

    void WWWRestClient::ParseResponseLocked()
    {
        if (m_Transfer == nullptr || m_State != kRestResponseNotParsed)
            return;
        const char* error = m_Transfer->GetError();
        if (!m_Transfer->IsDone() && error == nullptr)
            return;
        const std::string text = m_Transfer->GetResponseHeaders();
        ParseResponse(text.data(), text.size(), error, m_StatusCode, m_ResponseHeaders, m_State);
    }

    int32_t WWWRestClient::GetResponseCode()
    {
        Mutex::AutoLock lock(m_Lock);
        ParseResponseLocked();
        return m_StatusCode;
    }

    RestResponseState WWWRestClient::GetResponseState()
    {
        Mutex::AutoLock lock(m_Lock);
        ParseResponseLocked();
        return m_State;
    }

    void WWWRestClient::WaitForTransfer()
    {
        WWW* transfer = nullptr;
        {
            Mutex::AutoLock lock(m_Lock);
            transfer = m_Transfer;
            if (transfer == nullptr)
                return;
            transfer->Retain();
        }
        transfer->WaitForCompletion();
        transfer->Release();
    }

    void WWWRestClient::Poll()
    {
        WWW* transfer = nullptr;
        RestDownloader* downloader = nullptr;
        RestResponseState state = kRestResponseNotParsed;
        {
            Mutex::AutoLock lock(m_Lock);
            if (m_Downloader == nullptr || m_Transfer == nullptr)
                return;
            ParseResponseLocked();
            if (m_State == kRestResponseNotParsed)
                return;
            // The client is idle from here on; the transfer lives until its body was handed over.
            transfer = m_Transfer;
            m_Transfer = nullptr;
            downloader = m_Downloader;
            state = m_State;
        }
        if (state == kRestResponseSuccess)
        {
            downloader->OnData(transfer->GetData(), transfer->GetSize());
            transfer->Release();
            downloader->OnSuccess();
        }
        else
        {
            transfer->Release();
            downloader->OnFailure();
        }
    }
}
}
