// The session's world loading and run flow on the engine's script passes: a world loaded behind
// the buttonless box and its run started (statistics, flash, run record); the run's end, replay
// and the way back to the menus; loads that find no world; the daily world chosen by the seed;
// the detour and its return one region further on. Coroutines advance on a virtual clock.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/SkyController.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Menus/MessageBox.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Game/World/ColorData.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/PlayerCraftItems.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/PatternData.h"
#include "Game/World/PatternSet.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/WorldController.h"
#include "Game/World/WorldData.h"
#include "Game/World/WorldDocument.h"
#include "Game/World/WorldEntry.h"
#include "Game/World/WorldFiles.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Mono/ScriptBindings/AssetScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/DebugScriptBindings.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Light.h"
#include "ScriptApi/Text/TextClasses.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/Core/Input/InputBinderScene.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/Menus/WorldSelectTestScreen.h"
#include "tests/Game/World/CraftPrefabSupport.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;
    using Lines = std::vector<std::string>;

    constexpr const char* kHomeWorld = "HomeWorld";
    constexpr const char* kDailyIds[5] = {"Daily1", "Daily2", "Daily3", "Daily4", "Daily5"};

    // The levels a load asked the scene manager for ("<name> additive" or "<name> single"); the
    // test's build has none, so a built-in world plays from its data.
    Lines& RequestedLevels()
    {
        static Lines levels;
        return levels;
    }

    AsyncOperation_Instance* RecordLevelLoad(ManagedString* name, int32_t, ManagedBool additive, ManagedBool)
    {
        RequestedLevels().push_back(Game::Utf8(name) + (additive != 0 ? " additive" : " single"));
        return nullptr;
    }

    class GameSessionRunTest : public InputBinderSceneTest
    {
    protected:
        void SetUp() override
        {
            InputBinderSceneTest::SetUp();
            RequestedLevels().clear();
            RegisterInternalCallDouble<InternalCalls::SceneManager_LoadSceneAsyncNameIndexInternal>(&RecordLevelLoad);
            // The controls the run's craft reads.
            GameTestControllerNames() = {"[extended,wireless] joystick 1 by Vexel Pad"};
            ControlsManager_Init(nullptr, nullptr);
            m_Settings = static_cast<RenderSettings*>(Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
            SetManagerInContext(kRenderSettings, m_Settings);
            SaveData_Init(nullptr, nullptr);
            WorldFiles_SetRootFolder(nullptr, Text((std::string(std::getenv("TEST_TMPDIR") != nullptr ? std::getenv("TEST_TMPDIR") : "/tmp") + "/run-flow").c_str()), nullptr);

            GameObject_Instance* holder = NewObject("Session");
            m_Session = Add<GameSession_Instance>(holder, GameSession_Class);
            Behaviour_set_enabled(m_Session, 0, nullptr);
            GameSessionStatics()->instance = m_Session;
            m_Catalog = Add<ProgressionCatalog_Instance>(holder, ProgressionCatalog_Class);
            m_Session->progression = m_Catalog;
            m_Session->progress = NewPlayerProgress();
            ProgressionCatalog_InitProgress(m_Catalog, m_Session->progress, nullptr);

            // The title, the sky (with its sun), the sound player with menu music, the menu root's box.
            m_Session->worldTitleText = Add<TextMesh_Instance>(NewObject("WorldTitle"), TextMesh_Class);
            m_Sky = Add<SkyController_Instance>(NewObject("Sky"), SkyController_Class);
            Behaviour_set_enabled(m_Sky, 0, nullptr);
            m_Sky->sunLight = Add<Light_Instance>(NewObject("SunLight"), Light_Class);
            m_Session->sky = m_Sky;
            m_Session->sunStartAngle = 20.0f;
            m_Session->sunEndAngle = 120.0f;
            m_Sound = Add<SoundPlayer_Instance>(NewObject("Sound"), SoundPlayer_Class);
            m_Sound->menuMusic = Clip();
            m_Sound->runMusic = Clip();
            m_Session->soundPlayer = m_Sound;
            GameObject_Instance* root = NewObject(kMenuRootObjectName);
            m_Hub = Add<MenuHub_Instance>(root, MenuHub_Class);
            GameObject_Instance* box = NewObject("RunMessageBox");
            Transform_set_parent(WidgetKit::TransformOf(box), WidgetKit::TransformOf(root), nullptr);
            m_Hub->messageBox = Add<MessageBox_Instance>(box, MessageBox_Class);
            GameObject_SetActive(box, 0, nullptr);
            m_Session->menuRootObject = root;
            m_Session->menuHub = m_Hub;

            // The world controller's prefab (off: the test moves nothing) and the craft it makes.
            GameObject_Instance* craftPrefab = NewObject("CraftPrefab");
            AddFlyableCraft(craftPrefab, [this](const char* name) { return NewObject(name); });
            m_Session->craftPrefabs = NewManagedArray(ArrayClassOf(&GameObject_Class), 1);
            ArrayElement<GameObject_Instance*>(m_Session->craftPrefabs, 0) = craftPrefab;
            auto* controller = Add<WorldController_Instance>(NewObject("ControllerPrefab"), WorldController_Class);
            Behaviour_set_enabled(controller, 0, nullptr);
            controller->stageSeconds = 15.0f;
            controller->introSeconds = 5.0f;
            m_Session->worldControllerPrefab = controller;

            ManagedClassRecord* const pair[] = {&::String_Class, &WorldData_Class};
            m_Session->builtInWorlds = static_cast<ManagedDictionary*>(CreateInstanceOfClass(MakeGenericClass(&Dictionary_Class, pair, 2)));
            m_Session->dailyWorlds = WidgetKit::NewList(&WorldEntry_Class);
            m_Home = AddBuiltIn(kHomeWorld);
            for (const char* id : kDailyIds)
            {
                AddBuiltIn(id);
                List_Add<WorldEntry_Instance*>(m_Session->dailyWorlds, Entry(id));
            }
            TakeGameTestEvents();
        }
        void TearDown() override
        {
            SetProgressWorldCounts(nullptr);
            RegisterInternalCallDouble<InternalCalls::Debug_get_isDebugBuild>(&DebugScriptBindings::get_isDebugBuild);
            RegisterInternalCallDouble<InternalCalls::SceneManager_LoadSceneAsyncNameIndexInternal>(&SceneManagerScriptBindings::LoadSceneAsyncNameIndexInternal);
            MonoBehaviour_StopAllCoroutines(m_Session, nullptr);
            GameSession_CleanupRun(m_Session, nullptr);
            if (m_Handle != 0)
                GCHandleFree(m_Handle);
            DestroyFlyableCraftMaterials();
            GameSessionStatics()->instance = nullptr;
            WorldControllerStatics()->current = nullptr;
            for (GameObject_Instance* object : m_Objects)
                if (WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            for (::AudioClip* clip : m_Clips)
                Object::DeleteObject(clip);
            SetManagerInContext(kRenderSettings, nullptr);
            Object::DeleteObject(m_Settings);
            InputBinderSceneTest::TearDown();
        }

        GameObject_Instance* NewObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            m_Objects.push_back(object);
            return object;
        }
        template<class T>
        static T* Add(GameObject_Instance* object, ManagedClassRecord& klass)
        {
            return static_cast<T*>(GameObject_AddComponent(object, TypeFromHandle(&klass), nullptr));
        }
        AudioClip_Instance* Clip()
        {
            auto* clip = static_cast<::AudioClip*>(Object::Produce(::AudioClip::kClassID, 0, kMemBaseObject, kRegisterLocking));
            clip->SetDefaultValues();
            m_Clips.push_back(clip);
            return static_cast<AudioClip_Instance*>(ScriptingWrapperForInstanceID(clip->GetInstanceID(), 0));
        }
        // A prepared world of two patterns under the id, named after it.
        WorldData_Instance* AddBuiltIn(const char* id)
        {
            WorldData_Instance* world = NewWorldData();
            world->world_name = Text(id);
            world->prepared = 1;
            world->ambientSpawns = 0;
            world->skyColor = NewColorData(100, 100, 100, 255);
            world->craft->max_speed = 600.0f;
            world->craft->speed_increase_per_region = 0.0f;
            for (int i = 0; i < 2; ++i)
            {
                PatternData_Instance* pattern = NewPatternData();
                pattern->definitionCounts = NewManagedArray(ArrayClassOf(&::Int32_Class), 0);
                List_Add<ManagedObjectHeader*>(world->patterns->items, pattern);
            }
            Dictionary_set_Item<ManagedString*, WorldData_Instance*>(m_Session->builtInWorlds, Text(id), world);
            return world;
        }
        // A built-in list entry for the world id (the value constructor asks the platform services).
        static WorldEntry_Instance* Entry(const char* id, bool builtIn = true)
        {
            WorldEntry_Instance* entry = NewWorldEntry();
            entry->title = Text(id);
            entry->location->fileName = Text(id);
            entry->location->folder = Text(kBuiltInWorldsFolder);
            entry->isBuiltIn = builtIn ? 1 : 0;
            return entry;
        }
        // A user entry under the root folder of user worlds.
        static WorldEntry_Instance* UserEntry(const char* id)
        {
            WorldEntry_Instance* entry = Entry(id, false);
            entry->location->folder = Text((Game::Utf8(WorldFilesStatics()->rootFolder) + "/Mine").c_str());
            return entry;
        }
        void Frames(int count, double seconds = 0.02)
        {
            for (int i = 0; i < count; ++i)
                RunFrame(seconds);
        }
        // Plays the home world (or the given entry) and lets the load finish.
        void PlayHome(WorldEntry_Instance* entry = nullptr)
        {
            ASSERT_NE(GameSession_PlayWorld(m_Session, entry != nullptr ? entry : Entry(kHomeWorld), nullptr, NewGameTestPressCallback("loaded"),
                                            NewGameTestPressCallback("failed"), nullptr),
                      nullptr);
            Frames(4);
            ASSERT_EQ(m_Session->state, 1);
        }
        bool BoxShown() { return GameObject_get_activeSelf(WidgetKit::GameObjectOf(m_Hub->messageBox), nullptr) != 0; }
        int64_t Stat(int32_t stat) { return ArrayElement<int64_t>(m_Session->progress->eventCounts, stat); }
        // Whether the sky holds a white screen colour request (the flash goes through the sky).
        bool SkyFlashedWhite()
        {
            const int32_t count = m_Sky->overrides != nullptr ? List_get_Count(m_Sky->overrides) : 0;
            for (int32_t i = 0; i < count; ++i)
            {
                auto* active = List_get_Item<ActiveOverride_Instance*>(m_Sky->overrides, i);
                ColorData_Instance* color = active->request != nullptr ? active->request->screencolor : nullptr;
                if (color != nullptr && color->r == 255 && color->g == 255 && color->b == 255)
                    return true;
            }
            return false;
        }
        PlayerCraft_Instance* Craft() { return static_cast<PlayerCraft_Instance*>(m_Session->craft); }
        // Sets the run's stage as the world controller does when a stage starts.
        void SetRegion(int32_t region)
        {
            WorldController_set_RegionIndex(m_Session->worldController, region, nullptr);
            Craft()->regionIndex = region;
        }
        // The error lines beside the craft's note that the test's menus hold no run display.
        Lines RunErrors() const
        {
            Lines kept;
            for (const std::string& line : Errors())
                if (line.rfind(kCraftNoHudMessage, 0) != 0)
                    kept.push_back(line);
            return kept;
        }

        RenderSettings* m_Settings = nullptr;
        GameSession_Instance* m_Session = nullptr;
        ProgressionCatalog_Instance* m_Catalog = nullptr;
        SkyController_Instance* m_Sky = nullptr;
        SoundPlayer_Instance* m_Sound = nullptr;
        // The hub's world selection screen, under the menu root.
        WorldSelectTestScreen AddWorldSelect()
        {
            auto make = [this](const char* name, GameObject_Instance* parent) {
                GameObject_Instance* object = NewObject(name);
                Transform_set_parent(WidgetKit::TransformOf(object), WidgetKit::TransformOf(parent), nullptr);
                return object;
            };
            WorldSelectTestScreen worlds = NewWorldSelectTestScreen(make, m_Session->menuRootObject);
            m_Hub->worldSelectScreen = worlds.screen;
            return worlds;
        }

        MenuHub_Instance* m_Hub = nullptr;
        WorldData_Instance* m_Home = nullptr;
        uint32_t m_Handle = 0;
        std::vector<GameObject_Instance*> m_Objects;
        std::vector<::AudioClip*> m_Clips;
    };
}

