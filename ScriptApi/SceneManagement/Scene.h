// VexelEngine.SceneManagement.Scene: a value naming one loaded scene by the engine's handle, and
// LoadSceneMode, how SceneManager.LoadScene adds a scene. A Scene is valid while the engine keeps
// the scene with that handle.
#pragma once
#include <atomic>
#include <cstdint>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine::SceneManagement
{
    // The value's bytes; internal calls read and write it by address.
    struct Scene
    {
        int32_t m_SceneHandle;
    };
    static_assert(sizeof(Scene) == 4);

    enum LoadSceneMode : int32_t
    {
        LoadSceneMode_Single = 0,
        LoadSceneMode_Additional = 1
    };

    extern ManagedClassRecord Scene_Class;
    extern ManagedClassRecord LoadSceneMode_Class;

    // Internal calls (static, by handle).

    // Instance members take the value's address.
    ManagedString* Scene_get_name(Scene* self, const MethodRecord* method);
    int32_t Scene_get_buildIndex(Scene* self, const MethodRecord* method);
    int32_t Scene_get_handle(Scene* self, const MethodRecord* method);
    // False for null and for anything that is not a boxed Scene (a boxed int32 of the same number
    // included); else whether the handles are equal.
    ManagedBool Scene_Equals(Scene* self, ManagedObjectHeader* other, const MethodRecord* method);
    ManagedString* Scene_GetNameInternal(void* receiver, int32_t sceneHandle, const MethodRecord* method);
    int32_t Scene_GetBuildIndexInternal(void* receiver, int32_t sceneHandle, const MethodRecord* method);

    // The marshaling stubs copy the handle (the native record has the value's layout); clean-up
    // has nothing to free.
    void Scene_MarshalToNative(const Scene* managed, Scene* native);
    void Scene_MarshalFromNative(const Scene* native, Scene* managed);
    void Scene_MarshalCleanup(Scene* native);
}
