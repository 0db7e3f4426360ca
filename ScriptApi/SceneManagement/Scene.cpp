#include "ScriptApi/SceneManagement/Scene.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/SceneManagement/SceneManagementClassDefinitions.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine::SceneManagement
{
    ManagedClassRecord Scene_Class;
    ManagedClassRecord LoadSceneMode_Class;

    namespace
    {

        // The adjusting entry of Equals: the virtual table of a boxed scene passes the box.
        ManagedBool Scene_Equals_Boxed(ManagedObjectHeader* self, ManagedObjectHeader* other, const MethodRecord* method)
        {
            return Scene_Equals(static_cast<Scene*>(UnboxValue(self)), other, method);
        }
    }

    ManagedString* Scene_get_name(Scene* self, const MethodRecord*)
    {
        return Scene_GetNameInternal(nullptr, self->m_SceneHandle, nullptr);
    }

    int32_t Scene_get_buildIndex(Scene* self, const MethodRecord*)
    {
        return Scene_GetBuildIndexInternal(nullptr, self->m_SceneHandle, nullptr);
    }

    int32_t Scene_get_handle(Scene* self, const MethodRecord*)
    {
        return self->m_SceneHandle;
    }

    ManagedBool Scene_Equals(Scene* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        // Scene is sealed: its own class only.
        if (IsInstSealed(other, &Scene_Class) == nullptr)
            return 0;
        return static_cast<Scene*>(UnboxValue(other))->m_SceneHandle == self->m_SceneHandle ? 1 : 0;
    }

    ManagedString* Scene_GetNameInternal(void*, int32_t sceneHandle, const MethodRecord*)
    {
        return VEXEL_ICALL(Scene_GetNameInternal)(sceneHandle);
    }

    int32_t Scene_GetBuildIndexInternal(void*, int32_t sceneHandle, const MethodRecord*)
    {
        return VEXEL_ICALL(Scene_GetBuildIndexInternal)(sceneHandle);
    }

    void Scene_MarshalToNative(const Scene* managed, Scene* native) { native->m_SceneHandle = managed->m_SceneHandle; }
    void Scene_MarshalFromNative(const Scene* native, Scene* managed) { managed->m_SceneHandle = native->m_SceneHandle; }
    void Scene_MarshalCleanup(Scene*) {}

    namespace
    {
        ManagedClassRecord* const s_ObjectParameter[] = {&Object_Class};
        ManagedClassRecord* const s_HandleParameter[] = {&Int32_Class};

        MethodRecord s_Scene_get_name = MakeMethod<&Scene_get_name>("get_name", 0, &String_Class);
        MethodRecord s_Scene_get_buildIndex = MakeMethod<&Scene_get_buildIndex>("get_buildIndex", 0, &Int32_Class);
        MethodRecord s_Scene_get_handle = MakeMethod<&Scene_get_handle>("get_handle", 0, &Int32_Class);
        MethodRecord s_Scene_Equals = WithParameterClasses(MakeMethod<&Scene_Equals>("Equals", 0, &Boolean_Class), s_ObjectParameter);
        MethodRecord s_Scene_Equals_Boxed = WithParameterClasses(MakeMethod<&Scene_Equals_Boxed>("Equals", 0, &Boolean_Class), s_ObjectParameter);
        MethodRecord s_Scene_GetNameInternal =
            WithParameterClasses(MakeMethod<&Scene_GetNameInternal>("GetNameInternal", kMethodStatic, &String_Class), s_HandleParameter);
        MethodRecord s_Scene_GetBuildIndexInternal =
            WithParameterClasses(MakeMethod<&Scene_GetBuildIndexInternal>("GetBuildIndexInternal", kMethodStatic, &Int32_Class), s_HandleParameter);
    }

    void DefineSceneClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, Scene_Class, "VexelEngine.SceneManagement", "Scene", &ValueType_Class, 0)
            .ValueType(sizeof(Scene), alignof(Scene))
            .Sealed()
            .Field("m_SceneHandle", sizeof(ManagedObjectHeader) + offsetof(Scene, m_SceneHandle), kTypeI4, &Int32_Class, kFieldAttrPrivate)
            // The direct form (receiver: the value's address) first, so lookups by name find it.
            .Method(s_Scene_Equals)
            .Virtual(kSlotEquals, s_Scene_Equals_Boxed)
            .Method(s_Scene_get_name)
            .Method(s_Scene_get_buildIndex)
            .Method(s_Scene_get_handle)
            .Method(s_Scene_GetNameInternal)
            .Method(s_Scene_GetBuildIndexInternal);
        ManagedClassBuilder(image, LoadSceneMode_Class, "VexelEngine.SceneManagement", "LoadSceneMode", &Enum_Class, 0)
            .Enum(&Int32_Class)
            .Sealed()
            .Field("value__", sizeof(ManagedObjectHeader), kTypeI4, &Int32_Class);
    }
}
