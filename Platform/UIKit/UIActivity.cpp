#include "Platform/UIKit/UIActivity.h"
#include <algorithm>

const char* const UIActivityTypePostToFacebook = "com.apple.UIKit.activity.PostToFacebook";
const char* const UIActivityTypePostToTwitter = "com.apple.UIKit.activity.PostToTwitter";
const char* const UIActivityTypePostToWeibo = "com.apple.UIKit.activity.PostToWeibo";
const char* const UIActivityTypeMessage = "com.apple.UIKit.activity.Message";
const char* const UIActivityTypeMail = "com.apple.UIKit.activity.Mail";
const char* const UIActivityTypePrint = "com.apple.UIKit.activity.Print";
const char* const UIActivityTypeCopyToPasteboard = "com.apple.UIKit.activity.CopyToPasteboard";
const char* const UIActivityTypeAssignToContact = "com.apple.UIKit.activity.AssignToContact";
const char* const UIActivityTypeSaveToCameraRoll = "com.apple.UIKit.activity.SaveToCameraRoll";

UIActivityItem UIActivityItem::Text(std::string text)
{
    UIActivityItem item;
    item.kind = kText;
    item.text = std::move(text);
    return item;
}

UIActivityItem UIActivityItem::Link(URL url)
{
    UIActivityItem item;
    item.kind = kURL;
    item.url = std::move(url);
    return item;
}

UIActivityItem UIActivityItem::Image(std::shared_ptr<UIImage> image)
{
    UIActivityItem item;
    item.kind = kImage;
    item.image = std::move(image);
    return item;
}

UIActivityItem UIActivityItem::Source(std::shared_ptr<UIActivityItemSource> source)
{
    UIActivityItem item;
    item.kind = kSource;
    item.source = std::move(source);
    return item;
}

const std::vector<std::string>& UIActivitySystemTypes()
{
    static const std::vector<std::string> types = {
        UIActivityTypePostToFacebook, UIActivityTypePostToTwitter, UIActivityTypePostToWeibo, UIActivityTypeMessage,
        UIActivityTypeMail, UIActivityTypePrint, UIActivityTypeCopyToPasteboard, UIActivityTypeAssignToContact,
        UIActivityTypeSaveToCameraRoll, "com.apple.UIKit.activity.AddToReadingList", "com.apple.UIKit.activity.PostToFlickr",
        "com.apple.UIKit.activity.PostToVimeo", "com.apple.UIKit.activity.TencentWeibo", "com.apple.UIKit.activity.AirDrop"};
    return types;
}

UIActivityViewController::UIActivityViewController(std::vector<UIActivityItem> items, std::vector<std::shared_ptr<UIActivity>> applicationActivities)
    : m_Items(std::move(items)), m_Activities(std::move(applicationActivities))
{
}

std::vector<std::string> UIActivityViewController::OfferedActivityTypes() const
{
    std::vector<std::string> offered;
    for (const std::string& type : UIActivitySystemTypes())
        if (std::find(m_Excluded.begin(), m_Excluded.end(), type) == m_Excluded.end())
            offered.push_back(type);
    for (const std::shared_ptr<UIActivity>& activity : m_Activities)
        if (activity != nullptr)
            offered.push_back(activity->ActivityType());
    return offered;
}

std::vector<UIActivityItem> UIActivityViewController::ItemsForActivityType(const std::string& activityType)
{
    std::vector<UIActivityItem> items;
    for (const UIActivityItem& item : m_Items)
    {
        if (item.kind != UIActivityItem::kSource)
            items.push_back(item);
        else if (item.source != nullptr)
            items.push_back(UIActivityItem::Text(item.source->ActivityViewControllerItemForActivityType(this, activityType)));
    }
    return items;
}

bool UIActivityViewController::Finish(const std::string& activityType)
{
    const std::vector<std::string> offered = OfferedActivityTypes();
    if (activityType.empty() || std::find(offered.begin(), offered.end(), activityType) == offered.end())
        return false;
    Complete(activityType, true);
    return true;
}

void UIActivityViewController::Cancel() { Complete(std::string(), false); }

void UIActivityViewController::Complete(const std::string& activityType, bool completed)
{
    // The handler may be the last holder of state the sheet's presenter lets go on dismissal.
    CompletionHandler handler = m_Completion;
    if (GetPresentingViewController() != nullptr)
        GetPresentingViewController()->DismissViewControllerAnimated(true, nullptr);
    if (handler)
        handler(activityType, completed);
}

UIActivityViewController* UIActivityPresentedSheetForTests()
{
    UIWindow* window = UIWindow::KeyWindow();
    UIViewController* root = window != nullptr ? window->GetRootViewController() : nullptr;
    return root != nullptr ? dynamic_cast<UIActivityViewController*>(root->GetPresentedViewController()) : nullptr;
}

bool UIActivityFinishPresentedSheetForTests(const std::string& activityType)
{
    UIActivityViewController* sheet = UIActivityPresentedSheetForTests();
    return sheet != nullptr && sheet->Finish(activityType);
}

bool UIActivityCancelPresentedSheetForTests()
{
    UIActivityViewController* sheet = UIActivityPresentedSheetForTests();
    if (sheet == nullptr)
        return false;
    sheet->Cancel();
    return true;
}
