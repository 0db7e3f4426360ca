// The key-binding menu's settings and the binding page's rules without a GUI pass: the page flags
// (at most one shown, pages not allowed never shown, the toggle firing Toggled even with nothing
// to show), the minimum window size with its warnings, the layout the page draws from (shrunk to
// a small screen, centred on a large one, a list of five that does not scroll, the left column
// by the allowed pages and the skin), and the slot buttons: the primary needs a left-button
// release, the secondary starts on keyboard activation, and neither starts within 0.15 s of real
// time after a capture, also while the game is paused at time scale 0. The drawing itself is the
// player's test on the touch-controls data.
#include <string>
#include <gtest/gtest.h>
#include "Game/Core/Input/KeyBindingMenu.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Game/Core/Input/InputBinderScene.h"

using namespace VexelEngine;

namespace
{
    constexpr double kMenuFrame = 1.0 / 60.0;
    constexpr int32_t kMenuLetterQ = 113;

    struct Flags
    {
        bool page0, binding, page2;
        bool operator==(const Flags& o) const { return page0 == o.page0 && binding == o.binding && page2 == o.page2; }
    };
    std::ostream& operator<<(std::ostream& out, const Flags& f) { return out << f.page0 << f.binding << f.page2; }
    Flags Shown()
    {
        return {BindingMenuSettings_IsPage0Shown(nullptr, nullptr) != 0, BindingMenuSettings_IsBindingPageShown(nullptr, nullptr) != 0,
                BindingMenuSettings_IsPage2Shown(nullptr, nullptr) != 0};
    }
    void Allow(bool page0, bool binding, bool page2)
    {
        BindingMenuSettings_GetMaxWindowSize(nullptr, nullptr);  // the class is initialised
        BindingMenuSettings_Statics* s = BindingMenuSettingsStatics();
        s->page0Allowed = page0 ? 1 : 0;
        s->bindingPageAllowed = binding ? 1 : 0;
        s->page2Allowed = page2 ? 1 : 0;
    }

    class KeyBindingMenuTest : public InputBinderSceneTest
    {
    protected:
        void SetUp() override
        {
            InputBinderSceneTest::SetUp();
            const char* names[5] = {"Fire", "Jump", "Left", "Right", "Pause"};
            const char* keys[5] = {"Space", "LetterW", "LetterA", "LetterD", "Escape"};
            for (int i = 0; i < 5; ++i)
                InputBinder_DefineButtonOneKey(nullptr, BinderText(names[i]), BinderText(keys[i]), nullptr);
            StartBinder();
        }
        void TearDown() override
        {
            if (m_MenuObject != nullptr)
                Object_DestroyImmediate(nullptr, m_MenuObject, nullptr);
            InputBinderSceneTest::TearDown();
        }
        KeyBindingMenu_Instance* NewMenu()
        {
            m_MenuObject = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(m_MenuObject, BinderText("Menu"), nullptr);
            auto* menu = static_cast<KeyBindingMenu_Instance*>(GameObject_AddComponent(m_MenuObject, TypeFromHandle(&KeyBindingMenu_Class), nullptr));
            Step(kMenuFrame);  // Start
            return menu;
        }
        GameObject_Instance* m_MenuObject = nullptr;
    };
}

TEST_F(KeyBindingMenuTest, PageFlagsShowOnlyAllowedPagesOneAtATime)
{
    struct Case
    {
        const char* what;
        Flags allowed;
        void (*operation)(void*, const MethodRecord*);
        Flags before, after;
    };
    const Case cases[] = {
        {"page 2 not allowed", {true, true, false}, &BindingMenuSettings_ShowPage2, {false, true, false}, {false, true, false}},
        {"page 2 allowed", {true, true, true}, &BindingMenuSettings_ShowPage2, {false, true, false}, {false, false, true}},
        {"page 0 over page 2", {true, false, true}, &BindingMenuSettings_ShowPage0, {false, false, true}, {true, false, false}},
        {"binding page not allowed", {true, false, false}, &BindingMenuSettings_ShowBindingPage, {true, false, false}, {true, false, false}},
        {"first allowed: binding page first", {true, true, true}, &BindingMenuSettings_ShowFirstAllowedPage, {false, false, false}, {false, true, false}},
        {"first allowed: then page 0", {true, false, true}, &BindingMenuSettings_ShowFirstAllowedPage, {false, false, false}, {true, false, false}},
        {"first allowed: page 2 last", {false, false, true}, &BindingMenuSettings_ShowFirstAllowedPage, {false, false, false}, {false, false, true}},
        {"first allowed: none", {false, false, false}, &BindingMenuSettings_ShowFirstAllowedPage, {false, false, false}, {false, false, false}},
        {"hide all", {true, true, true}, &BindingMenuSettings_HideAllPages, {false, false, true}, {false, false, false}},
    };
    for (const Case& c : cases)
    {
        Allow(c.allowed.page0, c.allowed.binding, c.allowed.page2);
        BindingMenuSettingsStatics()->page0Shown = c.before.page0;
        BindingMenuSettingsStatics()->bindingPageShown = c.before.binding;
        BindingMenuSettingsStatics()->page2Shown = c.before.page2;
        c.operation(nullptr, nullptr);
        EXPECT_EQ(Shown(), c.after) << c.what;
        EXPECT_EQ(BindingMenuSettings_IsAnyPageShown(nullptr, nullptr) != 0, c.after.page0 || c.after.binding || c.after.page2) << c.what;
    }
}

