// The game session on the engine's script passes: the state change reaching the screen controller,
// the sound player and the menu root in that order; pause (twice, resumed during a run, and the
// application pause with the prompt showing); the daily seed from the injected local date, the
// override and a challenge; the hidden key sequence, frame by frame through the input manager;
// the accessor; the save store's attach message answered by the session.
#include <gtest/gtest.h>
#include "Game/Core/AnalyticsTracker.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Core/StandInCalls.h"
#include "Game/Menus/MessageBox.h"
#include "Game/Menus/ProgressPanel.h"
#include "Game/Menus/RunHudScreen.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;
    using Lines = std::vector<std::string>;

    std::vector<bool>& ListenerPauses()
    {
        static std::vector<bool> pauses;
        return pauses;
    }
    void RecordListenerPause(ManagedBool value) { ListenerPauses().push_back(value != 0); }

    ManagedDateTime s_LocalDate{};
    ManagedDateTime SessionLocalDate() { return s_LocalDate; }

    GameObject_Instance* NewObject(const char* name)
    {
        auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(object, Text(name), nullptr);
        return object;
    }

    template<class T>
    T* Add(GameObject_Instance* object, ManagedClassRecord& klass)
    {
        return static_cast<T*>(GameObject_AddComponent(object, TypeFromHandle(&klass), nullptr));
    }

    // The click handler of the session tests' named objects: the event "clicked <name>".
    void SessionObjectClicked(void*, GameObject_Instance* clicked, const MethodRecord*)
    {
        AddGameTestEvent("clicked " + ManagedTestText::Utf8(Object_get_name(clicked, nullptr)));
    }
    ManagedClassRecord* const s_SessionClickParams[] = {&GameObject_Class};
    MethodRecord s_SessionObjectClicked = WithParameterClasses(MakeMethod<&SessionObjectClicked>("SessionObjectClicked", kMethodStatic), s_SessionClickParams);

    class GameSessionTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            m_Input = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
            m_Input->SetDefaultValues();
            SetManagerInContext(kInputManager, m_Input);
            RegisterInternalCallDouble<InternalCalls::AudioListener_set_pause>(&RecordListenerPause);
            RegisterInternalCallDouble<InternalCalls::Input_get_touchPressureSupported>(+[]() -> ManagedBool { return 0; });
            ListenerPauses().clear();
            m_SessionObject = NewObject("Session");
            m_Session = Add<GameSession_Instance>(m_SessionObject, GameSession_Class);
            ASSERT_NE(m_Session, nullptr);
        }
        void TearDown() override
        {
            for (GameObject_Instance* object : {m_SessionObject, m_MenuRoot})
                if (object != nullptr && WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            VEXEL_ICALL(Time_set_timeScale)(1.0f);
            SetManagerInContext(kInputManager, nullptr);
            Object::DeleteObject(m_Input);
            GameSceneTest::TearDown();
            TakeStandInCalls();
        }
        // The menu root with its hub, the in-run display screen, the loadout panel and the
        // level-up screen (active or not).
        MenuHub_Instance* AddMenuRoot(bool levelUpScreenActive = true)
        {
            m_MenuRoot = NewObject(kMenuRootObjectName);
            auto* hub = Add<MenuHub_Instance>(m_MenuRoot, MenuHub_Class);
            hub->runHud = Add<MonoBehaviour_Instance>(m_MenuRoot, RunHudScreen_Class);
            // The in-run display's pause panel, which its refresh clicks.
            GameObject_Instance* pausePanel = NewObject(kRunHudPauseTargetName);
            Transform_set_parent(WidgetKit::TransformOf(pausePanel), WidgetKit::TransformOf(m_MenuRoot), nullptr);
            KitEventListener_Get(nullptr, pausePanel, nullptr)->onClick = NewKitClickDelegate(nullptr, &s_SessionObjectClicked);
            hub->progressPanel = Add<MonoBehaviour_Instance>(m_MenuRoot, ProgressPanel_Class);
            GameObject_Instance* screen = NewObject(kLevelUpScreenName);
            Transform_set_parent(WidgetKit::TransformOf(screen), WidgetKit::TransformOf(m_MenuRoot), nullptr);
            GameObject_SetActive(screen, levelUpScreenActive ? 1 : 0, nullptr);
            // The in-run display's resume object, which answers the click the session sends.
            GameObject_Instance* resume = NewObject(kResumeTargetName);
            Transform_set_parent(WidgetKit::TransformOf(resume), WidgetKit::TransformOf(m_MenuRoot), nullptr);
            KitEventListener_Get(nullptr, resume, nullptr)->onClick = NewKitClickDelegate(nullptr, &s_SessionObjectClicked);
            // The message box, closed.
            GameObject_Instance* box = NewObject("SessionMessageBox");
            Transform_set_parent(WidgetKit::TransformOf(box), WidgetKit::TransformOf(m_MenuRoot), nullptr);
            hub->messageBox = Add<MessageBox_Instance>(box, MessageBox_Class);
            GameObject_SetActive(box, 0, nullptr);
            m_Session->menuRootObject = m_MenuRoot;
            m_Session->menuHub = hub;
            return hub;
        }
        // One frame with the key held down from its start, then one with it released.
        void PressKey(int32_t code)
        {
            m_Input->NewInputFrame();
            m_Input->SetKeyState(code, true);
            RunFrame();
            m_Input->NewInputFrame();
            m_Input->SetKeyState(code, false);
            RunFrame();
        }
        void PressKeys(const char* keys)
        {
            for (const char* c = keys; *c != '\0'; ++c)
                PressKey(int32_t(*c));
        }

        InputManager* m_Input = nullptr;
        GameObject_Instance* m_SessionObject = nullptr;
        GameObject_Instance* m_MenuRoot = nullptr;
        GameSession_Instance* m_Session = nullptr;
    };
}

