#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Foundation/Utilities/TextUtilities.h"
#include "tests/Objects/GameObjects/TransferTestSupport.h"

namespace
{
    StoredHash128 MakeHash(uint64_t a, uint64_t b)
    {
        StoredHash128 hash;
        hash.u64[0] = a;
        hash.u64[1] = b;
        return hash;
    }

    struct BuildSettingsTest : testing::Test
    {
        BuildSettings& settings = ProduceBare<BuildSettings>();
        void TearDown() override { Object::DeleteObject(&settings); }
        void SetScenes(const std::vector<const char*>& scenes)
        {
            settings.scenes.clear();
            for (const char* scene : scenes)
                settings.scenes.push_back(scene);
            settings.AwakeAfterLoad(0);
        }
    };
}

TEST_F(BuildSettingsTest, DefaultsAndLevelNames)
{
    EXPECT_EQ("1.6.0", settings.m_Version);
    EXPECT_EQ(int32_t(VersionTextToNumber("1.6.0")), settings.m_NumericVersion);
    EXPECT_TRUE(settings.hasShadows && settings.isDebugBuild && settings.usesOnMouseEvents);
    EXPECT_FALSE(settings.hasClusterRendering);
    EXPECT_EQ(-1, settings.GetSceneIndex("anything"));
    EXPECT_EQ("", settings.GetLevelPathName(0));
    SetScenes({"Assets/A.unity", "Assets/B.unity"});
    EXPECT_EQ("level0", settings.GetLevelPathName(0));
    EXPECT_EQ("level1", settings.GetLevelPathName(1));
    EXPECT_EQ("", settings.GetLevelPathName(2));
    EXPECT_EQ("", settings.GetLevelPathName(-1));
}

TEST_F(BuildSettingsTest, SceneIndexByNameTable)
{
    SetScenes({"Assets/One/Level.unity", "Assets/Two/Level.unity", "Plain", "Top/v1.2/Deep.scene"});
    const std::pair<const char*, int> cases[] = {
        {"Level", 0},            // the bare name finds the first of two
        {"One/Level", 0},
        {"two/LEVEL", 1},        // the folder-relative name tells them apart
        {"Assets/Two/Level", -1}, // the top folder in front does not match
        {"Assets/Two/Level.unity", -1},
        {"Plain", 2},
        {"", 2},                 // a path without "/" has an empty folder-relative name
        {"Deep", 3},
        {"v1.2/Deep", 3},        // a dot before the last "/" is no extension
        {"Nowhere", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, settings.GetSceneIndex(c.first)) << c.first;
}

TEST_F(BuildSettingsTest, RoundTripKeepsFieldOrderAndHashLookups)
{
    settings.scenes.push_back("Assets/Menu.unity");
    settings.preloadedPlugins.push_back("Plugin");
    settings.hasSoftShadows = false;
    settings.hasClusterRendering = true;
    settings.m_Version = "2.6.1f3";
    settings.m_AuthToken = "token";
    settings.runtimeClassHashes.insert_or_assign(1, MakeHash(11, 12));
    settings.runtimeClassHashes.insert_or_assign(141, MakeHash(13, 14));
    settings.scriptHashes.insert_or_assign(MakeHash(1, 9), MakeHash(5, 6));
    settings.scriptHashes.insert_or_assign(MakeHash(2, 0), MakeHash(7, 8));
    settings.m_GraphicsAPIs.push_back(16);
    settings.m_GraphicsAPIs.push_back(8);

    TypeTree tree;
    BuildTypeTree(settings, tree);
    std::vector<std::string> names;
    for (TypeTreeIterator it = tree.Root().Children(); it; it = it.Next())
        names.push_back(std::string(it.Name()) + ":" + it.Type());
    const std::vector<std::string> expected = {
        "scenes:vector", "preloadedPlugins:vector", "hasShadows:bool", "hasSoftShadows:bool", "hasLocalLightShadows:bool",
        "enableDynamicBatching:bool", "isDebugBuild:bool", "usesOnMouseEvents:bool", "hasClusterRendering:bool", "m_Version:string",
        "m_AuthToken:string", "runtimeClassHashes:map", "scriptHashes:map", "m_GraphicsAPIs:vector"};
    EXPECT_EQ(expected, names);
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);

    dynamic_array<uint8_t> bytes = WriteObject(settings);
    for (int reader = 0; reader < 2; ++reader)
    {
        BuildSettings& copy = ProduceBare<BuildSettings>();
        ASSERT_TRUE(reader == 0 ? ReadObjectWith<StreamedDataReader>(copy, bytes) : MatchReadObject(copy, bytes, tree));
        copy.AwakeAfterLoad(0);
        ASSERT_EQ(1u, copy.scenes.size());
        EXPECT_EQ("Assets/Menu.unity", copy.scenes[0]);
        EXPECT_EQ("Plugin", copy.preloadedPlugins.at(0));
        EXPECT_FALSE(copy.hasSoftShadows);
        EXPECT_TRUE(copy.hasClusterRendering);
        EXPECT_EQ("token", copy.m_AuthToken);
        EXPECT_EQ(int32_t(VersionTextToNumber("2.6.1f3")), copy.m_NumericVersion);
        EXPECT_EQ("level0", copy.GetLevelPathName(0));
        EXPECT_EQ(MakeHash(13, 14), copy.GetRuntimeClassHash(141));
        EXPECT_EQ(MakeHash(11, 12), copy.GetRuntimeClassHash(1));
        EXPECT_EQ(Hash128(), copy.GetRuntimeClassHash(2));
        EXPECT_EQ(MakeHash(7, 8), copy.GetScriptHash(MakeHash(2, 0)));
        EXPECT_EQ(Hash128(), copy.GetScriptHash(MakeHash(1, 8)));
        ASSERT_EQ(2u, copy.m_GraphicsAPIs.size());
        EXPECT_EQ(16, copy.m_GraphicsAPIs[0]);
        Object::DeleteObject(&copy);
    }
}
