// The "game" data's sky: on level0 the object "Sky" with the game's SkyController (its sun object,
// start angle and sun sizes as field values), the child "Sun" tagged kSunTag with a directional
// Light of kGameSunColor (far along the sky's +x, shining along its -x, casting hard shadows), and
// the sky renderers under their fixed names (kSkyRendererName, kSkyBandRendererName) with a
// colour material each, all below the inactive root kGameSkyPrefabsObjectName: the session's
// skyPrefab, which its start-up copies. The scene's skybox is a three-colour gradient sky material
// (the built-in "Skybox/TintedGradient"), its fog on and its ambient flat. With the probes (the
// "game" fixture), beside it the sky probe "Driven.SkyProbe" (Tools/VexelPlayer/SkyProbe.h) on its own
// root, with the sky's colour keys and the run's sun as field values: it sets up the sky the
// start-up made and starts a run on its key.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Tools/VexelPlayer/SkyProbe.h"

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;
class RenderSettings;
class TagManager;
namespace Vexel
{
class Material;
}

// The scripts' path ids among the global managers' assets.
constexpr int64_t kSkyControllerScriptPathID = 46;
constexpr int64_t kSkyProbeScriptPathID = 47;
// The sky's materials in level0's shared assets, from this id on: skybox, dome, band.
constexpr int64_t kGameSkyFirstMaterialPathID = 40;

constexpr const char* kGameSunObjectName = "Sun";
constexpr const char* kGameSkyPrefabsObjectName = "SkyPrefabs";

namespace GameSky
{
    // One colour key of the sky: from its angle on, the sky (and fog) colour, and the band's colour
    // (alpha 0 hides the band). Channels are bytes, as the world's colours store them.
    struct ColourKey
    {
        float angle;
        uint8_t sky[4];
        uint8_t band[4];
    };
    constexpr ColourKey kColourKeys[] = {
        {0.0f, {40, 60, 120, 255}, {0, 0, 0, 0}},
        {20.0f, {250, 150, 70, 255}, {0, 0, 0, 0}},
        {40.0f, {90, 170, 240, 255}, {0, 0, 0, 0}},
        {90.0f, {20, 30, 60, 255}, {0, 0, 0, 0}},
    };
    // The run's sun: its start angle, its speed in degrees a second, and the fog amount (0..1).
    constexpr float kStartAngle = 12.0f;
    constexpr float kSunSpeed = 30.0f;
    constexpr float kFogAmount = 0.5f;
    constexpr float kSunIntensity = 0.8f;
    // The sky's colour (the skybox's tint and the fog's colour) until a world's keys set one: a
    // pale day blue.
    constexpr uint8_t kDaySky[4] = {150, 190, 230, 255};
    // The skybox's three colours ("Skybox/TintedGradient"), each times the sky's colour: the
    // horizon the fog's colour itself, so the fogged ground meets it unseen, deepening upward.
    const ColorRGBA kHorizonShare(1.0f, 1.0f, 1.0f, 1.0f);
    const ColorRGBA kMiddleShare(0.8f, 0.86f, 0.93f, 1.0f);
    const ColorRGBA kZenithShare(0.38f, 0.5f, 0.75f, 1.0f);
    // How far from the sky's centre (the craft) the sun stands.
    constexpr float kSunDistance = 600.0f;
    // The key the probe starts the run on (F9).
    constexpr int32_t kRunKey = 290;
}

const ColorRGBA kGameSunColor(1.0f, 0.875f, 0.625f, 1.0f);

class GameSkyContent
{
public:
    // probes: the sky probe too.
    GameSkyContent(ContentIdentifiers& identifiers, bool probes) : m_Identifiers(identifiers), m_Probes(probes) {}
    ~GameSkyContent();
    GameSkyContent(const GameSkyContent&) = delete;
    GameSkyContent& operator=(const GameSkyContent&) = delete;

    // The scripts (the controller's, and the probe's), at their ids in the assets file.
    bool MakeAssets(const std::string& assetsFile);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // The materials into level0's shared assets; the sky shader is the built-in one of this id.
    bool AddSharedAssets(SerializedFileWriter& writer, InstanceID gradientSkyShader);
    // Registers the sun's tag when the manager is the tag manager.
    void FillTags(Object& manager) const;
    // The scene's skybox.
    void FillRenderSettings(RenderSettings& settings) const;
    bool AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    // The controller's fields, its turn clips (forward and back) among them.
    void SetFields(SerializedFileWriter& writer, InstanceID forwardClip, InstanceID backwardClip) const;
    // The session's field naming the sky prefab.
    std::vector<struct ScriptFieldValue> SessionFields() const;

private:
    ContentIdentifiers& m_Identifiers;
    bool m_Probes;
    Object* m_SkyScript = nullptr;
    Object* m_ProbeScript = nullptr;
    std::vector<Vexel::Material*> m_Materials;  // skybox, dome, band
    InstanceID m_SkyComponent = 0;
    InstanceID m_ProbeComponent = 0;
    InstanceID m_SunObject = 0;
};
