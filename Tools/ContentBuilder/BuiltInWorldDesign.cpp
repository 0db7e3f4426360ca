#include "Tools/ContentBuilder/BuiltInWorldDesign.h"
#include <algorithm>
#include <utility>
#include "Game/World/WorldXmlNames.h"
#include "Tools/ContentBuilder/GamePickupContent.h"
#include "Tools/ContentBuilder/WorldShapes.h"

namespace WorldDesign
{
    namespace
    {
        constexpr int kColumns = 64;
        constexpr int kRows = 64;
        constexpr int kStages = 4;
        constexpr const char* kSpawner = GamePickups::kPickupSpawnerPrefabName;

        // How a world lays out its fields.
        enum class Layout
        {
            kRows,       // ranks across the block, every few rows
            kScatter,    // scattered pieces
            kWalls,      // long walls across the fields with gaps
            kClusters,   // tight groups
            kDiagonals,  // lines running slantwise
        };

        struct Theme
        {
            std::vector<Rgb> palette;
            std::vector<Definition> definitions;
            Layout layout;
            std::vector<SkyKey> skyKeys;
            float fogAmount, sunStart, sunSpeed, sunYaw;
            Rgb ambient;
            const char* music;
            const char* description;
        };

        // A small linear congruential sequence per world and pattern: the layout is the same every build.
        struct Sequence
        {
            uint32_t state;
            uint32_t Next()
            {
                state = state * 1664525u + 1013904223u;
                return state >> 8;
            }
            int Range(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }
        };

        const float kOne[3] = {1, 1, 1};
        Definition Def(const char* id, const char* prefab, int material, Role role, const char* event = "", float sx = 1, float sy = 1, float sz = 1,
                       float offsetZ = 0.0f, const char* name = nullptr)
        {
            (void)kOne;
            return Definition{id, prefab, material, role, event, {sx, sy, sz}, offsetZ, name};
        }
        Definition LaneCoin() { return Def("LaneCoin", kSpawner, -1, Role::kLaneCoin, "", 1, 1, 1, kLaneCentreOffset, "Lane coin"); }
        Definition FieldCoin() { return Def("FieldCoin", kSpawner, -1, Role::kFieldCoin, "", 1, 1, 1, 0.0f, "Field coin"); }

