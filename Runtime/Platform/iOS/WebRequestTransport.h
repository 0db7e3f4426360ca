// The record between a web request and the shell's transfer: it creates and starts the shell
// request and receives the shell's five callbacks (EngineWWWOn*, on the shell's transfer
// threads), handing status and headers to the response sink and the bytes to the handlers.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include "Runtime/Foundation/Threads/Mutex.h"

class DownloadHandler;
class StatusHelper;
class UploadHandler;
class WebHeaderMap;

// The objects the transport fills from the response; both belong to the request's owner.
struct WebResponseSink
{
    StatusHelper* status = nullptr;
    WebHeaderMap* headers = nullptr;
};

enum WebRequestMethod : uint32_t
{
    kWebRequestGet = 0,
    kWebRequestPost = 1,
    kWebRequestPut = 2,
    kWebRequestHead = 3,
    kWebRequestCustom = 4,
};

class WebRequestTransport
{
public:
    WebRequestTransport() = default;
    ~WebRequestTransport();
    WebRequestTransport(const WebRequestTransport&) = delete;
    WebRequestTransport& operator=(const WebRequestTransport&) = delete;

    // Called once. A size hint of -1 with a download handler completes that handler when the
    // transfer ends. The handlers and the sink are borrowed.
    bool Start(const char* url, int64_t sizeHint, uint32_t method, const std::string& customMethod, const WebHeaderMap* headers,
               UploadHandler* upload, DownloadHandler* download, WebResponseSink* sink, bool handleRedirect);
    void Abort();
    bool IsDone();
    void WaitForCompletion();
    // Empty while there is no error.
    std::string GetErrorText();
    bool IsAborted() const { return m_Aborted.load(std::memory_order_acquire) != 0; }

    static const char* MethodText(uint32_t method, const std::string& customMethod);

    // The shell's callbacks, on its transfer threads.
    void OnResponseHeaders(int status, int64_t expectedLength, const char* headers);
    void OnData(const void* bytes, int64_t length, int64_t expectedLength);
    void OnStatus(int code, const char* text);
    void OnDone();
    void OnUploadProgress(int64_t sent, int64_t expected);

private:
    UploadHandler* m_Upload = nullptr;
    std::atomic<DownloadHandler*> m_Download{nullptr};
    WebResponseSink* m_Sink = nullptr;
    std::string m_ErrorText;
    // Guards the error text, which the transfer thread writes and the main thread reads.
    Mutex m_ErrorMutex;
    void* m_ShellRequest = nullptr;
    std::atomic<uint8_t> m_Aborted{0};
    std::atomic<uint8_t> m_CompleteDownloadAtEnd{0};
};
