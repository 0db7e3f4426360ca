// The session's start-up on a fixed 1/60 s clock against the scripted platform services: the
// steps in order to the main menu no earlier than 4 s after the first (at once when they took
// longer) with the main worlds' score sync ended before step 8, the halt while the services have
// no ready state, the cloud copy only when the option allows it, the sky copied from its prefab
// at the origin (an error without its controller) and the start-up prefab copied once, the sound
// player with the menu music, the world lists and the built-in worlds from
// the resources, the device quality switches, the wipe switch, the folders under the persistent
// data path, and the update check asking nobody.
#include <algorithm>
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/SkyController.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Core/GameVersion.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/StandInCalls.h"
#include "Game/Core/UiListBuilder.h"
#include "Game/Core/WebRequestRunner.h"
#include "Game/Menus/MainMenuScreen.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Game/Effects/AntialiasingEffect.h"
#include "Game/Services/DailyChallengeInfo.h"
#include "Game/Effects/BloomEffect.h"
#include "Game/Effects/BloomOptimizedEffect.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/WorldDocument.h"
#include "Game/World/WorldEntry.h"
#include "Game/World/WorldFiles.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Camera/QualitySettingsBindings.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Mono/MonoScript.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/Core/LoopbackDownloads.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"
#include "tests/Game/World/WorldTestSupport.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;
    using Lines = std::vector<std::string>;

    constexpr double kFrame = 1.0 / 60.0;

    int s_CrashStarts = 0;
    int32_t s_Generation = 0;
    int32_t s_QualityLevel = 0;
    void CountCrashStart(ManagedString*, ManagedString*, ManagedString*) { ++s_CrashStarts; }
    int32_t StartupGeneration() { return s_Generation; }
    int32_t StartupQualityLevel() { return s_QualityLevel; }

    GameObject_Instance* NewStartupObject(const char* name, GameObject_Instance* parent = nullptr)
    {
        auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(object, Text(name), nullptr);
        if (parent != nullptr)
            Transform_set_parent(WidgetKit::TransformOf(object), WidgetKit::TransformOf(parent), nullptr);
        return object;
    }

    template<class T>
    T* AddTo(GameObject_Instance* object, ManagedClassRecord& klass)
    {
        return static_cast<T*>(GameObject_AddComponent(object, TypeFromHandle(&klass), nullptr));
    }

    class GameSessionStartupTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            m_Input = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
            m_Input->SetDefaultValues();
            SetManagerInContext(kInputManager, m_Input);
            RegisterInternalCallDouble<InternalCalls::CrashReporting_Init>(&CountCrashStart);
            RegisterInternalCallDouble<InternalCalls::Device_get_generation>(&StartupGeneration);
            RegisterInternalCallDouble<InternalCalls::QualitySettings_GetQualityLevel>(&StartupQualityLevel);
            s_CrashStarts = 0;
            s_Generation = 20;
            s_QualityLevel = 1;
            m_Resources = static_cast<ResourceManager*>(Object::Produce(kClassID_ResourceManager, 0, kMemBaseObject, kRegisterLocking));
            SetManagerInContext(kResourceManager, m_Resources);
            AddBuiltInWorldResources();
            m_Root = NewStartupObject("GameRoot");
            m_Services = AddTo<ScriptedPlatformServices_Instance>(NewStartupObject("Services", m_Root), ScriptedPlatformServices_Class);
            m_Services->available = 1;
            m_Services->readyState = NullableBool{1, 1};
            // The challenge the start-up asks for: a day's record (2026-12-20 00:00 UTC in ticks).
            m_Services->challenge = NewDailyChallengeInfo(639017280000000000LL);
            PlatformServices_SetImplementation(nullptr, m_Services, nullptr);
            // Holds the prefabs inactive, as a scene's prefab holder does.
            m_Prefabs = NewStartupObject("Prefabs", m_Root);
            GameObject_SetActive(m_Prefabs, 0, nullptr);
            SetGameSessionStartupEnabled(true);
            TakeGameTestEvents();
            TakeStandInCalls();
        }
        void TearDown() override
        {
            SetGameSessionStartupEnabled(false);
            for (const char* name : {kNamedObjectName, "StepRunner"})
                while (GameObject_Instance* made = GameObject_Find(nullptr, Text(name), nullptr))
                    Object_DestroyImmediate(nullptr, made, nullptr);
            if (WidgetKit::Alive(m_Root))
                Object_DestroyImmediate(nullptr, m_Root, nullptr);
            RegisterInternalCallDouble<InternalCalls::QualitySettings_GetQualityLevel>(&QualitySettingsBindings::GetQualityLevel);
            ManagedRuntimeSetCommandLine(0, nullptr);
            SetManagerInContext(kResourceManager, nullptr);
            Object::DeleteObject(m_Resources);
            for (TextAsset* asset : m_Assets)
                Object::DeleteObject(asset);
            for (::AudioClip* clip : m_Clips)
                Object::DeleteObject(clip);
            SetManagerInContext(kInputManager, nullptr);
            Object::DeleteObject(m_Input);
            GameSceneTest::TearDown();
            TakeStandInCalls();
        }

        // The menu root with its main menu (a loading panel with its label, an info label): the
        // start-up opens it at step 3, has it build its list at step 4 and enters it at the end.
        MainMenuScreen_Instance* AddMenuRoot()
        {
            GameObject_Instance* root = NewStartupObject(kMenuRootObjectName, m_Root);
            auto* hub = AddTo<MenuHub_Instance>(root, MenuHub_Class);
            GameObject_Instance* object = NewStartupObject("MainMenu", root);
            GameObject_SetActive(object, 0, nullptr);
            auto* menu = AddTo<MainMenuScreen_Instance>(object, MainMenuScreen_Class);
            menu->loadingPanel = NewStartupObject("Loading", object);
            GameObject_SetActive(menu->loadingPanel, 0, nullptr);
            menu->loadingLabel = AddTo<UILabel_Instance>(NewStartupObject("LoadingText", menu->loadingPanel), UILabel_Class);
            menu->infoLabel = AddTo<UILabel_Instance>(NewStartupObject("Info", object), UILabel_Class);
            GameObject_Instance* list = NewStartupObject("MenuList", object);
            menu->listHolder = list;
            menu->menuList = AddTo<UiListBuilder_Instance>(list, UiListBuilder_Class);
            menu->menuList->rowTemplate = NewStartupObject("Entry", list);
            hub->mainMenuScreen = menu;
            return menu;
        }
        // The session under the root; its Awake runs the command-line check, its Start (next frame)
        // the start-up.
        GameSession_Instance* AddSession()
        {
            m_Session = AddTo<GameSession_Instance>(NewStartupObject("GameSession", m_Root), GameSession_Class);
            return m_Session;
        }
        // Every built-in world of the main list but the left-out ones as a resource (an empty world each).
        void AddBuiltInWorldResources(const std::vector<std::string>& leftOut = {})
        {
            const std::string xml = WorldXmlText(NewWorldDocument(NewWorldData()));
            for (const char* id : WorldXml::kBuiltInWorldIds)
            {
                if (std::find(leftOut.begin(), leftOut.end(), id) != leftOut.end())
                    continue;
                auto* text = static_cast<TextAsset*>(Object::Produce(kClassID_TextAsset, 0, kMemBaseObject, kRegisterLocking));
                text->SetDefaultValues();
                text->AssignScript(EngineString(xml.c_str()));
                m_Assets.push_back(text);
                std::string path = std::string(kBuiltInWorldPrefix) + id;
                std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return char(std::tolower(c)); });
                m_Resources->AddResource(path.c_str(), text->GetInstanceID());
            }
        }
        AudioClip_Instance* Clip()
        {
            auto* clip = static_cast<::AudioClip*>(Object::Produce(::AudioClip::kClassID, 0, kMemBaseObject, kRegisterLocking));
            clip->SetDefaultValues();
            m_Clips.push_back(clip);
            return static_cast<AudioClip_Instance*>(ScriptingWrapperForInstanceID(clip->GetInstanceID(), 0));
        }
        double Now() const { return double(VEXEL_ICALL(Time_get_realtimeSinceStartup)()); }
        bool Ready() const { return GameSessionStatics()->isReady != 0; }
        bool Logs(const std::string& text) const { return !LoggedWith(text).empty(); }

        // Frames until the session is ready (at most the count); the real time of the frame that
        // made it ready, or -1.
        double RunUntilReady(int frames)
        {
            for (int i = 0; i < frames; ++i)
            {
                RunFrame(kFrame);
                if (Ready())
                    return Now();
            }
            return -1.0;
        }
        // The step numbers in the order their first log lines came, from the log line at the index.
        std::vector<int> StepOrder(size_t from = 0) const
        {
            std::vector<int> steps;
            for (size_t i = from; i < Logged().size(); ++i)
            {
                const std::string& line = Logged()[i];
                if (line.find(kStartupStepMessage) == std::string::npos)
                    continue;
                const int step = std::stoi(line.substr(line.find(kStartupStepMessage) + std::string(kStartupStepMessage).size()));
                if (steps.empty() || steps.back() != step)
                    steps.push_back(step);
            }
            return steps;
        }

        InputManager* m_Input = nullptr;
        ResourceManager* m_Resources = nullptr;
        GameObject_Instance* m_Root = nullptr;
        GameObject_Instance* m_Prefabs = nullptr;
        ScriptedPlatformServices_Instance* m_Services = nullptr;
        GameSession_Instance* m_Session = nullptr;
        std::vector<TextAsset*> m_Assets;
        std::vector<::AudioClip*> m_Clips;
    };
}

