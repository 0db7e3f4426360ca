// What scripts ask of an enumeration's members beyond Enum.ToString and Parse: Enum.GetValues,
// GetNames (both in declaration order), GetName and IsDefined; the members' descriptions as
// System.ComponentModel.DescriptionAttribute objects (from ManagedEnumMember::description) through
// Type.GetField and System.Reflection.FieldInfo, which also serves the class's own fields and
// their attribute data.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

extern ManagedClassRecord DescriptionAttribute_Class;
extern ManagedClassRecord FieldInfo_Class;

struct ManagedDescriptionAttribute : ManagedObjectHeader
{
    ManagedString* description;
};

// A field of a class, or a member of an enumeration (field null, member its index).
struct ManagedFieldInfo : ManagedObjectHeader
{
    ManagedClassRecord* declaringClass;
    const FieldRecord* field;
    int32_t enumMember;
};

// GetValues(type): an array of the enumeration with its members' values; GetNames(type): a
// string[] of their names. A null type raises ArgumentNullException, one that is no enumeration
// ArgumentException.
ManagedArray* Enum_GetValues(void*, ManagedObjectHeader* enumType, const MethodRecord* method);
ManagedArray* Enum_GetNames(void*, ManagedObjectHeader* enumType, const MethodRecord* method);
// GetName(type, value): the first member with the boxed value's number (an enumeration value of
// the type or a boxed integer), null when none has it. IsDefined(type, value): whether one has
// it, or for a string whether a member has that name.
ManagedString* Enum_GetName(void*, ManagedObjectHeader* enumType, ManagedObjectHeader* value, const MethodRecord* method);
ManagedBool Enum_IsDefined(void*, ManagedObjectHeader* enumType, ManagedObjectHeader* value, const MethodRecord* method);
// The description of the enumeration's first member with the value; null when it has none.
const char* EnumMemberDescription(const ManagedClassRecord* enumClass, int64_t value);
// The number a boxed enumeration value holds, read at its underlying width.
int64_t EnumBoxedValue(ManagedObjectHeader* boxed);

// DescriptionAttribute() (the empty text) and (description); Description reads it back.
void DescriptionAttribute_ctor(ManagedDescriptionAttribute* self, ManagedString* description, const MethodRecord* method);
ManagedString* DescriptionAttribute_get_Description(ManagedDescriptionAttribute* self, const MethodRecord* method);

// Type.GetField(name): the class's field of that name (its own or a base's), or its enumeration
// member; null when neither. A null name raises ArgumentNullException.
ManagedFieldInfo* Type_GetField(ManagedObjectHeader* self, ManagedString* name, const MethodRecord* method);
ManagedString* FieldInfo_get_Name(ManagedFieldInfo* self, const MethodRecord* method);
// GetCustomAttributes(attributeType, inherit): new attribute objects of the field's attribute data
// (GetFieldCustomAttributes), or for an enumeration member its DescriptionAttribute when it has a
// description, when attributeType admits it; an array of attributeType. A null type raises
// ArgumentNullException.
ManagedArray* FieldInfo_GetCustomAttributes(ManagedFieldInfo* self, ManagedObjectHeader* attributeType, ManagedBool inherit, const MethodRecord* method);

void DefineEnumMemberClasses(ManagedImage* image);
