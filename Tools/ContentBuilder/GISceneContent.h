// The "gi" player data: level0 with a floor and a wall lit as one realtime-GI system (its block
// files in the scene's GI data folder, "GI/level0" below the data folder, as the player names
// level0 by its file), a point light and a directional light that both bounce, realtime
// lightmaps on, a gradient sky as the ambient, and vexel-player's "Driven.GIProbe" on the point
// light, which changes the scene on fixed frames (kFlatAmbientFrame and after) and logs the
// system's realtime lightmap whenever it changes. The floor is drawn with "Lightmapped/Realtime"
// over its realtime lightmap; the wall has a coloured albedo and an emissive strip, both captured
// by the meta pass. The description is plain data, so that the player test solves the same
// system with the kit to know what the lightmap must hold and what the floor must show.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Lighting/GI/GIDataBlockWriters.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class GameObject;
class LightmapSettings;
class Mesh;
class Object;
class RenderSettings;

namespace GIScene
{
    // The system's texels: kFloorRows rows of the floor (y = 0, facing up, z from 0.5 on), then
    // kWallRows rows of the wall (z = kWallZ, facing -z, y from 0.5 on); kColumns texels along x
    // from -3.5, one unit apart. The atlas holds the system alone at its origin.
    constexpr int32_t kColumns = 8;
    constexpr int32_t kFloorRows = 4;
    constexpr int32_t kWallRows = 4;
    constexpr int32_t kAtlasSize = 8;
    constexpr float kWallZ = 4.0f;

    inline Hash128 MakeKey(uint64_t a, uint64_t b)
    {
        Hash128 key;
        key.u64[0] = a;
        key.u64[1] = b;
        return key;
    }
    // The system's data key (its block files' name) and input-system hash.
    inline Hash128 DataKey() { return MakeKey(0x6a1d0c5e11f00d01ull, 0x123); }
    inline Hash128 InputSystemHash() { return MakeKey(0x6a1d0c5e11f00d02ull, 0x123); }

    inline GISystemDescription MakeSystemDescription()
    {
        GISystemDescription system;
        system.systemGuid = InputSystemHash();
        system.width = kColumns;
        system.height = kFloorRows + kWallRows;
        for (int32_t row = 0; row < system.height; ++row)
            for (int32_t column = 0; column < kColumns; ++column)
            {
                const bool floor = row < kFloorRows;
                const float x = -3.5f + float(column);
                const GIKit::InputPoint point = {{x, floor ? 0.0f : 0.5f + float(row - kFloorRows), floor ? 0.5f + float(row) : kWallZ, 1.0f},
                                                 {0.0f, floor ? 1.0f : 0.0f, floor ? 0.0f : -1.0f, 0.0f}};
                system.positions.insert(system.positions.end(), point.position, point.position + 4);
                system.normals.insert(system.normals.end(), point.normal, point.normal + 4);
                system.points.push_back(point);
                system.directionality.push_back(0x80808000u);
                system.chartIds.push_back(floor ? 1u : 2u);
            }
        system.materials.push_back(MakeKey(0x6a1d0c5e11f00d03ull, 0));
        system.visibility.assign(32, 0xff);
        return system;
    }

    // The point light: white, range kPointRange, at kPointStart until Time.frameCount reaches
    // kMoveFrameCount, then at kPointMoved.
    // The floor mesh: one quad at y = 0 facing up over x in [-kColumns / 2, kColumns / 2] and z in
    // [0, kFloorRows], its first and second texture coordinates both (x + kColumns / 2) / kColumns and
    // z / kFloorRows, so that the second set puts each floor texel's centre over its point.
    constexpr float kFloorHalfWidth = 0.5f * float(kColumns);
    // The floor's colour ("_Color" of its "Lightmapped/Realtime" material).
    inline const Vector3f kFloorColor(1.0f, 1.0f, 1.0f);
    // The wall's albedo ("_Color" of the wall and the strip, "Unlit/ColorEmissive") as the bytes the
    // meta pass writes, and the strip's emission as the bytes of the GI kit's fixed point
    // (GIKit::kEmissiveFixedPointMaximum at 255): the strip covers wall row kStripRow.
    inline constexpr uint8_t kWallAlbedo[3] = {204, 102, 51};
    inline constexpr uint8_t kStripEmission[3] = {4, 2, 1};
    constexpr int32_t kStripRow = kWallRows - 1;
    constexpr float kEmissiveRange = 97.0f;
    inline ColorRGBA WallColor() { return ColorRGBA(kWallAlbedo[0] / 255.0f, kWallAlbedo[1] / 255.0f, kWallAlbedo[2] / 255.0f, 1.0f); }
    inline ColorRGBA StripEmissionColor()
    {
        return ColorRGBA(kStripEmission[0] * kEmissiveRange / 255.0f, kStripEmission[1] * kEmissiveRange / 255.0f,
                         kStripEmission[2] * kEmissiveRange / 255.0f, 1.0f);
    }
    // The render settings' sky, a "Skybox/Gradient" material, which the GI environment takes until
    // the probe drops it at kFlatAmbientFrame: then the ambient is the settings' flat sky colour.
    inline const ColorRGBA kSkyTop(0.25f, 0.45f, 0.8f, 1.0f);
    inline const ColorRGBA kSkyHorizon(0.7f, 0.7f, 0.65f, 1.0f);
    inline const ColorRGBA kSkyGround(0.3f, 0.25f, 0.2f, 1.0f);

