#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/Cryptography.h"
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"
#include "Platform/ManagedRuntime/ClassLibrary/FieldInfo.h"
#include "Platform/ManagedRuntime/ClassLibrary/FileSystem.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Platform/ManagedRuntime/ClassLibrary/Random.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ClassLibrary/Threading.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlSerializer.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord Object_Class;
ManagedClassRecord ValueType_Class;
ManagedClassRecord Enum_Class;
ManagedClassRecord Attribute_Class;
ManagedClassRecord Array_Class;
ManagedClassRecord Type_Class;
ManagedClassRecord Delegate_Class;
ManagedClassRecord MulticastDelegate_Class;
ManagedClassRecord Nullable_Class;
ManagedClassRecord Void_Class;
ManagedClassRecord Boolean_Class;
ManagedClassRecord Char_Class;
ManagedClassRecord SByte_Class;
ManagedClassRecord Byte_Class;
ManagedClassRecord Int16_Class;
ManagedClassRecord UInt16_Class;
ManagedClassRecord Int32_Class;
ManagedClassRecord UInt32_Class;
ManagedClassRecord Int64_Class;
ManagedClassRecord UInt64_Class;
ManagedClassRecord Single_Class;
ManagedClassRecord Double_Class;
ManagedClassRecord IntPtr_Class;
ManagedClassRecord UIntPtr_Class;
ManagedClassRecord DateTime_Class;
ManagedClassRecord IDisposable_Class;
ManagedClassRecord AsyncCallback_Class;
ManagedClassRecord IAsyncResult_Class;
ManagedClassRecord AsyncResult_Class;
ManagedClassRecord IEnumerator_Class;
ManagedClassRecord IEnumerable_Class;
ManagedClassRecord IList_Class;
ManagedClassRecord IDictionary_Class;
ManagedClassRecord ArrayList_Class;
ManagedClassRecord Hashtable_Class;
ManagedClassRecord IEnumeratorOfT_Class;
ManagedClassRecord IEnumerableOfT_Class;

namespace
{
    void Object_ctor(ManagedObjectHeader*, const MethodRecord*) {}

    ManagedBool Object_Equals(ManagedObjectHeader* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        return self == other ? 1 : 0;
    }

    void Object_Finalize(ManagedObjectHeader*, const MethodRecord*) {}

    int32_t Object_GetHashCode(ManagedObjectHeader* self, const MethodRecord*)
    {
        // The collector never moves objects, so the address is a stable identity.
        uintptr_t address = reinterpret_cast<uintptr_t>(self) >> 4;
        return static_cast<int32_t>(address ^ (address >> 32));
    }

    // A boxed value equals a box of the same class holding the same bytes, so that collections
    // find boxed numbers and enumeration values by value.
    ManagedBool ValueType_Equals(ManagedObjectHeader* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        NullCheck(self);
        if (other == nullptr || other->klass != self->klass)
            return 0;
        return std::memcmp(UnboxValue(self), UnboxValue(other), self->klass->valueSize) == 0 ? 1 : 0;
    }

    int32_t ValueType_GetHashCode(ManagedObjectHeader* self, const MethodRecord*)
    {
        NullCheck(self);
        uint32_t hash = 2166136261u;
        const uint8_t* bytes = static_cast<const uint8_t*>(UnboxValue(self));
        for (uint32_t i = 0; i < self->klass->valueSize; ++i)
            hash = (hash ^ bytes[i]) * 16777619u;
        return static_cast<int32_t>(hash);
    }

    ManagedString* Object_ToString(ManagedObjectHeader* self, const MethodRecord*)
    {
        char* name = ClassGetFullName(self->klass);
        ManagedString* result = StringFromUtf8(name);
        FreeNative(name);
        return result;
    }

    ManagedObjectHeader* Object_GetType(ManagedObjectHeader* self, const MethodRecord*)
    {
        return TypeFromHandle(self->klass);
    }

    ManagedString* Type_get_Name(ManagedSystemType* self, const MethodRecord*)
    {
        return StringFromUtf8(self->typeHandle->name);
    }

