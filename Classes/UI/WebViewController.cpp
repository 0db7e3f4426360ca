#include "Classes/UI/WebViewController.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIViewController.h"
#include "Runtime/Player/PlayerPause.h"

namespace
{
    std::string ReplaceAll(std::string text, const std::string& what, const std::string& with)
    {
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
            text.replace(at, what.size(), with);
        return text;
    }
}

WebViewController::WebViewController()
{
    m_WebView = new UIWebView(CGRectMake(0, 16, 320, 432));
    m_WebView->SetWhiteBackground(true);
    m_WebView->SetScalesPageToFit(true);
    m_WebView->SetDelegate(this);
    m_CloseButton = new UIButton(UIButtonTypeRoundedRect);
    m_CloseButton->SetFrame(CGRectMake(0, 448, 320, 32));
    m_CloseButton->SetTitle("Close", UIControlStateNormal);
    m_CloseButton->SetClearBackground(true);
    m_CloseButton->AddAction(UIControlEventTouchUpInside, [this](UIButton* sender) { Action(sender); });
}

WebViewController::~WebViewController()
{
    m_WebView->RemoveFromSuperview();
    m_CloseButton->RemoveFromSuperview();
    delete m_WebView;
    delete m_CloseButton;
}

void WebViewController::Load(const std::string& url)
{
    if (UIWindow* window = UIWindow::KeyWindow())
    {
        window->AddSubview(m_WebView);
        window->AddSubview(m_CloseButton);
    }
    UIApplicationSetStatusBarHidden(false);
    m_WebView->LoadRequest(url);
}

void WebViewController::Action(UIButton*)
{
    m_WebView->RemoveFromSuperview();
    m_CloseButton->RemoveFromSuperview();
    UIApplicationSetStatusBarHidden(true);
    SetPlayerPause(kPlayerRunning, true);
}

void WebViewController::WebViewDidFailLoadWithError(UIWebView* webView, const std::string& localizedDescription)
{
    // The description is page text here: markup in it must not become part of the page.
    std::string escaped = ReplaceAll(localizedDescription, "&", "&amp;");
    escaped = ReplaceAll(ReplaceAll(escaped, "<", "&lt;"), ">", "&gt;");
    webView->LoadHTMLString("<html><center><font size=+5 color='red'>An error occurred:<br>" + escaped + "</font></center></html>");
}
