// WorldEntry: one entry of the world lists, with WorldLocation, where its file lives (the file
// name is the world's id). The menus and the platform services read its texts, flags, picture
// and state; IsMainCategory tells the built-in worlds from the player's own.
#pragma once
#include "Game/GameScript.h"

struct WorldLocation_Instance : ManagedObjectHeader
{
    ManagedString* fileName;
    ManagedString* folder;
};

// The card states.
constexpr int32_t kWorldEntryNotLoaded = 0;
constexpr int32_t kWorldEntryLoaded = 1;
constexpr int32_t kWorldEntryPlaceholder = 2;  // also while its picture loads

struct WorldEntry_Instance : ManagedObjectHeader
{
    ManagedString* title;
    ManagedString* description;
    WorldLocation_Instance* location;
    ManagedBool hasLeaderboard;
    ManagedBool isBuiltIn;
    ManagedBool firstListFlag;
    ManagedBool secondListFlag;
    int32_t requiredItem;  // 0 none
    ManagedString* platformText;
    ManagedString* detailText;
    float bestValue;  // negative: none
    VexelEngine::Object_Instance* picture;  // a texture, null until loaded
    int32_t state;
    ManagedObjectHeader* cachedFile;  // the WorldDocument of a user entry
};

extern ManagedClassRecord WorldLocation_Class;
extern ManagedClassRecord WorldEntry_Class;

// A new location and empty texts; state 1, so an entry made in the editor counts as loaded.
void WorldEntry_ctor(WorldEntry_Instance* self, const MethodRecord* method);
WorldEntry_Instance* NewWorldEntry();
// The value constructor: the default one, then the texts, the location (world id as file name,
// folder), the flags, the required item and the platform text the platform services give for the
// world id (raises without registered platform services, as every facade call does).
void WorldEntry_ctor_Values(WorldEntry_Instance* self, ManagedString* title, ManagedString* description, ManagedString* worldId, ManagedString* folder,
                            ManagedBool firstListFlag, ManagedBool secondListFlag, ManagedBool hasLeaderboard, int32_t requiredItem,
                            ManagedBool isBuiltIn, const MethodRecord* method);
// Whether the entry's folder contains the built-in worlds' folder text; false without a folder.
ManagedBool WorldEntry_IsMainCategory(void*, WorldEntry_Instance* entry, const MethodRecord* method);
// The file name of the entry's location (the world's id).
ManagedString* WorldEntry_GetFileName(WorldEntry_Instance* self, const MethodRecord* method);

void DefineWorldEntryClasses(ManagedImage* image);
