// The main menu over the menu root: the loading state (content hidden, navigation blocked, then
// the loading panel whose text cycles through one to five dots, never none), entering the menu
// proper (the dots stop, navigation comes back, the scene's object is told, the focus goes to the
// first entry), the menu list from the text table with its click actions and the extra button's
// links, the C-key hold (exactly 3.0 s resets nothing, the first frame past it resets the
// bindings; a shown message box keeps the timer at 0), opening with and without a controller, the
// info line with and without the platform services, and the news feed from a loopback server: five
// entries fill the rows and a row opens its link only when it is an http or https address, an
// empty array hides the panel, an answer that is no array of objects (or a failed request) shows
// the failure box, and a server that never answers times out after 10 s of real time, paused or not.
#include <gtest/gtest.h>
#include <httplib.h>
#include <condition_variable>
#include <memory>
#include <mutex>
#include "Game/Core/GameSession.h"
#include "Game/Core/GameVersion.h"
#include "Game/Core/OutsideLimits.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/StandInCalls.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Core/UiListBuilder.h"
#include "Game/Core/WebRequestRunner.h"
#include "Game/Menus/MainMenuScreen.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/WorldEntry.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Common/LoopbackHttpServer.h"
#include "tests/Game/Core/LoopbackDownloads.h"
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
    EXPECT_EQ(LoggedWith(kMainMenuNewsSkippedLog).size(), 1u) << "without platform services the news feed asks nobody";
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
        EXPECT_FALSE(Active(WidgetKit::GameObjectOf(m_Menu))) << "the selection replaces the menu " << mode;
        WorldSelectScreen_Back(worlds, nullptr);
        EXPECT_TRUE(Active(WidgetKit::GameObjectOf(m_Menu))) << "going back shows the menu again " << mode;
        UICameraStatics()->inputBlocked = 0;  // past the closing pause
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

namespace
{
    std::vector<std::string> s_OpenedLinks;
    void RecordOpenedLink(ManagedString* url) { s_OpenedLinks.push_back(Utf8(url)); }

    // The news panel of the scene: a status label over the news list (a grid with its list builder
    // and a row template whose three labels the entries' title, summary and date fill), the menu's
    // grid as the menu layout; a loopback server whose POST /news answers the test's status and
    // body and whose /silent never answers until the test ends; a session naming the address.
    class MainMenuNewsTest : public MainMenuScreenTest
    {
    protected:
        void SetUp() override
        {
            MainMenuScreenTest::SetUp();
            InstallLoopbackDownloads();
            RegisterInternalCallDouble<InternalCalls::Application_OpenURL>(&RecordOpenedLink);
            s_OpenedLinks.clear();
            m_Menu->newsPanel = NewObject("News", m_Menu->contentPanel);
            m_Menu->newsStatusLabel = Add<UILabel_Instance>(NewObject("NewsStatus", m_Menu->newsPanel), UILabel_Class);
            GameObject_Instance* list = NewObject("NewsList", m_Menu->newsPanel);
            Add<KitGrid_Instance>(list, KitGrid_Class);
            m_Menu->newsList = Add<UiListBuilder_Instance>(list, UiListBuilder_Class);
            GameObject_Instance* row = NewButton("NewsRow", list);
            m_Menu->newsList->rowTemplate = row;
            m_Menu->newsList->nameFormat = Text(kListDefaultNameFormat);
            const char* const keys[] = {kMainMenuNewsTitleKey, kMainMenuNewsSummaryKey, kMainMenuNewsDateKey};
            m_Menu->newsList->bindings = NewManagedArray(ArrayClassOf(&ListBinding_Class), 3);
            for (int32_t i = 0; i < 3; ++i)
            {
                auto* binding = static_cast<ListBinding_Instance*>(NewManagedObject(&ListBinding_Class));
                ListBinding_ctor(binding, nullptr);
                binding->key = Text(keys[i]);
                binding->target = NewObject(keys[i], row);
                Add<UILabel_Instance>(binding->target, UILabel_Class);
                ArrayStoreReference(m_Menu->newsList->bindings, i, binding);
            }
            m_Menu->menuLayout = WidgetKit::FindComponent<KitGrid_Instance>(m_Menu->listHolder, &KitGrid_Class);
            m_Server.Routes().Post("/news", [this](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Requests.push_back(request.body);
                response.status = m_Status;
                response.set_content(m_Body, "application/json");
            });
            m_Server.Routes().Post("/silent", [this](const httplib::Request&, httplib::Response& response) {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Released.wait(lock, [this] { return m_Release; });
                response.set_content("[]", "application/json");
            });
            m_Server.Start();
            ASSERT_TRUE(m_Server.IsRunning());
            AddSession(true, "");
            GameObject_SetActive(MenuObject(), 1, nullptr);
        }
        void TearDown() override
        {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Release = true;
            }
            m_Released.notify_all();
            WaitForLoopbackDownloads();
            RemoveLoopbackDownloads();
            InternalCalls::Application_OpenURL::slot.store(nullptr);
            MainMenuScreenTest::TearDown();
        }

