#include "Runtime/Serialization/SceneManager/LoadSceneOperation.h"
#include <set>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/Lifetime/WakingFileScope.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Scene/RuntimeScene.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Serialization/SceneManager/SceneLoadSteps.h"

namespace
{
    const float kPerformedProgress = 0.9f;
    const int kHideFlagDontUnload = 4;

    // Assets that a scene file may hold besides its own objects; they are integrated early.
    bool IsEarlyAssetClass(int classID)
    {
        for (int base : {kClassID_Material, kClassID_Sprite, kClassID_AnimationClip, kClassID_Texture, kClassID_Mesh})
            if (IsDerivedFromClassID(classID, base))
                return true;
        return false;
    }

    // In the instance-id map now; never loads.
    Object* FindInMemory(InstanceID id)
    {
        InstanceID probe = id;
        RemoveInstanceIDsInMemory(&probe, 1);
        return probe == 0 ? IDToPointer(id) : nullptr;
    }

    // The persistent manager's file mutex for one scope.
    class FileMutexLock
    {
    public:
        explicit FileMutexLock(PersistentManager& manager) : m_Manager(manager) { m_Manager.Lock(); }
        ~FileMutexLock() { m_Manager.Unlock(); }
        FileMutexLock(const FileMutexLock&) = delete;
        FileMutexLock& operator=(const FileMutexLock&) = delete;

    private:
        PersistentManager& m_Manager;
    };

    struct ProgressReport
    {
        LoadSceneOperation* operation;
        LoadProgress* progress;
    };

    void ReportProgress(Object*, void* userData)
    {
        const ProgressReport& report = *static_cast<ProgressReport*>(userData);
        const LoadProgress& progress = *report.progress;
        report.operation->SetProgress(progress.total > 0.0f ? progress.done * kPerformedProgress / progress.total : 0.0f);
    }
}

LoadSceneOperation::LoadSceneOperation(RuntimeScene* scene, const char* scenePath, int mode, bool mustCompleteNextFrame)
    : m_ScenePath(scenePath != nullptr ? scenePath : ""), m_Scene(scene),
      m_SharedAssetsPath(scene != nullptr ? scene->GetSharedAssetsName() : EngineString()), m_BuildIndex(scene != nullptr ? scene->GetBuildIndex() : -1),
      m_SceneHandle(scene != nullptr ? scene->GetHandle() : 0), m_AwakeQueue(kMemSerialization), m_Mode(mode), m_MustCompleteNextFrame(mustCompleteNextFrame)
{
}

LoadSceneOperation::~LoadSceneOperation()
{
    if (m_Scene != nullptr)
    {
        RuntimeSceneManager& scenes = GetRuntimeSceneManager();
        if (scenes.IsSceneInList(m_Scene) && m_Scene->GetLoadState() == RuntimeSceneManager::kLoading)
            scenes.RemoveScene(m_Scene);
    }
}

