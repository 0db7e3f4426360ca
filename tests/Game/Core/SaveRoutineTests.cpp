// The save routine on the game session against the scripted platform services: the snapshot
// handed over once and readable back, the cloud step only after a written snapshot and only when
// asked and usable, no write without platform services, and the store's own users (the session's
// toggle, the wipe key) starting saves.
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/Core/SaveData.h"
#include "Game/Services/PlatformServices.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;
    using Lines = std::vector<std::string>;

    std::vector<int32_t>& KilledProcesses()
    {
        static std::vector<int32_t> killed;
        return killed;
    }
    void RecordKill(int32_t processId) { KilledProcesses().push_back(processId); }

    class SaveRoutineTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            // The session reads the keys every frame.
            m_Input = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
            m_Input->SetDefaultValues();
            SetManagerInContext(kInputManager, m_Input);
            m_Holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(m_Holder, Text("Session"), nullptr);
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(m_Holder, TypeFromHandle(&GameSession_Class), nullptr));
            m_Services = static_cast<ScriptedPlatformServices_Instance*>(
                GameObject_AddComponent(m_Holder, TypeFromHandle(&ScriptedPlatformServices_Class), nullptr));
            m_Services->available = 1;
            m_Services->cloudAvailable = 1;
            m_Services->routineFrames = 1;
            PlatformServices_SetImplementation(nullptr, m_Services, nullptr);
            SaveData_Init(nullptr, nullptr);
            SaveData_ResetToDefaults(nullptr, nullptr);
            TakeGameTestEvents();
        }
        void TearDown() override
        {
            Object_DestroyImmediate(nullptr, m_Holder, nullptr);
            SetManagerInContext(kInputManager, nullptr);
            Object::DeleteObject(m_Input);
            GameSceneTest::TearDown();
        }
        // The platform's events over enough frames for both steps.
        Lines RunSave()
        {
            Lines events;
            for (int i = 0; i < 8; ++i)
            {
                RunFrame();
                for (const std::string& event : TakeGameTestEvents())
                    events.push_back(event);
            }
            return events;
        }

        InputManager* m_Input = nullptr;
        GameObject_Instance* m_Holder = nullptr;
        GameSession_Instance* m_Session = nullptr;
        ScriptedPlatformServices_Instance* m_Services = nullptr;
    };
}

