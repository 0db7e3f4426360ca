// The built-in worlds the content builder writes, one table over the eleven texts: each loads
// through the world files and saves again byte-identical (so the builder's layout is the game's,
// and every step element names a step type the reader knows: an unknown one would be skipped and
// missing from the saved text); the shared step world holds steps only, every other world at least
// six definitions of distinct shapes and materials, patterns whose cells name its definitions, and
// events its own steps or the shared world's hold. The designs themselves: a flight lane every
// pattern leaves open, density growing by stage, the main worlds' sky keys, fog and music, and
// worlds 6 to 10 apart in palette and layout.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <pugixml.hpp>
#include "Game/World/WorldXmlNames.h"
#include "Tools/ContentBuilder/BuiltInWorldDesign.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "Tools/ContentBuilder/GamePickupContent.h"
#include "Tools/ContentBuilder/WorldShapes.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/World/WorldTestSupport.h"

namespace
{
    using BuiltInWorldTest = GameSceneTest;
    namespace X = WorldXml;

    size_t CountChildren(pugi::xml_node parent, const char* name)
    {
        const auto children = parent.children(name);
        return size_t(std::distance(children.begin(), children.end()));
    }

    // The event names a world's root holds.
    std::set<std::string> RootEvents(pugi::xml_node world)
    {
        std::set<std::string> names;
        for (pugi::xml_node step : world.child(X::kSteps).child(X::kRoot).child(X::kChildren).children(X::kStep))
            names.insert(step.attribute(X::kEventId).value());
        return names;
    }

    pugi::xml_node WorldOf(const pugi::xml_document& document) { return document.child(X::kWorldDocument).child(X::kWorld); }
}

TEST_F(BuiltInWorldTest, EachBuiltInWorldParsesRoundTripsAndNamesWhatExists)
{
    const std::vector<BuiltInWorldText> worlds = BuiltInWorldDocuments();
    ASSERT_EQ(worlds.size(), size_t(X::kBuiltInWorldCount));
    pugi::xml_document shared;
    ASSERT_TRUE(shared.load_string(worlds[X::kSharedStepWorldEntry - 1].xml.c_str()));
    const std::set<std::string> library = RootEvents(WorldOf(shared));
    std::set<std::string> materials = {X::kDefaultMaterialName};
    for (const WorldDesign::NamedColour& colour : WorldDesign::AllMaterials())
        materials.insert(colour.name);
    for (size_t i = 0; i < worlds.size(); ++i)
    {
        const BuiltInWorldText& world = worlds[i];
        SCOPED_TRACE(world.name);
        EXPECT_EQ(world.name, X::kBuiltInWorldIds[i]);
        WorldDocument_Instance* document = WorldFromXmlText(world.xml);
        ASSERT_NE(document, nullptr) << (Errors().empty() ? "" : Errors().back());
        EXPECT_EQ(WorldXmlText(document), world.xml);
        pugi::xml_document parsed;
        ASSERT_TRUE(parsed.load_string(world.xml.c_str()));
        const pugi::xml_node data = WorldOf(parsed);
        const size_t patterns = CountChildren(data.child(X::kPatterns).child(X::kItems), X::kPatternData);
        const size_t definitions = CountChildren(data.child(X::kObjects), X::kWorldObjectDef);
        if (int(i) + 1 == X::kSharedStepWorldEntry)
        {
            EXPECT_EQ(patterns, 0u);
            EXPECT_EQ(definitions, 0u);
            for (const char* event : {"Sway", "Bob", "Spin", "CraftRegion", "CraftBoost"})
                EXPECT_EQ(library.count(event), 1u) << event;
            continue;
        }
        EXPECT_GT(patterns, 0u);
        // Six definitions at least of distinct shapes and distinct materials (the spawners aside).
        std::set<std::string> shapes, usedMaterials;
        for (pugi::xml_node definition : data.child(X::kObjects).children(X::kWorldObjectDef))
        {
            const std::string prefab = definition.attribute(X::kPrimitiveId).value();
            const std::string material = definition.child(X::kMaterial).attribute(X::kName).value();
            EXPECT_NE(WorldShapes::Find(prefab.c_str()), nullptr) << prefab;
            EXPECT_EQ(materials.count(material), 1u) << material;
            const std::string event = definition.attribute(X::kEventName).value();
            if (!event.empty())
            {
                EXPECT_TRUE(RootEvents(data).count(event) == 1 || library.count(event) == 1) << event;
            }
            if (prefab != GamePickups::kPickupSpawnerPrefabName)
            {
                shapes.insert(prefab);
                usedMaterials.insert(material);
            }
        }
        EXPECT_GE(definitions, 6u);
        EXPECT_GE(shapes.size(), 6u);
        EXPECT_GE(usedMaterials.size(), 6u);
        for (pugi::xml_node pattern : data.child(X::kPatterns).child(X::kItems).children(X::kPatternData))
            for (pugi::xml_node cell : pattern.child(X::kCells).children(X::kPatternCell))
            {
                EXPECT_GE(cell.attribute(X::kClass).as_int(), 0);
                EXPECT_LT(cell.attribute(X::kClass).as_int(), int(definitions));
                EXPECT_GE(cell.attribute(X::kLoc).as_int(), 0);
                EXPECT_LT(cell.attribute(X::kLoc).as_int(), 4096);
            }
    }
    EXPECT_TRUE(Errors().empty());
}