        Theme ThemeOf(int entry)
        {
            using R = Role;
            switch (entry)
            {
                case 1:  // Sunrise: warm stone under a dawn that turns to day and dusk.
                    return {{{214, 170, 110}, {196, 96, 60}, {236, 222, 190}, {230, 180, 40}, {210, 120, 130}, {120, 80, 50}},
                            {Def("Block", "Obstacle", 0, R::kFieldBlock, "", 2, 2, 2, 0, "Sandstone block"),
                             Def("Pillar", "Pillar", 1, R::kFieldTall, "", 1.5f, 1.2f, 1.5f, 0, "Terracotta pillar"),
                             Def("Arch", "Arch", 2, R::kLaneArch, "", 1, 1, 1, kLaneCentreOffset, "Lane arch"),
                             Def("Rail", "LowWall", 3, R::kLaneRail, "", 1, 1, 1, 0, "Gold rail"),
                             Def("Ramp", "Wedge", 4, R::kRamp, "", 1, 1, 1, 0, "Rose wedge"),
                             Def("Spire", "Spire", 5, R::kLanePost, "", 1, 1, 1, 0, "Umber spire"),
                             Def("Gate", "Gate", 2, R::kFieldWide, "", 2, 1.5f, 2, 0, "Field gate"),
                             LaneCoin(), FieldCoin()},
                            Layout::kRows,
                            {{60, {240, 120, 60}, {255, 200, 120}, 160},
                             {80, {250, 190, 130}, {255, 220, 170}, 90},
                             {95, {140, 190, 240}, {0, 0, 0}, 0},
                             {120, {80, 150, 235}, {0, 0, 0}, 0},
                             {150, {240, 110, 60}, {255, 160, 90}, 140},
                             {175, {25, 25, 60}, {0, 0, 0}, 0}},
                            // The sun climbs fast enough to outrun the boosts' rewinds: day comes within the first minute.
                            // No music of its own: the game's region tracks follow its stages, each led in by the sting.
                            0.05f, 60.0f, 2.0f, 20.0f, {150, 130, 110},
                            nullptr,
                            "A calm flight into the morning: arches over the lane, coins along it."};
                case 2:  // Dunes: moving pieces on the sand.
                    return {{{222, 190, 120}, {200, 140, 60}, {170, 80, 40}, {140, 140, 80}, {90, 110, 160}, {240, 230, 210}},
                            {Def("Dune", "Mound", 0, R::kFieldWide, "", 1.5f, 1.5f, 1.5f, 0, "Dune"),
                             Def("Rock", "Obstacle", 2, R::kFieldBlock, "", 1.6f, 1.6f, 1.6f, 0, "Red rock"),
                             Def("Obelisk", "Spire", 1, R::kFieldTall, "", 1.4f, 1, 1.4f, 0, "Obelisk"),
                             Def("Gate", "Gate", 5, R::kLaneArch, "", 1, 1.5f, 2, kLaneCentreOffset, "Lane gate"),
                             Def("Swayer", "Obstacle", 3, R::kMover, "Sway", 1.5f, 1.5f, 1.5f, 0, "Swaying block"),
                             Def("Spinner", "Slab", 4, R::kSpinner, "Spin", 1, 1, 1, 0, "Spinning panel"),
                             Def("Rail", "LowWall", 1, R::kLaneRail, "", 1, 1, 1, 0, "Ochre rail"),
                             LaneCoin(), FieldCoin()},
                            Layout::kScatter,
                            {{60, {250, 170, 90}, {0, 0, 0}, 0},
                             {85, {240, 215, 160}, {255, 230, 180}, 120},
                             {115, {120, 170, 220}, {0, 0, 0}, 0},
                             {150, {220, 90, 50}, {255, 140, 70}, 150},
                             {175, {40, 25, 50}, {0, 0, 0}, 0}},
                            0.15f, 62.0f, 0.8f, 300.0f, {170, 140, 100},
                            kMusicNames[0],
                            "Low over the sand, between swaying blocks and turning panels."};
                case 3:  // Glacier: goal rings, chance crates and beacons in the ice.
                    return {{{200, 230, 245}, {120, 180, 220}, {245, 250, 255}, {90, 110, 130}, {100, 220, 170}, {150, 120, 210}},
                            {Def("IceBlock", "Obstacle", 0, R::kFieldBlock, "", 2.2f, 1.6f, 2.2f, 0, "Ice block"),
                             Def("IceSpire", "Spire", 1, R::kFieldTall, "", 1.5f, 1, 1.5f, 0, "Ice spire"),
                             Def("GoalRing", "GoalRing", 4, R::kLaneArch, "", 1, 1, 1, kLaneCentreOffset, "Goal ring"),
                             Def("IceWall", "LowWall", 2, R::kLaneRail, "", 1, 1, 1, 0, "Snow wall"),
                             Def("Crate", "ChanceCrate", 5, R::kChance, "", 1, 1, 1, 0, "Chance crate"),
                             Def("Beacon", "Beacon", 3, R::kScanner, "", 1, 1, 1, 0, "Beacon"),
                             Def("Floe", "Mound", 1, R::kFieldWide, "", 1.2f, 1, 1.2f, 0, "Ice floe"),
                             Def("Icicle", "Pillar", 2, R::kLanePost, "", 1, 1, 1, 0, "Icicle"),
                             LaneCoin(), FieldCoin()},
                            Layout::kClusters,
                            {{55, {150, 170, 230}, {200, 230, 255}, 140},
                             {80, {210, 235, 250}, {0, 0, 0}, 0},
                             {110, {120, 200, 240}, {160, 255, 210}, 90},
                             {140, {90, 90, 180}, {180, 120, 255}, 130},
                             {170, {15, 20, 50}, {80, 220, 160}, 120}},
                            0.1f, 55.0f, 0.7f, 140.0f, {140, 160, 190},
                            kMusicNames[1],
                            "Ice walls and goal rings; crates that come and go."};
                case 4:  // Canyon, the practice run: few pieces, wide lanes.
                    return {{{180, 110, 70}, {150, 90, 60}, {210, 160, 110}, {110, 70, 50}, {230, 200, 150}, {90, 60, 40}},
                            {Def("Boulder", "Obstacle", 0, R::kFieldBlock, "", 2.5f, 2, 2.5f, 0, "Boulder"),
                             Def("Column", "Pillar", 1, R::kFieldTall, "", 2, 1.5f, 2, 0, "Column"),
                             Def("Arch", "Arch", 2, R::kLaneArch, "", 1, 1, 1, kLaneCentreOffset, "Arch"),
                             Def("Rail", "LowWall", 3, R::kLaneRail, "", 1, 1, 1, 0, "Rail"),
                             Def("Ramp", "Wedge", 4, R::kRamp, "", 1, 1, 1, 0, "Ramp"),
                             Def("Mesa", "Mound", 5, R::kFieldWide, "", 2, 3, 2, 0, "Mesa"),
                             LaneCoin()},
                            Layout::kRows,
                            {{60, {230, 160, 100}, {0, 0, 0}, 0}, {120, {110, 170, 230}, {0, 0, 0}, 0}, {170, {200, 90, 60}, {0, 0, 0}, 0}},
                            0.05f, 60.0f, 0.5f, 60.0f, {160, 120, 90},
                            nullptr,
                            "Learn the controls in a wide canyon."};
                case 6:  // Nebula: bobbing pieces in violet clouds.
                    return {{{150, 80, 200}, {230, 120, 200}, {90, 60, 160}, {250, 200, 240}, {60, 200, 220}, {40, 30, 80}},
                            {Def("Cloud", "Mound", 0, R::kFieldWide, "", 1.5f, 2, 1.5f, 0, "Cloud"),
                             Def("Star", "Obstacle", 1, R::kFieldBlock, "", 1.4f, 1.4f, 1.4f, 0, "Star"),
                             Def("Ray", "Spire", 4, R::kFieldTall, "", 1, 1.2f, 1, 0, "Ray"),
                             Def("Portal", "Arch", 3, R::kLaneArch, "", 1, 1, 1, kLaneCentreOffset, "Portal"),
                             Def("Bobber", "Pillar", 2, R::kMover, "Bob", 1.2f, 0.6f, 1.2f, 0, "Bobbing column"),
                             Def("Veil", "Slab", 5, R::kFieldBlock, "", 1, 1, 1, 0, "Veil"),
                             LaneCoin(), FieldCoin()},
                            Layout::kClusters,
                            {{60, {120, 60, 160}, {220, 120, 220}, 150}, {120, {60, 40, 120}, {0, 0, 0}, 0}, {170, {20, 10, 40}, {60, 200, 220}, 120}},
                            0.2f, 60.0f, 0.4f, 200.0f, {120, 90, 150},
                            nullptr,
                            "Through the coloured clouds."};
                case 7:  // Harbor: piers and containers.
                    return {{{40, 60, 110}, {230, 230, 235}, {200, 50, 50}, {120, 120, 130}, {230, 170, 40}, {60, 120, 90}},
                            {Def("Crate", "Obstacle", 4, R::kFieldBlock, "", 1.2f, 1.2f, 1.2f, 0, "Crate"),
                             Def("Bollard", "Pillar", 3, R::kLanePost, "", 1.2f, 0.5f, 1.2f, 0, "Bollard"),
                             Def("Pier", "LowWall", 1, R::kLaneRail, "", 1, 1, 1, 0, "Pier"),
                             Def("Crane", "Gate", 2, R::kLaneArch, "", 1, 2, 2, kLaneCentreOffset, "Crane gate"),
                             Def("Container", "Slab", 5, R::kFieldWide, "", 2, 0.6f, 1, 0, "Container"),
                             Def("Mast", "Spire", 0, R::kFieldTall, "", 1, 1, 1, 0, "Mast"),
                             LaneCoin()},
                            Layout::kWalls,
                            {{60, {170, 190, 210}, {0, 0, 0}, 0}, {120, {110, 160, 210}, {0, 0, 0}, 0}, {170, {60, 70, 100}, {0, 0, 0}, 0}},
                            0.3f, 60.0f, 0.4f, 90.0f, {110, 120, 140},
                            nullptr,
                            "A world of the daily set: along the piers."};
                case 8:  // Volcano: black rock and swaying lava.
                    return {{{40, 35, 35}, {200, 50, 20}, {250, 140, 30}, {90, 70, 60}, {150, 30, 20}, {250, 220, 120}},
                            {Def("Cinder", "Mound", 0, R::kFieldWide, "", 1.2f, 2, 1.2f, 0, "Cinder cone"),
                             Def("Basalt", "Obstacle", 3, R::kFieldBlock, "", 2, 2.5f, 2, 0, "Basalt"),
                             Def("Vent", "Spire", 1, R::kFieldTall, "", 2, 0.8f, 2, 0, "Vent"),
                             Def("Arch", "Arch", 4, R::kLaneArch, "", 1, 1, 1, kLaneCentreOffset, "Lava arch"),
                             Def("Flow", "Wedge", 2, R::kRamp, "", 1, 1, 1.5f, 0, "Lava flow"),
                             Def("Ember", "Pillar", 5, R::kMover, "Sway", 1.5f, 0.6f, 1.5f, 0, "Swaying ember"),
                             LaneCoin(), FieldCoin()},
                            Layout::kScatter,
                            {{60, {120, 50, 40}, {250, 120, 40}, 160}, {120, {80, 40, 40}, {0, 0, 0}, 0}, {170, {30, 10, 10}, {250, 80, 20}, 140}},
                            0.4f, 60.0f, 0.4f, 250.0f, {120, 70, 60},
                            nullptr,
                            "A world of the daily set: between the vents."};
                case 9:  // Forest: trunks and logs in diagonal rows.
                    return {{{90, 60, 40}, {40, 110, 50}, {70, 150, 60}, {120, 100, 70}, {30, 70, 40}, {180, 200, 120}},
                            {Def("Trunk", "Pillar", 0, R::kFieldTall, "", 2, 1.5f, 2, 0, "Trunk"),
                             Def("Pine", "Spire", 1, R::kFieldTall, "", 2.5f, 0.8f, 2.5f, 0, "Pine"),
                             Def("Bush", "Mound", 2, R::kFieldWide, "", 0.6f, 1.2f, 0.6f, 0, "Bush"),
                             Def("Rock", "Obstacle", 3, R::kFieldBlock, "", 1.5f, 1, 1.5f, 0, "Mossy rock"),
                             Def("Bough", "Gate", 4, R::kLaneArch, "", 1, 1.5f, 2, kLaneCentreOffset, "Bough gate"),
                             Def("Log", "LowWall", 5, R::kLaneRail, "", 1, 1, 1, 0, "Log"),
                             LaneCoin()},
                            Layout::kDiagonals,
                            {{60, {200, 220, 170}, {0, 0, 0}, 0}, {120, {130, 190, 150}, {0, 0, 0}, 0}, {170, {50, 70, 60}, {0, 0, 0}, 0}},
                            0.35f, 60.0f, 0.4f, 45.0f, {100, 130, 90},
                            nullptr,
                            "A world of the daily set: under the trees."};
                case 10:  // Skyline: towers and turning signs.
                    return {{{70, 75, 90}, {150, 155, 170}, {40, 220, 240}, {240, 60, 160}, {220, 220, 230}, {30, 30, 40}},
                            {Def("Tower", "Slab", 0, R::kFieldWide, "", 1.5f, 2.5f, 1.2f, 0, "Tower"),
                             Def("Antenna", "Spire", 2, R::kFieldTall, "", 1, 1.5f, 1, 0, "Antenna"),
                             Def("Block", "Obstacle", 1, R::kFieldBlock, "", 2.5f, 3, 2.5f, 0, "Office block"),
                             Def("Bridge", "Arch", 4, R::kLaneArch, "", 1, 1, 1, kLaneCentreOffset, "Bridge"),
                             Def("Barrier", "LowWall", 5, R::kLaneRail, "", 1, 1, 1, 0, "Barrier"),
                             Def("Sign", "Gate", 3, R::kSpinner, "Spin", 1, 1, 1, 0, "Turning sign"),
                             LaneCoin(), FieldCoin()},
                            Layout::kRows,
                            {{60, {250, 180, 150}, {0, 0, 0}, 0}, {120, {140, 170, 200}, {0, 0, 0}, 0}, {170, {20, 20, 40}, {240, 60, 160}, 130}},
                            0.25f, 60.0f, 0.4f, 160.0f, {110, 110, 130},
                            nullptr,
                            "A world of the daily set: between the towers."};
                default:  // 11, Abyss: deep teal, built when played.
                    return {{{10, 60, 70}, {20, 120, 130}, {80, 200, 190}, {10, 20, 30}, {160, 240, 230}, {40, 90, 120}},
                            {Def("Reef", "Mound", 0, R::kFieldWide, "", 1.2f, 1.5f, 1.2f, 0, "Reef"),
                             Def("Coral", "Spire", 2, R::kFieldTall, "", 1.5f, 0.6f, 1.5f, 0, "Coral"),
                             Def("Stone", "Obstacle", 1, R::kFieldBlock, "", 1.8f, 1.2f, 1.8f, 0, "Stone"),
                             Def("Trench", "Arch", 4, R::kLaneArch, "", 1, 1, 1, kLaneCentreOffset, "Trench arch"),
                             Def("Kelp", "Pillar", 5, R::kLanePost, "", 1, 1.5f, 1, 0, "Kelp"),
                             Def("Wreck", "Slab", 3, R::kFieldBlock, "", 1, 0.7f, 1.5f, 0, "Wreck"),
                             LaneCoin()},
                            Layout::kScatter,
                            {{60, {20, 80, 100}, {0, 0, 0}, 0}, {120, {10, 50, 70}, {0, 0, 0}, 0}, {170, {5, 15, 25}, {0, 0, 0}, 0}},
                            0.5f, 60.0f, 0.3f, 10.0f, {40, 80, 90},
                            nullptr,
                            "The deep world."};
            }
        }

