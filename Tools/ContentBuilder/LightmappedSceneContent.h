// The "lightmapped" player data: a level0 with the "Main Camera" (perspective, at the cube scene's
// position looking along +z, cleared to kBackground) and the root "Lightmap Walker" holding
// vexel-player's "Driven.LightmapWalker", and two more scenes in the build that the walker loads
// additively, each with its own baked lightmaps (flat 4 x 4 colours, in the scene's own shared
// assets) and cubes on the built-in "Cube.fbx" whose renderers index into them. Every cube draws
// with one "Lightmapped/Baked" material of white "_Color", so it shows exactly its lightmap's
// colour once the lightmaps are merged into the active settings. The description is plain data,
// so that the player test computes what each cube shows from it.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Vector3.h"

class Object;

namespace LightmappedScene
{
    extern const char* const kWalkerGameObjectName;
    // The additive scenes, in load order: their paths in the build and the names they load by.
    inline constexpr const char* kScenePaths[2] = {"Assets/Scenes/LightmappedA.vexel", "Assets/Scenes/LightmappedB.vexel"};
    inline constexpr const char* kSceneNames[2] = {"LightmappedA", "LightmappedB"};
    // Time.frameCount of the step in which the walker loads both scenes additively, and of the one in
    // which it unloads the first again.
    constexpr int32_t kLoadFrameCount = 3;
    constexpr int32_t kUnloadFrameCount = 11;

    struct Rgb
    {
        uint8_t r, g, b;
    };
    struct BakedCube
    {
        const char* name;
        Vector3f position;
        uint16_t lightmapIndex;  // into its own scene's lightmaps
    };
    constexpr float kCubeScale = 1.0f;
    inline const Rgb kBackground = {26, 26, 26};

    // Scene A: four lightmaps and four cubes; scene B: three of each. Each cube faces the camera
    // with no rotation, so the middle of its front face is its projected centre.
    inline constexpr Rgb kSceneALightmaps[4] = {{230, 51, 26}, {51, 204, 77}, {38, 89, 230}, {242, 217, 51}};
    inline constexpr Rgb kSceneBLightmaps[3] = {{204, 77, 217}, {64, 230, 230}, {153, 102, 51}};
    inline const BakedCube kSceneACubes[4] = {{"Baked A0", Vector3f(-2.4f, 4.5f, 0.0f), 2},
                                              {"Baked A1", Vector3f(-0.8f, 4.5f, 0.0f), 0},
                                              {"Baked A2", Vector3f(0.8f, 4.5f, 0.0f), 3},
                                              {"Baked A3", Vector3f(2.4f, 4.5f, 0.0f), 1}};
    inline const BakedCube kSceneBCubes[3] = {{"Baked B0", Vector3f(-1.6f, 1.5f, 0.0f), 1},
                                              {"Baked B1", Vector3f(0.0f, 1.5f, 0.0f), 2},
                                              {"Baked B2", Vector3f(1.6f, 1.5f, 0.0f), 0}};

    // The script asset of "Driven.LightmapWalker"; the caller owns it.
    Object* MakeWalkerScript();
}
