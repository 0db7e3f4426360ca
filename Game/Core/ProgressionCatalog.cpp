#include "Game/Core/ProgressionCatalog.h"
#include <algorithm>
#include <limits>
#include "Game/Core/AnalyticsTracker.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/WebPageBridge.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/World/WorldListView.h"
#include "Game/Services/PlatformServices.h"
#include "Game/Services/StatCategories.h"
#include "Game/World/Steps/GameRandom.h"
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"

using namespace VexelEngine;

ManagedClassRecord ProgressionCatalog_Class;

namespace
{
    using Catalog = ProgressionCatalog_Instance;
    using Record = PlayerProgress_Instance;

    constexpr const char* kBankedMessage = "ProgressionCatalog: banked ";
    constexpr const char* kBankedInfix = " points; now ";
    constexpr const char* kBankRestMessage = "ProgressionCatalog: a level is paid for; points left: ";
    constexpr const char* kEquipMessage = "ProgressionCatalog: equipped in slot ";

    // The statistics reported to the platform and their categories; run values except the last.
    struct ReportedStat
    {
        int32_t stat;
        int32_t category;
        bool lifetime;
    };
    constexpr ReportedStat kReportedStats[] = {
        {kStatCleanLandings, 6, false}, {kStatBestChain, 5, false}, {kStatGates, 2, false}, {kStatRelays, 3, false}, {kStatDaysPlayed, 4, true}};

    ProgressWorldCounts s_WorldCounts = nullptr;

    ProgressionCatalog_Statics* Guarded()
    {
        StaticConstructorGuard(&ProgressionCatalog_Class);
        return ProgressionCatalogStatics();
    }

    void ProgressionCatalog_cctor(void*, const MethodRecord*)
    {
        ProgressionCatalog_Statics* statics = ProgressionCatalogStatics();
        statics->goalCounterKeyPrefix = Game::Text(kProgressGoalCounterKeyPrefix);
        statics->goalSlotKeyPrefix = Game::Text(kProgressGoalSlotKeyPrefix);
        statics->levelKey = Game::Text(kProgressLevelKey);
        statics->bankedPointsKey = Game::Text(kProgressBankedPointsKey);
    }

    ManagedString* IndexedKey(const char* prefix, int32_t index) { return Game::Text(std::string(prefix) + std::to_string(index)); }

    ManagedArray* NewInts(int32_t length, int32_t value)
    {
        ManagedArray* array = NewManagedArray(ArrayClassOf(&::Int32_Class), length);
        for (int32_t i = 0; i < length; ++i)
            ArrayElement<int32_t>(array, i) = value;
        return array;
    }

    int32_t Length(ManagedArray* array) { return array != nullptr ? array->GetLength() : 0; }

    ManagedObjectHeader* BoxInt(int32_t value) { return BoxValue(&::Int32_Class, &value); }
    ManagedObjectHeader* BoxLong(int64_t value) { return BoxValue(&::Int64_Class, &value); }

    bool Unlocked(Catalog* self, Record* record, int32_t item) { return ProgressionCatalog_IsUnlocked(self, record, item, nullptr) != 0; }

    // The loadout slots that may be filled: 3 with item 8, 2 with item 7, else 1.
    int32_t FillableSlots(Catalog* self, Record* record)
    {
        if (Unlocked(self, record, kItemLoadoutSlot3))
            return 3;
        if (Unlocked(self, record, kItemLoadoutSlot2))
            return 2;
        return 1;
    }

    LoadoutOption_Instance* Option(Catalog* self, int32_t index)
    {
        if (index < 0 || index >= Length(self->loadoutOptions))
            return nullptr;
        return ArrayElement<LoadoutOption_Instance*>(self->loadoutOptions, index);
    }

    void RefreshWorldListFlags() { ProgressionCatalog_RefreshWorldList(nullptr, nullptr); }

    void ReportLevel(int32_t level)
    {
        if (PlatformServices_IsAvailable(nullptr, nullptr) != 0)
            PlatformServices_ReportStat(nullptr, Game::Text(kStatCategoryKeys[kStatCategoryLevel]), level, 1, nullptr);
    }

}

