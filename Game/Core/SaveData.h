// SaveData: the game's one store of persistent values, a map from key text to a boxed Int32,
// Int64, Single or text, with the registry of the keys that exist from start-up (type, default,
// merge rule), the merge of two copies key by key, the XML snapshot through the class library's
// XmlSerializer and the save routine that hands the map to the platform services. All state is
// static; everything runs on the main thread.
#pragma once
#include "Game/Core/SaveEntry.h"
#include "Game/Core/SaveKey.h"
#include "Game/World/WorldXmlNames.h"

constexpr int32_t kSaveDataVersion = 8;
constexpr int32_t kSaveRegisteredKeyCount = 20;

// The twenty registered keys, in registration order.
constexpr const char* kSaveKeyResultsCounter = "ResultsShown";
constexpr const char* kSaveKeyDataVersion = "DataVersion";
constexpr const char* kSaveKeyGameVersion = "GameVersion";
constexpr const char* kSaveKeyEditorHelpShown = "EditorHelpShown";
constexpr const char* kSaveKeyMusicVolume = "MusicVolume";
constexpr const char* kSaveKeyEffectsVolume = "EffectsVolume";
constexpr const char* kSaveKeySkipCloudLoad = "OptionCloudLoad";
constexpr const char* kSaveKeyVSyncOff = "OptionVSyncOff";
constexpr const char* kSaveKeyBestScore[3] = {"BestScore0", "BestScore1", "BestScore2"};
constexpr const char* kSaveKeyPeriodBest[3] = {"PeriodBest0", "PeriodBest1", "PeriodBest2"};
constexpr const char* kSaveKeyReservedCounter[4] = {"CounterA", "CounterB", "CounterC", "CounterD"};
constexpr const char* kSaveKeySelectedCraft = "SelectedCraft";
constexpr const char* kSaveKeyReservedFlag = "ReservedFlag";
// Unregistered keys of the store itself: when the current score period began (UTC, the
// invariant "MM/dd/yyyy HH:mm:ss") and the id of the current daily challenge.
constexpr const char* kSaveKeyPeriodStamp = "PeriodStart";
constexpr const char* kSaveKeyChallenge = "ChallengeId";
// The three scored worlds, by world id, in the order of their score keys: the main list's first
// three entries.
constexpr const char* kScoredWorldIds[3] = {WorldXml::kBuiltInWorldIds[0], WorldXml::kBuiltInWorldIds[1], WorldXml::kBuiltInWorldIds[2]};
// The progression catalog's keys that the merge keeps consistent: goal slot i and its counter
// (prefix + decimal i), the player's level and banked points.
constexpr const char* kProgressGoalSlotKeyPrefix = "GoalSlot";
constexpr const char* kProgressGoalCounterKeyPrefix = "GoalCount";
constexpr const char* kProgressLevelKey = "Level";
constexpr const char* kProgressBankedPointsKey = "BankedPoints";
// How long a score period lasts.
constexpr double kSavePeriodHours = 24.0;
constexpr const char* kSaveNoPlatformMessage = "SaveData: no platform services; nothing is saved.";
constexpr const char* kSaveNoSessionMessage = "SaveData: no game session to save on.";
constexpr const char* kSaveCloudDoneMessage = "SaveData: the cloud copy is up to date.";
constexpr const char* kSaveCloudFailedMessage = "SaveData: the cloud copy was not updated: ";

struct SaveData_Statics
{
    int32_t currentDataVersion;
    ManagedBool initialised;
    ManagedBool dataWiped;
    ManagedBool giveDefaults;
    ManagedDictionary* values;      // Dictionary<string, object>
    ManagedList* keys;              // List<SaveKey>
    ManagedDictionary* worldIndex;  // Dictionary<string, int>, made by the first GetWorldScores
    ManagedDelegate* cloudSucceeded;  // UiCallback, made by the first save that syncs
    ManagedDelegate* cloudFailed;     // PlatformTextCallback
};

extern ManagedClassRecord SaveData_Class;

SaveData_Statics* SaveDataStatics();
// Dictionary<string, object>, the value map's class.
ManagedClassRecord* SaveValueMapClass();
ManagedDictionary* NewSaveValueMap();

void SaveData_Init(void*, const MethodRecord* method);
// Null logs an error and keeps the map. Otherwise adopts it; a data version other than this
// build's deletes the player preferences and sets dataWiped; the version keys then hold this
// build's; the game session hears kSaveAttachedMessage.
void SaveData_Attach(void*, ManagedDictionary* values, const MethodRecord* method);
ManagedDictionary* SaveData_GetValues(void*, const MethodRecord* method);
ManagedList* SaveData_GetKeys(void*, const MethodRecord* method);