TEST_F(GameSessionRunTest, PlayWorldLoadsBehindTheButtonlessBoxAndStartsAFreshRun)
{
    WorldListView_Instance* list = AddWorldSelect().view;
    ASSERT_NE(GameSession_PlayWorld(m_Session, Entry(kHomeWorld), nullptr, NewGameTestPressCallback("loaded"), NewGameTestPressCallback("failed"), nullptr),
              nullptr);
    EXPECT_TRUE(BoxShown()) << "the box is up in the frame the load starts";
    EXPECT_EQ(m_Hub->messageBox->kind, kLoadingBoxKind);
    // A second load while this one runs starts nothing.
    EXPECT_EQ(GameSession_PlayWorld(m_Session, Entry(kDailyIds[0]), nullptr, NewGameTestPressCallback("second"), nullptr, nullptr), nullptr);
    EXPECT_EQ(LoggedWith(kLoadingBusyMessage).size(), 1u);
    Frames(4);
    EXPECT_FALSE(BoxShown());
    EXPECT_EQ(m_Session->state, 1);
    EXPECT_EQ(TakeGameTestEvents(), Lines{"loaded pressed"});
    EXPECT_EQ(m_Session->currentWorld, m_Home);
    // The load added the level named by the world id (the second load asked for nothing).
    EXPECT_EQ(RequestedLevels(), Lines{std::string(kHomeWorld) + " additive"});
    ASSERT_NE(m_Session->currentEntry, nullptr);
    EXPECT_EQ(Game::Utf8(m_Session->currentEntry->title), kHomeWorld) << "the scores are kept for the entry played";
    EXPECT_NE(GameObject_get_activeSelf(WidgetKit::GameObjectOf(m_Session->worldTitleText), nullptr), 0) << "the run starts at region 0";
    ASSERT_TRUE(WidgetKit::Alive(m_Session->worldController));
    ASSERT_NE(Craft(), nullptr);
    EXPECT_EQ(m_Sky->craft, Craft());
    // A fresh run: a new record at the craft's tier, statistics 6 and 21, the white flash, one run counted.
    const int32_t tier = PlayerCraft_GetCraftTier(nullptr, nullptr);
    ASSERT_NE(m_Session->runRecord, nullptr);
    EXPECT_EQ(m_Session->runRecord->multiplier, tier);
    EXPECT_EQ(m_Session->runRecord->bestMultiplier, tier);
    EXPECT_EQ(Stat(kRunStartedStat), 1);
    EXPECT_EQ(Stat(kRunTierStat), tier);
    EXPECT_TRUE(SkyFlashedWhite());
    EXPECT_EQ(m_Session->runCount, 1);
    EXPECT_EQ(AudioSource_get_clip(m_Sound->source1, nullptr), m_Sound->runMusic);
    // The first play marks the world as played; a second play leaves the list flags alone.
    EXPECT_EQ(list->refreshRequests, 0);
    EXPECT_EQ(list->refreshCards, 1) << "the world list redraws its cards";
    list->refreshCards = 0;
    GameSession_EndRun(m_Session, nullptr);
    GameSession_ReturnToMenu(m_Session, 0, nullptr);
    GameSession_PlayWorld(m_Session, Entry(kHomeWorld), nullptr, nullptr, nullptr, nullptr);
    Frames(4);
    EXPECT_EQ(m_Session->state, 1);
    EXPECT_EQ(list->refreshCards, 0);
    EXPECT_EQ(m_Session->runCount, 2);
    EXPECT_EQ(RunErrors(), Lines{});
}

