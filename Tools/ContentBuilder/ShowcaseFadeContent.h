// The particles corner's "Fade" row: four one-particle systems that show the modules of a
// particle's life, each held still at its own age by vexel-player's Driven.ParticlePoser on their
// parent. Every system draws its particle with colour over lifetime (red to blue), size over
// lifetime (0.5 to 1 times the start size 1), rotation over lifetime (kDegreesPerSecond) and a
// 2 × 2 whole-sheet animation (frame over time 0 to 1, one cycle) over the builder's
// "Particle Sheet", a View billboard of "Sprites/Default". The poser simulates system k by
// kPoseTimes[k] with a restart on its first frame, which leaves it paused at age fraction
// kPoseTimes[k] / kLifetime, in sheet frame k. The layout is plain data the player tests compute
// their expectations from.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Vector3.h"

class ContentIdentifiers;
class GameObject;
class Object;
class SerializedFileWriter;
class Texture2D;
namespace Vexel
{
class Material;
}

namespace ShowcaseFade
{
    constexpr const char* kRowName = "Fade";
    // The row's parent, from the particles corner; the systems stand along x below it.
    inline const Vector3f kRowPosition(0.0f, -2.5f, 0.0f);
    constexpr int kSystemCount = 4;
    inline const char* const kSystemNames[kSystemCount] = {"Fade 1", "Fade 2", "Fade 3", "Fade 4"};
    constexpr float kSystemX[kSystemCount] = {-2.25f, -0.75f, 0.75f, 2.25f};
    constexpr float kPoseTimes[kSystemCount] = {0.5f, 1.5f, 2.5f, 3.5f};
    constexpr float kLifetime = 4.0f;
    constexpr float kLength = 5.0f;
    constexpr float kDegreesPerSecond = 22.5f;
    // Size over lifetime runs from kSizeFrom to kSizeTo; colour over lifetime from kFrom to kTo.
    constexpr float kSizeFrom = 0.5f, kSizeTo = 1.0f;
    constexpr uint8_t kFrom[4] = {255, 0, 0, 255};
    constexpr uint8_t kTo[4] = {0, 0, 255, 255};

    // The sheet: kSheetSize texels square, 2 × 2 flat tiles. Tile k is sheet frame k: frames run
    // along a row from texel column 0 and rows from the texture's last texel row (texture
    // coordinate v = 1) down.
    constexpr const char* kSheetTextureName = "Particle Sheet";
    constexpr const char* kSheetMaterialName = "Particle Sheet Material";
    constexpr int kSheetSize = 16;
    constexpr int kSheetTiles = 2;
    constexpr uint8_t kTileColors[4][4] = {{255, 255, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    // The sheet frame of texel (x, y), y counted from the texture data's first row.
    constexpr int TileOfTexel(int x, int y)
    {
        const int half = kSheetSize / kSheetTiles;
        return (kSheetTiles - 1 - y / half) * kSheetTiles + x / half;
    }

    constexpr const char* kPoserScriptClass = "ParticlePoser";
    // Among the shared assets, past the corner's particle material.
    constexpr int64_t kSheetTexturePathID = 760;
    constexpr int64_t kSheetMaterialPathID = 761;
}

// Builds the row: the sheet texture and material among the shared assets, the poser's script, and
// the row below the corner's parent.
class ShowcaseFadeContent
{
public:
    ~ShowcaseFadeContent();
    // The poser's script asset ("DrivenScripts.dll"), appended to assets.
    bool MakeScript(std::vector<Object*>& assets);
    Object* GetScript() const { return m_Script; }
    // Writes the sheet texture and its material.
    bool AddAssets(SerializedFileWriter& writer, ContentIdentifiers& identifiers);
    // The row at corner + kRowPosition as a root of the first level; false when a component could
    // not be added.
    bool AddToFirstLevel(const Vector3f& corner, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);

private:
    Object* m_Script = nullptr;
    Texture2D* m_Texture = nullptr;
    Vexel::Material* m_Material = nullptr;
};
