#include "Game/Core/SaveData.h"
#include <array>
#include "Game/Core/GameSession.h"
#include "Game/Core/GameVersion.h"
#include "Game/Core/PlatformCallbacks.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlSerializer.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"

using namespace VexelEngine;

ManagedClassRecord SaveData_Class;

namespace
{
    ManagedClassRecord* s_ValueMapClass;
    ManagedClassRecord* s_WorldIndexClass;
    ManagedClassRecord* s_KeyListClass;

    constexpr const char* kInitMessage = "SaveData: registered keys: ";
    constexpr const char* kAttachNullMessage = "SaveData: there is no save data to attach.";
    constexpr const char* kDataWipedMessage = "SaveData: the stored data version differs from this build's; the player preferences were deleted.";
    constexpr const char* kGetLongPrefix = "SaveData: the value of '";
    constexpr const char* kGetLongInfix = "' is not a 64-bit integer but ";
    constexpr const char* kWorldScoresMessage = "SaveData: no scores are kept for the world ";
    constexpr const char* kFromEntriesNullMessage = "SaveData: there are no entries to read.";
    constexpr const char* kFromEntriesNullEntry = "SaveData: skipped an empty entry at index ";
    constexpr const char* kFromEntriesRepeated = "SaveData: skipped the entry at index ";
    constexpr const char* kFromEntriesRepeatedInfix = ", which repeats the key ";
    constexpr const char* kMergeBothNull = "SaveData: there is nothing to merge.";
    constexpr const char* kMergeIncomingNull = "SaveData: no incoming copy; the local copy stays.";
    constexpr const char* kMergeLocalNull = "SaveData: no local copy; the incoming copy is taken.";
    constexpr const char* kMergeMistyped = "SaveData: merge dropped the mistyped ";
    constexpr const char* kMergeNeither = "SaveData: neither copy holds the key ";
    constexpr const char* kMergeGoalSlot = "SaveData: merge took the goal counter with goal slot ";
    constexpr const char* kResetLogged = "SaveData: the values were reset to their defaults.";
    constexpr const char* kFailureA = "SaveData: the save file could not be read.";
    constexpr const char* kFailureB = "SaveData: the cloud copy could not be read.";

    SaveData_Statics* Guarded()
    {
        StaticConstructorGuard(&SaveData_Class);
        return SaveDataStatics();
    }

    ManagedObjectHeader* BoxInt(int32_t value) { return BoxValue(&::Int32_Class, &value); }
    ManagedObjectHeader* BoxLong(int64_t value) { return BoxValue(&::Int64_Class, &value); }
    ManagedObjectHeader* BoxFloat(float value) { return BoxValue(&::Single_Class, &value); }

    template<class T>
    T Unboxed(ManagedObjectHeader* value)
    {
        return *static_cast<T*>(UnboxValue(value));
    }

    // The value stored under the key, null when absent (a stored null reads the same).
    ManagedObjectHeader* Lookup(ManagedDictionary* map, ManagedString* key)
    {
        ManagedObjectHeader* value = nullptr;
        if (map == nullptr || key == nullptr)
            return nullptr;
        Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(map, key, &value);
        return value;
    }

    std::string TypeName(ManagedObjectHeader* value) { return value == nullptr ? std::string("null") : std::string(value->klass->name); }

    void Put(ManagedString* key, ManagedObjectHeader* value) { Dictionary_set_Item<ManagedString*, ManagedObjectHeader*>(Guarded()->values, key, value); }

    ManagedString* KeyText(const char* text) { return Game::Text(text); }

    void SaveData_cctor(void*, const MethodRecord*)
    {
        SaveData_Statics* statics = SaveDataStatics();
        statics->currentDataVersion = kSaveDataVersion;
        statics->initialised = 0;
        statics->dataWiped = 0;
        statics->giveDefaults = 0;
        statics->values = NewSaveValueMap();
        statics->keys = static_cast<ManagedList*>(CreateInstanceOfClass(s_KeyListClass));
        statics->worldIndex = nullptr;
        statics->cloudSucceeded = nullptr;
        statics->cloudFailed = nullptr;
    }

    // A value counts toward a merge only when it has its key's type.
    ManagedObjectHeader* TypedOrAbsent(ManagedObjectHeader* value, SaveKey_Instance* key, const char* copy)
    {
        if (value == nullptr || value->klass == SaveValueClass(key->valueType))
            return value;
        Game::LogWarning(std::string(kMergeMistyped) + copy + " value of '" + Game::Utf8(key->keyName) + "' (" + TypeName(value) + ")");
        return nullptr;
    }

