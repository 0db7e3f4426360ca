// The swipe pager on the menu scene: a release more than 200 pixels left of the press pages
// forward, right of it back, exactly 200 pages nothing; the first control axis held past 0.75 pages
// at once and then every 0.5 s of real time, and pages at once again after it is let go; a screen
// covered by another hears nothing.
#include <gtest/gtest.h>
#include "Game/Core/Input/ControlActions.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/Menus/SwipePager.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Input/KeyCodeNames.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "tests/Game/Menus/MenuTestScene.h"

using namespace VexelEngine;

namespace
{
    class SwipePagerTest : public MenuSceneTest
    {
    protected:
        void SetUp() override
        {
            MenuSceneTest::SetUp();
            // The first control axis over two letter keys.
            InputBinder_DefineButtonOneKey(nullptr, ManagedTestText::Text("PagerBack"), ManagedTestText::Text("LetterA"), nullptr);
            InputBinder_DefineButtonOneKey(nullptr, ManagedTestText::Text("PagerOn"), ManagedTestText::Text("LetterD"), nullptr);
            InputBinder_DefineAxisDefaults(nullptr, ManagedTestText::Text(kControlSteerAxis), ManagedTestText::Text("PagerBack"),
                                           ManagedTestText::Text("PagerOn"), nullptr);
            InputBinder_Init(nullptr, nullptr);
            GameObject_Instance* object = NewObject("PagedScreen", m_Screens);
            m_Paged = Add<MenuScreen_Instance>(object, GameTestPagedScreenClass());
            MenuHub_ShowScreen(nullptr, m_Paged, 1, nullptr);
            m_Pager = Add<SwipePager_Instance>(NewObject("Pager", m_Root), SwipePager_Class);
            m_Pager->target = m_Paged;
            RunFrame();
            TakeGameTestEvents();
        }
        // Press at x = 500, release at 500 + dx one frame later.
        void Swipe(float dx)
        {
            m_Input->NewInputFrame();
            m_Input->SetMousePosition(500.0f, 300.0f);
            m_Input->SetKeyState(kFirstMouseButtonKey, true);
            RunFrame();
            m_Input->NewInputFrame();
            m_Input->SetMousePosition(500.0f + dx, 340.0f);
            m_Input->SetKeyState(kFirstMouseButtonKey, false);
            RunFrame();
        }
        MenuScreen_Instance* m_Paged = nullptr;
        SwipePager_Instance* m_Pager = nullptr;
    };
}

TEST_F(SwipePagerTest, OnlyASwipeOfMoreThan200PixelsPages)
{
    ASSERT_EQ(MenuHub_GetTopScreen(nullptr, nullptr), m_Paged);
    const struct
    {
        float dx;
        const char* paged;  // null: nothing
    } cases[] = {{-200.0f, nullptr}, {-201.0f, "paged next"}, {200.0f, nullptr}, {201.0f, "paged previous"}, {0.0f, nullptr}};
    for (const auto& item : cases)
    {
        Swipe(item.dx);
        const std::vector<std::string> expected = item.paged != nullptr ? std::vector<std::string>{item.paged} : std::vector<std::string>{};
        EXPECT_EQ(TakeGameTestEvents(), expected) << item.dx;
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(SwipePagerTest, AHeldAxisPagesAtOnceThenEveryHalfSecondAndAtOnceAgainAfterLettingGo)
{
    constexpr int kLetterDKey = 100;  // the axis' positive key
    // One frame of real time with the key held or not; the pages it made.
    const auto frame = [&](bool held, double seconds) {
        m_Input->NewInputFrame();
        m_Input->SetKeyState(kLetterDKey, held);
        RunFrame(seconds);
        return TakeGameTestEvents().size();
    };
    ASSERT_EQ(frame(false, 0.2), 0u);
    // The key reaches the axis the pager reads in its frame or the next one: that many frames late.
    const size_t lag = frame(true, 0.2) == 1 ? 0 : 1;
    if (lag == 1)
    {
        ASSERT_EQ(frame(true, 0.2), 1u) << "the first page comes with the axis";
    }
    // Held on, 0.2 s a frame: the next pages at 0.6 and 1.2 s, none in the frames between.
    std::vector<size_t> pages;
    for (int i = 0; i < 6; ++i)
        pages.push_back(frame(true, 0.2));
    EXPECT_EQ(pages, (std::vector<size_t>{0, 0, 1, 0, 0, 1}));
    // Let go one frame of 0.1 s and held again: the page comes once the axis is back, 0.3 s or
    // less after the last one, not 0.5 s.
    EXPECT_EQ(frame(false, 0.1), 0u);
    size_t again = 0;
    for (size_t i = 0; i <= lag; ++i)
        again += frame(true, 0.1);
    EXPECT_EQ(again, 1u);
    EXPECT_EQ(frame(true, 0.1), 0u);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(SwipePagerTest, AScreenCoveredByAnotherIgnoresSwipes)
{
    MenuScreen_Instance* cover = NewScreen("CoverScreen");
    MenuHub_ShowScreen(nullptr, cover, 1, nullptr);
    ASSERT_EQ(MenuHub_GetTopScreen(nullptr, nullptr), cover);
    Swipe(-400.0f);
    EXPECT_TRUE(TakeGameTestEvents().empty());
}
