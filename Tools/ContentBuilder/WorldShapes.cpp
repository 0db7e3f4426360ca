#include "Tools/ContentBuilder/WorldShapes.h"
#include <algorithm>
#include <cstring>
#include "Game/World/WorldXmlNames.h"
#include "Tools/ContentBuilder/GameCourseContent.h"
#include "Tools/ContentBuilder/GamePickupContent.h"

namespace WorldShapes
{
    const std::vector<Shape>& All()
    {
        using B = Behaviour;
        constexpr float kEdge = GameCourse::kObstacleEdge;
        constexpr const float* kRamp = GameCourse::kRampSize;
        constexpr const float* kPillar = GameCourse::kPillarSize;
        constexpr const float* kPost = GameCourse::kGatePostSize;
        constexpr float kHalf = GameCourse::kGateHalfWidth;
        // Sizes in world units; parts stand on the root's y = 0 unless they are the root. The obstacle,
        // ramp, pillar and gate keep the sizes the course's test worlds were laid out with.
        static const std::vector<Shape> shapes = {
            {"Obstacle", B::kPiece, {{"Obstacle", {kEdge, kEdge, kEdge}, {0, 0, 0}, 0, true}}, {}, {}},
            {"Ramp", B::kPiece, {{"Ramp", {kRamp[0], kRamp[1], kRamp[2]}, {0, 0, 0}, GameCourse::kRampTiltDegrees, true}}, {}, {}},
            {"Pillar", B::kPiece, {{"Pillar", {kPillar[0], kPillar[1], kPillar[2]}, {0, 0, 0}, 0, true}}, {}, {}},
            {"Gate",
             B::kPiece,
             {{"GatePostLeft", {kPost[0], kPost[1], kPost[2]}, {0, 0.5f * kPost[1], -kHalf}, 0, true},
              {"GatePostRight", {kPost[0], kPost[1], kPost[2]}, {0, 0.5f * kPost[1], kHalf}, 0, true},
              {"GateLintel", {kPost[0], kPost[0], 2.0f * kHalf + kPost[2]}, {0, kPost[1] + 0.5f * kPost[0], 0}, 0, true}},
             {},
             {}},
            {WorldXml::kEmptyGroupPrimitive, B::kPiece, {}, {}, {}},
            // An arch wide enough to fly through: 24 units between its posts, 30 high.
            {"Arch",
             B::kPiece,
             {{"ArchPostLeft", {4, 30, 6}, {0, 15, -15}, 0, true}, {"ArchPostRight", {4, 30, 6}, {0, 15, 15}, 0, true}, {"ArchBeam", {4, 5, 36}, {0, 32.5f, 0}, 0, true}},
             {},
             {}},
            // A rail along the course, low and long.
            {"LowWall", B::kPiece, {{"LowWall", {40, 6, 3}, {0, 3, 0}, 0, true}}, {}, {}},
            {"Spire", B::kPiece, {{"Spire", {2.5f, 48, 2.5f}, {0, 24, 0}, 0, true}}, {}, {}},
            // A broad panel facing the craft; the spinning pieces turn it about its upright axis.
            {"Slab", B::kPiece, {{"Slab", {3, 30, 24}, {0, 15, 0}, 0, true}}, {}, {}},
            // A wedge to fly up: its slab tilted below an upright root, so that the piece's own turn
            // keeps the slope.
            {"Wedge", B::kPiece, {{"WedgeSlab", {24, 1.5f, 16}, {0, 3.5f, 0}, 15, true}}, {}, {}},
            // A wide low mound.
            {"Mound", B::kPiece, {{"Mound", {30, 6, 30}, {0, 3, 0}, 0, true}}, {}, {}},
            // The goal ring: a frame the craft flies through, the goal trigger filling its opening.
            {"GoalRing",
             B::kGoal,
             {{"RingPostLeft", {3, 24, 3}, {0, 12, -13}, 0, true}, {"RingPostRight", {3, 24, 3}, {0, 12, 13}, 0, true}, {"RingLintel", {3, 3, 29}, {0, 25.5f, 0}, 0, true}},
             {6, 24, 23},
             {0, 12, 0}},
            // The chance-gated crate: its visual, then the extra part an unlocked item adds; touching it
            // (the root's trigger) stops the craft.
            {"ChanceCrate",
             B::kChance,
             {{"CrateVisual", {8, 8, 8}, {0, 4, 0}, 0, true}, {"CrateExtra", {4, 4, 4}, {0, 10, 0}, 0, true}},
             {12, 14, 12},
             {0, 7, 0}},
            // A beacon whose side ray scanner looks for obstacles either side of it.
            {"Beacon", B::kScanner, {{"BeaconPost", {2, 14, 2}, {0, 7, 0}, 0, true}, {"BeaconLamp", {4, 2, 4}, {0, 15, 0}, 0, false}}, {}, {}},
            {GamePickups::kPickupSpawnerPrefabName, B::kSpawner, {}, {}, {}},
        };
        return shapes;
    }

    const Shape* Find(const char* prefab)
    {
        for (const Shape& shape : All())
            if (std::strcmp(shape.prefab, prefab) == 0)
                return &shape;
        return nullptr;
    }

    bool RootIsThePart(const Shape& shape)
    {
        if (shape.parts.size() != 1 || shape.triggerSize[0] > 0.0f || !shape.parts[0].collides)
            return false;
        const float* p = shape.parts[0].position;
        return p[0] == 0.0f && p[1] == 0.0f && p[2] == 0.0f;
    }

    float GroundOffset(const Shape& shape)
    {
        float lowest = 0.0f;
        for (const Part& part : shape.parts)
            lowest = std::min(lowest, part.position[1] - 0.5f * part.size[1]);
        return -lowest;
    }
}
