#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "tests/Objects/GameObjects/TestComponents.h"
#include "tests/Objects/Managers/ResourceTestPersistentManager.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    // The built-in resource file as the stand-in persistent manager holds it: file ids -> classes.
    class BuiltinResourcesTest : public testing::Test
    {
    protected:
        static constexpr const char* kFile = "library/vexel default resources";

        void Store(int64_t fileID, int classID) { files.Declare(kFile, fileID, classID); }
        InstanceID IDOf(int64_t fileID) { return files.GetInstanceIDOfPath(kFile, fileID); }
        static std::string Missing(const char* name) { return std::string("The resource ") + name + " could not be loaded from the resource file!"; }

        ResourceTestPersistentManager files;
        BuiltinResourceManager resources;
    };
}

TEST_F(BuiltinResourcesTest, BeforeInitialisationOnlyTheSixNamesAreServed)
{
    EXPECT_FALSE(resources.GetAllowAllResources());
    Store(1, kClassID_Shader);
    Store(2, kClassID_Shader);
    // Registered in name order: registration appends and only initialisation sorts.
    resources.RegisterResource(2, "Internal-ErrorShader.shader", kClassID_Shader);
    resources.RegisterResource(1, "Internal-Halo.shader", kClassID_Shader);

    LogCapture log;
    EXPECT_EQ(resources.GetResource(kClassID_Shader, "Internal-ErrorShader.shader"), nullptr);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_TRUE(files.reads.empty());
    Object* halo = resources.GetResource(kClassID_Shader, "Internal-Halo.shader");
    ASSERT_NE(halo, nullptr);
    EXPECT_EQ(halo->GetInstanceID(), IDOf(1));
    // The allowed names are compared exactly.
    EXPECT_EQ(resources.GetResource(kClassID_Shader, "internal-halo.shader"), nullptr);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(resources.GetResource(kClassID_Texture2D, "Soft.psd"), nullptr);
    EXPECT_EQ(log.Count(Missing("Soft.psd")), 1);
}

