// The small menu behaviours on the menu scene: a depth page group moving its pages' widgets
// between the two base depths (and a page's click selecting it), two key relays on the front
// screen relaying one press between them and none on a covered screen, the selection redirect
// passing the selection to its first usable target, and the keep-in-view scroller leaving touch
// and mouse selections alone.
#include <gtest/gtest.h>
#include "Game/Core/DepthPageGroup.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/KeepSelectedInView.h"
#include "Game/Core/MenuRelays.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "tests/Game/Menus/MenuTestScene.h"

using namespace VexelEngine;

namespace
{
    class MenuBehaviourTest : public MenuSceneTest
    {
    protected:
        // A page with a widget at each depth and a content object.
        DepthPage_Instance* NewPage(const char* name, std::initializer_list<int32_t> depths)
        {
            GameObject_Instance* object = NewObject(name, m_Root);
            auto* page = Add<DepthPage_Instance>(object, DepthPage_Class);
            int32_t i = 0;
            for (int32_t depth : depths)
                KitWidget_set_depth(Add<KitWidget_Instance>(NewObject((std::string(name) + std::to_string(i++)).c_str(), object), KitWidget_Class), depth,
                                    nullptr);
            page->content = NewObject((std::string(name) + "Content").c_str(), m_Root);
            DepthPage_Init(page, nullptr);
            return page;
        }
        static std::vector<int32_t> Depths(DepthPage_Instance* page)
        {
            std::vector<int32_t> depths;
            ManagedArray* widgets = GameObject_GetComponentsInChildren(WidgetKit::GameObjectOf(page), TypeFromHandle(&KitWidget_Class), 0, nullptr);
            for (int32_t i = 0; i < int32_t(widgets->GetLength()); ++i)
                depths.push_back(KitWidget_get_depth(ArrayElement<KitWidget_Instance*>(widgets, i), nullptr));
            return depths;
        }
        // One frame with the key down, one with it up, one more.
        void TapKey(int code)
        {
            for (bool down : {true, false, false})
            {
                m_Input->NewInputFrame();
                m_Input->SetKeyState(code, down);
                RunFrame();
            }
        }
    };
}

