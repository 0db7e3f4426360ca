// The "game" data's sound: "sharedassets0.resource", one PCM16 sound bank per clip of
// GameSound::kClips (each a sine of kToneAmplitude, a whole number of cycles long so that it
// loops cleanly) at 16-byte aligned offsets, and an AudioClip for each in level0's shared assets;
// on level0 the root kSoundPlayerObjectName with the game's SoundPlayer, its fields the clips
// (menu and run music, the intro one-shot, the arrival sting, three region tracks and the special
// track) and the player's numbers, below the inactive root kSoundPrefabsObjectName: the session's
// soundPlayerPrefab, which its start-up copies, and the session's craft catalogue (one craft whose
// special sound is the arrival sting). An AudioListener and a silent AudioSource (not playing on
// awake) on the main camera, the session's camera root, and with the probes (the "game" fixture)
// the sound probe "Driven.SoundProbe" (Tools/VexelPlayer/SoundProbe.h) on its own root, which logs
// the sound player the start-up made.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class AudioClip;
class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;

// The player's script and the clips (from the next id on) in level0's shared assets; the probe's
// among the global managers' assets.
constexpr int64_t kSoundPlayerScriptPathID = 62;
constexpr int64_t kSoundProbeScriptPathID = 49;
constexpr int64_t kWorldThemeFirstPathID = 1150;
constexpr int64_t kTurnClipFirstPathID = 1160;

constexpr const char* kSoundPlayerObjectName = "SoundPlayer";
constexpr const char* kSoundPrefabsObjectName = "SoundPrefabs";
// The name of the start-up's copy of the player prefab.
constexpr const char* kSoundPlayerCopyName = "SoundPlayer(Clone)";

namespace GameSound
{
    constexpr uint32_t kRate = 48000;
    constexpr float kToneAmplitude = 0.25f;
    struct Clip
    {
        const char* name;
        uint32_t cycles;  // of the tone over the clip
        uint32_t frames;
    };
    constexpr Clip kClips[] = {
        {"MenuMusic", 660, 96000}, {"RunMusic", 784, 96000}, {"IntroChime", 130, 12000}, {"ArrivalSting", 330, 24000},
        {"RegionTrackA", 220, 48000}, {"RegionTrackB", 247, 48000}, {"RegionTrackC", 277, 48000}, {"SunsetTrack", 440, 48000},
        {"DunesTheme", 349, 96000}, {"GlacierTheme", 523, 96000}, {"SunForward", 500, 24000}, {"SunBackward", 400, 24000},
    };
    // After the sunset track, main worlds 2 and 3's own music, which the step registry lists under
    // the worlds' music names (BuiltInWorldDesign.h); then the sky's two turn clips, the sun's turn
    // forward (its sunrise turn at each run's start) and back, half a second each.
    enum ClipIndex { kMenuMusic, kRunMusic, kIntroChime, kArrivalSting, kFirstRegionTrack, kRegionTrackCount = 3, kSunsetTrack = 7, kFirstWorldTheme = 8,
                     kWorldThemeCount = 2, kSunForward = 10, kSunBackward = 11 };
    constexpr int32_t kSubdivisionCount = 4;
    // The craft catalogue's one entry, named after the craft prefab; its special sound is kArrivalSting.
    constexpr const char* kCatalogueCraftName = "Craft";
    // The sun's angle past which the sunset track takes over the run's music: dusk, where the built-in
    // worlds' sky keys turn to the evening colours.
    constexpr float kSunsetThreshold = 150.0f;
}

class GameSoundContent
{
public:
    // probes: the sound probe too.
    GameSoundContent(ContentIdentifiers& identifiers, bool probes) : m_Identifiers(identifiers), m_Probes(probes) {}
    ~GameSoundContent();
    GameSoundContent(const GameSoundContent&) = delete;
    GameSoundContent& operator=(const GameSoundContent&) = delete;

    bool MakeAssets(const std::string& assetsFile);
    // The probe's script.
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // Writes the resource file into the folder; the player's script and the clips into the shared assets.
    bool AddSharedAssets(SerializedFileWriter& writer, const std::string& folder);
    bool AddToFirstLevel(GameObject& camera, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    void SetFields(SerializedFileWriter& writer) const;
    // The session's fields naming the player prefab, the craft catalogue and the death music's clip.
    std::vector<struct ScriptFieldValue> SessionFields() const;
    // The clip the step registry lists for the step world's sound step (0 before MakeAssets).
    InstanceID StepSoundClip() const;
    // The main worlds' music clips, in world order (empty before MakeAssets).
    std::vector<InstanceID> WorldThemeClips() const;
    // The sky's turn clips, forward and back (0 before MakeAssets).
    InstanceID TurnClip(bool forward) const;

private:
    ContentIdentifiers& m_Identifiers;
    bool m_Probes;
    Object* m_PlayerScript = nullptr;
    Object* m_ProbeScript = nullptr;
    std::vector<AudioClip*> m_Clips;
    InstanceID m_PlayerComponent = 0;
};