TEST_F(GameSessionRunTest, ALoadThatFindsNoWorldHidesTheBoxAndRunsTheFailureCallback)
{
    struct Case
    {
        const char* what;
        WorldEntry_Instance* (*entry)();
        const char* error;
    };
    const Case cases[] = {
        {"a built-in entry without data", [] { return Entry("Nowhere"); }, kLoadingNoBuiltInMessage},
        {"a user entry whose file is missing", [] { return UserEntry("Nowhere"); }, kWorldFileMissingMessage},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(GameSession_PlayWorld(m_Session, c.entry(), nullptr, NewGameTestPressCallback("loaded"), NewGameTestPressCallback("failed"), nullptr),
                  nullptr);
        EXPECT_TRUE(BoxShown());
        Frames(6);
        EXPECT_FALSE(BoxShown()) << "the buttonless box does not stay up";
        EXPECT_EQ(TakeGameTestEvents(), Lines{"failed pressed"});
        EXPECT_EQ(m_Session->state, 0) << "the state does not change";
        EXPECT_EQ(m_Session->currentWorld, nullptr);
        EXPECT_FALSE(WidgetKit::Alive(m_Session->worldController));
        EXPECT_GE(LoggedWith(c.error).size(), 1u);
        // The next load is not held up by the failed one.
        EXPECT_NE(GameSession_PlayWorld(m_Session, Entry(kHomeWorld), nullptr, nullptr, nullptr, nullptr), nullptr);
        Frames(4);
        EXPECT_EQ(m_Session->state, 1);
        GameSession_ReturnToMenu(m_Session, 0, nullptr);
    }
}