TEST_F(MenuBehaviourTest, TheGroupMovesTheChosenPageToTheSelectedBaseAndTheOthersToTheUnselectedOne)
{
    DepthPage_Instance* first = NewPage("First", {10, 12});
    DepthPage_Instance* second = NewPage("Second", {5});
    ASSERT_EQ(first->baseDepth, 10);
    auto* group = Add<DepthPageGroup_Instance>(NewObject("Group", m_Root), DepthPageGroup_Class);
    EXPECT_EQ(group->unselectedBaseDepth, -1);
    EXPECT_EQ(group->selectedBaseDepth, 2);
    EXPECT_EQ(group->selectedIndex, -1);
    group->pages = NewManagedArray(ArrayClassOf(&DepthPage_Class), 2);
    ArrayStoreReference(group->pages, 0, first);
    ArrayStoreReference(group->pages, 1, second);
    DepthPageGroup_LinkPages(group, nullptr);
    DepthPageGroup_Select(group, first, nullptr);
    EXPECT_EQ(Depths(first), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(Depths(second), (std::vector<int32_t>{-1}));
    EXPECT_TRUE(Active(first->content));
    EXPECT_FALSE(Active(second->content));
    // The second page's click (the kit's click message) selects it.
    UICameraStatics()->inputBlocked = 0;
    ASSERT_TRUE(UICamera_Click(WidgetKit::GameObjectOf(second)));
    EXPECT_EQ(Depths(first), (std::vector<int32_t>{-1, 1}));
    EXPECT_EQ(Depths(second), (std::vector<int32_t>{2}));
    EXPECT_FALSE(Active(first->content));
    EXPECT_TRUE(Active(second->content));
}

TEST_F(MenuBehaviourTest, TheGroupRestoresItsSelectedPageWhoseContentIsHidden)
{
    DepthPage_Instance* first = NewPage("First", {10});
    DepthPage_Instance* second = NewPage("Second", {20});
    auto* group = Add<DepthPageGroup_Instance>(NewObject("Group", m_Root), DepthPageGroup_Class);
    group->pages = NewManagedArray(ArrayClassOf(&DepthPage_Class), 2);
    ArrayStoreReference(group->pages, 0, first);
    ArrayStoreReference(group->pages, 1, second);
    group->selectedIndex = 1;
    DepthPageGroup_RestoreSelection(group, nullptr);
    EXPECT_EQ(Depths(second), (std::vector<int32_t>{20})) << "its content is shown: nothing to restore";
    GameObject_SetActive(second->content, 0, nullptr);
    DepthPageGroup_RestoreSelection(group, nullptr);
    EXPECT_EQ(Depths(second), (std::vector<int32_t>{2}));
    EXPECT_EQ(Depths(first), (std::vector<int32_t>{-1}));
    EXPECT_TRUE(Active(second->content));
}

TEST_F(MenuBehaviourTest, TwoRelaysOnOneKeyRelayOncePerPressAndACoveredScreenRelaysNothing)
{
    constexpr int kEscape = 27;
    constexpr int kLetterB = 98;
    InputBinder_DefineButtonOneKey(nullptr, ManagedTestText::Text("RelayBack"), ManagedTestText::Text("LetterB"), nullptr);
    InputBinder_Init(nullptr, nullptr);
    MenuScreen_Instance* front = NewScreen("Front");
    GameObject_SetActive(WidgetKit::GameObjectOf(front), 1, nullptr);
    ButtonKeyRelay_Instance* relays[2];
    for (int i = 0; i < 2; ++i)
    {
        GameObject_Instance* button = NewButton(i == 0 ? "BackA" : "BackB", WidgetKit::GameObjectOf(front));
        relays[i] = Add<ButtonKeyRelay_Instance>(button, ButtonKeyRelay_Class);
        EXPECT_EQ(relays[i]->keyCode, kEscape);
        relays[i]->bindingName = ManagedTestText::Text("RelayBack");
    }
    MenuHub_ShowScreen(nullptr, front, 1, nullptr);
    RunFrame();
    ASSERT_EQ(relays[0]->ownerScreen, front) << "found above the relay at its start";
    UICameraStatics()->inputBlocked = 0;
    // A touch player's front screen stays in the touch scheme on frames without a key.
    UICameraStatics()->controlScheme = kKitSchemeTouch;
    RunFrame();
    EXPECT_EQ(UICameraStatics()->controlScheme, kKitSchemeTouch);
    TakeGameTestEvents();
    const struct
    {
        int key;
        bool covered;
        size_t clicks;
    } cases[] = {{kEscape, false, 1}, {kLetterB, false, 1}, {kEscape, true, 0}};
    for (const auto& item : cases)
    {
        MenuScreen_Instance* cover = nullptr;
        if (item.covered)
        {
            cover = NewScreen("Cover");
            GameObject_SetActive(WidgetKit::GameObjectOf(cover), 1, nullptr);
            MenuHub_ShowScreen(nullptr, cover, 1, nullptr);
        }
        TapKey(item.key);
        const std::vector<std::string> events = TakeGameTestEvents();
        EXPECT_EQ(events.size(), item.clicks) << item.key << (item.covered ? " covered" : "");
        if (item.clicks == 1 && !events.empty())
        {
            EXPECT_TRUE(events[0] == "clicked BackA" || events[0] == "clicked BackB") << events[0];
        }
        if (item.clicks == 1)
        {
            EXPECT_EQ(UICameraStatics()->controlScheme, kKitSchemeController);
        }
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(MenuBehaviourTest, TheRedirectHandsTheSelectionToItsFirstLiveActiveTarget)
{
    GameObject_Instance* container = NewButton("Container", m_Root);
    auto* redirect = Add<SelectionRedirect_Instance>(container, SelectionRedirect_Class);
    GameObject_Instance* hidden = NewButton("Hidden", m_Root);
    GameObject_SetActive(hidden, 0, nullptr);
    GameObject_Instance* shown = NewButton("Shown", m_Root);
    redirect->targets = NewManagedArray(ArrayClassOf(&Component_Class), 3);
    ArrayStoreReference(redirect->targets, 0, WidgetKit::TransformOf(hidden));
    ArrayStoreReference(redirect->targets, 1, WidgetKit::TransformOf(shown));
    ArrayStoreReference(redirect->targets, 2, WidgetKit::TransformOf(container));
    SelectionRedirect_OnSelect(redirect, 0, nullptr);
    EXPECT_NE(MenuHub_GetSelectedObject(nullptr, nullptr), shown) << "a lost selection passes nothing on";
    MenuHub_SelectObject(nullptr, container, nullptr);
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), shown);
}

TEST_F(MenuBehaviourTest, KeepInViewScrollsOnlyForControllerNavigation)
{
    GameObject_Instance* view = NewObject("View", m_Root);
    Add<KitPanel_Instance>(view, KitPanel_Class)->baseClipRegion = Vector4{0.0f, 0.0f, 400.0f, 400.0f};
    Add<KitScrollView_Instance>(view, KitScrollView_Class)->movement = kKitArrangementVertical;
    auto* keeper = Add<KeepSelectedInView_Instance>(view, KeepSelectedInView_Class);
    GameObject_Instance* far = NewButton("Far", view);
    Add<KitWidget_Instance>(far, KitWidget_Class);
    Transform_set_localPosition(WidgetKit::TransformOf(far), Vector3{0.0f, -5000.0f, 0.0f}, nullptr);
    RunFrame();
    ASSERT_NE(keeper->scrollView, nullptr);
    const struct
    {
        int32_t scheme;
        bool scrolls;
    } cases[] = {{kKitSchemeTouch, false}, {kKitSchemeMouse, false}, {kKitSchemeController, true}};
    for (const auto& item : cases)
    {
        keeper->lastHandled = nullptr;
        UICameraStatics()->controlScheme = item.scheme;
        UICameraStatics()->selectedObject = far;
        KeepSelectedInView_Update(keeper, nullptr);
        EXPECT_EQ(keeper->lastHandled == far, item.scrolls) << item.scheme;
        auto* spring = WidgetKit::FindComponent<KitSpringPanel_Instance>(view, &KitSpringPanel_Class);
        EXPECT_EQ(spring != nullptr, item.scrolls) << item.scheme;
        if (spring != nullptr)
        {
            EXPECT_EQ(spring->target.x, 0.0f) << "a vertical view moves along y only";
            EXPECT_GT(spring->target.y, 1000.0f);
        }
    }
}