void ProgressionCatalog_RefreshWorldList(void*, const MethodRecord*)
{
    WorldSelectScreen_Instance* screen = WorldSelectScreen_OfHub();
    if (!WidgetKit::Alive(screen) || !WidgetKit::Alive(screen->worldList))
        return;
    WorldSelectScreen_SetListFlags(screen, 0, 1, nullptr);
    if (GameObject_get_activeInHierarchy(WidgetKit::GameObjectOf(screen), nullptr) == 0)
        return;
    screen->forceRefresh = 1;
    WorldSelectScreen_RefreshList(screen, nullptr);
    screen->forceRefresh = 0;
}

ProgressionCatalog_Statics* ProgressionCatalogStatics() { return WidgetKit::StaticsOf<ProgressionCatalog_Statics>(ProgressionCatalog_Class); }

void SetProgressWorldCounts(ProgressWorldCounts counts) { s_WorldCounts = counts; }
bool ProgressWorldCountsNow() { return s_WorldCounts != nullptr && s_WorldCounts(); }

void ProgressionCatalog_InitProgress(Catalog* self, Record* record, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(record);
    Game::Log(kProgressStartMessage);
    self->statCount = Enum_GetNames(nullptr, TypeFromHandle(&ProgressStat_Class), nullptr)->GetLength();
    record->lifetimeEventCounts = NewManagedArray(ArrayClassOf(&::Int64_Class), self->statCount);
    record->eventCounts = NewManagedArray(ArrayClassOf(&::Int64_Class), self->statCount);
    record->goalSlotProgress = NewManagedArray(ArrayClassOf(&::Int64_Class), kProgressSlotCount);
    record->equippedSlots = NewInts(kProgressSlotCount, -1);
    record->level = 1;
    ProgressionCatalog_BuildItemIndex(self, nullptr);
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    const int32_t day = session != nullptr ? GameSession_GetDailySeed(session, nullptr) : 0;
    GameRandom_Seed(nullptr, day, nullptr);
    record->goalDone = NewManagedArray(ArrayClassOf(&::Boolean_Class), Length(self->goals));
    ProgressionCatalog_SyncProgress(self, record, 0, nullptr);
    if (PlatformServices_IsAvailable(nullptr, nullptr) != 0)
        PlatformServices_ReportPlayerProgress(nullptr, record, nullptr);
    record->dayValue = day;
}

void ProgressionCatalog_BuildItemIndex(Catalog* self, const MethodRecord*)
{
    NullCheck(self);
    ProgressionCatalog_Statics* statics = Guarded();
    const int32_t count = Enum_GetNames(nullptr, TypeFromHandle(&ProgressionItem_Class), nullptr)->GetLength();
    statics->itemIndex = NewInts(count, -1);
    for (int32_t j = 0; j < Length(self->items); ++j)
    {
        ItemDefinition_Instance* definition = ArrayElement<ItemDefinition_Instance*>(self->items, j);
        const int32_t value = definition != nullptr ? definition->item : -1;
        if (value >= 0 && value < count)
            ArrayElement<int32_t>(statics->itemIndex, value) = j;
        else
            Game::LogError(kProgressBadItemMessage + std::to_string(value));
    }
}

