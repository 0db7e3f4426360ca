// The "game" data's test world of the craft's run: one pattern on every block holding, in the
// craft's lane (the line z = 0 it starts on), a row of coins and then a wall across it, and
// beside the lane a ramp and a beacon (the pillar with a particle system, which the world's
// preparation primes). Written as a built-in world under kCraftWorldName beside the course's
// (BuiltInWorldXml.h writes its document with the course world's definitions and cells), so the
// craft's run probe, its pilot script and its player test read the layout from here.
#pragma once
#include <cstdint>
#include <vector>
#include "Game/World/WorldXmlNames.h"
#include "Tools/ContentBuilder/CourseWorld.h"
#include "Tools/ContentBuilder/GamePickupContent.h"

namespace CraftWorld
{
    constexpr const char* kCraftWorldName = "CraftTest";

    // Indices into kDefinitions, as the cells' "class" values. Column 0's cell centre is 7.5 units
    // off the lane, so the lane's pieces are moved back onto it.
    enum : int32_t { kWall = 0, kCoin = 1, kRamp = 2, kBeacon = 3, kDefinitionCount = 4 };
    constexpr float kLaneOffset = -7.5f;
    // The wall: the obstacle cube (edge 10) stretched to 50 units across the lane, so no strafe
    // of the pilot slips past it.
    constexpr float kWallWidthScale = 5.0f;
    // The wall starts the world's own event (a short pause, nothing shown): a piece with an event
    // is never merged into its pattern's combined object, so every wall is a copy of the wall's
    // own template and the craft's head-on crash finds the wall's definition and names it.
    constexpr const char* kWallEventName = "WallSpawned";
    constexpr CourseWorld::Definition kDefinitions[kDefinitionCount] = {
        {"Wall", "Obstacle", kWallEventName, "Obstacle", {0.0f, 5.0f, kLaneOffset}, {1.0f, 1.0f, kWallWidthScale}},
        {"Coin", GamePickups::kPickupSpawnerPrefabName, "", WorldXml::kDefaultMaterialName, {0.0f, 0.0f, kLaneOffset}, {1.0f, 1.0f, 1.0f}},
        {"Ramp", "Ramp", "", WorldXml::kDefaultMaterialName, {0.0f, 1.5f, kLaneOffset}, {1.0f, 1.0f, 1.0f}},
        {"Beacon", "Beacon", "", WorldXml::kDefaultMaterialName, {0.0f, 12.0f, kLaneOffset}, {1.0f, 1.0f, 1.0f}},
    };
    // The definitions' display names ("name"): the cause a crash into one of them reports.
    constexpr const char* kDisplayNames[kDefinitionCount] = {"Wall", "Coin", "Ramp", "Beacon"};

    // The rows (15 units each along +x from the block's start) of the lane's coins and wall, and
    // the ramp's cell beside the lane.
    constexpr int32_t kCoinRows[] = {8, 12, 16, 20};
    constexpr int32_t kWallRow = 32;
    constexpr int32_t kRampRow = 16;
    constexpr int32_t kRampColumn = 4;
    // The beacon's cell, farther out than the pilot's widest swerve.
    constexpr int32_t kBeaconRow = 24;
    constexpr int32_t kBeaconColumn = 6;

    // The one pattern, drawn from stage 0 on every block.
    constexpr CourseWorld::PatternTraits kPattern = {0, -1, -1, 1.0f};

    // The pattern's cells in grid order.
    inline std::vector<CourseWorld::Cell> PatternCells()
    {
        std::vector<CourseWorld::Cell> cells;
        for (int32_t row = 0; row < 64; ++row)
        {
            for (int32_t coinRow : kCoinRows)
                if (row == coinRow)
                    cells.push_back({row * 64, kCoin});
            if (row == kRampRow)
                cells.push_back({row * 64 + kRampColumn, kRamp});
            if (row == kBeaconRow)
                cells.push_back({row * 64 + kBeaconColumn, kBeacon});
            if (row == kWallRow)
                cells.push_back({row * 64, kWall});
        }
        return cells;
    }
}