TEST_F(GameSessionRunTest, TheRunEndsOnceReplaysAndReturnsToTheMenusWithTheirMusic)
{
    PlayHome();
    PlayerCraft_Instance* craft = Craft();
    GameSession_OnCraftDestroyed(m_Session, nullptr);
    EXPECT_EQ(m_Session->state, 2);
    EXPECT_EQ(craft->controlsEnabled, 0) << "the craft recorded its run";
    // A second end changes nothing: the craft is not stopped again.
    craft->controlsEnabled = 1;
    GameSession_EndRun(m_Session, nullptr);
    EXPECT_EQ(m_Session->state, 2);
    EXPECT_EQ(craft->controlsEnabled, 1);
    // Replay plays the same world again at once, as a fresh run.
    RunStats_Instance* first = m_Session->runRecord;
    GameSession_Replay(m_Session, nullptr);
    EXPECT_EQ(m_Session->state, 1);
    EXPECT_EQ(m_Session->currentWorld, m_Home);
    EXPECT_NE(m_Session->runRecord, first);
    EXPECT_EQ(m_Session->runCount, 2);
    GameSession_Replay(m_Session, nullptr);
    EXPECT_EQ(m_Session->runCount, 2) << "replay outside state 2 does nothing";
    // Back to the menus: the world is removed and the menu music plays.
    GameSession_ReturnToMenu(m_Session, 1, nullptr);
    EXPECT_EQ(m_Session->state, 0);
    EXPECT_FALSE(WidgetKit::Alive(m_Session->worldController));
    EXPECT_EQ(m_Session->currentWorld, nullptr);
    EXPECT_EQ(AudioSource_get_clip(m_Sound->source1, nullptr), m_Sound->menuMusic);
    EXPECT_EQ(RunErrors(), Lines{});
}

