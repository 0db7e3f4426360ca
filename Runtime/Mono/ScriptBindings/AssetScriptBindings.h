// The internal calls of the asset and scene classes: VexelEngine.Resources, TextAsset,
// AsyncOperation and SceneManagement.SceneManager and Scene.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

class AsyncOperation;

// A new managed AsyncOperation (no constructor runs) that holds the caller's reference of the
// operation; null for null.
VexelEngine::AsyncOperation_Instance* WrapAsyncOperation(AsyncOperation* operation);

namespace ResourcesScriptBindings
{
    // The first entry of the path (backslashes as "/", case ignored) whose object is of the type
    // or is a game object with a component of it; null when none. A null type raises.
    VexelEngine::Object_Instance* Load(ManagedString* path, ManagedObjectHeader* systemTypeInstance);
    VexelEngine::AsyncOperation_Instance* UnloadUnusedAssets();
    // The data file the object was read from (its full path), for messages about what the file
    // held; empty for an object made in memory. A null reference raises.
    ManagedString* SourceFileOf(VexelEngine::Object_Instance* asset);
}

namespace TextAssetScriptBindings
{
    // The text up to its first zero byte.
    ManagedString* get_text(VexelEngine::Object_Instance* self);
    ManagedArray* get_bytes(VexelEngine::Object_Instance* self);
}

namespace AsyncOperationScriptBindings
{
    using VexelEngine::AsyncOperation_Instance;

    // Drops the managed object's reference.
    void InternalDestroy(AsyncOperation_Instance* self);
    ManagedBool get_isDone(AsyncOperation_Instance* self);
    float get_progress(AsyncOperation_Instance* self);
    int32_t get_priority(AsyncOperation_Instance* self);
    // A negative priority is logged and 0 is used.
    void set_priority(AsyncOperation_Instance* self, int32_t value);
    ManagedBool get_allowSceneActivation(AsyncOperation_Instance* self);
    void set_allowSceneActivation(AsyncOperation_Instance* self, ManagedBool value);
}

// The asset-bundle operations: the load's bundle and its checks, and an asset request's objects.
namespace AssetBundleCreateRequestScriptBindings
{
    using VexelEngine::AsyncOperation_Instance;

    VexelEngine::Object_Instance* get_assetBundle(AsyncOperation_Instance* self);
    void DisableCompatibilityChecks(AsyncOperation_Instance* self);
}

namespace AssetBundleRequestScriptBindings
{
    using VexelEngine::AsyncOperation_Instance;

    VexelEngine::Object_Instance* get_asset(AsyncOperation_Instance* self);
    // VexelEngine.Object[] of the request's objects in name order.
    ManagedArray* get_allAssets(AsyncOperation_Instance* self);
}

namespace SceneManagerScriptBindings
{
    using VexelEngine::SceneManagement::Scene;

    int32_t get_sceneCountInBuildSettings();
    void INTERNAL_CALL_GetActiveScene(Scene* value);
    // An index outside the scene list raises IndexOutOfRangeException.
    void INTERNAL_CALL_GetSceneAt(int32_t index, Scene* value);
    // Null when the scene cannot be resolved (the resolution logs why).
    VexelEngine::AsyncOperation_Instance* LoadSceneAsyncNameIndexInternal(ManagedString* sceneName, int32_t sceneBuildIndex, ManagedBool isAdditive,
                                                                        ManagedBool mustCompleteNextFrame);
}

namespace SceneScriptBindings
{
    ManagedString* GetNameInternal(int32_t sceneHandle);
    int32_t GetBuildIndexInternal(int32_t sceneHandle);
}
