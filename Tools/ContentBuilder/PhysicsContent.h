// The physics test scenes. The character-controller scene: a craft with a CharacterController (and
// a child carrying a box collider of its own) over a floor, in lanes along +X each holding one
// obstacle: a wall, a 0.2 step, a 60 degree slope, a ceiling and a pickup trigger. The rigid-body
// corner, far from the lanes: a concave mesh-collider floor and a crate with a rigid body above it.
// The layouts are plain data that the content builder writes into the first level of its
// "physics" variant and the physics tests build in memory, so both see the same scenes.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Vector3.h"

namespace PhysicsTestScene
{
struct Box
{
    const char* name;
    float position[3];
    float size[3];
    float rotationZDegrees; // about the world Z axis
    bool trigger;
};

// The floor's top is at y = 0; lane z values are where the craft starts for each obstacle.
inline constexpr float kFloorTop = 0.0f;
inline constexpr float kWallLane = 0.0f, kStepLane = 10.0f, kSlopeLane = 20.0f, kCeilingLane = 30.0f, kPickupLane = 40.0f;
inline constexpr float kWallFace = 4.5f;      // the wall's face toward the craft, normal (-1, 0, 0)
inline constexpr float kStepTop = 0.2f;       // the step's top, from x = 1 on
inline constexpr float kCeilingBottom = 3.0f;
inline constexpr float kSlopeDegrees = 60.0f; // rising along +X from x = 2

inline constexpr Box kBoxes[] = {
    {"Floor", {0, -0.5f, 20}, {40, 1, 60}, 0, false},
    {"Wall", {5, 2, kWallLane}, {1, 4, 6}, 0, false},
    {"Step", {3, 0.1f, kStepLane}, {4, 0.2f, 3}, 0, false},
    // A 6-long, 0.2-thick plate whose upper face passes through (2, 0) at 60 degrees.
    {"Slope", {3.5866f, 2.5481f, kSlopeLane}, {6, 0.2f, 4}, kSlopeDegrees, false},
    {"Ceiling", {0, 3.25f, kCeilingLane}, {4, 0.5f, 4}, 0, false},
    {"Pickup", {3, 1, kPickupLane}, {1, 2, 1}, 0, true},
};

// The craft "Glider": a controller of default size (height 2, radius 0.3) just above the floor,
// and its child "Antenna" with a unit box collider 1 ahead of it in its path.
inline constexpr const char* kCraftName = "Glider";
inline constexpr float kCraftStart[3] = {0, 1.1f, kWallLane};
inline constexpr float kAntennaOffset[3] = {1, 0, 0};
// The rigid-body corner: a floor of kMeshFloorCells x kMeshFloorCells quads, kMeshFloorSize wide,
// in the xz plane with its top at y = 0 around kMeshFloorCentre, under a concave MeshCollider and
// with the host's script kCrateScript (which hears its collisions); the crate "Crate", a unit box
// with a Rigidbody, the same script and an AudioListener, dropped from kCrateStart.
inline constexpr const char* kMeshFloorName = "MeshFloor";
inline constexpr float kMeshFloorCentre[3] = {100, 0, 0};
inline constexpr float kMeshFloorSize = 10;
inline constexpr int kMeshFloorCells = 4;
inline constexpr const char* kCrateName = "Crate";
inline constexpr float kCrateStart[3] = {100.3f, 3, -0.2f};
inline constexpr const char* kCrateScript = "CrateWatcher";
// The 2D corner, in the 2D world: a static 10 x 1 box "Ground2D" whose top is at y = 0.5 and a unit
// box "Crate2D" with a Rigidbody2D dropped onto it, both with the script kCrateScript.
inline constexpr const char* kGround2DName = "Ground2D";
inline constexpr float kGround2DCentre[3] = {200, 0, 0};
inline constexpr const char* kCrate2DName = "Crate2D";
inline constexpr float kCrate2DStart[3] = {200.2f, 2, 0};

// A flat square grid in the xz plane, size wide in cells x cells quads, its triangles facing up.
inline void FloorGrid(float size, int cells, std::vector<Vector3f>& vertices, std::vector<uint16_t>& triangles)
{
    vertices.clear();
    triangles.clear();
    const float step = size / float(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            vertices.push_back(Vector3f(-size * 0.5f + float(x) * step, 0, -size * 0.5f + float(z) * step));
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
        {
            const uint16_t a = uint16_t(z * (cells + 1) + x), b = uint16_t(a + 1), c = uint16_t(a + cells + 1), d = uint16_t(c + 1);
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
}
} // namespace PhysicsTestScene

class GameObject;
class Mesh;
class Object;

// The scene's game objects for the first level of the "physics" variant: the boxes as game objects
// with box colliders, the craft with its controller and the antenna. They are appended to
// levelObjects, their roots to roots (the caller destroys those). False when a component is refused.
bool AddPhysicsTestScene(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
// A new floor mesh of the grid above, named "MeshFloor"; the caller deletes it.
Mesh* MakeMeshFloor();
// The rigid-body corner's game objects over the floor mesh, the floor and the crate each with a
// component of the script.
bool AddRigidbodyTestScene(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots, Mesh& floor, Object& script);
// The 2D corner's ground and crate, each with a component of the script.
bool AddPhysics2DTestScene(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots, Object& script);
