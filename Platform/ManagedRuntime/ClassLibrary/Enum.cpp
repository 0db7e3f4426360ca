#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"
#include <cstring>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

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

ManagedString* Enum_ToString(ManagedObjectHeader* self, const MethodRecord*)
{
    NullCheck(self);
    const ManagedClassRecord* klass = self->klass;
    int64_t value = EnumBoxedValue(self);
    for (int32_t i = 0; i < klass->enumMemberCount; ++i)
        if (klass->enumMembers[i].value == value)
            return StringFromUtf8(klass->enumMembers[i].name);
    if (klass->underlyingClass != nullptr && klass->underlyingClass->typeCode == kTypeU8)
    {
        uint64_t unsignedValue = static_cast<uint64_t>(value);
        return UInt64_ToString(&unsignedValue, nullptr);
    }
    return Int64_ToString(&value, nullptr);
}

ManagedObjectHeader* Enum_Parse(void*, ManagedObjectHeader* enumType, ManagedString* value, ManagedBool ignoreCase, const MethodRecord*)
{
    if (enumType == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: enumType"));
    if (value == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: value"));
    ManagedClassRecord* klass = ClassFromSystemType(enumType);
    if (klass == nullptr || klass->parent != &Enum_Class)
        RaiseManagedException(GetArgumentException("Type provided must be an Enum.\nParameter name: enumType"));
    const ManagedChar* text = value->chars;
    int32_t begin = 0;
    int32_t end = value->length;
    while (begin < end && Char_IsWhiteSpace(nullptr, text[begin], nullptr))
        ++begin;
    while (end > begin && Char_IsWhiteSpace(nullptr, text[end - 1], nullptr))
        --end;
    if (begin == end)
        RaiseManagedException(GetArgumentException("Must specify valid information for parsing in the string."));
    auto box = [&](int64_t number) {
        // The value's low bytes are the member of the underlying width (little-endian).
        return BoxValue(klass, &number);
    };
    auto fold = [&](ManagedChar c) -> ManagedChar { return ignoreCase != 0 && c >= 'A' && c <= 'Z' ? ManagedChar(c + 32) : c; };
    for (int32_t i = 0; i < klass->enumMemberCount; ++i)
    {
        const char* name = klass->enumMembers[i].name;
        int32_t k = begin;
        while (k < end && name[k - begin] != '\0' && fold(text[k]) == fold(ManagedChar(static_cast<unsigned char>(name[k - begin]))))
            ++k;
        if (k == end && name[k - begin] == '\0')
            return box(klass->enumMembers[i].value);
    }
    bool negative = text[begin] == '-';
    int32_t k = negative || text[begin] == '+' ? begin + 1 : begin;
    if (k < end)
    {
        int64_t number = 0;
        while (k < end && text[k] >= '0' && text[k] <= '9' && number < (int64_t(1) << 56))
            number = number * 10 + (text[k++] - '0');
        if (k == end)
            return box(negative ? -number : number);
    }
    char* utf8 = StringToUtf8(value);
    const std::string message = "Requested value '" + std::string(utf8 != nullptr ? utf8 : "") + "' was not found.";
    FreeNative(utf8);
    RaiseManagedException(GetArgumentException(message.c_str()));
}

namespace
{
    constexpr uint32_t kStatic = kMethodStatic;
    // Receives the box itself: enumerations inherit it from System.Enum, a reference class.
    MethodRecord s_ToString = MakeMethod<&Enum_ToString>("ToString", 0, &String_Class);
    ManagedClassRecord* const s_ParseParameters[] = {&Type_Class, &String_Class, &Boolean_Class};
    MethodRecord s_Parse = WithParameterClasses(MakeMethod<&Enum_Parse>("Parse", kStatic, &Object_Class), s_ParseParameters);
    MethodRecord s_GetValues = MakeMethod<&Enum_GetValues>("GetValues", kStatic, &Array_Class);
    MethodRecord s_GetNames = MakeMethod<&Enum_GetNames>("GetNames", kStatic);
    MethodRecord s_GetName = MakeMethod<&Enum_GetName>("GetName", kStatic, &String_Class);
    MethodRecord s_IsDefined = MakeMethod<&Enum_IsDefined>("IsDefined", kStatic, &Boolean_Class);
}

void DefineEnumMembers(ManagedClassBuilder& builder)
{
    builder.Virtual(kSlotToString, s_ToString).Method(s_Parse).Method(s_GetValues).Method(s_GetNames).Method(s_GetName).Method(s_IsDefined);
}
