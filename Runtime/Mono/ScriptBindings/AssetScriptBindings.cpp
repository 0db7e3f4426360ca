#include "Runtime/Mono/ScriptBindings/AssetScriptBindings.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptBindings/ComponentQuery.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/AsyncOperation.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Runtime/Objects/Scene/RuntimeScene.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadOperation.h"
#include "Runtime/Serialization/AssetBundles/BundleAssetRequestOperation.h"
#include "Runtime/Serialization/Preload/UnloadUnusedAssetsOperation.h"
#include "Runtime/Serialization/SceneManager/LoadSceneOperation.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"

VexelEngine::AsyncOperation_Instance* WrapAsyncOperation(AsyncOperation* operation)
{
    ScriptingClassPtr klass = GetCommonScriptingClasses().asyncOperation;
    if (operation == nullptr || klass == nullptr)
    {
        if (operation != nullptr)
            operation->Release();
        return nullptr;
    }
    ScriptingObject managed = ScriptingObjectNew(klass);
    static_cast<ScriptingNativeRecordWrapper*>(managed)->nativeRecord = operation;
    return reinterpret_cast<VexelEngine::AsyncOperation_Instance*>(managed);
}

namespace ResourcesScriptBindings
{
    VexelEngine::Object_Instance* Load(ManagedString* path, ManagedObjectHeader* systemTypeInstance)
    {
        ScriptingCheckNotNull(systemTypeInstance);
        ScriptingClassPtr klass = ScriptingSystemTypeToClass(systemTypeInstance);
        ResourceManager* manager = GetResourceManager();
        if (manager == nullptr)
            return nullptr;
        EngineString slashed = ScriptingStringArgument(path);
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        // The ids first: loading dependencies may load objects that change the table.
        ResourceManager::range entries = manager->GetPathRange(slashed.c_str());
        dynamic_array<InstanceID> ids(kMemTempAlloc);
        for (ResourceManager::iterator it = entries.first; it != entries.second; ++it)
            ids.push_back(it->second);
        for (InstanceID id : ids)
        {
            Object* object = IDToPointer(id);
            if (object == nullptr)
                continue;
            manager->PreloadDependencies(id);
            ScriptingObject wrapper = GetManagedWrapper(object);
            if (wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass))
                return reinterpret_cast<VexelEngine::Object_Instance*>(wrapper);
            if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
            {
                dynamic_array<Component*> found(kMemTempAlloc);
                ComponentQuery query;
                query.gameObject = gameObject;
                query.firstOnly = true;
                CollectComponents(query, klass, found);
                if (!found.empty())
                    return reinterpret_cast<VexelEngine::Object_Instance*>(GetManagedWrapper(found[0]));
            }
        }
        return nullptr;
    }

    VexelEngine::AsyncOperation_Instance* UnloadUnusedAssets() { return WrapAsyncOperation(CreateUnloadUnusedAssetsOperation(1)); }

    ManagedString* SourceFileOf(VexelEngine::Object_Instance* asset)
    {
        const Object& object = ScriptingObjectToNative<Object>(asset);
        IPersistentManager* manager = GetIPersistentManager();
        return ScriptingStringResult(manager != nullptr ? EngineString(manager->GetPathOfInstanceID(object.GetInstanceID()).c_str()) : EngineString());
    }
}

namespace TextAssetScriptBindings
{
    ManagedString* get_text(VexelEngine::Object_Instance* self)
    {
        return ScriptingStringNew(ScriptingObjectToNative<TextAsset>(self).GetScriptText().c_str());
    }

    ManagedArray* get_bytes(VexelEngine::Object_Instance* self)
    {
        const EngineString& bytes = ScriptingObjectToNative<TextAsset>(self).GetScriptText();
        ScriptingArrayPtr array = ScriptingArrayNew(GetBuiltinScriptingClasses().systemByte, 1, static_cast<int32_t>(bytes.size()));
        if (!bytes.empty())
            std::memcpy(ScriptingArrayElementPtr(array, 0, 1), bytes.data(), bytes.size());
        return array;
    }
}

namespace AsyncOperationScriptBindings
{
    namespace
    {
        AsyncOperation& Self(AsyncOperation_Instance* self)
        {
            ScriptingNativeRecordWrapper* managed = reinterpret_cast<ScriptingNativeRecordWrapper*>(self);
            if (managed == nullptr || managed->nativeRecord == nullptr)
                ScriptingRaiseNullReferenceException("GetRef");
            return *static_cast<AsyncOperation*>(managed->nativeRecord);
        }
    }

    void InternalDestroy(AsyncOperation_Instance* self)
    {
        AsyncOperation& operation = Self(self);
        // Cleared first: the finaliser may call again.
        reinterpret_cast<ScriptingNativeRecordWrapper*>(self)->nativeRecord = nullptr;
        operation.Release();
    }

    ManagedBool get_isDone(AsyncOperation_Instance* self) { return ScriptingBool(Self(self).IsDone()); }
    float get_progress(AsyncOperation_Instance* self) { return Self(self).GetProgress(); }
    int32_t get_priority(AsyncOperation_Instance* self) { return Self(self).GetPriority(); }

    void set_priority(AsyncOperation_Instance* self, int32_t value)
    {
        if (value < 0)
        {
            ErrorString("Priority can't be set to negative value");
            value = 0;
        }
        Self(self).SetPriority(value);
    }

