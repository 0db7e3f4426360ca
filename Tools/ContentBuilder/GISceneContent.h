// The "gi" player data: level0 with a floor and a wall lit as one realtime-GI system (its block
// files in the scene's GI data folder, "GI/level0" below the data folder, as the player names
// level0 by its file), a point light and a directional light that both bounce, realtime
// lightmaps on, and vexel-player's "Driven.GIProbe" on the point light, which moves it at
// kMoveFrameCount and logs the system's realtime lightmap whenever it changes. The floor is drawn
// with "Lightmapped/Realtime" over its realtime lightmap. The description is plain data, so that
// the player test solves the same system with the kit to know what the lightmap must hold and
// what the floor must show.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Lighting/GI/GIDataBlockWriters.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class GameObject;
class LightmapSettings;
class Mesh;
class Object;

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
    // The floor's and the wall's rectangles in the system's realtime lightmap (scale xy, offset zw),
    // and the same in the atlas, which the renderers carry as their realtime lightmap scale and
    // offset: the system sits at the atlas origin.
    inline Vector4f SurfaceSTInSystem(bool floor)
    {
        const float rows = float(kFloorRows + kWallRows);
        return floor ? Vector4f(1.0f, kFloorRows / rows, 0.0f, 0.0f) : Vector4f(1.0f, kWallRows / rows, 0.0f, kFloorRows / rows);
    }
    inline Vector4f SurfaceSTInAtlas(bool floor)
    {
        const Vector4f st = SurfaceSTInSystem(floor);
        const float width = float(kColumns) / float(kAtlasSize), height = float(kFloorRows + kWallRows) / float(kAtlasSize);
        return Vector4f(st.x * width, st.y * height, st.z * width, st.w * height);
    }

    inline const Vector3f kPointStart(-2.5f, 1.0f, 1.5f);
    inline const Vector3f kPointMoved(2.5f, 1.0f, 1.5f);
    constexpr float kPointRange = 3.0f;
    constexpr float kPointIntensity = 1.0f;
    constexpr float kPointBounce = 1.0f;
    constexpr int32_t kMoveFrameCount = 12;
    // The directional light: white, no rotation (it shines along +z, onto the wall only).
    constexpr float kDirectionalIntensity = 1.0f;
    constexpr float kDirectionalBounce = 0.5f;

    inline constexpr const char* kPointLightName = "GI Point Light";
    // Each log line of the probe starts with this, then "frame <n> atlas <side> " and the atlas
    // texels row by row, each as eight hex digits of its 32-bit value (the M byte highest, R lowest).
    inline constexpr const char* kProbeLogPrefix = "Driven.GIProbe: ";

    // The script asset of "Driven.GIProbe"; the caller owns it.
    Object* MakeProbeScript();
    // The floor mesh; the caller owns it.
    Mesh* MakeFloorMesh();
    // Adds the lights (the probe on the point light) and the floor and wall renderers to the level,
    // each with the system's atlas as its realtime lightmap, lists the system in the lightmap
    // settings' scene mapping with realtime lightmaps on, and writes the system's block files into
    // the GI data folder of the scene file below the data folder. The wall is a flattened cube of
    // the wall material, the floor the floor mesh of the floor material.
    bool AddToLevel(const std::string& dataFolder, const char* scenePath, Object& probe, InstanceID cubeMesh, Object& wallMaterial, Mesh& floorMesh,
                    Object& floorMaterial, LightmapSettings& settings, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
}
