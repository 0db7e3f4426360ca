// The "effects" player data: the cube data's level0 (the two-cube scene of CubeSceneContent.h)
// whose script manager opens the game's "Game.dll". Its "Main Camera" holds the game's
// "GrayscaleEffect" (the built-in "Hidden/Effects/Grayscale" with the ramp texture
// kEffectsRampName, no ramp offset) and then its "TwirlEffect" ("Hidden/Effects/Twirl" with the
// class's defaults: radius 0.3, 50 degrees about the centre). The two script assets sit at path ids
// 2 and 3 of the global managers' assets, listed in their preload data; the ramp follows the cube
// scene's materials in "sharedassets0.assets".
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;
class Texture2D;

constexpr const char* kEffectsRampName = "Effect Ramp";
// The ramp's texel i of 256: (i, 0.85 i, 0.6 i) / 255, opaque; clamped, bilinear, no mip levels.
inline void EffectsRampTexel(int32_t i, uint8_t rgba[4])
{
    rgba[0] = uint8_t(i);
    rgba[1] = uint8_t(i * 85 / 100);
    rgba[2] = uint8_t(i * 60 / 100);
    rgba[3] = 255;
}

class EffectsSceneContent
{
public:
    explicit EffectsSceneContent(ContentIdentifiers& identifiers) : m_Identifiers(identifiers) {}
    ~EffectsSceneContent();
    EffectsSceneContent(const EffectsSceneContent&) = delete;
    EffectsSceneContent& operator=(const EffectsSceneContent&) = delete;

    // The two script assets, placed in the global managers' assets from path id firstPathID on.
    bool MakeAssets(const std::string& assetsFile, int64_t firstPathID);
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // The ramp texture into the shared assets at the path id.
    bool AddSharedAssets(SerializedFileWriter& writer, int64_t pathID);
    // The two effects on the camera, in this order.
    bool AddToCamera(GameObject& camera);
    // The effects' field values into level0's writer.
    void SetFields(SerializedFileWriter& writer) const;

private:
    ContentIdentifiers& m_Identifiers;
    Object* m_Grayscale = nullptr;
    Object* m_Twirl = nullptr;
    Texture2D* m_Ramp = nullptr;
    std::vector<std::pair<int32_t, ScriptFieldValues>> m_Fields;
};
