// The "game" data's progression: on level0 the root kProgressionObjectName with the game's
// ProgressionCatalog and its tables (GameProgress: the 24 level steps with their items and costs,
// the goals, the item definitions (with the decals' of GameLoadoutContent.h) and the loadout options), named by the session's "progression"
// field so that its start builds the player's record from them; and with the probes (the "game"
// fixture) the progress probe "Driven.ProgressProbe" (Tools/VexelPlayer/ProgressProbe.h) on its own
// root, which logs the tables and the record as the session holds them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;

// The catalogue's script in level0's shared assets (after the sound's); the probe's among the
// global managers' assets.
constexpr int64_t kProgressionScriptPathID = 71;
constexpr int64_t kProgressProbeScriptPathID = 44;

constexpr const char* kProgressionObjectName = "Progression";

namespace GameProgress
{
    // Level step i leads from level i + 1 to i + 2: its items (0 is skipped) and its cost.
    struct LevelStep
    {
        int32_t items[2];
        int32_t cost;
    };
    constexpr LevelStep kLevelSteps[] = {
        {{1, 0}, 100},  {{5, 0}, 120},  {{2, 0}, 140},  {{3, 29}, 160}, {{7, 4}, 180},  {{6, 32}, 200}, {{8, 0}, 225},  {{9, 33}, 250},
        {{11, 0}, 275}, {{12, 35}, 300}, {{10, 0}, 330}, {{13, 37}, 360}, {{14, 0}, 390}, {{15, 0}, 420}, {{16, 0}, 450}, {{17, 0}, 480},
        {{18, 0}, 520}, {{19, 0}, 560}, {{20, 0}, 600}, {{21, 0}, 650}, {{22, 0}, 700}, {{23, 0}, 750}, {{39, 0}, 800}, {{0, 0}, 900},
    };
    struct Goal
    {
        int32_t stat;
        bool usesSlotCounter;
        int32_t target;
        int32_t reward;
    };
    // The first three, ungated and one for each slot's preferred reward, are a fresh record's goals.
    constexpr Goal kGoals[] = {
        {1, true, 3, 1},    {3, true, 10, 2},   {5, false, 20, 3}, {2, true, 5000, 1}, {6, false, 5, 2},  {7, true, 10, 3},
        {8, true, 5, 2},    {12, false, 8, 3},  {13, true, 25, 1}, {16, true, 3, 2},   {23, false, 10, 3}, {28, true, 5, 3},
    };
    struct Item
    {
        int32_t item;
        const char* icon;
    };
    // Every item a level unlocks has a definition (the decals' are GameLoadoutContent's), so the
    // level-up presents each; those without an icon of their own show none.
    constexpr Item kItems[] = {{4, "item_colours"}, {6, "item_trail"},  {12, "item_booster"}, {14, "item_horn"},
                               {16, "item_armour"}, {21, "item_craft"}, {22, "item_paint"},
                               {1, ""},  {2, ""},  {3, ""},  {5, ""},  {7, ""},  {8, ""},  {9, ""},  {10, ""},
                               {11, ""}, {13, ""}, {15, ""}, {17, ""}, {18, ""}, {19, ""}, {20, ""}, {23, ""}};
    struct Option
    {
        const char* icon;
        int32_t item;
        int32_t upgrades;
    };
    constexpr Option kOptions[] = {{"loadout_booster", 12, 0}, {"loadout_horn", 14, 0}, {"loadout_armour", 16, 0}, {"loadout_trail", 6, 0},
                                   {"loadout_wide_view", 15, 12}};
}

class GameProgressContent
{
public:
    // probes: the progress probe too.
    GameProgressContent(ContentIdentifiers& identifiers, bool probes) : m_Identifiers(identifiers), m_Probes(probes) {}
    ~GameProgressContent();
    GameProgressContent(const GameProgressContent&) = delete;
    GameProgressContent& operator=(const GameProgressContent&) = delete;

    bool MakeAssets(const std::string& assetsFile);
    // The probe's script.
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // The catalogue's script.
    void AddSharedAssets(SerializedFileWriter& writer) const;
    bool AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    // The session's field that names the catalogue (after AddToFirstLevel).
    ScriptFieldValues SessionFields() const;
    void SetFields(SerializedFileWriter& writer) const;

private:
    ContentIdentifiers& m_Identifiers;
    bool m_Probes;
    Object* m_CatalogScript = nullptr;
    Object* m_ProbeScript = nullptr;
    InstanceID m_CatalogComponent = 0;
};