    ManagedString* Type_get_FullName(ManagedSystemType* self, const MethodRecord*)
    {
        char* name = ClassGetFullName(self->typeHandle);
        ManagedString* result = StringFromUtf8(name);
        FreeNative(name);
        return result;
    }

    ManagedBool Type_IsAssignableFrom(ManagedSystemType* self, ManagedSystemType* other, const MethodRecord*)
    {
        return other != nullptr && IsAssignableFrom(self->typeHandle, other->typeHandle) ? 1 : 0;
    }

    int32_t Array_get_Length(ManagedArray* self, const MethodRecord*)
    {
        return self->GetLength();
    }

    MethodRecord s_ObjectCtor = MakeMethod<&Object_ctor>(".ctor");
    MethodRecord s_ObjectEquals = MakeMethod<&Object_Equals>("Equals", 0, &Boolean_Class);
    MethodRecord s_ValueTypeEquals = MakeMethod<&ValueType_Equals>("Equals", 0, &Boolean_Class);
    MethodRecord s_ValueTypeGetHashCode = MakeMethod<&ValueType_GetHashCode>("GetHashCode", 0, &Int32_Class);
    MethodRecord s_ObjectFinalize = MakeMethod<&Object_Finalize>("Finalize");
    MethodRecord s_ObjectGetHashCode = MakeMethod<&Object_GetHashCode>("GetHashCode", 0, &Int32_Class);
    MethodRecord s_ObjectToString = MakeMethod<&Object_ToString>("ToString");
    MethodRecord s_ObjectGetType = MakeMethod<&Object_GetType>("GetType");
    MethodRecord s_TypeGetName = MakeMethod<&Type_get_Name>("get_Name");
    MethodRecord s_TypeGetFullName = MakeMethod<&Type_get_FullName>("get_FullName");
    MethodRecord s_TypeIsAssignableFrom = MakeMethod<&Type_IsAssignableFrom>("IsAssignableFrom", 0, &Boolean_Class);
    MethodRecord s_ArrayGetLength = MakeMethod<&Array_get_Length>("get_Length", 0, &Int32_Class);
    MethodRecord s_DisposableDispose = MakeMethodWithoutCode("Dispose", kMethodVirtual | kMethodAbstract, 0);
    MethodRecord s_EnumeratorMoveNext = MakeMethodWithoutCode("MoveNext", kMethodVirtual | kMethodAbstract, 0);
    MethodRecord s_EnumeratorGetCurrent = MakeMethodWithoutCode("get_Current", kMethodVirtual | kMethodAbstract, 0);
    MethodRecord s_EnumeratorReset = MakeMethodWithoutCode("Reset", kMethodVirtual | kMethodAbstract, 0);
    MethodRecord s_EnumerableGetEnumerator = MakeMethodWithoutCode("GetEnumerator", kMethodVirtual | kMethodAbstract, 0);
    MethodRecord s_EnumeratorOfTGetCurrent = MakeMethodWithoutCode("get_Current", kMethodVirtual | kMethodAbstract, 0);
    MethodRecord s_EnumerableOfTGetEnumerator = MakeMethodWithoutCode("GetEnumerator", kMethodVirtual | kMethodAbstract, 0);

    void Primitive(ManagedImage* image, ManagedClassRecord& klass, const char* name, uint32_t size, ManagedTypeCode code)
    {
        DefinePrimitiveTextMembers(
            ManagedClassBuilder(image, klass, "System", name, &ValueType_Class, 0, code).ValueType(size).TypeAttributes(kTypeAttrSerializable), klass);
    }

    void DefineCorlib(ManagedImage* image)
    {
        DefineCoreClasses(image);
        DefineExceptionClasses(image);
        DefineStringClasses(image);
        DefineCollectionClasses(image);
        DefineNonGenericCollectionClasses(image);
        DefineSystemClasses(image);
        DefineNumberParsingClasses(image);
        DefineStringComparerClasses(image);
        DefineTextEncodingClasses(image);
        DefineStreamClasses(image);
        DefineFileSystemClasses(image);
        DefineProcessEnvironmentClasses(image);
        DefineRandomClass(image);
        DefineCryptographyClasses(image);
        DefineThreadingClasses(image);
        DefineFieldInfoClasses(image);
        DefineXmlClasses(image);
    }