TEST_F(GameSessionStartupTest, TheMainMenuComesFourSecondsAfterTheFirstStepOrAtOnceWhenTheStepsTookLonger)
{
    struct Case
    {
        double stepsTake;  // how long the services hold their ready state back
        double readyAfter;  // from the first step
    };
    for (const Case& c : {Case{1.5, 4.0}, Case{5.0, 5.0}})
    {
        SCOPED_TRACE(c.stepsTake);
        m_Services->readyState = NullableBool{};
        const size_t logFrom = Logged().size();
        const size_t newsSkippedBefore = LoggedWith(kMainMenuNewsSkippedLog).size();
        InstallLoopbackDownloads();
        MainMenuScreen_Instance* menu = AddMenuRoot();
        AddSession();
        RunFrame(kFrame);
        ASSERT_TRUE(Logs(std::string(kStartupStepMessage) + "1:"));
        const double first = Now();
        while (Now() - first < c.stepsTake - 1e-6)
            RunFrame(kFrame);
        m_Services->readyState = NullableBool{1, 1};
        const double stepsDone = Now();
        const double ready = RunUntilReady(600);
        ASSERT_GT(ready, 0.0);
        // The remaining steps take a few frames; the wait brings the total to 4 s, to the frame.
        EXPECT_GE(ready - first, c.readyAfter - 1e-3);
        EXPECT_LE(ready - first, std::max(c.readyAfter, stepsDone - first) + 6 * kFrame);
        if (c.stepsTake > 4.0)
        {
            EXPECT_LE(ready - stepsDone, 6 * kFrame) << "no wait once 4 s have gone";
        }
        EXPECT_EQ(StepOrder(logFrom), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // The main menu showed its loading state from step 3 and was entered on the ready frame:
        // the kit's navigation is free again and the info line holds the version; its news
        // feed ran once, at step 4, and with the settings' empty news address asked nobody: no
        // request went out at all (the update check asks nobody either).
        EXPECT_TRUE(MenuObjectActive(WidgetKit::GameObjectOf(menu)));
        EXPECT_TRUE(MenuObjectActive(menu->loadingPanel));
        EXPECT_EQ(Utf8(UILabel_get_text(menu->loadingLabel, nullptr)).rfind(kMainMenuLoadingBase, 0), 0u);
        EXPECT_EQ(UICameraStatics()->inputBlocked, 0);
        RunFrame(kFrame);
        EXPECT_EQ(Utf8(UILabel_get_text(menu->infoLabel, nullptr)), std::string(kMainMenuVersionPrefix) + kGameVersionText);
        EXPECT_EQ(Utf8(m_Session->settings->newsAddress), "");
        EXPECT_EQ(LoggedWith(kMainMenuNewsSkippedLog).size() - newsSkippedBefore, 1u);
        EXPECT_EQ(LoopbackDownloadsStarted(), 0);
        EXPECT_EQ(GameObject_Find(nullptr, Text(kWebRequestRunnerObjectName), nullptr), nullptr);
        EXPECT_EQ(s_CrashStarts, 1);
        // The challenge is asked for once and its answer is the session's challenge; before it
        // (step 8) the main worlds' score sync has looked up each of the three worlds' bests
        // (no local best yet) and waited for every lookup to end.
        const Lines events = TakeGameTestEvents();
        EXPECT_EQ(std::count(events.begin(), events.end(), "platform LoadDailyChallenge"), 1);
        const auto challengeAt = std::find(events.begin(), events.end(), "platform LoadDailyChallenge");
        EXPECT_EQ(std::count(events.begin(), challengeAt, "platform LoadPlayerRank"), 3);
        EXPECT_EQ(std::count(events.begin(), challengeAt, "LoadPlayerRank ends"), 3);
        EXPECT_EQ(std::count(challengeAt, events.end(), "platform LoadPlayerRank"), 0);
        EXPECT_EQ(m_Session->challenge, m_Services->challenge);
        // The menu state is entered once, by the start-up's return to the menus.
        EXPECT_EQ(m_Session->state, 0);
        EXPECT_EQ(Errors(), Lines{});
        RemoveLoopbackDownloads();
        Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(m_Session), nullptr);
        Object_DestroyImmediate(nullptr, GameObject_Find(nullptr, Text(kMenuRootObjectName), nullptr), nullptr);
        ResetGameSessionStatics();
        ResetMenuHubStatics();
        while (GameObject_Instance* made = GameObject_Find(nullptr, Text(kNamedObjectName), nullptr))
            Object_DestroyImmediate(nullptr, made, nullptr);
        s_CrashStarts = 0;
        TakeGameTestEvents();
    }
}

