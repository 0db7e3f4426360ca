#include "ScriptApi/SceneManagement/SceneManager.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Coroutines/AsyncOperation.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/SceneManagement/SceneManagementClassDefinitions.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine::SceneManagement
{
    ManagedClassRecord SceneManager_Class;

    namespace
    {

        ManagedBool IsAdditive(int32_t mode) { return mode == LoadSceneMode_Additional ? 1 : 0; }
    }

    int32_t SceneManager_get_sceneCountInBuildSettings(void*, const MethodRecord*)
    {
        return VEXEL_ICALL(SceneManager_get_sceneCountInBuildSettings)();
    }

    Scene SceneManager_GetActiveScene(void*, const MethodRecord*)
    {
        Scene scene{};
        SceneManager_INTERNAL_CALL_GetActiveScene(nullptr, &scene, nullptr);
        return scene;
    }

    void SceneManager_INTERNAL_CALL_GetActiveScene(void*, Scene* value, const MethodRecord*)
    {
        VEXEL_ICALL(SceneManager_INTERNAL_CALL_GetActiveScene)(value);
    }

    Scene SceneManager_GetSceneAt(void*, int32_t index, const MethodRecord*)
    {
        Scene scene{};
        SceneManager_INTERNAL_CALL_GetSceneAt(nullptr, index, &scene, nullptr);
        return scene;
    }

    void SceneManager_INTERNAL_CALL_GetSceneAt(void*, int32_t index, Scene* value, const MethodRecord*)
    {
        VEXEL_ICALL(SceneManager_INTERNAL_CALL_GetSceneAt)(
            index, value);
    }

    void SceneManager_LoadScene_Name(void*, ManagedString* sceneName, const MethodRecord*)
    {
        SceneManager_LoadScene_NameMode(nullptr, sceneName, LoadSceneMode_Single, nullptr);
    }

    void SceneManager_LoadScene_NameMode(void*, ManagedString* sceneName, int32_t mode, const MethodRecord*)
    {
        SceneManager_LoadSceneAsyncNameIndexInternal(nullptr, sceneName, -1, IsAdditive(mode), 1, nullptr);
    }

    void SceneManager_LoadScene_Index(void*, int32_t sceneBuildIndex, const MethodRecord*)
    {
        SceneManager_LoadScene_IndexMode(nullptr, sceneBuildIndex, LoadSceneMode_Single, nullptr);
    }

    void SceneManager_LoadScene_IndexMode(void*, int32_t sceneBuildIndex, int32_t mode, const MethodRecord*)
    {
        SceneManager_LoadSceneAsyncNameIndexInternal(nullptr, nullptr, sceneBuildIndex, IsAdditive(mode), 1, nullptr);
    }

    AsyncOperation_Instance* SceneManager_LoadSceneAsyncNameIndexInternal(void*, ManagedString* sceneName, int32_t sceneBuildIndex,
                                                                         ManagedBool isAdditive, ManagedBool mustCompleteNextFrame,
                                                                         const MethodRecord*)
    {
        return VEXEL_ICALL(SceneManager_LoadSceneAsyncNameIndexInternal)(sceneName, sceneBuildIndex, isAdditive, mustCompleteNextFrame);
    }

    namespace
    {
        ManagedClassRecord* const s_IndexParameter[] = {&Int32_Class};
        ManagedClassRecord* const s_NameParameter[] = {&String_Class};
        ManagedClassRecord* const s_NameModeParameters[] = {&String_Class, &LoadSceneMode_Class};
        ManagedClassRecord* const s_IndexModeParameters[] = {&Int32_Class, &LoadSceneMode_Class};
        ManagedClassRecord* const s_LoadInternalParameters[] = {&String_Class, &Int32_Class, &Boolean_Class, &Boolean_Class};

        MethodRecord s_SceneManager_get_sceneCountInBuildSettings =
            MakeMethod<&SceneManager_get_sceneCountInBuildSettings>("get_sceneCountInBuildSettings", kMethodStatic, &Int32_Class);
        MethodRecord s_SceneManager_GetActiveScene = MakeMethod<&SceneManager_GetActiveScene>("GetActiveScene", kMethodStatic, &Scene_Class);
        MethodRecord s_SceneManager_INTERNAL_CALL_GetActiveScene = MakeMethod<&SceneManager_INTERNAL_CALL_GetActiveScene>("INTERNAL_CALL_GetActiveScene", kMethodStatic);
        MethodRecord s_SceneManager_GetSceneAt =
            WithParameterClasses(MakeMethod<&SceneManager_GetSceneAt>("GetSceneAt", kMethodStatic, &Scene_Class), s_IndexParameter);
        MethodRecord s_SceneManager_INTERNAL_CALL_GetSceneAt = MakeMethod<&SceneManager_INTERNAL_CALL_GetSceneAt>("INTERNAL_CALL_GetSceneAt", kMethodStatic);
        MethodRecord s_SceneManager_LoadScene_Name = WithParameterClasses(MakeMethod<&SceneManager_LoadScene_Name>("LoadScene", kMethodStatic), s_NameParameter);
        MethodRecord s_SceneManager_LoadScene_NameMode =
            WithParameterClasses(MakeMethod<&SceneManager_LoadScene_NameMode>("LoadScene", kMethodStatic), s_NameModeParameters);
        MethodRecord s_SceneManager_LoadScene_Index = WithParameterClasses(MakeMethod<&SceneManager_LoadScene_Index>("LoadScene", kMethodStatic), s_IndexParameter);
        MethodRecord s_SceneManager_LoadScene_IndexMode =
            WithParameterClasses(MakeMethod<&SceneManager_LoadScene_IndexMode>("LoadScene", kMethodStatic), s_IndexModeParameters);
        MethodRecord s_SceneManager_LoadSceneAsyncNameIndexInternal = WithParameterClasses(
            MakeMethod<&SceneManager_LoadSceneAsyncNameIndexInternal>("LoadSceneAsyncNameIndexInternal", kMethodStatic, &AsyncOperation_Class),
            s_LoadInternalParameters);
    }

    void DefineSceneManagerClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, SceneManager_Class, "VexelEngine.SceneManagement", "SceneManager", &::Object_Class, sizeof(ManagedObjectHeader))
            .Method(s_SceneManager_get_sceneCountInBuildSettings)
            .Method(s_SceneManager_GetActiveScene)
            .Method(s_SceneManager_INTERNAL_CALL_GetActiveScene)
            .Method(s_SceneManager_GetSceneAt)
            .Method(s_SceneManager_INTERNAL_CALL_GetSceneAt)
            .Method(s_SceneManager_LoadScene_Name)
            .Method(s_SceneManager_LoadScene_NameMode)
            .Method(s_SceneManager_LoadScene_Index)
            .Method(s_SceneManager_LoadScene_IndexMode)
            .Method(s_SceneManager_LoadSceneAsyncNameIndexInternal);
    }
}
