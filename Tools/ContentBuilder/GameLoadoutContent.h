// The "game" data's loadout screen under the menu interface's screens root (GameMenuContent.h),
// in the hub's secondaryScreen slot, hidden until the main menu's loadout button
// (kMainMenuFurtherButton, placed right of the quit button) opens it: its backdrop, the three item
// slots with their icons, the page strip (a horizontal grid of pages 800 apart: the option list,
// the two decal pickers, each with its list, and the statistics page with its row template of a
// name and a value label), the page arrows, and the back button with its key relay (the back
// binding and Escape). Positions are panel units, y up, a unit a pixel.
// The decals (GameLoadout::kDecals): each item's 16 x 16 pattern texture, the pickers' default
// texture (clear: no decal) and locked icon, and the craft's two projector materials, all in the
// shared assets from kDecalFirstPathID on; the progression's item definitions and the craft
// prefab's projectors (GameCourseContent.h) reference them by these path ids.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/ContentBuilder/ContentScriptSet.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

class ContentIdentifiers;
class GameMenuContent;
class GameObject;
class Object;
class SerializedFileWriter;

constexpr int64_t kLoadoutFirstPathID = 650;
constexpr int64_t kDecalFirstPathID = 660;

namespace GameLoadout
{
    constexpr const char* kScreenName = "Loadout";
    constexpr const char* kOptionListName = "LoadoutOptions";
    constexpr const char* kOptionRowName = "LoadoutOption";
    constexpr const char* kBackName = "LoadoutBack";
    constexpr const char* kNextName = "LoadoutNext";
    constexpr const char* kPreviousName = "LoadoutPrevious";
    // Drawn above the main menu (its widgets reach depth 21).
    constexpr int32_t kDepth = 40;
    constexpr int32_t kBackWidth = 700;
    constexpr int32_t kBackHeight = 1200;
    constexpr float kPageStep = 800.0f;
    constexpr float kSlotsY = 420.0f;
    constexpr float kSlotStep = 200.0f;
    constexpr float kListY = 280.0f;
    constexpr float kRowStep = 110.0f;
    constexpr float kStatStep = 50.0f;
    constexpr float kButtonsY = -520.0f;
    constexpr float kArrowX = 240.0f;
    // The main menu's loadout button, below its backdrop on the right, beside the daily board's opener.
    constexpr float kOpenButtonX = 100.0f;
    constexpr float kOpenButtonY = -590.0f;

    enum DecalPattern { kStripes, kChecks, kWaves, kDots, kRings, kGrid };
    struct Decal
    {
        int32_t item;
        const char* name;  // the texture's name and the item's icon name
        DecalPattern pattern;
        uint8_t colour[3];
    };
    // Stripes and checks come with the level steps the first levels give.
    constexpr Decal kDecals[] = {{29, "decal_stripes", kStripes, {230, 60, 40}}, {32, "decal_checks", kChecks, {240, 240, 240}},
                                 {33, "decal_waves", kWaves, {40, 140, 230}},    {35, "decal_dots", kDots, {250, 200, 30}},
                                 {37, "decal_rings", kRings, {60, 200, 90}},     {39, "decal_grid", kGrid, {180, 80, 220}}};
    constexpr int64_t kDecalCount = int64_t(sizeof(kDecals) / sizeof(kDecals[0]));
    constexpr int64_t DecalTexturePathID(int64_t index) { return kDecalFirstPathID + index; }
    constexpr int64_t kDefaultDecalPathID = kDecalFirstPathID + kDecalCount;
    constexpr int64_t kLockedDecalPathID = kDefaultDecalPathID + 1;
    // Slot A's projector material, then slot B's.
    constexpr int64_t kDecalMaterialPathID = kLockedDecalPathID + 1;
    constexpr const char* kDecalProjectorNames[2] = {"DecalProjectorA", "DecalProjectorB"};
}

class GameLoadoutContent
{
public:
    explicit GameLoadoutContent(ContentIdentifiers& identifiers);
    ~GameLoadoutContent();
    GameLoadoutContent(const GameLoadoutContent&) = delete;
    GameLoadoutContent& operator=(const GameLoadoutContent&) = delete;

    // The scripts, placed in the shared assets from kLoadoutFirstPathID on.
    bool MakeAssets();
    bool AddSharedAssets(SerializedFileWriter& writer) const;
    // After the main menu's content: the screen, the hub's slot and the main menu's button.
    bool AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects);
    // The craft prefab's projectors for slots A and B, given after AddToFirstLevel and before SetFields.
    void SetDecalProjectors(InstanceID slotA, InstanceID slotB);
    void SetFields(SerializedFileWriter& writer) const { m_Scripts.SetFields(writer); }

private:
    enum Script { kGrid, kListBuilder, kLoadout, kStats, kDecals, kRelay, kScriptCount };
    Object* Add(GameObject& gameObject, Script script, ScriptFieldValues fields) { return m_Scripts.Add(gameObject, script, std::move(fields)); }
    // A vertical list with its builder and a row template whose children take the three keys.
    Object* AddList(GameMenuContent& menus, GameObject& list, float step, const char* titleKey, const char* markerKey,
                    std::vector<GameObject*>& levelObjects);

    ContentIdentifiers& m_Identifiers;
    ContentScriptSet m_Scripts;
    // The decal textures (kDecals, then the default and the locked icon) and the two projector materials.
    std::vector<Object*> m_DecalAssets;
    // The pickers' entries in the scripts' kept fields, which take the projectors.
    size_t m_PickerFields[2] = {size_t(-1), size_t(-1)};
    bool m_ProjectorsSet = false;
};