ManagedBool ProgressionCatalog_SyncProgress(Catalog* self, Record* record, ManagedBool write, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(record);
    ProgressionCatalog_Statics* statics = Guarded();
    SaveData_SyncInt(nullptr, &record->level, statics->levelKey, write, 1, nullptr);
    SaveData_SyncInt(nullptr, &record->bankedPoints, statics->bankedPointsKey, write, 0, nullptr);
    if (write == 0)
    {
        if (record->level > kProgressMaxLevel)
        {
            Game::Log(kProgressLevelCutMessage);
            record->level = kProgressMaxLevel;
        }
        ProgressionCatalog_RecomputeUnlocks(self, record, nullptr);
    }
    ManagedArray* names = Enum_GetNames(nullptr, TypeFromHandle(&ProgressStat_Class), nullptr);
    if (names->GetLength() != Length(record->lifetimeEventCounts))
    {
        Game::LogError(kProgressStatNamesMessage);
        return 0;
    }
    for (int32_t stat = 1; stat < names->GetLength(); ++stat)
        SaveData_SyncLong(nullptr, &ArrayElement<int64_t>(record->lifetimeEventCounts, stat), ArrayElement<ManagedString*>(names, stat), write, 0,
                          nullptr);
    for (int32_t i = 0; i < kProgressSlotCount; ++i)
        SaveData_SyncInt(nullptr, &ArrayElement<int32_t>(record->equippedSlots, i), IndexedKey(kProgressLoadoutKeyPrefix, i), write, -1, nullptr);
    if (write == 0)
    {
        ProgressionCatalog_ValidateEquipped(self, record, nullptr);
        for (int32_t k = 0; k < kProgressSlotCount; ++k)
            ArrayElement<int32_t>(record->goalSlots, k) = -1;
    }
    for (int32_t j = 0; j < Length(self->goals) && j < Length(record->goalDone); ++j)
    {
        int32_t done = ArrayElement<ManagedBool>(record->goalDone, j) != 0 ? 1 : 0;
        SaveData_SyncInt(nullptr, &done, IndexedKey(kProgressGoalDoneKeyPrefix, j), write, 0, nullptr);
        if (write == 0)
            ArrayElement<ManagedBool>(record->goalDone, j) = done == 1 ? 1 : 0;
    }
    for (int32_t k = 0; k < kProgressSlotCount; ++k)
    {
        const int32_t fallback = ProgressionCatalog_PickNextGoal(self, record, k, nullptr);
        int32_t& slot = ArrayElement<int32_t>(record->goalSlots, k);
        SaveData_SyncInt(nullptr, &slot, IndexedKey(kProgressGoalSlotKeyPrefix, k), write, fallback, nullptr);
        SaveData_SyncLong(nullptr, &ArrayElement<int64_t>(record->goalSlotProgress, k), IndexedKey(kProgressGoalCounterKeyPrefix, k), write, 0, nullptr);
        if (write == 0 && slot >= 0 && ProgressionCatalog_IsGoalAvailable(self, record, slot, 1, nullptr) == 0)
        {
            Game::Log(kProgressStaleGoalMessage + std::to_string(slot));
            slot = ProgressionCatalog_PickNextGoal(self, record, k, nullptr);
            ArrayElement<int64_t>(record->goalSlotProgress, k) = 0;
        }
    }
    if (write == 0)
    {
        for (int32_t k = 0; k < kProgressSlotCount; ++k)
            if (ArrayElement<int32_t>(record->goalSlots, k) == -1)
                ProgressionCatalog_ReassignSlot(self, record, k, nullptr);
    }
    SaveData_SyncInt(nullptr, &record->dayValue, Game::Text(kProgressDayValueKey), write, -1, nullptr);
    SaveData_SyncInt(nullptr, &record->selectionA, Game::Text(kProgressSelectionAKey), write, -1, nullptr);
    SaveData_SyncInt(nullptr, &record->selectionB, Game::Text(kProgressSelectionBKey), write, -1, nullptr);
    ProgressionCatalog_ClearUnavailableSelections(self, record, nullptr);
    return 1;
}

ManagedBool ProgressionCatalog_LoadProgress(Catalog* self, Record* record, const MethodRecord*)
{
    return ProgressionCatalog_SyncProgress(self, record, 0, nullptr);
}

void ProgressionCatalog_SyncAndSave(Catalog* self, Record* record, ManagedBool cloudSync, const MethodRecord*)
{
    ProgressionCatalog_SyncProgress(self, record, 1, nullptr);
    SaveData_StartSave(nullptr, 0, cloudSync, 0, nullptr);
}

