#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Runtime/Serialization/Preload/PreloadManager.h"
#include "Runtime/Serialization/SceneManager/SceneLoadSteps.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tests/Serialization/Common/LogCapture.h"
#include "tests/Serialization/SceneManager/SceneTestSupport.h"

using scene_test::SceneProbe;

namespace
{
    int s_UnloadedScenes = 0;
    int32_t s_UnloadedHandle = 0;
    void CountUnloadedScene(int32_t handle)
    {
        ++s_UnloadedScenes;
        s_UnloadedHandle = handle;
    }

    const char* const kNotInBuild =
        "Scene '%s' (%d) couldn't be loaded because it has not been added to the build settings or the AssetBundle has not been loaded.\n"
        "To add a scene to the build settings use the menu File->Build Settings...";
}

TEST_F(SceneManagerTest, ResolvesNamesAndIndicesAgainstTheBuildList)
{
    InstallBuildSettings({"Assets/Levels/Menu.unity", "Assets/Game.unity", "Other/Game.unity", "Loose"});
    struct Case
    {
        const char* name;
        int buildIndex;
        bool resolves;
        int expectedIndex;
        bool logsError;
    };
    const Case cases[] = {
        {"Menu", -1, true, 0, false},
        {"mEnU", -1, true, 0, false},
        {"Levels/Menu", -1, true, 0, false},
        {"LEVELS/menu", -1, true, 0, false},
        {"Assets/Levels/Menu", -1, false, -1, true},
        {"Assets/Levels/Menu.unity", -1, false, -1, true},
        {"Game", -1, true, 1, false},
        {"Loose", -1, true, 3, false},
        {"Missing", -1, false, -1, true},
        {"", 2, true, 2, false},
        {"", 4, false, -1, false},
        {"", -7, false, -1, false},
    };
    for (const Case& c : cases)
    {
        SceneLoadRequest request;
        LogCapture log;
        EXPECT_EQ(c.resolves, Scenes().ResolveSceneLoadRequest(c.name, c.buildIndex, request)) << c.name << " " << c.buildIndex;
        const std::string expectedError = FormatString(kNotInBuild, c.name, c.buildIndex);
        EXPECT_EQ(c.logsError ? 1 : 0, log.Count(expectedError)) << c.name;
        if (!c.logsError)
        {
            EXPECT_EQ(std::string::npos, log.Finish().find("couldn't be loaded")) << c.name;
        }
        if (!c.resolves)
            continue;
        EXPECT_EQ(c.expectedIndex, request.buildIndex) << c.name;
        EXPECT_EQ(m_BuildSettings->scenes[size_t(c.expectedIndex)], request.scenePath) << c.name;
        EXPECT_EQ(FormatString("level%d", c.expectedIndex), request.dataPath.c_str()) << c.name;
        EXPECT_EQ(FormatString("sharedassets%d.assets", c.expectedIndex), request.sharedAssetsPath.c_str()) << c.name;
    }
}

