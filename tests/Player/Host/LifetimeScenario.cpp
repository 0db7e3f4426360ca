#include "tests/Player/Host/LifetimeScenario.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialization/ObjectLifetime/CloneObject.h"
#include "Runtime/Serialization/Preload/PreloadManager.h"
#include "Runtime/Serialization/Preload/UnloadUnusedAssetsOperation.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"
#include "tests/Mono/TestEngineClasses.h"
#include "tests/Player/Host/LifetimeScripts.h"

namespace
{
    const PlayerHostServices* s_Host = nullptr;

    void Check(bool condition, const char* what) { s_Host->check(condition, what); }

    std::vector<std::string> s_Warnings;
    void RecordWarning(LogType type, const char* format, va_list args)
    {
        if (type != kLogTypeWarning)
            return;
        char text[1024];
        std::vsnprintf(text, sizeof(text), format, args);
        s_Warnings.push_back(text);
    }

    GameObject* FindGameObject(const char* name) { return s_Host->findGameObject(name); }

    MonoBehaviour* ScriptOf(GameObject* gameObject)
    {
        return gameObject != nullptr ? gameObject->QueryComponent<MonoBehaviour>() : nullptr;
    }

    // The global managers in their slots.
    std::vector<GameManager*> GlobalManagers()
    {
        std::vector<GameManager*> managers;
        for (int slot = 0; slot < kGlobalManagerCount; ++slot)
            managers.push_back(GetManagerFromContext(slot));
        return managers;
    }

    InstanceID LoadText(const char* path)
    {
        Object* text = FindResourceByPath(path, kClassID_TextAsset);
        return text != nullptr ? text->GetInstanceID() : 0;
    }

    bool InMemory(InstanceID id) { return id != 0 && FindObjectInMemory(id) != nullptr; }

    size_t CountEvents(const std::string& text)
    {
        const std::vector<std::string> events = ScriptEventTexts();
        return size_t(std::count(events.begin(), events.end(), text));
    }

    // The script events recorded since the given count.
    std::vector<std::string> EventsSince(size_t begin)
    {
        std::vector<std::string> events = ScriptEventTexts();
        return std::vector<std::string>(events.begin() + std::min(begin, events.size()), events.end());
    }

    // The systems that keep a copy of the quality level are not built; the host counts for them.
    int s_QualityApplied = 0;
    void CountQualityApply(const QualitySetting&, int) { ++s_QualityApplied; }

    void UnloadUnusedAssets()
    {
        CreateUnloadUnusedAssetsOperation(1)->Release();
        GetPreloadManager().WaitForAllOperations();
    }

    // Every manager, and the scripts and text assets the scenario expects, after a sweep.
    void CheckKept(const std::vector<GameManager*>& managers, const std::vector<InstanceID>& kept, const char* when)
    {
        char what[256];
        std::snprintf(what, sizeof(what), "every global manager kept %s", when);
        Check(GlobalManagers() == managers, what);
        for (InstanceID id : kept)
        {
            std::snprintf(what, sizeof(what), "object %d kept %s", int(id), when);
            Check(InMemory(id), what);
        }
    }

