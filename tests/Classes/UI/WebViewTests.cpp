// The web view controller over the web-view stand-in: pages from the sandbox and from a loopback
// server, a URL outside the application's folders refused with its error page, closing that
// resumes the player, and URL opening.
#include <gtest/gtest.h>
#include <httplib.h>
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/WebViewController.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIViewController.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Player/PlayerPause.h"
#include "tests/Classes/ShellBundleFixture.h"
#include "tests/Classes/ShellPauseFixture.h"
#include "tests/Common/LoopbackHttpServer.h"

namespace
{
    class NavigationLog : public UIWebViewDelegate
    {
    public:
        void WebViewDidStartLoad(UIWebView*) override { events += "start;"; }
        void WebViewDidFinishLoad(UIWebView*) override { events += "finish;"; }
        void WebViewDidFailLoadWithError(UIWebView*, const std::string& description) override { events += "fail:" + description + ";"; }
        std::string events;
    };

    class WebViewTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            RunLoop::Main().UseVirtualClock(true);
            RunLoop::Main().Reset();
            window = new UIWindow(CGRectMake(0, 0, 320, 480));
            window->MakeKeyAndVisible();
        }
        void TearDown() override
        {
            delete window;
            RunLoop::Main().Reset();
        }
        UIWindow* window = nullptr;
        ShellPauseFixture pause;
        ShellBundleFixture bundle;
    };
}

TEST_F(WebViewTest, StandInLoadsSandboxFilesAndLoopbackPagesAndReportsNavigation)
{
    bundle.WriteFile("page.html", "<p>bundled</p>");
    std::ofstream(bundle.Sandbox() + "/Documents/saved.html") << "<p>saved</p>";
    LoopbackHttpServer server;
    server.Routes().Get("/hello", [](const httplib::Request&, httplib::Response& response) { response.set_content("<p>served</p>", "text/html"); });
    server.Start();

    struct Row
    {
        std::string url;
        std::string content;
        std::string events;
    };
    const Row rows[] = {
        {"file://" + bundle.Bundle() + "/page.html", "<p>bundled</p>", "start;finish;"},
        {"file://" + bundle.Sandbox() + "/Documents/saved.html", "<p>saved</p>", "start;finish;"},
        {server.URL("/hello"), "<p>served</p>", "start;finish;"},
        // Outside the application's folders, through "..", to a missing file, to a network host.
        {"file:///etc/hostname", "", std::string("start;fail:") + kUIWebViewOutsideSandboxDescription + ";"},
        {"file://" + bundle.Bundle() + "/../../../etc/hostname", "", std::string("start;fail:") + kUIWebViewOutsideSandboxDescription + ";"},
        {"file://" + bundle.Bundle() + "/missing.html", "", "start;fail:The requested file does not exist.;"},
        {"http://example.com/", "", "start;fail:A server with the specified hostname could not be found.;"},
        {"not a url", "", "start;fail:The URL is not valid.;"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.url);
        UIWebView view(CGRectMake(0, 0, 10, 10));
        NavigationLog log;
        view.SetDelegate(&log);
        view.LoadRequest(row.url);
        EXPECT_EQ(log.events, "");
        EXPECT_TRUE(view.IsLoading());
        RunLoop::Main().RunUntilIdle();
        EXPECT_EQ(log.events, row.events);
        EXPECT_EQ(view.GetContent(), row.content);
        EXPECT_FALSE(view.IsLoading());
    }
    // A view gone before its load runs is not reached.
    {
        NavigationLog log;
        UIWebView* view = new UIWebView(CGRectMake(0, 0, 10, 10));
        view->SetDelegate(&log);
        view->LoadRequest(rows[0].url);
        delete view;
        RunLoop::Main().RunUntilIdle();
        EXPECT_EQ(log.events, "");
    }
}

TEST_F(WebViewTest, ControllerShowsThePageAndAnErrorPageAndClosingResumesThePlayer)
{
    WebViewController controller;
    EXPECT_EQ(controller.GetCloseButton()->GetTitle(), "Close");
    EXPECT_EQ(controller.GetWebView()->GetFrame().origin.y, 16);
    EXPECT_EQ(controller.GetWebView()->GetFrame().size.height, 432);
    EXPECT_TRUE(controller.GetWebView()->ScalesPageToFit());

    UIApplicationSetStatusBarHidden(true);
    controller.Load("file:///etc/passwd");
    EXPECT_EQ(controller.GetWebView()->GetSuperview(), window);
    EXPECT_EQ(controller.GetCloseButton()->GetSuperview(), window);
    EXPECT_FALSE(UIApplicationIsStatusBarHidden());
    RunLoop::Main().RunUntilIdle();
    // Nothing of the refused file shows: the error page in large red centred text.
    EXPECT_EQ(controller.GetWebView()->GetContent(),
              std::string("<html><center><font size=+5 color='red'>An error occurred:<br>") + kUIWebViewOutsideSandboxDescription +
                  "</font></center></html>");

    SetPlayerPause(kPlayerPaused);
    ASSERT_EQ(GetPlayerPauseState(), kPlayerPaused);
    controller.GetCloseButton()->SendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(controller.GetWebView()->GetSuperview(), nullptr);
    EXPECT_EQ(controller.GetCloseButton()->GetSuperview(), nullptr);
    EXPECT_TRUE(UIApplicationIsStatusBarHidden());
    EXPECT_EQ(GetPlayerPauseState(), kPlayerRunning);
}

TEST_F(WebViewTest, ErrorTextIsShownAsTextNotMarkup)
{
    WebViewController controller;
    controller.WebViewDidFailLoadWithError(controller.GetWebView(), "<script>x()</script> & more");
    EXPECT_EQ(controller.GetWebView()->GetContent(),
              "<html><center><font size=+5 color='red'>An error occurred:<br>&lt;script&gt;x()&lt;/script&gt; &amp; more</font></center></html>");
}

TEST(OpenURL, HandsValidURLsToTheApplicationAndIgnoresOthers)
{
    const size_t before = UIApplicationOpenedURLs().size();
    OpenURL("https://example.com/vexel?x=1");
    OpenURL("no url at all");
    OpenURL(nullptr);
    ASSERT_EQ(UIApplicationOpenedURLs().size(), before + 1);
    EXPECT_EQ(UIApplicationOpenedURLs().back(), "https://example.com/vexel?x=1");
}