// Every pattern of every designed world leaves the lane's middle free: within the lane's columns
// only what is flown through (an arch's opening spans the middle), coins, and the rails and posts
// at its sides stand; moving pieces keep their margin. Later stages hold more than earlier ones.
TEST(BuiltInWorldDesign, EveryPatternLeavesTheLaneOpenAndGrowsDenserByStage)
{
    using R = WorldDesign::Role;
    for (int entry = 1; entry <= X::kBuiltInWorldCount; ++entry)
    {
        if (entry == X::kSharedStepWorldEntry)
            continue;
        SCOPED_TRACE(entry);
        const WorldDesign::World world = WorldDesign::BuiltInWorld(entry);
        ASSERT_FALSE(world.patterns.empty());
        std::vector<size_t> cellsByStage(4, 0);
        for (const WorldDesign::Pattern& pattern : world.patterns)
        {
            cellsByStage[size_t(std::min(pattern.minStage, 3))] += pattern.cells.size();
            EXPECT_TRUE(std::is_sorted(pattern.cells.begin(), pattern.cells.end(),
                                       [](const WorldDesign::Cell& l, const WorldDesign::Cell& r) { return l.index < r.index; }));
            for (const WorldDesign::Cell& cell : pattern.cells)
            {
                const int column = cell.index % 64;
                const int fromEdge = std::min(column, 63 - column);
                const R role = world.definitions[size_t(cell.definition)].role;
                if (role == R::kMover || role == R::kSpinner)
                    EXPECT_GE(fromEdge, WorldDesign::kMoverColumnMargin) << cell.index;
                else if (fromEdge < WorldDesign::kLaneColumns)
                {
                    // In the lane: flown through, collected, or lining its sides.
                    const bool through = role == R::kLaneArch || role == R::kLaneCoin;
                    const bool side = (role == R::kLaneRail || role == R::kLanePost) && fromEdge >= 2;
                    EXPECT_TRUE(through || side) << "cell " << cell.index << " role " << int(role);
                }
            }
        }
        for (size_t stage = 1; stage < cellsByStage.size(); ++stage)
            EXPECT_GT(cellsByStage[stage], cellsByStage[stage - 1]) << stage;
    }
}

// The main worlds each have their own sky keys (ascending, turning by at least 40 in a channel) and
// fog; main world 1 plays the game's region tracks, worlds 2 and 3 each a music of their own; worlds
// 6 to 10 differ from one another in palette and layout.
TEST(BuiltInWorldDesign, TheMainWorldsHaveTheirOwnSkyAndWorldsSixToTenDiffer)
{
    std::set<std::string> music;
    for (int entry = 1; entry <= 3; ++entry)
    {
        SCOPED_TRACE(entry);
        const WorldDesign::World world = WorldDesign::BuiltInWorld(entry);
        ASSERT_GE(world.skyKeys.size(), 3u);
        int widest = 0;
        for (size_t k = 1; k < world.skyKeys.size(); ++k)
        {
            EXPECT_LT(world.skyKeys[k - 1].angle, world.skyKeys[k].angle);
            const WorldDesign::Rgb a = world.skyKeys[k - 1].sky, b = world.skyKeys[k].sky;
            widest = std::max({widest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
        EXPECT_GE(widest, 40);
        EXPECT_GT(world.fogAmount, 0.0f);
        EXPECT_GT(world.sunSpeed, 0.0f);
        if (entry == 1)
        {
            EXPECT_EQ(world.music, nullptr);
            continue;
        }
        ASSERT_NE(world.music, nullptr);
        music.insert(world.music);
    }
    EXPECT_EQ(music.size(), 2u);
    std::set<std::string> palettes, layouts;
    for (int entry = 6; entry <= 10; ++entry)
    {
        const WorldDesign::World world = WorldDesign::BuiltInWorld(entry);
        std::string palette, layout;
        for (const WorldDesign::Rgb& c : world.palette)
            palette += std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ";";
        for (const WorldDesign::Cell& cell : world.patterns.front().cells)
            layout += std::to_string(cell.index) + ";";
        palettes.insert(palette);
        layouts.insert(layout);
    }
    EXPECT_EQ(palettes.size(), 5u);
    EXPECT_EQ(layouts.size(), 5u);
}
