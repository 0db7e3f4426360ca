// The "game" data's world selection screen under the menu interface's screens root
// (GameMenuContent.h), over the kit atlas's box sprite and the bitmap font. "WorldSelect" holds its
// WorldSelectScreen: the backdrop on the right half (the main menu's column keeps the left), the
// world list view with its card row and the card prefab (a box with the title, the subtitle and the
// locked and new markers the card bindings fill), the placeholder card, the two arrow buttons and the two
// new-world markers, the details list (a vertical grid with its list builder and a row button whose
// caption a platform row's text fills) and the screen's buttons, each named after the handler it
// runs. The hub's worldSelectScreen slot names it. Positions are panel units, y up, a unit a pixel;
// GameWorldSelect's constants give the layout the player test touches.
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

constexpr int64_t kWorldSelectFirstPathID = 800;

namespace GameWorldSelect
{
    constexpr const char* kScreenName = "WorldSelect";
    constexpr const char* kCardName = "WorldCard";
    constexpr const char* kDetailRowName = "WorldDetailRow";
    // The card row, above the buttons; a card's box and its spacing.
    constexpr float kCardsY = 500.0f;
    constexpr int32_t kCardWidth = 560;
    constexpr int32_t kCardHeight = 200;
    // The arrow buttons beside the card, named after the screen's handlers they run.
    constexpr const char* kPreviousArrowName = "SelectPrevious";
    constexpr const char* kNextArrowName = "SelectNext";
    constexpr float kArrowX = float(kCardWidth) * 0.5f + 50.0f;
    constexpr int32_t kArrowWidth = 80;
    constexpr int32_t kArrowHeight = 120;
    // The right-hand column: the details list's first row and the step down, then the buttons.
    constexpr float kColumnX = 200.0f;
    constexpr float kDetailsY = 300.0f;
    constexpr float kRowStep = 120.0f;
    // The buttons, top down from kButtonsY, each the handler it runs and its caption.
    constexpr float kButtonsY = 60.0f;
    constexpr std::pair<const char*, const char*> kButtons[] = {
        {"AskCopyName", "Copy"}, {"ConfirmDelete", "Delete"}, {"PlaySelected", "Play"}, {"Back", "Back"}};
    constexpr int32_t kBackWidth = 420;
    constexpr int32_t kBackHeight = 1000;
    constexpr int32_t kDepth = 3;
}

class GameWorldSelectContent
{
public:
    explicit GameWorldSelectContent(ContentIdentifiers& identifiers);
    GameWorldSelectContent(const GameWorldSelectContent&) = delete;
    GameWorldSelectContent& operator=(const GameWorldSelectContent&) = delete;

    // The scripts, placed in the shared assets from kWorldSelectFirstPathID on.
    bool MakeAssets() { return m_Scripts.Make(); }
    bool AddSharedAssets(SerializedFileWriter& writer) const { return m_Scripts.AddShared(writer); }
    // After the menus' level content: the screen under the screens root and the hub's slot.
    bool AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects);
    void SetFields(SerializedFileWriter& writer) const { m_Scripts.SetFields(writer); }

private:
    enum Script { kGrid, kListBuilder, kWorldList, kWorldSelect, kScriptCount };

    ContentScriptSet m_Scripts;
};
