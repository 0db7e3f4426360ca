// The character-controller test scene: a craft with a CharacterController (and a child carrying a
// box collider of its own) over a floor, in lanes along +X each holding one obstacle: a wall, a
// 0.2 step, a 60 degree slope, a ceiling and a pickup trigger. The layout is plain data that the
// content builder writes into the first level of its "physics" variant and the physics tests build in
// memory, so both see the same scene.
#pragma once
#include <cstdint>
#include <vector>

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
} // namespace PhysicsTestScene

class GameObject;

// The scene's game objects for the first level of the "physics" variant: the boxes as game objects
// with box colliders, the craft with its controller and the antenna. They are appended to
// levelObjects, their roots to roots (the caller destroys those). False when a component is refused.
bool AddPhysicsTestScene(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots);
