#include "ScriptApi/Objects/Object.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "ScriptApi/Objects/HideFlags.h"
#include "ScriptApi/Objects/ObjectClassDefinitions.h"
#include "ScriptApi/Objects/Resources.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Object_Class;

    namespace
    {


        std::atomic<uint8_t> s_InstantiateMetadata{0};
        std::atomic<uint8_t> s_InstantiatePositionRotationMetadata{0};
        std::atomic<uint8_t> s_InstantiateGenericMetadata{0};
        std::atomic<uint8_t> s_EngineTypeArgumentMetadata{0};

        Object_Instance* AsObject(ManagedObjectHeader* object) { return static_cast<Object_Instance*>(object); }

        ManagedString* InstantiateNullMessage(std::atomic<uint8_t>& flag, uint32_t usageList)
        {
            MethodMetadataGuard(flag, usageList);
            return MetadataSlotValue<ManagedString>(kSlot_ObjectInstantiateNullMessage);
        }
    }

    void Object_ctor(Object_Instance*, const MethodRecord*)
    {
        // Only the root constructor, which does nothing: an unbound object has id 0 and no native object.
    }

    int32_t Object_GetInstanceID(Object_Instance* self, const MethodRecord*)
    {
        return self->m_ObjectInstanceID;
    }

    int32_t Object_GetHashCode(Object_Instance* self, const MethodRecord*)
    {
        return self->m_ObjectInstanceID;
    }

    ManagedBool Object_Equals(Object_Instance* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        return Object_CompareEngineObjects(nullptr, self, IsInstClass<Object_Instance>(other, &Object_Class), nullptr);
    }

    void* Object_GetNativeObjectPtr(Object_Instance* self, const MethodRecord*)
    {
        return self->m_NativeObjectPtr;
    }

    void Object_MarshalToNative(const Object_Instance* managed, Object_Native* native)
    {
        native->m_InstanceID = managed->m_ObjectInstanceID;
        native->m_NativeObjectPtr = managed->m_NativeObjectPtr;
    }

    void Object_MarshalFromNative(const Object_Native* native, Object_Instance* managed)
    {
        managed->m_ObjectInstanceID = native->m_InstanceID;
        managed->m_NativeObjectPtr = native->m_NativeObjectPtr;
    }

    void Object_MarshalCleanup(Object_Native*) {}

    ManagedString* Object_get_name(Object_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(Object_get_name)(self);
    }

    void Object_set_name(Object_Instance* self, ManagedString* value, const MethodRecord*)
    {
        VEXEL_ICALL(Object_set_name)(self, value);
    }

    int32_t Object_get_hideFlags(Object_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(Object_get_hideFlags)(self);
    }

    void Object_set_hideFlags(Object_Instance* self, int32_t value, const MethodRecord*)
    {
        VEXEL_ICALL(Object_set_hideFlags)(self, value);
    }

    ManagedString* Object_ToString(Object_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(Object_ToString)(self);
    }

    ManagedBool Object_CompareEngineObjects(void*, Object_Instance* x, Object_Instance* y, const MethodRecord*)
    {
        bool xNull = x == nullptr;
        bool yNull = y == nullptr;
        if (xNull && yNull)
            return 1;
        if (yNull)
            return x->m_NativeObjectPtr == nullptr ? 1 : 0;
        if (xNull)
            return y->m_NativeObjectPtr == nullptr ? 1 : 0;
        // Identity, not liveness: two references to one destroyed object stay equal.
        return x->m_ObjectInstanceID == y->m_ObjectInstanceID ? 1 : 0;
    }

    ManagedBool Object_op_Equality(void*, Object_Instance* x, Object_Instance* y, const MethodRecord*)
    {
        return Object_CompareEngineObjects(nullptr, x, y, nullptr);
    }

    ManagedBool Object_op_Inequality(void*, Object_Instance* x, Object_Instance* y, const MethodRecord*)
    {
        return Object_CompareEngineObjects(nullptr, x, y, nullptr) != 0 ? 0 : 1;
    }

    ManagedBool Object_op_Implicit(void*, Object_Instance* x, const MethodRecord*)
    {
        return x != nullptr ? Object_HasNativeObject(nullptr, x, nullptr) : 0;
    }

    ManagedBool Object_HasNativeObject(void*, Object_Instance* o, const MethodRecord*)
    {
        NullCheck(o);
        return o->m_NativeObjectPtr != nullptr ? 1 : 0;
    }

    void Object_RequireNonNullArgument(void*, ManagedObjectHeader* argument, ManagedString* message, const MethodRecord*)
    {
        if (argument == nullptr)
            RaiseWithMessage(&ArgumentException_Class, message);
    }

    void Object_Destroy(void*, Object_Instance* obj, const MethodRecord*)
    {
        Object_Destroy_Delay(nullptr, obj, 0.0f, nullptr);
    }

    void Object_Destroy_Delay(void*, Object_Instance* obj, float t, const MethodRecord*)
    {
        VEXEL_ICALL(Object_Destroy)(obj, t);
    }

    void Object_DestroyObject(void*, Object_Instance* obj, const MethodRecord*)
    {
        Object_DestroyObject_Delay(nullptr, obj, 0.0f, nullptr);
    }

    void Object_DestroyObject_Delay(void*, Object_Instance* obj, float t, const MethodRecord*)
    {
        VEXEL_ICALL(Object_DestroyObject)(obj, t);
    }

    void Object_DestroyImmediate(void*, Object_Instance* obj, const MethodRecord*)
    {
        Object_DestroyImmediate_AllowAssets(nullptr, obj, 0, nullptr);
    }

    void Object_DestroyImmediate_AllowAssets(void*, Object_Instance* obj, ManagedBool allowDestroyingAssets, const MethodRecord*)
    {
        VEXEL_ICALL(Object_DestroyImmediate)(obj, allowDestroyingAssets);
    }

    void Object_DontDestroyOnLoad(void*, Object_Instance* target, const MethodRecord*)
    {
        VEXEL_ICALL(Object_DontDestroyOnLoad)(target);
    }

    ManagedArray* Object_FindObjectsOfType(void*, ManagedObjectHeader* type, const MethodRecord*)
    {
        return VEXEL_ICALL(Object_FindObjectsOfType)(type);
    }

    ManagedArray* Object_FindSceneObjectsOfType(void*, ManagedObjectHeader* type, const MethodRecord*)
    {
        return VEXEL_ICALL(Object_FindSceneObjectsOfType)(type);
    }

    ManagedArray* Object_FindObjectsOfTypeIncludingAssets(void*, ManagedObjectHeader* type, const MethodRecord*)
    {
        return VEXEL_ICALL(Object_FindObjectsOfTypeIncludingAssets)(type);
    }

    Object_Instance* Object_FindObjectOfType(void*, ManagedObjectHeader* type, const MethodRecord*)
    {
        ManagedArray* objects = Object_FindObjectsOfType(nullptr, type, nullptr);
        NullCheck(objects);
        if (objects->GetLength() == 0)
            return nullptr;
        return AsObject(ArrayElement<ManagedObjectHeader*>(objects, 0));
    }

    ManagedBool Object_DoesObjectWithInstanceIDExist(void*, int32_t instanceID, const MethodRecord*)
    {
        return VEXEL_ICALL(Object_DoesObjectWithInstanceIDExist)(instanceID);
    }

    Object_Instance* Object_Internal_CloneSingle(void*, Object_Instance* data, const MethodRecord*)
    {
        return AsObject(VEXEL_ICALL(Object_Internal_CloneSingle)(data));
    }

    Object_Instance* Object_INTERNAL_CALL_Internal_InstantiateSingle(void*, Object_Instance* data, Vector3* pos, Quaternion* rot,
                                                                    const MethodRecord*)
    {
        return AsObject(VEXEL_ICALL(Object_INTERNAL_CALL_Internal_InstantiateSingle)(data, pos, rot));
    }

    Object_Instance* Object_Instantiate(void*, Object_Instance* original, const MethodRecord*)
    {
        // Only a null reference fails here; a dead one reaches the engine, which raises.
        Object_RequireNonNullArgument(nullptr, original, InstantiateNullMessage(s_InstantiateMetadata, kUsage_ObjectInstantiate), nullptr);
        return Object_Internal_CloneSingle(nullptr, original, nullptr);
    }

    Object_Instance* Object_Instantiate_PositionRotation(void*, Object_Instance* original, Vector3 position, Quaternion rotation,
                                                         const MethodRecord*)
    {
        Object_RequireNonNullArgument(nullptr, original,
                                      InstantiateNullMessage(s_InstantiatePositionRotationMetadata, kUsage_ObjectInstantiatePositionRotation),
                                      nullptr);
        return Object_INTERNAL_CALL_Internal_InstantiateSingle(nullptr, original, &position, &rotation, nullptr);
    }

    ManagedClassRecord* EngineTypeArgument(const MethodRecord* method, int32_t index, ManagedClassRecord* base)
    {
        ManagedClassRecord* argument = nullptr;
        if (method != nullptr && method->genericContext != nullptr && index >= 0)
            argument = static_cast<ManagedClassRecord*>(const_cast<void*>(method->genericContext[index]));
        if (MANAGED_LIKELY(argument != nullptr))
        {
            if (MANAGED_UNLIKELY(!argument->HasFlag(kClassLayoutDone)))
                EnsureClassLayout(argument);
            if (MANAGED_UNLIKELY(!base->HasFlag(kClassLayoutDone)))
                EnsureClassLayout(base);
            if (MANAGED_LIKELY(argument->depth >= base->depth && argument->hierarchy[base->depth - 1] == base))
                return argument;
        }
        MethodMetadataGuard(s_EngineTypeArgumentMetadata, kUsage_ObjectEngineTypeArgument);
        RaiseWithMessage(&ExecutionEngineException_Class, MetadataSlotValue<ManagedString>(kSlot_ObjectTypeArgumentMessage));
    }

    Object_Instance* Object_Instantiate_Generic(void*, Object_Instance* original, const MethodRecord* method)
    {
        ManagedClassRecord* type = EngineTypeArgument(method, 0, &Object_Class);
        Object_RequireNonNullArgument(nullptr, original, InstantiateNullMessage(s_InstantiateGenericMetadata, kUsage_ObjectInstantiateGeneric),
                                      nullptr);
        return CastClass<Object_Instance>(Object_Internal_CloneSingle(nullptr, original, nullptr), type);
    }

    Object_Instance* Object_FindObjectOfType_Generic(void*, const MethodRecord* method)
    {
        ManagedClassRecord* type = EngineTypeArgument(method, 0, &Object_Class);
        return CastClass<Object_Instance>(Object_FindObjectOfType(nullptr, TypeFromHandle(type), nullptr), type);
    }

    ManagedArray* Object_FindObjectsOfType_Generic(void*, const MethodRecord* method)
    {
        ManagedClassRecord* type = EngineTypeArgument(method, 0, &Object_Class);
        // The conversion reads only type argument 0 from the record, which is this method's T.
        return Resources_CastObjectArray_Generic(nullptr, Object_FindObjectsOfType(nullptr, TypeFromHandle(type), nullptr), method);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        constexpr uint32_t kGeneric = kMethodStatic | kMethodGenericDefinition;

        MethodRecord s_Object_ctor = MakeMethod<&Object_ctor>(".ctor");
        MethodRecord s_Object_GetInstanceID = MakeMethod<&Object_GetInstanceID>("GetInstanceID", 0, &Int32_Class);
        MethodRecord s_Object_GetHashCode = MakeMethod<&Object_GetHashCode>("GetHashCode", 0, &Int32_Class);
        MethodRecord s_Object_Equals = MakeMethod<&Object_Equals>("Equals", 0, &Boolean_Class);
        MethodRecord s_Object_GetNativeObjectPtr = MakeMethod<&Object_GetNativeObjectPtr>("GetNativeObjectPtr", 0, &IntPtr_Class);
        MethodRecord s_Object_get_name = MakeMethod<&Object_get_name>("get_name", 0, &String_Class);
        MethodRecord s_Object_set_name = MakeMethod<&Object_set_name>("set_name");
        MethodRecord s_Object_get_hideFlags = MakeMethod<&Object_get_hideFlags>("get_hideFlags", 0, &HideFlags_Class);
        MethodRecord s_Object_set_hideFlags = MakeMethod<&Object_set_hideFlags>("set_hideFlags");
        MethodRecord s_Object_ToString = MakeMethod<&Object_ToString>("ToString", 0, &String_Class);
        MethodRecord s_Object_CompareEngineObjects = MakeMethod<&Object_CompareEngineObjects>("CompareEngineObjects", kStatic, &Boolean_Class);
        MethodRecord s_Object_op_Equality = MakeMethod<&Object_op_Equality>("op_Equality", kStatic, &Boolean_Class);
        MethodRecord s_Object_op_Inequality = MakeMethod<&Object_op_Inequality>("op_Inequality", kStatic, &Boolean_Class);
        MethodRecord s_Object_op_Implicit = MakeMethod<&Object_op_Implicit>("op_Implicit", kStatic, &Boolean_Class);
        MethodRecord s_Object_HasNativeObject = MakeMethod<&Object_HasNativeObject>("HasNativeObject", kStatic, &Boolean_Class);
        MethodRecord s_Object_RequireNonNullArgument = MakeMethod<&Object_RequireNonNullArgument>("RequireNonNullArgument", kStatic);
        MethodRecord s_Object_Destroy = MakeMethod<&Object_Destroy>("Destroy", kStatic);
        MethodRecord s_Object_Destroy_Delay = MakeMethod<&Object_Destroy_Delay>("Destroy", kStatic);
        MethodRecord s_Object_DestroyObject = MakeMethod<&Object_DestroyObject>("DestroyObject", kStatic);
        MethodRecord s_Object_DestroyObject_Delay = MakeMethod<&Object_DestroyObject_Delay>("DestroyObject", kStatic);
        MethodRecord s_Object_DestroyImmediate = MakeMethod<&Object_DestroyImmediate>("DestroyImmediate", kStatic);
        MethodRecord s_Object_DestroyImmediate_AllowAssets = MakeMethod<&Object_DestroyImmediate_AllowAssets>("DestroyImmediate", kStatic);
        MethodRecord s_Object_DontDestroyOnLoad = MakeMethod<&Object_DontDestroyOnLoad>("DontDestroyOnLoad", kStatic);
        MethodRecord s_Object_FindObjectsOfType = MakeMethod<&Object_FindObjectsOfType>("FindObjectsOfType", kStatic);
        MethodRecord s_Object_FindSceneObjectsOfType = MakeMethod<&Object_FindSceneObjectsOfType>("FindSceneObjectsOfType", kStatic);
        MethodRecord s_Object_FindObjectsOfTypeIncludingAssets =
            MakeMethod<&Object_FindObjectsOfTypeIncludingAssets>("FindObjectsOfTypeIncludingAssets", kStatic);
        MethodRecord s_Object_FindObjectOfType = MakeMethod<&Object_FindObjectOfType>("FindObjectOfType", kStatic);
        MethodRecord s_Object_DoesObjectWithInstanceIDExist =
            MakeMethod<&Object_DoesObjectWithInstanceIDExist>("DoesObjectWithInstanceIDExist", kStatic, &Boolean_Class);
        MethodRecord s_Object_Internal_CloneSingle = MakeMethod<&Object_Internal_CloneSingle>("Internal_CloneSingle", kStatic);
        MethodRecord s_Object_INTERNAL_CALL_Internal_InstantiateSingle =
            MakeMethod<&Object_INTERNAL_CALL_Internal_InstantiateSingle>("INTERNAL_CALL_Internal_InstantiateSingle", kStatic);
        MethodRecord s_Object_Instantiate = MakeMethod<&Object_Instantiate>("Instantiate", kStatic);
        MethodRecord s_Object_Instantiate_PositionRotation = MakeMethod<&Object_Instantiate_PositionRotation>("Instantiate", kStatic);
        MethodRecord s_Object_Instantiate_Generic = MakeMethod<&Object_Instantiate_Generic>("Instantiate", kGeneric);
        MethodRecord s_Object_FindObjectOfType_Generic = MakeMethod<&Object_FindObjectOfType_Generic>("FindObjectOfType", kGeneric);
        MethodRecord s_Object_FindObjectsOfType_Generic = MakeMethod<&Object_FindObjectsOfType_Generic>("FindObjectsOfType", kGeneric);
    }

    void DefineObjectClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Object_Class, "VexelEngine", "Object", &::Object_Class, sizeof(Object_Instance))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("m_ObjectInstanceID", offsetof(Object_Instance, m_ObjectInstanceID), kTypeI4, &Int32_Class, kFieldAttrPrivate)
            .Field("m_NativeObjectPtr", offsetof(Object_Instance, m_NativeObjectPtr), kTypeI, &IntPtr_Class, kFieldAttrPrivate)
            .Method(s_Object_ctor)
            .Virtual(kSlotEquals, s_Object_Equals)
            .Virtual(kSlotGetHashCode, s_Object_GetHashCode)
            .Virtual(kSlotToString, s_Object_ToString)
            .Method(s_Object_GetInstanceID)
            .Method(s_Object_GetNativeObjectPtr)
            .Method(s_Object_get_name)
            .Method(s_Object_set_name)
            .Method(s_Object_get_hideFlags)
            .Method(s_Object_set_hideFlags)
            .Method(s_Object_CompareEngineObjects)
            .Method(s_Object_op_Equality)
            .Method(s_Object_op_Inequality)
            .Method(s_Object_op_Implicit)
            .Method(s_Object_HasNativeObject)
            .Method(s_Object_RequireNonNullArgument)
            .Method(s_Object_Destroy)
            .Method(s_Object_Destroy_Delay)
            .Method(s_Object_DestroyObject)
            .Method(s_Object_DestroyObject_Delay)
            .Method(s_Object_DestroyImmediate)
            .Method(s_Object_DestroyImmediate_AllowAssets)
            .Method(s_Object_DontDestroyOnLoad)
            .Method(s_Object_FindObjectsOfType)
            .Method(s_Object_FindSceneObjectsOfType)
            .Method(s_Object_FindObjectsOfTypeIncludingAssets)
            .Method(s_Object_FindObjectOfType)
            .Method(s_Object_DoesObjectWithInstanceIDExist)
            .Method(s_Object_Internal_CloneSingle)
            .Method(s_Object_INTERNAL_CALL_Internal_InstantiateSingle)
            .Method(s_Object_Instantiate)
            .Method(s_Object_Instantiate_PositionRotation)
            .Method(s_Object_Instantiate_Generic)
            .Method(s_Object_FindObjectOfType_Generic)
            .Method(s_Object_FindObjectsOfType_Generic);
    }
}
