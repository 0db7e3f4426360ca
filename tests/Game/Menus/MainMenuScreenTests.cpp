// The main menu over the menu root: the loading state (content hidden, navigation blocked, then
// the loading panel whose text cycles through one to five dots, never none), entering the menu
// proper (the dots stop, navigation comes back, the scene's object is told, the focus goes to the
// first entry), the menu list from the text table with its click actions and the extra button's
// links, the C-key hold (exactly 3.0 s resets nothing, the first frame past it resets the
// bindings; a shown message box keeps the timer at 0), opening with and without a controller, and
// the info line with and without the platform services.
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/Core/GameVersion.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/StandInCalls.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Core/UiListBuilder.h"
#include "Game/Menus/MainMenuScreen.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/WorldEntry.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/Menus/MenuTestScene.h"
#include "tests/Game/Menus/WorldSelectTestScreen.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"

using namespace VexelEngine;
using ManagedTestText::Text;
using ManagedTestText::Utf8;

namespace
{
    using Lines = std::vector<std::string>;
    constexpr double kStep = 0.25;
    const std::string kVersionLine = std::string(kMainMenuVersionPrefix) + kGameVersionText;

    // The main menu under the screens root, inactive as the hub leaves its screens: the content
    // panel, the loading panel with its label, the info label, the menu list (a grid with its list
    // builder and an entry template whose label the entry text fills, also the list holder), the
    // extra button below it and the object told when the menu opens. The hub's main-menu slot names it.
    class MainMenuScreenTest : public MenuSceneTest
    {
    protected:
        void SetUp() override
        {
            MenuSceneTest::SetUp();
            LoadTexts();
            GameObject_Instance* object = NewObject("MainMenu", m_Screens);
            GameObject_SetActive(object, 0, nullptr);
            m_Menu = Add<MainMenuScreen_Instance>(object, MainMenuScreen_Class);
            m_Menu->contentPanel = NewObject("Content", object);
            m_Menu->loadingPanel = NewObject("Loading", object);
            GameObject_SetActive(m_Menu->loadingPanel, 0, nullptr);
            m_Menu->loadingLabel = Add<UILabel_Instance>(NewObject("LoadingText", m_Menu->loadingPanel), UILabel_Class);
            m_Menu->infoLabel = Add<UILabel_Instance>(NewObject("Info", m_Menu->contentPanel), UILabel_Class);
            GameObject_Instance* list = NewObject("MenuList", m_Menu->contentPanel);
            Add<KitGrid_Instance>(list, KitGrid_Class);
            m_Menu->listHolder = list;
            m_Menu->menuList = Add<UiListBuilder_Instance>(list, UiListBuilder_Class);
            GameObject_Instance* entry = NewButton("Entry", list);
            m_Menu->menuList->rowTemplate = entry;
            auto* binding = static_cast<ListBinding_Instance*>(NewManagedObject(&ListBinding_Class));
            ListBinding_ctor(binding, nullptr);
            binding->key = Text(kMainMenuEntryTextKey);
            binding->target = WidgetKit::GameObjectOf(Transform_GetChild(WidgetKit::TransformOf(entry), 0, nullptr));
            m_Menu->menuList->bindings = NewManagedArray(ArrayClassOf(&ListBinding_Class), 1);
            ArrayStoreReference(m_Menu->menuList->bindings, 0, binding);
            m_Extra = NewButton("Extra", m_Menu->contentPanel);
            m_Menu->extraButton = Nav(m_Extra);
            m_Entered = NewObject(kMainMenuEnteredObject, object);
            KitEventListener_Get(nullptr, m_Entered, nullptr)->onClick = NewGameTestClickCallback("entered");
            m_Hub->mainMenuScreen = m_Menu;
            TakeStandInCalls();
        }
        void TearDown() override
        {
            PlatformServices_SetImplementation(nullptr, nullptr, nullptr);
            if (WidgetKit::Alive(m_SessionObject))
                Object_DestroyImmediate(nullptr, m_SessionObject, nullptr);
            GameSessionStatics()->instance = nullptr;
            TakeStandInCalls();
            MenuSceneTest::TearDown();
        }

        // The game's texts, as the content builder writes its table.
        void LoadTexts()
        {
            std::string document = "<texts language=\"English\">\n";
            for (const GameTextEntry& entry : kGameTexts)
                document += std::string("  <text key=\"") + entry.key + "\">" + entry.text + "</text>\n";
            LoadTextTable(document + "</texts>\n");
        }