        int Index(int row, int column) { return row * kColumns + column; }

        // The definitions of a role (indices), in definition order.
        std::vector<int> OfRole(const std::vector<Definition>& definitions, Role role)
        {
            std::vector<int> found;
            for (size_t i = 0; i < definitions.size(); ++i)
                if (definitions[i].role == role)
                    found.push_back(int(i));
            return found;
        }

        struct Builder
        {
            const std::vector<Definition>& definitions;
            std::vector<Cell> cells;
            // Field cells taken (row x 64 + column), so two field pieces never share a cell.
            std::vector<bool> taken = std::vector<bool>(kRows * kColumns, false);

            void Put(int row, int column, int definition)
            {
                if (definition < 0 || row < 0 || row >= kRows || column < 0 || column >= kColumns)
                    return;
                cells.push_back({Index(row, column), definition});
            }
            // A field piece, unless the cell or a neighbour along the row is taken.
            bool PutField(int row, int column, int definition)
            {
                if (definition < 0 || row < 0 || row >= kRows || column < kFirstFieldColumn || column > kLastFieldColumn || taken[size_t(Index(row, column))])
                    return false;
                taken[size_t(Index(row, column))] = true;
                Put(row, column, definition);
                return true;
            }
            // Both lanes of the block (its low edge, column 0 side, and its high edge).
            void PutLaneSides(int row, int lowColumn, int definition)
            {
                Put(row, lowColumn, definition);
                Put(row, kColumns - 1 - lowColumn, definition);
            }
        };

