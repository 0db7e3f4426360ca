// A minimal full-window web page with a close button, available to native plugins: loading adds
// the page and the button to the key window and shows the status bar; closing removes them, hides
// the status bar and resumes the player. A page that fails shows the error in large red text.
// Main thread only.
#pragma once
#include <string>
#include "Platform/UIKit/UIControls.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWebView.h"

class WebViewController : public UIViewController, public UIWebViewDelegate
{
public:
    WebViewController();
    ~WebViewController() override;
    void Load(const std::string& url);
    // The close button's action.
    void Action(UIButton* sender);

    void WebViewDidStartLoad(UIWebView*) override {}
    void WebViewDidFinishLoad(UIWebView*) override {}
    void WebViewDidFailLoadWithError(UIWebView* webView, const std::string& localizedDescription) override;

    UIWebView* GetWebView() const { return m_WebView; }
    UIButton* GetCloseButton() const { return m_CloseButton; }

private:
    UIWebView* m_WebView;
    UIButton* m_CloseButton;
};