        void Answer(int status, std::string body)
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Status = status;
            m_Body = std::move(body);
        }
        // The session's news address, then the start-up's call: the news routine on the screen.
        void StartNews(const char* path)
        {
            static_cast<GameSession_Instance*>(GameSessionStatics()->instance)->settings->newsAddress = path != nullptr ? Text(m_Server.URL(path).c_str()) : Text("");
            MainMenuScreen_StartRoutine(m_Menu, nullptr);
        }
        // The answer arrived (on the transfer's thread), then the frame that reads it.
        void Arrive()
        {
            WaitForLoopbackDownloads();
            RunFrame(kStep);
        }
        int32_t Rows() { return Transform_get_childCount(WidgetKit::TransformOf(m_Menu->newsList), nullptr); }
        GameObject_Instance* Row(int32_t i) { return WidgetKit::GameObjectOf(Transform_GetChild(WidgetKit::TransformOf(m_Menu->newsList), i, nullptr)); }
        std::string RowText(int32_t i, int32_t line)
        {
            GameObject_Instance* label = WidgetKit::GameObjectOf(Transform_GetChild(WidgetKit::TransformOf(Row(i)), line + 1, nullptr));
            return Label(WidgetKit::FindComponent<UILabel_Instance>(label, &UILabel_Class));
        }
        std::string BoxText() { return MenuObjectActive(WidgetKit::GameObjectOf(m_Box)) ? Label(m_Box->textLabel) : std::string("<no box>"); }
        std::string FailureTitle() { return Utf8(TextTable_Get(nullptr, Text(kTextNewsFailedTitle), 0, nullptr)); }

        LoopbackHttpServer m_Server;
        std::mutex m_Mutex;
        std::condition_variable m_Released;
        bool m_Release = false;
        int m_Status = 200;
        std::string m_Body = "[]";
        Lines m_Requests;
    };

    std::string NewsEntry(int i, const std::string& link)
    {
        const std::string n = std::to_string(i);
        return "{\"id\": \"" + n + "\", \"title\": \"Title " + n + "\", \"summary\": \"Summary " + n + "\", \"link\": \"" + link + "\", \"date\": \"Day " + n + "\"}";
    }
}

