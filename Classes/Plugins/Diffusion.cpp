#include "Classes/Plugins/Diffusion.h"
#include <algorithm>
#include <cstdint>
#include "Classes/Plugins/DiffusionShareText.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Log.h"
#include "Platform/ObjCRuntime/ObjCRuntime.h"
#include "Platform/Social/SLComposeViewController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Runtime/Objects/PlayerLoop/NativeMessageQueue.h"

namespace
{
    const char* const kSystemActivities[] = {
        UIActivityTypePostToFacebook, UIActivityTypePostToTwitter, UIActivityTypePostToWeibo, UIActivityTypeMessage,
        UIActivityTypeMail, UIActivityTypePrint, UIActivityTypeCopyToPasteboard, UIActivityTypeAssignToContact,
        UIActivityTypeSaveToCameraRoll, "com.apple.UIKit.activity.AddToReadingList", "com.apple.UIKit.activity.PostToFlickr",
        "com.apple.UIKit.activity.PostToVimeo", "com.apple.UIKit.activity.TencentWeibo", "com.apple.UIKit.activity.AirDrop"};

    UIViewController* KeyRootController()
    {
        UIWindow* window = UIWindow::KeyWindow();
        return window != nullptr ? window->GetRootViewController() : nullptr;
    }

    // The URL of a share's file or image: a text beginning with "file" is taken as a URL, any other
    // as a file-system path. False when the text is no URL.
    bool LocationURL(const std::string& path, URL& out)
    {
        if (path.compare(0, 4, "file") == 0)
            return URL::Parse(path, out);
        out = URL::FileURLWithPath(path);
        return true;
    }

    std::string Text(const char* utf8) { return utf8 != nullptr ? std::string(utf8) : std::string(); }

    void* AllocateShareText() { return new DiffusionShareText(); }
}

Diffusion::Diffusion() : systemActivities(std::begin(kSystemActivities), std::end(kSystemActivities)) {}

Diffusion& Diffusion::SharedInstance()
{
    static Diffusion* instance = [] {
        ObjCClass* object = ObjCRegisterClass("NSObject", nullptr);
        ObjCRegisterClass("Diffusion", object);
        ObjCClassSetAllocator(ObjCRegisterClass("DiffusionShareText", object), &AllocateShareText);
        ObjCRegisterClass("UIActivity", object);
        return new Diffusion();
    }();
    return *instance;
}

void Diffusion::Prewarm() { NSLog("Diffusion initialized"); }

void Diffusion::AddCustomActivity(const std::string& className)
{
    ObjCClass* cls = ObjCGetClass(className.c_str());
    void* instance = cls != nullptr && ObjCClassIsSubclassOf(cls, ObjCGetClass("UIActivity")) ? ObjCClassCreateInstance(cls) : nullptr;
    if (instance == nullptr)
    {
        NSLog("No class named %s could be found! Double check for typos!", className.c_str());
        return;
    }
    std::shared_ptr<UIActivity> activity(static_cast<UIActivity*>(instance));
    // containsObject: an activity class defines no equality, so only the same object is equal.
    if (std::find(customActivities.begin(), customActivities.end(), activity) == customActivities.end())
        customActivities.push_back(std::move(activity));
}

bool Diffusion::IsFacebookConnected() const { return SLComposeViewController::IsAvailableForServiceType(SLServiceTypeFacebook); }
bool Diffusion::IsTwitterConnected() const { return SLComposeViewController::IsAvailableForServiceType(SLServiceTypeTwitter); }

void Diffusion::Post(const char* serviceType, const char* activityType, const std::string& text, const std::string& url, const std::string& imagePath)
{
    std::shared_ptr<SLComposeViewController> controller = SLComposeViewController::ComposeViewControllerForServiceType(serviceType);
    if (controller == nullptr)
        return;
    const std::string type = activityType;
    controller->SetCompletionHandler([type](int result) { Diffusion::SharedInstance().ShareCallback(type, result == SLComposeViewControllerResultDone); });
    Share(text, url, imagePath, std::move(controller));
}

void Diffusion::PostToTwitter(const std::string& text, const std::string& url, const std::string& imagePath)
{
    Post(SLServiceTypeTwitter, UIActivityTypePostToTwitter, text, url, imagePath);
}

void Diffusion::PostToFacebook(const std::string& text, const std::string& url, const std::string& imagePath)
{
    Post(SLServiceTypeFacebook, UIActivityTypePostToFacebook, text, url, imagePath);
}

void Diffusion::Share(const std::string& text, const std::string& url, const std::string& imagePath, std::shared_ptr<SLComposeViewController> controller)
{
    controller->SetInitialText(text);
    URL link;
    if (!url.empty() && URL::Parse(url, link))
        controller->AddURL(link);
    if (std::shared_ptr<UIImage> image = ImageAtPath(imagePath))
        controller->AddImage(std::move(image));
    if (UIViewController* root = KeyRootController())
        root->PresentViewController(std::move(controller), true, nullptr);
}