        // A field solid for the stage: blocks first, tall and wide ones more often later.
        int FieldSolid(const std::vector<Definition>& definitions, Sequence& random, int stage)
        {
            std::vector<int> pool;
            for (Role role : {Role::kFieldBlock, Role::kFieldTall, Role::kFieldWide, Role::kRamp})
                for (int d : OfRole(definitions, role))
                    for (int weight = 0; weight < (role == Role::kFieldBlock ? 3 : 1 + stage / 2); ++weight)
                        pool.push_back(d);
            if (pool.empty())
                return -1;
            return pool[random.Next() % pool.size()];
        }

        void Fields(Builder& b, Layout layout, Sequence& random, int stage)
        {
            const std::vector<Definition>& defs = b.definitions;
            // Nearer the lane and denser by stage.
            const int first = kFirstFieldColumn + std::max(0, 3 - stage);
            const int last = kLastFieldColumn - std::max(0, 3 - stage);
            const int count = 16 + 8 * stage;
            switch (layout)
            {
                case Layout::kRows:
                {
                    const int every = 10 - stage;
                    for (int row = 4; row < kRows; row += every)
                        for (int column = first + (row / every) % 3; column <= last; column += 7 - stage)
                            b.PutField(row, column, FieldSolid(defs, random, stage));
                    break;
                }
                case Layout::kWalls:
                {
                    const int every = 16 - 2 * stage;
                    for (int row = 6; row < kRows; row += every)
                    {
                        const int gap = random.Range(first + 4, last - 8);
                        for (int column = first; column <= last; column += 3)
                            if (column < gap || column > gap + 6)
                                b.PutField(row, column, FieldSolid(defs, random, stage));
                    }
                    break;
                }
                case Layout::kClusters:
                    for (int c = 0; c < count / 3; ++c)
                    {
                        const int row = random.Range(2, kRows - 3), column = random.Range(first + 1, last - 1);
                        for (int k = 0; k < 3; ++k)
                            b.PutField(row + (k == 1 ? 2 : 0), column + (k == 2 ? 2 : 0) - (k == 1 ? 1 : 0), FieldSolid(defs, random, stage));
                    }
                    break;
                case Layout::kDiagonals:
                {
                    const int lines = 3 + stage;
                    for (int line = 0; line < lines; ++line)
                    {
                        const int row0 = random.Range(0, kRows / 2), column0 = random.Range(first, last);
                        const int direction = line % 2 == 0 ? 1 : -1;
                        for (int k = 0; k < 8; ++k)
                            b.PutField(row0 + 3 * k, column0 + direction * 3 * k, FieldSolid(defs, random, stage));
                    }
                    break;
                }
                case Layout::kScatter:
                    for (int c = 0; c < count; ++c)
                        b.PutField(random.Range(0, kRows - 1), random.Range(first, last), FieldSolid(defs, random, stage));
                    break;
            }
        }

