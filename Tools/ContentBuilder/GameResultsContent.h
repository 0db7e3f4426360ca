// The "game" data's results screen under the menu interface's screens root (GameMenuContent.h):
// kMenuResultsScreenName with its ResultsScreen, hidden by the hub's start until a run is over,
// over the kit atlas's box sprite and the bitmap font: a box behind the cause, the score
// (kResultsScoreLabelName), the new-best, statistics, message and time-left lines, the level-five
// marker, and the six buttons in three rows (replay and menu by their fixed names, leaderboard and
// share, view mode and touch steering with their setting labels). The statistics and message lines
// answer the menu root's message. It holds the menu root's progress panel, placed inside its box
// between the lines and the level-five marker, shown when the sequence opens it. The hub's results slot
// names it. Its scripts sit in the level's shared assets from kResultsFirstPathID on. Positions
// are in panel units, y up, drawn above the in-run display, which the screen's backdrop covers.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Game/Menus/ResultsScreen.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/ContentBuilder/ContentScriptSet.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

class ContentIdentifiers;
class GameMenuContent;
class GameObject;
class Object;
class SerializedFileWriter;

constexpr int64_t kResultsFirstPathID = 540;

namespace GameResults
{
    // The box behind the screen, its lines (centre y, width) and the button grid's cells.
    constexpr int32_t kBoxWidth = 640;
    constexpr int32_t kBoxHeight = 1300;
    constexpr int32_t kBoxDepth = 40;
    // Behind the box, over the in-run display and the world: a backdrop wider than the screen in
    // either orientation, so that the results replace the run on screen.
    constexpr int32_t kBackdropWidth = 2400;
    constexpr int32_t kBackdropHeight = 1400;
    constexpr int32_t kBackdropDepth = kBoxDepth - 1;
    constexpr ColorRGBA kBackdropColour(0.08f, 0.1f, 0.15f, 1.0f);
    constexpr int32_t kLineWidth = 560;
    constexpr float kCauseY = 600.0f;
    constexpr float kScoreY = 540.0f;
    constexpr float kNewBestY = 480.0f;
    constexpr float kStatsY = 420.0f;
    constexpr float kMessageY = 360.0f;
    constexpr float kTimeLeftY = 300.0f;
    constexpr float kPanelY = 0.0f;
    constexpr float kLevelFiveY = -300.0f;
    constexpr int32_t kLevelFiveSize = 60;
    constexpr float kButtonColumnX[2] = {-110.0f, 110.0f};
    constexpr float kButtonRowY[3] = {-390.0f, -490.0f, -590.0f};
    constexpr int32_t kButtonDepth = 42;
    // The buttons by row and column: replay, menu; leaderboard, share; view mode, touch steering.
    constexpr const char* kButtonNames[6] = {kResultsReplayButtonName, kResultsMenuButtonName, "ResultsLeaderboard", "ResultsShare", "ResultsView", "ResultsTouch"};
    constexpr const char* kButtonCaptions[6] = {"Replay", "Menu", "Scores", "Share", "", ""};
}

class GameResultsContent
{
public:
    explicit GameResultsContent(ContentIdentifiers& identifiers);
    GameResultsContent(const GameResultsContent&) = delete;
    GameResultsContent& operator=(const GameResultsContent&) = delete;

    bool MakeAssets() { return m_Scripts.Make(); }
    bool AddSharedAssets(SerializedFileWriter& writer) const { return m_Scripts.AddShared(writer); }
    // After the menus' and the progress panel's level content: the screen under the screens root,
    // holding the panel (its component and its object, which moves under the screen); its slot on the hub.
    bool AddToFirstLevel(GameMenuContent& menus, InstanceID progressPanel, GameObject* panelObject, std::vector<GameObject*>& levelObjects);
    void SetFields(SerializedFileWriter& writer) const { m_Scripts.SetFields(writer); }

private:
    enum Script
    {
        kListener, kScreen, kScriptCount
    };

    ContentScriptSet m_Scripts;
};
