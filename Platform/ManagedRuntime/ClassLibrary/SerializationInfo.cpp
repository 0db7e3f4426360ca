// System.Runtime.Serialization.SerializationInfo: the named values an object hands a formatter,
// kept in insertion order with the type each was added as; the StreamingContext passed beside it,
// and the part of System.Exception's serialization constructor that reads an exception back.
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord SerializationInfo_Class;
ManagedClassRecord StreamingContext_Class;

namespace
{
    const int32_t kInitialCapacity = 4;

    int32_t FindMember(ManagedSerializationInfo* self, ManagedString* name)
    {
        for (int32_t i = 0; i < self->m_currMember; ++i)
            if (String_Equals(ArrayElement<ManagedString*>(self->m_members, i), name, nullptr) != 0)
                return i;
        return -1;
    }

    std::string Utf8(ManagedString* text)
    {
        char* utf8 = StringToUtf8(text);
        std::string result = utf8 != nullptr ? utf8 : "";
        FreeNative(utf8);
        return result;
    }

    [[noreturn]] void RaiseSerialization(const std::string& message)
    {
        RaiseManagedException(CreateManagedException(&SerializationException_Class, message.c_str()));
    }

    ManagedArray* Grown(ManagedArray* array, ManagedClassRecord* elementClass, int32_t count)
    {
        ManagedArray* grown = NewManagedArray(ArrayClassOf(elementClass), count * 2);
        for (int32_t i = 0; i < count; ++i)
            grown->At<ManagedObjectHeader*>(static_cast<uint32_t>(i)) = ArrayElement<ManagedObjectHeader*>(array, i);
        return grown;
    }

    ManagedClassRecord* const s_TypeParameter[] = {&Type_Class};
    ManagedClassRecord* const s_AddParameters[] = {&String_Class, &Object_Class};
    ManagedClassRecord* const s_GetParameters[] = {&String_Class, &Type_Class};
    MethodRecord s_Ctor = WithParameterClasses(MakeMethod<&SerializationInfo_ctor>(".ctor"), s_TypeParameter);
    MethodRecord s_AddValue = WithParameterClasses(MakeMethod<&SerializationInfo_AddValue>("AddValue"), s_AddParameters);
    MethodRecord s_GetValue = WithParameterClasses(MakeMethod<&SerializationInfo_GetValue>("GetValue", 0, &Object_Class), s_GetParameters);
    MethodRecord s_GetMemberCount = MakeMethod<&SerializationInfo_get_MemberCount>("get_MemberCount", 0, &Int32_Class);
    MethodRecord s_GetFullTypeName = MakeMethod<&SerializationInfo_get_FullTypeName>("get_FullTypeName", 0, &String_Class);
    MethodRecord s_GetObjectType = MakeMethod<&SerializationInfo_get_ObjectType>("get_ObjectType", 0, &Type_Class);
}

