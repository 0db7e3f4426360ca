// The built-in worlds the content builder writes: each loads through the world files and saves
// again byte-identical, so the builder's layout is the game's; the shared step world holds the
// events and no patterns, the others their generated patterns.
#include <gtest/gtest.h>
#include "Game/World/WorldXmlNames.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/World/WorldTestSupport.h"

namespace
{
    using BuiltInWorldTest = GameSceneTest;
}

TEST_F(BuiltInWorldTest, EachBuiltInWorldLoadsAndSavesByteIdentical)
{
    const std::vector<BuiltInWorldText> worlds = BuiltInWorldDocuments();
    ASSERT_EQ(worlds.size(), size_t(WorldXml::kBuiltInWorldCount));
    for (size_t i = 0; i < worlds.size(); ++i)
    {
        const BuiltInWorldText& world = worlds[i];
        WorldDocument_Instance* document = WorldFromXmlText(world.xml);
        ASSERT_NE(document, nullptr) << world.name << (Errors().empty() ? "" : ": " + Errors().back());
        EXPECT_EQ(WorldXmlText(document), world.xml) << world.name;
        const int32_t patterns = List_get_Count(document->world->patterns->items);
        const int32_t definitions = List_get_Count(document->world->objects);
        if (int(i) + 1 == WorldXml::kSharedStepWorldEntry)
        {
            EXPECT_EQ(patterns, 0) << world.name;
            EXPECT_EQ(definitions, 0) << world.name;
            EXPECT_GT(StepEvent_GetChildCount(document->world->steps->root, nullptr), 0) << world.name;
        }
        else
        {
            EXPECT_GT(patterns, 0) << world.name;
            EXPECT_EQ(definitions, 3) << world.name;
        }
    }
    EXPECT_TRUE(Errors().empty());
}