// The screen controller's Replay is the game manager's: after the craft's end it restarts the run
// of the same world, and during the run it does nothing.
TEST_F(GameSessionRunTest, TheScreenControllersReplayRestartsTheRunAfterTheCrash)
{
    PlayHome();
    ScreenController_Replay(nullptr, nullptr);
    EXPECT_EQ(m_Session->runCount, 1) << "no replay during the run";
    GameSession_OnCraftDestroyed(m_Session, nullptr);
    ASSERT_EQ(m_Session->state, 2);
    RunStats_Instance* first = m_Session->runRecord;
    ScreenController_Replay(nullptr, nullptr);
    EXPECT_EQ(m_Session->state, 1);
    EXPECT_EQ(m_Session->currentWorld, m_Home);
    EXPECT_NE(m_Session->runRecord, first);
    EXPECT_EQ(m_Session->runCount, 2);
    EXPECT_EQ(RunErrors(), Lines{});
}

TEST_F(GameSessionRunTest, AfterAnEditorTestPlayTheMenusGiveWayToTheEditorBackOnItsWorld)
{
    // The editor's prefab (kept inactive, as a prefab is) and the world the test play came from.
    GameObject_Instance* prefab = NewObject("EditorPrefab");
    m_Session->worldEditorPrefab = Add<WorldEditor_Instance>(prefab, WorldEditor_Class);
    GameObject_SetActive(prefab, 0, nullptr);
    const std::string root = std::string(std::getenv("TEST_TMPDIR") != nullptr ? std::getenv("TEST_TMPDIR") : "/tmp") + "/run-flow";
    std::filesystem::create_directories(root);
    WorldData_Instance* tested = NewWorldData();
    ASSERT_EQ(WorldFiles_WriteWorld(nullptr, Text("Tested"), Text(root.c_str()), NewWorldDocument(tested), nullptr), 1);
    PlayHome();
    auto* request = static_cast<PlayRequest_Instance*>(NewManagedObject(&PlayRequest_Class));
    PlayRequest_ctor(request, nullptr);
    request->pattern = -2;
    request->worldName = Text("Tested");
    request->worldFolder = Text(root.c_str());
    request->mode = kPlayRequestEditorTestPlay;
    m_Session->pendingRequest = request;
    GameSession_ReturnToMenu(m_Session, 1, nullptr);
    EXPECT_EQ(m_Session->state, 3);
    EXPECT_EQ(m_Session->pendingRequest, nullptr);
    auto* editor = IsInst<WorldEditor_Instance>(m_Session->worldEditor, &WorldEditor_Class);
    ASSERT_NE(editor, nullptr) << "the session made the editor from its prefab";
    EXPECT_NE(WidgetKit::GameObjectOf(editor), prefab);
    EXPECT_EQ(Game::Utf8(editor->worldName), "Tested");
    EXPECT_EQ(editor->mode, kPlayRequestEditorTestPlay) << "back in the pattern mode";
    EXPECT_EQ(editor->patternIndex, 0);
    // An editor that cannot open the world closes at once and leaves the state as it was.
    m_Session->state = 0;
    request->worldName = Text("Gone");
    m_Session->pendingRequest = request;
    EXPECT_EQ(GameSession_OpenWorldEditor(m_Session, nullptr), 0);
    EXPECT_EQ(m_Session->state, 0);
    EXPECT_EQ(m_Session->worldEditor, nullptr);
    // Closing to the menus shows the world selection in mode 1.
    m_Session->state = 3;
    m_Session->worldEditor = editor;
    m_Session->pendingRequest = nullptr;
    WorldSelectScreen_Instance* worlds = AddWorldSelect().screen;
    GameSession_CloseWorldEditor(m_Session, 1, nullptr);
    EXPECT_EQ(m_Session->state, 0);
    EXPECT_EQ(worlds->mode, 1);
    EXPECT_NE(GameObject_get_activeSelf(WidgetKit::GameObjectOf(worlds), nullptr), 0) << "the world selection is open";
    RunFrame();
    EXPECT_FALSE(WidgetKit::Alive(editor));
}