    // -1, 0 or 1 as incoming is below, equal to or above local; both have the key's type.
    int32_t CompareValues(int32_t valueType, ManagedObjectHeader* incoming, ManagedObjectHeader* local)
    {
        auto sign = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
        switch (valueType)
        {
            case kSaveValueInt32: return sign(Unboxed<int32_t>(incoming), Unboxed<int32_t>(local));
            case kSaveValueInt64: return sign(Unboxed<int64_t>(incoming), Unboxed<int64_t>(local));
            case kSaveValueSingle: return sign(Unboxed<float>(incoming), Unboxed<float>(local));
            case kSaveValueText:
            {
                const int32_t order = String_CompareOrdinal(nullptr, static_cast<ManagedString*>(incoming), static_cast<ManagedString*>(local), nullptr);
                return order < 0 ? -1 : (order > 0 ? 1 : 0);
            }
            default: return 0;
        }
    }

    // An Int32 of the map for the consistency steps; absent or of another type reads as 0.
    int32_t ReadInt(ManagedDictionary* map, ManagedString* key)
    {
        ManagedObjectHeader* value = Lookup(map, key);
        return value != nullptr && value->klass == &::Int32_Class ? Unboxed<int32_t>(value) : 0;
    }

    ManagedClassRecord s_SaveRoutine_Class;
    ManagedClassRecord s_CloudCallbacks_Class;

    struct SaveRoutine : ManagedObjectHeader
    {
        ManagedBool syncToCloud;
        ManagedBool overwriteCloud;
        ManagedBool persisted;
        int32_t state;  // 0 first step, 1 persisting, 2 syncing, 3 finished
        ManagedObjectHeader* current;
    };

    void SaveRoutine_OnPersisted(SaveRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        self->persisted = 1;
    }

    void CloudCallbacks_OnSucceeded(ManagedObjectHeader*, const MethodRecord*)
    {
        if (VexelEngine::Debug_get_isDebugBuild(nullptr, nullptr) != 0)
            Game::Log(kSaveCloudDoneMessage);
    }

    void CloudCallbacks_OnFailed(ManagedObjectHeader*, ManagedString* message, const MethodRecord*)
    {
        Game::LogWarning(kSaveCloudFailedMessage + Game::Utf8(message));
    }

    MethodRecord s_OnPersisted = MakeMethod<&SaveRoutine_OnPersisted>("OnPersisted");
    ManagedClassRecord* const s_Message[] = {&::String_Class};
    MethodRecord s_OnSucceeded = MakeMethod<&CloudCallbacks_OnSucceeded>("OnSucceeded");
    MethodRecord s_OnFailed = WithParameterClasses(MakeMethod<&CloudCallbacks_OnFailed>("OnFailed"), s_Message);