// The first scene of these tests: a probe on a root with a child, a probe that refers to another
// root, and that root.
void SceneManagerTest::WriteFirstScene(const std::string& name)
{
    WriteScene(name, {{"Doomed", -1, true}, {"DoomedChild", 0, false}, {"Keeper", -1, true, 3}, {"Referenced", -1, false}});
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheFirstSceneAndItsManagers)
{
    WriteFirstScene("level0");
    WriteScene("level1", {{"Extra", -1, true}, {"ExtraChild", 0, false}});
    InstallManager();
    ASSERT_TRUE(Scenes().CreateAndActivateEmptyScene());
    RuntimeScene* first = LoadNow("level0", 0, kLoadSceneFirst);
    ASSERT_EQ(first, Scenes().GetActiveScene());
    Object* firstSettings = first->GetLevelGameManager(1);
    ASSERT_NE(nullptr, dynamic_pptr_cast<StandInClass<kClassID_RenderSettings>>(firstSettings));
    EXPECT_EQ(firstSettings, GetManagerFromContext(kRenderSettings));
    const std::vector<GameObject*> firstRoots = RootsOf(*first);
    const InstanceID childID = FindGameObject("DoomedChild")->GetInstanceID();

    std::string printed;
    RuntimeScene* added = LoadNow("level1", 1, kLoadSceneAdditive, &printed);
    // Nothing is unloaded and nothing swept: the load prints nothing at all.
    EXPECT_EQ("", printed);
    ASSERT_EQ(2u, Scenes().GetSceneCount());
    EXPECT_EQ(first, Scenes().GetActiveScene());
    EXPECT_EQ(RuntimeSceneManager::kLoaded, added->GetLoadState());
    EXPECT_EQ(firstSettings, GetManagerFromContext(kRenderSettings));
    // The added scene made its own manager without installing it.
    ASSERT_NE(nullptr, added->GetLevelGameManager(1));
    EXPECT_NE(firstSettings, added->GetLevelGameManager(1));

    EXPECT_EQ(firstRoots, RootsOf(*first));
    EXPECT_NE(nullptr, IDToPointer(childID));
    EXPECT_NE(nullptr, OnlyRootWithChild(*added, "Extra", "ExtraChild"));
    // No level-loaded message in additive mode, neither for the old scene nor the new one.
    for (SceneProbe* probe : Probes())
        EXPECT_TRUE(probe->levelsLoaded.empty()) << probe->GetGameObjectPtr()->GetName();
}