TEST_F(KeyBindingMenuTest, ToggleHidesOrShowsAndAlwaysFiresToggled)
{
    ManagedDelegate* handler = NewGameTestPressCallback("toggled");
    BindingMenuSettings_add_Toggled(nullptr, handler, nullptr);
    Allow(false, false, false);
    BindingMenuSettings_ToggleMenu(nullptr, nullptr);
    EXPECT_EQ(Shown(), (Flags{false, false, false})) << "no page allowed: nothing shows";
    EXPECT_EQ(TakeGameTestEvents(), std::vector<std::string>{"toggled pressed"});

    KeyBindingMenu_Instance* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(BindingMenuSettingsStatics()->bindingPageAllowed != 0) << "the menu's start allows its page";
    BindingMenuSettings_ToggleMenu(nullptr, nullptr);
    EXPECT_EQ(Shown(), (Flags{false, true, false}));
    BindingMenuSettings_ToggleMenu(nullptr, nullptr);
    EXPECT_EQ(Shown(), (Flags{false, false, false}));
    EXPECT_EQ(TakeGameTestEvents().size(), 2u);
    BindingMenuSettings_remove_Toggled(nullptr, handler, nullptr);
    BindingMenuSettings_ToggleMenu(nullptr, nullptr);
    EXPECT_TRUE(TakeGameTestEvents().empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(KeyBindingMenuTest, MaximumWindowSizeBelowTheMinimumIsRaisedWithOneWarningEach)
{
    struct Case
    {
        float width, height;
        float storedWidth, storedHeight;
        size_t warnings;
    };
    const Case cases[] = {
        {700.0f, 500.0f, 800.0f, 600.0f, 2},
        {799.0f, 900.0f, 800.0f, 900.0f, 1},
        {1280.0f, 599.5f, 1280.0f, 600.0f, 1},
        {800.0f, 600.0f, 800.0f, 600.0f, 0},
    };
    for (const Case& c : cases)
    {
        const size_t before = LoggedWith("BindingMenuSettings:").size();
        BindingMenuSettings_SetMaxWindowSize(nullptr, c.width, c.height, nullptr);
        const Vector2 stored = BindingMenuSettings_GetMaxWindowSize(nullptr, nullptr);
        EXPECT_FLOAT_EQ(stored.x, c.storedWidth) << c.width;
        EXPECT_FLOAT_EQ(stored.y, c.storedHeight) << c.height;
        EXPECT_EQ(LoggedWith("BindingMenuSettings:").size() - before, c.warnings) << c.width << " x " << c.height;
    }
    EXPECT_EQ(LoggedWith("warning: " + std::string(kBindingMenuWidthWarningHead) + "800" + kBindingMenuWidthWarningTail).size(), 2u);
    EXPECT_EQ(LoggedWith("warning: " + std::string(kBindingMenuHeightWarningHead) + "600" + kBindingMenuHeightWarningTail).size(), 2u);
}

TEST_F(KeyBindingMenuTest, LayoutFitsAndCentresTheWindowAndFiveBindingsDoNotScroll)
{
    struct Case
    {
        int32_t width, height;
        Rect window;
        Rect prompt;
    };
    const Vector2 maxSize{1024.0f, 600.0f};
    const Case cases[] = {
        {800, 480, {0.0f, 0.0f, 800.0f, 480.0f}, {144.0f, 65.0f, 512.0f, 350.0f}},           // smaller: shrunk
        {1280, 800, {128.0f, 100.0f, 1024.0f, 600.0f}, {384.0f, 225.0f, 512.0f, 350.0f}},    // larger: centred
        {1024, 600, {0.0f, 0.0f, 1024.0f, 600.0f}, {256.0f, 125.0f, 512.0f, 350.0f}},
        {1001, 701, {0.0f, 50.5f, 1001.0f, 600.0f}, {244.0f, 175.0f, 512.0f, 350.0f}},        // odd halves truncate
        {400, 300, {0.0f, 0.0f, 400.0f, 300.0f}, {-56.0f, -25.0f, 512.0f, 350.0f}},
    };
    for (const Case& c : cases)
    {
        const KeyBindingMenuLayout layout = ComputeKeyBindingMenuLayout(c.width, c.height, maxSize, false, false, false, 5);
        EXPECT_FLOAT_EQ(layout.window.x, c.window.x) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(layout.window.y, c.window.y) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(layout.window.width, c.window.width) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(layout.window.height, c.window.height) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(layout.prompt.x, c.prompt.x) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(layout.prompt.y, c.prompt.y) << c.width << " x " << c.height;
    }

    // The list's content: no taller than its view up to five rows (zero or negative), then 60 a row.
    const int32_t counts[] = {0, 4, 5, 6, 9};
    const float heights[] = {-300.0f, -60.0f, 0.0f, 60.0f, 240.0f};
    for (size_t i = 0; i < 5; ++i)
    {
        const KeyBindingMenuLayout layout = ComputeKeyBindingMenuLayout(1024, 600, maxSize, false, false, false, counts[i]);
        EXPECT_FLOAT_EQ(layout.scrollContent.height, heights[i]) << counts[i] << " bindings";
    }

    // The left column of a 1024 x 600 window: x = 1024 / 26.5; y0 = 600 / 7 (600 / 6 with the wide skin).
    struct Column
    {
        bool altSkin, page0, page2;
        float top, page2Y;
    };
    const Column columns[] = {
        {false, false, true, 600.0f / 7.0f, 600.0f / 7.0f + 50.0f},
        {false, true, true, 600.0f / 7.0f, 600.0f / 7.0f + 100.0f},
        {true, true, true, 100.0f, 200.0f},
    };
    for (const Column& c : columns)
    {
        const KeyBindingMenuLayout layout = ComputeKeyBindingMenuLayout(1024, 600, maxSize, c.altSkin, c.page0, c.page2, 5);
        EXPECT_FLOAT_EQ(layout.top.x, 1024.0f / 26.5f);
        EXPECT_FLOAT_EQ(layout.top.y, c.top);
        EXPECT_FLOAT_EQ(layout.page0.y, c.top + 50.0f);
        EXPECT_FLOAT_EQ(layout.page2.y, c.page2Y);
        EXPECT_EQ(layout.hasPage0, c.page0);
        EXPECT_FLOAT_EQ(layout.close.y, 500.0f);
        EXPECT_FLOAT_EQ(layout.reset.y, 450.0f);
        EXPECT_FLOAT_EQ(layout.calibrate.y, 400.0f);
    }
    // The cells of row 2 and the column headers share their columns.
    const KeyBindingMenuLayout layout = ComputeKeyBindingMenuLayout(1024, 600, maxSize, false, false, false, 5);
    const float listX = 1024.0f / 3.6f, listWidth = 1024.0f * 0.67f;
    EXPECT_FLOAT_EQ(layout.Cell(2, 1).x, listX + listWidth * 0.5f - 76.8f);
    EXPECT_FLOAT_EQ(layout.Cell(2, 1).y, 70.0f);
    EXPECT_FLOAT_EQ(layout.headers[2].x, listX + listWidth * 0.8f - 76.8f);
    EXPECT_FLOAT_EQ(layout.headers[0].y, 600.0f / 9.0f * 2.2f);
}

// Every cell of a row lies inside the scroll view that clips them, on a wide window, the
// device's screens in either orientation and the GUI units of a scaled narrow screen.
TEST(KeyBindingMenuLayout, EveryCellOfARowLiesInsideTheScrollView)
{
    const struct
    {
        int32_t width, height;
    } screens[] = {{1024, 600}, {750, 1334}, {1334, 750}, {450, 801}};
    for (const auto& screen : screens)
    {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        const KeyBindingMenuLayout layout = ComputeKeyBindingMenuLayout(screen.width, screen.height, VexelEngine::Vector2{1024.0f, 600.0f}, false, false, false, 12);
        const VexelEngine::Rect& view = layout.scrollPosition;
        EXPECT_GE(view.x, 0.0f);
        EXPECT_LE(view.x + view.width, layout.window.width + 0.01f) << "inside the window";
        for (int32_t column = 0; column < 3; ++column)
        {
            const VexelEngine::Rect cell = layout.Cell(3, column);
            EXPECT_GE(cell.x, view.x) << "column " << column << " starts inside the view";
            EXPECT_LE(cell.x + cell.width, view.x + view.width + 0.01f) << "column " << column << " ends inside the view";
            EXPECT_FLOAT_EQ(cell.x, layout.headers[column].x) << "under its header";
        }
        EXPECT_FLOAT_EQ(layout.scrollContent.x, view.x) << "the content starts where the view does";
    }
}

TEST_F(KeyBindingMenuTest, SlotClicksWaitForTheButtonReleaseAndTheRealTimeGuardEvenWhenPaused)
{
    KeyBindingMenu_Instance* menu = NewMenu();
    ASSERT_NE(menu, nullptr);
    BindingMenuSettings_ShowBindingPage(nullptr, nullptr);
    time->SetTimeScale(0.0f);
    const double pausedTime = time->GetCurTime();

    // The primary slot needs the left button's release in the same frame; the secondary starts on
    // keyboard activation alone.
    EXPECT_FALSE(KeyBindingMenu_SlotClicked(menu, 0, 1, 1, 0, nullptr) != 0);
    EXPECT_FALSE(InputBinder_IsListening(nullptr, nullptr) != 0);
    EXPECT_FALSE(KeyBindingMenu_SlotClicked(menu, 0, 1, 0, 1, nullptr) != 0) << "not clicked";
    EXPECT_TRUE(KeyBindingMenu_SlotClicked(menu, 0, 2, 1, 0, nullptr) != 0);
    EXPECT_TRUE(InputBinder_IsListening(nullptr, nullptr) != 0);
    EXPECT_EQ(InputBinderStatics()->listenedSlot, 2);

    // While listening, every pass pushes the guard on; the capture of Q ends the listening.
    KeyBindingMenu_UpdateClickGuard(menu, nullptr);
    Step(kMenuFrame, {kMenuLetterQ});
    KeyBindingMenu_UpdateClickGuard(menu, nullptr);
    Step(kMenuFrame, {}, {kMenuLetterQ});
    ASSERT_FALSE(InputBinder_IsListening(nullptr, nullptr) != 0);
    KeyBindingMenu_UpdateClickGuard(menu, nullptr);  // not listening: the guard stays
    EXPECT_EQ(InputBinderBinding(0)->secondaryKey, kMenuLetterQ);
    const float blockedUntil = menu->clickBlockedUntil;

    // 0.1 s of real time later a click does nothing; after 0.15 s it starts the next capture.
    Step(0.1);
    EXPECT_LT(VEXEL_ICALL(Time_get_realtimeSinceStartup)(), blockedUntil);
    EXPECT_FALSE(KeyBindingMenu_SlotClicked(menu, 1, 1, 1, 1, nullptr) != 0);
    EXPECT_FALSE(KeyBindingMenu_SlotClicked(menu, 1, 2, 1, 0, nullptr) != 0);
    EXPECT_FALSE(InputBinder_IsListening(nullptr, nullptr) != 0);
    Step(0.06);
    EXPECT_TRUE(KeyBindingMenu_SlotClicked(menu, 1, 1, 1, 1, nullptr) != 0);
    EXPECT_EQ(InputBinderStatics()->listenedBinding, 1);
    EXPECT_EQ(InputBinderStatics()->listenedSlot, 1);
    EXPECT_DOUBLE_EQ(time->GetCurTime(), pausedTime) << "the game time stood still throughout";

    // A hidden page draws nothing and leaves the guard alone, listening or not.
    BindingMenuSettings_HideAllPages(nullptr, nullptr);
    menu->clickBlockedUntil = 0.0f;
    KeyBindingMenu_OnGUI(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->clickBlockedUntil, 0.0f);
    time->SetTimeScale(1.0f);
    EXPECT_TRUE(Errors().empty());
}
