#include "ScriptApi/Objects/ScriptableObject.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Objects/ObjectClassDefinitions.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord ScriptableObject_Class;

    namespace
    {


        ScriptableObject_Instance* AsScriptableObject(ManagedObjectHeader* object) { return static_cast<ScriptableObject_Instance*>(object); }
    }

    void ScriptableObject_ctor(ScriptableObject_Instance* self, const MethodRecord*)
    {
        Object_ctor(self, nullptr);
        ScriptableObject_Internal_CreateScriptableObject(nullptr, self, nullptr);
    }

    void ScriptableObject_Internal_CreateScriptableObject(void*, ScriptableObject_Instance* self, const MethodRecord*)
    {
        VEXEL_ICALL(ScriptableObject_Internal_CreateScriptableObject)(self);
    }

    ScriptableObject_Instance* ScriptableObject_CreateInstance(void*, ManagedString* className, const MethodRecord*)
    {
        return AsScriptableObject(VEXEL_ICALL(ScriptableObject_CreateInstance)(className));
    }

    ScriptableObject_Instance* ScriptableObject_CreateInstance_Type(void*, ManagedObjectHeader* type, const MethodRecord*)
    {
        return ScriptableObject_CreateInstanceFromType(nullptr, type, nullptr);
    }

    ScriptableObject_Instance* ScriptableObject_CreateInstanceFromType(void*, ManagedObjectHeader* type, const MethodRecord*)
    {
        return AsScriptableObject(VEXEL_ICALL(ScriptableObject_CreateInstanceFromType)(type));
    }

    ScriptableObject_Instance* ScriptableObject_CreateInstance_Generic(void*, const MethodRecord* method)
    {
        ManagedClassRecord* type = EngineTypeArgument(method, 0, &ScriptableObject_Class);
        return CastClass<ScriptableObject_Instance>(ScriptableObject_CreateInstance_Type(nullptr, TypeFromHandle(type), nullptr), type);
    }

    void ScriptableObject_MarshalToNative(const ScriptableObject_Instance* managed, Object_Native* native)
    {
        Object_MarshalToNative(managed, native);
    }

    void ScriptableObject_MarshalFromNative(const Object_Native* native, ScriptableObject_Instance* managed)
    {
        Object_MarshalFromNative(native, managed);
    }

    void ScriptableObject_MarshalCleanup(Object_Native* native) { Object_MarshalCleanup(native); }

    namespace
    {
        MethodRecord s_ScriptableObject_ctor = MakeMethod<&ScriptableObject_ctor>(".ctor");
        MethodRecord s_ScriptableObject_Internal_CreateScriptableObject =
            MakeMethod<&ScriptableObject_Internal_CreateScriptableObject>("Internal_CreateScriptableObject", kMethodStatic);
        MethodRecord s_ScriptableObject_CreateInstance = MakeMethod<&ScriptableObject_CreateInstance>("CreateInstance", kMethodStatic);
        MethodRecord s_ScriptableObject_CreateInstance_Type = MakeMethod<&ScriptableObject_CreateInstance_Type>("CreateInstance", kMethodStatic);
        MethodRecord s_ScriptableObject_CreateInstanceFromType =
            MakeMethod<&ScriptableObject_CreateInstanceFromType>("CreateInstanceFromType", kMethodStatic);
        MethodRecord s_ScriptableObject_CreateInstance_Generic =
            MakeMethod<&ScriptableObject_CreateInstance_Generic>("CreateInstance", kMethodStatic | kMethodGenericDefinition);
    }

    void DefineScriptableObjectClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, ScriptableObject_Class, "VexelEngine", "ScriptableObject", &Object_Class, sizeof(ScriptableObject_Instance))
            .TypeAttributes(kTypeAttrSerializable)
            .Method(s_ScriptableObject_ctor)
            .Method(s_ScriptableObject_Internal_CreateScriptableObject)
            .Method(s_ScriptableObject_CreateInstance)
            .Method(s_ScriptableObject_CreateInstance_Type)
            .Method(s_ScriptableObject_CreateInstanceFromType)
            .Method(s_ScriptableObject_CreateInstance_Generic);
    }
}
