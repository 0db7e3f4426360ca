#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"
#include <algorithm>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Scene/SceneQueryHooks.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/ObjectLifetime/UnloadUnusedAssets.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/Preload/PreloadManager.h"
#include "Runtime/Serialization/Preload/UnloadUnusedAssetsOperation.h"
#include "Runtime/Serialization/SceneManager/LoadSceneOperation.h"
#include "Runtime/Serialization/SceneManager/SceneLoadSteps.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"

namespace
{
    RuntimeStatic<RuntimeSceneManager> s_RuntimeSceneManager(kMemSceneManager, 16, "", "RuntimeSceneManager", kRuntimeStaticCreateOnInit, 0);

    // Unused-asset unloading follows these modes once their load is queued.
    bool StartsUnusedAssetCollection(int mode) { return mode == 0 || mode == 3; }

    void MarkForCollector(InstanceID id, void* collector) { GarbageCollectorMark(id, *static_cast<GarbageCollector*>(collector)); }

    const uint8_t kZeroGUID[16] = {};

    RuntimeScene* ActiveSceneOf(void* manager) { return static_cast<RuntimeSceneManager*>(manager)->GetActiveScene(); }
    RuntimeScene* IntegratingSceneOf(void* manager) { return static_cast<RuntimeSceneManager*>(manager)->GetIntegratingScene(); }
}

RuntimeSceneManager& GetRuntimeSceneManager()
{
    // Made at runtime initialisation; a caller that comes earlier gets it made at once.
    if (s_RuntimeSceneManager.Get() == nullptr)
        s_RuntimeSceneManager.Create();
    return *s_RuntimeSceneManager.Get();
}

RuntimeSceneManager::RuntimeSceneManager()
    : m_Scenes(kMemSceneManager), m_ActiveScene(nullptr), m_IntegratingScenes(kMemSceneManager), m_DontDestroyOnLoad(kMemSceneManager)
{
    GetEngineEventCallbacks().unloadUnusedAssets.Register(&RuntimeSceneManager::MarkSceneManagers);
    // Root transforms of the object model join scenes through these answers.
    SetSceneQueryHooks(SceneQueryHooks{this, &ActiveSceneOf, &IntegratingSceneOf});
}

RuntimeSceneManager::~RuntimeSceneManager()
{
    GetEngineEventCallbacks().unloadUnusedAssets.Unregister(&RuntimeSceneManager::MarkSceneManagers);
    ClearSceneQueryHooks(this);
    for (RuntimeScene* scene : m_Scenes)
        VEXEL_DELETE(scene, kMemSceneManager);
}

void RuntimeSceneManager::MarkSceneManagers()
{
    GarbageCollector* collector = GetActiveGarbageCollector();
    RuntimeScene* const* scenes = s_RuntimeSceneManager.Get() != nullptr ? s_RuntimeSceneManager->m_Scenes.data() : nullptr;
    if (collector == nullptr || scenes == nullptr)
        return;
    for (size_t i = 0; i < s_RuntimeSceneManager->m_Scenes.size(); ++i)
        scenes[i]->MarkLevelGameManagers(&MarkForCollector, collector);
}

RuntimeScene* RuntimeSceneManager::GetSceneByHandle(InstanceID handle) const
{
    for (RuntimeScene* scene : m_Scenes)
        if (scene->GetHandle() == handle)
            return scene;
    return nullptr;
}

bool RuntimeSceneManager::IsSceneInList(const RuntimeScene* scene) const
{
    return scene != nullptr && std::find(m_Scenes.begin(), m_Scenes.end(), scene) != m_Scenes.end();
}

size_t RuntimeSceneManager::GetLoadedSceneCount() const
{
    size_t count = 0;
    for (RuntimeScene* scene : m_Scenes)
        count += scene->GetLoadState() == kLoaded ? 1 : 0;
    return count;
}