TEST_F(SaveRoutineTest, StartSaveHandsTheSnapshotOverOnceAndSyncsOnlyWhenAsked)
{
    struct Case
    {
        const char* name;
        bool syncToCloud;
        bool cloudUsable;
        bool failPersist;
        int persists;
        int syncs;
    };
    const Case cases[] = {
        {"local only", false, true, false, 1, 0},
        {"with the cloud", true, true, false, 1, 1},
        {"cloud not usable", true, false, false, 1, 0},
        {"persist fails", true, true, true, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Services->persistCount = m_Services->cloudSyncCount = 0;
        m_Services->savedBytes = nullptr;
        m_Services->cloudAvailable = c.cloudUsable ? 1 : 0;
        m_Services->failPersist = c.failPersist ? 1 : 0;
        SaveData_SetLong(nullptr, Text(kSaveKeyBestScore[2]), int64_t(1) << 40, nullptr);
        SaveData_StartSave(nullptr, 0, c.syncToCloud ? 1 : 0, 0, nullptr);
        const Lines events = RunSave();
        EXPECT_EQ(m_Services->persistCount, c.persists);
        EXPECT_EQ(m_Services->cloudSyncCount, c.syncs);
        const bool synced = std::find(events.begin(), events.end(), "platform SyncCloudSave") != events.end();
        EXPECT_EQ(synced, c.syncs > 0) << "a failed persist starts no cloud step";
        if (c.syncs > 0)
        {
            // The cloud step waits until the snapshot was written.
            auto persisted = std::find(events.begin(), events.end(), "PersistSave ends");
            auto sync = std::find(events.begin(), events.end(), "platform SyncCloudSave");
            EXPECT_LT(persisted - events.begin(), sync - events.begin());
        }
        if (c.persists > 0)
        {
            ASSERT_NE(m_Services->savedBytes, nullptr);
            ManagedDictionary* back = SaveData_FromEntries(nullptr, SaveData_FromXml(nullptr, m_Services->savedBytes, nullptr), nullptr);
            ManagedObjectHeader* value = nullptr;
            ASSERT_EQ((Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(back, Text(kSaveKeyBestScore[2]), &value)), 1);
            EXPECT_EQ(*static_cast<int64_t*>(UnboxValue(value)), int64_t(1) << 40);
            EXPECT_EQ(Dictionary_get_Count(back), kSaveRegisteredKeyCount);
        }
    }
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(SaveRoutineTest, WithoutPlatformServicesASaveLogsOnceAndWritesNothing)
{
    m_Services->available = 0;
    SaveData_StartSave(nullptr, 0, 1, 1, nullptr);
    const Lines events = RunSave();
    EXPECT_EQ(events, Lines{"platform IsAvailable"});
    EXPECT_EQ(m_Services->persistCount, 0);
    EXPECT_EQ(LoggedWith("SaveData: no platform"), Lines{std::string("log: ") + kSaveNoPlatformMessage});
    // No implementation registered at all: the same.
    PlatformServices_SetImplementation(nullptr, nullptr, nullptr);
    SaveData_StartSave(nullptr, 0, 0, 0, nullptr);
    RunSave();
    EXPECT_EQ(LoggedWith("SaveData: no platform").size(), 2u);
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(SaveRoutineTest, TheChallengeIdIsStoredAndTheSessionsToggleSaves)
{
    GameSession_OnChallengeReceived(m_Session, NewDailyChallengeInfo(639351576000000000), nullptr);
    m_Session->pressureTouchOption = 1;
    GameSession_ToggleSetting(m_Session, nullptr);
    EXPECT_EQ(m_Session->pressureTouchOption, 0);
    RunSave();
    EXPECT_EQ(m_Services->persistCount, 1);
    EXPECT_EQ(SaveData_GetLong(nullptr, Text(kSaveKeyChallenge), 0, nullptr), 20828);
    EXPECT_EQ(SaveData_GetInt(nullptr, Text(kSaveKeyPressureTouch), -1, nullptr), 0);
    // A value other than 0 or 1 is stored again unchanged.
    m_Session->pressureTouchOption = 4;
    GameSession_ToggleSetting(m_Session, nullptr);
    EXPECT_EQ(SaveData_GetInt(nullptr, Text(kSaveKeyPressureTouch), -1, nullptr), 4);
    // The volumes go out as whole percentages and come back as fractions.
    m_Session->settings->musicVolume = 0.257f;
    GameSession_SyncVolumeSettings(m_Session, 1, nullptr);
    EXPECT_EQ(SaveData_GetInt(nullptr, Text(kSaveKeyMusicVolume), -1, nullptr), 25);
    m_Session->settings->musicVolume = 1.0f;
    GameSession_SyncVolumeSettings(m_Session, 0, nullptr);
    EXPECT_FLOAT_EQ(m_Session->settings->musicVolume, 0.25f);
}

TEST_F(SaveRoutineTest, QuitTellsThePlatformServicesAndEndsTheProcessThroughItsSeam)
{
    KilledProcesses().clear();
    SetProcessKillHook(&RecordKill);
    GameSession_Quit(m_Session, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), (Lines{"platform IsAvailable", "platform Shutdown"}));
    EXPECT_EQ(KilledProcesses(), std::vector<int32_t>{Process_get_Id(Process_GetCurrentProcess(nullptr, nullptr), nullptr)});
    // Without platform services the game quits all the same.
    PlatformServices_SetImplementation(nullptr, nullptr, nullptr);
    GameSession_Quit(m_Session, nullptr);
    EXPECT_EQ(KilledProcesses().size(), 2u);
    SetProcessKillHook(nullptr);
    EXPECT_EQ(LoggedWith(kQuitMessage).size(), 2u);
    EXPECT_EQ(Errors(), Lines{});
}