TEST_F(GameSessionTest, AStateReachesTheScreenControllerTheSoundPlayerAndTheMenuRootInThatOrder)
{
    GameSession_SetState(m_Session, 1, nullptr);
    EXPECT_EQ(TakeStandInCalls(), Lines{}) << "without a screen controller, a sound player or a menu root";
    AddMenuRoot();
    auto* soundPlayer = Add<SoundPlayer_Instance>(m_SessionObject, SoundPlayer_Class);
    m_Session->soundPlayer = soundPlayer;
    MenuHub_Instance* hub = m_Session->menuHub;
    GameSession_SetState(m_Session, 1, nullptr);
    EXPECT_EQ(TakeStandInCalls(), Lines{}) << "the screen controller and the sound player are real";
    EXPECT_EQ(hub->mode, 1) << "the menu root took the state";
    // The sound player heard it: its first state change made its sources.
    EXPECT_NE(soundPlayer->initialised, 0);
    EXPECT_NE(soundPlayer->source1, nullptr);
    EXPECT_EQ(m_Session->state, 1);
}

TEST_F(GameSessionTest, PausingTwiceChangesNothingTheSecondTimeAndResumingARunRestoresTheTimeScale)
{
    AddMenuRoot();
    m_Session->state = 1;
    GameSession_SetPaused(m_Session, 1, nullptr);
    GameSession_SetPaused(m_Session, 1, nullptr);
    EXPECT_EQ(VEXEL_ICALL(Time_get_timeScale)(), 0.0f);
    EXPECT_EQ(ListenerPauses(), std::vector<bool>{true});
    EXPECT_EQ(GameSession_IsPaused(m_Session, nullptr), 1);
    // No craft yet: the loadout panel is not filled; the display's refresh clicked its pause panel.
    EXPECT_EQ(TakeStandInCalls(), Lines{});
    EXPECT_EQ(TakeGameTestEvents(), Lines{std::string("clicked ") + kRunHudPauseTargetName});
    GameSession_TogglePause(m_Session, nullptr);
    EXPECT_EQ(VEXEL_ICALL(Time_get_timeScale)(), 1.0f);
    EXPECT_EQ(ListenerPauses(), (std::vector<bool>{true, false}));
    EXPECT_EQ(TakeStandInCalls(), Lines{});
    EXPECT_EQ(TakeGameTestEvents(), Lines{std::string("clicked ") + kResumeTargetName});
    // In the menus the display is neither refreshed nor resumed.
    m_Session->state = 0;
    GameSession_SetPaused(m_Session, 1, nullptr);
    GameSession_SetPaused(m_Session, 0, nullptr);
    EXPECT_EQ(TakeStandInCalls(), Lines{});
    EXPECT_EQ(TakeGameTestEvents(), Lines{});
    EXPECT_EQ(ListenerPauses(), (std::vector<bool>{true, false, true, false}));
}