// A run that a driving tool started before the menu step is left going: the main menu's loading
// state gives way to it (hidden, the kit's navigation free) and the menu proper is not entered.
TEST_F(GameSessionStartupTest, ARunAlreadyGoingHidesTheLoadingMainMenuAndSkipsEnteringIt)
{
    MainMenuScreen_Instance* menu = AddMenuRoot();
    AddSession();
    for (int i = 0; i < 600 && !Logs(std::string(kStartupStepMessage) + "6:"); ++i)
        RunFrame(kFrame);
    ASSERT_TRUE(MenuObjectActive(WidgetKit::GameObjectOf(menu))) << "the loading state shows";
    EXPECT_NE(UICameraStatics()->inputBlocked, 0);
    m_Session->state = 1;
    ASSERT_GT(RunUntilReady(600), 0.0);
    EXPECT_TRUE(Logs("a run is already going"));
    EXPECT_FALSE(MenuObjectActive(WidgetKit::GameObjectOf(menu)));
    EXPECT_EQ(UICameraStatics()->inputBlocked, 0);
    EXPECT_FALSE(Logs(kMainMenuEnteredLog));
    EXPECT_EQ(m_Session->state, 1);
}

TEST_F(GameSessionStartupTest, WithoutAReadyStateTheStartupHaltsAtStepFourAndAsksAgainEachFrame)
{
    m_Services->readyState = NullableBool{};
    AddSession();
    TakeGameTestEvents();
    for (int i = 0; i < 600; ++i)
        RunFrame(kFrame);
    EXPECT_FALSE(Ready());
    EXPECT_EQ(StepOrder(), (std::vector<int>{1, 2, 3}));
    const Lines events = TakeGameTestEvents();
    EXPECT_GE(std::count(events.begin(), events.end(), "platform GetReadyState"), 590);
    EXPECT_EQ(std::count(events.begin(), events.end(), "platform LoadLocalSave"), 0);
    // Without platform services at all it waits the same way.
    PlatformServices_SetImplementation(nullptr, nullptr, nullptr);
    for (int i = 0; i < 10; ++i)
        RunFrame(kFrame);
    EXPECT_FALSE(Ready());
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(GameSessionStartupTest, TheCloudCopyIsLoadedOnlyWhenAvailableAndTheOptionAllowsIt)
{
    struct Case
    {
        bool cloudAvailable;
        int32_t option;
        bool loadsCloud;
    };
    for (const Case& c : {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}})
    {
        SCOPED_TRACE(std::to_string(c.cloudAvailable) + " " + std::to_string(c.option));
        m_Services->cloudAvailable = c.cloudAvailable ? 1 : 0;
        // The player's option comes with the start-up copy, which the store has not attached yet
        // when the cloud step asks.
        SaveData_Init(nullptr, nullptr);
        SaveData_ResetToDefaults(nullptr, nullptr);
        SaveData_SetInt(nullptr, Text(kSaveKeySkipCloudLoad), c.option, nullptr);
        m_Services->localSave = SaveData_ToEntries(nullptr, SaveData_GetValues(nullptr, nullptr), nullptr);
        ResetSaveDataStatics();
        AddSession();
        ASSERT_GT(RunUntilReady(600), 0.0);
        const Lines events = TakeGameTestEvents();
        EXPECT_EQ(std::count(events.begin(), events.end(), "platform LoadCloudSave"), c.loadsCloud ? 1 : 0);
        EXPECT_EQ(std::count(events.begin(), events.end(), "platform LoadLocalSave"), 1);
        // The start-up writes nothing: no snapshot reaches the platform's save file.
        EXPECT_EQ(m_Services->persistCount, 0);
        EXPECT_EQ(m_Services->savedBytes, nullptr);
        Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(m_Session), nullptr);
        ResetGameSessionStatics();
        while (GameObject_Instance* made = GameObject_Find(nullptr, Text(kNamedObjectName), nullptr))
            Object_DestroyImmediate(nullptr, made, nullptr);
    }
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(GameSessionStartupTest, TheSoundPlayerIsMadeOnceUnderTheRootAndPlaysTheMenuMusic)
{
    GameObject_Instance* prefab = NewStartupObject("SoundPlayerPrefab", m_Prefabs);
    auto* template_ = AddTo<SoundPlayer_Instance>(prefab, SoundPlayer_Class);
    AudioClip_Instance* menuMusic = Clip();
    template_->menuMusic = menuMusic;
    template_->runMusic = Clip();
    GameSession_Instance* session = AddSession();
    session->soundPlayerPrefab = template_;
    ASSERT_GT(RunUntilReady(600), 0.0);
    auto* player = IsInst<SoundPlayer_Instance>(session->soundPlayer, &SoundPlayer_Class);
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player, template_);
    EXPECT_EQ(Transform_get_parent(WidgetKit::TransformOf(player), nullptr), WidgetKit::TransformOf(m_Root));
    ASSERT_TRUE(WidgetKit::Alive(player->source1));
    EXPECT_EQ(AudioSource_get_clip(player->source1, nullptr), menuMusic);
    // A second call keeps the one player.
    GameSession_CreateSoundPlayer(session, nullptr);
    EXPECT_EQ(session->soundPlayer, player);
}

