// The Social kit's compose sheet (SLComposeViewController) for direct posts. Whether a service can
// post is set by tests (none can at first); the sheet of an unavailable service is not made. The
// player's answer is a test hook that finishes the shown sheet: it is dismissed (animated), then
// its completion handler hears the result. Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Foundation/URL.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIViewController.h"

extern const char* const SLServiceTypeTwitter;
extern const char* const SLServiceTypeFacebook;

enum SLComposeViewControllerResult
{
    SLComposeViewControllerResultCancelled = 0,
    SLComposeViewControllerResultDone = 1
};

class SLComposeViewController : public UIViewController
{
public:
    using CompletionHandler = std::function<void(int result)>;

    static bool IsAvailableForServiceType(const std::string& serviceType);
    // composeViewControllerForServiceType: null for a service that is unavailable or unknown.
    static std::shared_ptr<SLComposeViewController> ComposeViewControllerForServiceType(const std::string& serviceType);

    const std::string& GetServiceType() const { return m_ServiceType; }
    // setInitialText:, addURL:, addImage: answer whether the sheet took the item (an empty URL or
    // no image is refused).
    bool SetInitialText(const std::string& text);
    bool AddURL(const URL& url);
    bool AddImage(std::shared_ptr<UIImage> image);
    const std::string& GetInitialText() const { return m_Text; }
    const std::vector<URL>& GetURLs() const { return m_URLs; }
    const std::vector<std::shared_ptr<UIImage>>& GetImages() const { return m_Images; }
    void SetCompletionHandler(CompletionHandler handler) { m_Completion = std::move(handler); }

    // The player posts (SLComposeViewControllerResultDone) or cancels; false for another result.
    bool Finish(int result);

private:
    explicit SLComposeViewController(std::string serviceType) : m_ServiceType(std::move(serviceType)) {}

    std::string m_ServiceType;
    std::string m_Text;
    std::vector<URL> m_URLs;
    std::vector<std::shared_ptr<UIImage>> m_Images;
    CompletionHandler m_Completion;
};

// ---- The service behind the class (tests) --------------------------------------------------------

// Every service unavailable again.
void SocialResetForTests();
void SocialSetServiceAvailableForTests(const std::string& serviceType, bool available);
// The compose sheet shown on the key window's root controller, or null.
SLComposeViewController* SocialPresentedComposeSheetForTests();
// Finishes the shown sheet with that result; false without a sheet or for another result.
bool SocialFinishPresentedComposeSheetForTests(int result);
