#include "Platform/ManagedRuntime/ClassLibrary/EnumMembers.h"
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"

ManagedClassRecord DescriptionAttribute_Class;
ManagedClassRecord FieldInfo_Class;

namespace
{
    ManagedClassRecord* EnumClassOf(ManagedObjectHeader* enumType)
    {
        if (enumType == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: enumType"));
        ManagedClassRecord* klass = ClassFromSystemType(enumType);
        if (klass == nullptr || !klass->HasFlag(kClassEnum))
            RaiseManagedException(GetArgumentException("Type provided must be an Enum.\nParameter name: enumType"));
        return klass;
    }

    // The first member with the number, -1 when none.
    int32_t MemberWithValue(const ManagedClassRecord* klass, int64_t value)
    {
        for (int32_t i = 0; i < klass->enumMemberCount; ++i)
            if (klass->enumMembers[i].value == value)
                return i;
        return -1;
    }

    // The number of a boxed enumeration value of the type or of a boxed integer.
    int64_t ValueNumber(ManagedClassRecord* enumClass, ManagedObjectHeader* value)
    {
        if (value == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: value"));
        ManagedClassRecord* klass = value->klass;
        const bool integer = klass == &Int32_Class || klass == &Int64_Class || klass == &Int16_Class || klass == &SByte_Class || klass == &Byte_Class ||
                             klass == &UInt16_Class || klass == &UInt32_Class || klass == &UInt64_Class;
        if (klass != enumClass && !integer)
            RaiseManagedException(GetArgumentException("The value passed in must be an enum base or an underlying type for an enum, such as an Int32.\nParameter name: value"));
        return EnumBoxedValue(value);
    }

    ManagedDescriptionAttribute* NewDescription(const char* text)
    {
        auto* attribute = static_cast<ManagedDescriptionAttribute*>(NewManagedObject(&DescriptionAttribute_Class));
        attribute->description = StringFromUtf8(text);
        return attribute;
    }

    void DescriptionAttribute_ctor_Default(ManagedDescriptionAttribute* self, const MethodRecord* method)
    {
        DescriptionAttribute_ctor(self, StringFromUtf8(""), method);
    }
}

int64_t EnumBoxedValue(ManagedObjectHeader* boxed)
{
    NullCheck(boxed);
    const ManagedClassRecord* klass = boxed->klass;
    const ManagedClassRecord* underlying = klass->HasFlag(kClassEnum) && klass->underlyingClass != nullptr ? klass->underlyingClass : klass;
    const void* data = UnboxValue(boxed);
    switch (underlying->typeCode)
    {
        case kTypeI1: return *static_cast<const int8_t*>(data);
        case kTypeU1: return *static_cast<const uint8_t*>(data);
        case kTypeI2: return *static_cast<const int16_t*>(data);
        case kTypeU2: return *static_cast<const uint16_t*>(data);
        case kTypeU4: return *static_cast<const uint32_t*>(data);
        case kTypeI8:
        case kTypeU8: return *static_cast<const int64_t*>(data);
        default: return *static_cast<const int32_t*>(data);
    }
}

const char* EnumMemberDescription(const ManagedClassRecord* enumClass, int64_t value)
{
    const int32_t member = MemberWithValue(enumClass, value);
    return member >= 0 ? enumClass->enumMembers[member].description : nullptr;
}

ManagedArray* Enum_GetValues(void*, ManagedObjectHeader* enumType, const MethodRecord*)
{
    ManagedClassRecord* klass = EnumClassOf(enumType);
    ManagedArray* values = NewManagedArray(ArrayClassOf(klass), klass->enumMemberCount);
    const uint32_t size = klass->valueSize;
    for (int32_t i = 0; i < klass->enumMemberCount; ++i)
    {
        // The low bytes of the number are the value at the underlying width (little-endian).
        const int64_t value = klass->enumMembers[i].value;
        std::memcpy(values->Data<uint8_t>() + size_t(i) * size, &value, size);
    }
    return values;
}

ManagedArray* Enum_GetNames(void*, ManagedObjectHeader* enumType, const MethodRecord*)
{
    ManagedClassRecord* klass = EnumClassOf(enumType);
    ManagedArray* names = NewManagedArray(ArrayClassOf(&String_Class), klass->enumMemberCount);
    for (int32_t i = 0; i < klass->enumMemberCount; ++i)
        names->At<ManagedString*>(uint32_t(i)) = StringFromUtf8(klass->enumMembers[i].name);
    return names;
}

ManagedString* Enum_GetName(void*, ManagedObjectHeader* enumType, ManagedObjectHeader* value, const MethodRecord*)
{
    ManagedClassRecord* klass = EnumClassOf(enumType);
    const int32_t member = MemberWithValue(klass, ValueNumber(klass, value));
    return member >= 0 ? StringFromUtf8(klass->enumMembers[member].name) : nullptr;
}

ManagedBool Enum_IsDefined(void*, ManagedObjectHeader* enumType, ManagedObjectHeader* value, const MethodRecord*)
{
    ManagedClassRecord* klass = EnumClassOf(enumType);
    if (value != nullptr && value->klass == &String_Class)
    {
        for (int32_t i = 0; i < klass->enumMemberCount; ++i)
            if (StringEqualsUtf8(static_cast<ManagedString*>(value), klass->enumMembers[i].name))
                return 1;
        return 0;
    }
    return MemberWithValue(klass, ValueNumber(klass, value)) >= 0 ? 1 : 0;
}

void DescriptionAttribute_ctor(ManagedDescriptionAttribute* self, ManagedString* description, const MethodRecord*)
{
    NullCheck(self);
    self->description = description;
}

ManagedString* DescriptionAttribute_get_Description(ManagedDescriptionAttribute* self, const MethodRecord*)
{
    NullCheck(self);
    return self->description;
}

ManagedFieldInfo* Type_GetField(ManagedObjectHeader* self, ManagedString* name, const MethodRecord*)
{
    NullCheck(self);
    if (name == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: name"));
    ManagedClassRecord* klass = ClassFromSystemType(self);
    if (klass == nullptr)
        return nullptr;
    EnsureClassLayout(klass);
    const FieldRecord* field = nullptr;
    int32_t member = -1;
    for (int32_t i = 0; i < klass->enumMemberCount && member < 0; ++i)
        if (StringEqualsUtf8(name, klass->enumMembers[i].name))
            member = i;
    if (member < 0)
    {
        char* utf8 = StringToUtf8(name);
        field = FindField(klass, utf8);
        FreeNative(utf8);
        if (field == nullptr)
            return nullptr;
    }
    auto* info = static_cast<ManagedFieldInfo*>(NewManagedObject(&FieldInfo_Class));
    info->declaringClass = klass;
    info->field = field;
    info->enumMember = member;
    return info;
}

ManagedString* FieldInfo_get_Name(ManagedFieldInfo* self, const MethodRecord*)
{
    NullCheck(self);
    return StringFromUtf8(self->field != nullptr ? self->field->name : self->declaringClass->enumMembers[self->enumMember].name);
}

ManagedArray* FieldInfo_GetCustomAttributes(ManagedFieldInfo* self, ManagedObjectHeader* attributeType, ManagedBool, const MethodRecord*)
{
    NullCheck(self);
    if (attributeType == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: attributeType"));
    ManagedClassRecord* filter = ClassFromSystemType(attributeType);
    if (filter == nullptr)
        RaiseManagedException(GetArgumentException("Type must be a type provided by the runtime.\nParameter name: attributeType"));
    if (self->field != nullptr)
        return GetFieldCustomAttributes(self->field, filter);
    const char* description = self->declaringClass->enumMembers[self->enumMember].description;
    const bool admitted = description != nullptr && IsAssignableFrom(filter, &DescriptionAttribute_Class);
    ManagedArray* attributes = NewManagedArray(ArrayClassOf(filter), admitted ? 1 : 0);
    if (admitted)
        attributes->At<ManagedObjectHeader*>(0) = NewDescription(description);
    return attributes;
}

namespace
{
    constexpr uint32_t kStatic = kMethodStatic;
    MethodRecord s_GetValues = MakeMethod<&Enum_GetValues>("GetValues", kStatic, &Array_Class);
    MethodRecord s_GetNames = MakeMethod<&Enum_GetNames>("GetNames", kStatic);
    MethodRecord s_GetName = MakeMethod<&Enum_GetName>("GetName", kStatic, &String_Class);
    MethodRecord s_IsDefined = MakeMethod<&Enum_IsDefined>("IsDefined", kStatic, &Boolean_Class);
    MethodRecord s_DescriptionCtorDefault = MakeMethod<&DescriptionAttribute_ctor_Default>(".ctor");
    MethodRecord s_DescriptionCtor = MakeMethod<&DescriptionAttribute_ctor>(".ctor");
    MethodRecord s_DescriptionGet = MakeMethod<&DescriptionAttribute_get_Description>("get_Description", 0, &String_Class);
    MethodRecord s_GetField = MakeMethod<&Type_GetField>("GetField", 0, &FieldInfo_Class);
    MethodRecord s_FieldGetName = MakeMethod<&FieldInfo_get_Name>("get_Name", 0, &String_Class);
    MethodRecord s_FieldGetCustomAttributes = MakeMethod<&FieldInfo_GetCustomAttributes>("GetCustomAttributes");
}

void DefineEnumMemberClasses(ManagedImage* image)
{
    for (MethodRecord* method : {&s_GetValues, &s_GetNames, &s_GetName, &s_IsDefined})
        ManagedRuntimeInternal::AttachMethod(Enum_Class, *method);
    ManagedRuntimeInternal::AttachMethod(Type_Class, s_GetField);
    ManagedClassBuilder(image, DescriptionAttribute_Class, "System.ComponentModel", "DescriptionAttribute", &Attribute_Class,
                        sizeof(ManagedDescriptionAttribute))
        .Field("description", offsetof(ManagedDescriptionAttribute, description), kTypeString, &String_Class, kFieldAttrPrivate)
        .Method(s_DescriptionCtorDefault)
        .Method(s_DescriptionCtor)
        .Method(s_DescriptionGet);
    ManagedClassBuilder(image, FieldInfo_Class, "System.Reflection", "FieldInfo", &Object_Class, sizeof(ManagedFieldInfo))
        .Method(s_FieldGetName)
        .Method(s_FieldGetCustomAttributes);
}