    ManagedImage s_Corlib = {"mscorlib", &DefineCorlib, nullptr, nullptr};
}

ManagedClassRecord* ClassOfPrimitiveTypeCode(uint8_t typeCode)
{
    switch (typeCode)
    {
        case kTypeBoolean: return &Boolean_Class;
        case kTypeChar: return &Char_Class;
        case kTypeI1: return &SByte_Class;
        case kTypeU1: return &Byte_Class;
        case kTypeI2: return &Int16_Class;
        case kTypeU2: return &UInt16_Class;
        case kTypeI4: return &Int32_Class;
        case kTypeU4: return &UInt32_Class;
        case kTypeI8: return &Int64_Class;
        case kTypeU8: return &UInt64_Class;
        case kTypeR4: return &Single_Class;
        case kTypeR8: return &Double_Class;
        case kTypeString: return &String_Class;
        case kTypeObject: return &Object_Class;
        default: return nullptr;
    }
}

ManagedImage* GetCoreLibraryImage()
{
    return &s_Corlib;
}

void DefineCoreClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, Object_Class, "System", "Object", nullptr, sizeof(ManagedObjectHeader), kTypeObject)
        .TypeAttributes(kTypeAttrSerializable)
        .Method(s_ObjectCtor)
        .Virtual(kSlotEquals, s_ObjectEquals)
        .Virtual(kSlotFinalize, s_ObjectFinalize)
        .Virtual(kSlotGetHashCode, s_ObjectGetHashCode)
        .Virtual(kSlotToString, s_ObjectToString)
        .Method(s_ObjectGetType);
    ManagedClassBuilder(image, ValueType_Class, "System", "ValueType", &Object_Class, sizeof(ManagedObjectHeader))
        .Abstract()
        .Virtual(kSlotEquals, s_ValueTypeEquals)
        .Virtual(kSlotGetHashCode, s_ValueTypeGetHashCode);
    DefineEnumMembers(ManagedClassBuilder(image, Enum_Class, "System", "Enum", &ValueType_Class, sizeof(ManagedObjectHeader)).Abstract());
    ManagedClassBuilder(image, Attribute_Class, "System", "Attribute", &Object_Class, sizeof(ManagedObjectHeader)).Abstract();
    ManagedClassBuilder(image, Array_Class, "System", "Array", &Object_Class, sizeof(ManagedArray)).Abstract().Method(s_ArrayGetLength);
    ManagedClassBuilder(image, Type_Class, "System", "Type", &Object_Class, sizeof(ManagedSystemType))
        .Field("_impl", offsetof(ManagedSystemType, typeHandle), kTypeI, &IntPtr_Class, kFieldAttrPrivate)
        .Method(s_TypeGetName)
        .Method(s_TypeGetFullName)
        .Method(s_TypeIsAssignableFrom);
    ManagedClassBuilder(image, Delegate_Class, "System", "Delegate", &Object_Class, sizeof(ManagedDelegate))
        .Abstract()
        .Field("method_ptr", offsetof(ManagedDelegate, code), kTypeI, &IntPtr_Class, kFieldAttrPrivate)
        .Field("invoke_impl", offsetof(ManagedDelegate, invoker), kTypeI, &IntPtr_Class, kFieldAttrPrivate)
        .Field("m_target", offsetof(ManagedDelegate, target), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Field("method", offsetof(ManagedDelegate, method), kTypeI, &IntPtr_Class, kFieldAttrPrivate);
    ManagedClassBuilder(image, MulticastDelegate_Class, "System", "MulticastDelegate", &Delegate_Class, sizeof(ManagedDelegate))
        .Abstract()
        .Field("prev", offsetof(ManagedDelegate, previous), kTypeClass, &MulticastDelegate_Class, kFieldAttrPrivate);
    ManagedClassBuilder(image, Nullable_Class, "System", "Nullable`1", &ValueType_Class, 0)
        .ValueType(0)
        .GenericDefinition(1)
        .Nullable(nullptr)
        .Field("has_value", sizeof(ManagedObjectHeader), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate)
        .GenericField("value", sizeof(ManagedObjectHeader), 0, false);

    ManagedClassBuilder(image, Void_Class, "System", "Void", &ValueType_Class, 0, kTypeVoid).ValueType(0);
    Primitive(image, Boolean_Class, "Boolean", 1, kTypeBoolean);
    Primitive(image, Char_Class, "Char", 2, kTypeChar);
    Primitive(image, SByte_Class, "SByte", 1, kTypeI1);
    Primitive(image, Byte_Class, "Byte", 1, kTypeU1);
    Primitive(image, Int16_Class, "Int16", 2, kTypeI2);
    Primitive(image, UInt16_Class, "UInt16", 2, kTypeU2);
    Primitive(image, Int32_Class, "Int32", 4, kTypeI4);
    Primitive(image, UInt32_Class, "UInt32", 4, kTypeU4);
    Primitive(image, Int64_Class, "Int64", 8, kTypeI8);
    Primitive(image, UInt64_Class, "UInt64", 8, kTypeU8);
    Primitive(image, Single_Class, "Single", 4, kTypeR4);
    Primitive(image, Double_Class, "Double", 8, kTypeR8);
    Primitive(image, IntPtr_Class, "IntPtr", 8, kTypeI);
    Primitive(image, UIntPtr_Class, "UIntPtr", 8, kTypeU);
    // Its other members are attached by DateTime.cpp.
    DefineDateTimeTextMembers(
        ManagedClassBuilder(image, DateTime_Class, "System", "DateTime", &ValueType_Class, 0, kTypeValueType).ValueType(8).TypeAttributes(kTypeAttrSerializable));

    ManagedClassBuilder(image, IDisposable_Class, "System", "IDisposable", nullptr, 0).Interface().Method(s_DisposableDispose);
    ManagedClassBuilder(image, IEnumerator_Class, "System.Collections", "IEnumerator", nullptr, 0)
        .Interface()
        .Method(s_EnumeratorMoveNext)
        .Method(s_EnumeratorGetCurrent)
        .Method(s_EnumeratorReset);
    ManagedClassBuilder(image, IEnumerable_Class, "System.Collections", "IEnumerable", nullptr, 0)
        .Interface()
        .Method(s_EnumerableGetEnumerator);
    // IList, IDictionary, ArrayList and Hashtable: Collections.cpp.
    // Both are covariant (out T): an enumerable of strings is an enumerable of objects.
    ManagedClassBuilder(image, IEnumeratorOfT_Class, "System.Collections.Generic", "IEnumerator`1", nullptr, 0)
        .Interface()
        .GenericDefinition(1)
        .Variance(0, kVarianceCovariant)
        .Method(s_EnumeratorOfTGetCurrent)
        .Implements(&IDisposable_Class, 0)
        .Implements(&IEnumerator_Class, 0);
    ManagedClassBuilder(image, IEnumerableOfT_Class, "System.Collections.Generic", "IEnumerable`1", nullptr, 0)
        .Interface()
        .GenericDefinition(1)
        .Variance(0, kVarianceCovariant)
        .Method(s_EnumerableOfTGetEnumerator)
        .Implements(&IEnumerable_Class, 0);

    ManagedClassBuilder(image, AsyncCallback_Class, "System", "AsyncCallback", &MulticastDelegate_Class, sizeof(ManagedDelegate)).Delegate();
    ManagedClassBuilder(image, IAsyncResult_Class, "System", "IAsyncResult", nullptr, 0).Interface();
    ManagedClassBuilder(image, AsyncResult_Class, "System.Runtime.Remoting.Messaging", "AsyncResult", &Object_Class,
                        sizeof(ManagedAsyncResultObject))
        .Field("async_delegate", offsetof(ManagedAsyncResultObject, asyncDelegate), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Field("async_state", offsetof(ManagedAsyncResultObject, asyncState), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Field("async_callback", offsetof(ManagedAsyncResultObject, callback), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Field("return_value", offsetof(ManagedAsyncResultObject, result), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Field("exception", offsetof(ManagedAsyncResultObject, exception), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Field("arguments", offsetof(ManagedAsyncResultObject, arguments), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("completed", offsetof(ManagedAsyncResultObject, completed), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate)
        .Implements(&IAsyncResult_Class, kObjectVirtualSlotCount);
}
