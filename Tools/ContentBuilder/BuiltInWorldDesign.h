// The built-in worlds as designed: for each entry its object definitions (a prefab shape of
// WorldShapes.h in a material of the world's palette, with its offset, scale and event), its
// patterns by stage, its sky colour keys, fog, sun and music. BuiltInWorldXml.h writes the world
// texts from these designs and the course (GameCourseContent.h) the scenes' templates.
//
// Every block keeps a flight lane along each of its two long edges: the columns within
// kLaneColumns of the edge hold only what the craft flies through (coins, arches, goal rings) and,
// from stage 1 on, rails and posts that narrow the lane; the craft starts on such a lane (z = 0,
// the edge between blocks 0 and -1) and a pilot holding it never meets a wall. The fields between
// the lanes carry the world's obstacles, denser and closer to the lane stage by stage, with coin
// lines through their gaps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace WorldDesign
{
    // Columns from a block's long edge kept for the lane (either side of the edge: 4 on each block).
    constexpr int kLaneColumns = 4;
    // The lane's centre lies on the block edge: a piece at column 0 moved back by half a cell.
    constexpr float kLaneCentreOffset = -7.5f;
    // Moving pieces stay this many columns clear of the lane, whatever their sway.
    constexpr int kMoverColumnMargin = 8;

    struct Rgb
    {
        uint8_t r, g, b;
    };

    // What a definition is for; the pattern generator places each role where it belongs.
    enum class Role
    {
        kFieldBlock,   // a solid in the fields
        kFieldTall,    // a tall, thin solid in the fields
        kFieldWide,    // a broad solid in the fields
        kLaneArch,     // spans the lane, flown through
        kLaneRail,     // lines the lane from stage 1 on
        kLanePost,     // a thin post at the lane's side from stage 2 on
        kMover,        // sways or bobs in the fields (an event)
        kSpinner,      // turns in the fields (an event)
        kLaneCoin,     // a pickup spawner on the lane's centre
        kFieldCoin,    // a pickup spawner in the fields' gaps
        kChance,       // the chance-gated crate, in the fields
        kScanner,      // a beacon scanning for obstacles, beside the field blocks
        kRamp,         // a ramp in the fields
    };

    struct Definition
    {
        const char* id;
        const char* prefab;  // a shape of WorldShapes.h
        int material;        // index into the world's palette; -1: the default surface material
        Role role;
        const char* eventName;  // "" for none
        float scale[3];
        float offsetZ;  // added to the lane or field position
        const char* displayName;
    };

    struct SkyKey
    {
        float angle;  // the sun's angle, degrees
        Rgb sky;
        Rgb band;
        uint8_t bandAlpha;
    };

    struct Cell
    {
        int index;       // row x 64 + column
        int definition;  // into the world's definitions
    };

    struct Pattern
    {
        int minStage, maxStage, nextPattern;
        float frequency;
        std::vector<Cell> cells;  // sorted by index, then definition
    };

    struct World
    {
        int entry;
        std::string description;
        std::vector<Rgb> palette;  // the world's own materials, named MaterialName(entry, k)
        std::vector<Definition> definitions;
        std::vector<Pattern> patterns;
        std::vector<SkyKey> skyKeys;
        float fogAmount;   // fog_density_pct, 0..1
        float sunStart;    // sunStartElevation, degrees
        float sunSpeed;    // sunElevationOffset, degrees a second
        float sunYaw;      // sun_rotation_up
        Rgb ambient;       // skyColor
        const char* music;  // the registry's music name, or null for the game's own
    };

    // The design of built-in world entry 1 to 11 (the shared step world, entry 5, has no
    // definitions or patterns: its events are BuiltInWorldXml's).
    World BuiltInWorld(int entry);
    // The name of material k of world entry's palette ("<world id>Material<k>").
    std::string MaterialName(int entry, int k);
    // Every palette material of every built-in world, in entry and palette order.
    struct NamedColour
    {
        std::string name;
        Rgb colour;
    };
    std::vector<NamedColour> AllMaterials();
    // The pieces' y offset that stands a definition's shape on the ground (its lowest part at 0).
    float GroundHeight(const Definition& definition);
    // The column range a block's fields span (the lanes excluded), inclusive.
    constexpr int kFirstFieldColumn = kLaneColumns + 1;
    constexpr int kLastFieldColumn = 64 - kLaneColumns - 2;

    // The music of main worlds 2 and 3, listed by the step registry under these names. Main world 1
    // plays the game's region tracks.
    constexpr const char* kMusicNames[] = {"DunesTheme", "GlacierTheme"};
}
