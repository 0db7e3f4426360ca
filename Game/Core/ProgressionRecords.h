// The progression's records: the counted statistics (ProgressStat) and unlockable items
// (ProgressionItem), the catalogue's table rows (LevelEntry, GoalDefinition, ItemDefinition,
// LoadoutOption) and the player's record (PlayerProgress).
#pragma once
#include "Game/Core/LocalizedEnumEntry.h"
#include "Game/GameScript.h"

constexpr int32_t kProgressMaxLevel = 25;
constexpr int32_t kProgressSlotCount = 3;
// The text every decal item's member name holds.
constexpr const char* kDecalItemMarker = "Decal";

// ProgressStat values with fixed roles.
enum ProgressStatValue : int32_t
{
    kStatLandings = 3,
    kStatBounces = 4,
    kStatCleanLandings = 7,
    kStatPlaySeconds = 10,
    kStatBestChain = 12,
    kStatGates = 23,
    kStatRelays = 28,
    kStatDaysPlayed = 30,
    kProgressStatCount = 31,
};

// ProgressionItem values with fixed roles.
enum ProgressionItemValue : int32_t
{
    kItemLoadoutSlot1 = 5,
    kItemLoadoutSlot2 = 7,
    kItemLoadoutSlot3 = 8,
    kItemSelectionA = 21,
    kItemSelectionB = 22,
    // The craft's: coin streaks and the tier's base (2), jump capacity 1 to 3 (3, 4, 10), shield
    // capacity 1 to 3 (11, 12, 13), craft tiers 2 to 6 (24 to 28).
    kItemCraftBase = 2,
    kItemJump1 = 3,
    kItemJump2 = 4,
    kItemJump3 = 10,
    kItemShield1 = 11,
    kItemShield2 = 12,
    kItemShield3 = 13,
    kItemCraftTier2 = 24,
    kItemCraftTier6 = 28,
    // The first decal and the world whose best score the statistics page lists third.
    kItemFirstDecal = 29,
    kItemThirdWorld = 46,
    kProgressionItemCount = 47,
};

struct LevelEntry_Instance : ManagedObjectHeader
{
    ManagedArray* items;  // int[] of ProgressionItem values
    int32_t cost;
};

struct GoalDefinition_Instance : ManagedObjectHeader
{
    int32_t stat;  // ProgressStat
    ManagedBool usesSlotCounter;
    int32_t target;
    int32_t reward;
    ManagedString* iconName;  // the goal's sprite in the in-run display's goal rows; null for none
};

// Its item and the texts named after it come from LocalizedEnumEntry.
struct ItemDefinition_Instance : LocalizedEnumEntry_Instance
{
    VexelEngine::Object_Instance* asset;  // applied by the selection menus
    ManagedString* iconName;
};

struct LoadoutOption_Instance : ManagedObjectHeader
{
    ManagedString* iconName;
    int32_t item;      // ProgressionItem
    int32_t upgrades;  // ProgressionItem this option upgrades
};

struct PlayerProgress_Instance : ManagedObjectHeader
{
    int32_t level;
    int32_t bankedPoints;
    ManagedArray* lifetimeEventCounts;  // long[kProgressStatCount]
    ManagedArray* goalSlotProgress;     // long[3]
    ManagedBool levelUpReady;
    ManagedArray* goalDone;       // bool[goal count]
    ManagedArray* unlocked;       // bool[kProgressionItemCount]
    ManagedArray* equippedSlots;  // int[3], loadout option or -1
    ManagedArray* goalSlots;      // int[3], goal index or -1
    int32_t dayValue;
    int32_t pendingPoints;
    ManagedArray* eventCounts;  // long[kProgressStatCount], this run
    ManagedBool scrapedInRegion;  // a statistic-4 event since the last statistic-3 one
    int32_t selectionA;
    int32_t selectionB;
};

extern ManagedClassRecord ProgressStat_Class;
extern ManagedClassRecord ProgressionItem_Class;
extern ManagedClassRecord LevelEntry_Class;
extern ManagedClassRecord GoalDefinition_Class;
extern ManagedClassRecord ItemDefinition_Class;
extern ManagedClassRecord LoadoutOption_Class;
extern ManagedClassRecord PlayerProgress_Class;

// The member name of a statistic or item value; null outside the enumeration.
ManagedString* ProgressStatName(int32_t stat);
ManagedString* ProgressionItemName(int32_t item);

// Level 1, two empty 3-slot int arrays, both selections -1.
PlayerProgress_Instance* NewPlayerProgress();
LevelEntry_Instance* NewLevelEntry(std::initializer_list<int32_t> items, int32_t cost);
GoalDefinition_Instance* NewGoalDefinition(int32_t stat, bool usesSlotCounter, int32_t target, int32_t reward);
ItemDefinition_Instance* NewItemDefinition(int32_t item);
LoadoutOption_Instance* NewLoadoutOption(const char* iconName, int32_t item, int32_t upgrades);

// The text-table entries of an option: prefix + item name, and the same + description suffix.
ManagedString* LoadoutOption_GetTitle(LoadoutOption_Instance* self, const MethodRecord* method);
ManagedString* LoadoutOption_GetDescription(LoadoutOption_Instance* self, const MethodRecord* method);

void DefineProgressionRecordClasses(ManagedImage* image);