TEST_F(GameSessionRunTest, TheDailyWorldIsTheEntryAtTheSeedModuloTheListSize)
{
    struct Case
    {
        int32_t seed;
        int32_t entry;  // 0-based
    };
    for (const Case& c : {Case{12, 2}, Case{5, 0}, Case{9, 4}})
    {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        m_Session->seedOverride = c.seed;
        auto* point = static_cast<ReturnPoint_Instance*>(NewManagedObject(&ReturnPoint_Class));
        point->region = 3;
        point->entry = Entry(kHomeWorld);
        m_Session->returnPoint = point;
        m_Session->inDetour = 1;
        m_Session->runRecord = NewRunStats();  // the run the detour continues
        GameSession_PlayDailyWorld(m_Session, Text("a test"), nullptr);
        Frames(4);
        ASSERT_NE(m_Session->currentWorld, nullptr);
        EXPECT_EQ(Game::Utf8(m_Session->currentWorld->world_name), kDailyIds[c.entry]);
        ASSERT_NE(m_Session->pendingRequest, nullptr);
        EXPECT_EQ(m_Session->pendingRequest->stage, 3) << "the daily world continues from the region left";
        MonoBehaviour_StopAllCoroutines(m_Session, nullptr);
        GameSession_ReturnToMenu(m_Session, 0, nullptr);
    }
    EXPECT_EQ(RunErrors(), Lines{});
}

