// The menu root's screen stack through MenuHub::ShowScreen (the pause screen kept out, a closed
// screen kept under a live one and dropped once it surfaces, a destroyed one dropped, a pushed
// screen hiding the one it replaces until it closes but never a screen it holds, the focus given back to the screen below) and its focus statics: selection under touch, the selection
// stack over dead and inactive entries, the input block on real time, the modal focus.
#include <gtest/gtest.h>
#include "Game/Core/Input/InputBinder.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Colliders.h"
#include "tests/Game/Menus/MenuTestScene.h"

using namespace VexelEngine;

namespace
{
    class MenuRootTest : public MenuSceneTest
    {
    protected:
        // A shown, pushed screen with one button as its remembered default.
        MenuScreen_Instance* Open(const char* name, GameObject_Instance** button = nullptr)
        {
            MenuScreen_Instance* screen = NewScreen(name);
            GameObject_Instance* control = NewButton((std::string(name) + "Button").c_str(), WidgetKit::GameObjectOf(screen));
            screen->defaultControl = control;
            MenuScreen_Show(screen);
            MenuScreen_Push(screen, nullptr);
            if (button != nullptr)
                *button = control;
            return screen;
        }
        void Close(MenuScreen_Instance* screen)
        {
            SetActive(screen, false);
            MenuScreen_Close(screen, nullptr);
        }
    };
}

TEST_F(MenuRootTest, ThePauseScreenAndAScreenClosedUnderALiveOneLeaveTheStackAlone)
{
    MenuScreen_Instance* pause = NewScreen("Pause");
    m_Hub->pauseScreen = pause;
    MenuHub_ShowScreen(nullptr, pause, 1, nullptr);
    EXPECT_TRUE(Stack().empty()) << "the pause screen is never stacked";

    MenuScreen_Instance* a = Open("A");
    MenuScreen_Instance* b = Open("B");
    MenuScreen_Instance* stray = NewScreen("Stray");
    MenuScreen_Close(stray, nullptr);
    EXPECT_EQ(Stack(), (std::vector<MenuScreen_Instance*>{a, b})) << "a screen not on the stack changes nothing";
    Close(a);
    EXPECT_EQ(Stack(), (std::vector<MenuScreen_Instance*>{a, b})) << "A stays under the live B";
}

TEST_F(MenuRootTest, ClosingTheTopPopsTheDeadAndInactiveScreensAndFocusesTheLiveOneBelow)
{
    GameObject_Instance* baseButton = nullptr;
    MenuScreen_Instance* base = Open("Base", &baseButton);
    MenuScreen_Instance* a = Open("A");
    MenuScreen_Instance* b = Open("B");
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), b->defaultControl);
    Close(a);
    Close(b);
    EXPECT_EQ(Stack(), std::vector<MenuScreen_Instance*>{base}) << "B and the inactive A both pop";
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), baseButton) << "the screen below A takes the focus";

    // A destroyed screen is dropped once it reaches the top.
    MenuScreen_Instance* doomed = Open("Doomed");
    MenuScreen_Instance* top = Open("Top");
    Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(doomed), nullptr);
    EXPECT_EQ(Stack().size(), 3u) << "still listed while covered";
    Close(top);
    EXPECT_EQ(Stack(), std::vector<MenuScreen_Instance*>{base});
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), baseButton);
}