        // A session (its start-up off) with the platform services, when asked, naming the player.
        void AddSession(bool services, const char* playerName)
        {
            m_SessionObject = NewObject("Session", nullptr);
            auto* session = Add<GameSession_Instance>(m_SessionObject, GameSession_Class);
            Behaviour_set_enabled(session, 0, nullptr);
            GameSessionStatics()->instance = session;
            if (!services)
                return;
            auto* implementation = Add<ScriptedPlatformServices_Instance>(m_SessionObject, ScriptedPlatformServices_Class);
            implementation->available = 1;
            implementation->playerName = Text(playerName);
            PlatformServices_SetImplementation(nullptr, implementation, nullptr);
        }

        std::string Label(UILabel_Instance* label) { return Utf8(UILabel_get_text(label, nullptr)); }
        GameObject_Instance* MenuObject() { return WidgetKit::GameObjectOf(m_Menu); }
        int32_t Entries() { return Transform_get_childCount(WidgetKit::TransformOf(m_Menu->listHolder), nullptr); }
        GameObject_Instance* EntryAt(int32_t i) { return WidgetKit::GameObjectOf(Transform_GetChild(WidgetKit::TransformOf(m_Menu->listHolder), i, nullptr)); }
        void HoldC(bool down) { m_Input->SetKeyState(kMainMenuResetKey, down); }
        size_t Resets() const { return LoggedWith("the stored bindings were deleted").size(); }
        std::string BoxTitle() { return MenuObjectActive(WidgetKit::GameObjectOf(m_Box)) ? Label(m_Box->titleLabel) : std::string(); }

        MainMenuScreen_Instance* m_Menu = nullptr;
        GameObject_Instance* m_Extra = nullptr;
        GameObject_Instance* m_Entered = nullptr;
        GameObject_Instance* m_SessionObject = nullptr;
    };
}

TEST_F(MainMenuScreenTest, TheLoadingStateHidesTheContentBlocksNavigationThenShowsItsTextWithOneToFiveDots)
{
    MainMenuScreen_Open(m_Menu, nullptr);
    EXPECT_TRUE(Active(MenuObject()));
    EXPECT_EQ(Stack(), std::vector<MenuScreen_Instance*>{m_Menu}) << "the opening stacks it";
    EXPECT_FALSE(Active(m_Menu->contentPanel));
    EXPECT_NE(UICameraStatics()->inputBlocked, 0);
    EXPECT_FALSE(Active(m_Menu->loadingPanel)) << "the panel comes a frame later";
    RunFrame(kStep);
    ASSERT_TRUE(Active(m_Menu->loadingPanel));
    // The dots, one step a second: 1 to 5 and round again, never none.
    Lines texts = {Label(m_Menu->loadingLabel)};
    for (int i = 0; i < 4 * 12; ++i)
    {
        RunFrame(kStep);
        if (Label(m_Menu->loadingLabel) != texts.back())
            texts.push_back(Label(m_Menu->loadingLabel));
    }
    const Lines expected = {"Loading.", "Loading..", "Loading...", "Loading....", "Loading.....", "Loading.", "Loading..", "Loading...",
                            "Loading....", "Loading.....", "Loading.", "Loading..", "Loading..."};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(MainMenuScreenTest, EnteringTheMenuStopsTheDotsFreesNavigationTellsTheSceneAndFocusesTheFirstEntry)
{
    GameTestControllerNames() = {"Vexel Pad"};
    MainMenuScreen_Open(m_Menu, nullptr);
    RunFrame(kStep);
    MainMenuScreen_StartRoutine(m_Menu, nullptr);
    EXPECT_EQ(TakeStandInCalls(), Lines{"MainMenuScreen.NewsRoutine"}) << "the news feed is its own screen code's";
    ASSERT_EQ(Entries(), 4);
    TakeGameTestEvents();
    MainMenuScreen_EnterMainMenu(m_Menu, nullptr);
    EXPECT_EQ(UICameraStatics()->inputBlocked, 0);
    EXPECT_EQ(TakeGameTestEvents(), Lines{"entered clicked " + std::string(kMainMenuEnteredObject)});
    EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr), EntryAt(0));
    const std::string dots = Label(m_Menu->loadingLabel);
    for (int i = 0; i < 12; ++i)
        RunFrame(kStep);
    EXPECT_EQ(Label(m_Menu->loadingLabel), dots) << "the dots stop";
    EXPECT_EQ(Label(m_Menu->infoLabel), kVersionLine);
}

