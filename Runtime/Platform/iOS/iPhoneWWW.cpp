#include "Runtime/Platform/iOS/iPhoneWWW.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/Time/TimeManager.h"

void iPhoneWWWUploadHandler::OnBytesSent(uint64_t totalSent)
{
    if (GetLength() != 0)
        m_Owner->SetUploadProgress(float(totalSent) / float(GetLength()));
}

size_t iPhoneWWWDownloadBuffer::Receive(const void* bytes, size_t length)
{
    m_Owner->OnDataReceived(0, 0);
    const size_t taken = DownloadHandlerBuffer::Receive(bytes, length);
    m_Owner->OnDataReceived(GetReceivedLength(), GetExpectedLength());
    m_Owner->FeedBundleStream(false);
    return taken;
}

void iPhoneWWWDownloadBuffer::Expect(uint64_t totalLength)
{
    if (totalLength == 0)
        totalLength = m_Owner->GetExpectedBundleSize();
    if (totalLength == 0)
        return;
    m_ExpectedLength.store(totalLength, std::memory_order_release);
    DownloadHandlerBuffer::Expect(totalLength);
}

void iPhoneWWWDownloadBuffer::Complete()
{
    m_Owner->FeedBundleStream(true);
    DownloadHandlerBuffer::Complete();
}

iPhoneWWW::iPhoneWWW(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers, bool cacheBundle, const Hash128& bundleVersion,
                     uint32_t bundleCrc)
    : WWW(cacheBundle, bundleVersion, bundleCrc)
{
    m_StartTime = GetSecondsSinceStart();
    if (body != nullptr && bodyLength > 0)
        m_Upload = new iPhoneWWWUploadHandler(this, body, uint64_t(bodyLength));
    m_Url = url != nullptr ? url : "";
    WebHeaderMap requestHeaders;
    for (const auto& header : headers)
        requestHeaders.Add(header.first, header.second);
    m_Download = new iPhoneWWWDownloadBuffer(this);
    m_Sink.status = &m_Status;
    m_Sink.headers = &m_ResponseHeaders;
    m_Transport.Start(m_Url.c_str(), -1, m_Upload != nullptr ? kWebRequestPost : kWebRequestGet, std::string(), &requestHeaders, m_Upload,
                      m_Download, &m_Sink, false);
}

iPhoneWWW::~iPhoneWWW()
{
    m_Transport.Abort();
    if (m_Upload != nullptr)
        m_Upload->Release();
    m_Download->Release();
    m_Upload = nullptr;
    m_Download = nullptr;
    // The transport (a member) destroys the shell request once this body has run.
}

double iPhoneWWW::GetSecondsRemaining()
{
    if (m_Download->IsDone())
        return 0.0;
    return m_SecondsRemaining.load(std::memory_order_acquire);
}

float iPhoneWWW::GetUploadProgress()
{
    if (m_ReceivedData.load(std::memory_order_acquire) != 0)
        return 1.0f;
    return m_UploadProgress.load(std::memory_order_acquire);
}

const char* iPhoneWWW::GetError()
{
    // The transport's text first; a failed bundle stream reports through the base.
    std::string error = m_Transport.GetErrorText();
    if (error.empty())
        return WWW::GetError();
    SetError(error);
    return WWW::GetError();
}

void iPhoneWWW::WaitForCompletion()
{
    m_Transport.WaitForCompletion();
    WaitForBundleStream();
}

bool iPhoneWWW::IsTransferDone() { return m_Transport.IsAborted() || (m_Transport.IsDone() && m_Download->IsDone()); }

void iPhoneWWW::OnDataReceived(uint64_t received, uint64_t expected)
{
    if (received == 0 && expected == 0)
    {
        m_ReceivedData.store(1, std::memory_order_release);
        return;
    }
    m_SecondsRemaining.store(EstimateDownloadSecondsLeft(received, expected, m_StartTime), std::memory_order_release);
}

namespace
{
WWW* CreateiPhoneWWW(const char* url, const void* body, int32_t bodyLength, const WWWHeaders& headers, bool cacheBundle, const Hash128& bundleVersion,
                     uint32_t bundleCrc)
{
    return new iPhoneWWW(url, body, bodyLength, headers, cacheBundle, bundleVersion, bundleCrc);
}
}

void InstallPlatformWebRequests() { SetPlatformWWWFactory(&CreateiPhoneWWW); }
