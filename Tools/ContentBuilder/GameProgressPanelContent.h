// The "game" data's progress panel under the menu interface's screens root (GameMenuContent.h):
// "ProgressPanel" with its ProgressPanel, inactive until it is opened: a box, the level label
// (kProgressLevelLabelName), the level pips' grid, the max-level line, the goal rows' grid with row
// 0 (its label, its pips' grid and its message target; the panel clones rows 1 and 2), the three
// item-slot markers with their icons, the next button and the unlock popup (picture, title and
// description over the rows, parked beside the screen: its position tween slides it in as the
// panel fills it with an unlocked item). The pip template, a box with a fill toggle, waits under an inactive holder beside
// the screens. The hub's progress panel slot names the panel. Its scripts sit in the level's shared
// assets from kProgressPanelFirstPathID on.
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

constexpr int64_t kProgressPanelFirstPathID = 480;

namespace GameProgress
{
    // The panel's box (panel units) and the depth its widgets start from: the results screen holds
    // the panel inside its own box, so the panel draws above that box and its lines.
    constexpr int32_t kPanelWidth = 600;
    constexpr int32_t kPanelHeight = 500;
    constexpr int32_t kPanelDepth = 44;
    // The level line and its pips (a centred line), the goal rows (a column from kRowsX, kRowsY), each
    // row's label at kRowLabelX and its pips a line from kRowPipsX on; a pip's box and the fill a done pip shows.
    constexpr float kLevelY = 215.0f;
    constexpr int32_t kLineWidth = 560;
    constexpr float kLevelPipsY = 165.0f;
    constexpr float kRowLabelX = 150.0f;
    constexpr int32_t kRowLabelWidth = 290;
    constexpr float kRowsX = -270.0f;
    constexpr float kRowsY = 100.0f;
    constexpr float kRowHeight = 65.0f;
    constexpr float kRowPipsX = 330.0f;
    constexpr float kPipCell = 40.0f;
    constexpr int32_t kPipSize = 28;
    constexpr int32_t kFillSize = 18;
    // The next button's centre, at the panel's foot.
    constexpr float kNextY = -205.0f;
    // The unlock popup: its box over the goal rows and item slots, above the next button; parked
    // right of the screen (kPopupParkedX) until an unlock slides it to x 0 in kPopupSlideSeconds.
    constexpr float kPopupParkedX = 700.0f;
    constexpr float kPopupY = 20.0f;
    constexpr int32_t kPopupWidth = 440;
    constexpr int32_t kPopupHeight = 330;
    constexpr float kPopupSlideSeconds = 0.35f;
    constexpr int32_t kPopupDepth = kPanelDepth + 10;
}

class GameProgressPanelContent
{
public:
    explicit GameProgressPanelContent(ContentIdentifiers& identifiers);
    GameProgressPanelContent(const GameProgressPanelContent&) = delete;
    GameProgressPanelContent& operator=(const GameProgressPanelContent&) = delete;

    bool MakeAssets() { return m_Scripts.Make(); }
    bool AddSharedAssets(SerializedFileWriter& writer) const { return m_Scripts.AddShared(writer); }
    // After the menus' level content: the panel under their screens root. It names the hub's slot
    // at the front of the hub's fields, so it runs before the screens whose slots come earlier.
    bool AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects);
    void SetFields(SerializedFileWriter& writer) const { m_Scripts.SetFields(writer); }
    // The panel's component once the level is built (for a screen that holds the panel).
    InstanceID GetPanelComponent() const { return m_Panel; }
    // The panel's object once the level is built (for the screen that places it among its own).
    GameObject* GetPanelObject() const { return m_PanelObject; }

private:
    enum Script
    {
        kGrid, kToggle, kTexture, kTween, kPanel, kScriptCount
    };

    ContentScriptSet m_Scripts;
    InstanceID m_Panel = 0;
    GameObject* m_PanelObject = nullptr;
};