void ProgressionCatalog_AddSaveKeys(Catalog* self, ManagedList* keys, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(keys);
    auto add = [keys](ManagedString* name, int32_t type, ManagedObjectHeader* defaultValue, int32_t rule) {
        auto* key = static_cast<SaveKey_Instance*>(NewManagedObject(&SaveKey_Class));
        SaveKey_ctor(key, name, type, defaultValue, rule, nullptr);
        List_Add<ManagedObjectHeader*>(keys, key);
    };
    add(Game::Text(kProgressLevelKey), kSaveValueInt32, BoxInt(1), kSaveMergeLarger);
    add(Game::Text(kProgressBankedPointsKey), kSaveValueInt32, nullptr, kSaveMergeLarger);
    add(Game::Text(kProgressDayValueKey), kSaveValueInt32, nullptr, kSaveMergeLarger);
    add(Game::Text(kProgressSelectionAKey), kSaveValueInt32, BoxInt(-1), kSaveMergeKeepLocal);
    add(Game::Text(kProgressSelectionBKey), kSaveValueInt32, BoxInt(-1), kSaveMergeKeepLocal);
    for (int32_t i = 0; i < kProgressSlotCount; ++i)
    {
        add(IndexedKey(kProgressLoadoutKeyPrefix, i), kSaveValueInt32, BoxInt(-1), kSaveMergeKeepLocal);
        add(IndexedKey(kProgressGoalSlotKeyPrefix, i), kSaveValueInt32, BoxInt(-1), kSaveMergeLarger);
        add(IndexedKey(kProgressGoalCounterKeyPrefix, i), kSaveValueInt64, BoxLong(0), kSaveMergeLarger);
    }
    ManagedArray* names = Enum_GetNames(nullptr, TypeFromHandle(&ProgressStat_Class), nullptr);
    for (int32_t stat = 1; stat < names->GetLength(); ++stat)
        add(ArrayElement<ManagedString*>(names, stat), kSaveValueInt64, nullptr, kSaveMergeLarger);
    for (int32_t j = 0; j < Length(self->goals); ++j)
        add(IndexedKey(kProgressGoalDoneKeyPrefix, j), kSaveValueInt32, nullptr, kSaveMergeLarger);
}

void ProgressionCatalog_ResetProgress(Catalog* self, Record* record, const MethodRecord*)
{
    SaveData_ResetToDefaults(nullptr, nullptr);
    SaveData_Statics* store = SaveDataStatics();
    store->giveDefaults = 1;
    ProgressionCatalog_InitProgress(self, record, nullptr);
    store->giveDefaults = 0;
    ProgressionCatalog_SyncProgress(self, record, 1, nullptr);
    SaveData_StartSave(nullptr, 1, 1, 1, nullptr);
    RefreshWorldListFlags();
}

ManagedBool ProgressionCatalog_IsAtMaxLevel(Catalog*, Record* record, const MethodRecord*)
{
    NullCheck(record);
    return record->level == kProgressMaxLevel ? 1 : 0;
}

int32_t ProgressionCatalog_GetMaxLevel(Catalog*, const MethodRecord*) { return kProgressMaxLevel; }

int32_t ProgressionCatalog_GetLevelIndex(Catalog*, Record* record, const MethodRecord*)
{
    NullCheck(record);
    return record->level - 1;
}

void ProgressionCatalog_SetLevel(Catalog*, Record* record, int32_t level, const MethodRecord*)
{
    NullCheck(record);
    record->level = level;
}

int32_t ProgressionCatalog_GetGoalSlotCount(Catalog*, Record* record, const MethodRecord*)
{
    NullCheck(record);
    return Length(record->goalSlots);
}

float ProgressionCatalog_GetScoreFactor(Catalog*, const MethodRecord*) { return 1.0f; }

ItemDefinition_Instance* ProgressionCatalog_GetItemDefinition(Catalog* self, int32_t item, const MethodRecord*)
{
    NullCheck(self);
    ManagedArray* index = Guarded()->itemIndex;
    if (index == nullptr || item < 0 || item >= index->GetLength())
        return nullptr;
    const int32_t position = ArrayElement<int32_t>(index, item);
    if (position < 0 || position >= Length(self->items))
        return nullptr;
    return ArrayElement<ItemDefinition_Instance*>(self->items, position);
}

ManagedBool ProgressionCatalog_IsUnlocked(Catalog* self, Record* record, int32_t item, const MethodRecord*)
{
    NullCheck(record);
    if (ProgressionCatalog_GetItemDefinition(self, item, nullptr) == nullptr)
        return 0;
    if (item >= Length(record->unlocked))
        return 0;
    return ArrayElement<ManagedBool>(record->unlocked, item);
}

