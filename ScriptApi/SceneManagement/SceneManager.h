// VexelEngine.SceneManagement.SceneManager: the scenes of the build settings, the loaded scenes
// and loading one by name or build index. Every member is static and forwards to the engine.
#pragma once
#include "ScriptApi/SceneManagement/Scene.h"

namespace VexelEngine
{
    struct AsyncOperation_Instance;
}

namespace VexelEngine::SceneManagement
{
    extern ManagedClassRecord SceneManager_Class;

    // (scene name or null, build index or -1, additive, must complete next frame): the load's operation.

    int32_t SceneManager_get_sceneCountInBuildSettings(void* receiver, const MethodRecord* method);
    Scene SceneManager_GetActiveScene(void* receiver, const MethodRecord* method);
    void SceneManager_INTERNAL_CALL_GetActiveScene(void* receiver, Scene* value, const MethodRecord* method);
    Scene SceneManager_GetSceneAt(void* receiver, int32_t index, const MethodRecord* method);
    void SceneManager_INTERNAL_CALL_GetSceneAt(void* receiver, int32_t index, Scene* value, const MethodRecord* method);
    // LoadScene(name) and LoadScene(index) load as LoadSceneMode.Single; with a mode, only 1
    // (Additional) loads additively, every other value as Single. The load completes in the next frame.
    void SceneManager_LoadScene_Name(void* receiver, ManagedString* sceneName, const MethodRecord* method);
    void SceneManager_LoadScene_NameMode(void* receiver, ManagedString* sceneName, int32_t mode, const MethodRecord* method);
    void SceneManager_LoadScene_Index(void* receiver, int32_t sceneBuildIndex, const MethodRecord* method);
    void SceneManager_LoadScene_IndexMode(void* receiver, int32_t sceneBuildIndex, int32_t mode, const MethodRecord* method);
    AsyncOperation_Instance* SceneManager_LoadSceneAsyncNameIndexInternal(void* receiver, ManagedString* sceneName, int32_t sceneBuildIndex,
                                                                         ManagedBool isAdditive, ManagedBool mustCompleteNextFrame,
                                                                         const MethodRecord* method);
}