void LoadSceneOperation::Perform()
{
    const SceneLoadHooks& hooks = GetSceneLoadHooks();
    if (hooks.beginSubstanceLoad != nullptr)
        hooks.beginSubstanceLoad();
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr)
    {
        ErrorString(FormatString("Cannot load scene '%s': no persistent manager.", PathForLog(m_ScenePath).c_str()).c_str());
        SetProgress(kPerformedProgress);
        return;
    }
    const std::string scenePath(m_ScenePath.c_str());
    const std::string sharedAssetsPath(m_SharedAssetsPath.c_str());

    // The preload list: the assets named by the shared assets file's PreloadData (path id 1).
    dynamic_array<InstanceID> preloadList(kMemSerialization);
    if (!sharedAssetsPath.empty())
    {
        const InstanceID preloadID = manager->GetInstanceIDOfPath(sharedAssetsPath, 1);
        Object* object = FindObjectIncludingThreadLoaded(preloadID, 1);
        if (object == nullptr)
            object = manager->ReadObjectIntoTable(preloadID);
        if (PreloadData* preloadData = dynamic_pptr_cast<PreloadData>(object))
        {
            manager->GetPreloadDataAssets(preloadData, preloadList);
            // Widened by the bundles it depends on (when it names any) and sorted for loading:
            // scripts first, so their components find their classes, then in file order.
            if (hooks.collectBundlePreloadObjects != nullptr)
            {
                dynamic_array<EngineString> bundles(kMemTempAlloc);
                for (const std::string& name : preloadData->m_Dependencies)
                    bundles.push_back(EngineString(name.c_str()));
                hooks.collectBundlePreloadObjects(bundles.data(), bundles.size(), preloadList);
            }
        }
    }

    const std::string message = manager->GetLoadErrorMessage(scenePath);
    if (!message.empty())
        ErrorString(message.c_str());

    dynamic_array<int64_t> loadList(kMemSerialization);
    dynamic_array<int> sceneObjectPositions(kMemSerialization);
    {
        FileMutexLock fileLock(*manager);
        dynamic_array<int64_t> pathIDs(kMemTempAlloc);
        dynamic_array<int32_t> classIDs(kMemTempAlloc);
        manager->GetPathIDsAndClassIDsInFile(scenePath, pathIDs, classIDs);
        for (size_t i = 0; i < pathIDs.size() && i < classIDs.size(); ++i)
        {
            // Global managers come from the global managers file only.
            if (IsDerivedFromClassID(classIDs[i], kClassID_GlobalGameManager))
                continue;
            if (!IsEarlyAssetClass(classIDs[i]))
                sceneObjectPositions.push_back(int(loadList.size()));
            loadList.push_back(pathIDs[i]);
        }
    }

    LoadProgress progress;
    progress.total = float(loadList.size() + preloadList.size());
    progress.scale = kPerformedProgress;
    ProgressReport report{this, &progress};
    progress.perObjectCallbacks.push_back({&LoadOperation::QueueForIntegration, this});
    progress.perObjectCallbacks.push_back({&ReportProgress, &report});

    manager->LoadObjectsThreaded(preloadList.data(), int(preloadList.size()), progress);
    preloadList = dynamic_array<InstanceID>(kMemSerialization);

    if (!sharedAssetsPath.empty())
        manager->LoadFileCompletelyThreaded(sharedAssetsPath, nullptr, nullptr, -1, false, progress);
    manager->CopyThreadedInstanceIDs(&LoadOperation::PushInstanceID, this);

    {
        FileMutexLock fileLock(*manager);
        dynamic_array<InstanceID> ids(kMemSerialization);
        ids.resize_initialized(loadList.size(), 0);
        if (!loadList.empty())
            manager->LoadFileCompletelyThreaded(scenePath, loadList.data(), ids.data(), int(ids.size()), true, progress);

        dynamic_array<InstanceID> sceneObjects(kMemSerialization);
        sceneObjects.reserve(sceneObjectPositions.size());
        for (int position : sceneObjectPositions)
            sceneObjects.push_back(ids[size_t(position)]);
        manager->MoveThreadedObjectsToQueue(sceneObjects.data(), int(sceneObjects.size()), m_AwakeQueue);
        manager->CopyThreadedInstanceIDs(&LoadOperation::PushInstanceID, this);

        if (!manager->IsStreamPath(scenePath))
            manager->UnloadStream(scenePath, true);
        if (!sharedAssetsPath.empty() && !manager->IsStreamPath(sharedAssetsPath))
            manager->UnloadStream(sharedAssetsPath, true);
    }
    SetProgress(kPerformedProgress);
}

bool LoadSceneOperation::IntegrateTimeSliced(int budgetMs)
{
    if (!LoadOperation::IntegrateTimeSliced(budgetMs))
        return false;
    if (m_ExtraFrameDone || GetStatus() != kPerformed)
        return true;
    m_ExtraFrameDone = true;
    return false;
}