    ManagedObjectHeader* StartOnSession(ManagedObjectHeader* routine)
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (session == nullptr)
            RaiseNullReference();
        return MonoBehaviour_StartCoroutine(session, routine, nullptr);
    }

    // The values are read at each step: a map attached in between is the one saved.
    ManagedBool SaveRoutine_MoveNext(SaveRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        SaveData_Statics* statics = Guarded();
        switch (self->state)
        {
            case 0:
            {
                GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
                if (session != nullptr && session->challenge != nullptr)
                    SaveData_SetLong(nullptr, KeyText(kSaveKeyChallenge), session->challenge->dayNumber, nullptr);
                if (PlatformServices_IsAvailable(nullptr, nullptr) == 0)
                {
                    Game::Log(kSaveNoPlatformMessage);
                    break;
                }
                self->persisted = 0;
                ManagedDelegate* persisted = NewDelegate(&UiCallback_Class, self, &s_OnPersisted);
                self->current = StartOnSession(PlatformServices_CreatePersistRoutine(nullptr, statics->values, persisted, nullptr));
                self->state = 1;
                return 1;
            }
            case 1:
            {
                if (self->persisted == 0 || self->syncToCloud == 0 || PlatformServices_IsCloudAvailable(nullptr, nullptr) == 0)
                    break;
                if (statics->cloudSucceeded == nullptr)
                {
                    ManagedObjectHeader* holder = NewManagedObject(&s_CloudCallbacks_Class);
                    statics->cloudSucceeded = NewDelegate(&UiCallback_Class, holder, &s_OnSucceeded);
                    statics->cloudFailed = NewDelegate(&PlatformTextCallback_Class, holder, &s_OnFailed);
                }
                self->current = StartOnSession(PlatformServices_CreateCloudSyncRoutine(nullptr, statics->values, self->overwriteCloud,
                                                                                       statics->cloudSucceeded, statics->cloudFailed, nullptr));
                self->state = 2;
                return 1;
            }
            default:
                break;
        }
        self->state = 3;
        self->current = nullptr;
        return 0;
    }

    ManagedObjectHeader* SaveRoutine_get_Current(SaveRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }

    void SaveRoutine_Reset(SaveRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    MethodRecord s_RoutineMoveNext = MakeMethod<&SaveRoutine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_RoutineGetCurrent = MakeMethod<&SaveRoutine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_RoutineReset = MakeMethod<&SaveRoutine_Reset>("Reset", kMethodVirtual);

    ManagedString* IndexedKey(const char* prefix, int32_t index) { return Game::Text(std::string(prefix) + std::to_string(index)); }

    constexpr uint32_t kStatic = kMethodStatic;
    MethodRecord s_Cctor = MakeMethod<&SaveData_cctor>(".cctor", kStatic);
    MethodRecord s_Methods[] = {
        MakeMethod<&SaveData_Init>("Init", kStatic),
        MakeMethod<&SaveData_Attach>("Attach", kStatic),
        MakeMethod<&SaveData_GetValues>("GetValues", kStatic),
        MakeMethod<&SaveData_GetKeys>("GetKeys", kStatic),
        MakeMethod<&SaveData_GetInt>("GetInt", kStatic, &::Int32_Class),
        MakeMethod<&SaveData_GetLong>("GetLong", kStatic, &::Int64_Class),
        MakeMethod<&SaveData_GetString>("GetString", kStatic, &::String_Class),
        MakeMethod<&SaveData_SetInt>("SetInt", kStatic),
        MakeMethod<&SaveData_SetLong>("SetLong", kStatic),
        MakeMethod<&SaveData_SetString>("SetString", kStatic),
        MakeMethod<&SaveData_SetFloat>("SetFloat", kStatic),
        MakeMethod<&SaveData_SyncInt>("SyncInt", kStatic),
        MakeMethod<&SaveData_SyncLong>("SyncLong", kStatic),
        MakeMethod<&SaveData_LoadFromPlayerPrefs>("LoadFromPlayerPrefs", kStatic),
        MakeMethod<&SaveData_LoadPrefInt>("LoadPrefInt", kStatic),
        MakeMethod<&SaveData_LoadPrefLong>("LoadPrefLong", kStatic),
        MakeMethod<&SaveData_LoadPrefString>("LoadPrefString", kStatic),
        MakeMethod<&SaveData_LoadPrefFloat>("LoadPrefFloat", kStatic),
        MakeMethod<&SaveData_GetWorldScores>("GetWorldScores", kStatic, &::Boolean_Class),
        MakeMethod<&SaveData_IsPeriodOver>("IsPeriodOver", kStatic, &::Boolean_Class),
        MakeMethod<&SaveData_StampPeriod>("StampPeriod", kStatic),
        MakeMethod<&SaveData_ToXml>("ToXml", kStatic),
        MakeMethod<&SaveData_FromXml>("FromXml", kStatic),
        MakeMethod<&SaveData_FromEntries>("FromEntries", kStatic),
        MakeMethod<&SaveData_ToEntries>("ToEntries", kStatic),
        MakeMethod<&SaveData_GetDefaultEntries>("GetDefaultEntries", kStatic),
        MakeMethod<&SaveData_GetDefaultValue>("GetDefaultValue", kStatic, &::Object_Class),
        MakeMethod<&SaveData_Merge>("Merge", kStatic),
        MakeMethod<&SaveData_ResetToDefaults>("ResetToDefaults", kStatic),
        MakeMethod<&SaveData_ResetToDefaultsLogged>("ResetToDefaultsLogged", kStatic),
        MakeMethod<&SaveData_ClearValues>("ClearValues", kStatic),
        MakeMethod<&SaveData_WipeAll>("WipeAll", kStatic),
        MakeMethod<&SaveData_StartSave>("StartSave", kStatic),
        MakeMethod<&SaveData_SaveRoutine>("SaveRoutine", kStatic, &IEnumerator_Class),
        MakeMethod<&SaveData_ReportFailureA>("ReportFailureA", kStatic),
        MakeMethod<&SaveData_ReportFailureB>("ReportFailureB", kStatic),
    };
}

SaveData_Statics* SaveDataStatics() { return WidgetKit::StaticsOf<SaveData_Statics>(SaveData_Class); }
ManagedClassRecord* SaveValueMapClass() { return s_ValueMapClass; }
ManagedDictionary* NewSaveValueMap() { return static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_ValueMapClass)); }

