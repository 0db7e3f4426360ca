// The "game" data's main menu and share menu under the menu interface's screens root
// (GameMenuContent.h), over the kit atlas's box sprite and the bitmap font. "MainMenu" holds its
// MainMenuScreen: the backdrop, the title, the menu list (a vertical grid with its list builder and
// an entry button template whose caption the entries' text fills; the list is also the list
// holder), the quit button below it (the extra button), the info line, the news panel right of
// the centre line with its status label and list (rows of a title, a summary and a date), the loading panel (a full-screen backdrop without a collider, so taps
// reach the menu under it, with its text and an alpha tween) and kMainMenuEnteredObject, which
// plays that tween when the menu proper opens, fading the loading panel out; the hub's
// kMenuLeaveMenusName and kMenuEnterMenusName objects under it move it off the screen when the
// menus are left and back when they return. "ShareMenu" holds
// its ShareMenuScreen in a panel of its own, faded in and out by its one alpha tween, with the
// share button. The hub's mainMenuScreen and shareScreen slots name them. Positions are panel
// units, y up, a unit a pixel; GameMainMenu's constants give the layout the player test draws.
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

constexpr int64_t kMainMenuFirstPathID = 520;

namespace GameMainMenu
{
    constexpr const char* kScreenName = "MainMenu";
    constexpr const char* kShareScreenName = "ShareMenu";
    constexpr const char* kEntryTemplateName = "MainMenuEntry";
    constexpr const char* kQuitCaption = "Quit";
    // The backdrop (box colour, depth 1), centred.
    constexpr int32_t kBackWidth = 600;
    constexpr int32_t kBackHeight = 1000;
    // The menu's column: the title, the list's entries and the quit button (GameMenu's button
    // size) and the info line, on the left of the centre line, which the in-run display's
    // pause controls take.
    constexpr float kColumnX = -195.0f;
    constexpr int32_t kColumnWidth = 180;
    constexpr float kTitleY = 400.0f;
    constexpr int32_t kMenuLineWidth = 560;
    // The list's first entry and the step down to the next (the grid's cell height).
    constexpr float kListY = 240.0f;
    constexpr float kEntryStep = 120.0f;
    constexpr int32_t kEntryCount = 4;
    constexpr float kQuitY = kListY - kEntryStep * float(kEntryCount);
    constexpr float kInfoY = -340.0f;
    constexpr int32_t kLabelHeight = 40;  // GameMenuContent::AddLabel's
    // The loading panel's backdrop covers the screen (the camera's view is 2 x 667 units high);
    // its text sits at its centre.
    constexpr int32_t kLoadingWidth = 1600;
    constexpr int32_t kLoadingHeight = 1400;
    constexpr float kLoadingFadeSeconds = 0.25f;
    // The news panel's column, its status label and its rows (the list's first row and the step
    // to the next, the grid's cell height); a row's three lines from its centre.
    constexpr float kNewsX = 165.0f;
    constexpr float kNewsStatusY = 420.0f;
    constexpr float kNewsListY = 320.0f;
    constexpr float kNewsRowStep = 140.0f;
    constexpr int32_t kNewsRowWidth = 250;
    constexpr int32_t kNewsRowHeight = 130;
    constexpr int32_t kNewsLineCount = 3;
    constexpr float kNewsLineY[kNewsLineCount] = {40.0f, 0.0f, -40.0f};
    // Where the menu waits while the menus are left (below the camera's view).
    constexpr float kAwayY = -4000.0f;
    // The share menu: its box and button, low on the right of the screen.
    // The share menu fades in over the foot of the progress panel's unlock popup, in a panel
    // drawn above the menus' (kSharePanelDepth), clear of the panel's next button.
    constexpr float kShareX = 0.0f;
    constexpr float kShareY = -100.0f;
    constexpr int32_t kShareWidth = 300;
    constexpr int32_t kShareHeight = 84;
    constexpr int32_t kShareButtonWidth = 180;
    constexpr int32_t kShareButtonHeight = 64;
    constexpr int32_t kSharePanelDepth = 1;
    constexpr float kShareFadeSeconds = 0.3f;
}

class GameMainMenuContent
{
public:
    explicit GameMainMenuContent(ContentIdentifiers& identifiers);
    GameMainMenuContent(const GameMainMenuContent&) = delete;
    GameMainMenuContent& operator=(const GameMainMenuContent&) = delete;

    // The scripts, placed in the shared assets from kMainMenuFirstPathID on.
    bool MakeAssets() { return m_Scripts.Make(); }
    bool AddSharedAssets(SerializedFileWriter& writer) const { return m_Scripts.AddShared(writer); }
    // After the menus' level content: both screens under their screens root and the hub's slots.
    bool AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects);
    void SetFields(SerializedFileWriter& writer) const { m_Scripts.SetFields(writer); }

private:
    enum Script { kGrid, kTween, kPlayTween, kPanel, kListBuilder, kMainMenu, kShareMenu, kScriptCount };
    bool AddMainMenu(GameMenuContent& menus, std::vector<GameObject*>& levelObjects);
    bool AddShareMenu(GameMenuContent& menus, std::vector<GameObject*>& levelObjects);

    ContentScriptSet m_Scripts;
};
