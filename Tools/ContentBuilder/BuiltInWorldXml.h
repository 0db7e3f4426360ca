// The built-in worlds' documents: entries 1 to 4 and 6 to 11 as BuiltInWorldDesign.h designs them,
// and the shared step world (entry 5) with the library of events every world can start, written
// with pugixml from the names the game's records use (Game/World/WorldXmlNames.h) in the layout the
// game's world files write. The content builder keeps them as text assets; the game's tests and
// benchmarks read the same documents.
#pragma once
#include <string>
#include <vector>
#include "Game/World/WorldXmlNames.h"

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
}

// Every built-in world's document, in entry order; with laneWall, main world 1 as LaneWall says.
std::vector<BuiltInWorldText> BuiltInWorldDocuments(bool laneWall = false);
// One generated world with the given number of patterns, each of cellsPerPattern cells (the
// benchmark's dense world uses it too).
std::string GeneratedWorldDocument(const std::string& name, int entry, int patterns, int cellsPerPattern);
// The course's test world (CourseWorld.h), kept under its name beside the built-in worlds.
std::string CourseWorldDocument();
// The craft run's test world (CraftWorld.h), kept the same way.
std::string CraftWorldDocument();
// The step world (StepWorld.h), kept the same way; empty when one of its step records does not parse.
std::string StepWorldDocument();