TEST_F(MainMenuScreenTest, TheMenuListHoldsFourEntriesFromTheTextTableWhoseWorldEntriesOpenTheirModesAndTheExtraButtonSitsBelowIt)
{
    MainMenuScreen_Open(m_Menu, nullptr);
    RunFrame(kStep);
    // The scene's transition has shown the content.
    GameObject_SetActive(m_Menu->contentPanel, 1, nullptr);
    MainMenuScreen_BuildMenuList(m_Menu, nullptr);
    ASSERT_EQ(Entries(), 4);
    const Lines captions = {Caption(EntryAt(0)), Caption(EntryAt(1)), Caption(EntryAt(2)), Caption(EntryAt(3))};
    EXPECT_EQ(captions, (Lines{"Play", "My worlds", "Options", "Achievements"}));
    // The first two open the world selection in list modes 0 and 1.
    WorldSelectScreen_Instance* worlds = NewWorldSelectTestScreen([this](const char* name, GameObject_Instance* parent) { return NewObject(name, parent); },
                                                                  m_Screens)
                                             .screen;
    m_Hub->worldSelectScreen = worlds;
    // The platform lists one world in every mode.
    AddSession(true, "Pilot");
    auto* services = static_cast<ScriptedPlatformServices_Instance*>(PlatformServicesStatics()->implementation);
    services->worlds = static_cast<ManagedList*>(NewManagedObject(&::ArrayList_Class));
    ArrayList_ctor(services->worlds, nullptr);
    ArrayList_Add(services->worlds, NewWorldEntry(), nullptr);
    UICameraStatics()->inputBlocked = 0;
    for (int32_t mode = 0; mode < 2; ++mode)
    {
        worlds->mode = 2;
        UICamera_Click(EntryAt(mode));
        EXPECT_EQ(worlds->mode, mode);
        EXPECT_TRUE(Active(WidgetKit::GameObjectOf(worlds))) << mode;
        EXPECT_EQ(MenuHub_GetTopScreen(nullptr, nullptr), worlds) << mode;
    }
    // The extra button is reached down from the last entry and leads back up to it.
    EXPECT_EQ(Nav(EntryAt(3))->onDown, m_Extra);
    EXPECT_EQ(m_Menu->extraButton->onUp, EntryAt(3));
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(MainMenuScreenTest, HoldingCForExactlyThreeSecondsResetsNothingAndTheFirstFramePastItResetsTheBindings)
{
    MainMenuScreen_Open(m_Menu, nullptr);
    RunFrame(kStep);
    HoldC(true);
    // Twelve frames of 0.25 s make exactly 3.0 s.
    for (int i = 0; i < 12; ++i)
        RunFrame(kStep);
    EXPECT_FLOAT_EQ(m_Menu->resetHoldTime, 3.0f);
    EXPECT_EQ(Resets(), 0u);
    EXPECT_EQ(BoxTitle(), "");
    RunFrame(kStep);
    EXPECT_EQ(Resets(), 1u) << "the first frame past 3.0 s";
    EXPECT_EQ(BoxTitle(), kMainMenuResetTitle);
    // The box on screen keeps the timer at 0 however long C stays down.
    for (int i = 0; i < 20; ++i)
    {
        RunFrame(kStep);
        ASSERT_EQ(m_Menu->resetHoldTime, 0.0f) << "frame " << i;
    }
    EXPECT_EQ(Resets(), 1u);
    // Dismissed while C is still held: another 3.0 s, then the reset again.
    MenuHub_HideMessageBoxes(m_Hub, nullptr);
    for (int i = 0; i < 12; ++i)
        RunFrame(kStep);
    EXPECT_EQ(Resets(), 1u);
    RunFrame(kStep);
    EXPECT_EQ(Resets(), 2u);
    // Letting go puts the timer back.
    MenuHub_HideMessageBoxes(m_Hub, nullptr);
    RunFrame(kStep);
    HoldC(false);
    RunFrame(kStep);
    EXPECT_EQ(m_Menu->resetHoldTime, 0.0f);
}

TEST_F(MainMenuScreenTest, OpeningWithoutAControllerSwitchesToTouchAndHighlightsNothing)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> controllers;
        int32_t scheme;
        bool entryFocused;
    };
    const Case cases[] = {
        {"no joystick", {}, kKitSchemeTouch, false},
        {"a controller", {"Vexel Pad"}, kKitSchemeController, true},
    };
    MainMenuScreen_BuildMenuList(m_Menu, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameTestControllerNames() = c.controllers;
        UICameraStatics()->controlScheme = kKitSchemeController;
        MenuHub_SelectObject(nullptr, nullptr, nullptr);
        MainMenuScreen_Open(m_Menu, nullptr);
        EXPECT_EQ(UICameraStatics()->controlScheme, c.scheme);
        EXPECT_EQ(MenuHub_GetSelectedObject(nullptr, nullptr) == EntryAt(0), c.entryFocused);
        if (!c.entryFocused)
        {
            EXPECT_EQ(UICameraStatics()->selectedObject, nullptr);
        }
        GameObject_SetActive(MenuObject(), 0, nullptr);
        MenuHub_ShowScreen(nullptr, m_Menu, 0, nullptr);
    }
}

