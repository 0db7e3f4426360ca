// The "game" data's screen: on level0 the object kScreenControllerObjectName, tagged
// kScreenControllerTag, with the game's ScreenController, below the inactive root
// kScreenPrefabsObjectName: the session's startupPrefab, which its start-up copies once the
// controls are defined (the controller's Update reads their buttons) and then finds by its tag;
// the root kScreenTintObjectName with the ScreenTintOverlay, active so that it registers at its
// Awake; and with the probes (the "game" fixture) the screen probe "Driven.ScreenProbe"
// (Tools/VexelPlayer/ScreenProbe.h) on its own root, which finds the controller the start-up made
// and checks the overlay on GameScreen::kTintCheckFrame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;

// The game's two scripts in level0's shared assets; the probe's among the global managers' assets.
constexpr int64_t kScreenControllerScriptPathID = 60;
constexpr int64_t kScreenTintScriptPathID = 61;
constexpr int64_t kScreenProbeScriptPathID = 48;

constexpr const char* kScreenControllerObjectName = "ScreenController";
constexpr const char* kScreenTintObjectName = "ScreenTint";
constexpr const char* kScreenPrefabsObjectName = "ScreenPrefabs";

namespace GameScreen
{
    // The repaint in which the probe runs the overlay's two passes: after the run-start flash
    // (hold and fade, 1.5 s at 30 frames a second) of a run started on frame 9 (the frame after
    // the start-up's menu state, when the sky and the screen controller are up) has gone.
    constexpr int32_t kTintCheckFrame = 60;
}

class GameScreenContent
{
public:
    // probes: the screen probe too.
    GameScreenContent(ContentIdentifiers& identifiers, bool probes) : m_Identifiers(identifiers), m_Probes(probes) {}
    ~GameScreenContent();
    GameScreenContent(const GameScreenContent&) = delete;
    GameScreenContent& operator=(const GameScreenContent&) = delete;

    bool MakeAssets(const std::string& assetsFile);
    // The probe's script.
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // The controller's and the overlay's scripts.
    void AddSharedAssets(SerializedFileWriter& writer) const;
    // When the manager is the tag manager: takes the controller's tag from it (registered when missing).
    void FillTags(Object& manager);
    bool AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    void SetFields(SerializedFileWriter& writer) const;
    // The session's field naming the start-up prefab (the controller).
    std::vector<struct ScriptFieldValue> SessionFields() const;

private:
    ContentIdentifiers& m_Identifiers;
    bool m_Probes;
    Object* m_ScreenScript = nullptr;
    Object* m_TintScript = nullptr;
    Object* m_ProbeScript = nullptr;
    InstanceID m_ProbeComponent = 0;
    InstanceID m_ScreenComponent = 0;
    int m_Tag = -1;
};