        // The moving pieces, chance crates and beacons of the fields.
        void FieldExtras(Builder& b, Sequence& random, int stage)
        {
            const std::vector<Definition>& defs = b.definitions;
            const int first = kMoverColumnMargin, last = kColumns - 1 - kMoverColumnMargin;
            for (Role role : {Role::kMover, Role::kSpinner})
                for (int d : OfRole(defs, role))
                    for (int k = 0; k < 2 + stage; ++k)
                        b.PutField(random.Range(2, kRows - 3), random.Range(first, last), d);
            for (int d : OfRole(defs, Role::kChance))
                for (int k = 0; k < 2; ++k)
                    b.PutField(random.Range(4, kRows - 5), random.Range(first + 2, last - 2), d);
            // Beacons stand two columns from a field solid, where their side rays find it.
            for (int d : OfRole(defs, Role::kScanner))
            {
                int placed = 0;
                for (size_t i = 0; i < b.cells.size() && placed < 3; ++i)
                {
                    const Role role = defs[size_t(b.cells[i].definition)].role;
                    if (role != Role::kFieldBlock && role != Role::kFieldWide)
                        continue;
                    const int row = b.cells[i].index / kColumns, column = b.cells[i].index % kColumns;
                    if (b.PutField(row + 1, column + 2, d))
                        ++placed;
                }
            }
        }