TEST_F(GameSessionTest, ReturningToTheForegroundDuringARunWithThePromptShowingStaysPaused)
{
    MenuHub_Instance* hub = AddMenuRoot();
    m_Session->state = 1;
    struct Case
    {
        const char* name;
        int32_t state;
        bool prompt;
        bool pausedAfterReturn;
        Lines calls;
        Lines clicks;
    };
    const std::string resume = std::string("clicked ") + kResumeTargetName;
    const std::string refresh = std::string("clicked ") + kRunHudPauseTargetName;
    const Case cases[] = {
        {"run with prompt", 1, true, true, {}, {refresh}},
        {"run without prompt", 1, false, false, {}, {refresh, resume}},
        {"menus with prompt", 0, true, false, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Session->state = c.state;
        GameObject_SetActive(WidgetKit::GameObjectOf(hub->messageBox), c.prompt ? 1 : 0, nullptr);
        GameSession_OnApplicationPause(m_Session, 1, nullptr);
        EXPECT_EQ(m_Session->paused, 1);
        EXPECT_EQ(MenuHub_IsOverlayOpen(nullptr, nullptr), 1) << "the overlay opens while the application is away";
        GameSession_OnApplicationPause(m_Session, 0, nullptr);
        EXPECT_EQ(MenuHub_IsOverlayOpen(nullptr, nullptr), 0);
        EXPECT_EQ(m_Session->paused != 0, c.pausedAfterReturn);
        EXPECT_EQ(TakeStandInCalls(), c.calls);
        EXPECT_EQ(TakeGameTestEvents(), c.clicks);
        GameSession_SetPaused(m_Session, 0, nullptr);
        TakeStandInCalls();
        TakeGameTestEvents();
    }
    EXPECT_EQ(LoggedWith("application pause"), (Lines{"log: GameSession: application pause True", "log: GameSession: application pause False",
                                                      "log: GameSession: application pause True", "log: GameSession: application pause False",
                                                      "log: GameSession: application pause True", "log: GameSession: application pause False"}));
}

TEST_F(GameSessionTest, TheDailySeedIsTheInjectedDayOfYearTheOverrideOrTheChallengesDay)
{
    DateTime_ctor_Parts(&s_LocalDate, 2028, 12, 31, 23, 0, 0, nullptr);
    SetGameLocalClock(&SessionLocalDate);
    EXPECT_EQ(GameSession_GetDailySeed(m_Session, nullptr), 366) << "the last day of a leap year";
    DateTime_ctor_Parts(&s_LocalDate, 2029, 1, 1, 0, 0, 0, nullptr);
    EXPECT_EQ(GameSession_GetDailySeed(m_Session, nullptr), 366) << "kept from the first use";
    m_Session->seedOverride = 5;
    EXPECT_EQ(GameSession_GetDailySeed(m_Session, nullptr), 5);
    m_Session->seedOverride = -1;
    // 2027-01-10 06:00 UTC, a Sunday: day 20828 since 1970.
    DailyChallengeInfo_Instance* challenge = NewDailyChallengeInfo(639351576000000000);
    EXPECT_EQ(challenge->dayNumber, 20828);
    EXPECT_EQ(challenge->weekdayIndex, 0) << "a Sunday";
    EXPECT_EQ(challenge->msUntilNextDay, 18 * 3600 * 1000);
    GameSession_OnChallengeReceived(m_Session, challenge, nullptr);
    EXPECT_EQ(GameSession_GetDailySeed(m_Session, nullptr), 20828);
    EXPECT_EQ(m_Session->challengeEndMs, 18 * 3600 * 1000);
    // A day number beyond 32 bits gives its low 32 bits.
    challenge->dayNumber = (int64_t(1) << 32) + 7;
    GameSession_OnChallengeReceived(m_Session, challenge, nullptr);
    EXPECT_EQ(GameSession_GetDailySeed(m_Session, nullptr), 7);
}

TEST_F(GameSessionTest, AWrongKeyInTheMiddleRestartsTheHiddenSequence)
{
    AddMenuRoot(true);
    ASSERT_EQ(std::string("glow"), std::string({char(kKeySequence[0]), char(kKeySequence[1]), char(kKeySequence[2]), char(kKeySequence[3])}));
    PressKeys("glxow");
    EXPECT_EQ(LoggedWith("hidden sequence"), Lines{}) << "x broke it; o and w alone do not finish it";
    PressKeys("glow");
    EXPECT_EQ(LoggedWith("hidden sequence"), Lines{std::string("log: ") + kKeySequenceMenuMessage});
    EXPECT_EQ(m_Session->keySequenceIndex, 0);
    m_Session->state = 1;
    PressKeys("gglow");
    EXPECT_EQ(LoggedWith("hidden sequence").size(), 1u) << "the second g restarted it and was not a first key itself";
    PressKeys("glow");
    EXPECT_EQ(LoggedWith("hidden sequence").back(), std::string("log: ") + kKeySequenceRunMessage);
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(GameSessionTest, TheSequenceDoesNothingInTheMenusWhileTheRequiredScreenIsInactive)
{
    AddMenuRoot(false);
    PressKeys("glow");
    EXPECT_EQ(LoggedWith("hidden sequence"), Lines{});
    EXPECT_EQ(m_Session->keySequenceIndex, 0);
}

TEST_F(GameSessionTest, GetInstanceFindsTheSessionAgainAfterItWasDestroyed)
{
    EXPECT_EQ(GameSession_GetInstance(nullptr, nullptr), m_Session);
    Object_DestroyImmediate(nullptr, m_SessionObject, nullptr);
    m_SessionObject = nullptr;
    EXPECT_EQ(GameSession_GetInstance(nullptr, nullptr), nullptr);
    m_SessionObject = NewObject("Session again");
    m_Session = Add<GameSession_Instance>(m_SessionObject, GameSession_Class);
    EXPECT_EQ(GameSession_GetInstance(nullptr, nullptr), m_Session);
    EXPECT_EQ(GameSession_GetSunProgress(m_Session, nullptr), 0.0f) << "no sky";
}

TEST_F(GameSessionTest, AttachingSaveDataTellsTheSessionWhichAppliesTheAnalyticsOption)
{
    SaveData_Init(nullptr, nullptr);
    ManagedDictionary* map = NewSaveValueMap();
    int32_t on = 1;
    Dictionary_set_Item<ManagedString*, ManagedObjectHeader*>(map, Text(kSaveKeyAnalytics), BoxValue(&::Int32_Class, &on));
    SaveData_Attach(nullptr, map, nullptr);
    EXPECT_EQ(AnalyticsTrackerStatics()->enabled, 1);
    EXPECT_EQ(Errors(), Lines{});
}
