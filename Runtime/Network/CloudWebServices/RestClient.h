// The REST layer's client: the URL, the request headers and the body of one request, and the
// parsed outcome of its response. RestClient holds what every client keeps; WWWRestClient
// (WWWRestClient.h) sends over the engine's web transfers.
#pragma once
#include <cstdint>
#include <map>
#include "Runtime/Foundation/Strings/EngineString.h"

namespace VexelEngine
{
namespace CloudWebService
{
    class RestDownloader;

    // Header maps of the web clients: ordered, keys compared bytewise.
    typedef std::map<EngineString, EngineString> WWWRestHeaderMap;

    template<class HeaderMap>
    class IRestClient
    {
    public:
        virtual void SetUrl(const EngineString& url) = 0;
        // The caller keeps the bytes alive until the request has ended.
        virtual void SetPostData(const uint8_t* data, uint32_t length) = 0;
        virtual void Reset() = 0;
        virtual bool Get() = 0;
        virtual bool Post() = 0;
        virtual bool IsDone() = 0;
        virtual void Cancel() = 0;
        virtual bool NeedsPolling() = 0;
        virtual void Poll() = 0;
        virtual int32_t GetResponseCode() = 0;
        virtual void SetDownloader(RestDownloader* downloader) = 0;
        virtual void SetRequestHeader(const EngineString& name, const EngineString& value) = 0;
        virtual const EngineString* FindRequestHeader(const EngineString& name) = 0;
        // The name as given, then its upper-case form (the form the response's keys are kept in).
        virtual const EngineString* FindResponseHeader(const EngineString& name) = 0;
        virtual ~IRestClient() {}
        virtual const HeaderMap& RequestHeaders() = 0;
        virtual const HeaderMap& ResponseHeaders() = 0;
    };

    // ASCII a to z upper-cased, every other byte kept.
    EngineString ToUpperAscii(const EngineString& text);

    template<class HeaderMap>
    class RestClient : public IRestClient<HeaderMap>
    {
    public:
        void SetUrl(const EngineString& url) override { m_Url = url; }
        void SetPostData(const uint8_t* data, uint32_t length) override
        {
            m_PostData = data;
            m_PostLength = length;
        }
        bool NeedsPolling() override { return false; }
        void Poll() override {}
        void SetDownloader(RestDownloader* downloader) override { m_Downloader = downloader; }
        void SetRequestHeader(const EngineString& name, const EngineString& value) override { RequestHeaderMap()[name] = value; }
        const EngineString* FindRequestHeader(const EngineString& name) override { return Find(RequestHeaderMap(), name); }
        const EngineString* FindResponseHeader(const EngineString& name) override
        {
            HeaderMap& response = ResponseHeaderMap();
            if (const EngineString* value = Find(response, name))
                return value;
            return Find(response, ToUpperAscii(name));
        }

    protected:
        virtual HeaderMap& RequestHeaderMap() = 0;
        virtual HeaderMap& ResponseHeaderMap() = 0;

        static const EngineString* Find(const HeaderMap& map, const EngineString& name)
        {
            auto found = map.find(name);
            return found != map.end() ? &found->second : nullptr;
        }

        EngineString m_Url;
        const uint8_t* m_PostData = nullptr;
        uint32_t m_PostLength = 0;
        RestDownloader* m_Downloader = nullptr;
    };
}
}