TEST_F(MenuRootTest, APushedScreenReplacesTheOneBelowUntilItClosesAndABoxOrTheRunDisplayStaysUnder)
{
    GameObject_Instance* baseButton = nullptr;
    MenuScreen_Instance* base = Open("Base", &baseButton);
    MenuScreen_Instance* over = Open("Over");
    EXPECT_FALSE(MenuObjectActive(WidgetKit::GameObjectOf(base))) << "the replaced screen is neither drawn nor touched";
    EXPECT_TRUE(MenuObjectActive(WidgetKit::GameObjectOf(over)));

    // A box over the top screen leaves it drawn, and the one it replaced stays hidden.
    MenuHub_ShowMessageBox(m_Hub, ManagedTestText::Text("Title"), ManagedTestText::Text("Text"), 0, NewGameTestPressCallback("ok"), nullptr, nullptr, nullptr);
    EXPECT_TRUE(MenuObjectActive(WidgetKit::GameObjectOf(over))) << "a box covers, it does not replace";
    MessageBox_OnButtonA(m_Box, m_Box->buttonA, nullptr);
    TakeGameTestEvents();
    EXPECT_TRUE(MenuObjectActive(WidgetKit::GameObjectOf(over)));
    EXPECT_FALSE(MenuObjectActive(WidgetKit::GameObjectOf(base)));

    Close(over);
    EXPECT_TRUE(MenuObjectActive(WidgetKit::GameObjectOf(base))) << "closing the top brings back the screen it replaced";
    EXPECT_EQ(Stack(), std::vector<MenuScreen_Instance*>{base});
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), baseButton);

    // A screen closed while covered does not come back when the one over it closes.
    MenuScreen_Instance* middle = Open("Middle");
    MenuScreen_Instance* top = Open("Top");
    MenuScreen_Close(middle, nullptr);
    Close(top);
    EXPECT_FALSE(MenuObjectActive(WidgetKit::GameObjectOf(middle)));
    EXPECT_TRUE(MenuObjectActive(WidgetKit::GameObjectOf(base)));
    EXPECT_EQ(Stack(), std::vector<MenuScreen_Instance*>{base});

    // The run's display is shown and hidden by the run's states, never by a screen over it.
    MenuScreen_Instance* hud = Open("Hud");
    m_Hub->runHud = hud;
    MenuScreen_Instance* results = Open("Results");
    EXPECT_TRUE(MenuObjectActive(WidgetKit::GameObjectOf(hud)));
    Close(results);
    EXPECT_TRUE(MenuObjectActive(WidgetKit::GameObjectOf(hud)));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(MenuRootTest, AScreenHeldInsideTheOnePushedOverItStaysShownAndLeavesWithIt)
{
    MenuScreen_Instance* base = Open("Base");
    // The holder is active when its panel opens (as the results open their progress panel), and is
    // pushed after it.
    MenuScreen_Instance* holder = NewScreen("Holder");
    MenuScreen_Instance* held = NewScreen("Held");
    Transform_set_parent(WidgetKit::TransformOf(held), WidgetKit::TransformOf(holder), nullptr);
    MenuScreen_Show(holder);
    MenuScreen_Show(held);
    MenuScreen_Push(held, nullptr);
    EXPECT_FALSE(MenuObjectActive(WidgetKit::GameObjectOf(base)));
    MenuScreen_Push(holder, nullptr);
    EXPECT_TRUE(MenuObjectActive(WidgetKit::GameObjectOf(held))) << "the holder's push does not hide what it holds";
    EXPECT_FALSE(held->covered);

    // The holder hidden and closed: nothing of it stays shown, and the screen it replaced comes back.
    Close(holder);
    EXPECT_TRUE(MenuObjectActive(WidgetKit::GameObjectOf(base)));
    EXPECT_EQ(Stack(), std::vector<MenuScreen_Instance*>{base});
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(MenuRootTest, ABoxOverAScreenGivesItsSelectionBackWhenItCloses)
{
    GameObject_Instance* first = nullptr;
    MenuScreen_Instance* screen = Open("Screen", &first);
    GameObject_Instance* second = NewButton("Second", WidgetKit::GameObjectOf(screen));
    MenuHub_SelectObject(nullptr, second, nullptr);
    MenuHub_ShowMessageBox(m_Hub, ManagedTestText::Text("Title"), ManagedTestText::Text("Text"), 0, NewGameTestPressCallback("ok"), nullptr, nullptr, nullptr);
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), m_Box->buttonA);
    EXPECT_EQ(screen->defaultControl, second) << "the screen remembered what was selected";
    MessageBox_OnButtonA(m_Box, m_Box->buttonA, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), std::vector<std::string>{"ok pressed"});
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), second);
    EXPECT_EQ(Stack(), std::vector<MenuScreen_Instance*>{screen});
}