TEST_F(MainMenuNewsTest, FiveEntriesFillTheRowsAndARowOpensItsLinkOnlyForHttpOrHttps)
{
    const std::string links[] = {"https://news.invalid/0", "http://news.invalid/1", "https://news.invalid/2", "javascript:alert(1)", "HTTPS://NEWS.INVALID/4"};
    std::string body = "[";
    for (int i = 0; i < 5; ++i)
        body += (i > 0 ? ", " : "") + NewsEntry(i, links[i]);
    Answer(200, body + "]");
    StartNews("/news");
    EXPECT_TRUE(MenuObjectActive(WidgetKit::GameObjectOf(m_Menu->newsStatusLabel)));
    EXPECT_EQ(Label(m_Menu->newsStatusLabel), kMainMenuNewsLoadingText);
    Arrive();
    ASSERT_EQ(m_Requests.size(), 1u);
    EXPECT_EQ(m_Requests[0], std::string(kWebListFieldName1) + "=" + kMainMenuNewsFormValue + "&" + kWebListFieldName2 + "=vexel-run%2fios");
    ASSERT_EQ(Rows(), 5);
    for (int32_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Utf8(Object_get_name(Row(i), nullptr)), std::to_string(i));
        EXPECT_EQ(RowText(i, 0), "Title " + std::to_string(i));
        EXPECT_EQ(RowText(i, 1), "Summary " + std::to_string(i));
        EXPECT_EQ(RowText(i, 2), "Day " + std::to_string(i));
    }
    EXPECT_NE(m_Menu->newsLoaded, 0);
    EXPECT_TRUE(MenuObjectActive(m_Menu->newsPanel));
    EXPECT_FALSE(MenuObjectActive(WidgetKit::GameObjectOf(m_Menu->newsStatusLabel)));

    struct Case
    {
        int32_t row;
        Lines opened;
    };
    const Case cases[] = {
        {2, {links[2]}},  // the third of five
        {1, {links[1]}},
        {3, {}},  // javascript: stays in the game, with a warning
        {4, {links[4]}},  // the scheme in capitals is still https
    };
    UICameraStatics()->inputBlocked = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        s_OpenedLinks.clear();
        UICamera_Click(Row(c.row));
        EXPECT_EQ(s_OpenedLinks, c.opened);
    }
    EXPECT_EQ(LoggedWith(kMainMenuNewsLinkRefusedLog).size(), 1u);
    // A later start of the routine asks for nothing again.
    MainMenuScreen_StartRoutine(m_Menu, nullptr);
    RunFrame(kStep);
    EXPECT_EQ(LoopbackDownloadsStarted(), 1);
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(MainMenuNewsTest, AnEmptyArrayHidesTheNewsPanelAndTheStatusLabel)
{
    Answer(200, "[]");
    StartNews("/news");
    Arrive();
    EXPECT_EQ(Rows(), 0);
    EXPECT_NE(m_Menu->newsLoaded, 0);
    EXPECT_FALSE(MenuObjectActive(m_Menu->newsPanel));
    EXPECT_FALSE(MenuObjectActive(WidgetKit::GameObjectOf(m_Menu->newsStatusLabel)));
    EXPECT_EQ(BoxText(), "<no box>");
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(MainMenuNewsTest, AnAnswerThatIsNoArrayOfObjectsWithTextsOrAFailedRequestShowsTheFailureBox)
{
    struct Case
    {
        const char* name;
        int status;
        const char* body;
        std::string text;  // the box's text
    };
    const Case cases[] = {
        {"an object", 200, "{}", kWebListUnreadableText},
        {"broken JSON", 200, "[{\"title\": \"a\"", kWebListUnreadableText},
        {"an unrecognised word", 200, "[{\"title\": nonsense}]", kWebListUnreadableText},
        {"an array of numbers", 200, "[1, 2]", kWebListUnreadableText},
        {"a member that is no text", 200, "[{\"title\": 7}]", kWebListUnreadableText},
        {"an empty answer", 200, "", kWebListUnreadableText},
        {"a server error", 500, "[]", "500 Internal Server Error"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Answer(c.status, c.body);
        StartNews("/news");
        Arrive();
        EXPECT_EQ(BoxText(), c.text);
        EXPECT_EQ(Label(m_Box->titleLabel), FailureTitle());
        EXPECT_EQ(m_Menu->newsLoaded, 0);
        EXPECT_EQ(m_Menu->newsLinks->GetLength(), 0) << "no entry was taken";
        MenuHub_HideMessageBoxes(m_Hub, nullptr);
    }
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(MainMenuNewsTest, AServerThatNeverAnswersGivesTheFailureBoxAfterTenSecondsOfRealTimeAlsoWhenPaused)
{
    for (float scale : {1.0f, 0.0f})
    {
        SCOPED_TRACE(scale);
        time->SetTimeScale(scale);
        StartNews("/silent");
        const double start = ManualClock::Now();
        double shown = -1.0;
        for (int frame = 0; frame < 60 && shown < 0.0; ++frame)
        {
            RunFrame(kStep);
            if (BoxText() != "<no box>")
                shown = ManualClock::Now() - start;
        }
        EXPECT_GE(shown, double(kMainMenuNewsTimeout) - 1e-3);
        EXPECT_LE(shown, double(kMainMenuNewsTimeout) + kStep + 1e-3);
        EXPECT_EQ(BoxText(), "") << "an unfinished request has no error text";
        EXPECT_EQ(Label(m_Box->titleLabel), FailureTitle());
        MenuHub_HideMessageBoxes(m_Hub, nullptr);
    }
    time->SetTimeScale(1.0f);
    EXPECT_EQ(LoggedWith(kWebListTimedOutLog).size(), 2u);
}

TEST_F(MainMenuNewsTest, AnEmptyAddressRequestsNothingAndHidesThePanel)
{
    StartNews(nullptr);
    RunFrame(kStep);
    EXPECT_EQ(LoopbackDownloadsStarted(), 0);
    EXPECT_EQ(m_Requests.size(), 0u);
    EXPECT_FALSE(MenuObjectActive(m_Menu->newsPanel));
    EXPECT_EQ(GameObject_Find(nullptr, Text(kWebRequestRunnerObjectName), nullptr), nullptr);
    EXPECT_EQ(LoggedWith(kMainMenuNewsSkippedLog).size(), 1u);
}

TEST_F(MainMenuNewsTest, DestroyingTheRunnersObjectEndsTheRequestWithoutACallAndTheNextPostMakesANewRunner)
{
    Answer(200, "[" + NewsEntry(0, "https://news.invalid/0") + "]");
    StartNews("/news");
    MonoBehaviour_Instance* first = WebRequestRunnerStatics()->instance;
    ASSERT_TRUE(WidgetKit::Alive(first));
    Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(first), nullptr);
    Arrive();
    RunFrame(kStep);
    EXPECT_EQ(m_Menu->newsLoaded, 0);
    EXPECT_EQ(BoxText(), "<no box>");
    StartNews("/news");
    EXPECT_NE(WebRequestRunnerStatics()->instance, first);
    Arrive();
    EXPECT_NE(m_Menu->newsLoaded, 0);
    EXPECT_EQ(Errors(), Lines{});
}

// The answer's reading on its own: members by their keys (absent or null ones stay null, others
// are ignored), and every shape that is not an array of objects with text members refused.
TEST_F(MainMenuNewsTest, TheListReaderTakesTheFiveMembersAndRefusesEveryOtherShape)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool read;
        Lines fields;  // of the first entry: id, title, summary, link, date ("<null>" for none)
    };
    const Case cases[] = {
        {"all five", R"([{"id":"1","title":"t","summary":"s","link":"l","date":"d"}])", true, {"1", "t", "s", "l", "d"}},
        {"the third missing", R"([{"id":"1","title":"t","link":"l","date":"d","more":5}])", true, {"1", "t", "<null>", "l", "d"}},
        {"a null member", R"([{"id":null,"title":"t"}])", true, {"<null>", "t", "<null>", "<null>", "<null>"}},
        {"no elements", "[]", true, {}},
        {"an object", "{}", false, {}},
        {"a number element", "[{\"id\":\"1\"}, 2]", false, {}},
        {"a boolean member", R"([{"title":true}])", false, {}},
        {"a list member", R"([{"link":["x"]}])", false, {}},
        {"a text", "\"[]\"", false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ManagedList* entries = WebRequestRunner_ReadList(nullptr, Text(c.text), nullptr);
        ASSERT_EQ(entries != nullptr, c.read);
        if (entries == nullptr || c.fields.empty())
            continue;
        auto* entry = List_get_Item<WebListEntry_Instance*>(entries, 0);
        Lines fields;
        for (ManagedString* field : {entry->id, entry->title, entry->summary, entry->link, entry->date})
            fields.push_back(field != nullptr ? Utf8(field) : "<null>");
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(entry->extra, nullptr);
    }
}

// Hostile answers from the news address: nested 100,000 deep, 100,000 entries, a 10 MB title.
// Those past the game's bounds give the failure box at once and the menu goes on; an answer with
// more entries than the bound fills only the bound's rows.
TEST_F(MainMenuNewsTest, HostileAnswersAreRefusedOrCutBeforeRowsAreBuilt)
{
    std::string manyEntries = "[";
    for (int i = 0; i < 100000; ++i)
        manyEntries += R"({"title":"n"},)";
    manyEntries.back() = ']';
    // Commas between elements are optional: 100,000 entries within the size bound.
    std::string compactEntries = "[";
    for (int i = 0; i < 100000; ++i)
        compactEntries += "{}";
    compactEntries += "]";
    ASSERT_LT(compactEntries.size(), size_t(kOutsideAnswerMaxLength));
    const struct
    {
        const char* name;
        std::string body;
        int32_t rows;  // -1: the failure box
    } cases[] = {
        {"nested 100,000 deep", std::string(100000, '[') + std::string(100000, ']'), -1},
        {"100,000 entries", manyEntries, -1},
        {"a 10 MB title", R"([{"title":")" + std::string(10 * 1024 * 1024, 'T') + R"("}])", -1},
        {"100,000 compact entries", compactEntries, kOutsideListMaxEntries},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Answer(200, c.body);
        StartNews("/news");
        Arrive();
        if (c.rows < 0)
        {
            EXPECT_EQ(BoxText(), kWebListUnreadableText);
            EXPECT_EQ(m_Menu->newsLoaded, 0);
            MenuHub_HideMessageBoxes(m_Hub, nullptr);
        }
        else
        {
            EXPECT_EQ(BoxText(), "<no box>");
            EXPECT_EQ(Rows(), c.rows);
            EXPECT_EQ(m_Menu->newsLinks->GetLength(), c.rows);
        }
        m_Menu->newsLoaded = 0;
    }
    EXPECT_EQ(Errors(), Lines{});
}

// The reader's bounds on texts: longer ones end in the mark at the bound (a surrogate pair is
// never split), a link too long for the bound is dropped, an answer past the size bound refused.
TEST_F(MainMenuNewsTest, TheListReaderShortensLongTextsAndDropsALinkTooLong)
{
    const std::string title(kOutsideTitleMaxLength + 1, 't');
    const std::string summary(kOutsideSummaryMaxLength * 3, 's');
    const std::string link = "https://news.invalid/" + std::string(kOutsideLinkMaxLength, 'l');
    const std::string text = R"([{"id":"1","title":")" + title + R"(","summary":")" + summary + R"(","link":")" + link + R"(","date":"d"}])";
    ManagedList* entries = WebRequestRunner_ReadList(nullptr, Text(text.c_str()), nullptr);
    ASSERT_NE(entries, nullptr);
    auto* entry = List_get_Item<WebListEntry_Instance*>(entries, 0);
    const size_t mark = std::string(kOutsideShortenedMark).size();
    EXPECT_EQ(Utf8(entry->title), title.substr(0, kOutsideTitleMaxLength - mark) + kOutsideShortenedMark);
    EXPECT_EQ(Utf8(entry->summary), summary.substr(0, kOutsideSummaryMaxLength - mark) + kOutsideShortenedMark);
    EXPECT_EQ(entry->link, nullptr);
    EXPECT_EQ(Utf8(entry->date), "d");

    // A title whose cut falls inside a surrogate pair loses the whole pair.
    const std::string pairs = std::string(size_t(kOutsideTitleMaxLength - mark - 1), 'a') + "\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80";
    entries = WebRequestRunner_ReadList(nullptr, Text((R"([{"title":")" + pairs + R"("}])").c_str()), nullptr);
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(Utf8(List_get_Item<WebListEntry_Instance*>(entries, 0)->title), std::string(size_t(kOutsideTitleMaxLength - mark - 1), 'a') + kOutsideShortenedMark);

    const std::string large = "[" + std::string(size_t(kOutsideAnswerMaxLength), ' ') + "]";
    EXPECT_EQ(WebRequestRunner_ReadList(nullptr, Text(large.c_str()), nullptr), nullptr);
    EXPECT_EQ(Game::Shortened(nullptr, 4), nullptr);
}

// A news title with terminal controls (ESC, BEL) reaches the log through the engine's escape: the
// console gets their \xNN forms, while the row shows the title as it came.
TEST_F(MainMenuNewsTest, OutsideTextIsLoggedThroughTheEnginesEscape)
{
    Answer(200, R"([{"title":"\u001b[31mred\u0007 news"}])");
    StartNews("/news");
    Arrive();
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(RowText(0, 0), "\x1b[31mred\a news");
    const Lines arrived = LoggedWith(kMainMenuNewsArrivedLog);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_NE(arrived[0].find("\\x1B[31mred\\x07 news"), std::string::npos) << arrived[0];
    for (const std::string& line : LoggedWith(""))
        EXPECT_EQ(line.find_first_of("\x1b\a"), std::string::npos) << line;
}
