// System.Reflection.FieldInfo through Type.GetField: the fields of a class, with their attribute
// data, and the members of an enumeration, whose descriptions (ManagedEnumMember::description)
// it hands out as System.ComponentModel.DescriptionAttribute objects.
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

void DefineFieldInfoClasses(ManagedImage* image);
