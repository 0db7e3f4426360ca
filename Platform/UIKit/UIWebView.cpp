#include "Platform/UIKit/UIWebView.h"
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/URL.h"
#include "Platform/Foundation/URLConnection.h"
#include "Platform/Foundation/URLRequest.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Darwin/DeviceProfile.h"

const char* const kUIWebViewOutsideSandboxDescription = "The requested file lies outside the application's sandbox.";

namespace
{
    std::string RealPath(const std::string& path)
    {
        char resolved[PATH_MAX];
        return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
    }

    bool IsInside(const std::string& path, const std::string& root)
    {
        if (root.empty())
            return false;
        return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
    }

    // The application's folders: the bundle and the sandbox that holds Documents and Library.
    bool IsInsideApplicationFolders(const std::string& resolved)
    {
        std::string sandbox = GetDeviceProfile().sandboxPath;
        if (sandbox.empty() && std::getenv("HOME") != nullptr)
            sandbox = std::getenv("HOME");
        return IsInside(resolved, RealPath(Bundle::Main().BundlePath())) || (!sandbox.empty() && IsInside(resolved, RealPath(sandbox)));
    }

    bool IsLoopbackHost(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1"; }

    class PageCollector : public URLConnectionDelegate
    {
    public:
        void DidReceiveData(URLConnection&, const uint8_t* data, size_t size) override { body.append(reinterpret_cast<const char*>(data), size); }
        void DidFailWithError(URLConnection&, const URLError& error) override { failure = error.localizedDescription.empty() ? "The page could not be loaded." : error.localizedDescription; }
        std::string body;
        std::string failure;
    };
}

UIWebView::UIWebView(const CGRect& frame) : UIView(frame), m_Alive(std::make_shared<UIWebView*>(this)) {}

UIWebView::~UIWebView() { *m_Alive = nullptr; }

void UIWebView::LoadRequest(const std::string& url)
{
    const uint64_t generation = ++m_Generation;
    m_Loading = true;
    std::weak_ptr<UIWebView*> alive = m_Alive;
    RunLoop::Main().PerformAfterDelay(0.0, [alive, url, generation]() {
        std::shared_ptr<UIWebView*> view = alive.lock();
        if (view != nullptr && *view != nullptr && (*view)->m_Generation == generation)
            (*view)->PerformLoad(url, generation);
    });
}

void UIWebView::LoadHTMLString(const std::string& html)
{
    ++m_Generation;
    m_Loading = false;
    m_Content = html;
    m_CurrentURL.clear();
}

void UIWebView::Fail(const std::string& description)
{
    m_Loading = false;
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidFailLoadWithError(this, description);
}

void UIWebView::PerformLoad(const std::string& text, uint64_t generation)
{
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidStartLoad(this);
    if (m_Generation != generation)
        return;
    URL url;
    if (!URL::Parse(text, url))
        return Fail("The URL is not valid.");
    std::string page;
    if (url.IsFileURL())
    {
        const std::string resolved = RealPath(url.Path());
        if (resolved.empty())
            return Fail("The requested file does not exist.");
        if (!IsInsideApplicationFolders(resolved))
            return Fail(kUIWebViewOutsideSandboxDescription);
        std::ifstream file(resolved, std::ios::binary);
        std::ostringstream contents;
        contents << file.rdbuf();
        if (!file)
            return Fail("The requested file could not be read.");
        page = contents.str();
    }
    else if (url.Scheme() == "http" || url.Scheme() == "HTTP")
    {
        if (!IsLoopbackHost(url.Host()))
            return Fail("A server with the specified hostname could not be found.");
        auto collector = std::make_shared<PageCollector>();
        std::shared_ptr<URLConnection> connection = URLConnection::Create(URLRequest(url), collector);
        connection->ScheduleInCurrentRunLoop();
        connection->Start();
        RunCurrentThreadURLLoop();
        if (!collector->failure.empty())
            return Fail(collector->failure);
        page = collector->body;
    }
    else
        return Fail("The URL's scheme is not supported.");
    m_Loading = false;
    m_Content = page;
    m_CurrentURL = url.AbsoluteString();
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidFinishLoad(this);
}
