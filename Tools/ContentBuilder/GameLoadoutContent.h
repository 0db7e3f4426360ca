// The "game" data's loadout screen under the menu interface's screens root (GameMenuContent.h),
// in the hub's secondaryScreen slot, hidden until the main menu's loadout button
// (kMainMenuFurtherButton, placed right of the quit button) opens it: its backdrop, the three item
// slots with their icons, the page strip (a horizontal grid of pages 800 apart: the option list,
// the two decal pickers, each with its list, and the statistics page with its row template of a
// name and a value label), the page arrows, and the back button with its key relay (the back
// binding and Escape). Positions are panel units, y up, a unit a pixel.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

class ContentIdentifiers;
class GameMenuContent;
class GameObject;
class Object;
class SerializedFileWriter;

constexpr int64_t kLoadoutFirstPathID = 650;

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
}

class GameLoadoutContent
{
public:
    explicit GameLoadoutContent(ContentIdentifiers& identifiers) : m_Identifiers(identifiers) {}
    ~GameLoadoutContent();
    GameLoadoutContent(const GameLoadoutContent&) = delete;
    GameLoadoutContent& operator=(const GameLoadoutContent&) = delete;

    // The scripts, placed in the shared assets from kLoadoutFirstPathID on.
    bool MakeAssets();
    bool AddSharedAssets(SerializedFileWriter& writer) const;
    // After the main menu's content: the screen, the hub's slot and the main menu's button.
    bool AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects);
    void SetFields(SerializedFileWriter& writer) const;

private:
    enum Script { kGrid, kListBuilder, kLoadout, kStats, kDecals, kRelay, kScriptCount };
    Object* Add(GameObject& gameObject, Script script, ScriptFieldValues fields);
    // A vertical list with its builder and a row template whose children take the three keys.
    Object* AddList(GameMenuContent& menus, GameObject& list, float step, const char* titleKey, const char* markerKey,
                    std::vector<GameObject*>& levelObjects);

    ContentIdentifiers& m_Identifiers;
    Object* m_Scripts[kScriptCount] = {};
    bool m_Failed = false;
    std::vector<std::pair<InstanceID, ScriptFieldValues>> m_Fields;
};
