#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/TextTable.h"
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"

using namespace VexelEngine;

ManagedClassRecord ProgressStat_Class;
ManagedClassRecord ProgressionItem_Class;
ManagedClassRecord LevelEntry_Class;
ManagedClassRecord GoalDefinition_Class;
ManagedClassRecord ItemDefinition_Class;
ManagedClassRecord LoadoutOption_Class;
ManagedClassRecord PlayerProgress_Class;

namespace
{
    // From value 1 on, each name is the save key of its lifetime count and the stem of its goal texts.
    const ManagedEnumMember kStats[kProgressStatCount] = {
        {"None", 0},           {"Runs", 1},          {"Distance", 2},      {"Landings", 3},     {"Bounces", 4},
        {"Pickups", 5},        {"Boosts", 6},        {"CleanLandings", 7}, {"WarpPickups", 8},  {"SlowPickups", 9},
        {"PlaySeconds", 10},   {"Scrapes", 11},      {"BestChain", 12},    {"Jumps", 13},       {"Rewinds", 14},
        {"ShieldPickups", 15}, {"Sunsets", 16},      {"Regions", 17},      {"Detours", 18},     {"PowerOuts", 19},
        {"DailyRuns", 20},     {"NearMisses", 21},   {"MagnetPickups", 22}, {"Gates", 23},      {"Flips", 24},
        {"Spins", 25},         {"Combos", 26},       {"Restarts", 27},     {"Relays", 28},      {"EditorWorlds", 29},
        {"DaysPlayed", 30}};
    // Each name is the text-table key of the item's title; the decal picker lists the names holding
    // kDecalItemMarker.
    const ManagedEnumMember kItems[kProgressionItemCount] = {
        {"NoItem", 0},        {"WarpPickup", 1},   {"SunRewind", 2},    {"SlowPickup", 3},     {"ColourSet", 4},
        {"LoadoutSlotA", 5},  {"Trail", 6},        {"LoadoutSlotB", 7}, {"LoadoutSlotC", 8},   {"CanyonWorld", 9},
        {"OrbitWorld", 10},   {"MagnetPickup", 11}, {"Booster", 12},    {"GlacierWorld", 13},  {"Horn", 14},
        {"WideView", 15},     {"Armour", 16},      {"DensePickups", 17}, {"NightSky", 18},    {"Editor", 19},
        {"RelayGates", 20},   {"CraftChoice", 21}, {"PaintChoice", 22}, {"ShieldPickup", 23}, {"CraftTier2", 24},
        {"CraftTier3", 25},   {"CraftTier4", 26},  {"CraftTier5", 27}, {"CraftTier6", 28},   {"DecalStripes", 29},
        {"DecalStars", 30},   {"DecalFlames", 31}, {"DecalChecks", 32}, {"DecalWaves", 33},   {"DecalBolts", 34},
        {"DecalDots", 35},    {"DecalWings", 36},  {"DecalRings", 37},  {"DecalLeaves", 38},  {"DecalGrid", 39},
        {"DecalComets", 40},  {"DecalHearts", 41}, {"DecalArrows", 42}, {"DecalMoons", 43},   {"DecalTiles", 44},
        {"DecalSparks", 45},  {"HarbourWorld", 46}};

    constexpr const char* kOptionTitlePrefix = "Loadout";
    constexpr const char* kOptionDescriptionSuffix = "Description";

    ManagedString* MemberName(ManagedClassRecord* enumClass, int32_t value)
    {
        return Enum_GetName(nullptr, TypeFromHandle(enumClass), BoxValue(&::Int32_Class, &value), nullptr);
    }

    void PlayerProgress_ctor(PlayerProgress_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->level = 1;
        self->equippedSlots = NewManagedArray(ArrayClassOf(&::Int32_Class), kProgressSlotCount);
        self->goalSlots = NewManagedArray(ArrayClassOf(&::Int32_Class), kProgressSlotCount);
        self->selectionA = -1;
        self->selectionB = -1;
    }

    ManagedString* OptionText(LoadoutOption_Instance* self, const char* suffix)
    {
        NullCheck(self);
        ManagedString* key = String_Concat(nullptr, Game::Text(kOptionTitlePrefix), ProgressionItemName(self->item), nullptr);
        if (suffix != nullptr)
            key = String_Concat(nullptr, key, Game::Text(suffix), nullptr);
        return TextTable_Get(nullptr, key, 1, nullptr);
    }

    MethodRecord s_ProgressCtor = MakeMethod<&PlayerProgress_ctor>(".ctor");
    MethodRecord s_GetTitle = MakeMethod<&LoadoutOption_GetTitle>("GetTitle", 0, &::String_Class);
    MethodRecord s_GetDescription = MakeMethod<&LoadoutOption_GetDescription>("GetDescription", 0, &::String_Class);
}

ManagedString* ProgressStatName(int32_t stat) { return MemberName(&ProgressStat_Class, stat); }
ManagedString* ProgressionItemName(int32_t item) { return MemberName(&ProgressionItem_Class, item); }

PlayerProgress_Instance* NewPlayerProgress()
{
    auto* record = static_cast<PlayerProgress_Instance*>(NewManagedObject(&PlayerProgress_Class));
    PlayerProgress_ctor(record, nullptr);
    return record;
}

LevelEntry_Instance* NewLevelEntry(std::initializer_list<int32_t> items, int32_t cost)
{
    auto* entry = static_cast<LevelEntry_Instance*>(NewManagedObject(&LevelEntry_Class));
    entry->items = NewManagedArray(ArrayClassOf(&::Int32_Class), int32_t(items.size()));
    int32_t index = 0;
    for (int32_t item : items)
        ArrayElement<int32_t>(entry->items, index++) = item;
    entry->cost = cost;
    return entry;
}