void SaveData_Init(void*, const MethodRecord*)
{
    SaveData_Statics* statics = Guarded();
    if (statics->initialised != 0)
        return;
    statics->initialised = 1;
    ManagedList* keys = statics->keys;
    auto add = [keys](const char* name, int32_t type, ManagedObjectHeader* defaultValue, int32_t rule) {
        List_Add<ManagedObjectHeader*>(keys, NewSaveKey(name, type, defaultValue, rule));
    };
    add(kSaveKeyResultsCounter, kSaveValueInt32, nullptr, kSaveMergeLarger);
    add(kSaveKeyDataVersion, kSaveValueInt32, BoxInt(statics->currentDataVersion), kSaveMergeLarger);
    add(kSaveKeyGameVersion, kSaveValueText, Game::Text(kGameVersionText), kSaveMergeLarger);
    add(kSaveKeyEditorHelpShown, kSaveValueInt32, nullptr, kSaveMergeKeepLocal);
    add(kSaveKeyMusicVolume, kSaveValueInt32, BoxInt(100), kSaveMergeKeepLocal);
    add(kSaveKeyEffectsVolume, kSaveValueInt32, BoxInt(100), kSaveMergeKeepLocal);
    add(kSaveKeySkipCloudLoad, kSaveValueInt32, BoxInt(0), kSaveMergeKeepLocal);
    add(kSaveKeyVSyncOff, kSaveValueInt32, BoxInt(0), kSaveMergeKeepLocal);
    for (int32_t world = 0; world < 3; ++world)
    {
        add(kSaveKeyBestScore[world], kSaveValueInt64, BoxLong(0), kSaveMergeLarger);
        add(kSaveKeyPeriodBest[world], kSaveValueInt64, BoxLong(0), kSaveMergeLarger);
    }
    for (const char* counter : kSaveKeyReservedCounter)
        add(counter, kSaveValueInt32, BoxInt(0), kSaveMergeLarger);
    add(kSaveKeySelectedCraft, kSaveValueInt32, BoxInt(0), kSaveMergeKeepLocal);
    add(kSaveKeyReservedFlag, kSaveValueInt32, BoxInt(1), kSaveMergeKeepLocal);
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (session != nullptr && WidgetKit::Alive(session->progression))
        ProgressionCatalog_AddSaveKeys(session->progression, keys, nullptr);
    Game::Log(kInitMessage + std::to_string(List_get_Count(keys)));
}

void SaveData_Attach(void*, ManagedDictionary* values, const MethodRecord*)
{
    SaveData_Statics* statics = Guarded();
    if (values == nullptr)
    {
        Game::LogError(kAttachNullMessage);
        return;
    }
    statics->values = values;
    ManagedString* versionKey = KeyText(kSaveKeyDataVersion);
    if (SaveData_GetInt(nullptr, versionKey, statics->currentDataVersion, nullptr) != statics->currentDataVersion)
    {
        PlayerPrefs_DeleteAll(nullptr, nullptr);
        statics->dataWiped = 1;
        Game::LogWarning(kDataWipedMessage);
    }
    SaveData_SetInt(nullptr, versionKey, statics->currentDataVersion, nullptr);
    ManagedString* gameVersionKey = KeyText(kSaveKeyGameVersion);
    ManagedString* current = Game::Text(kGameVersionText);
    ManagedString* stored = SaveData_GetString(nullptr, gameVersionKey, current, nullptr);
    if (String_CompareOrdinal(nullptr, stored, current, nullptr) != 0)
        SaveData_SetString(nullptr, gameVersionKey, current, nullptr);
    if (GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr))
        Component_SendMessage_Name(session, Game::Text(kSaveAttachedMessage), nullptr);
}

ManagedDictionary* SaveData_GetValues(void*, const MethodRecord*) { return Guarded()->values; }
ManagedList* SaveData_GetKeys(void*, const MethodRecord*) { return Guarded()->keys; }

int32_t SaveData_GetInt(void*, ManagedString* key, int32_t defaultValue, const MethodRecord*)
{
    ManagedObjectHeader* value = Lookup(Guarded()->values, key);
    if (value == nullptr)
        return defaultValue;
    if (value->klass != &::Int32_Class)
        RaiseInvalidCast(value->klass, &::Int32_Class);
    return Unboxed<int32_t>(value);
}

int64_t SaveData_GetLong(void*, ManagedString* key, int64_t defaultValue, const MethodRecord*)
{
    ManagedObjectHeader* value = Lookup(Guarded()->values, key);
    if (value == nullptr)
        return defaultValue;
    if (value->klass == &::Int64_Class)
        return Unboxed<int64_t>(value);
    int64_t parsed = 0;
    if (value->klass == &::String_Class && Int64_TryParse(nullptr, static_cast<ManagedString*>(value), &parsed, nullptr) != 0)
        return parsed;
    Game::LogError(kGetLongPrefix + Game::Utf8(key) + kGetLongInfix + TypeName(value));
    return -1;
}

ManagedString* SaveData_GetString(void*, ManagedString* key, ManagedString* defaultValue, const MethodRecord*)
{
    ManagedDictionary* values = Guarded()->values;
    ManagedObjectHeader* value = nullptr;
    if (key == nullptr || Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(values, key, &value) == 0)
        return defaultValue;
    if (value != nullptr && value->klass != &::String_Class)
        RaiseInvalidCast(value->klass, &::String_Class);
    return static_cast<ManagedString*>(value);
}

void SaveData_SetInt(void*, ManagedString* key, int32_t value, const MethodRecord*) { Put(key, BoxInt(value)); }
void SaveData_SetLong(void*, ManagedString* key, int64_t value, const MethodRecord*) { Put(key, BoxLong(value)); }
void SaveData_SetString(void*, ManagedString* key, ManagedString* value, const MethodRecord*) { Put(key, value); }
void SaveData_SetFloat(void*, ManagedString* key, float value, const MethodRecord*) { Put(key, BoxFloat(value)); }

