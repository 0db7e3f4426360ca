// SaveEntry: one key/value pair of the save snapshot, the record the XML snapshot is a list of and
// the platform services hand back when they load a save.
#pragma once
#include "Game/GameScript.h"

struct SaveEntry_Instance : ManagedObjectHeader
{
    ManagedString* key;
    ManagedObjectHeader* value;  // boxed Int32, Int64 or Single, a text, or null
};

extern ManagedClassRecord SaveEntry_Class;

void SaveEntry_ctor(SaveEntry_Instance* self, ManagedString* key, ManagedObjectHeader* value, const MethodRecord* method);
SaveEntry_Instance* NewSaveEntry(ManagedString* key, ManagedObjectHeader* value);
// List<SaveEntry>, the form the snapshot is written from.
ManagedClassRecord* SaveEntryListClass();

void DefineSaveEntryClass(ManagedImage* image);
