// System.StringComparer: equality and hash codes of strings for the generic dictionary
// (Dictionary`2's comparer constructor). The class library has the ordinal comparers only;
// OrdinalIgnoreCase compares units through CharToUpper.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"

extern ManagedClassRecord StringComparer_Class;
extern ManagedClassRecord OrdinalComparer_Class;

struct ManagedOrdinalComparer : ManagedObjectHeader
{
    ManagedBool ignoreCase;
};
static_assert(offsetof(ManagedOrdinalComparer, ignoreCase) == 16);

// Virtual slots of StringComparer after System.Object's: Equals(string, string), GetHashCode(string).
enum StringComparerSlots
{
    kSlotComparerEquals = 4,
    kSlotComparerGetHashCode = 5,
    kStringComparerVirtualSlotCount = 6
};

ManagedObjectHeader* StringComparer_get_Ordinal(void*, const MethodRecord* method);
ManagedObjectHeader* StringComparer_get_OrdinalIgnoreCase(void*, const MethodRecord* method);
// Two nulls are equal; a null hash code raises ArgumentNullException.
ManagedBool OrdinalComparer_Equals(ManagedOrdinalComparer* self, ManagedString* a, ManagedString* b, const MethodRecord* method);
int32_t OrdinalComparer_GetHashCode(ManagedOrdinalComparer* self, ManagedString* text, const MethodRecord* method);