bool RuntimeSceneManager::ResolveSceneLoadRequest(const char* name, int buildIndex, SceneLoadRequest& request)
{
    request = SceneLoadRequest();
    const char* sceneName = name != nullptr ? name : "";
    const BuildSettings* buildSettings = GetBuildSettingsPtr();
    int index = -1;
    if (buildIndex == -1)
    {
        const SceneLoadHooks& hooks = GetSceneLoadHooks();
        EngineString bundlePath;
        PersistentManager* persistentManager = GetPersistentManager();
        if (hooks.getScenePathInBundle != nullptr && hooks.getScenePathInBundle(sceneName, bundlePath) && !bundlePath.empty() &&
            persistentManager != nullptr && persistentManager->IsStreamPath(bundlePath.c_str()))
        {
            request.scenePath = bundlePath;
            request.dataPath = bundlePath;
            request.sharedAssetsPath = bundlePath + ".sharedAssets";
            return true;
        }
        index = buildSettings != nullptr ? buildSettings->GetSceneIndex(sceneName) : -1;
    }
    else
    {
        if (buildSettings == nullptr || buildIndex < 0 || size_t(buildIndex) >= buildSettings->scenes.size())
            return false;
        index = buildIndex;
    }
    if (index >= 0)
    {
        request.buildIndex = index;
        request.scenePath = buildSettings->scenes[size_t(index)];
        request.dataPath = buildSettings->GetLevelPathName(index);
        // Level names exist once the settings were woken; the name is the same rule either way.
        if (request.dataPath.empty())
            request.dataPath = FormatString("level%d", index).c_str();
    }
    if (request.scenePath.empty() && request.dataPath.empty())
    {
        ErrorString(FormatString("Scene '%s' (%d) couldn't be loaded because it has not been added to the build settings or the AssetBundle has not been loaded.\n"
                                 "To add a scene to the build settings use the menu File->Build Settings...",
                                 sceneName, buildIndex)
                        .c_str());
        return false;
    }
    request.sharedAssetsPath = FormatString("sharedassets%d.assets", request.buildIndex).c_str();
    return true;
}

LoadSceneOperation* RuntimeSceneManager::LoadSceneAsync(const char* scenePath, const char* dataPath, const char* sharedAssetsPath, const uint8_t guid[16],
                                                        int buildIndex, int mode, bool mustCompleteNextFrame, RuntimeScene** outScene)
{
    RuntimeScene* scene = VEXEL_NEW(RuntimeScene, kMemSceneManager, AllocateRuntimeInstanceID(), scenePath, sharedAssetsPath, guid, buildIndex);
    m_Scenes.push_back(scene);
    LoadSceneOperation* operation = new LoadSceneOperation(scene, dataPath, mode, mustCompleteNextFrame);
    scene->SetLoadState(kLoading);
    GetPreloadManager().AddToQueue(operation);
    if (StartsUnusedAssetCollection(mode))
        CreateUnloadUnusedAssetsOperation(1)->Release();
    if (outScene != nullptr)
        *outScene = scene;
    return operation;
}

RuntimeScene* RuntimeSceneManager::LoadScene(const char* scenePath, const char* dataPath, const char* sharedAssetsPath, const uint8_t guid[16],
                                             int buildIndex, int mode)
{
    RuntimeScene* scene = nullptr;
    LoadSceneOperation* operation = LoadSceneAsync(scenePath, dataPath, sharedAssetsPath, guid, buildIndex, mode, true, &scene);
    GetPreloadManager().WaitForAllOperations();
    operation->Release();
    return IsSceneInList(scene) ? scene : nullptr;
}

RuntimeScene* RuntimeSceneManager::CreateEmptyScene()
{
    RuntimeScene* scene = VEXEL_NEW(RuntimeScene, kMemSceneManager, AllocateRuntimeInstanceID(), "", "", kZeroGUID, -1);
    m_Scenes.push_back(scene);
    scene->ExtractLevelGameManagers(nullptr, 0);
    scene->SetLoadState(kLoaded);
    return scene;
}

bool RuntimeSceneManager::CreateAndActivateEmptyScene() { return SetActiveScene(CreateEmptyScene()); }

RuntimeScene* RuntimeSceneManager::GetActiveScene() const
{
    if (m_ActiveScene != nullptr)
        return m_ActiveScene;
    return m_IntegratingScenes.empty() ? nullptr : m_IntegratingScenes.back();
}

bool RuntimeSceneManager::SetActiveScene(RuntimeScene* scene)
{
    if (!IsSceneInList(scene) || scene->GetLoadState() != kLoaded || scene == m_ActiveScene)
        return false;
    RuntimeScene* previous = m_ActiveScene;
    m_ActiveScene = scene;
    scene->RegisterLevelGameManagers();
    GetEngineEventCallbacks().activeSceneChanged.Invoke(previous, scene);
    return true;
}

RuntimeScene* RuntimeSceneManager::GetIntegratingScene() const { return m_IntegratingScenes.empty() ? nullptr : m_IntegratingScenes.back(); }

void RuntimeSceneManager::PushIntegratingScene(RuntimeScene* scene) { m_IntegratingScenes.push_back(scene); }

void RuntimeSceneManager::PopIntegratingScene()
{
    if (m_IntegratingScenes.empty())
        return;
    RuntimeScene* scene = m_IntegratingScenes.back();
    m_IntegratingScenes.pop_back();
    if (!IsSceneInList(scene))
        return;
    scene->SetLoadState(kLoaded);
    if (m_ActiveScene == nullptr)
        SetActiveScene(scene);
}