// The first scene is read from its file with mode 2; a single load of another scene then replaces
// it. The surviving objects are the marked root and what it refers to; the unused-asset sweep
// queued behind the load runs after it and leaves the arrived scene alone.
TEST_F(SceneManagerTest, SingleLoadReplacesTheLoadedSceneButKeepsMarkedObjectsAndWhatTheyReference)
{
    WriteFirstScene("level0");
    TestLoadAsset* asset = NewTestObject<TestLoadAsset>();
    asset->m_Value = 77;
    WriteScene("level3", {{"Arrival", -1, true, -1, 0}, {"ArrivalChild", 0, true}}, {asset});
    InstallManager();
    ASSERT_TRUE(Scenes().CreateAndActivateEmptyScene());
    CreateGameObjectWithHideFlags("Hidden", true, 4, nullptr);

    std::string printed;
    RuntimeScene* first = LoadNow("level0", 0, kLoadSceneFirst, &printed);
    EXPECT_EQ("", UnexpectedOutput(printed));
    EXPECT_EQ(1u, Scenes().GetSceneCount());
    EXPECT_EQ(first, Scenes().GetActiveScene());
    GameObject* doomed = FindGameObject("Doomed");
    GameObject* keeper = FindGameObject("Keeper");
    GameObject* referenced = FindGameObject("Referenced");
    ASSERT_NE(nullptr, doomed);
    ASSERT_NE(nullptr, keeper);
    ASSERT_NE(nullptr, referenced);
    // Each root joins the front of the list; the order is not what is checked here.
    EXPECT_THAT(RootsOf(*first), testing::UnorderedElementsAre(doomed, keeper, referenced));
    SceneProbe* keeperProbe = keeper->QueryComponent<SceneProbe>();
    ASSERT_NE(nullptr, keeperProbe);
    EXPECT_EQ(referenced, IDToPointer(keeperProbe->m_Ref.GetInstanceID()));
    // The first scene hears of no level load.
    for (SceneProbe* probe : Probes())
        EXPECT_TRUE(probe->levelsLoaded.empty()) << probe->GetGameObjectPtr()->GetName();

    ASSERT_TRUE(Scenes().DontDestroyOnLoad(keeperProbe));
    // A root made at run time belongs to the active scene and goes with it.
    GameObject& transient = NewRoot("Transient");
    EXPECT_THAT(RootsOf(*first), testing::UnorderedElementsAre(doomed, referenced, &transient));
    const InstanceID transientID = transient.GetInstanceID();
    const InstanceID doomedID = doomed->GetInstanceID();
    const InstanceID doomedProbeID = doomed->QueryComponent<SceneProbe>()->GetInstanceID();
    const InstanceID childID = FindGameObject("DoomedChild")->GetInstanceID();

    RuntimeScene* arrived = LoadNow("level3", 3, kLoadSceneSingle, &printed);
    EXPECT_NE(std::string::npos, printed.find("UnloadTime: "));
    EXPECT_NE(std::string::npos, printed.find("unused Assets to reduce memory usage"));
    EXPECT_EQ("", UnexpectedOutput(printed));
    EXPECT_EQ(nullptr, IDToPointer(doomedID));
    EXPECT_EQ(nullptr, IDToPointer(doomedProbeID));
    EXPECT_EQ(nullptr, IDToPointer(childID));
    EXPECT_EQ(nullptr, IDToPointer(transientID));
    EXPECT_EQ(keeper, FindGameObject("Keeper"));
    EXPECT_EQ(referenced, FindGameObject("Referenced"));
    EXPECT_EQ(keeperProbe, keeper->QueryComponent<SceneProbe>());
    EXPECT_EQ(0, keeper->GetHideFlags());
    EXPECT_EQ(0, referenced->GetHideFlags());
    EXPECT_NE(nullptr, FindGameObject("Hidden"));
    ASSERT_EQ(1u, Scenes().GetSceneCount());
    EXPECT_EQ(arrived, Scenes().GetActiveScene());
    // The sweep marks the scene's own managers as reachable.
    ASSERT_NE(nullptr, arrived->GetLevelGameManager(1));
    EXPECT_EQ(arrived->GetLevelGameManager(1), GetManagerFromContext(kRenderSettings));

    GameObject* arrival = OnlyRootWithChild(*arrived, "Arrival", "ArrivalChild");
    ASSERT_NE(nullptr, arrival);
    GameObject* arrivalChild = FindGameObject("ArrivalChild");
    // The sweep that followed the load kept the asset only the arrived probe refers to.
    SceneProbe* arrivalProbe = arrival->QueryComponent<SceneProbe>();
    ASSERT_NE(nullptr, arrivalProbe);
    TestLoadAsset* loadedAsset = dynamic_pptr_cast<TestLoadAsset>(IDToPointer(arrivalProbe->m_Ref.GetInstanceID()));
    ASSERT_NE(nullptr, loadedAsset);
    EXPECT_EQ(77, loadedAsset->m_Value);
    EXPECT_FALSE(loadedAsset->IsPersistent());

    // Every active game object hears of the level with its build index: the arrived scene's
    // components and the kept one.
    const std::vector<int> level3{3};
    EXPECT_EQ(level3, arrivalProbe->levelsLoaded);
    EXPECT_EQ(level3, arrivalChild->QueryComponent<SceneProbe>()->levelsLoaded);
    EXPECT_EQ(level3, keeperProbe->levelsLoaded);
    EXPECT_EQ(3u, Probes().size());
}

