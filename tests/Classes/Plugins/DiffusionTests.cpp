// The share sheet's native half on the activity-sheet and compose-sheet stand-ins: the mask, the
// activity bits, the items, custom activities by class name, direct posts and the result lines.
#include <memory>
#include "Platform/ObjCRuntime/ObjCRuntime.h"
#include "tests/Classes/Plugins/PluginTestFixture.h"

namespace
{
    class ProbeShareActivity : public UIActivity
    {
    public:
        std::string ActivityType() const override { return "org.vexel.activity.Probe"; }
    };

    void* AllocateProbeShareActivity() { return new ProbeShareActivity(); }
    void* AllocatePlainObject() { return new int(0); }

    void RegisterProbeActivityClasses()
    {
        ObjCClass* activity = ObjCRegisterClass("UIActivity", ObjCRegisterClass("NSObject", nullptr));
        ObjCClassSetAllocator(ObjCRegisterClass("ProbeShareActivity", activity), &AllocateProbeShareActivity);
    }

    class DiffusionTest : public PluginTest
    {
    protected:
        void SetUp() override
        {
            PluginTest::SetUp();
            RegisterProbeActivityClasses();
        }
        UIActivityViewController* Sheet() const { return dynamic_cast<UIActivityViewController*>(root->GetPresentedViewController()); }
        static std::string MessageLine(const std::string& method, const std::string& message)
        {
            return "Vexel message to Diffusion: " + method + " (" + message + ")";
        }
        std::string FileURL(const std::string& relative) const { return URL::FileURLWithPath(bundle.Bundle() + "/" + relative).AbsoluteString(); }
    };
}

TEST_F(DiffusionTest, TheMaskExcludesTheTypesOfItsBitsAboveBitZero)
{
    struct Case
    {
        int mask;
        std::vector<std::string> hidden;
    };
    const Case cases[] = {
        {0, {}},
        {6, {UIActivityTypePostToFacebook, UIActivityTypePostToTwitter}},
        {1, {}},
        {512 | 1, {UIActivityTypeSaveToCameraRoll}},
        {16384, {"com.apple.UIKit.activity.AirDrop"}},
        {1 << 20, {}},
        {-1, std::vector<std::string>(Diffusion::SharedInstance().systemActivities)},
    };
    for (const Case& c : cases)
    {
        root->SetPresentedViewController(nullptr);
        ShareSheet_Share("t", "", "", c.mask);
        ASSERT_NE(nullptr, Sheet()) << c.mask;
        EXPECT_EQ(c.hidden, Sheet()->GetExcludedActivityTypes()) << c.mask;
        EXPECT_EQ(c.mask, Diffusion::SharedInstance().activityMask);
    }
    EXPECT_EQ(14u, Diffusion::SharedInstance().systemActivities.size());
}