void SaveData_SyncInt(void*, int32_t* field, ManagedString* key, ManagedBool write, int32_t defaultValue, const MethodRecord*)
{
    NullCheck(field);
    if (write != 0)
        SaveData_SetInt(nullptr, key, *field, nullptr);
    else
        *field = Guarded()->giveDefaults != 0 ? defaultValue : SaveData_GetInt(nullptr, key, defaultValue, nullptr);
}

void SaveData_SyncLong(void*, int64_t* field, ManagedString* key, ManagedBool write, int64_t defaultValue, const MethodRecord*)
{
    NullCheck(field);
    if (write != 0)
        SaveData_SetLong(nullptr, key, *field, nullptr);
    else
        *field = Guarded()->giveDefaults != 0 ? defaultValue : SaveData_GetLong(nullptr, key, defaultValue, nullptr);
}

void SaveData_LoadFromPlayerPrefs(void*, const MethodRecord*)
{
    ManagedList* keys = Guarded()->keys;
    for (int32_t i = 0; i < List_get_Count(keys); ++i)
    {
        auto* key = static_cast<SaveKey_Instance*>(List_get_Item<ManagedObjectHeader*>(keys, i));
        ManagedObjectHeader* fallback = key->defaultValue;
        // A default of another type than the key's is a fault of the registry: the unboxing raises.
        auto expect = [fallback](ManagedClassRecord* klass) {
            if (fallback != nullptr && fallback->klass != klass)
                RaiseInvalidCast(fallback->klass, klass);
        };
        switch (key->valueType)
        {
            case kSaveValueInt32:
                expect(&::Int32_Class);
                SaveData_LoadPrefInt(nullptr, key->keyName, fallback != nullptr ? Unboxed<int32_t>(fallback) : 0, nullptr);
                break;
            case kSaveValueInt64:
                expect(&::Int64_Class);
                SaveData_LoadPrefLong(nullptr, key->keyName, fallback != nullptr ? Unboxed<int64_t>(fallback) : 0, nullptr);
                break;
            case kSaveValueText:
                expect(&::String_Class);
                SaveData_LoadPrefString(nullptr, key->keyName, static_cast<ManagedString*>(fallback), nullptr);
                break;
            case kSaveValueSingle:
                expect(&::Single_Class);
                SaveData_LoadPrefFloat(nullptr, key->keyName, fallback != nullptr ? Unboxed<float>(fallback) : 0.0f, nullptr);
                break;
            default:
                break;
        }
    }
}

void SaveData_LoadPrefInt(void*, ManagedString* key, int32_t defaultValue, const MethodRecord*)
{
    Dictionary_Add<ManagedString*, ManagedObjectHeader*>(Guarded()->values, key, BoxInt(PlayerPrefs_GetInt(nullptr, key, defaultValue, nullptr)));
}

void SaveData_LoadPrefLong(void*, ManagedString* key, int64_t defaultValue, const MethodRecord*)
{
    ManagedString* text = PlayerPrefs_GetString(nullptr, key, Game::Text(""), nullptr);
    int64_t value = 0;
    if (String_IsNullOrEmpty(nullptr, text, nullptr) != 0)
        value = PlayerPrefs_GetInt(nullptr, key, int32_t(uint32_t(uint64_t(defaultValue))), nullptr);
    else
        value = Int64_Parse(nullptr, text, nullptr);
    Dictionary_Add<ManagedString*, ManagedObjectHeader*>(Guarded()->values, key, BoxLong(value));
}

void SaveData_LoadPrefString(void*, ManagedString* key, ManagedString* defaultValue, const MethodRecord*)
{
    Dictionary_Add<ManagedString*, ManagedObjectHeader*>(Guarded()->values, key, PlayerPrefs_GetString(nullptr, key, defaultValue, nullptr));
}

void SaveData_LoadPrefFloat(void*, ManagedString* key, float defaultValue, const MethodRecord*)
{
    Dictionary_Add<ManagedString*, ManagedObjectHeader*>(Guarded()->values, key, BoxFloat(PlayerPrefs_GetFloat(nullptr, key, defaultValue, nullptr)));
}

ManagedBool SaveData_GetWorldScores(void*, ManagedString* worldId, int64_t* periodBest, int64_t* best, const MethodRecord*)
{
    NullCheck(periodBest);
    NullCheck(best);
    SaveData_Statics* statics = Guarded();
    if (statics->worldIndex == nullptr)
    {
        statics->worldIndex = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_WorldIndexClass));
        for (int32_t i = 0; i < 3; ++i)
            Dictionary_Add<ManagedString*, int32_t>(statics->worldIndex, Game::Text(kScoredWorldIds[i]), i);
    }
    int32_t index = -1;
    ManagedBool found = 0;
    if (worldId == nullptr || Dictionary_TryGetValue<ManagedString*, int32_t>(statics->worldIndex, worldId, &index) == 0)
    {
        Game::LogError(kWorldScoresMessage + (worldId != nullptr ? Game::Utf8(worldId) : std::string("(none)")));
        *periodBest = 0;
        *best = 0;
    }
    else
    {
        *periodBest = SaveData_GetLong(nullptr, KeyText(kSaveKeyPeriodBest[index]), 0, nullptr);
        *best = SaveData_GetLong(nullptr, KeyText(kSaveKeyBestScore[index]), 0, nullptr);
        found = 1;
    }
    if (SaveData_IsPeriodOver(nullptr, nullptr) != 0)
        *periodBest = 0;
    return found;
}