// The loaded roots join their scene as they wake, and so does what their components make while
// it integrates; roots made before or after join the active scene.
TEST_F(SceneManagerTest, RootsJoinTheIntegratingSceneWhileItLoadsAndTheActiveSceneOtherwise)
{
    WriteScene("level8", {{"Loaded", -1, true}, {"LoadedChild", 0, false}});
    InstallManager();
    ASSERT_TRUE(Scenes().CreateAndActivateEmptyScene());
    RuntimeScene* active = Scenes().GetActiveScene();
    GameObject& before = NewRoot("Before");
    EXPECT_EQ(std::vector<GameObject*>{&before}, RootsOf(*active));

    SceneProbe::s_OnAwake = [](SceneProbe&) { NewRoot("Spawned"); };
    RuntimeScene* added = LoadNow("level8", 8, kLoadSceneAdditive);
    SceneProbe::s_OnAwake = nullptr;
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(active, Scenes().GetActiveScene());
    EXPECT_EQ(nullptr, Scenes().GetIntegratingScene());
    GameObject* loaded = FindGameObject("Loaded");
    GameObject* spawned = FindGameObject("Spawned");
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(nullptr, spawned);
    EXPECT_THAT(RootsOf(*added), testing::UnorderedElementsAre(loaded, spawned));
    EXPECT_EQ(std::vector<GameObject*>{&before}, RootsOf(*active));

    // Unparented after the load, a loaded child joins the active scene, not the one it came from.
    GameObject* loadedChild = FindGameObject("LoadedChild");
    ASSERT_NE(nullptr, loadedChild);
    ASSERT_TRUE(loadedChild->GetTransform().SetParent(nullptr));
    EXPECT_EQ(active, GetSceneOfRoot(loadedChild->GetTransform()));
    ASSERT_TRUE(before.GetTransform().SetParent(loaded->GetTransformPtr()));
    EXPECT_EQ(std::vector<GameObject*>{loadedChild}, RootsOf(*active));

    // Unloading the added scene takes its roots with everything below them.
    const InstanceID beforeID = before.GetInstanceID();
    const InstanceID spawnedID = spawned->GetInstanceID();
    EXPECT_TRUE(Scenes().UnloadScene(added));
    EXPECT_EQ(nullptr, IDToPointer(beforeID));
    EXPECT_EQ(nullptr, IDToPointer(spawnedID));
    EXPECT_EQ(loadedChild, FindGameObject("LoadedChild"));
    EXPECT_EQ(std::vector<GameObject*>{loadedChild}, RootsOf(*active));
}

TEST_F(SceneManagerTest, TheFirstSceneGetsNoLevelLoadedMessage)
{
    WriteScene("level0", {{"Start", -1, true}});
    InstallManager();
    ASSERT_TRUE(Scenes().CreateAndActivateEmptyScene());
    GameObject& listener = NewRoot("Listener");
    SceneProbe* probe = static_cast<SceneProbe*>(AddComponent(listener, SceneProbe::kClassID, nullptr, nullptr));
    ASSERT_TRUE(Scenes().DontDestroyOnLoad(&listener));
    RuntimeScene* scene = LoadNow("level0", 0, kLoadSceneFirst);
    EXPECT_EQ(scene, Scenes().GetActiveScene());
    EXPECT_EQ(1u, Scenes().GetSceneCount());
    EXPECT_EQ(probe, FindGameObject("Listener")->QueryComponent<SceneProbe>());
    GameObject* start = FindGameObject("Start");
    ASSERT_NE(nullptr, start);
    ASSERT_NE(nullptr, start->QueryComponent<SceneProbe>());
    EXPECT_EQ(std::vector<GameObject*>{start}, RootsOf(*scene));
    for (SceneProbe* each : Probes())
        EXPECT_TRUE(each->levelsLoaded.empty()) << each->GetGameObjectPtr()->GetName();
}

TEST_F(SceneManagerTest, ActivationWaitsAtNinetyPercentUntilAllowed)
{
    TestLoadAsset* asset = static_cast<TestLoadAsset*>(Object::Produce(TestLoadAsset::kClassID, 0, kMemBaseObject, kRegisterLocking));
    asset->m_Value = 77;
    WriteScene("level2", {{"Late", -1, false}}, {asset});
    auto loadedAssets = [] {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindAllDerivedObjects(TestLoadAsset::kClassID, objects, false);
        return objects.size();
    };
    InstallManager();
    ASSERT_TRUE(Scenes().CreateAndActivateEmptyScene());
    RuntimeScene* scene = nullptr;
    const std::string path = PathOf("level2");
    LoadSceneOperation* operation = Scenes().LoadSceneAsync(path.c_str(), path.c_str(), "", nullptr, 2, kLoadSceneAdditive, false, &scene);
    operation->SetAllowSceneActivation(false);
    PreloadManager& preload = GetPreloadManager();
    while (operation->GetStatus() != PreloadManagerOperation::kPerformed)
    {
        preload.UpdatePreloading();
        std::this_thread::yield();
    }
    for (int frame = 0; frame < 5; ++frame)
        preload.UpdatePreloading();
    EXPECT_FLOAT_EQ(0.9f, operation->GetProgress());
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(RuntimeSceneManager::kLoading, scene->GetLoadState());
    EXPECT_EQ(0u, loadedAssets());

    operation->SetAllowSceneActivation(true);
    preload.UpdatePreloading();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());
    EXPECT_EQ(RuntimeSceneManager::kLoaded, scene->GetLoadState());
    EXPECT_EQ(1u, loadedAssets());
    operation->Release();
}