TEST_F(BuiltinResourcesTest, InitialisationRegistersTheSortedTableWithoutLoading)
{
    resources.InitializeResources();
    EXPECT_TRUE(resources.GetAllowAllResources());
    EXPECT_EQ(resources.GetResourcePath(), "Library/vexel default resources");
    const dynamic_array<BuiltinResource>& list = resources.GetResources();
    ASSERT_EQ(list.size(), 66u);
    for (size_t i = 1; i < list.size(); ++i)
    {
        const int order = std::strcmp(list[i - 1].name, list[i].name);
        EXPECT_TRUE(order < 0 || (order == 0 && list[i - 1].classID < list[i].classID)) << list[i].name;
    }
    EXPECT_TRUE(files.reads.empty());

    struct Case { int classID; const char* name; int64_t fileID; };
    const Case cases[] = {
        {kClassID_Shader, "Internal-ErrorShader.shader", 17}, {kClassID_Shader, "Internal-Clear.shader", 68},
        {kClassID_Shader, "Internal-GUITextureBlit.shader", 9003}, {kClassID_Texture2D, "Soft.psd", 10001},
        {kClassID_Material, "Arial.ttf", 10100}, {kClassID_Font, "Arial.ttf", 10102}, {kClassID_Texture2D, "Arial.ttf", 10103},
        {kClassID_Mesh, "Cube.fbx", 10202}, {kClassID_Mesh, "pyramid.fbx", 10213}, {kClassID_Mesh, "Capsule.fbx", 10205},
        {kClassID_Material, "Sprites-Default.mat", 10754}, {kClassID_MonoBehaviour, "GameSkin/GameSkin.guiskin", 11000},
        {kClassID_Texture2D, "GameSkin/box.png", 11001}, {kClassID_Texture2D, "GameSkin/slidert humb hover.png", 11012},
        {kClassID_Texture2D, "GameSkin/textfield hover.png", 11026}, {kClassID_MonoScript, "DeveloperConsole", 11998}, {kClassID_MonoScript, "GUISkin", 12001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resources.GetResourceInstanceID(c.classID, c.name), IDOf(c.fileID)) << c.name;
    // Unregistered pairs: another class, another letter case, an unknown name.
    EXPECT_EQ(resources.GetResourceInstanceID(kClassID_Shader, "Arial.ttf"), 0);
    EXPECT_EQ(resources.GetResourceInstanceID(kClassID_Shader, "internal-errorshader.shader"), 0);
    EXPECT_EQ(resources.GetResourceInstanceID(kClassID_Shader, "Normal-Diffuse.shader"), 0);
    EXPECT_TRUE(files.reads.empty());
}

TEST_F(BuiltinResourcesTest, LookupByClassAndNameLoadsOnDemand)
{
    Store(10100, kClassID_Material);
    Store(10102, kClassID_Font);
    Store(10103, kClassID_Texture2D);
    Store(17, kClassID_Shader);
    Store(11998, kClassID_MonoScript);
    Store(11000, kClassID_MonoBehaviour);
    resources.InitializeResources();

    Object* material = resources.GetResource(kClassID_Material, "Arial.ttf");
    Object* font = resources.GetResource(kClassID_Font, "Arial.ttf");
    Object* texture = resources.GetResource(kClassID_Texture2D, "Arial.ttf");
    ASSERT_TRUE(material != nullptr && font != nullptr && texture != nullptr);
    EXPECT_TRUE(material != font && font != texture && material != texture);
    EXPECT_EQ(font->GetClassID(), kClassID_Font);
    EXPECT_EQ(files.reads, (std::vector<InstanceID>{IDOf(10100), IDOf(10102), IDOf(10103)}));
    // Loaded once: the second lookup finds the object in memory.
    EXPECT_EQ(resources.GetResource(kClassID_Texture2D, "Arial.ttf"), texture);
    EXPECT_EQ(files.reads.size(), 3u);
    ASSERT_NE(resources.GetResource(kClassID_MonoBehaviour, "GameSkin/GameSkin.guiskin"), nullptr);

    struct Case { int classID; const char* name; };
    const Case failures[] = {
        {Behaviour::kClassID, "GameSkin/GameSkin.guiskin"}, // a base of the registered class: no pair
        {kClassID_Shader, "Arial.ttf"},                 // registered under other classes only
        {kClassID_Mesh, "Arial.ttf"},                                   // Mesh: no such class in this build
        {kClassID_Shader, "internal-errorshader.shader"}, // names are case-sensitive
        {kClassID_Shader, "Unknown.shader"},
        {kClassID_Shader, "Internal-Clear.shader"},     // registered, missing from the file
        {kClassID_MonoScript, "GUISkin"},               // registered, missing from the file
    };
    for (const Case& c : failures)
    {
        LogCapture one;
        EXPECT_EQ(resources.GetResource(c.classID, c.name), nullptr) << c.name;
        EXPECT_EQ(one.Count(Missing(c.name)), 1) << c.name;
    }
    ASSERT_NE(resources.GetResource(kClassID_Shader, "Internal-ErrorShader.shader"), nullptr);
}

TEST_F(BuiltinResourcesTest, AnObjectOfAnUnrelatedClassIsRefusedAndNothingIsCached)
{
    Store(10001, kClassID_MonoScript); // "Soft.psd" is registered as a texture
    resources.InitializeResources();
    LogCapture log;
    EXPECT_EQ(resources.GetResource(kClassID_Texture2D, "Soft.psd"), nullptr);
    EXPECT_EQ(log.Count(Missing("Soft.psd")), 1);

    // A failed lookup keeps nothing: once the file holds the resource, the next call finds it.
    EXPECT_EQ(resources.GetResource(kClassID_Font, "Arial.ttf"), nullptr);
    Store(10102, kClassID_Font);
    EXPECT_NE(resources.GetResource(kClassID_Font, "Arial.ttf"), nullptr);
}

TEST_F(BuiltinResourcesTest, UnloadDeletesOnlyWhatIsInMemoryAndEmptiesTheList)
{
    Store(10102, kClassID_Font);
    Store(10103, kClassID_Texture2D);
    Store(17, kClassID_Shader);
    resources.InitializeResources();
    Object* font = resources.GetResource(kClassID_Font, "Arial.ttf");
    ASSERT_NE(font, nullptr);
    const InstanceID fontID = font->GetInstanceID();
    files.reads.clear();

    resources.UnloadAllResources();
    EXPECT_EQ(FindObjectInMemory(fontID), nullptr);
    EXPECT_TRUE(files.reads.empty()) << "unloading must not load the resources that were not in memory";
    EXPECT_TRUE(resources.GetResources().empty());
    EXPECT_EQ(resources.GetResourceInstanceID(kClassID_Font, "Arial.ttf"), 0);
    LogCapture log;
    EXPECT_EQ(resources.GetResource(kClassID_Shader, "Internal-ErrorShader.shader"), nullptr);
    EXPECT_EQ(log.Count(Missing("Internal-ErrorShader.shader")), 1);

    // Initialised again, the lookups work as before.
    resources.InitializeResources();
    EXPECT_NE(resources.GetResource(kClassID_Shader, "Internal-ErrorShader.shader"), nullptr);
}

TEST_F(BuiltinResourcesTest, TheProcessWideManager)
{
    BuiltinResourceManager& global = GetBuiltinResourceManager();
    EXPECT_EQ(&global, &GetBuiltinResourceManager());
    Store(10001, kClassID_Texture2D);
    InitializeBuiltinResources();
    EXPECT_TRUE(global.GetAllowAllResources());
    EXPECT_NE(global.GetResource(kClassID_Texture2D, "Soft.psd"), nullptr);
    global.UnloadAllResources();
    EXPECT_TRUE(global.GetResources().empty());
}
