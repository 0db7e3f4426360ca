// The "game" data's test world of the course: four kinds of obstacle on dense patterns, written as a
// built-in world under kCourseWorldName (BuiltInWorldXml.h writes its document). The content builder,
// the player tests and the course benchmark read the layout from here, so a test can say where each
// piece must stand without reading the document back.
#pragma once
#include <cstdint>
#include <vector>
#include "Game/World/WorldXmlNames.h"

namespace CourseWorld
{
    constexpr const char* kCourseWorldName = "CourseTest";

    // One object definition: its id, the step registry's prefab it is built from, the step event it
    // starts (empty: none), the registry's material it is drawn in, its offset from the cell and its
    // scale.
    struct Definition
    {
        const char* id;
        const char* primitive;
        const char* eventName;
        const char* material;
        float offset[3];
        float scale[3];
    };
    // Indices into kDefinitions, as the cells' "class" values.
    enum : int32_t { kObstacle = 0, kRamp = 1, kPillar = 2, kGate = 3, kPillarRow = 4, kDefinitionCount = 5 };
    constexpr Definition kDefinitions[kDefinitionCount] = {
        {"Obstacle", "Obstacle", "", "Obstacle", {0.0f, 5.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {"Ramp", "Ramp", "", WorldXml::kDefaultMaterialName, {0.0f, 1.5f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {"Pillar", "Pillar", "", WorldXml::kDefaultMaterialName, {0.0f, 12.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        // The gate starts its event when it is spawned, so it stays a piece of its own.
        {"Gate", "Gate", "GateOpen", WorldXml::kDefaultMaterialName, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        // An empty group holding three pillars side by side: a static object of child placements.
        {"PillarRow", WorldXml::kEmptyGroupPrimitive, "", WorldXml::kDefaultMaterialName, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
    };
    // The pillar row's children: the pillar at these offsets along z.
    constexpr float kPillarRowOffsets[] = {-5.0f, 0.0f, 5.0f};

    // The patterns: 0 and 1 from stage 0, 2 from stage 1, 3 drawn never and reached only as the
    // follower of pattern 1 ("NextPattern" 4).
    constexpr int32_t kPatternCount = 4;
    struct PatternTraits
    {
        int32_t minStage;
        int32_t maxStage;
        int32_t nextPattern;
        float frequency;
    };
    constexpr PatternTraits kPatterns[kPatternCount] = {{0, -1, -1, 1.0f}, {0, -1, 4, 0.5f}, {1, -1, -1, 1.0f}, {-1, -1, -1, 1.0f}};

    struct Cell
    {
        int32_t index;  // row * 64 + column
        int32_t objectIndex;
    };
    // A pattern's cells in grid order. Every pattern is dense with obstacles on every fourth row
    // (a diagonal of free lanes through them) and holds four gates; pattern 0 has obstacles only beside
    // its gates, so a frame over its block shows plain squares where the cells are.
    inline std::vector<Cell> PatternCells(int32_t pattern)
    {
        std::vector<Cell> cells;
        for (int32_t row = 0; row < 64; ++row)
            for (int32_t column = 0; column < 64; ++column)
            {
                int32_t kind = -1;
                if (row % 4 == 2 && (column + row / 4 + pattern) % 8 < 3)
                {
                    if (pattern == 0)
                        kind = kObstacle;
                    else
                        kind = (column % 3 == 0) ? kObstacle : (column % 3 == 1 ? kRamp : (pattern == 3 ? kPillarRow : kPillar));
                }
                else if (row % 32 == 16 && column % 32 == 16)
                    kind = kGate;
                if (kind >= 0)
                    cells.push_back({row * 64 + column, kind});
            }
        return cells;
    }
}