int64_t ProgressionCatalog_GetStat(Catalog*, Record* record, int32_t stat, ManagedBool lifetime, const MethodRecord*)
{
    NullCheck(record);
    return ArrayElement<int64_t>(lifetime != 0 ? record->lifetimeEventCounts : record->eventCounts, stat);
}

LevelEntry_Instance* ProgressionCatalog_GetLevelEntry(Catalog* self, Record*, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    return ArrayElement<LevelEntry_Instance*>(self->levels, index);
}

LevelEntry_Instance* ProgressionCatalog_GetCurrentLevelEntry(Catalog* self, Record* record, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(record);
    if (record->level >= kProgressMaxLevel)
        return nullptr;
    return ArrayElement<LevelEntry_Instance*>(self->levels, record->level - 1);
}

int32_t ProgressionCatalog_PointsForLevel(Catalog* self, int32_t level, const MethodRecord*)
{
    NullCheck(self);
    if (level > 1 && level - 2 < Length(self->levels))
    {
        LevelEntry_Instance* entry = ArrayElement<LevelEntry_Instance*>(self->levels, level - 2);
        if (entry != nullptr)
            return entry->cost;
    }
    Game::LogError(kProgressNoLevelCostPrefix + std::to_string(level) + kProgressNoLevelCostSuffix);
    return 1;
}

int32_t ProgressionCatalog_GetUnlockLevel(Catalog* self, int32_t item, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t i = 0; i < Length(self->levels); ++i)
    {
        LevelEntry_Instance* entry = ArrayElement<LevelEntry_Instance*>(self->levels, i);
        for (int32_t k = 0; entry != nullptr && k < Length(entry->items); ++k)
            if (ArrayElement<int32_t>(entry->items, k) == item)
                return i + 2;
    }
    return -1;
}

ManagedBool ProgressionCatalog_TryBankLevel(Catalog* self, Record* record, const MethodRecord*)
{
    NullCheck(record);
    if (record->level >= kProgressMaxLevel)
        return 0;
    const int32_t rest = record->bankedPoints - ProgressionCatalog_PointsForLevel(self, record->level + 1, nullptr);
    if (rest < 0)
        return 0;
    record->levelUpReady = 1;
    record->bankedPoints = rest;
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Game::Log(kBankRestMessage + std::to_string(rest));
    return 1;
}

ManagedBool ProgressionCatalog_BankPoints(Catalog* self, Record* record, int32_t amount, const MethodRecord*)
{
    NullCheck(record);
    if (record->level >= kProgressMaxLevel)
        return 0;
    record->bankedPoints += amount;
    record->pendingPoints -= amount;
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Game::Log(kBankedMessage + std::to_string(amount) + kBankedInfix + std::to_string(record->bankedPoints));
    return ProgressionCatalog_TryBankLevel(self, record, nullptr);
}

void ProgressionCatalog_ApplyLevelUp(Catalog* self, Record* record, const MethodRecord*)
{
    NullCheck(record);
    LevelEntry_Instance* entry = ProgressionCatalog_GetCurrentLevelEntry(self, record, nullptr);
    if (entry == nullptr)
        return;
    for (int32_t k = 0; k < Length(entry->items); ++k)
    {
        const int32_t item = ArrayElement<int32_t>(entry->items, k);
        if (item > 0 && item < Length(record->unlocked))
            ArrayElement<ManagedBool>(record->unlocked, item) = 1;
    }
    record->level += 1;
    record->levelUpReady = 0;
    ManagedString* action = Game::Text(kLevelUpAnalyticsAction + std::to_string(record->level));
    const int64_t minutes = Length(record->lifetimeEventCounts) > kStatPlaySeconds ? ArrayElement<int64_t>(record->lifetimeEventCounts, kStatPlaySeconds) / 60 : 0;
    AnalyticsTracker_LogEvent(nullptr, Game::Text(kLevelUpAnalyticsCategory), action, Game::Text(kLevelUpAnalyticsLabel),
                              int32_t(std::min<int64_t>(minutes, std::numeric_limits<int32_t>::max())), nullptr);
    AnalyticsTracker_LogScreen(nullptr, action, nullptr);
    WebPageBridge_CallPageFunction(nullptr, Game::Text(kLevelUpPageEvent), record->level, nullptr);
    ProgressionCatalog_ValidateEquipped(self, record, nullptr);
    ReportLevel(record->level);
    RefreshWorldListFlags();
}

