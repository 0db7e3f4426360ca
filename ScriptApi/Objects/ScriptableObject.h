// VexelEngine.ScriptableObject: the base of engine objects defined entirely by a script class;
// constructing one makes the engine create and bind its native object.
#pragma once
#include "ScriptApi/Objects/Object.h"

namespace VexelEngine
{
    // Adds no fields to VexelEngine.Object.
    struct ScriptableObject_Instance : Object_Instance
    {
    };
    static_assert(sizeof(ScriptableObject_Instance) == sizeof(Object_Instance));

    extern ManagedClassRecord ScriptableObject_Class;

    // The root constructor, then Internal_CreateScriptableObject with this instance.
    void ScriptableObject_ctor(ScriptableObject_Instance* self, const MethodRecord* method);
    void ScriptableObject_Internal_CreateScriptableObject(void* receiver, ScriptableObject_Instance* self, const MethodRecord* method);
    // CreateInstance(System.String className)
    ScriptableObject_Instance* ScriptableObject_CreateInstance(void* receiver, ManagedString* className, const MethodRecord* method);
    // CreateInstance(System.Type type), through CreateInstanceFromType.
    ScriptableObject_Instance* ScriptableObject_CreateInstance_Type(void* receiver, ManagedObjectHeader* type, const MethodRecord* method);
    ScriptableObject_Instance* ScriptableObject_CreateInstanceFromType(void* receiver, ManagedObjectHeader* type, const MethodRecord* method);
    // CreateInstance<T>(): T from the record's generic context (EngineTypeArgument).
    ScriptableObject_Instance* ScriptableObject_CreateInstance_Generic(void* receiver, const MethodRecord* method);

    // The marshaling stubs: the record of VexelEngine.Object (Object_Native).
    void ScriptableObject_MarshalToNative(const ScriptableObject_Instance* managed, Object_Native* native);
    void ScriptableObject_MarshalFromNative(const Object_Native* native, ScriptableObject_Instance* managed);
    void ScriptableObject_MarshalCleanup(Object_Native* native);

}