TEST_F(GameSessionStartupTest, TheSceneSetUpCopiesTheSkyAtTheOriginWithItsRotationAndTheStartupPrefabOnce)
{
    // The sky's Init looks its sun up by tag (there is none here).
    if (TagManager* tags = GetTagManager(); tags != nullptr && tags->StringToTag(kSunTag) == -1)
        tags->RegisterTag(TagManager::kLastUserTag - 2, kSunTag);
    // A quarter turn about y (x, y, z, w).
    const Quaternion turned{0.0f, 0.70710677f, 0.0f, 0.70710677f};
    struct Case
    {
        const char* name;
        bool controller;  // the sky prefab's object holds a SkyController
    };
    for (const Case& c : {Case{"a sky prefab with its controller", true}, Case{"a sky prefab without a controller", false}})
    {
        SCOPED_TRACE(c.name);
        GameObject_Instance* skyObject = NewStartupObject("SkyPrefab", m_Prefabs);
        Component_Instance* skyTemplate = c.controller ? static_cast<Component_Instance*>(AddTo<SkyController_Instance>(skyObject, SkyController_Class))
                                                       : static_cast<Component_Instance*>(AddTo<SpawnedObject_Instance>(skyObject, SpawnedObject_Class));
        Transform_set_position(WidgetKit::TransformOf(skyObject), Vector3{5.0f, 6.0f, 7.0f}, nullptr);
        Transform_set_rotation(WidgetKit::TransformOf(skyObject), turned, nullptr);
        GameObject_Instance* startupObject = NewStartupObject("StartupPrefab", m_Prefabs);
        auto* startupTemplate = AddTo<SpawnedObject_Instance>(startupObject, SpawnedObject_Class);
        const size_t errorsBefore = Errors().size();
        GameSession_Instance* session = AddSession();
        session->skyPrefab = skyTemplate;
        session->startupPrefab = startupTemplate;
        ASSERT_GT(RunUntilReady(600), 0.0) << "a sky prefab without a controller does not stop the start-up";

        const Lines errors(Errors().begin() + long(errorsBefore), Errors().end());
        auto* sky = IsInst<SkyController_Instance>(session->sky, &SkyController_Class);
        if (c.controller)
        {
            ASSERT_NE(sky, nullptr);
            EXPECT_NE(static_cast<Component_Instance*>(sky), skyTemplate) << "the session's sky is the copy";
            EXPECT_NE(GameObject_get_activeInHierarchy(WidgetKit::GameObjectOf(sky), nullptr), 0);
            const Vector3 at = Transform_get_position(WidgetKit::TransformOf(sky), nullptr);
            EXPECT_EQ(at.x, 0.0f);
            EXPECT_EQ(at.y, 0.0f);
            EXPECT_EQ(at.z, 0.0f);
            const Quaternion rotation = Transform_get_rotation(WidgetKit::TransformOf(sky), nullptr);
            EXPECT_NEAR(rotation.y, turned.y, 1e-5f);
            EXPECT_NEAR(rotation.w, turned.w, 1e-5f);
            EXPECT_EQ(errors, Lines{});
        }
        else
        {
            EXPECT_EQ(sky, nullptr);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].rfind(kNoSkyPrefabMessage, 0), 0u) << errors[0];
        }
        // The start-up prefab is copied once, active, and the session keeps no copy of it.
        const std::string copyName = std::string("StartupPrefab") + "(Clone)";
        GameObject_Instance* copy = GameObject_Find(nullptr, Text(copyName.c_str()), nullptr);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, startupObject);
        Object_DestroyImmediate(nullptr, copy, nullptr);
        EXPECT_EQ(GameObject_Find(nullptr, Text(copyName.c_str()), nullptr), nullptr) << "one copy only";
        EXPECT_EQ(GameObject_get_activeSelf(startupObject, nullptr), 1) << "the prefab itself is left as it was";

        if (sky != nullptr)
            Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(sky), nullptr);
        for (GameObject_Instance* made : {skyObject, startupObject})
            Object_DestroyImmediate(nullptr, made, nullptr);
        Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(m_Session), nullptr);
        ResetGameSessionStatics();
        while (GameObject_Instance* named = GameObject_Find(nullptr, Text(kNamedObjectName), nullptr))
            Object_DestroyImmediate(nullptr, named, nullptr);
    }
}