void ProgressionCatalog_LevelUp(Catalog* self, Record* record, const MethodRecord*)
{
    NullCheck(record);
    if (record->level >= kProgressMaxLevel)
        return;
    record->level += 1;
    ProgressionCatalog_RecomputeUnlocks(self, record, nullptr);
    RefreshWorldListFlags();
}

void ProgressionCatalog_RecomputeUnlocks(Catalog* self, Record* record, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(record);
    ManagedArray* index = Guarded()->itemIndex;
    const int32_t count = index != nullptr ? index->GetLength() : kProgressionItemCount;
    record->unlocked = NewManagedArray(ArrayClassOf(&::Boolean_Class), count);
    for (int32_t i = 0; i < record->level - 1 && i < Length(self->levels); ++i)
    {
        LevelEntry_Instance* entry = ArrayElement<LevelEntry_Instance*>(self->levels, i);
        for (int32_t k = 0; entry != nullptr && k < Length(entry->items); ++k)
        {
            const int32_t item = ArrayElement<int32_t>(entry->items, k);
            if (item >= 0 && item < count)
                ArrayElement<ManagedBool>(record->unlocked, item) = 1;
        }
    }
}

void ProgressionCatalog_ResetRunStats(Catalog*, Record* record, const MethodRecord*)
{
    NullCheck(record);
    for (int32_t i = 0; i < Length(record->eventCounts); ++i)
        ArrayElement<int64_t>(record->eventCounts, i) = 0;
    record->pendingPoints = 0;
    record->scrapedInRegion = 0;
}

ManagedBool ProgressionCatalog_Equip(Catalog* self, Record* record, int32_t option, const MethodRecord*)
{
    NullCheck(record);
    const int32_t fillable = FillableSlots(self, record);
    int32_t target = fillable - 1;
    for (int32_t i = 0; i < fillable; ++i)
        if (ArrayElement<int32_t>(record->equippedSlots, i) == -1)
        {
            target = i;
            break;
        }
    Game::Log(kEquipMessage + std::to_string(target));
    ArrayElement<int32_t>(record->equippedSlots, target) = option;
    return 1;
}

void ProgressionCatalog_SetEquipped(Catalog*, Record* record, int32_t option, int32_t slot, ManagedBool set, const MethodRecord*)
{
    NullCheck(record);
    ArrayElement<int32_t>(record->equippedSlots, slot) = set != 0 ? option : -1;
}

ManagedBool ProgressionCatalog_IsItemEquipped(Catalog* self, Record* record, int32_t item, const MethodRecord*)
{
    NullCheck(record);
    if (!Unlocked(self, record, item))
        return 0;
    for (int32_t i = 0; i < Length(record->equippedSlots); ++i)
    {
        LoadoutOption_Instance* option = Option(self, ArrayElement<int32_t>(record->equippedSlots, i));
        if (option != nullptr && option->item == item)
            return 1;
    }
    return 0;
}

ManagedBool ProgressionCatalog_HasAnyEquipped(Catalog*, Record* record, const MethodRecord*)
{
    NullCheck(record);
    for (int32_t i = 0; i < Length(record->equippedSlots); ++i)
        if (ArrayElement<int32_t>(record->equippedSlots, i) != -1)
            return 1;
    return 0;
}

int32_t ProgressionCatalog_GetUsableSlotCount(Catalog* self, Record* record, const MethodRecord*)
{
    if (Unlocked(self, record, kItemLoadoutSlot3))
        return 3;
    if (Unlocked(self, record, kItemLoadoutSlot2))
        return 2;
    if (Unlocked(self, record, kItemLoadoutSlot1))
        return 1;
    return 0;
}

int32_t ProgressionCatalog_FindUpgrade(Catalog* self, int32_t option, Record* record, const MethodRecord*)
{
    NullCheck(self);
    LoadoutOption_Instance* given = Option(self, option);
    if (given == nullptr)
        return -1;
    for (int32_t i = 0; i < Length(self->loadoutOptions); ++i)
    {
        LoadoutOption_Instance* candidate = Option(self, i);
        if (candidate != nullptr && candidate->upgrades == given->item && Unlocked(self, record, candidate->item))
            return i;
    }
    return -1;
}

