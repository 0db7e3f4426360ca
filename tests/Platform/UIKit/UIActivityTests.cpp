#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/URLConnection.h"
#include "Platform/UIKit/UIActivity.h"

namespace
{
    // A key window with a plain root controller, as the shell has one.
    struct ActivityWindowFixture
    {
        UIWindow window{CGRectMake(0, 0, 320, 480)};
        UIViewController root;
        ActivityWindowFixture()
        {
            window.SetRootViewController(&root);
            window.MakeKeyAndVisible();
        }
        ~ActivityWindowFixture() { root.SetPresentedViewController(nullptr); }
    };

    class CountingController : public UIViewController
    {
    public:
        explicit CountingController(int* destroyed) : m_Destroyed(destroyed) {}
        ~CountingController() override { ++*m_Destroyed; }

    private:
        int* m_Destroyed;
    };

    class NamedActivity : public UIActivity
    {
    public:
        std::string ActivityType() const override { return "org.vexel.activity.Named"; }
    };

    // Answers "x" for mail and the type itself for anything else.
    class PerTypeSource : public UIActivityItemSource
    {
    public:
        std::string ActivityViewControllerPlaceholderItem(UIActivityViewController*) override { return "placeholder"; }
        std::string ActivityViewControllerItemForActivityType(UIActivityViewController*, const std::string& type) override
        {
            return type == UIActivityTypeMail ? std::string("x") : type;
        }
    };

    std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height)
    {
        std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        for (uint32_t v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(uint8_t(v >> shift));
        bytes.insert(bytes.end(), {8, 6, 0, 0, 0});
        return bytes;
    }
}

TEST(UIViewControllerPresentation, PresentHoldsAndDismissReleasesWithTheFlagsRecorded)
{
    UIViewController root;
    int destroyed = 0;
    auto shown = std::make_shared<CountingController>(&destroyed);
    UIViewController* raw = shown.get();
    bool presentedCompletion = false;
    ASSERT_TRUE(root.PresentViewController(std::move(shown), true, [&] { presentedCompletion = true; }));
    EXPECT_TRUE(presentedCompletion);
    EXPECT_EQ(raw, root.GetPresentedViewController());
    EXPECT_EQ(&root, raw->GetPresentingViewController());
    EXPECT_TRUE(raw->WasPresentedAnimated());
    EXPECT_EQ(0, destroyed) << "the presenter holds what it shows";

    // A second presentation while one is shown is refused and the first stays.
    bool refusedCompletion = false;
    EXPECT_FALSE(root.PresentViewController(std::make_shared<UIViewController>(), false, [&] { refusedCompletion = true; }));
    EXPECT_FALSE(refusedCompletion);
    EXPECT_EQ(raw, root.GetPresentedViewController());

    // The presented controller asks its presenter; the request is recorded on the receiver.
    bool dismissedCompletion = false;
    raw->DismissViewControllerAnimated(false, [&] { dismissedCompletion = true; });
    EXPECT_TRUE(dismissedCompletion);
    EXPECT_EQ(nullptr, root.GetPresentedViewController());
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ(0, root.GetDismissRequestCount());

    // A controller neither presenting nor presented records the request and changes nothing.
    UIViewController lone;
    lone.DismissViewControllerAnimated(true, nullptr);
    EXPECT_EQ(1, lone.GetDismissRequestCount());
    EXPECT_TRUE(lone.GetLastDismissAnimated());
}

TEST(UIViewControllerPresentation, PresenterDismissesWhatItShowsAndRawSettingLetsTheHoldGo)
{
    UIViewController root;
    int destroyed = 0;
    ASSERT_TRUE(root.PresentViewController(std::make_shared<CountingController>(&destroyed), false, nullptr));
    EXPECT_FALSE(root.GetPresentedViewController()->WasPresentedAnimated());
    root.DismissViewControllerAnimated(true, nullptr);
    EXPECT_EQ(1, root.GetDismissRequestCount());
    EXPECT_TRUE(root.GetLastDismissAnimated());
    EXPECT_EQ(1, destroyed);

    ASSERT_TRUE(root.PresentViewController(std::make_shared<CountingController>(&destroyed), true, nullptr));
    UIViewController other;
    root.SetPresentedViewController(&other);
    EXPECT_EQ(2, destroyed);
    EXPECT_EQ(&other, root.GetPresentedViewController());
    root.SetPresentedViewController(nullptr);
}

TEST(UIImageWithData, SizeFromThePngHeaderAndNullOtherwise)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool image;
    };
    std::vector<uint8_t> truncated = PngHeader(3, 5);
    truncated.resize(20);
    std::vector<uint8_t> wrongChunk = PngHeader(3, 5);
    wrongChunk[12] = 'X';
    const Case cases[] = {
        {"png", PngHeader(64, 32), true}, {"empty", {}, false}, {"truncated", truncated, false},
        {"not IHDR", wrongChunk, false}, {"text", {'h', 'e', 'l', 'l', 'o', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false}};
    for (const Case& c : cases)
    {
        std::shared_ptr<UIImage> image = UIImage::ImageWithData(c.bytes);
        EXPECT_EQ(c.image, image != nullptr) << c.name;
        if (image != nullptr)
        {
            EXPECT_EQ(64.0, image->GetSize().width);
            EXPECT_EQ(32.0, image->GetSize().height);
            EXPECT_TRUE(image->GetPath().empty());
        }
    }
}