TEST_F(MenuRootTest, SelectingUnderTouchChangesNothingButClearingSwitchesToTheController)
{
    GameObject_Instance* button = NewButton("Lone", m_Root);
    UICameraStatics()->controlScheme = kKitSchemeTouch;
    MenuHub_SelectObject(nullptr, button, nullptr);
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), nullptr);
    EXPECT_EQ(UICameraStatics()->selectedObject, nullptr);
    EXPECT_EQ(UICameraStatics()->controlScheme, kKitSchemeTouch);
    MenuHub_SelectObject(nullptr, nullptr, nullptr);
    EXPECT_EQ(UICameraStatics()->controlScheme, kKitSchemeController);

    // A screen pushed under touch leaves the focus where it was.
    MenuHub_SelectObject(nullptr, button, nullptr);
    UICameraStatics()->controlScheme = kKitSchemeTouch;
    Open("Touched");
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), button);

    // The kit's hook: a live object without key navigation is no selection of the hub's.
    GameObject_Instance* plain = NewObject("Plain", m_Root);
    MenuHub_NoteSelection(nullptr, plain, nullptr);
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), nullptr);
    MenuHub_NoteSelection(nullptr, button, nullptr);
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), button);
}

TEST_F(MenuRootTest, PoppingASelectionSkipsTheDeadAndInactiveAndLeavesNoneOfThem)
{
    GameObject_Instance* live = NewButton("Live", m_Root);
    GameObject_Instance* inactive = NewButton("Inactive", m_Root);
    GameObject_Instance* dead = NewButton("Dead", m_Root);
    for (GameObject_Instance* object : {live, inactive, dead})
    {
        MenuHub_SelectObject(nullptr, object, nullptr);
        MenuHub_PushSelection(nullptr, nullptr);
    }
    GameObject_SetActive(inactive, 0, nullptr);
    Object_DestroyImmediate(nullptr, dead, nullptr);
    MenuHub_SelectObject(nullptr, nullptr, nullptr);
    MenuHub_PopSelection(nullptr, nullptr);
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), live);
    EXPECT_EQ(List_get_Count(MenuHubStatics()->selectionStack), 0);

    // An empty stack lets the top screen take its default control.
    GameObject_Instance* screenButton = nullptr;
    Open("Top", &screenButton);
    MenuHub_SelectObject(nullptr, nullptr, nullptr);
    MenuHub_PopSelection(nullptr, nullptr);
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), screenButton);
}

TEST_F(MenuRootTest, ARestartedInputBlockRunsOnRealTimeFromTheSecondCallAlsoWhenPaused)
{
    VEXEL_ICALL(Time_set_timeScale)(0.0f);
    MenuHub_RestartNamedCoroutine(m_Hub, 0.4f, nullptr);
    EXPECT_EQ(UICameraStatics()->inputBlocked, 1);
    RunFrame(0.1);
    MenuHub_RestartNamedCoroutine(m_Hub, 0.25f, nullptr);
    // 0.1 s after the first call: the first block would end at 0.4, the second at 0.35.
    struct Step
    {
        double seconds;
        bool blocked;
    };
    const Step steps[] = {{0.1, true}, {0.1, true}, {0.04, true}, {0.02, false}, {0.3, false}};
    double elapsed = 0;
    for (const Step& step : steps)
    {
        RunFrame(step.seconds);
        elapsed += step.seconds;
        EXPECT_EQ(UICameraStatics()->inputBlocked != 0, step.blocked) << elapsed << " s after the second call";
    }
    EXPECT_EQ(MenuHub_GetAxis(nullptr, ManagedTestText::Text(kKitHorizontalAxis), nullptr), 0.0f);
    VEXEL_ICALL(Time_set_timeScale)(1.0f);
}