ManagedBool SaveData_IsPeriodOver(void*, const MethodRecord*)
{
    ManagedString* text = SaveData_GetString(nullptr, KeyText(kSaveKeyPeriodStamp), Game::Text(""), nullptr);
    ManagedDateTime stamp{};
    if (text == nullptr || DateTime_TryParse(nullptr, text, &stamp, nullptr) == 0)
        return 1;
    ManagedDateTime now = DateTime_get_UtcNow(nullptr, nullptr);
    ManagedTimeSpan elapsed = DateTime_op_Subtraction(nullptr, now, stamp, nullptr);
    return TimeSpan_get_TotalHours(&elapsed, nullptr) > kSavePeriodHours ? 1 : 0;
}

void SaveData_StampPeriod(void*, const MethodRecord*)
{
    ManagedDateTime now = DateTime_get_UtcNow(nullptr, nullptr);
    SaveData_SetString(nullptr, KeyText(kSaveKeyPeriodStamp), DateTime_ToString(&now, nullptr), nullptr);
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (session != nullptr && session->challenge != nullptr)
        SaveData_SetLong(nullptr, KeyText(kSaveKeyChallenge), session->challenge->dayNumber, nullptr);
}

ManagedArray* SaveData_ToXml(void*, ManagedDictionary* values, const MethodRecord*)
{
    NullCheck(values);
    auto* list = static_cast<ManagedList*>(CreateInstanceOfClass(SaveEntryListClass()));
    ManagedDictionaryEnumerator pairs = Dictionary_GetEnumerator(values);
    ManagedString* key = nullptr;
    ManagedObjectHeader* value = nullptr;
    while (DictionaryEnumerator_MoveNext(pairs, &key, &value))
        List_Add<ManagedObjectHeader*>(list, NewSaveEntry(key, value));
    auto* serializer = static_cast<ManagedXmlSerializer*>(NewManagedObject(&XmlSerializer_Class));
    XmlSerializer_ctor(serializer, TypeFromHandle(SaveEntryListClass()), nullptr);
    auto* stream = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
    MemoryStream_ctor_Default(stream, nullptr);
    XmlSerializer_Serialize(serializer, stream, list, nullptr);
    return MemoryStream_ToArray(stream, nullptr);
}

ManagedArray* SaveData_FromXml(void*, ManagedArray* bytes, const MethodRecord*)
{
    if (bytes == nullptr)
        return nullptr;
    ManagedClassRecord* arrayClass = ArrayClassOf(&SaveEntry_Class);
    auto* serializer = static_cast<ManagedXmlSerializer*>(NewManagedObject(&XmlSerializer_Class));
    XmlSerializer_ctor(serializer, TypeFromHandle(arrayClass), nullptr);
    auto* stream = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
    MemoryStream_ctor_Bytes(stream, bytes, nullptr);
    ManagedObjectHeader* result = XmlSerializer_Deserialize(serializer, stream, nullptr);
    if (result == nullptr)
        return nullptr;
    return static_cast<ManagedArray*>(CastClass(result, arrayClass));
}

ManagedDictionary* SaveData_FromEntries(void*, ManagedArray* entries, const MethodRecord*)
{
    if (entries == nullptr)
    {
        Game::Log(kFromEntriesNullMessage);
        return nullptr;
    }
    ManagedDictionary* map = NewSaveValueMap();
    for (int32_t i = 0; i < int32_t(entries->GetLength()); ++i)
    {
        auto* entry = entries->At<SaveEntry_Instance*>(uint32_t(i));
        if (entry == nullptr || entry->key == nullptr)
        {
            Game::Log(kFromEntriesNullEntry + std::to_string(i));
            continue;
        }
        if (Dictionary_ContainsKey<ManagedString*>(map, entry->key) != 0)
        {
            Game::LogWarning(kFromEntriesRepeated + std::to_string(i) + kFromEntriesRepeatedInfix + Game::Utf8(entry->key));
            continue;
        }
        Dictionary_Add<ManagedString*, ManagedObjectHeader*>(map, entry->key, entry->value);
    }
    return map;
}

ManagedArray* SaveData_ToEntries(void*, ManagedDictionary* values, const MethodRecord*)
{
    NullCheck(values);
    ManagedArray* entries = NewManagedArray(ArrayClassOf(&SaveEntry_Class), Dictionary_get_Count(values));
    ManagedDictionaryEnumerator pairs = Dictionary_GetEnumerator(values);
    ManagedString* key = nullptr;
    ManagedObjectHeader* value = nullptr;
    for (uint32_t i = 0; DictionaryEnumerator_MoveNext(pairs, &key, &value); ++i)
        ArrayStoreReference(entries, int32_t(i), NewSaveEntry(key, value));
    return entries;
}

