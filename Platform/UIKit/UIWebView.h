// The web view (UIWebView). A load starts on the next turn of the main run loop and reports to the
// delegate: started, then finished or failed. The stand-in loads only what needs no network host:
// file URLs inside the application's bundle or sandbox, and http URLs of the loopback host through
// the URL-loading system. Anything else fails with a description, as a page that cannot be reached
// does. Main thread only.
#pragma once
#include <memory>
#include <string>
#include "Platform/UIKit/UIView.h"

class UIWebView;

class UIWebViewDelegate
{
public:
    virtual ~UIWebViewDelegate() = default;
    virtual void WebViewDidStartLoad(UIWebView*) {}
    virtual void WebViewDidFinishLoad(UIWebView*) {}
    virtual void WebViewDidFailLoadWithError(UIWebView*, const std::string& /*localizedDescription*/) {}
};

class UIWebView : public UIView
{
public:
    explicit UIWebView(const CGRect& frame);
    ~UIWebView() override;

    void SetDelegate(UIWebViewDelegate* delegate) { m_Delegate = delegate; }
    UIWebViewDelegate* GetDelegate() const { return m_Delegate; }
    void SetScalesPageToFit(bool scales) { m_ScalesPageToFit = scales; }
    bool ScalesPageToFit() const { return m_ScalesPageToFit; }
    void SetWhiteBackground(bool white) { m_WhiteBackground = white; }
    bool HasWhiteBackground() const { return m_WhiteBackground; }

    // loadRequest: with the URL's text; a text that is no URL fails the load.
    void LoadRequest(const std::string& url);
    // loadHTMLString:baseURL: without a base URL; shows the text at once.
    void LoadHTMLString(const std::string& html);

    // What the view shows: the last page loaded, and the URL it came from (empty for HTML text).
    const std::string& GetContent() const { return m_Content; }
    const std::string& GetCurrentURL() const { return m_CurrentURL; }
    bool IsLoading() const { return m_Loading; }

private:
    void PerformLoad(const std::string& url, uint64_t generation);
    void Fail(const std::string& description);

    UIWebViewDelegate* m_Delegate = nullptr;
    bool m_ScalesPageToFit = false;
    bool m_WhiteBackground = false;
    bool m_Loading = false;
    std::string m_Content;
    std::string m_CurrentURL;
    // Loads started; a queued load that is no longer the latest (or whose view is gone) is dropped.
    uint64_t m_Generation = 0;
    std::shared_ptr<UIWebView*> m_Alive;
};

// The description of a load refused because it leaves the application's folders.
extern const char* const kUIWebViewOutsideSandboxDescription;