    // The renderers of the system, in the scene mapping's order.
    enum Surface : int32_t { kFloorSurface = 0, kWallSurface = 1, kStripSurface = 2, kSurfaceCount = 3 };
    // A surface's rectangle in the system's realtime lightmap (scale xy, offset zw), and the same in
    // the atlas, which the renderers carry as their realtime lightmap scale and offset: the system
    // sits at the atlas origin.
    inline Vector4f SurfaceSTInSystem(Surface surface)
    {
        const float rows = float(kFloorRows + kWallRows);
        switch (surface)
        {
            case kFloorSurface: return Vector4f(1.0f, kFloorRows / rows, 0.0f, 0.0f);
            case kWallSurface: return Vector4f(1.0f, kWallRows / rows, 0.0f, kFloorRows / rows);
            default: return Vector4f(1.0f, 1.0f / rows, 0.0f, float(kFloorRows + kStripRow) / rows);
        }
    }
    inline Vector4f SurfaceSTInAtlas(Surface surface)
    {
        const Vector4f st = SurfaceSTInSystem(surface);
        const float width = float(kColumns) / float(kAtlasSize), height = float(kFloorRows + kWallRows) / float(kAtlasSize);
        return Vector4f(st.x * width, st.y * height, st.z * width, st.w * height);
    }

    inline const Vector3f kPointStart(-2.5f, 1.0f, 1.5f);
    inline const Vector3f kPointMoved(2.5f, 1.0f, 1.5f);
    constexpr float kPointRange = 3.0f;
    constexpr float kPointIntensity = 1.0f;
    constexpr float kPointBounce = 1.0f;
    // What the probe does by Time.frameCount: drops the sky (the ambient turns flat), moves the point
    // light, selects the wall in the GI debug view (its overlay then covers most of the screen) and
    // last turns both lights and the ambient off, so only the strip's emission is left.
    constexpr int32_t kFlatAmbientFrame = 8;
    constexpr int32_t kMoveFrameCount = 20;
    constexpr int32_t kDebugViewFrame = 30;
    constexpr int32_t kDarkFrame = 36;
    // And fetches the system's albedo debug texture (GI texture type 1) once, after the capture.
    constexpr int32_t kAlbedoFetchFrame = 12;
    // The directional light: white, no rotation (it shines along +z, onto the wall only).
    constexpr float kDirectionalIntensity = 1.0f;
    constexpr float kDirectionalBounce = 0.5f;

    inline constexpr const char* kPointLightName = "GI Point Light";
    inline constexpr const char* kDirectionalLightName = "GI Directional Light";
    // Each log line of the probe starts with this, then "frame <n> atlas <side> " and the atlas
    // texels row by row, each as eight hex digits of its 32-bit value (the M byte highest, R lowest).
    inline constexpr const char* kProbeLogPrefix = "Driven.GIProbe: ";
    // The albedo fetch's line: this, the frame, the texture's texels row by row as above and its name.
    inline constexpr const char* kAlbedoLogPrefix = "Driven.GIProbe albedo: ";

    // The script asset of "Driven.GIProbe"; the caller owns it.
    Object* MakeProbeScript();
    // The floor mesh; the caller owns it.
    Mesh* MakeFloorMesh();
    // The wall mesh: one quad at z = 0 facing -z over x in [-kColumns / 2, kColumns / 2] and y in
    // [0, 1], both texture coordinates (x + kColumns / 2) / kColumns and y; the wall is it scaled
    // kWallRows high, the strip it unscaled just in front of wall row kStripRow.
    Mesh* MakeWallMesh();
    // The sky material over the gradient sky shader (by instance id); the caller owns it.
    Object* MakeSkyMaterial(InstanceID gradientSkyShader);
    // The wall's and the strip's materials over "Unlit/ColorEmissive" (by instance id), both taking
    // part in realtime emission; the caller owns them.
    Object* MakeWallMaterial(InstanceID emissiveShader);
    Object* MakeStripMaterial(InstanceID emissiveShader);
    // Ambient from the sky material (mode skybox, intensity 1).
    void FillRenderSettings(RenderSettings& settings, Object& skyMaterial);
    // Adds the lights (the probe on the point light) and the floor and wall renderers to the level,
    // each with the system's atlas as its realtime lightmap, lists the system in the lightmap
    // settings' scene mapping with realtime lightmaps on, and writes the system's block files into
    // the GI data folder of the scene file below the data folder. The wall and the strip are the
    // wall mesh of their materials, the floor the floor mesh of the floor material.
    struct Assets
    {
        Mesh* floorMesh = nullptr;
        Mesh* wallMesh = nullptr;
        Object* floorMaterial = nullptr;
        Object* wallMaterial = nullptr;
        Object* stripMaterial = nullptr;
    };
    bool AddToLevel(const std::string& dataFolder, const char* scenePath, Object& probe, const Assets& assets, LightmapSettings& settings,
                    std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
}