// Typed reads. GetInt and GetString raise InvalidCastException on a value of another type;
// GetLong reads Int64 or decimal text and answers -1 with a logged error for anything else.
int32_t SaveData_GetInt(void*, ManagedString* key, int32_t defaultValue, const MethodRecord* method);
int64_t SaveData_GetLong(void*, ManagedString* key, int64_t defaultValue, const MethodRecord* method);
ManagedString* SaveData_GetString(void*, ManagedString* key, ManagedString* defaultValue, const MethodRecord* method);
void SaveData_SetInt(void*, ManagedString* key, int32_t value, const MethodRecord* method);
void SaveData_SetLong(void*, ManagedString* key, int64_t value, const MethodRecord* method);
void SaveData_SetString(void*, ManagedString* key, ManagedString* value, const MethodRecord* method);
void SaveData_SetFloat(void*, ManagedString* key, float value, const MethodRecord* method);
void SaveData_SyncInt(void*, int32_t* field, ManagedString* key, ManagedBool write, int32_t defaultValue, const MethodRecord* method);
void SaveData_SyncLong(void*, int64_t* field, ManagedString* key, ManagedBool write, int64_t defaultValue, const MethodRecord* method);

void SaveData_LoadFromPlayerPrefs(void*, const MethodRecord* method);
void SaveData_LoadPrefInt(void*, ManagedString* key, int32_t defaultValue, const MethodRecord* method);
void SaveData_LoadPrefLong(void*, ManagedString* key, int64_t defaultValue, const MethodRecord* method);
void SaveData_LoadPrefString(void*, ManagedString* key, ManagedString* defaultValue, const MethodRecord* method);
void SaveData_LoadPrefFloat(void*, ManagedString* key, float defaultValue, const MethodRecord* method);

ManagedBool SaveData_GetWorldScores(void*, ManagedString* worldId, int64_t* periodBest, int64_t* best, const MethodRecord* method);
// The period stamp is UTC in one invariant text form, so neither the process locale nor the time
// zone changes what is written or how it reads back; a missing or unreadable stamp is an ended
// period.
ManagedBool SaveData_IsPeriodOver(void*, const MethodRecord* method);
void SaveData_StampPeriod(void*, const MethodRecord* method);

// The snapshot: the map's pairs as a list of SaveEntry, serialized indented (UTF-8, byte-order
// mark, declaration, xsi:type on each value).
ManagedArray* SaveData_ToXml(void*, ManagedDictionary* values, const MethodRecord* method);
// Null gives null; a bad document raises the serializer's InvalidOperationException.
ManagedArray* SaveData_FromXml(void*, ManagedArray* bytes, const MethodRecord* method);
// Null entries and repeated keys are skipped with a log line each (the first occurrence wins).
ManagedDictionary* SaveData_FromEntries(void*, ManagedArray* entries, const MethodRecord* method);
ManagedArray* SaveData_ToEntries(void*, ManagedDictionary* values, const MethodRecord* method);
ManagedArray* SaveData_GetDefaultEntries(void*, const MethodRecord* method);
ManagedObjectHeader* SaveData_GetDefaultValue(void*, SaveKey_Instance* key, const MethodRecord* method);
// The registered keys of the two copies under their merge rules. A value whose type is not its
// key's (a copy from another version) counts as absent from its copy, with a warning naming the
// key, so one stray value never aborts the merge.
ManagedDictionary* SaveData_Merge(void*, ManagedDictionary* local, ManagedDictionary* incoming, const MethodRecord* method);

void SaveData_ResetToDefaults(void*, const MethodRecord* method);
void SaveData_ResetToDefaultsLogged(void*, const MethodRecord* method);
void SaveData_ClearValues(void*, const MethodRecord* method);
void SaveData_WipeAll(void*, const MethodRecord* method);
// Starts SaveRoutine on the game session (a warning and nothing else without one). The first flag
// has no effect.
void SaveData_StartSave(void*, ManagedBool flag1, ManagedBool syncToCloud, ManagedBool overwriteCloud, const MethodRecord* method);
// The save coroutine: the challenge id stored, then (with platform services) the facade's persist
// routine waited for, then, once the snapshot was written and when asked and the cloud is usable,
// the cloud-sync routine waited for. No platform services: a log line and no write.
ManagedObjectHeader* SaveData_SaveRoutine(void*, ManagedBool syncToCloud, ManagedBool overwriteCloud, const MethodRecord* method);
void SaveData_ReportFailureA(void*, const MethodRecord* method);
void SaveData_ReportFailureB(void*, const MethodRecord* method);

// A fresh run's statics, as the static constructor leaves them.
void ResetSaveDataStatics();

void DefineSaveDataClass(ManagedImage* image);
