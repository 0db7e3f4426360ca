// The "game" data's leaderboard screen under the menu interface's screens root (GameMenuContent.h),
// over the kit atlas's box sprite and the bitmap font: "Leaderboard" holds its LeaderboardScreen,
// a backdrop, the back button and the world's title with the time left beside it, the board row
// (the two board arrows around the board's title), the day row (the two day buttons around the
// date), the status line, and the list panel with the score list (a vertical grid with its list
// builder and a row template: a tappable row of the rank, player and score labels over a mark
// sprite whose kit button shows the highlight colour when disabled). The main menu gets the
// opener, a button below its backdrop. The screen is shown in the scene so that its set-up
// hooks the buttons at load; the hub's Init hides it. Its scripts sit in the level's shared assets
// from kLeaderboardFirstPathID on. Positions are panel units, y up, a unit a pixel; GameLeaderboard's
// constants give the layout the player test draws.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/ContentBuilder/ContentScriptSet.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

class ContentIdentifiers;
class GameMenuContent;
class GameObject;
class Object;
class SerializedFileWriter;

constexpr int64_t kLeaderboardFirstPathID = 850;

namespace GameLeaderboard
{
    constexpr const char* kScreenName = "Leaderboard";
    constexpr const char* kOpenButtonName = "MainMenuDailyBoard";
    constexpr const char* kOpenCaption = "Daily board";
    // The opener on the main menu, below its backdrop on the left (the news column holds the right
    // half of the backdrop).
    constexpr float kOpenX = -100.0f;
    constexpr float kOpenY = -590.0f;
    // The backdrop (box colour), centred.
    constexpr int32_t kBackWidth = 660;
    constexpr int32_t kBackHeight = 1320;
    constexpr int32_t kDepth = 50;
    // The three button rows' left and right buttons (GameMenu's button size) and their middle labels.
    constexpr float kButtonX = 230.0f;
    constexpr float kTopY = 615.0f;
    constexpr float kBoardY = 515.0f;
    constexpr float kDayY = 425.0f;
    constexpr float kTitleX = 20.0f;
    constexpr int32_t kTitleWidth = 260;
    constexpr float kTimeLeftX = 250.0f;
    constexpr int32_t kTimeLeftWidth = 150;
    constexpr int32_t kMiddleWidth = 240;
    constexpr float kStatusY = 370.0f;
    constexpr int32_t kStatusWidth = 500;
    // The list: its first row's centre, the step down (the grid's cell height), the rows' mark
    // and the three columns (centre x, width).
    constexpr float kListY = 350.0f;
    constexpr float kRowStep = 20.0f;
    constexpr int32_t kRowWidth = 600;
    constexpr int32_t kMarkHeight = 18;
    constexpr float kRankX = -250.0f;
    constexpr int32_t kRankWidth = 80;
    constexpr float kPlayerX = -60.0f;
    constexpr int32_t kPlayerWidth = 240;
    constexpr float kScoreX = 190.0f;
    constexpr int32_t kScoreWidth = 180;
    // The mark of the local player's row.
    constexpr ColorRGBA kHighlightColour(0.85f, 0.62f, 0.18f, 1.0f);
}

class GameLeaderboardContent
{
public:
    explicit GameLeaderboardContent(ContentIdentifiers& identifiers);
    GameLeaderboardContent(const GameLeaderboardContent&) = delete;
    GameLeaderboardContent& operator=(const GameLeaderboardContent&) = delete;

    bool MakeAssets() { return m_Scripts.Make(); }
    bool AddSharedAssets(SerializedFileWriter& writer) const { return m_Scripts.AddShared(writer); }
    // After the main menu's level content (its screen holds the opener): the screen under the
    // screens root.
    bool AddToFirstLevel(GameMenuContent& menus, std::vector<GameObject*>& levelObjects);
    void SetFields(SerializedFileWriter& writer) const { m_Scripts.SetFields(writer); }

private:
    enum Script
    {
        kGrid, kButton, kListBuilder, kScreen, kScriptCount
    };

    ContentScriptSet m_Scripts;
};
