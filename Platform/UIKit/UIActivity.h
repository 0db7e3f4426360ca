// The activity sheet (UIActivityViewController) with its activities (UIActivity) and the item
// sources (UIActivityItemSource) that answer an item per activity. The sheet offers every system
// activity type not excluded, then its application activities; the player's choice is a test hook
// that finishes the shown sheet with an activity type or cancels it, dismissing it animated and
// then calling the completion handler. Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Foundation/URL.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIViewController.h"

// The system activity types UIKit names.
extern const char* const UIActivityTypePostToFacebook;
extern const char* const UIActivityTypePostToTwitter;
extern const char* const UIActivityTypePostToWeibo;
extern const char* const UIActivityTypeMessage;
extern const char* const UIActivityTypeMail;
extern const char* const UIActivityTypePrint;
extern const char* const UIActivityTypeCopyToPasteboard;
extern const char* const UIActivityTypeAssignToContact;
extern const char* const UIActivityTypeSaveToCameraRoll;

class UIActivityViewController;

// An application activity; subclasses answer their type and title.
class UIActivity
{
public:
    virtual ~UIActivity() = default;
    virtual std::string ActivityType() const = 0;
    virtual std::string ActivityTitle() const { return ActivityType(); }
};

class UIActivityItemSource
{
public:
    virtual ~UIActivityItemSource() = default;
    virtual std::string ActivityViewControllerPlaceholderItem(UIActivityViewController* controller) = 0;
    virtual std::string ActivityViewControllerItemForActivityType(UIActivityViewController* controller, const std::string& activityType) = 0;
};

// One activity item: a text, a URL, an image, or a source that answers a text per activity.
struct UIActivityItem
{
    enum Kind
    {
        kText,
        kURL,
        kImage,
        kSource
    };
    Kind kind = kText;
    std::string text;
    URL url;
    std::shared_ptr<UIImage> image;
    std::shared_ptr<UIActivityItemSource> source;

    static UIActivityItem Text(std::string text);
    static UIActivityItem Link(URL url);
    static UIActivityItem Image(std::shared_ptr<UIImage> image);
    static UIActivityItem Source(std::shared_ptr<UIActivityItemSource> source);
};

class UIPopoverPresentationController
{
public:
    UIView* GetSourceView() const { return m_SourceView.get(); }
    // The popover holds its source view.
    void SetSourceView(std::shared_ptr<UIView> view) { m_SourceView = std::move(view); }

private:
    std::shared_ptr<UIView> m_SourceView;
};

class UIActivityViewController : public UIViewController
{
public:
    // completionHandler: the chosen activity's type (empty on a cancel) and whether it completed.
    using CompletionHandler = std::function<void(const std::string& activityType, bool completed)>;

    // initWithActivityItems:applicationActivities: (none is an empty list).
    UIActivityViewController(std::vector<UIActivityItem> items, std::vector<std::shared_ptr<UIActivity>> applicationActivities);

    const std::vector<UIActivityItem>& GetActivityItems() const { return m_Items; }
    const std::vector<std::shared_ptr<UIActivity>>& GetApplicationActivities() const { return m_Activities; }
    const std::vector<std::string>& GetExcludedActivityTypes() const { return m_Excluded; }
    void SetExcludedActivityTypes(std::vector<std::string> types) { m_Excluded = std::move(types); }
    void SetCompletionHandler(CompletionHandler handler) { m_Completion = std::move(handler); }
    bool RespondsToPopoverPresentationController() const { return true; }
    UIPopoverPresentationController* GetPopoverPresentationController() { return &m_Popover; }

    // The types the sheet offers: the system types not excluded, then the application activities'.
    std::vector<std::string> OfferedActivityTypes() const;
    // The items an activity of that type receives: texts, URLs and images as they are, each
    // source's item for the type as a text.
    std::vector<UIActivityItem> ItemsForActivityType(const std::string& activityType);

    // The player picks an offered activity and it completes, or cancels; the sheet is dismissed
    // (animated) before the handler runs. False when the sheet does not offer the type.
    bool Finish(const std::string& activityType);
    void Cancel();

private:
    void Complete(const std::string& activityType, bool completed);

    std::vector<UIActivityItem> m_Items;
    std::vector<std::shared_ptr<UIActivity>> m_Activities;
    std::vector<std::string> m_Excluded;
    CompletionHandler m_Completion;
    UIPopoverPresentationController m_Popover;
};

// The system activity types in the order the sheet lists them.
const std::vector<std::string>& UIActivitySystemTypes();

// The sheet shown on the key window's root controller, or null.
UIActivityViewController* UIActivityPresentedSheetForTests();
// Finishes the shown sheet with that type (false without a sheet or when it does not offer the
// type), or cancels it (false without a sheet).
bool UIActivityFinishPresentedSheetForTests(const std::string& activityType);
bool UIActivityCancelPresentedSheetForTests();