    int Run(const std::string& data, const PlayerHostServices& steps)
    {
        s_Host = &steps;
        RegisterLogHandler(&RecordWarning);
        if (!steps.startPlayer(data))
            return 1;
        const std::vector<GameManager*> managers = GlobalManagers();
        const size_t filled = size_t(std::count_if(managers.begin(), managers.end(), [](GameManager* m) { return m != nullptr; }));
        Check(filled >= 10, "the global managers are loaded");

        // The first scene: the marked methods run around the awakening of its objects.
        PlayerStartFirstScene();
        const std::vector<std::string> first = ScriptEventTexts();
        const auto at = [&first](const char* text) { return std::find(first.begin(), first.end(), text) - first.begin(); };
        Check(CountEvents("LoadHooks.BeforeSceneLoad") == 1 && CountEvents("LoadHooks.AfterSceneLoad") == 1, "each marked method runs once");
        Check(at("LoadHooks.BeforeSceneLoad") < at("AssetKeeper.Awake") && at("AssetKeeper.Awake") < at("LoadHooks.AfterSceneLoad"),
              "the before method runs before the scene wakes, the after method after");
        Check(CountEvents("LoadHooks.WithParameter") == 0, "a marked method with a parameter is not called");
        Check(std::any_of(s_Warnings.begin(), s_Warnings.end(),
                          [](const std::string& w) { return w.find("PlayerTests.LoadHooks.WithParameter marked to run on load takes parameters") != std::string::npos; }),
              "the method with a parameter is named in a warning");

        for (int frame = 0; frame < 3; ++frame)
            steps.runFrame();
        MonoBehaviour* keeper = ScriptOf(FindGameObject("Keeper"));
        Check(keeper != nullptr && keeper->GetCoroutineCount() == 1, "the keeper's coroutine runs");
        if (keeper == nullptr)
            return 3;
        const InstanceID keeperID = keeper->GetInstanceID();
        const InstanceID byField = LoadText("lifetime/keptbyfield");
        const InstanceID byCoroutine = LoadText("lifetime/keptbycoroutine");
        const InstanceID unreached = LoadText("lifetime/unreached");
        Check(InMemory(byField) && InMemory(byCoroutine) && InMemory(unreached), "the three text assets are loaded");
        const InstanceID keeperScript = keeper->GetScriptReference().GetInstanceID();

        // A single-mode load destroys the first scene, then sweeps: the keeper survives the load.
        // Its clean-up re-applies the quality level.
        AddQualityLevelApplyFunction(&CountQualityApply);
        SceneLoadRequest request;
        Check(GetRuntimeSceneManager().ResolveSceneLoadRequest("", 1, request), "the second scene is in the build");
        GetRuntimeSceneManager().LoadScene(request.scenePath.c_str(), request.dataPath.c_str(), request.sharedAssetsPath.c_str(), nullptr,
                                           request.buildIndex, kLoadSceneSingle);
        Check(FindGameObject("Craft") == nullptr && FindGameObject("Squad") != nullptr, "the second scene replaced the first");
        Check(IDToPointer(keeperID) == keeper, "the don't-destroy-on-load keeper survives the load");
        Check(s_QualityApplied == 1, "the scene load's clean-up re-applies the quality level once");
        RemoveQualityLevelApplyFunction(&CountQualityApply);
        std::vector<InstanceID> kept = {keeperScript, byField, byCoroutine};
        for (const char* name : {"Squad", "Wingman", "Reserve", "Reservist"})
            if (MonoBehaviour* script = ScriptOf(FindGameObject(name)))
                kept.push_back(script->GetScriptReference().GetInstanceID());
        Check(kept.size() == 7, "the second scene's scripts are loaded");
        CheckKept(managers, kept, "by the scene load's sweep");
        Check(!InMemory(unreached), "the unreached asset is unloaded by the scene load's sweep");
        Check(LoadText("lifetime/unreached") == unreached && InMemory(unreached), "an unloaded asset loads again under its id");
        Check(CountEvents("LoadHooks.BeforeSceneLoad") == 1 && CountEvents("LoadHooks.AfterSceneLoad") == 1,
              "a single-mode load runs no marked method");

        // An explicit unload: each keeper's reference alone keeps its asset.
        UnloadUnusedAssets();
        CheckKept(managers, kept, "by the explicit unload");
        Check(!InMemory(unreached), "the unreached asset is unloaded by the explicit unload");
        keeper->StopAllCoroutines();
        UnloadUnusedAssets();
        Check(InMemory(byField) && !InMemory(byCoroutine), "with the coroutine stopped only the field's asset is kept");
        ClearAssetKeeperField(keeper->GetInstance());
        UnloadUnusedAssets();
        Check(!InMemory(byField), "with the field cleared its asset goes too");
        Check(GlobalManagers() == managers, "every global manager kept by the last unload");

        // A clone wakes its script components in execution order, whatever their place in it.
        size_t begin = ScriptEvents().size();
        GameObject* squad = FindGameObject("Squad");
        Object* clone = squad != nullptr ? InstantiateObject(*squad, Vector3f(1.0f, 0.0f, 0.0f), Quaternionf()) : nullptr;
        Check(clone != nullptr, "the squad is cloned");
        const std::vector<std::string> expected = {"EarlyWaker.Awake", "LateWaker.Awake"};
        Check(EventsSince(begin) == expected, "the clone's early waker (a child) wakes before its late waker (the root)");

        // Activation wakes the same way.
        begin = ScriptEvents().size();
        if (GameObject* reserve = FindGameObject("Reserve"))
            reserve->SetActive(true);
        Check(EventsSince(begin) == expected, "activation wakes the early waker (the root) before the late waker (a child)");
        std::printf("lifetime: %zu global managers, %zu script events\n", filled, ScriptEvents().size());

        steps.stopPlayer();
        Check(GetLiveObjectCount() == 0, "every object gone");
        return 0;
    }
}

int RunLifetimeScenario(const std::string& data, const PlayerHostServices& steps) { return Run(data, steps); }