ManagedArray* SaveData_GetDefaultEntries(void*, const MethodRecord*)
{
    ManagedList* keys = Guarded()->keys;
    ManagedArray* entries = NewManagedArray(ArrayClassOf(&SaveEntry_Class), List_get_Count(keys));
    for (int32_t i = 0; i < List_get_Count(keys); ++i)
    {
        auto* key = static_cast<SaveKey_Instance*>(List_get_Item<ManagedObjectHeader*>(keys, i));
        ArrayStoreReference(entries, i, NewSaveEntry(key->keyName, SaveData_GetDefaultValue(nullptr, key, nullptr)));
    }
    return entries;
}

ManagedObjectHeader* SaveData_GetDefaultValue(void*, SaveKey_Instance* key, const MethodRecord*)
{
    NullCheck(key);
    if (key->defaultValue != nullptr)
        return key->defaultValue;
    switch (key->valueType)
    {
        case kSaveValueInt32: return BoxInt(0);
        case kSaveValueInt64: return BoxLong(0);
        case kSaveValueText: return Game::Text("");
        case kSaveValueSingle: return BoxFloat(0.0f);
        default: return nullptr;
    }
}

ManagedDictionary* SaveData_Merge(void*, ManagedDictionary* local, ManagedDictionary* incoming, const MethodRecord*)
{
    if (local == nullptr && incoming == nullptr)
    {
        Game::LogError(kMergeBothNull);
        return nullptr;
    }
    if (incoming == nullptr)
    {
        Game::Log(kMergeIncomingNull);
        return local;
    }
    if (local == nullptr)
    {
        Game::Log(kMergeLocalNull);
        return incoming;
    }
    ManagedList* keys = Guarded()->keys;
    Game::Log("SaveData: merging " + std::to_string(Dictionary_get_Count(local)) + " local and " + std::to_string(Dictionary_get_Count(incoming)) +
              " incoming values over " + std::to_string(List_get_Count(keys)) + " keys");
    ManagedDictionary* merged = NewSaveValueMap();
    for (int32_t i = 0; i < List_get_Count(keys); ++i)
    {
        auto* key = static_cast<SaveKey_Instance*>(List_get_Item<ManagedObjectHeader*>(keys, i));
        ManagedObjectHeader* mine = TypedOrAbsent(Lookup(local, key->keyName), key, "local");
        ManagedObjectHeader* theirs = TypedOrAbsent(Lookup(incoming, key->keyName), key, "incoming");
        ManagedObjectHeader* kept = nullptr;
        if (mine == nullptr && theirs == nullptr)
        {
            Game::Log(kMergeNeither + Game::Utf8(key->keyName) + "; its default is used when it has one");
            kept = key->defaultValue;
        }
        else if (mine == nullptr || theirs == nullptr)
            kept = mine != nullptr ? mine : theirs;
        else
        {
            const int32_t order = CompareValues(key->valueType, theirs, mine);
            const bool takeIncoming = (key->mergeRule == kSaveMergeLarger && order > 0) || (key->mergeRule == kSaveMergeSmaller && order < 0);
            kept = takeIncoming ? theirs : mine;
        }
        if (kept != nullptr)
            Dictionary_Add<ManagedString*, ManagedObjectHeader*>(merged, key->keyName, kept);
    }
    // A goal counter belongs to the goal in its slot: it comes from the copy whose slot was kept.
    for (int32_t slot = 0; slot < 3; ++slot)
    {
        ManagedString* slotKey = IndexedKey(kProgressGoalSlotKeyPrefix, slot);
        const int32_t mergedSlot = ReadInt(merged, slotKey);
        const int32_t localSlot = ReadInt(local, slotKey);
        const int32_t incomingSlot = ReadInt(incoming, slotKey);
        if (localSlot == incomingSlot)
            continue;
        ManagedString* counterKey = IndexedKey(kProgressGoalCounterKeyPrefix, slot);
        ManagedObjectHeader* counter = Lookup(mergedSlot == incomingSlot ? incoming : local, counterKey);
        if (counter != nullptr)
            Dictionary_set_Item<ManagedString*, ManagedObjectHeader*>(merged, counterKey, counter);
        Game::Log(kMergeGoalSlot + std::to_string(slot));
    }
    // Points banked toward a level the other copy already reached go with that copy.
    ManagedString* levelKey = KeyText(kProgressLevelKey);
    ManagedString* pointsKey = KeyText(kProgressBankedPointsKey);
    if (ReadInt(local, levelKey) < ReadInt(incoming, levelKey))
        Dictionary_set_Item<ManagedString*, ManagedObjectHeader*>(merged, pointsKey, BoxInt(ReadInt(incoming, pointsKey)));
    return merged;
}