        // Coin lines: along the lane's centre, five in a row (a streak), and across the fields' gaps.
        void Coins(Builder& b, Sequence& random, int stage)
        {
            const std::vector<Definition>& defs = b.definitions;
            for (int d : OfRole(defs, Role::kLaneCoin))
            {
                const int starts[] = {6, 38};
                for (int start : starts)
                    for (int k = 0; k < 5; ++k)
                        b.Put(start + 3 * k, 0, d);
            }
            for (int d : OfRole(defs, Role::kFieldCoin))
                for (int line = 0; line < 2 + stage / 2; ++line)
                {
                    const int row = random.Range(4, kRows - 12), column = random.Range(kFirstFieldColumn + 2, kLastFieldColumn - 2);
                    for (int k = 0; k < 4; ++k)
                        b.PutField(row + 2 * k, column, d);
                }
        }

        // What spans or lines the lane: arches (one, then two from stage 2), rails from stage 1,
        // posts from stage 2. None stands in the lane's middle but an arch's opening.
        void Lane(Builder& b, int stage)
        {
            const std::vector<Definition>& defs = b.definitions;
            for (int d : OfRole(defs, Role::kLaneArch))
            {
                b.Put(30, 0, d);
                if (stage >= 2)
                    b.Put(56, 0, d);
            }
            if (stage >= 1)
                for (int d : OfRole(defs, Role::kLaneRail))
                    for (int row = 2; row < kRows; row += 8)
                        b.PutLaneSides(row, kLaneColumns - 1, d);
            if (stage >= 2)
                for (int d : OfRole(defs, Role::kLanePost))
                    for (int row = 5; row < kRows; row += stage >= 3 ? 10 : 16)
                        b.PutLaneSides(row, kLaneColumns - 2, d);
        }