bool RuntimeSceneManager::UnloadScene(RuntimeScene* scene)
{
    if (!IsSceneInList(scene))
        return false;
    if (scene->GetLoadState() == kLoading)
        return false;
    if (scene->GetLoadState() == kLoaded)
    {
        if (GetLoadedSceneCount() == 1)
        {
            WarningString(FormatString("Unloading the last scene %s(build index: %d), is not supported. Please use "
                                       "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another scene.",
                                       scene->GetPath().c_str(), scene->GetBuildIndex())
                              .c_str());
            return false;
        }
        if (scene == m_ActiveScene)
        {
            for (RuntimeScene* other : m_Scenes)
                if (other != scene && other->GetLoadState() == kLoaded)
                {
                    SetActiveScene(other);
                    break;
                }
        }
        scene->DestroyRoots();
        GetEngineEventCallbacks().beforeSceneUnload.Invoke(scene->GetHandle());
        scene->DestroyLevelGameManagers();
        scene->SetLoadState(kNotLoaded);
    }
    return RemoveScene(scene);
}

void RuntimeSceneManager::FreeScene(RuntimeScene* scene)
{
    if (m_ActiveScene == scene)
        m_ActiveScene = nullptr;
    // A record freed while its load integrates must not stay reachable from the stack.
    m_IntegratingScenes.resize_uninitialized(size_t(std::remove(m_IntegratingScenes.begin(), m_IntegratingScenes.end(), scene) - m_IntegratingScenes.begin()));
    VEXEL_DELETE(scene, kMemSceneManager);
}

bool RuntimeSceneManager::RemoveScene(RuntimeScene* scene)
{
    RuntimeScene** found = std::find(m_Scenes.begin(), m_Scenes.end(), scene);
    if (scene == nullptr || found == m_Scenes.end())
        return false;
    std::move(found + 1, m_Scenes.end(), found);
    m_Scenes.pop_back();
    FreeScene(scene);
    return true;
}

void RuntimeSceneManager::UnloadAllScenes()
{
    for (size_t i = 0; i < m_Scenes.size(); ++i)
        if (m_Scenes[i]->GetLoadState() == kLoaded)
            GetEngineEventCallbacks().beforeSceneUnload.Invoke(m_Scenes[i]->GetHandle());
    dynamic_array<RuntimeScene*> scenes(kMemTempAlloc);
    scenes.assign(m_Scenes.begin(), m_Scenes.end());
    m_Scenes.clear();
    for (RuntimeScene* scene : scenes)
    {
        if (scene->GetLoadState() == kLoading)
        {
            m_Scenes.push_back(scene);
            continue;
        }
        if (scene->GetLoadState() == kLoaded)
        {
            scene->DestroyLevelGameManagers();
            scene->DetachAllRoots();
        }
        FreeScene(scene);
    }
    m_ActiveScene = nullptr;
}

bool RuntimeSceneManager::MergeScenes(RuntimeScene* source, RuntimeScene* destination)
{
    if (source == destination || !IsSceneInList(source) || !IsSceneInList(destination))
        return false;
    // The source's roots follow the destination's own, in their order.
    while (Transform* root = source->GetRoot(0))
    {
        RemoveFromSceneRootList(*root);
        AddToSceneRootList(*destination, *root, true);
    }
    return UnloadScene(source);
}

bool RuntimeSceneManager::DontDestroyOnLoad(Object* object)
{
    GameObject* gameObject = dynamic_pptr_cast<GameObject>(object);
    if (gameObject == nullptr)
        if (Component* component = dynamic_pptr_cast<Component>(object))
            gameObject = component->GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    if (gameObject == nullptr || (transform != nullptr && transform->GetParent() != nullptr))
    {
        WarningString("DontDestroyOnLoad only work for root GameObjects or components on root GameObjects.");
        return false;
    }
    m_DontDestroyOnLoad.push_back(gameObject->GetInstanceID());
    if (transform != nullptr)
        RemoveFromSceneRootList(*transform);
    return true;
}

void RuntimeSceneManager::CollectDontDestroyOnLoadObjects(std::set<InstanceID>& out)
{
    out.clear();
    size_t i = 0;
    while (i < m_DontDestroyOnLoad.size())
    {
        Object* object = IDToPointer(m_DontDestroyOnLoad[i]);
        if (object == nullptr)
        {
            m_DontDestroyOnLoad[i] = m_DontDestroyOnLoad.back();
            m_DontDestroyOnLoad.pop_back();
            continue;
        }
        CollectPPtrs(*object, out);
        ++i;
    }
}
