// The download object on the device: a WWW whose transfer runs through the shell's web entry
// points, started at construction. The body is served by an iPhoneWWWUploadHandler, the response
// collected by an iPhoneWWWDownloadBuffer; both report progress back to their iPhoneWWW.
#pragma once
#include <atomic>
#include <string>
#include "Runtime/Platform/iOS/WebRequestTransport.h"
#include "Runtime/Serialization/WWW/DownloadHandler.h"
#include "Runtime/Serialization/WWW/StatusHelper.h"
#include "Runtime/Serialization/WWW/UploadHandler.h"
#include "Runtime/Serialization/WWW/WWW.h"
#include "Runtime/Serialization/WWW/WebHeaderMap.h"

class iPhoneWWW;

class iPhoneWWWUploadHandler : public UploadHandlerRaw
{
public:
    iPhoneWWWUploadHandler(iPhoneWWW* owner, const void* body, uint64_t length) : UploadHandlerRaw(body, length), m_Owner(owner) {}
    void OnBytesSent(uint64_t totalSent) override;

private:
    iPhoneWWW* m_Owner;
};

class iPhoneWWWDownloadBuffer : public DownloadHandlerBuffer
{
public:
    explicit iPhoneWWWDownloadBuffer(iPhoneWWW* owner) : m_Owner(owner) {}
    size_t Receive(const void* bytes, size_t length) override;
    void Expect(uint64_t totalLength) override;
    void Complete() override;
    uint64_t GetExpectedLength() override { return m_ExpectedLength.load(std::memory_order_acquire); }

private:
    iPhoneWWW* m_Owner;
    std::atomic<uint64_t> m_ExpectedLength{0};
};

class iPhoneWWW : public WWW
{
public:
    // bodyLength -1 (or 0) means no body: the request is a GET, with a body a POST.
    iPhoneWWW(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers, bool cacheBundle, const Hash128& bundleVersion,
              uint32_t bundleCrc);

    const uint8_t* GetData() override { return m_Download->GetData(); }
    const uint8_t* GetPartialData() override { return m_Download->GetData(); }
    uint64_t GetSize() override { return m_Download->GetReceivedLength(); }
    uint64_t GetPartialSize() override { return m_Download->GetReceivedLength(); }
    double GetSecondsRemaining() override;
    void BeginPartialRead() override { m_Download->GetLock().Lock(); }
    void EndPartialRead() override { m_Download->GetLock().Unlock(); }
    void Cancel() override { m_Transport.Abort(); }
    float GetProgress() override { return m_Download->GetProgress(); }
    float GetUploadProgress() override;
    const char* GetError() override;
    const char* GetUrl() override { return m_Url.c_str(); }
    std::string GetResponseHeaders() override { return m_ResponseHeaders.FormatAsText(); }
    bool IsDownloadComplete() override { return m_Download->IsDone(); }
    void WaitForCompletion() override;
    int32_t GetKind() override { return 1; }
    bool IsTransferDone() override;
    uint64_t GetExpectedSize() override { return m_Download->GetExpectedLength(); }

    // The transfer's status, as received.
    int64_t GetStatusCode() const { return m_Status.GetStatus(); }

    // The handlers' reports, on the transfer thread.
    void OnDataReceived(uint64_t received, uint64_t expected);
    void SetUploadProgress(float progress) { m_UploadProgress.store(progress, std::memory_order_release); }

protected:
    ~iPhoneWWW() override;

private:
    std::string m_Url;
    StatusHelper m_Status;
    WebHeaderMap m_ResponseHeaders;
    WebResponseSink m_Sink;
    WebRequestTransport m_Transport;
    iPhoneWWWUploadHandler* m_Upload = nullptr;
    iPhoneWWWDownloadBuffer* m_Download = nullptr;
    double m_StartTime = 0.0;
    std::atomic<double> m_SecondsRemaining{0.0};
    std::atomic<float> m_UploadProgress{0.0f};
    std::atomic<uint8_t> m_ReceivedData{0};
    std::string m_ErrorCopy;
};

// Makes WWW::Create build iPhoneWWWs (the no-graphics start installs it).
void InstallPlatformWebRequests();