        std::vector<Pattern> Patterns(const Theme& theme, int entry)
        {
            std::vector<Pattern> patterns;
            for (int stage = 0; stage < kStages; ++stage)
                for (int variant = 0; variant < 2; ++variant)
                {
                    Sequence random{2166136261u ^ uint32_t(entry * 7919 + stage * 131 + variant * 17)};
                    Builder b{theme.definitions, {}};
                    Lane(b, stage);
                    Coins(b, random, stage);
                    Fields(b, theme.layout, random, stage);
                    FieldExtras(b, random, stage);
                    std::sort(b.cells.begin(), b.cells.end(), [](const Cell& l, const Cell& r) {
                        return l.index != r.index ? l.index < r.index : l.definition < r.definition;
                    });
                    b.cells.erase(std::unique(b.cells.begin(), b.cells.end(),
                                              [](const Cell& l, const Cell& r) { return l.index == r.index && l.definition == r.definition; }),
                                  b.cells.end());
                    const bool lastStage = stage == kStages - 1;
                    patterns.push_back({stage, lastStage ? -1 : stage, -1, variant == 0 ? 1.0f : 0.6f, std::move(b.cells)});
                }
            return patterns;
        }
    }

    std::string MaterialName(int entry, int k) { return std::string(WorldXml::kBuiltInWorldIds[entry - 1]) + "Material" + std::to_string(k); }

    World BuiltInWorld(int entry)
    {
        World world{entry, {}, {}, {}, {}, {}, 0, 60, 0.2f, 0, {127, 127, 127}, nullptr};
        if (entry == WorldXml::kSharedStepWorldEntry || entry < 1 || entry > WorldXml::kBuiltInWorldCount)
        {
            world.description = "Events every world can start.";
            return world;
        }
        Theme theme = ThemeOf(entry);
        world.description = theme.description;
        world.palette = theme.palette;
        world.definitions = theme.definitions;
        world.patterns = Patterns(theme, entry);
        world.skyKeys = theme.skyKeys;
        world.fogAmount = theme.fogAmount;
        world.sunStart = theme.sunStart;
        world.sunSpeed = theme.sunSpeed;
        world.sunYaw = theme.sunYaw;
        world.ambient = theme.ambient;
        world.music = theme.music;
        return world;
    }

    std::vector<NamedColour> AllMaterials()
    {
        std::vector<NamedColour> materials;
        for (int entry = 1; entry <= WorldXml::kBuiltInWorldCount; ++entry)
        {
            if (entry == WorldXml::kSharedStepWorldEntry)
                continue;
            const Theme theme = ThemeOf(entry);
            for (size_t k = 0; k < theme.palette.size(); ++k)
                materials.push_back({MaterialName(entry, int(k)), theme.palette[k]});
        }
        return materials;
    }

    float GroundHeight(const Definition& definition)
    {
        const WorldShapes::Shape* shape = WorldShapes::Find(definition.prefab);
        if (shape == nullptr)
            return 0.0f;
        // A root that is its one part stands centred on its position: half its scaled height up.
        if (WorldShapes::RootIsThePart(*shape))
            return 0.5f * shape->parts[0].size[1] * definition.scale[1];
        return WorldShapes::GroundOffset(*shape) * definition.scale[1];
    }
}
