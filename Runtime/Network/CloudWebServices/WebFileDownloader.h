// A file download of a cloud service: its own client, the file it writes (service folder / file
// name), the entity tag of the answer, whether the content changed, and the script method told
// of the outcome (file name, entity tag, modified, status) on the main thread.
#pragma once
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Network/CloudWebServices/RestDownloader.h"
#include "Runtime/Network/CloudWebServices/WWWRestClient.h"

namespace VexelEngine
{
namespace CloudWebService
{
    template<class Client, class HeaderMap>
    class WebFileDownloader : public RestFileDownloader
    {
    public:
        explicit WebFileDownloader(IRestDownloaderListener* listener = nullptr) : RestFileDownloader(listener) {}

        // Keeps path as the file name, then prepares the file.
        bool SetFilePath(const EngineString& path) override;
        // Points its client at url with itself as the client's downloader and prepares the file
        // serviceFolder/fileName.
        bool Setup(const EngineString& serviceFolder, const EngineString& fileName, const EngineString& url);
        // After the transfer: takes the answer's "ETag" and compares it with the request's
        // "If-None-Match"; without an "ETag" the content counts as modified.
        void CheckEntityTag();
        // Calls the callback method (when set) on its target with the file name, the entity tag,
        // the modified flag and the status code.
        void InvokeCallback();

        // The target is not retained: its owner keeps it alive while the download runs.
        void SetCallback(ScriptingObject target, const EngineString& methodName)
        {
            m_CallbackTarget = target;
            m_CallbackMethod = methodName;
        }
        Client& GetClient() { return m_Client; }
        const EngineString& GetEntityTag() const { return m_EntityTag; }
        bool IsModified() const { return m_Modified != 0; }
        const EngineString& GetFileName() const { return m_FileName; }

    private:
        Client m_Client;
        EngineString m_EntityTag;
        uint8_t m_Modified = 0;
        ScriptingObject m_CallbackTarget = nullptr;
        EngineString m_CallbackMethod;
        EngineString m_FileName;
    };

    extern template class WebFileDownloader<WWWRestClient, WWWRestHeaderMap>;
    typedef WebFileDownloader<WWWRestClient, WWWRestHeaderMap> WWWFileDownloader;
}
}