TEST_F(DiffusionTest, ActivityTypesReportTheirBitAndUnknownTypesBitZero)
{
    struct Case
    {
        std::string type;
        int bit;
    };
    const Case cases[] = {{UIActivityTypePostToFacebook, 2}, {UIActivityTypePostToTwitter, 4}, {UIActivityTypeSaveToCameraRoll, 512},
                          {"com.apple.UIKit.activity.AirDrop", 16384}, {"org.vexel.activity.Probe", 1}, {"", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.bit, Diffusion::SharedInstance().ActivityTypeToVexelInt(c.type)) << c.type;
}

TEST_F(DiffusionTest, FinishingOrCancellingTheSheetSendsOneResultLine)
{
    struct Case
    {
        const char* name;
        bool cancel;
        std::string type;
        std::string line;
    };
    const Case cases[] = {
        {"camera roll", false, UIActivityTypeSaveToCameraRoll, MessageLine("Completed", "512")},
        {"custom activity", false, "org.vexel.activity.Probe", MessageLine("Completed", "1")},
        {"cancel", true, "", MessageLine("Cancelled", "")},
    };
    ShareSheet_AddCustomActivity("ProbeShareActivity");
    for (const Case& c : cases)
    {
        SystemLogClear();
        const size_t queuedBefore = GetNativeMessageQueue().GetMessageCount();
        ShareSheet_Share("t", "", "", 0);
        ASSERT_NE(nullptr, Sheet()) << c.name;
        ASSERT_TRUE(c.cancel ? UIActivityCancelPresentedSheetForTests() : UIActivityFinishPresentedSheetForTests(c.type)) << c.name;
        EXPECT_EQ(1, LogCount(c.line)) << c.name;
        EXPECT_EQ(queuedBefore + 1, GetNativeMessageQueue().GetMessageCount()) << c.name << ": queued, not delivered at once";
        EXPECT_EQ(nullptr, Sheet()) << c.name;
    }
}

TEST_F(DiffusionTest, ItemsCarryTheTextPerActivityTheLinkAndTheImageOrTheFileURL)
{
    bundle.WritePng("shot.png", 8, 6);
    bundle.WriteFile("notes.txt", "not an image");
    struct Case
    {
        const char* name;
        std::string url;
        std::string file;
        std::vector<UIActivityItem::Kind> kinds;
        std::string itemURL;  // of the last item when it is a URL
    };
    const Case cases[] = {
        {"text alone", "", "", {UIActivityItem::kSource}, ""},
        {"link", "https://example.invalid/w", "", {UIActivityItem::kSource, UIActivityItem::kURL}, "https://example.invalid/w"},
        {"image by path", "", bundle.Bundle() + "/shot.png", {UIActivityItem::kSource, UIActivityItem::kImage}, ""},
        {"image by file URL", "", FileURL("shot.png"), {UIActivityItem::kSource, UIActivityItem::kImage}, ""},
        {"unreadable image", "", FileURL("notes.txt"), {UIActivityItem::kSource, UIActivityItem::kURL}, FileURL("notes.txt")},
        {"missing file", "", FileURL("gone.png"), {UIActivityItem::kSource, UIActivityItem::kURL}, FileURL("gone.png")},
        {"outside the sandbox", "", "/etc/hostname", {UIActivityItem::kSource, UIActivityItem::kURL}, "file:///etc/hostname"},
        {"link that is no URL", "no url here", "", {UIActivityItem::kSource}, ""},
    };
    for (const Case& c : cases)
    {
        root->SetPresentedViewController(nullptr);
        ShareSheet_Share("hello", c.url.c_str(), c.file.c_str(), 0);
        ASSERT_NE(nullptr, Sheet()) << c.name;
        const std::vector<UIActivityItem>& items = Sheet()->GetActivityItems();
        ASSERT_EQ(c.kinds.size(), items.size()) << c.name;
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(c.kinds[i], items[i].kind) << c.name << " item " << i;
        if (!c.itemURL.empty())
        {
            EXPECT_EQ(c.itemURL, items.back().url.AbsoluteString()) << c.name;
        }
        if (c.kinds.back() == UIActivityItem::kImage && items.back().image != nullptr)
        {
            EXPECT_EQ(8.0, items.back().image->GetSize().width) << c.name;
        }
        EXPECT_NE(nullptr, Sheet()->GetPopoverPresentationController()->GetSourceView()) << c.name;
        EXPECT_TRUE(Sheet()->WasPresentedAnimated()) << c.name;
    }
    // The text source answers the empty text to the Facebook post and the text to every other.
    for (const std::string& type : Diffusion::SharedInstance().systemActivities)
    {
        const std::vector<UIActivityItem> resolved = Sheet()->ItemsForActivityType(type);
        ASSERT_FALSE(resolved.empty());
        EXPECT_EQ(type == UIActivityTypePostToFacebook ? "" : "hello", resolved.front().text) << type;
    }
}

TEST_F(DiffusionTest, CustomActivitiesByClassName)
{
    ShareSheet_AddCustomActivity("ProbeShareActivity");
    ShareSheet_AddCustomActivity("ProbeShareActivity");
    ASSERT_EQ(2u, Diffusion::SharedInstance().customActivities.size()) << "no equality, so two instances";
    EXPECT_NE(Diffusion::SharedInstance().customActivities[0], Diffusion::SharedInstance().customActivities[1]);

    // A missing class and a class that is no activity are logged and skipped.
    ObjCClassSetAllocator(ObjCRegisterClass("ProbePlainObject", ObjCGetClass("NSObject")), &AllocatePlainObject);
    for (const char* name : {"NoSuchActivity", "ProbePlainObject", ""})
    {
        SystemLogClear();
        ShareSheet_AddCustomActivity(name);
        EXPECT_EQ(1, LogCount(std::string("No class named ") + name + " could be found! Double check for typos!")) << name;
    }
    EXPECT_EQ(2u, Diffusion::SharedInstance().customActivities.size());

    ShareSheet_Share("t", "", "", 0);
    ASSERT_NE(nullptr, Sheet());
    EXPECT_EQ(2u, Sheet()->GetApplicationActivities().size());
    const std::vector<std::string> offered = Sheet()->OfferedActivityTypes();
    EXPECT_EQ("org.vexel.activity.Probe", offered.back());
}

TEST_F(DiffusionTest, DirectPostsGoThroughTheComposeSheetOfAnAvailableService)
{
    bundle.WritePng("shot.png");
    struct Case
    {
        const char* name;
        bool twitter;
        bool available;
        int result;
        std::string line;  // empty: no result
    };
    const Case cases[] = {
        {"twitter done", true, true, 1, MessageLine("Completed", "4")},
        {"facebook done", false, true, 1, MessageLine("Completed", "2")},
        {"twitter cancelled", true, true, 0, MessageLine("Cancelled", "")},
        {"facebook unavailable", false, false, 1, ""},
    };
    for (const Case& c : cases)
    {
        SocialResetForTests();
        SystemLogClear();
        root->SetPresentedViewController(nullptr);
        SocialSetServiceAvailableForTests(c.twitter ? SLServiceTypeTwitter : SLServiceTypeFacebook, c.available);
        EXPECT_EQ(c.available && c.twitter, ShareSheet_IsTwitterConnected()) << c.name;
        EXPECT_EQ(c.available && !c.twitter, ShareSheet_IsFacebookConnected()) << c.name;
        const std::string image = bundle.Bundle() + "/shot.png";
        (c.twitter ? ShareSheet_PostToTwitter : ShareSheet_PostToFacebook)("post", "https://example.invalid/", image.c_str());
        SLComposeViewController* sheet = SocialPresentedComposeSheetForTests();
        if (!c.available)
        {
            EXPECT_EQ(nullptr, sheet) << c.name;
            continue;
        }
        ASSERT_NE(nullptr, sheet) << c.name;
        EXPECT_EQ("post", sheet->GetInitialText()) << c.name;
        EXPECT_EQ(1u, sheet->GetURLs().size()) << c.name;
        EXPECT_EQ(1u, sheet->GetImages().size()) << c.name;
        ASSERT_TRUE(SocialFinishPresentedComposeSheetForTests(c.result)) << c.name;
        EXPECT_EQ(1, LogCount(c.line)) << c.name;
    }
    // An unreadable image and an empty link: the post goes out with the text alone.
    SocialSetServiceAvailableForTests(SLServiceTypeTwitter, true);
    root->SetPresentedViewController(nullptr);
    ShareSheet_PostToTwitter("only text", "", "/nonexistent/image.png");
    SLComposeViewController* sheet = SocialPresentedComposeSheetForTests();
    ASSERT_NE(nullptr, sheet);
    EXPECT_TRUE(sheet->GetURLs().empty());
    EXPECT_TRUE(sheet->GetImages().empty());
}

TEST_F(DiffusionTest, PrewarmLogsAndNullTextsCountAsEmpty)
{
    ShareSheet_Prewarm();
    EXPECT_EQ(1, LogCount("Diffusion initialized"));
    ShareSheet_Share(nullptr, nullptr, nullptr, 0);
    ASSERT_NE(nullptr, Sheet());
    EXPECT_EQ(1u, Sheet()->GetActivityItems().size());
    ShareSheet_AddCustomActivity(nullptr);
    EXPECT_TRUE(Diffusion::SharedInstance().customActivities.empty());
}
