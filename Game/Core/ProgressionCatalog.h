// ProgressionCatalog: the scene component holding the progression's tables (level steps, goals,
// item definitions, loadout options) and every rule on the player's record: start-up and the save
// keys, points and levels, unlocks, the three loadout slots and two selections, the statistics
// reported to the platform, and the goals (counting, completion, the scored choice of the next
// goal, forced completion). ProgressionCatalog.cpp holds the record's rules, ProgressionGoals.cpp
// the goals'. Main thread only.
#pragma once
#include "Game/Core/ProgressionRecords.h"

// Save keys (the level, banked-points, goal-slot and goal-counter keys are SaveData.h's).
constexpr const char* kProgressGoalDoneKeyPrefix = "GoalDone";
constexpr const char* kProgressLoadoutKeyPrefix = "LoadoutSlot";
constexpr const char* kProgressDayValueKey = "DayValue";
constexpr const char* kProgressSelectionAKey = "SelectionA";
constexpr const char* kProgressSelectionBKey = "SelectionB";
// The goal texts: the statistic's name and one of two suffixes, formatted with the target.
constexpr const char* kGoalTextSlotSuffix = "GoalTotal";
constexpr const char* kGoalTextRunSuffix = "GoalRun";
// Whole numbers without grouping: the class library formats no "N" specifier.
constexpr const char* kGoalCountFormat = "F0";
// Analytics of a level-up.
constexpr const char* kLevelUpAnalyticsCategory = "Progress";
constexpr const char* kLevelUpAnalyticsAction = "Level";
constexpr const char* kLevelUpAnalyticsLabel = "LevelUp";
constexpr const char* kLevelUpPageEvent = "levelUp";

constexpr const char* kProgressStartMessage = "ProgressionCatalog: starting.";
constexpr const char* kProgressStatNamesMessage = "ProgressionCatalog: the statistic names do not match the stored record.";
constexpr const char* kProgressLevelCutMessage = "ProgressionCatalog: the stored level is above the last; it is cut to 25.";
constexpr const char* kProgressBadItemMessage = "ProgressionCatalog: an item definition names no item: ";
constexpr const char* kProgressNoLevelCostPrefix = "ProgressionCatalog: no level step leads to level ";
constexpr const char* kProgressNoLevelCostSuffix = "; it costs 1.";
constexpr const char* kProgressStaleGoalMessage = "ProgressionCatalog: a stored goal is no longer offered: ";
constexpr const char* kProgressNoRecordMessage = "ProgressionCatalog: an event came with no player record.";
constexpr const char* kProgressNoCountersMessage = "ProgressionCatalog: the record has no goal counters.";
constexpr const char* kProgressCheatGoalMessage = "ProgressionCatalog: completing the goal of slot ";
constexpr const char* kProgressAdvancedMessage = "ProgressionCatalog: advanced to level ";
constexpr const char* kProgressAdvanceStuckMessage = "ProgressionCatalog: no open goal is left to reach the level asked; stopped at level ";

struct ProgressionCatalog_Statics
{
    ManagedString* goalCounterKeyPrefix;
    ManagedString* goalSlotKeyPrefix;
    ManagedString* levelKey;
    ManagedString* bankedPointsKey;
    ManagedArray* itemIndex;  // int[kProgressionItemCount], definition position or -1; null until built
};

struct ProgressionCatalog_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedArray* levels;          // LevelEntry[], entry i leads from level i+1 to i+2
    ManagedArray* goals;           // GoalDefinition[]
    ManagedArray* items;           // ItemDefinition[]
    ManagedArray* loadoutOptions;  // LoadoutOption[]
    int32_t statCount;
};

extern ManagedClassRecord ProgressionCatalog_Class;

ProgressionCatalog_Statics* ProgressionCatalogStatics();

// Whether the run's world counts for progress (a main-category world that keeps scores). The world
// controller installs it at its set-up; before that events during a run (states 1 and 2) count for
// nothing.
using ProgressWorldCounts = bool (*)();
void SetProgressWorldCounts(ProgressWorldCounts counts);
bool ProgressWorldCountsNow();