TEST_F(GameSessionStartupTest, TheListsHoldElevenMainAndFiveDailyEntriesAndNineBuiltInWorldsLoad)
{
    GameSession_Instance* session = AddSession();
    ASSERT_GT(RunUntilReady(600), 0.0);
    ASSERT_NE(session->mainWorlds, nullptr);
    ASSERT_EQ(List_get_Count(session->mainWorlds), kMainWorldCount);
    ASSERT_EQ(List_get_Count(session->dailyWorlds), kDailyWorldCount);
    const ManagedBool debug = Debug_get_isDebugBuild(nullptr, nullptr);
    std::vector<std::string> builtIn;
    for (int32_t i = 0; i < kMainWorldCount; ++i)
    {
        auto* entry = List_get_Item<WorldEntry_Instance*>(session->mainWorlds, i);
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(Utf8(entry->location->fileName), WorldXml::kBuiltInWorldIds[i]);
        EXPECT_EQ(Utf8(entry->location->folder), kBuiltInWorldsFolder);
        EXPECT_NE(WorldEntry_IsMainCategory(nullptr, entry, nullptr), 0);
        if (entry->isBuiltIn != 0)
            builtIn.push_back(WorldXml::kBuiltInWorldIds[i]);
        if (i >= 5 && i <= 9)
        {
            EXPECT_EQ(entry->firstListFlag, debug);
        }
        // The first three entries are the scored worlds: their scores are kept, no other's.
        ManagedString* bestKey = nullptr;
        ManagedString* periodKey = nullptr;
        EXPECT_EQ(GameSession_GetScoreKeys(session, entry, &bestKey, &periodKey, nullptr) != 0, i < 3);
    }
    // Entries 5 and 11 are no built-in worlds; only the first three keep a leaderboard and entries 2
    // and 3 ask for an item.
    EXPECT_EQ(builtIn.size(), 9u);
    auto* second = List_get_Item<WorldEntry_Instance*>(session->mainWorlds, 1);
    EXPECT_EQ(Utf8(second->title), WorldXml::kBuiltInWorldIds[1]);
    EXPECT_EQ(second->requiredItem, 20);
    EXPECT_EQ(List_get_Item<WorldEntry_Instance*>(session->mainWorlds, 2)->requiredItem, 46);
    EXPECT_EQ(Utf8(List_get_Item<WorldEntry_Instance*>(session->mainWorlds, 9)->title),
              Utf8(List_get_Item<WorldEntry_Instance*>(session->mainWorlds, 3)->title));
    for (int32_t i = 0; i < kDailyWorldCount; ++i)
    {
        auto* entry = List_get_Item<WorldEntry_Instance*>(session->dailyWorlds, i);
        auto* main = List_get_Item<WorldEntry_Instance*>(session->mainWorlds, kDailyWorldEntries[i] - 1);
        EXPECT_EQ(Utf8(entry->location->fileName), Utf8(main->location->fileName));
        EXPECT_EQ(Utf8(entry->title), Utf8(main->title));
        EXPECT_EQ(Utf8(entry->description), "");
        EXPECT_EQ(entry->firstListFlag | entry->secondListFlag | entry->hasLeaderboard, 0);
        EXPECT_NE(entry->isBuiltIn, 0);
    }
    ASSERT_NE(session->builtInWorlds, nullptr);
    EXPECT_EQ(Dictionary_get_Count(session->builtInWorlds), 9);
    for (const std::string& id : builtIn)
    {
        WorldData_Instance* world = nullptr;
        EXPECT_NE((Dictionary_TryGetValue<ManagedString*, WorldData_Instance*>(session->builtInWorlds, Text(id.c_str()), &world)), 0) << id;
        EXPECT_NE(world, nullptr) << id;
    }
    EXPECT_TRUE(Logs(std::string(kBuiltInWorldsMessage) + "9"));
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(GameSessionStartupTest, AMissingBuiltInWorldIsLoggedAndLeftOutWhileTheRestLoad)
{
    // Every world but the third and the shared step world.
    SetManagerInContext(kResourceManager, nullptr);
    Object::DeleteObject(m_Resources);
    m_Resources = static_cast<ResourceManager*>(Object::Produce(kClassID_ResourceManager, 0, kMemBaseObject, kRegisterLocking));
    SetManagerInContext(kResourceManager, m_Resources);
    AddBuiltInWorldResources({WorldXml::kBuiltInWorldIds[2], WorldXml::kBuiltInWorldIds[4]});
    GameSession_Instance* session = AddSession();
    ASSERT_GT(RunUntilReady(600), 0.0) << "the start-up goes on to the menu";
    EXPECT_EQ(Dictionary_get_Count(session->builtInWorlds), 8);
    EXPECT_EQ(LoggedWith(kBuiltInWorldMissingMessage), Lines{std::string("warning: ") + kBuiltInWorldMissingMessage + WorldXml::kBuiltInWorldIds[2]});
    // The world files name both missing worlds.
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(GameSessionStartupTest, TheDeviceGenerationAndQualityLevelSwitchTheCameraRootsEffects)
{
    struct Case
    {
        int32_t generation;
        int32_t quality;
        bool first;
        bool second;
        bool typed;
    };
    const Case cases[] = {
        {17, 1, false, true, false},
        {17, 0, false, true, false},
        {18, 0, true, false, false},
        {18, 2, true, false, true},
    };
    GameSession_Instance* session = AddSession();
    GameObject_Instance* cameraRoot = NewStartupObject("CameraRoot", m_Root);
    auto* first = AddTo<Behaviour_Instance>(cameraRoot, BloomEffect_Class);
    auto* second = AddTo<Behaviour_Instance>(cameraRoot, BloomOptimizedEffect_Class);
    auto* typed = AddTo<Behaviour_Instance>(cameraRoot, AntialiasingEffect_Class);
    session->cameraRoot = cameraRoot;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.generation) + " at quality " + std::to_string(c.quality));
        s_Generation = c.generation;
        s_QualityLevel = c.quality;
        // Each case starts from the opposite of what it expects.
        Behaviour_set_enabled(first, c.first ? 0 : 1, nullptr);
        Behaviour_set_enabled(second, c.second ? 0 : 1, nullptr);
        Behaviour_set_enabled(typed, c.typed ? 0 : 1, nullptr);
        GameSession_ApplyDeviceQuality(session, nullptr);
        EXPECT_EQ(Behaviour_get_enabled(first, nullptr) != 0, c.first);
        EXPECT_EQ(Behaviour_get_enabled(second, nullptr) != 0, c.second);
        EXPECT_EQ(Behaviour_get_enabled(typed, nullptr) != 0, c.typed);
    }
    // A camera root without the components, or none at all, is left alone.
    session->cameraRoot = NewStartupObject("BareCameraRoot", m_Root);
    GameSession_ApplyDeviceQuality(session, nullptr);
    session->cameraRoot = nullptr;
    GameSession_ApplyDeviceQuality(session, nullptr);
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(GameSessionStartupTest, TheWipeSwitchLeavesOnlyTheBindersAndTheKitsPreferences)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> arguments;
        bool wipes;
    };
    const Case cases[] = {
        {"with the switch", {"vexel-player", "-frames", "300", kWipeSwitch}, true},
        {"without it", {"vexel-player", "-frames", "300"}, false},
        {"a switch with a suffix is no switch", {"vexel-player", "-wipe-preferences-now"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetGameTestIntPref("StaleGameValue", 7);
        SetGameTestIntPref(kSaveKeyMusicVolume, 5);
        ManagedRuntimeSetCommandLine(int(c.arguments.size()), c.arguments.data());
        const size_t wipeLines = LoggedWith(kWipeSwitchMessage).size();
        const size_t commandLines = LoggedWith(kCommandLineMessage).size();
        const int deletesBefore = GameTestPrefsDeleteAllCount();
        AddSession();
        EXPECT_EQ(GameTestPrefsDeleteAllCount() - deletesBefore, c.wipes ? 1 : 0);
        ASSERT_GT(RunUntilReady(600), 0.0);
        const std::vector<std::string> keys = GameTestPrefKeys();
        const bool staleKept = std::find(keys.begin(), keys.end(), "StaleGameValue") != keys.end();
        EXPECT_EQ(staleKept, !c.wipes);
        if (c.wipes)
        {
            for (const std::string& key : keys)
                EXPECT_TRUE(key.rfind("Input", 0) == 0 || key == kControlsLayoutPrefKey || key.rfind("WidgetKit.", 0) == 0) << key;
        }
        EXPECT_EQ(LoggedWith(kWipeSwitchMessage).size() - wipeLines, c.wipes ? 1u : 0u);
        EXPECT_EQ(LoggedWith(kCommandLineMessage).size() - commandLines, 1u);
        Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(m_Session), nullptr);
        ResetGameSessionStatics();
        while (GameObject_Instance* made = GameObject_Find(nullptr, Text(kNamedObjectName), nullptr))
            Object_DestroyImmediate(nullptr, made, nullptr);
    }
}