TEST_F(MenuRootTest, ModalFocusClearsTheLinksAndDisablesTheOtherCollidersAndClearingRestoresExactlyThose)
{
    GameObject_Instance* control = NewButton("Modal", m_Root);
    GameObject_Instance* left = NewButton("Left", m_Root);
    GameObject_Instance* right = NewButton("Right", m_Root);
    GameObject_Instance* off = NewButton("AlreadyOff", m_Root);
    KitKeyNavigation_Instance* nav = Nav(control);
    nav->onLeft = left;
    nav->onRight = right;
    nav->onUp = off;
    auto collider = [](GameObject_Instance* object) { return WidgetKit::FindComponent<Collider_Instance>(object, &Collider_Class); };
    Collider_set_enabled(collider(off), 0, nullptr);

    MenuHub_SetModalFocus(m_Hub, control, nullptr);
    EXPECT_EQ(nav->onLeft, nullptr);
    EXPECT_EQ(nav->onRight, nullptr);
    EXPECT_EQ(nav->onUp, nullptr);
    EXPECT_EQ(nav->onDown, nullptr);
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), control);
    EXPECT_EQ(Collider_get_enabled(collider(control), nullptr), 1);
    EXPECT_EQ(Collider_get_enabled(collider(left), nullptr), 0);
    EXPECT_EQ(Collider_get_enabled(collider(right), nullptr), 0);

    MenuHub_ClearModalFocus(m_Hub, nullptr);
    EXPECT_EQ(nav->onLeft, left);
    EXPECT_EQ(nav->onRight, right);
    EXPECT_EQ(nav->onUp, off);
    EXPECT_EQ(nav->onDown, nullptr);
    EXPECT_EQ(Collider_get_enabled(collider(left), nullptr), 1);
    EXPECT_EQ(Collider_get_enabled(collider(right), nullptr), 1);
    EXPECT_EQ(Collider_get_enabled(collider(off), nullptr), 0) << "only the colliders it disabled come back";
    EXPECT_EQ(List_get_Count(m_Hub->disabledColliders), 0);
}

TEST_F(MenuRootTest, AStateChangeHidesTheModePanelAndClicksTheLeaveAndEnterObjects)
{
    for (const char* name : {kMenuLeaveMenusName, kMenuEnterMenusName, kMenuEnterRunName, kMenuLeaveRunName})
        NewButton(name, m_Root);
    GameObject_Instance* panel = NewObject("ModePanel", m_Root);
    m_Hub->modePanel = panel;
    m_Hub->previewMode = 0;
    MenuHub_OnGameStateChanged(m_Hub, 0, nullptr);
    MenuHub_OnGameStateChanged(m_Hub, 0, nullptr);
    EXPECT_FALSE(Active(panel));
    EXPECT_EQ(TakeGameTestEvents(), (std::vector<std::string>{std::string("clicked ") + kMenuEnterMenusName, std::string("clicked ") + kMenuLeaveMenusName,
                                                              std::string("clicked ") + kMenuEnterMenusName}))
        << "the same state twice still leaves and enters";
    // Without a session, a changed preview mode applies on the next frame.
    m_Hub->previewMode = 1;
    RunFrame();
    EXPECT_EQ(m_Hub->mode, 1);
    EXPECT_EQ(TakeGameTestEvents(), (std::vector<std::string>{std::string("clicked ") + kMenuLeaveMenusName, std::string("clicked ") + kMenuEnterRunName}));
}

TEST_F(MenuRootTest, TheSubmitKeysFollowTheConfirmBindingAndABindingWithoutKeysKeepsTheKitsOwn)
{
    auto* camera = Add<UICamera_Instance>(m_Root, UICamera_Class);
    MenuHub_StartSubmitKeySync(m_Hub, nullptr);
    RunFrame();
    RunFrame();
    EXPECT_EQ(camera->submitKey0, kKitDefaultSubmitKey0) << "no confirm binding: the kit's keys stay, not key 0";
    EXPECT_EQ(camera->submitKey1, kKitDefaultSubmitKey1);

    InputBinder_DefineButtonTwoKeys(nullptr, ManagedTestText::Text(kMenuConfirmBinding), InputBinder_KeyName(nullptr, 32, nullptr),
                                    InputBinder_KeyName(nullptr, 9, nullptr), nullptr);
    MenuHub_StartSubmitKeySync(m_Hub, nullptr);
    EXPECT_EQ(camera->submitKey0, kKitDefaultSubmitKey0) << "one frame later";
    RunFrame();
    RunFrame();
    EXPECT_EQ(camera->submitKey0, 32);
    EXPECT_EQ(camera->submitKey1, 9);
}