TEST(FoundationData, ReadsFileURLsOnly)
{
    char path[] = "/tmp/vexel_data_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(3, write(fd, "abc", 3));
    close(fd);
    std::vector<uint8_t> bytes;
    URLLoadingSetSandboxRoots({"/nonexistent-sandbox"});
    EXPECT_FALSE(DataWithContentsOfURL(URL::FileURLWithPath(path), bytes)) << "outside the sandbox";
    URLLoadingSetSandboxRoots({"/tmp"});
    EXPECT_TRUE(DataWithContentsOfURL(URL::FileURLWithPath(path), bytes));
    EXPECT_EQ((std::vector<uint8_t>{'a', 'b', 'c'}), bytes);
    std::remove(path);
    EXPECT_FALSE(DataWithContentsOfURL(URL::FileURLWithPath(path), bytes)) << "a missing file";
    EXPECT_TRUE(bytes.empty());
    URL web;
    ASSERT_TRUE(URL::Parse("http://127.0.0.1/a.png", web));
    EXPECT_FALSE(DataWithContentsOfURL(web, bytes)) << "no network";
    EXPECT_FALSE(DataWithContentsOfURL(URL::FileURLWithPath("/tmp"), bytes)) << "a folder";
    URLLoadingSetSandboxRoots({});
}

TEST(UIActivitySheet, OffersTheTypesNotExcludedThenTheApplicationActivities)
{
    UIActivityViewController sheet({UIActivityItem::Text("t")}, {std::make_shared<NamedActivity>()});
    sheet.SetExcludedActivityTypes({UIActivityTypePostToFacebook, UIActivityTypeMail});
    const std::vector<std::string> offered = sheet.OfferedActivityTypes();
    ASSERT_EQ(UIActivitySystemTypes().size() - 2 + 1, offered.size());
    EXPECT_EQ(UIActivityTypePostToTwitter, offered.front());
    EXPECT_EQ("org.vexel.activity.Named", offered.back());
    EXPECT_FALSE(sheet.Finish(UIActivityTypeMail)) << "an excluded type cannot be picked";
    EXPECT_FALSE(sheet.Finish("org.vexel.activity.Missing"));
    EXPECT_FALSE(sheet.Finish(""));
    EXPECT_EQ(14u, UIActivitySystemTypes().size());
}

TEST(UIActivitySheet, SourcesAnswerPerTypeAndOtherItemsPassAsTheyAre)
{
    URL link;
    ASSERT_TRUE(URL::Parse("https://example.invalid/x", link));
    UIActivityViewController sheet({UIActivityItem::Source(std::make_shared<PerTypeSource>()), UIActivityItem::Link(link),
                                    UIActivityItem::Image(UIImage::ImageWithData(PngHeader(2, 2)))},
                                   {});
    for (const char* type : {UIActivityTypeMail, UIActivityTypeMessage})
    {
        const std::vector<UIActivityItem> items = sheet.ItemsForActivityType(type);
        ASSERT_EQ(3u, items.size());
        EXPECT_EQ(UIActivityItem::kText, items[0].kind);
        EXPECT_EQ(std::string(type) == UIActivityTypeMail ? "x" : type, items[0].text);
        EXPECT_EQ(UIActivityItem::kURL, items[1].kind);
        EXPECT_EQ(UIActivityItem::kImage, items[2].kind);
    }
}

TEST(UIActivitySheet, TestHooksFinishOrCancelTheShownSheetAfterDismissingIt)
{
    struct Case
    {
        const char* name;
        bool finish;
        std::string type;
        bool accepted;
        std::string reportedType;
        bool completed;
    };
    const Case cases[] = {
        {"finish", true, UIActivityTypeSaveToCameraRoll, true, UIActivityTypeSaveToCameraRoll, true},
        {"custom", true, "org.vexel.activity.Named", true, "org.vexel.activity.Named", true},
        {"cancel", false, "", true, "", false},
        {"not offered", true, UIActivityTypePrint, false, "", false},
    };
    for (const Case& c : cases)
    {
        ActivityWindowFixture fixture;
        auto sheet = std::make_shared<UIActivityViewController>(std::vector<UIActivityItem>{UIActivityItem::Text("t")},
                                                                std::vector<std::shared_ptr<UIActivity>>{std::make_shared<NamedActivity>()});
        sheet->SetExcludedActivityTypes({UIActivityTypePrint});
        int calls = 0;
        std::string reported;
        bool completed = false;
        bool shownDuringHandler = true;
        sheet->SetCompletionHandler([&](const std::string& type, bool done) {
            ++calls;
            reported = type;
            completed = done;
            shownDuringHandler = fixture.root.GetPresentedViewController() != nullptr;
        });
        ASSERT_TRUE(fixture.root.PresentViewController(sheet, true, nullptr));
        sheet.reset();
        EXPECT_NE(nullptr, UIActivityPresentedSheetForTests()) << c.name;
        const bool accepted = c.finish ? UIActivityFinishPresentedSheetForTests(c.type) : UIActivityCancelPresentedSheetForTests();
        EXPECT_EQ(c.accepted, accepted) << c.name;
        EXPECT_EQ(c.accepted ? 1 : 0, calls) << c.name;
        if (c.accepted)
        {
            EXPECT_EQ(c.reportedType, reported) << c.name;
            EXPECT_EQ(c.completed, completed) << c.name;
            EXPECT_FALSE(shownDuringHandler) << c.name << ": the sheet is gone when the handler runs";
            EXPECT_TRUE(fixture.root.GetLastDismissAnimated()) << c.name;
            EXPECT_EQ(nullptr, UIActivityPresentedSheetForTests()) << c.name;
        }
    }
    EXPECT_FALSE(UIActivityCancelPresentedSheetForTests()) << "no sheet without a window";
    EXPECT_FALSE(UIActivityFinishPresentedSheetForTests(UIActivityTypeMail));
}