GoalDefinition_Instance* NewGoalDefinition(int32_t stat, bool usesSlotCounter, int32_t target, int32_t reward)
{
    auto* goal = static_cast<GoalDefinition_Instance*>(NewManagedObject(&GoalDefinition_Class));
    goal->stat = stat;
    goal->usesSlotCounter = usesSlotCounter ? 1 : 0;
    goal->target = target;
    goal->reward = reward;
    return goal;
}

ItemDefinition_Instance* NewItemDefinition(int32_t item)
{
    auto* definition = static_cast<ItemDefinition_Instance*>(NewManagedObject(&ItemDefinition_Class));
    definition->item = item;
    definition->iconName = String_get_Empty(nullptr, nullptr);
    return definition;
}

LoadoutOption_Instance* NewLoadoutOption(const char* iconName, int32_t item, int32_t upgrades)
{
    auto* option = static_cast<LoadoutOption_Instance*>(NewManagedObject(&LoadoutOption_Class));
    option->iconName = Game::Text(iconName);
    option->item = item;
    option->upgrades = upgrades;
    return option;
}

ManagedString* LoadoutOption_GetTitle(LoadoutOption_Instance* self, const MethodRecord*) { return OptionText(self, nullptr); }
ManagedString* LoadoutOption_GetDescription(LoadoutOption_Instance* self, const MethodRecord*) { return OptionText(self, kOptionDescriptionSuffix); }

void DefineProgressionRecordClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, ProgressStat_Class, "", "ProgressStat", &::Enum_Class, 0).Enum(&::Int32_Class).EnumMembers(kStats);
    ManagedClassBuilder(image, ProgressionItem_Class, "", "ProgressionItem", &::Enum_Class, 0).Enum(&::Int32_Class).EnumMembers(kItems);
    ManagedClassRecord* ints = ArrayClassOf(&::Int32_Class);
    ManagedClassRecord* longs = ArrayClassOf(&::Int64_Class);
    ManagedClassRecord* bools = ArrayClassOf(&::Boolean_Class);
    {
        using T = LevelEntry_Instance;
        ManagedClassBuilder(image, LevelEntry_Class, "", "LevelEntry", &::Object_Class, sizeof(T))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("items", offsetof(T, items), kTypeSzArray, ints)
            .Field("cost", offsetof(T, cost), kTypeI4, &::Int32_Class);
    }
    {
        using T = GoalDefinition_Instance;
        ManagedClassBuilder(image, GoalDefinition_Class, "", "GoalDefinition", &::Object_Class, sizeof(T))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("stat", offsetof(T, stat), kTypeValueType, &ProgressStat_Class)
            .Field("usesSlotCounter", offsetof(T, usesSlotCounter), kTypeBoolean, &::Boolean_Class)
            .Field("target", offsetof(T, target), kTypeI4, &::Int32_Class)
            .Field("reward", offsetof(T, reward), kTypeI4, &::Int32_Class)
            .Field("iconName", offsetof(T, iconName), kTypeString, &::String_Class);
    }
    {
        using T = ItemDefinition_Instance;
        DefineLocalizedEnumEntryClass(image);
        ManagedClassBuilder(image, ItemDefinition_Class, "", "ItemDefinition", &LocalizedEnumEntry_Class, sizeof(T))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("asset", offsetof(T, asset), kTypeClass, &VexelEngine::Object_Class)
            .Field("iconName", offsetof(T, iconName), kTypeString, &::String_Class);
    }
    {
        using T = LoadoutOption_Instance;
        ManagedClassBuilder(image, LoadoutOption_Class, "", "LoadoutOption", &::Object_Class, sizeof(T))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("iconName", offsetof(T, iconName), kTypeString, &::String_Class)
            .Field("item", offsetof(T, item), kTypeValueType, &ProgressionItem_Class)
            .Field("upgrades", offsetof(T, upgrades), kTypeValueType, &ProgressionItem_Class)
            .Method(s_GetTitle)
            .Method(s_GetDescription);
    }
    using T = PlayerProgress_Instance;
    ManagedClassBuilder(image, PlayerProgress_Class, "", "PlayerProgress", &::Object_Class, sizeof(T))
        .Field("level", offsetof(T, level), kTypeI4, &::Int32_Class)
        .Field("bankedPoints", offsetof(T, bankedPoints), kTypeI4, &::Int32_Class)
        .Field("lifetimeEventCounts", offsetof(T, lifetimeEventCounts), kTypeSzArray, longs)
        .Field("goalSlotProgress", offsetof(T, goalSlotProgress), kTypeSzArray, longs)
        .Field("levelUpReady", offsetof(T, levelUpReady), kTypeBoolean, &::Boolean_Class)
        .Field("goalDone", offsetof(T, goalDone), kTypeSzArray, bools)
        .Field("unlocked", offsetof(T, unlocked), kTypeSzArray, bools)
        .Field("equippedSlots", offsetof(T, equippedSlots), kTypeSzArray, ints)
        .Field("goalSlots", offsetof(T, goalSlots), kTypeSzArray, ints)
        .Field("dayValue", offsetof(T, dayValue), kTypeI4, &::Int32_Class)
        .Field("pendingPoints", offsetof(T, pendingPoints), kTypeI4, &::Int32_Class)
        .Field("eventCounts", offsetof(T, eventCounts), kTypeSzArray, longs)
        .Field("scrapedInRegion", offsetof(T, scrapedInRegion), kTypeBoolean, &::Boolean_Class)
        .Field("selectionA", offsetof(T, selectionA), kTypeI4, &::Int32_Class)
        .Field("selectionB", offsetof(T, selectionB), kTypeI4, &::Int32_Class)
        .Method(s_ProgressCtor);
}