void ProgressionCatalog_ValidateEquipped(Catalog* self, Record* record, const MethodRecord*)
{
    NullCheck(record);
    for (int32_t i = 0; i < Length(record->equippedSlots); ++i)
    {
        int32_t& slot = ArrayElement<int32_t>(record->equippedSlots, i);
        if (slot == -1)
            continue;
        const int32_t upgrade = ProgressionCatalog_FindUpgrade(self, slot, record, nullptr);
        if (upgrade >= 0)
            slot = upgrade;
    }
}

void ProgressionCatalog_ClearUnavailableSelections(Catalog* self, Record* record, const MethodRecord*)
{
    NullCheck(record);
    if (!Unlocked(self, record, kItemSelectionA))
        record->selectionA = -1;
    if (!Unlocked(self, record, kItemSelectionB))
        record->selectionB = -1;
}

void ProgressionCatalog_ReportStatToPlatform(Catalog*, Record* record, int32_t stat, ManagedBool flag, const MethodRecord*)
{
    NullCheck(record);
    for (const ReportedStat& reported : kReportedStats)
    {
        if (reported.stat != stat)
            continue;
        if (PlatformServices_IsAvailable(nullptr, nullptr) == 0)
            return;
        ManagedArray* counts = reported.lifetime ? record->lifetimeEventCounts : record->eventCounts;
        const int64_t value = std::min<int64_t>(ArrayElement<int64_t>(counts, stat), std::numeric_limits<int32_t>::max());
        PlatformServices_ReportStat(nullptr, Game::Text(kStatCategoryKeys[reported.category]), int32_t(value), flag, nullptr);
        return;
    }
}

void ResetProgressionCatalogStatics()
{
    s_WorldCounts = nullptr;
    Guarded()->itemIndex = nullptr;
}