void SerializationInfo_ctor(ManagedSerializationInfo* self, ManagedObjectHeader* type, const MethodRecord*)
{
    NullCheck(self);
    ManagedClassRecord* klass = ClassFromSystemType(type);
    if (type == nullptr || klass == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: type"));
    char* name = ClassGetFullName(klass);
    self->m_fullTypeName = StringFromUtf8(name);
    FreeNative(name);
    self->objectType = type;
    self->m_members = NewManagedArray(ArrayClassOf(&String_Class), kInitialCapacity);
    self->m_data = NewManagedArray(ArrayClassOf(&Object_Class), kInitialCapacity);
    self->m_types = NewManagedArray(ArrayClassOf(&Type_Class), kInitialCapacity);
    self->m_currMember = 0;
}

void SerializationInfo_AddValue(ManagedSerializationInfo* self, ManagedString* name, ManagedObjectHeader* value, const MethodRecord*)
{
    NullCheck(self);
    if (name == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: name"));
    if (FindMember(self, name) >= 0)
        RaiseSerialization("Cannot add the same member twice to a SerializationInfo object.");
    const int32_t count = self->m_currMember;
    if (count == self->m_members->GetLength())
    {
        self->m_members = Grown(self->m_members, &String_Class, count);
        self->m_data = Grown(self->m_data, &Object_Class, count);
        self->m_types = Grown(self->m_types, &Type_Class, count);
    }
    const uint32_t index = static_cast<uint32_t>(count);
    self->m_members->At<ManagedString*>(index) = name;
    self->m_data->At<ManagedObjectHeader*>(index) = value;
    self->m_types->At<ManagedObjectHeader*>(index) = TypeFromHandle(value != nullptr ? value->klass : &Object_Class);
    self->m_currMember = count + 1;
}

ManagedObjectHeader* SerializationInfo_GetValue(ManagedSerializationInfo* self, ManagedString* name, ManagedObjectHeader* type, const MethodRecord*)
{
    NullCheck(self);
    if (name == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: name"));
    ManagedClassRecord* wanted = ClassFromSystemType(type);
    if (type == nullptr || wanted == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: type"));
    const int32_t index = FindMember(self, name);
    if (index < 0)
        RaiseSerialization("Member '" + Utf8(name) + "' was not found.");
    ManagedObjectHeader* value = ArrayElement<ManagedObjectHeader*>(self->m_data, index);
    if (value != nullptr && !IsAssignableFrom(wanted, value->klass))
        RaiseInvalidCast(value->klass, wanted);
    return value;
}

int32_t SerializationInfo_get_MemberCount(ManagedSerializationInfo* self, const MethodRecord*)
{
    NullCheck(self);
    return self->m_currMember;
}

ManagedString* SerializationInfo_get_FullTypeName(ManagedSerializationInfo* self, const MethodRecord*)
{
    NullCheck(self);
    return self->m_fullTypeName;
}

ManagedObjectHeader* SerializationInfo_get_ObjectType(ManagedSerializationInfo* self, const MethodRecord*)
{
    NullCheck(self);
    return self->objectType;
}

void Exception_ctor_SerializationInfo_StreamingContext(ManagedException* self, ManagedSerializationInfo* info, ManagedStreamingContext,
                                                       const MethodRecord*)
{
    NullCheck(self);
    if (info == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: info"));
    ManagedObjectHeader* const stringType = TypeFromHandle(&String_Class);
    if (SerializationInfo_GetValue(info, StringFromUtf8("ClassName"), stringType, nullptr) == nullptr)
        RaiseSerialization("Insufficient state to deserialize the object. Missing field 'ClassName'.");
    self->message = static_cast<ManagedString*>(SerializationInfo_GetValue(info, StringFromUtf8("Message"), stringType, nullptr));
    self->innerException = static_cast<ManagedException*>(
        SerializationInfo_GetValue(info, StringFromUtf8("InnerException"), TypeFromHandle(&Exception_Class), nullptr));
    ManagedObjectHeader* result = SerializationInfo_GetValue(info, StringFromUtf8("HResult"), TypeFromHandle(&Int32_Class), nullptr);
    if (result == nullptr)
        RaiseSerialization("Member 'HResult' holds no value.");
    self->hResult = *static_cast<int32_t*>(UnboxValue(result));
}

void DefineSerializationInfoClass(ManagedImage* image)
{
    ManagedClassBuilder(image, StreamingContext_Class, "System.Runtime.Serialization", "StreamingContext", &ValueType_Class, 0, kTypeValueType)
        .ValueType(sizeof(ManagedStreamingContext))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("m_additionalContext", sizeof(ManagedObjectHeader) + offsetof(ManagedStreamingContext, m_additionalContext), kTypeObject,
               &Object_Class, kFieldAttrPrivate)
        .Field("m_state", sizeof(ManagedObjectHeader) + offsetof(ManagedStreamingContext, m_state), kTypeI4, &Int32_Class, kFieldAttrPrivate);
    ManagedClassBuilder(image, SerializationInfo_Class, "System.Runtime.Serialization", "SerializationInfo", &Object_Class,
                        sizeof(ManagedSerializationInfo))
        .Sealed()
        .Field("m_members", offsetof(ManagedSerializationInfo, m_members), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("m_data", offsetof(ManagedSerializationInfo, m_data), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("m_types", offsetof(ManagedSerializationInfo, m_types), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("m_currMember", offsetof(ManagedSerializationInfo, m_currMember), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("m_fullTypeName", offsetof(ManagedSerializationInfo, m_fullTypeName), kTypeString, &String_Class, kFieldAttrPrivate)
        .Field("objectType", offsetof(ManagedSerializationInfo, objectType), kTypeClass, &Type_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_AddValue)
        .Method(s_GetValue)
        .Method(s_GetMemberCount)
        .Method(s_GetFullTypeName)
        .Method(s_GetObjectType);
}