TEST_F(GameSessionStartupTest, TheNewsSwitchSetsTheNewsAddressAndWithoutItTheAddressStaysEmpty)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> arguments;
        const char* address;
    };
    const Case cases[] = {
        {"with the switch", {"vexel-player", kNewsAddressSwitch, "http://127.0.0.1:9/news", "-frames", "3"}, "http://127.0.0.1:9/news"},
        {"the last one counts", {"vexel-player", kNewsAddressSwitch, "http://a.invalid/", kNewsAddressSwitch, "http://b.invalid/"}, "http://b.invalid/"},
        {"without it", {"vexel-player", "-frames", "3"}, ""},
        {"the switch without its value", {"vexel-player", kNewsAddressSwitch}, ""},
    };
    SetGameSessionStartupEnabled(false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ManagedRuntimeSetCommandLine(int(c.arguments.size()), c.arguments.data());
        AddSession();
        EXPECT_EQ(Utf8(m_Session->settings->newsAddress), c.address);
        Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(m_Session), nullptr);
        ResetGameSessionStatics();
    }
}

TEST_F(GameSessionStartupTest, TheWorldsFolderLiesUnderThePersistentDataPathAndIsTheWorldFilesRoot)
{
    GameSession_BuildWorldFolders(nullptr, nullptr);
    ManagedString* persistent = Application_get_persistentDataPath(nullptr, nullptr);
    ManagedString* root = Path_Combine(nullptr, persistent, Text(kGameRootFolderName), nullptr);
    EXPECT_EQ(Utf8(GameSession_GetGameRootFolder(nullptr, nullptr)), Utf8(root));
    EXPECT_EQ(Utf8(GameSessionStatics()->worldsFolder), Utf8(Path_Combine(nullptr, root, Text(kWorldsFolderName), nullptr)));
    EXPECT_EQ(GameSessionStatics()->worldsFolderCopy, GameSessionStatics()->worldsFolder);
    ASSERT_NE(WorldFilesStatics()->rootFolder, nullptr);
    EXPECT_EQ(Utf8(WorldFilesStatics()->rootFolder), Utf8(root));
}

