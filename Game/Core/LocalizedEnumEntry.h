// LocalizedEnumEntry: a record naming one member of the progression's item enumeration, whose
// display texts the text table holds: the title under the member's name, the description under
// the name followed by kLocalizedDescriptionSuffix. The item definitions are built on it.
#pragma once
#include "Game/GameScript.h"

constexpr const char* kLocalizedDescriptionSuffix = ".about";

struct LocalizedEnumEntry_Instance : ManagedObjectHeader
{
    int32_t item;  // ProgressionItem
};

extern ManagedClassRecord LocalizedEnumEntry_Class;

// The member's name as the enumeration prints it: a value no member has prints its digits.
ManagedString* LocalizedEnumEntry_GetMemberName(LocalizedEnumEntry_Instance* self, const MethodRecord* method);
// TextTable::Get of the name (title) or the name and the suffix (description), missing keys logged.
ManagedString* LocalizedEnumEntry_GetTitle(LocalizedEnumEntry_Instance* self, const MethodRecord* method);
ManagedString* LocalizedEnumEntry_GetDescription(LocalizedEnumEntry_Instance* self, const MethodRecord* method);

// After the item enumeration's class.
void DefineLocalizedEnumEntryClass(ManagedImage* image);