TEST_F(GameSessionRunTest, ADetourPlaysTheDailyWorldAndReturnsOneRegionFurtherOn)
{
    WorldEntry_Instance* home = Entry(kHomeWorld);
    GameSession_PlayWorld(m_Session, home, nullptr, nullptr, nullptr, nullptr);
    Frames(4);
    ASSERT_EQ(m_Session->state, 1);
    RunStats_Instance* record = m_Session->runRecord;
    SetRegion(2);
    m_Session->seedOverride = 12;
    GameSession_StartDetour(m_Session, nullptr);
    ASSERT_NE(m_Session->returnPoint, nullptr);
    EXPECT_EQ(m_Session->returnPoint->region, 2);
    EXPECT_EQ(m_Session->returnPoint->entry, home);
    Frames(5, 0.25);  // the detour's second, then the daily world's load (no platform world is offered)
    Frames(4);
    EXPECT_NE(m_Session->inDetour, 0);
    ASSERT_NE(m_Session->currentWorld, nullptr);
    EXPECT_EQ(Game::Utf8(m_Session->currentWorld->world_name), kDailyIds[2]);
    EXPECT_EQ(m_Session->currentEntry, home) << "a detour world is not the current entry";
    EXPECT_EQ(m_Session->runRecord, record) << "the detour continues the run";
    EXPECT_EQ(m_Session->runCount, 1);
    // The world controller's next stage change brings the run back instead.
    EXPECT_EQ(GameSession_TryReturnFromDetour(m_Session, nullptr), 0);
    EXPECT_EQ(GameSession_TryReturnFromDetour(m_Session, nullptr), 0) << "asked again while returning: no second return";
    Frames(5, 0.25);
    Frames(4);
    EXPECT_EQ(m_Session->currentWorld, m_Home);
    EXPECT_EQ(WorldController_get_RegionIndex(m_Session->worldController, nullptr), 3) << "one region further on";
    EXPECT_EQ(m_Session->returnPoint, nullptr);
    EXPECT_EQ(m_Session->pendingRequest, nullptr);
    EXPECT_EQ(m_Session->inDetour, 0);
    EXPECT_EQ(m_Session->returningFromDetour, 0);
    EXPECT_EQ(m_Session->runRecord, record);
    EXPECT_EQ(m_Session->runCount, 1);
    EXPECT_EQ(GameSession_TryReturnFromDetour(m_Session, nullptr), 1) << "back home the stages change again";
    EXPECT_EQ(RunErrors(), Lines{});
}

TEST_F(GameSessionRunTest, ReplayAfterARunEndedInADetourWorldReloadsTheWorldLeftFromItsStart)
{
    WorldEntry_Instance* home = Entry(kHomeWorld);
    GameSession_PlayWorld(m_Session, home, nullptr, nullptr, nullptr, nullptr);
    Frames(4);
    SetRegion(2);
    m_Session->seedOverride = 0;
    GameSession_StartDetour(m_Session, nullptr);
    Frames(5, 0.25);
    Frames(4);
    ASSERT_EQ(Game::Utf8(m_Session->currentWorld->world_name), kDailyIds[0]);
    GameSession_OnCraftDestroyed(m_Session, nullptr);
    GameSession_Replay(m_Session, nullptr);
    Frames(4);
    EXPECT_EQ(m_Session->currentWorld, m_Home);
    EXPECT_EQ(m_Session->returnPoint, nullptr);
    EXPECT_EQ(m_Session->inDetour, 0);
    EXPECT_EQ(m_Session->state, 1);
    EXPECT_EQ(WorldController_get_RegionIndex(m_Session->worldController, nullptr), 0);
    EXPECT_EQ(m_Session->runCount, 2) << "a fresh run";
    EXPECT_EQ(RunErrors(), Lines{});
}

TEST_F(GameSessionRunTest, TheRunTickReportsPlayingTimeEachSecondWhileTheRunLasts)
{
    // A built-in world that keeps scores: its events count for progress during the run.
    AddBuiltIn(kScoredWorldIds[0]);
    WorldEntry_Instance* scored = Entry(kScoredWorldIds[0]);
    scored->hasLeaderboard = 1;
    PlayHome(scored);
    EXPECT_EQ(Stat(kPlayingTimeStat), 0) << "the first check reports nothing";
    Frames(10, 0.25);  // 2.5 s of the run
    EXPECT_EQ(Stat(kPlayingTimeStat), 2);
    GameSession_EndRun(m_Session, nullptr);
    Frames(10, 0.25);
    EXPECT_EQ(Stat(kPlayingTimeStat), 2) << "the run's end stops the tick";
    // A tick started outside a run ends at its first check.
    MonoBehaviour_StartCoroutine_Name(m_Session, Text(kRunTickRoutineName), nullptr);
    Frames(10, 0.25);
    EXPECT_EQ(Stat(kPlayingTimeStat), 2);
    EXPECT_EQ(RunErrors(), Lines{});
}

