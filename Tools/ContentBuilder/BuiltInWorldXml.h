// The built-in worlds' documents: entries 1 to 4 and 6 to 11 as BuiltInWorldDesign.h designs them,
// and the shared step world (entry 5) with the library of events every world can start, written
// with pugixml from the names the game's records use (Game/World/WorldXmlNames.h) in the layout the
// game's world files write. The content builder keeps them as text assets; the game's tests and
// benchmarks read the same documents.
#pragma once
#include <string>
#include <vector>
#include "Game/World/WorldXmlNames.h"
#include "Tools/ContentBuilder/CraftWorld.h"

// The definitions every generated world holds, in definition order: the benchmark's dense world
// and the "game-wall" data's main world 1 (below) are generated.
struct BuiltInDefinition
{
    const char* id;
    const char* primitive;
    const char* eventName;
};
inline constexpr BuiltInDefinition kBuiltInWorldDefinitions[] = {{"Block", "Cube", ""}, {"Pillar", "Cylinder", ""}, {"Gate", WorldXml::kEmptyGroupPrimitive, "Gate"}};

struct BuiltInWorldText
{
    std::string name;  // the world id, after the built-in prefix
    std::string xml;
};

// The "game-wall" data's change to main world 1 (entry 1, a scored world): a generated world of the
// definitions above, whose lane the craft starts on (z = 0, column 0 of the blocks) is cleared of every pattern's pieces near it, and one
// pattern places the craft world's wall (CraftWorld.h) across it at kLaneWallRow, so a craft
// flying straight on meets that wall and nothing before it.
namespace LaneWall
{
    constexpr int kEntry = 1;
    // Cells whose column lies this close to the lane (either side, the block's edge wrapping) go.
    constexpr int kClearColumns = 4;
    constexpr int kPattern = 2;  // the pattern that holds the wall
    constexpr int kLaneWallRow = 32;
    // The session's fixed seed, so that the blocks draw the same patterns every run.
    constexpr int kSeed = 7;

    // What main world 1 holds: the built-in world, the lane's wall, or the wall under a roof (the
    // "game-shade" data): a slab of the obstacle cube high over the lane in the row before the
    // wall's, whose shadow the craft flies into as it meets the wall, under a sun brighter than the
    // generated worlds' so that the shade reads though the sky halves the sun there.
    enum Mode : int { kNone = 0, kWall = 1, kRoofedWall = 2 };
    constexpr int kRoofRow = kLaneWallRow - 1;
    // 300 units along the lane (half a second of flight, reaching back from over the wall's face),
    // 2 thick with its underside 15 units up, far above the craft, and 12 across, from over the
    // lane's middle out to the craft's left: the sun's ray from the chase camera meets it, and the
    // lane in sight shows its shadow's edge beside the craft.
    constexpr CourseWorld::Definition kRoof = {"Roof", "Obstacle", "", "Obstacle", {-137.5f, 16.0f, -13.5f}, {30.0f, 0.2f, 1.2f}};
    constexpr float kGeneratedSunIntensity = 0.25f;
    constexpr float kRoofedSunIntensity = 0.6f;
}

// Every built-in world's document, in entry order; main world 1 as LaneWall's mode says.
std::vector<BuiltInWorldText> BuiltInWorldDocuments(LaneWall::Mode laneWall = LaneWall::kNone);
// One generated world with the given number of patterns, each of cellsPerPattern cells (the
// benchmark's dense world uses it too).
std::string GeneratedWorldDocument(const std::string& name, int entry, int patterns, int cellsPerPattern);
// The course's test world (CourseWorld.h), kept under its name beside the built-in worlds.
std::string CourseWorldDocument();
// The craft run's test world (CraftWorld.h), kept the same way.
std::string CraftWorldDocument();
// The step world (StepWorld.h), kept the same way; empty when one of its step records does not parse.
std::string StepWorldDocument();
