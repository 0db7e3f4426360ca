// VexelEngine.Object: the managed base of every script-visible engine object. Its two fields
// are written by the engine when it binds the wrapper to its native object.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    struct Object_Instance : ManagedObjectHeader
    {
        int32_t m_ObjectInstanceID;
        void* m_NativeObjectPtr; // zero once the native object is gone
    };
    // The engine's wrapper view (instance id at byte 16, native pointer at byte 24).
    static_assert(offsetof(Object_Instance, m_ObjectInstanceID) == 16);
    static_assert(offsetof(Object_Instance, m_NativeObjectPtr) == 24);
    static_assert(sizeof(Object_Instance) == 32);

    // The native record an engine object crosses to native code as, by value.
    struct Object_Native
    {
        int32_t m_InstanceID;
        void* m_NativeObjectPtr;
    };
    static_assert(offsetof(Object_Native, m_NativeObjectPtr) == 8 && sizeof(Object_Native) == 16);

    extern ManagedClassRecord Object_Class;
    // VexelEngine.ScriptableObject (members in ScriptableObject.h) and VexelEngine.HideFlags.
    extern ManagedClassRecord ScriptableObject_Class;
    extern ManagedClassRecord HideFlags_Class;

    // Instance members. Callers null-check the receiver, as for every instance call.
    void Object_ctor(Object_Instance* self, const MethodRecord* method);
    int32_t Object_GetInstanceID(Object_Instance* self, const MethodRecord* method);
    int32_t Object_GetHashCode(Object_Instance* self, const MethodRecord* method);
    // Anything that is not an engine object counts as null.
    ManagedBool Object_Equals(Object_Instance* self, ManagedObjectHeader* other, const MethodRecord* method);
    void* Object_GetNativeObjectPtr(Object_Instance* self, const MethodRecord* method);
    ManagedString* Object_get_name(Object_Instance* self, const MethodRecord* method);
    void Object_set_name(Object_Instance* self, ManagedString* value, const MethodRecord* method);
    int32_t Object_get_hideFlags(Object_Instance* self, const MethodRecord* method);
    void Object_set_hideFlags(Object_Instance* self, int32_t value, const MethodRecord* method);
    ManagedString* Object_ToString(Object_Instance* self, const MethodRecord* method);

    // The marshaling stubs copy the two fields; clean-up has nothing to free.
    void Object_MarshalToNative(const Object_Instance* managed, Object_Native* native);
    void Object_MarshalFromNative(const Object_Native* native, Object_Instance* managed);
    void Object_MarshalCleanup(Object_Native* native);

    // Static members (the receiver is an ignored placeholder).
    // The engine's null semantics: a reference whose native object is gone equals null.
    ManagedBool Object_CompareEngineObjects(void* receiver, Object_Instance* x, Object_Instance* y, const MethodRecord* method);
    ManagedBool Object_op_Equality(void* receiver, Object_Instance* x, Object_Instance* y, const MethodRecord* method);
    ManagedBool Object_op_Inequality(void* receiver, Object_Instance* x, Object_Instance* y, const MethodRecord* method);
    // The truth test: false for null and for a dead reference.
    ManagedBool Object_op_Implicit(void* receiver, Object_Instance* x, const MethodRecord* method);
    // Raises NullReferenceException for a null reference.
    ManagedBool Object_HasNativeObject(void* receiver, Object_Instance* o, const MethodRecord* method);
    // Raises ArgumentException with the message when the argument is a null reference.
    void Object_RequireNonNullArgument(void* receiver, ManagedObjectHeader* argument, ManagedString* message, const MethodRecord* method);

    void Object_Destroy(void* receiver, Object_Instance* obj, const MethodRecord* method);
    void Object_Destroy_Delay(void* receiver, Object_Instance* obj, float t, const MethodRecord* method);
    void Object_DestroyObject(void* receiver, Object_Instance* obj, const MethodRecord* method);
    void Object_DestroyObject_Delay(void* receiver, Object_Instance* obj, float t, const MethodRecord* method);
    void Object_DestroyImmediate(void* receiver, Object_Instance* obj, const MethodRecord* method);
    void Object_DestroyImmediate_AllowAssets(void* receiver, Object_Instance* obj, ManagedBool allowDestroyingAssets, const MethodRecord* method);
    void Object_DontDestroyOnLoad(void* receiver, Object_Instance* target, const MethodRecord* method);
    // System.Type arguments; the results are arrays of VexelEngine.Object.
    ManagedArray* Object_FindObjectsOfType(void* receiver, ManagedObjectHeader* type, const MethodRecord* method);
    ManagedArray* Object_FindSceneObjectsOfType(void* receiver, ManagedObjectHeader* type, const MethodRecord* method);
    ManagedArray* Object_FindObjectsOfTypeIncludingAssets(void* receiver, ManagedObjectHeader* type, const MethodRecord* method);
    // Element 0 of FindObjectsOfType, null for none.
    Object_Instance* Object_FindObjectOfType(void* receiver, ManagedObjectHeader* type, const MethodRecord* method);
    ManagedBool Object_DoesObjectWithInstanceIDExist(void* receiver, int32_t instanceID, const MethodRecord* method);
    Object_Instance* Object_Internal_CloneSingle(void* receiver, Object_Instance* data, const MethodRecord* method);
    Object_Instance* Object_INTERNAL_CALL_Internal_InstantiateSingle(void* receiver, Object_Instance* data, Vector3* pos, Quaternion* rot,
                                                                    const MethodRecord* method);
    Object_Instance* Object_Instantiate(void* receiver, Object_Instance* original, const MethodRecord* method);
    Object_Instance* Object_Instantiate_PositionRotation(void* receiver, Object_Instance* original, Vector3 position, Quaternion rotation,
                                                         const MethodRecord* method);

    // Shared bodies of the generic members: the method record of the instance carries the type
    // argument in its generic context (see EngineTypeArgument).
    Object_Instance* Object_Instantiate_Generic(void* receiver, Object_Instance* original, const MethodRecord* method);
    Object_Instance* Object_FindObjectOfType_Generic(void* receiver, const MethodRecord* method);
    ManagedArray* Object_FindObjectsOfType_Generic(void* receiver, const MethodRecord* method);

    // The generic context of an instance of a generic method is a table of the class records of
    // its type arguments, in declaration order. Returns type argument `index`, which must be
    // `base` or derive from it (the members' constraints); a missing context or a class outside
    // the constraint raises ExecutionEngineException instead of reading past the table.
    ManagedClassRecord* EngineTypeArgument(const MethodRecord* method, int32_t index, ManagedClassRecord* base);

    // Internal calls (rows of Runtime/Mono/ScriptingAPI/InternalCallList.h).
}