void Diffusion::Share(const std::string& text, const std::string& url, const std::string& filePath)
{
    std::vector<UIActivityItem> items;
    auto shareText = std::make_shared<DiffusionShareText>();
    shareText->shareText = text;
    items.push_back(UIActivityItem::Source(shareText));
    // A text that is no URL gives no item: an empty item would end the share with an exception.
    URL link;
    if (!url.empty())
    {
        if (URL::Parse(url, link))
            items.push_back(UIActivityItem::Link(link));
        else
            NSLog("Diffusion: the link %s is no URL and is left out", url.c_str());
    }
    if (!filePath.empty())
    {
        URL location;
        std::vector<uint8_t> data;
        std::shared_ptr<UIImage> image;
        const bool isURL = LocationURL(filePath, location);
        if (isURL && DataWithContentsOfURL(location, data))
            image = UIImage::ImageWithData(data);
        if (image != nullptr)
            items.push_back(UIActivityItem::Image(std::move(image)));
        else if (isURL)
            items.push_back(UIActivityItem::Link(location));
        else
            NSLog("Diffusion: the file %s is no URL and is left out", filePath.c_str());
    }
    auto controller = std::make_shared<UIActivityViewController>(std::move(items), customActivities);
    controller->SetExcludedActivityTypes(ActivitiesToHide());
    controller->SetCompletionHandler([](const std::string& activityType, bool completed) { Diffusion::SharedInstance().ShareCallback(activityType, completed); });
    if (controller->RespondsToPopoverPresentationController())
    {
        UIScreen* screen = UIScreen::MainScreen();
        const CGRect frame = screen != nullptr ? CGRectMake(0, 0, screen->GetBoundsWidth(), screen->GetBoundsHeight()) : CGRect();
        controller->GetPopoverPresentationController()->SetSourceView(std::make_shared<UIView>(frame));
    }
    if (UIViewController* root = KeyRootController())
        root->PresentViewController(std::move(controller), true, nullptr);
}

void Diffusion::ShareCallback(const std::string& activityType, bool completed)
{
    if (!completed)
        SendMessageToGameObject(kDiffusionObjectName, "Cancelled", "");
    else
        SendMessageToGameObject(kDiffusionObjectName, "Completed", std::to_string(ActivityTypeToVexelInt(activityType)));
}

std::shared_ptr<UIImage> Diffusion::ImageAtPath(const std::string& path)
{
    URL location;
    std::vector<uint8_t> data;
    if (path.empty() || !LocationURL(path, location) || !DataWithContentsOfURL(location, data))
        return nullptr;
    return UIImage::ImageWithData(data);
}

void Diffusion::SendMessageToGameObject(const std::string& objectName, const std::string& method, const std::string& message)
{
    NSLog("Vexel message to %s: %s (%s)", objectName.c_str(), method.c_str(), message.c_str());
    SendMessageFromNative(objectName.c_str(), method.c_str(), message.c_str());
}

std::vector<std::string> Diffusion::ActivitiesToHide() const
{
    std::vector<std::string> hidden;
    hidden.reserve(2);
    for (size_t i = 0; i < systemActivities.size() && i + 1 < 32; ++i)
        if ((uint32_t(activityMask) & (1u << (i + 1))) != 0)
            hidden.push_back(systemActivities[i]);
    return hidden;
}

int Diffusion::ActivityTypeToVexelInt(const std::string& activityType) const
{
    auto found = std::find(systemActivities.begin(), systemActivities.end(), activityType);
    // "Not found" in 32 bits is -1, so a type outside the list reports bit 0.
    const int32_t index = found != systemActivities.end() ? int32_t(found - systemActivities.begin()) : -1;
    return int32_t(1u << uint32_t(index + 1));
}

void DiffusionResetForTests()
{
    Diffusion& diffusion = Diffusion::SharedInstance();
    diffusion.activityMask = 0;
    diffusion.customActivities.clear();
}

extern "C" void ShareSheet_Share(const char* text, const char* url, const char* filePath, int activityMask)
{
    Diffusion& diffusion = Diffusion::SharedInstance();
    diffusion.activityMask = activityMask;
    diffusion.Share(Text(text), Text(url), Text(filePath));
}

extern "C" void ShareSheet_PostToTwitter(const char* text, const char* url, const char* imagePath)
{
    Diffusion::SharedInstance().PostToTwitter(Text(text), Text(url), Text(imagePath));
}

extern "C" void ShareSheet_PostToFacebook(const char* text, const char* url, const char* imagePath)
{
    Diffusion::SharedInstance().PostToFacebook(Text(text), Text(url), Text(imagePath));
}

extern "C" void ShareSheet_Prewarm() { Diffusion::SharedInstance().Prewarm(); }
extern "C" void ShareSheet_AddCustomActivity(const char* className) { Diffusion::SharedInstance().AddCustomActivity(Text(className)); }
extern "C" bool ShareSheet_IsFacebookConnected() { return Diffusion::SharedInstance().IsFacebookConnected(); }
extern "C" bool ShareSheet_IsTwitterConnected() { return Diffusion::SharedInstance().IsTwitterConnected(); }