// Set-up and persistence.
void ProgressionCatalog_InitProgress(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
ManagedBool ProgressionCatalog_SyncProgress(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, ManagedBool write, const MethodRecord* method);
ManagedBool ProgressionCatalog_LoadProgress(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
void ProgressionCatalog_SyncAndSave(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, ManagedBool cloudSync, const MethodRecord* method);
void ProgressionCatalog_AddSaveKeys(ProgressionCatalog_Instance* self, ManagedList* keys, const MethodRecord* method);
void ProgressionCatalog_ResetProgress(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
// Static: after a progress or save change, the menu root's world selection gets its list flags
// (false, true) and, while it is active, its list refreshed with its details redrawn.
void ProgressionCatalog_RefreshWorldList(void*, const MethodRecord* method);
void ProgressionCatalog_BuildItemIndex(ProgressionCatalog_Instance* self, const MethodRecord* method);

// Queries.
ManagedBool ProgressionCatalog_IsAtMaxLevel(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
int32_t ProgressionCatalog_GetMaxLevel(ProgressionCatalog_Instance* self, const MethodRecord* method);
int32_t ProgressionCatalog_GetLevelIndex(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
void ProgressionCatalog_SetLevel(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t level, const MethodRecord* method);
int32_t ProgressionCatalog_GetGoalSlotCount(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
float ProgressionCatalog_GetScoreFactor(ProgressionCatalog_Instance* self, const MethodRecord* method);
ItemDefinition_Instance* ProgressionCatalog_GetItemDefinition(ProgressionCatalog_Instance* self, int32_t item, const MethodRecord* method);
ManagedBool ProgressionCatalog_IsUnlocked(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t item, const MethodRecord* method);
int64_t ProgressionCatalog_GetStat(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t stat, ManagedBool lifetime, const MethodRecord* method);
LevelEntry_Instance* ProgressionCatalog_GetLevelEntry(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t index, const MethodRecord* method);
LevelEntry_Instance* ProgressionCatalog_GetCurrentLevelEntry(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
int32_t ProgressionCatalog_PointsForLevel(ProgressionCatalog_Instance* self, int32_t level, const MethodRecord* method);
int32_t ProgressionCatalog_GetUnlockLevel(ProgressionCatalog_Instance* self, int32_t item, const MethodRecord* method);

// Points and levels.
ManagedBool ProgressionCatalog_BankPoints(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t amount, const MethodRecord* method);
ManagedBool ProgressionCatalog_TryBankLevel(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
void ProgressionCatalog_ApplyLevelUp(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
void ProgressionCatalog_LevelUp(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
void ProgressionCatalog_RecomputeUnlocks(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
void ProgressionCatalog_ResetRunStats(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);

// Loadout and selections.
ManagedBool ProgressionCatalog_Equip(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t option, const MethodRecord* method);
void ProgressionCatalog_SetEquipped(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t option, int32_t slot, ManagedBool set, const MethodRecord* method);
ManagedBool ProgressionCatalog_IsItemEquipped(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t item, const MethodRecord* method);
ManagedBool ProgressionCatalog_HasAnyEquipped(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
int32_t ProgressionCatalog_GetUsableSlotCount(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
void ProgressionCatalog_ValidateEquipped(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
int32_t ProgressionCatalog_FindUpgrade(ProgressionCatalog_Instance* self, int32_t option, PlayerProgress_Instance* record, const MethodRecord* method);
void ProgressionCatalog_ClearUnavailableSelections(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);

// Statistics 7, 12, 23, 28 (run values) and 30 (lifetime) to PlatformServices::ReportStat under
// their categories, at most 2147483647; nothing without platform services.
void ProgressionCatalog_ReportStatToPlatform(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t stat, ManagedBool flag, const MethodRecord* method);

// Goals (ProgressionGoals.cpp).
void ProgressionCatalog_ReportGoalEvent(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t stat, int32_t amount, const MethodRecord* method);
ManagedBool ProgressionCatalog_CheckGoal(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, GoalDefinition_Instance* goal, int32_t goalIndex, int32_t slot,
                                         const MethodRecord* method);
void ProgressionCatalog_CheckActiveGoals(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
int32_t ProgressionCatalog_PickNextGoal(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t slot, const MethodRecord* method);
ManagedBool ProgressionCatalog_IsGoalAvailable(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t goalIndex, ManagedBool allowActive, const MethodRecord* method);
ManagedBool ProgressionCatalog_IsGoalActive(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t goalIndex, const MethodRecord* method);
int32_t ProgressionCatalog_ReassignSlot(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t slot, const MethodRecord* method);
ManagedArray* ProgressionCatalog_GetGoalSlots(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, const MethodRecord* method);
GoalDefinition_Instance* ProgressionCatalog_GetGoalDefinition(ProgressionCatalog_Instance* self, int32_t goalIndex, const MethodRecord* method);
ManagedBool ProgressionCatalog_IsGoalDone(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t goalIndex, const MethodRecord* method);
ManagedBool ProgressionCatalog_GetGoalProgress(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, GoalDefinition_Instance* goal, int32_t goalIndex, int32_t slot,
                                               int32_t* value, ManagedBool* done, const MethodRecord* method);
ManagedString* ProgressionCatalog_GetGoalText(ProgressionCatalog_Instance* self, GoalDefinition_Instance* goal, const MethodRecord* method);
ManagedString* ProgressionCatalog_FormatCount(ProgressionCatalog_Instance* self, int32_t count, const MethodRecord* method);
void ProgressionCatalog_CompleteGoal(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t slot, const MethodRecord* method);
// Completes slot goals until the level is reached; a target above 25 stops at 25, and a pass that
// completes no goal ends it with a logged line.
void ProgressionCatalog_AdvanceToLevel(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t targetLevel, const MethodRecord* method);
// Returns how many goals the pass completed.
int32_t ProgressionCatalog_CompleteSlotGoals(ProgressionCatalog_Instance* self, PlayerProgress_Instance* record, int32_t slot, int32_t maxCount, int32_t targetLevel,
                                             const MethodRecord* method);

void ResetProgressionCatalogStatics();

void DefineProgressionCatalogClass(ManagedImage* image);
// The goal methods' records (ProgressionGoals.cpp), added to the class by its define function.
void AddProgressionGoalMethods(ManagedClassBuilder& builder);
