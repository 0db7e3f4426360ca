#include "Platform/Social/SLComposeViewController.h"
#include <set>

const char* const SLServiceTypeTwitter = "com.apple.social.twitter";
const char* const SLServiceTypeFacebook = "com.apple.social.facebook";

namespace
{
    std::set<std::string>& AvailableServices()
    {
        static std::set<std::string> services;
        return services;
    }

    bool IsKnownService(const std::string& serviceType) { return serviceType == SLServiceTypeTwitter || serviceType == SLServiceTypeFacebook; }
}

bool SLComposeViewController::IsAvailableForServiceType(const std::string& serviceType)
{
    return IsKnownService(serviceType) && AvailableServices().count(serviceType) != 0;
}

std::shared_ptr<SLComposeViewController> SLComposeViewController::ComposeViewControllerForServiceType(const std::string& serviceType)
{
    if (!IsAvailableForServiceType(serviceType))
        return nullptr;
    return std::shared_ptr<SLComposeViewController>(new SLComposeViewController(serviceType));
}

bool SLComposeViewController::SetInitialText(const std::string& text)
{
    m_Text = text;
    return true;
}

bool SLComposeViewController::AddURL(const URL& url)
{
    if (url.IsEmpty())
        return false;
    m_URLs.push_back(url);
    return true;
}

bool SLComposeViewController::AddImage(std::shared_ptr<UIImage> image)
{
    if (image == nullptr)
        return false;
    m_Images.push_back(std::move(image));
    return true;
}

bool SLComposeViewController::Finish(int result)
{
    if (result != SLComposeViewControllerResultCancelled && result != SLComposeViewControllerResultDone)
        return false;
    // Copied first: dismissal may release the sheet.
    CompletionHandler handler = m_Completion;
    if (GetPresentingViewController() != nullptr)
        GetPresentingViewController()->DismissViewControllerAnimated(true, nullptr);
    if (handler)
        handler(result);
    return true;
}

void SocialResetForTests() { AvailableServices().clear(); }

void SocialSetServiceAvailableForTests(const std::string& serviceType, bool available)
{
    if (available)
        AvailableServices().insert(serviceType);
    else
        AvailableServices().erase(serviceType);
}

SLComposeViewController* SocialPresentedComposeSheetForTests()
{
    UIWindow* window = UIWindow::KeyWindow();
    UIViewController* root = window != nullptr ? window->GetRootViewController() : nullptr;
    return root != nullptr ? dynamic_cast<SLComposeViewController*>(root->GetPresentedViewController()) : nullptr;
}

bool SocialFinishPresentedComposeSheetForTests(int result)
{
    SLComposeViewController* sheet = SocialPresentedComposeSheetForTests();
    return sheet != nullptr && sheet->Finish(result);
}