TEST_F(MainMenuScreenTest, TheInfoLineShowsTheNameWhenTheServicesGiveOneElseOnlyTheVersionWithOneWarning)
{
    struct Case
    {
        const char* name;
        bool session, services;
        const char* player;
        std::string line;
        size_t warnings;
    };
    const Case cases[] = {
        {"no session", false, false, "", kVersionLine, 1},
        {"services unavailable", true, false, "", kVersionLine, 1},
        {"a signed-in name", true, true, "Ada", "Ada" + std::string(kMainMenuNameSeparator) + kVersionLine, 0},
        {"no name", true, true, "", kVersionLine, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.session)
            AddSession(c.services, c.player);
        UILabel_set_text(m_Menu->infoLabel, Text("old"), nullptr);
        const size_t before = LoggedWith(kMainMenuNoServices).size();
        GameObject_SetActive(MenuObject(), 1, nullptr);
        EXPECT_EQ(Label(m_Menu->infoLabel), "old") << "the line is written a frame later";
        RunFrame(kStep);
        RunFrame(kStep);
        EXPECT_EQ(Label(m_Menu->infoLabel), c.line);
        EXPECT_EQ(LoggedWith(kMainMenuNoServices).size() - before, c.warnings);
        GameObject_SetActive(MenuObject(), 0, nullptr);
        PlatformServices_SetImplementation(nullptr, nullptr, nullptr);
        if (m_SessionObject != nullptr)
            Object_DestroyImmediate(nullptr, m_SessionObject, nullptr);
        m_SessionObject = nullptr;
        GameSessionStatics()->instance = nullptr;
    }
}

TEST_F(MainMenuScreenTest, TheNoticesShowTheirBoxesAndLastWhileTheBoxIsUpOrEndAtOnceWithNothingToTell)
{
    auto step = [](ManagedObjectHeader* routine) { return InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, routine) != 0; };
    GameObject_SetActive(MenuObject(), 1, nullptr);
    // The store's class set up first, as the start-up has it, so its statics stay as set here.
    StaticConstructorGuard(&SaveData_Class);
    struct Case
    {
        const char* name;
        bool update;  // the update notice, else the save-reset notice
        bool session, newer, skip, wiped;
        const char* title;  // the box left up, nullptr: none
    };
    const Case cases[] = {
        {"save data wiped", false, true, false, false, true, kTextDataWipedTitle},
        {"save data kept", false, true, false, false, false, nullptr},
        {"a newer version", true, true, true, false, false, kTextNoticeUpdateTitle},
        {"up to date", true, true, false, false, false, nullptr},
        {"skipped by the scene", true, true, true, true, false, nullptr},
        {"no session", true, false, true, false, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.session)
        {
            AddSession(false, "");
            static_cast<GameSession_Instance*>(GameSessionStatics()->instance)->updateAvailable = c.newer ? 1 : 0;
        }
        m_Menu->skipUpdateNotice = c.skip ? 1 : 0;
        SaveDataStatics()->dataWiped = c.wiped ? 1 : 0;
        ManagedObjectHeader* routine = c.update ? MainMenuScreen_UpdateNoticeRoutine(m_Menu, nullptr) : MainMenuScreen_SaveResetNoticeRoutine(m_Menu, nullptr);
        const bool running = step(routine);
        EXPECT_EQ(running, c.title != nullptr);
        EXPECT_EQ(BoxTitle(), c.title != nullptr ? Utf8(TextTable_Get(nullptr, Text(c.title), 0, nullptr)) : std::string());
        if (running)
        {
            EXPECT_TRUE(step(routine)) << "it waits while the box is up";
            MenuHub_HideMessageBoxes(m_Hub, nullptr);
            EXPECT_FALSE(step(routine)) << "and ends once it is gone";
        }
        if (m_SessionObject != nullptr)
            Object_DestroyImmediate(nullptr, m_SessionObject, nullptr);
        m_SessionObject = nullptr;
        GameSessionStatics()->instance = nullptr;
    }
    SaveDataStatics()->dataWiped = 0;
    EXPECT_EQ(Errors(), Lines{});
}