namespace
{
    constexpr uint32_t kPlain = 0;
    MethodRecord s_Cctor = MakeMethod<&ProgressionCatalog_cctor>(".cctor", kMethodStatic);
    MethodRecord s_Methods[] = {
        MakeMethod<&ProgressionCatalog_InitProgress>("InitProgress", kPlain),
        MakeMethod<&ProgressionCatalog_SyncProgress>("SyncProgress", kPlain, &::Boolean_Class),
        MakeMethod<&ProgressionCatalog_LoadProgress>("LoadProgress", kPlain, &::Boolean_Class),
        MakeMethod<&ProgressionCatalog_SyncAndSave>("SyncAndSave", kPlain),
        MakeMethod<&ProgressionCatalog_AddSaveKeys>("AddSaveKeys", kPlain),
        MakeMethod<&ProgressionCatalog_ResetProgress>("ResetProgress", kPlain),
        MakeMethod<&ProgressionCatalog_RefreshWorldList>("RefreshWorldList", kMethodStatic),
        MakeMethod<&ProgressionCatalog_BuildItemIndex>("BuildItemIndex", kPlain),
        MakeMethod<&ProgressionCatalog_IsAtMaxLevel>("IsAtMaxLevel", kPlain, &::Boolean_Class),
        MakeMethod<&ProgressionCatalog_GetMaxLevel>("GetMaxLevel", kPlain, &::Int32_Class),
        MakeMethod<&ProgressionCatalog_GetLevelIndex>("GetLevelIndex", kPlain, &::Int32_Class),
        MakeMethod<&ProgressionCatalog_SetLevel>("SetLevel", kPlain),
        MakeMethod<&ProgressionCatalog_GetGoalSlotCount>("GetGoalSlotCount", kPlain, &::Int32_Class),
        MakeMethod<&ProgressionCatalog_GetScoreFactor>("GetScoreFactor", kPlain, &::Single_Class),
        MakeMethod<&ProgressionCatalog_GetItemDefinition>("GetItemDefinition", kPlain, &ItemDefinition_Class),
        MakeMethod<&ProgressionCatalog_IsUnlocked>("IsUnlocked", kPlain, &::Boolean_Class),
        MakeMethod<&ProgressionCatalog_IsUnlocked>("IsItemUnlocked", kPlain, &::Boolean_Class),
        MakeMethod<&ProgressionCatalog_GetStat>("GetStat", kPlain, &::Int64_Class),
        MakeMethod<&ProgressionCatalog_GetLevelEntry>("GetLevelEntry", kPlain, &LevelEntry_Class),
        MakeMethod<&ProgressionCatalog_GetCurrentLevelEntry>("GetCurrentLevelEntry", kPlain, &LevelEntry_Class),
        MakeMethod<&ProgressionCatalog_PointsForLevel>("PointsForLevel", kPlain, &::Int32_Class),
        MakeMethod<&ProgressionCatalog_GetUnlockLevel>("GetUnlockLevel", kPlain, &::Int32_Class),
        MakeMethod<&ProgressionCatalog_BankPoints>("BankPoints", kPlain, &::Boolean_Class),
        MakeMethod<&ProgressionCatalog_TryBankLevel>("TryBankLevel", kPlain, &::Boolean_Class),
        MakeMethod<&ProgressionCatalog_ApplyLevelUp>("ApplyLevelUp", kPlain),
        MakeMethod<&ProgressionCatalog_LevelUp>("LevelUp", kPlain),
        MakeMethod<&ProgressionCatalog_RecomputeUnlocks>("RecomputeUnlocks", kPlain),
        MakeMethod<&ProgressionCatalog_ResetRunStats>("ResetRunStats", kPlain),
        MakeMethod<&ProgressionCatalog_Equip>("Equip", kPlain, &::Boolean_Class),
        MakeMethod<&ProgressionCatalog_SetEquipped>("SetEquipped", kPlain),
        MakeMethod<&ProgressionCatalog_IsItemEquipped>("IsItemEquipped", kPlain, &::Boolean_Class),
        MakeMethod<&ProgressionCatalog_HasAnyEquipped>("HasAnyEquipped", kPlain, &::Boolean_Class),
        MakeMethod<&ProgressionCatalog_GetUsableSlotCount>("GetUsableSlotCount", kPlain, &::Int32_Class),
        MakeMethod<&ProgressionCatalog_ValidateEquipped>("ValidateEquipped", kPlain),
        MakeMethod<&ProgressionCatalog_FindUpgrade>("FindUpgrade", kPlain, &::Int32_Class),
        MakeMethod<&ProgressionCatalog_ClearUnavailableSelections>("ClearUnavailableSelections", kPlain),
        MakeMethod<&ProgressionCatalog_ReportStatToPlatform>("ReportStatToPlatform", kPlain),
    };
}

void DefineProgressionCatalogClass(ManagedImage* image)
{
    using T = ProgressionCatalog_Instance;
    using S = ProgressionCatalog_Statics;
    ManagedClassBuilder builder(image, ProgressionCatalog_Class, "", "ProgressionCatalog", &MonoBehaviour_Class, sizeof(T));
    builder.Field("levels", offsetof(T, levels), kTypeSzArray, ArrayClassOf(&LevelEntry_Class))
        .Field("goals", offsetof(T, goals), kTypeSzArray, ArrayClassOf(&GoalDefinition_Class))
        .Field("items", offsetof(T, items), kTypeSzArray, ArrayClassOf(&ItemDefinition_Class))
        .Field("loadoutOptions", offsetof(T, loadoutOptions), kTypeSzArray, ArrayClassOf(&LoadoutOption_Class))
        .Field("statCount", offsetof(T, statCount), kTypeI4, &::Int32_Class)
        .StaticField("goalCounterKeyPrefix", offsetof(S, goalCounterKeyPrefix), kTypeString, &::String_Class)
        .StaticField("goalSlotKeyPrefix", offsetof(S, goalSlotKeyPrefix), kTypeString, &::String_Class)
        .StaticField("levelKey", offsetof(S, levelKey), kTypeString, &::String_Class)
        .StaticField("bankedPointsKey", offsetof(S, bankedPointsKey), kTypeString, &::String_Class)
        .StaticField("itemIndex", offsetof(S, itemIndex), kTypeSzArray, ArrayClassOf(&::Int32_Class), kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    AddProgressionGoalMethods(builder);
}