void LoadSceneOperation::IntegrateMainThread()
{
    // A scene of a loaded bundle: the bundle keeps what the load made, for Unload(true).
    if (AssetBundle* bundle = GetAssetBundleManager().FindBundleOfScenePath(m_ScenePath.c_str()))
    {
        dynamic_array<InstanceID> made(kMemTempAlloc);
        for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
            for (const AwakeAfterLoadQueue::Item& item : m_AwakeQueue.Bucket(bucket))
                made.push_back(item.instanceID);
        bundle->AddSceneObjects(made.data(), made.size());
    }
    RuntimeSceneManager& scenes = GetRuntimeSceneManager();
    if (m_Scene != nullptr && !scenes.IsSceneInList(m_Scene))
        m_Scene = nullptr;
    if (m_Scene != nullptr)
        scenes.PushIntegratingScene(m_Scene);
    LoadOperation::IntegrateMainThread();
    if (m_Mode == kLoadSceneAdditive || m_Scene == nullptr)
        IntegrateAdditive();
    else
    {
        IntegrateSingle();
        if (m_Mode == kLoadSceneFirst)
            if (GameManager* physics = GetManagerFromContext(kPhysicsManager))
                physics->AwakeAfterLoad(0);
    }
    if (m_Scene != nullptr)
        scenes.PopIntegratingScene();
    m_Scene = nullptr;
    m_AwakeQueue.Clear();
    SetProgress(1.0f);
}

void LoadSceneOperation::AwakeScene()
{
    // Without a record (removed while loading) the objects are still woken; their roots join the
    // active scene.
    if (m_Scene != nullptr)
    {
        dynamic_array<RuntimeScene::LoadedObject> loaded(kMemTempAlloc);
        loaded.reserve(m_AwakeQueue.Size());
        for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
            for (const AwakeAfterLoadQueue::Item& item : m_AwakeQueue.Bucket(bucket))
                loaded.push_back({item.instanceID, item.classID});
        m_Scene->ExtractLevelGameManagers(loaded.data(), loaded.size());
        if (m_Mode != kLoadSceneAdditive)
            m_Scene->RegisterLevelGameManagers();
    }
    // The event arrays name the queue by its old type; their listeners only pass it on.
    AwakeFromLoadQueue* queue = reinterpret_cast<AwakeFromLoadQueue*>(&m_AwakeQueue);
    GetEngineEventCallbacks().beforeLoadedObjectsAwake.Invoke(m_SceneHandle, queue, m_Mode);
    // The scene is on top of the integrating stack: its root transforms join it as they wake. Its
    // objects no longer map to its file: their messages name it through the scope.
    const std::string sceneFile = ToAbsolutePath(std::string(m_ScenePath.c_str()));
    WakingFileScope waking(sceneFile.c_str());
    m_AwakeQueue.AwakeLoadedObjects();
    GetEngineEventCallbacks().afterLoadedObjectsAwake.Invoke(m_SceneHandle, queue, m_Mode);
}

void LoadSceneOperation::IntegrateAdditive()
{
    m_AwakeQueue.RegisterObjectInstanceIDs();
    AwakeScene();
}

void LoadSceneOperation::IntegrateSingle()
{
    const SceneLoadHooks& hooks = GetSceneLoadHooks();
    if (hooks.hideOnScreenKeyboard != nullptr)
        hooks.hideOnScreenKeyboard();

    // The surviving objects carry the keep flag while everything else is destroyed.
    std::set<InstanceID> keep;
    GetRuntimeSceneManager().CollectDontDestroyOnLoadObjects(keep);
    dynamic_array<InstanceID> flagged(kMemTempAlloc);
    for (InstanceID id : keep)
    {
        Object* object = FindInMemory(id);
        if (object == nullptr || (object->GetHideFlags() & kHideFlagDontUnload) != 0)
            continue;
        object->SetHideFlags(object->GetHideFlags() | kHideFlagDontUnload);
        flagged.push_back(id);
    }
    if (hooks.broadcastAudioSceneLoad != nullptr)
        hooks.broadcastAudioSceneLoad();

    UnloadPreviousSceneObjects();

    for (InstanceID id : flagged)
        if (Object* object = FindInMemory(id))
            object->SetHideFlags(object->GetHideFlags() & ~kHideFlagDontUnload);

    m_AwakeQueue.RegisterObjectInstanceIDs();
    AwakeScene();
    PostLevelLoad();

    if (m_Mode != kLoadSceneFirst)
    {
        MessageData data(kMessageParamInt, m_BuildIndex);
        SendMessageToAllActiveGameObjects(kMsgOnLevelWasLoaded, data);
    }
    GetEngineEventCallbacks().didLoadScene.Invoke();
    if (TimeManager* time = GetTimeManagerPtr())
        time->DidLoadLevel();
}