// The run's world set-up decides from the session's current entry whether the run's events count:
// a built-in world that keeps scores counts during the run and its results, a built-in world
// without scores and a user world count nothing; back in the menus every event counts again.
TEST_F(GameSessionRunTest, ARunCountsGoalEventsOnlyInABuiltInWorldThatKeepsScores)
{
    struct Case
    {
        const char* what;
        bool user;
        bool keepsScores;
        bool counts;
    };
    const Case cases[] = {
        {"a built-in world that keeps scores", false, true, true},
        {"a built-in world without scores", false, false, false},
        {"a user world", true, true, false},
    };
    // Scored world ids, so that the end of a run that keeps scores finds its score keys.
    AddBuiltIn(kScoredWorldIds[0]);
    WorldData_Instance* mine = AddBuiltIn(kScoredWorldIds[1]);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WorldEntry_Instance* entry = c.user ? UserEntry(kScoredWorldIds[1]) : Entry(kScoredWorldIds[0]);
        if (c.user)
            entry->cachedFile = NewWorldDocument(mine);
        entry->hasLeaderboard = c.keepsScores ? 1 : 0;
        PlayHome(entry);
        ASSERT_EQ(m_Session->currentEntry, entry);
        const int64_t ticks = Stat(kPlayingTimeStat);
        const int64_t lifetimeCoins = ArrayElement<int64_t>(m_Session->progress->lifetimeEventCounts, 1);
        Frames(10, 0.25);  // the run's own tick, 2.5 s of it
        ProgressionCatalog_ReportGoalEvent(m_Catalog, m_Session->progress, 1, 1, nullptr);
        EXPECT_EQ(Stat(kPlayingTimeStat) - ticks, c.counts ? 2 : 0);
        GameSession_OnCraftDestroyed(m_Session, nullptr);
        ASSERT_EQ(m_Session->state, 2);
        ProgressionCatalog_ReportGoalEvent(m_Catalog, m_Session->progress, 1, 2, nullptr);
        EXPECT_EQ(ArrayElement<int64_t>(m_Session->progress->lifetimeEventCounts, 1) - lifetimeCoins, c.counts ? 3 : 0) << "in the run and its results";
        GameSession_ReturnToMenu(m_Session, 0, nullptr);
        Frames(2);
        ASSERT_EQ(m_Session->state, 0);
        ProgressionCatalog_ReportGoalEvent(m_Catalog, m_Session->progress, 1, 1, nullptr);
        EXPECT_EQ(ArrayElement<int64_t>(m_Session->progress->lifetimeEventCounts, 1) - lifetimeCoins, c.counts ? 4 : 1) << "the menus count";
    }
    EXPECT_EQ(RunErrors(), Lines{});
}

TEST_F(GameSessionRunTest, TheDebugDetourKeyStartsADetourOnlyDuringARun)
{
    const auto pressDetourKey = [this] {
        m_Input->NewInputFrame();
        m_Input->SetKeyState(kDebugDetourKey, true);
        GameSession_Update(m_Session, nullptr);
        m_Input->NewInputFrame();
        m_Input->SetKeyState(kDebugDetourKey, false);
    };
    // The debug keys answer in a debug build.
    RegisterInternalCallDouble<InternalCalls::Debug_get_isDebugBuild>(+[]() -> ManagedBool { return 1; });
    pressDetourKey();
    EXPECT_EQ(m_Session->returnPoint, nullptr) << "in the menus the key does nothing";
    PlayHome();
    SetRegion(1);
    pressDetourKey();
    ASSERT_NE(m_Session->returnPoint, nullptr);
    EXPECT_EQ(m_Session->returnPoint->region, 1);
    RegisterInternalCallDouble<InternalCalls::Debug_get_isDebugBuild>(&DebugScriptBindings::get_isDebugBuild);
    EXPECT_EQ(RunErrors(), Lines{});
}