    ManagedBool get_allowSceneActivation(AsyncOperation_Instance* self) { return ScriptingBool(Self(self).GetAllowSceneActivation()); }
    void set_allowSceneActivation(AsyncOperation_Instance* self, ManagedBool value) { Self(self).SetAllowSceneActivation(value != 0); }
}

namespace
{
    template<class T>
    T& OperationOf(VexelEngine::AsyncOperation_Instance* self)
    {
        ScriptingNativeRecordWrapper* managed = reinterpret_cast<ScriptingNativeRecordWrapper*>(self);
        AsyncOperation* operation = managed != nullptr ? static_cast<AsyncOperation*>(managed->nativeRecord) : nullptr;
        T* typed = dynamic_cast<T*>(operation);
        if (typed == nullptr)
            ScriptingRaiseNullReferenceException("GetRef");
        return *typed;
    }

    VexelEngine::Object_Instance* WrapperOf(Object* object)
    {
        return object != nullptr ? reinterpret_cast<VexelEngine::Object_Instance*>(GetManagedWrapper(object)) : nullptr;
    }
}

namespace AssetBundleCreateRequestScriptBindings
{
    VexelEngine::Object_Instance* get_assetBundle(AsyncOperation_Instance* self)
    {
        return WrapperOf(OperationOf<AssetBundleLoadFromAsyncOperation>(self).GetResultBundle());
    }

    void DisableCompatibilityChecks(AsyncOperation_Instance* self) { OperationOf<AssetBundleLoadFromAsyncOperation>(self).DisableCompatibilityChecks(); }
}

namespace AssetBundleRequestScriptBindings
{
    VexelEngine::Object_Instance* get_asset(AsyncOperation_Instance* self)
    {
        std::vector<Object*> objects;
        OperationOf<BundleAssetRequestOperation>(self).GetLoadedObjects(kClassID_Object, objects);
        return objects.empty() ? nullptr : WrapperOf(objects.front());
    }

    ManagedArray* get_allAssets(AsyncOperation_Instance* self)
    {
        std::vector<Object*> objects;
        OperationOf<BundleAssetRequestOperation>(self).GetLoadedObjects(kClassID_Object, objects);
        ScriptingArrayPtr array = ScriptingArrayNew(GetScriptingManager().ClassIDToScriptingClass(kClassID_Object), sizeof(void*),
                                                    static_cast<int32_t>(objects.size()));
        for (size_t i = 0; i < objects.size(); ++i)
            *static_cast<ScriptingObject*>(ScriptingArrayElementPtr(array, int32_t(i), sizeof(void*))) = GetManagedWrapper(objects[i]);
        return array;
    }
}

namespace SceneManagerScriptBindings
{
    namespace
    {
        // VexelEngine.SceneManagement.Scene holds the scene's 32-bit handle.
        void WriteHandle(Scene* value, const RuntimeScene* scene) { *reinterpret_cast<int32_t*>(value) = scene != nullptr ? scene->GetHandle() : 0; }
    }

    int32_t get_sceneCountInBuildSettings()
    {
        const BuildSettings* build = GetBuildSettingsPtr();
        return build != nullptr ? static_cast<int32_t>(build->scenes.size()) : 0;
    }

    void INTERNAL_CALL_GetActiveScene(Scene* value) { WriteHandle(value, GetRuntimeSceneManager().GetActiveScene()); }

    void INTERNAL_CALL_GetSceneAt(int32_t index, Scene* value)
    {
        RuntimeSceneManager& scenes = GetRuntimeSceneManager();
        if (index < 0 || static_cast<size_t>(index) >= scenes.GetSceneCount())
            ScriptingRaiseOutOfRangeException("Scene index \"%d\" is out of range.", index);
        WriteHandle(value, scenes.GetSceneAt(static_cast<size_t>(index)));
    }

    VexelEngine::AsyncOperation_Instance* LoadSceneAsyncNameIndexInternal(ManagedString* sceneName, int32_t sceneBuildIndex, ManagedBool isAdditive,
                                                                        ManagedBool mustCompleteNextFrame)
    {
        RuntimeSceneManager& scenes = GetRuntimeSceneManager();
        const EngineString name = ScriptingStringArgument(sceneName);
        SceneLoadRequest request;
        if (!scenes.ResolveSceneLoadRequest(name.c_str(), sceneBuildIndex, request))
            return nullptr;
        const uint8_t guid[16] = {};
        RuntimeScene* scene = nullptr;
        LoadSceneOperation* operation = scenes.LoadSceneAsync(request.scenePath.c_str(), request.dataPath.c_str(), request.sharedAssetsPath.c_str(), guid,
                                                              request.buildIndex, isAdditive != 0 ? kLoadSceneAdditive : kLoadSceneSingle,
                                                              mustCompleteNextFrame != 0, &scene);
        if (sceneBuildIndex == -1 && scene != nullptr)
            scene->SetName(name.c_str());
        return WrapAsyncOperation(operation);
    }
}

namespace SceneScriptBindings
{
    ManagedString* GetNameInternal(int32_t sceneHandle)
    {
        const RuntimeScene* scene = GetRuntimeSceneManager().GetSceneByHandle(sceneHandle);
        return scene != nullptr ? ScriptingStringResult(scene->GetName()) : nullptr;
    }

    int32_t GetBuildIndexInternal(int32_t sceneHandle)
    {
        const RuntimeScene* scene = GetRuntimeSceneManager().GetSceneByHandle(sceneHandle);
        return scene != nullptr ? scene->GetBuildIndex() : -1;
    }
}
