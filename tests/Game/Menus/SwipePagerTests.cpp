// The swipe pager on the menu scene: a release more than 200 pixels left of the press pages
// forward, right of it back, exactly 200 pages nothing; a screen covered by another hears nothing.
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

TEST_F(SwipePagerTest, AScreenCoveredByAnotherIgnoresSwipes)
{
    MenuScreen_Instance* cover = NewScreen("CoverScreen");
    MenuHub_ShowScreen(nullptr, cover, 1, nullptr);
    ASSERT_EQ(MenuHub_GetTopScreen(nullptr, nullptr), cover);
    Swipe(-400.0f);
    EXPECT_TRUE(TakeGameTestEvents().empty());
}
