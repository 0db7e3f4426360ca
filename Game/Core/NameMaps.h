// NameMaps: a registry of named entries (NameMapEntry: a name and four values) with aliases: an
// alias leads to the entry of the name it stands for. Registering a name twice raises the
// dictionary's duplicate-key ArgumentException; an alias is set or replaced.
#pragma once
#include "Game/GameScript.h"

constexpr const char* kNameMapsNullNameMessage = "NameMaps: a lookup without a name.";
constexpr int32_t kNameMapEntryValueCount = 4;

struct NameMapEntry_Instance : ManagedObjectHeader
{
    ManagedString* name;
    ManagedArray* values;  // object[4]
};

struct NameMaps_Instance : ManagedObjectHeader
{
    ManagedDictionary* entries;  // Dictionary<string, NameMapEntry>
    ManagedDictionary* aliases;  // Dictionary<string, string>
};

extern ManagedClassRecord NameMapEntry_Class;
extern ManagedClassRecord NameMaps_Class;

NameMaps_Instance* NewNameMaps();
void NameMaps_ctor(NameMaps_Instance* self, const MethodRecord* method);
// The entry of the name (through its alias, when it is one), or null; a null name logs
// kNameMapsNullNameMessage as an error and gives null.
NameMapEntry_Instance* NameMaps_Lookup(NameMaps_Instance* self, ManagedString* name, const MethodRecord* method);
// Lookup of names[index] (an index outside raises IndexOutOfRangeException).
NameMapEntry_Instance* NameMaps_LookupAt(NameMaps_Instance* self, ManagedArray* names, int32_t index, const MethodRecord* method);
void NameMaps_Register(NameMaps_Instance* self, ManagedString* name, ManagedObjectHeader* a, ManagedObjectHeader* b, ManagedObjectHeader* c,
                       ManagedObjectHeader* d, const MethodRecord* method);
void NameMaps_SetAlias(NameMaps_Instance* self, ManagedString* alias, ManagedString* name, const MethodRecord* method);

void DefineNameMapsClasses(ManagedImage* image);