TEST_F(SceneManagerTest, GlobalManagersInASceneFileAreNotLoaded)
{
    BuildSettings* stray = static_cast<BuildSettings*>(Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
    stray->scenes.push_back("Stray");
    WriteScene("level4", {{"Thing", -1, false}}, {stray});
    InstallManager();
    ASSERT_TRUE(Scenes().CreateAndActivateEmptyScene());
    dynamic_array<Object*> before(kMemTempAlloc);
    Object::FindAllDerivedObjects(BuildSettings::kClassID, before, false);
    LoadNow("level4", 4, kLoadSceneAdditive);
    dynamic_array<Object*> after(kMemTempAlloc);
    Object::FindAllDerivedObjects(BuildSettings::kClassID, after, false);
    EXPECT_EQ(before.size(), after.size());
    EXPECT_NE(nullptr, FindGameObject("Thing"));
}

// The scene's preload list goes to the asset-bundle manager's collection, which sorts it for
// loading (scripts first), also when its preload data names no bundle.
TEST_F(SceneManagerTest, ThePreloadListIsHandedOverForSortingWithoutBundleDependencies)
{
    GameObject& first = NewRoot("Preloaded A");
    GameObject& second = NewRoot("Preloaded B");
    PreloadData* preload = static_cast<PreloadData*>(Object::Produce(PreloadData::kClassID, 0, kMemBaseObject, kRegisterLocking));
    preload->m_Assets = {PPtr<Object>(&second), PPtr<Object>(&first)};
    {
        SerializedFileWriter writer(TestIdentifiers(), PathOf("sharedassets7.assets"), true);
        writer.AddObject(*preload, 1);
        writer.AddObject(first, 2);
        writer.AddObject(first.GetTransform(), 3);
        writer.AddObject(second, 4);
        writer.AddObject(second.GetTransform(), 5);
        ASSERT_TRUE(writer.WriteToFile(PathOf("sharedassets7.assets").c_str()));
    }
    DestroyObjectHighLevel(&first, 0);
    DestroyObjectHighLevel(&second, 0);
    Object::DeleteObject(preload);
    WriteScene("level7", {{"Thing", -1, false}});

    struct Seen
    {
        int calls = 0;
        size_t names = 99;
        size_t listed = 0;
    };
    static Seen seen;
    seen = Seen();
    const SceneLoadHooks saved = GetSceneLoadHooks();
    SceneLoadHooks hooks = saved;
    hooks.collectBundlePreloadObjects = [](const EngineString*, size_t count, dynamic_array<InstanceID>& list) {
        ++seen.calls;
        seen.names = count;
        seen.listed = list.size();
    };
    SetSceneLoadHooks(hooks);
    InstallManager();
    ASSERT_TRUE(Scenes().CreateAndActivateEmptyScene());
    const std::string scene = PathOf("level7");
    LoadSceneOperation* operation =
        Scenes().LoadSceneAsync(scene.c_str(), scene.c_str(), PathOf("sharedassets7.assets").c_str(), nullptr, 7, kLoadSceneAdditive, false, nullptr);
    GetPreloadManager().WaitForAllOperations();
    SetSceneLoadHooks(saved);
    ASSERT_NE(operation, nullptr);
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.names, 0u);
    EXPECT_EQ(seen.listed, 2u);
    EXPECT_NE(nullptr, FindGameObject("Thing"));
}

