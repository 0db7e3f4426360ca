#include "Runtime/Network/CloudWebServices/WebFileDownloader.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"

namespace VexelEngine
{
namespace CloudWebService
{
    template<class Client, class HeaderMap>
    bool WebFileDownloader<Client, HeaderMap>::SetFilePath(const EngineString& path)
    {
        m_FileName = path;
        return RestFileDownloader::SetFilePath(path);
    }

    template<class Client, class HeaderMap>
    bool WebFileDownloader<Client, HeaderMap>::Setup(const EngineString& serviceFolder, const EngineString& fileName, const EngineString& url)
    {
        m_Client.SetUrl(url);
        m_Client.SetDownloader(this);
        m_FileName = fileName;
        const std::string path = JoinPath(std::string(serviceFolder.data(), serviceFolder.size()), std::string(fileName.data(), fileName.size()));
        return RestFileDownloader::SetFilePath(EngineString(path.data(), path.size()));
    }

    template<class Client, class HeaderMap>
    void WebFileDownloader<Client, HeaderMap>::CheckEntityTag()
    {
        m_Modified = 1;
        const EngineString* tag = m_Client.FindResponseHeader("ETag");
        if (tag == nullptr)
            return;
        m_EntityTag = *tag;
        if (const EngineString* sent = m_Client.FindRequestHeader("If-None-Match"))
            m_Modified = *sent != m_EntityTag ? 1 : 0;
    }

    template<class Client, class HeaderMap>
    void WebFileDownloader<Client, HeaderMap>::InvokeCallback()
    {
        if (m_CallbackTarget == nullptr || m_CallbackMethod.empty())
            return;
        ScriptingInvocation invocation(m_CallbackTarget, m_CallbackMethod.c_str());
        ScriptingCallArguments& arguments = invocation.Arguments();
        arguments.AddString(m_FileName);
        arguments.AddString(m_EntityTag);
        arguments.AddBoolean(m_Modified != 0);
        arguments.AddInt(m_Client.GetResponseCode());
        invocation.Invoke();
    }

    template class WebFileDownloader<WWWRestClient, WWWRestHeaderMap>;
}
}
