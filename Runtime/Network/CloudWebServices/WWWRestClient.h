// The REST client over the engine's web transfers (WWW::Create): a request with post data is a
// POST, one without a GET; the transfer adds the engine-version header. Poll (main thread, once a
// frame) hands the outcome to the downloader.
//
// A request may be started on the cloud worker while the main thread polls the same client, so
// the transfer, the parsed state and the response are guarded by one lock. Downloader calls are
// made outside it, so a listener may start the next request from its callback.
#pragma once
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Network/CloudWebServices/RestClient.h"

class WWW;

namespace VexelEngine
{
namespace CloudWebService
{
    enum RestResponseState : int32_t
    {
        kRestResponseNotParsed = 0,
        kRestResponseSuccess = 1,
        kRestResponseFailure = 2
    };

    class WWWRestClient : public RestClient<WWWRestHeaderMap>
    {
    public:
        WWWRestClient() = default;
        ~WWWRestClient() override;
        WWWRestClient(const WWWRestClient&) = delete;
        WWWRestClient& operator=(const WWWRestClient&) = delete;

        void SetUrl(const EngineString& url) override;
        void SetPostData(const uint8_t* data, uint32_t length) override;
        void Reset() override;
        bool Get() override { return Send(); }
        bool Post() override { return Send(); }
        bool IsDone() override;
        void Cancel() override {}
        bool NeedsPolling() override { return true; }
        void Poll() override;
        int32_t GetResponseCode() override;
        void SetDownloader(RestDownloader* downloader) override;
        void SetRequestHeader(const EngineString& name, const EngineString& value) override;
        const EngineString* FindRequestHeader(const EngineString& name) override;
        const EngineString* FindResponseHeader(const EngineString& name) override;
        const WWWRestHeaderMap& RequestHeaders() override { return m_RequestHeaders; }
        const WWWRestHeaderMap& ResponseHeaders() override;

        // Resets, then starts the transfer; false (and nothing ever reported to the downloader)
        // when no transfer could be made.
        bool Send();
        RestResponseState GetResponseState();
        // For a caller that must not go on before the request has ended (a probe that keeps its
        // run independent of the network's timing): blocks until the transfer is done; returns
        // at once without one.
        void WaitForTransfer();

        // Parses a response's header text and error text (null: none) into a status code, the
        // upper-cased response headers and the state. Outside bytes: a malformed line is skipped.
        static void ParseResponse(const char* headerText, size_t headerLength, const char* errorText, int32_t& statusCode, WWWRestHeaderMap& headers,
                                  RestResponseState& state);

    protected:
        WWWRestHeaderMap& RequestHeaderMap() override { return m_RequestHeaders; }
        WWWRestHeaderMap& ResponseHeaderMap() override { return m_ResponseHeaders; }

    private:
        // Under the lock: parses once the transfer is done (or reports an error).
        void ParseResponseLocked();
        void ReleaseTransferLocked();

        Mutex m_Lock;
        WWW* m_Transfer = nullptr;
        int32_t m_StatusCode = 0;
        RestResponseState m_State = kRestResponseNotParsed;
        WWWRestHeaderMap m_RequestHeaders;
        WWWRestHeaderMap m_ResponseHeaders;
    };
}
}