TEST_F(SceneManagerTest, MissingSceneFileIsReportedAndTheLoadStillCompletes)
{
    InstallManager();
    ASSERT_TRUE(Scenes().CreateAndActivateEmptyScene());
    LogCapture log;
    RuntimeScene* scene = LoadNow("nowhere", 5, kLoadSceneAdditive);
    EXPECT_EQ(1, log.Count("Failed to load '" + PathOf("nowhere") + "' because the file does not exist."));
    EXPECT_EQ(RuntimeSceneManager::kLoaded, scene->GetLoadState());
    EXPECT_EQ(2u, Scenes().GetSceneCount());
}

TEST_F(SceneManagerTest, UnloadSceneRefusesLoadingAndLastScenes)
{
    WriteScene("level6", {{"Second", -1, false}});
    InstallManager();
    ASSERT_TRUE(Scenes().CreateAndActivateEmptyScene());
    RuntimeScene* first = Scenes().GetActiveScene();
    {
        LogCapture log;
        EXPECT_FALSE(Scenes().UnloadScene(first));
        EXPECT_EQ(1, log.Count("Unloading the last scene (build index: -1), is not supported. Please use SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another scene."));
    }
    RuntimeScene* loading = nullptr;
    const std::string path = PathOf("level6");
    LoadSceneOperation* operation = Scenes().LoadSceneAsync(path.c_str(), path.c_str(), "", nullptr, 6, kLoadSceneAdditive, false, &loading);
    {
        LogCapture log;
        EXPECT_FALSE(Scenes().UnloadScene(loading));
        EXPECT_EQ("", log.Finish());
    }
    GetPreloadManager().WaitForAllOperations();
    operation->Release();

    // The active scene goes: the other loaded scene becomes active and the roots are destroyed,
    // the one read from its file and one added at run time.
    ASSERT_TRUE(Scenes().SetActiveScene(loading));
    GameObject* second = FindGameObject("Second");
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(std::vector<GameObject*>{second}, RootsOf(*loading));
    const InstanceID secondID = second->GetInstanceID();
    GameObject& root = NewRoot("SecondRoot");
    EXPECT_EQ((std::vector<GameObject*>{&root, second}), RootsOf(*loading));
    const InstanceID rootID = root.GetInstanceID();
    s_UnloadedScenes = 0;
    const int32_t handle = loading->GetHandle();
    GetEngineEventCallbacks().beforeSceneUnload.Register(&CountUnloadedScene);
    EXPECT_TRUE(Scenes().UnloadScene(loading));
    GetEngineEventCallbacks().beforeSceneUnload.Unregister(&CountUnloadedScene);
    EXPECT_EQ(1, s_UnloadedScenes);
    EXPECT_EQ(handle, s_UnloadedHandle) << "the event names the scene by its handle";
    EXPECT_EQ(nullptr, IDToPointer(rootID));
    EXPECT_EQ(nullptr, IDToPointer(secondID));
    EXPECT_EQ(first, Scenes().GetActiveScene());
    EXPECT_EQ(1u, Scenes().GetSceneCount());
    EXPECT_FALSE(Scenes().UnloadScene(loading));
}

TEST_F(SceneManagerTest, MergeMovesTheSourceRootsInOrderBehindTheDestinationRoots)
{
    InstallManager();
    ASSERT_TRUE(Scenes().CreateAndActivateEmptyScene());
    RuntimeScene* destination = Scenes().GetActiveScene();
    RuntimeScene* source = Scenes().CreateEmptyScene();
    ASSERT_NE(nullptr, source);
    // Roots made at run time join the active scene, each at the front: the source lists B before A.
    GameObject& own = NewRoot("Own");
    ASSERT_TRUE(Scenes().SetActiveScene(source));
    GameObject& a = NewRoot("A");
    GameObject& b = NewRoot("B");
    ASSERT_TRUE(Scenes().SetActiveScene(destination));
    ASSERT_EQ(std::vector<GameObject*>{&own}, RootsOf(*destination));
    ASSERT_EQ((std::vector<GameObject*>{&b, &a}), RootsOf(*source));

    EXPECT_TRUE(Scenes().MergeScenes(source, destination));
    EXPECT_EQ((std::vector<GameObject*>{&own, &b, &a}), RootsOf(*destination));
    EXPECT_EQ(destination, GetSceneOfRoot(a.GetTransform()));
    EXPECT_EQ(1u, Scenes().GetSceneCount());
    EXPECT_FALSE(Scenes().MergeScenes(destination, destination));
}