TEST_F(GameSessionStartupTest, TheUpdateCheckAsksNobodyAndAReplyAboveTheVersionMarksAnUpdate)
{
    GameSession_Instance* session = AddSession();
    // The address is empty: the routine ends in its first step with the check done and no update.
    MonoBehaviour_StartCoroutine(session, GameSession_CheckForUpdateRoutine(session, nullptr), nullptr);
    EXPECT_NE(session->updateCheckDone, 0);
    EXPECT_EQ(session->updateAvailable, 0);
    struct Case
    {
        const char* reply;
        const char* error;
        bool available;
        bool logsVersion;
    };
    const Case cases[] = {
        {" 2.5 ", nullptr, true, false},
        {"1.0", nullptr, false, true},
        {"1e0", "", false, true},
        {"-3", nullptr, false, true},
        {"soon", nullptr, false, false},
        {"9.0", "404 Not Found", false, false},
        {nullptr, nullptr, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reply != nullptr ? c.reply : "<null>");
        session->updateAvailable = 0;
        session->updateCheckDone = 0;
        const size_t versionLines = LoggedWith(kUpToDateMessage).size();
        GameSession_ApplyUpdateReply(session, c.reply != nullptr ? Text(c.reply) : nullptr, c.error != nullptr ? Text(c.error) : nullptr, nullptr);
        EXPECT_EQ(session->updateAvailable != 0, c.available);
        EXPECT_NE(session->updateCheckDone, 0);
        EXPECT_EQ(LoggedWith(kUpToDateMessage).size() - versionLines, c.logsVersion ? 1u : 0u);
    }
}
