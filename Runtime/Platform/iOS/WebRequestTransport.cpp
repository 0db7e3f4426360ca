#include "Runtime/Platform/iOS/WebRequestTransport.h"
#include "Platform/Foundation/URLRequest.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Serialization/WWW/DownloadHandler.h"
#include "Runtime/Serialization/WWW/StatusHelper.h"
#include "Runtime/Serialization/WWW/UploadHandler.h"
#include "Runtime/Serialization/WWW/WebHeaderMap.h"

WebRequestTransport::~WebRequestTransport()
{
    if (m_ShellRequest != nullptr)
        ShellWWWDestroy(m_ShellRequest);
}

const char* WebRequestTransport::MethodText(uint32_t method, const std::string& customMethod)
{
    switch (method)
    {
        case kWebRequestGet: return "GET";
        case kWebRequestPost: return "POST";
        case kWebRequestPut: return "PUT";
        case kWebRequestHead: return "HEAD";
        case kWebRequestCustom: return customMethod.c_str();
        default: return "unknown";
    }
}

bool WebRequestTransport::Start(const char* url, int64_t sizeHint, uint32_t method, const std::string& customMethod, const WebHeaderMap* headers,
                                UploadHandler* upload, DownloadHandler* download, WebResponseSink* sink, bool handleRedirect)
{
    if (IsAborted())
        return false;
    if (headers != nullptr)
        for (const auto& entry : headers->Entries())
            if (!URLHeaderFieldIsWellFormed(entry.first, entry.second))
            {
                // Refused before anything is sent; the name is quoted only when it is safe to log.
                const bool nameIsClean = URLHeaderFieldIsWellFormed(entry.first, std::string());
                Mutex::AutoLock lock(m_ErrorMutex);
                m_ErrorText = std::string("Request header ") + (nameIsClean ? "\"" + entry.first + "\" " : "") +
                              "refused: a header name or value may not hold a control byte";
                if (sizeHint == -1 && download != nullptr)
                    download->Complete();
                return false;
            }
    const char* methodText = MethodText(method, customMethod);
    void* fields = CreateStringDictionary(headers != nullptr ? int(headers->Size()) : 0);
    if (headers != nullptr)
        for (const auto& entry : headers->Entries())
            SetStringDictionaryValue(fields, entry.first.c_str(), entry.second.c_str());
    m_Upload = upload;
    m_Download.store(download, std::memory_order_release);
    m_Sink = sink;
    m_CompleteDownloadAtEnd.store(sizeHint == -1 && download != nullptr ? 1 : 0, std::memory_order_release);
    m_ShellRequest = ShellWWWCreateRequest(this, methodText, fields, url != nullptr ? url : "");
    ShellReleaseStringDictionary(fields);

    // The body is read whole into one block for the platform request.
    uint8_t* body = nullptr;
    uint64_t bodyLength = 0;
    if (upload != nullptr)
    {
        const uint64_t size = upload->Remaining();
        if (size != 0)
        {
            body = static_cast<uint8_t*>(VEXEL_MALLOC(kMemTempAlloc, size_t(size)));
            if (body == nullptr)
                return false;
            while (bodyLength < size)
            {
                const int64_t got = upload->Read(body + bodyLength, 1, size_t(size - bodyLength));
                if (got < 0)
                {
                    VEXEL_FREE(kMemTempAlloc, body);
                    return false;
                }
                if (got == 0)
                    break;
                bodyLength += uint64_t(got);
            }
        }
    }
    ShellWWWStartRequest(m_ShellRequest, body, uint32_t(bodyLength), handleRedirect);
    if (body != nullptr)
        VEXEL_FREE(kMemTempAlloc, body);
    return true;
}

void WebRequestTransport::Abort()
{
    if (m_ShellRequest != nullptr)
    {
        ShellWWWAbort(m_ShellRequest);
        m_Aborted.store(1, std::memory_order_release);
    }
    if (DownloadHandler* download = m_Download.load(std::memory_order_acquire))
        download->OnAbort();
}

bool WebRequestTransport::IsDone() { return m_ShellRequest == nullptr || ShellWWWIsDone(m_ShellRequest); }

void WebRequestTransport::WaitForCompletion()
{
    if (m_ShellRequest != nullptr)
        ShellWWWWaitForCompletion(m_ShellRequest);
}

std::string WebRequestTransport::GetErrorText()
{
    Mutex::AutoLock lock(m_ErrorMutex);
    return m_ErrorText;
}

void WebRequestTransport::OnResponseHeaders(int status, int64_t expectedLength, const char* headers)
{
    if (m_Sink != nullptr && m_Sink->status != nullptr)
        m_Sink->status->SetStatus(status);
    if (headers != nullptr && m_Sink != nullptr && m_Sink->headers != nullptr)
        m_Sink->headers->ParseHeaderText(headers);
    DownloadHandler* download = m_Download.load(std::memory_order_acquire);
    if (expectedLength > 0 && download != nullptr)
        download->Expect(uint64_t(expectedLength));
}

void WebRequestTransport::OnData(const void* bytes, int64_t length, int64_t expectedLength)
{
    if (IsAborted())
        return;
    // The body of a redirect response never reaches the handler.
    if (m_Sink != nullptr && m_Sink->status != nullptr && StatusHelper::IsRedirectStatus(m_Sink->status->GetStatus()))
        return;
    DownloadHandler* download = m_Download.load(std::memory_order_acquire);
    if (download == nullptr || length <= 0)
        return;
    download->Expect(expectedLength > 0 ? uint64_t(expectedLength) : 0);
    download->Receive(bytes, size_t(length));
}

void WebRequestTransport::OnStatus(int code, const char* text)
{
    if (m_Sink != nullptr && m_Sink->status != nullptr)
        m_Sink->status->SetStatus(code);
    if (text != nullptr)
    {
        Mutex::AutoLock lock(m_ErrorMutex);
        m_ErrorText = text;
    }
}

void WebRequestTransport::OnDone()
{
    DownloadHandler* download = m_Download.load(std::memory_order_acquire);
    if (m_CompleteDownloadAtEnd.exchange(0, std::memory_order_acq_rel) != 0 && download != nullptr)
        download->Complete();
    m_Download.store(nullptr, std::memory_order_release);
}

void WebRequestTransport::OnUploadProgress(int64_t sent, int64_t)
{
    if (m_Upload != nullptr && sent >= 0)
        m_Upload->OnBytesSent(uint64_t(sent));
}

void EngineWWWOnResponseHeaders(void* request, int status, int64_t expectedLength, const char* headers)
{
    if (request != nullptr)
        static_cast<WebRequestTransport*>(request)->OnResponseHeaders(status, expectedLength, headers);
}

void EngineWWWOnData(void* request, const void* data, int64_t length, int64_t expectedLength)
{
    if (request != nullptr)
        static_cast<WebRequestTransport*>(request)->OnData(data, length, expectedLength);
}

void EngineWWWOnStatus(void* request, int status, const char* error)
{
    if (request != nullptr)
        static_cast<WebRequestTransport*>(request)->OnStatus(status, error);
}

void EngineWWWOnDone(void* request)
{
    if (request != nullptr)
        static_cast<WebRequestTransport*>(request)->OnDone();
}

void EngineWWWOnUploadProgress(void* request, int64_t bytesSent, int64_t bytesExpected)
{
    if (request != nullptr)
        static_cast<WebRequestTransport*>(request)->OnUploadProgress(bytesSent, bytesExpected);
}
