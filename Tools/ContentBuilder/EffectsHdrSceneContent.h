// The "effects-hdr" player data: level0 holds the effects-fog data's scene (EffectsFogSceneContent.h:
// the camera, the floor, three boxes and the sun anchor, without its fog) and a bright box whose
// "Unlit/Color" colour lies above 1. The "Main Camera" renders in high dynamic range and holds the
// game's "BloomEffect" (threshold kBloomThreshold, the class's other defaults: quality 1, two
// steps of spread 2.5, intensity 0.5, blend pass 1, no flares) and then its "TonemappingEffect"
// (the class's defaults: mode 3, exposure 1.5). The two script assets sit at path ids 2 and 3 of
// the global managers' assets, listed in their preload data; the materials at path ids 2 on of
// "sharedassets0.assets"; its quality levels have no multisampling. The description is plain
// data, so that the player tests compute the frame they expect from it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/EffectsFogSceneContent.h"

class QualitySettings;

namespace EffectsHdrScene
{
    // Straight ahead of the camera, whose position lies within its width and height: only its near
    // face shows, an upright rectangle on screen.
    inline const EffectsFogScene::Box kBrightBox = {"Bright Box", "Bright Box Material", Vector3f(0.0f, 2.0f, 10.0f), Vector3f(1.0f, 1.0f, 1.0f),
                                                    ColorRGBA(4.0f, 3.2f, 1.6f, 1.0f)};
    // Only the bright box exceeds it.
    constexpr float kBloomThreshold = 1.0f;
}

class EffectsHdrSceneContent
{
public:
    explicit EffectsHdrSceneContent(ContentIdentifiers& identifiers) : m_Identifiers(identifiers) {}
    ~EffectsHdrSceneContent();
    EffectsHdrSceneContent(const EffectsHdrSceneContent&) = delete;
    EffectsHdrSceneContent& operator=(const EffectsHdrSceneContent&) = delete;

    // The two script assets, placed in the global managers' assets from path id firstPathID on.
    bool MakeAssets(const std::string& assetsFile, int64_t firstPathID);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // The boxes' materials, the bright one last, into the shared assets from the path id on.
    bool AddSharedAssets(SerializedFileWriter& writer, int64_t firstPathID, InstanceID unlitColorShader);
    // The scene and the bright box (roots); the camera in HDR with its two effects.
    bool AddToLevel(GameObject& camera, InstanceID cubeMesh, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
    // Every quality level without multisampling, under which the forward path renders in HDR.
    static void FillQualitySettings(QualitySettings& settings);
    // The effects' field values into level0's writer.
    void SetFields(SerializedFileWriter& writer) const;

private:
    ContentIdentifiers& m_Identifiers;
    Object* m_Bloom = nullptr;
    Object* m_Tonemapping = nullptr;
    std::vector<Vexel::Material*> m_Materials;
    std::vector<std::pair<int32_t, ScriptFieldValues>> m_Fields;
};