TEST_F(SceneManagerTest, DontDestroyOnLoadTakesRootsAndTheirComponentsOnly)
{
    ASSERT_TRUE(Scenes().CreateAndActivateEmptyScene());
    RuntimeScene* scene = Scenes().GetActiveScene();
    GameObject& root = NewRoot("Root");
    GameObject& child = NewRoot("Child");
    child.GetTransform().SetParent(root.GetTransformPtr());
    ASSERT_EQ(std::vector<GameObject*>{&root}, RootsOf(*scene));
    {
        LogCapture log;
        EXPECT_FALSE(Scenes().DontDestroyOnLoad(&child));
        EXPECT_FALSE(Scenes().DontDestroyOnLoad(m_BuildSettings));
        EXPECT_EQ(2, log.Count("DontDestroyOnLoad only work for root GameObjects or components on root GameObjects."));
    }
    EXPECT_TRUE(Scenes().DontDestroyOnLoad(root.GetTransformPtr()));
    EXPECT_EQ(0u, scene->GetRootCount());
    std::set<InstanceID> kept;
    Scenes().CollectDontDestroyOnLoadObjects(kept);
    EXPECT_EQ(1u, kept.count(root.GetInstanceID()));
    EXPECT_EQ(1u, kept.count(child.GetInstanceID()));

    // A destroyed one drops out of the list at the next collection.
    DestroyObjectHighLevel(&root, 0);
    Scenes().CollectDontDestroyOnLoadObjects(kept);
    EXPECT_TRUE(kept.empty());
}

TEST_F(SceneManagerTest, DestroyingAnOperationBeforeIntegrationRemovesItsScene)
{
    WriteScene("level7", {{"Never", -1, false}});
    InstallManager();
    ASSERT_TRUE(Scenes().CreateAndActivateEmptyScene());
    // A fresh preload manager starts its thread at its first frame only: the load below stays
    // queued. A thread left running by an earlier load could perform it, and stopping integrates
    // a performed load.
    DestroyPreloadManager();
    RuntimeScene* scene = nullptr;
    const std::string path = PathOf("level7");
    LoadSceneOperation* operation = Scenes().LoadSceneAsync(path.c_str(), path.c_str(), "", nullptr, 7, kLoadSceneAdditive, false, &scene);
    operation->SetAllowSceneActivation(false);
    ASSERT_TRUE(Scenes().IsSceneInList(scene));
    // Stopping drops the operation that was never performed; the last reference is ours.
    DestroyPreloadManager();
    EXPECT_TRUE(Scenes().IsSceneInList(scene));
    operation->Release();
    EXPECT_FALSE(Scenes().IsSceneInList(scene));
    EXPECT_EQ(1u, Scenes().GetSceneCount());
}

TEST_F(SceneManagerTest, ActiveSceneDuringTheFirstIntegrationIsTheIntegratingScene)
{
    RuntimeSceneManager& scenes = Scenes();
    EXPECT_EQ(nullptr, scenes.GetActiveScene());
    RuntimeScene* scene = scenes.CreateEmptyScene();
    scenes.PushIntegratingScene(scene);
    EXPECT_EQ(scene, scenes.GetActiveScene());
    scenes.PopIntegratingScene();
    EXPECT_EQ(scene, scenes.GetActiveScene());
    EXPECT_FALSE(scenes.SetActiveScene(scene));
    EXPECT_EQ(scene, scenes.GetSceneByHandle(scene->GetHandle()));
    EXPECT_TRUE(scene->GetHandle() < 0 && scene->GetHandle() % 2 == 0);
}
