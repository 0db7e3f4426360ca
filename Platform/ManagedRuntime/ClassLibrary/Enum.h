// System.Enum, the base of every enumeration: ToString of a boxed value and Parse, GetValues and
// GetNames (both in declaration order), GetName and IsDefined, and the members' descriptions that
// FieldInfo (FieldInfo.h) hands out as DescriptionAttribute objects.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

class ManagedClassBuilder;

// ToString on a boxed enumeration value: the name of the constant with that value (the first
// declared when several share it), else the value in decimal.
ManagedString* Enum_ToString(ManagedObjectHeader* self, const MethodRecord* method);
// Static Parse(Type, string, bool ignoreCase): the boxed member of the enumeration type whose
// name equals the text (ASCII letter case ignored when asked), or a decimal number. A null type
// or text raises ArgumentNullException; a type that is no enumeration, an empty text or one that
// names no member raises ArgumentException.
ManagedObjectHeader* Enum_Parse(void*, ManagedObjectHeader* enumType, ManagedString* value, ManagedBool ignoreCase, const MethodRecord* method);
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

// Adds the members above to System.Enum's class as the core library defines it (inherited by
// every enumeration).
void DefineEnumMembers(ManagedClassBuilder& builder);
