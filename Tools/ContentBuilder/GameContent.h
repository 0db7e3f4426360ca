// The game's player data (the shipped "full" data, and the "game" fixture with the probes): the
// global managers name the game's script assembly "Game.dll"; the resources hold the English text
// table (kGameTextAssetName, written from the game's one key table, Game/Core/TextKeys.h); level0
// holds the game session ("GameSession" with the script GameSession) beside it the platform
// services (kPlatformServicesObjectName with IosPlatformServices, script at
// kPlatformServicesScriptPathID) and the menu root (kMenuRootObjectName with MenuHub) with its
// active main menu screen; the session's analytics prefab (kAnalyticsPrefabName, below the inactive
// root kSessionPrefabsObjectName, copied only while analytics are on) and its sun angles
// (SessionFields); the input axes come from GameInputContent.h. The resources also hold the
// built-in worlds (WorldContent.h); the menu interface over the widget kit comes from
// GameMenuContent.h. With the probes, level0 also holds the session probe "Driven.SessionProbe"
// (Tools/VexelPlayer/SessionProbe.h) on its own root, the worlds' probe and the menu probe.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/ContentBuilder/GameRunHudContent.h"
#include "Tools/ContentBuilder/GameProgressPanelContent.h"
#include "Tools/ContentBuilder/GameMainMenuContent.h"
#include "Tools/ContentBuilder/GameLeaderboardContent.h"
#include "Tools/ContentBuilder/GameWorldSelectContent.h"
#include "Tools/ContentBuilder/GameResultsContent.h"
#include "Tools/ContentBuilder/GameLoadoutContent.h"
#include "Tools/ContentBuilder/GameSettingsContent.h"
#include "Tools/ContentBuilder/WorldContent.h"

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;

extern const char* const kGameSessionObjectName;
extern const char* const kPlatformServicesObjectName;
constexpr int64_t kPlatformServicesScriptPathID = 60;
constexpr int64_t kSessionProbeScriptPathID = 45;
constexpr const char* kSessionPrefabsObjectName = "SessionPrefabs";
constexpr const char* kAnalyticsPrefabName = "Analytics";

namespace GameSessionScene
{
    // The sun's z angle at a run's start and at sunset: the built-in worlds' start elevation (and
    // the world data's default), and the far horizon. With both at 0 the sun would count as set from
    // the first frame and the sun's progress would divide by zero.
    constexpr float kSunStartAngle = 60.0f;
    constexpr float kSunEndAngle = 180.0f;
}

// The text table document of the game's texts, in the table's dialect, characters escaped.
std::string GameTextTableDocument();

class GameContent
{
public:
    // probes: the "game" fixture's probes too; laneWall: the "game-wall" data's main world 1 (WorldContent).
    GameContent(ContentIdentifiers& identifiers, bool probes, LaneWall::Mode laneWall)
        : m_Identifiers(identifiers), m_Probes(probes), m_Worlds(identifiers, laneWall, probes), m_Menus(identifiers, probes), m_RunHud(identifiers), m_ProgressPanel(identifiers), m_MainMenu(identifiers), m_Results(identifiers), m_Loadout(identifiers), m_Leaderboard(identifiers), m_Settings(identifiers), m_WorldSelect(identifiers)
    {
    }
    ~GameContent();
    GameContent(const GameContent&) = delete;
    GameContent& operator=(const GameContent&) = delete;

    // The scripts and the text asset, placed in the global managers' assets from firstPathID on.
    bool MakeAssets(const std::string& assetsFile, int64_t firstPathID);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // When the object is the resource manager: lists the text table under its path. False otherwise.
    bool FillResources(Object& manager) const;
    // The menus' scripts and atlas among the level's shared assets, and their components' field values.
    bool AddSharedAssets(SerializedFileWriter& writer);
    void SetFields(SerializedFileWriter& writer) const;
    // The craft prefab's decal projectors for the loadout's pickers, before SetFields.
    void SetDecalProjectors(InstanceID slotA, InstanceID slotB) { m_Loadout.SetDecalProjectors(slotA, slotB); }
    // The session and the menu root; new roots are appended to roots (the caller destroys them).
    bool AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    // The session's own scene values: the analytics prefab and the sun angles.
    std::vector<struct ScriptFieldValue> SessionFields() const;

private:
    ContentIdentifiers& m_Identifiers;
    bool m_Probes;
    Object* m_SessionScript = nullptr;
    Object* m_MenuHubScript = nullptr;
    Object* m_ServicesScript = nullptr;
    Object* m_Texts = nullptr;
    Object* m_ProbeScript = nullptr;
    InstanceID m_AnalyticsPrefab = 0;
    WorldContent m_Worlds;  // the built-in worlds, after the assets above
    GameMenuContent m_Menus;  // the menu interface below the root (GameMenuContent.h)
    // RunHudScreen: the in-run display under the menus' panel (GameRunHudContent.h).
    GameRunHudContent m_RunHud;
    GameProgressPanelContent m_ProgressPanel;  // the progress panel under the menus' screens (GameProgressPanelContent.h)
    GameMainMenuContent m_MainMenu;  // the main menu and the share menu under the menus' screens (GameMainMenuContent.h)
    GameResultsContent m_Results;  // the results screen under the menus' screens (GameResultsContent.h)
    GameLoadoutContent m_Loadout;  // the loadout screen in the hub's secondary slot (GameLoadoutContent.h)
    GameLeaderboardContent m_Leaderboard;  // the leaderboard screen and its opener (GameLeaderboardContent.h)
    GameSettingsContent m_Settings;  // the settings screen under the menus' screens (GameSettingsContent.h)
    GameWorldSelectContent m_WorldSelect;  // the world selection screen under the menus' screens (GameWorldSelectContent.h)
};
