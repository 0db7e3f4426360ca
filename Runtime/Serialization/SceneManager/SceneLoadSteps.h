// The engine-wide steps around a scene change, run on the main thread by the scene load: the
// clean-up after a scene has loaded and the destruction of the previous scene's objects. Work of
// subsystems above this layer is reached through hooks that those subsystems install; an empty
// hook is skipped.
#pragma once
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

struct SceneLoadHooks
{
    // The temporary render texture pool destroys its free textures (argument: frames to keep).
    void (*garbageCollectTemporaryRenderTextures)(int framesToKeep) = nullptr;
    // The graphics device forgets the state it cached.
    void (*invalidateGraphicsState)() = nullptr;
    // A full collection of the managed heap.
    void (*collectManagedGarbage)() = nullptr;
    void (*updateDirtyRenderers)() = nullptr;
    // The current quality level is applied again.
    void (*reapplyQualityLevel)() = nullptr;
    // The on-screen keyboard is hidden before a scene replaces everything.
    void (*hideOnScreenKeyboard)() = nullptr;
    // The audio module's notice that a single-mode scene load is unloading everything.
    void (*broadcastAudioSceneLoad)() = nullptr;
    // The asset-bundle manager: the path of a scene of that name in a loaded bundle.
    bool (*getScenePathInBundle)(const char* sceneName, EngineString& outPath) = nullptr;
    // The asset-bundle manager widens a preload list with the preload tables of the named bundles.
    void (*collectBundlePreloadObjects)(const EngineString* bundleNames, size_t count, dynamic_array<InstanceID>& preloadList) = nullptr;
    // The substance system counts a started scene load (loading thread).
    void (*beginSubstanceLoad)() = nullptr;
};

void SetSceneLoadHooks(const SceneLoadHooks& hooks);
const SceneLoadHooks& GetSceneLoadHooks();

// After the objects of a loaded scene were integrated and woken.
void PostLevelLoad();
// Destroys every game object that is neither persistent nor kept by hide flag 4 (roots first, so
// hierarchies go in one step), drops the unloaded scenes and prints the time it took.
void UnloadPreviousSceneObjects();
// Every live game object without hide flag 4 and not persistent.
void CollectSceneGameObjects(dynamic_array<InstanceID>& out);