void SaveData_ResetToDefaults(void*, const MethodRecord*)
{
    SaveData_Statics* statics = Guarded();
    SaveData_ClearValues(nullptr, nullptr);
    for (int32_t i = 0; i < List_get_Count(statics->keys); ++i)
    {
        auto* key = static_cast<SaveKey_Instance*>(List_get_Item<ManagedObjectHeader*>(statics->keys, i));
        Dictionary_Add<ManagedString*, ManagedObjectHeader*>(statics->values, key->keyName, SaveData_GetDefaultValue(nullptr, key, nullptr));
    }
}

void SaveData_ResetToDefaultsLogged(void*, const MethodRecord*)
{
    SaveData_ResetToDefaults(nullptr, nullptr);
    Game::Log(kResetLogged);
}

// Dictionary`2 shares Hashtable's layout and its clearing body.
void SaveData_ClearValues(void*, const MethodRecord*) { Hashtable_Clear(Guarded()->values, nullptr); }

void SaveData_WipeAll(void*, const MethodRecord*)
{
    PlayerPrefs_DeleteAll(nullptr, nullptr);
    PlayerPrefs_Save(nullptr, nullptr);
    // With the catalog's record the catalog's reset rebuilds it (and resets and saves the store);
    // without one, the store's own defaults are saved everywhere.
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (session != nullptr && WidgetKit::Alive(session->progression) && session->progress != nullptr)
    {
        ProgressionCatalog_ResetProgress(session->progression, session->progress, nullptr);
        return;
    }
    SaveData_ResetToDefaults(nullptr, nullptr);
    SaveData_StartSave(nullptr, 1, 1, 1, nullptr);
}

void SaveData_StartSave(void*, ManagedBool, ManagedBool syncToCloud, ManagedBool overwriteCloud, const MethodRecord*)
{
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (session == nullptr)
    {
        Game::LogWarning(kSaveNoSessionMessage);
        return;
    }
    MonoBehaviour_StartCoroutine(session, SaveData_SaveRoutine(nullptr, syncToCloud, overwriteCloud, nullptr), nullptr);
}

ManagedObjectHeader* SaveData_SaveRoutine(void*, ManagedBool syncToCloud, ManagedBool overwriteCloud, const MethodRecord*)
{
    auto* routine = static_cast<SaveRoutine*>(NewManagedObject(&s_SaveRoutine_Class));
    routine->syncToCloud = syncToCloud;
    routine->overwriteCloud = overwriteCloud;
    return routine;
}

void SaveData_ReportFailureA(void*, const MethodRecord*) { Game::LogError(kFailureA); }
void SaveData_ReportFailureB(void*, const MethodRecord*) { Game::LogError(kFailureB); }

void ResetSaveDataStatics()
{
    StaticConstructorGuard(&SaveData_Class);
    SaveData_cctor(nullptr, nullptr);
}

void DefineSaveDataClass(ManagedImage* image)
{
    s_ValueMapClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::Object_Class}.data(), 2);
    s_WorldIndexClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::Int32_Class}.data(), 2);
    s_KeyListClass = WidgetKit::ListClassOf(&SaveKey_Class);
    using S = SaveData_Statics;
    ManagedClassBuilder builder(image, SaveData_Class, "", "SaveData", &::Object_Class, sizeof(ManagedObjectHeader));
    builder.Abstract()
        .Sealed()
        .StaticField("currentDataVersion", offsetof(S, currentDataVersion), kTypeI4, &::Int32_Class)
        .StaticField("initialised", offsetof(S, initialised), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticField("dataWiped", offsetof(S, dataWiped), kTypeBoolean, &::Boolean_Class)
        .StaticField("giveDefaults", offsetof(S, giveDefaults), kTypeBoolean, &::Boolean_Class)
        .StaticField("values", offsetof(S, values), kTypeClass, s_ValueMapClass, kFieldAttrPrivate)
        .StaticField("keys", offsetof(S, keys), kTypeClass, s_KeyListClass, kFieldAttrPrivate)
        .StaticField("worldIndex", offsetof(S, worldIndex), kTypeClass, s_WorldIndexClass, kFieldAttrPrivate)
        .StaticField("cloudSucceeded", offsetof(S, cloudSucceeded), kTypeClass, &::MulticastDelegate_Class, kFieldAttrPrivate)
        .StaticField("cloudFailed", offsetof(S, cloudFailed), kTypeClass, &::MulticastDelegate_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    using R = SaveRoutine;
    ManagedClassBuilder(image, s_SaveRoutine_Class, "", "SaveData/<SaveRoutine>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("syncToCloud", offsetof(R, syncToCloud), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("overwriteCloud", offsetof(R, overwriteCloud), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("persisted", offsetof(R, persisted), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Method(s_OnPersisted)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_RoutineMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_RoutineGetCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_RoutineReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    ManagedClassBuilder(image, s_CloudCallbacks_Class, "", "SaveData/<CloudCallbacks>", &::Object_Class, sizeof(ManagedObjectHeader))
        .Sealed()
        .Method(s_OnSucceeded)
        .Method(s_OnFailed);
}
