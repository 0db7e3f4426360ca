// The world records and their XML form: a world with every step type, events five deep and
// non-default values everywhere survives save, load and save again (deep-equal, byte-identical);
// a default world writes exactly its attribute list; cells, old versions, missing and unknown
// attributes; the small record operations as tables; unreadable streams; the world file the player
// test's edited world is held to loads and saves back byte for byte.
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <iterator>
#include "Game/World/PatternData.h"
#include "Game/World/PatternSet.h"
#include "Game/World/Steps/StepTypes.h"
#include "Game/World/WorldFiles.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/World/WorldTestSupport.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

namespace
{
    using WorldXmlTest = GameSceneTest;

    std::string MinimalWorld(const std::string& worldAttributes, const std::string& inner)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<WorldDocument xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
               "<world " + worldAttributes + ">" + inner + "</world></WorldDocument>";
    }
}

TEST_F(WorldXmlTest, RichWorldSavesLoadsDeepEqualAndSavesAgainByteIdentical)
{
    WorldDocument_Instance* original = NewRichWorld();
    const std::string first = WorldXmlText(original);
    WorldDocument_Instance* loaded = WorldFromXmlText(first);
    ASSERT_NE(loaded, nullptr) << (Errors().empty() ? "" : Errors().front());
    EXPECT_EQ(StoredDump(loaded), StoredDump(original));
    EXPECT_EQ(WorldXmlText(loaded), first);
    // Every step type is in the file under its own type name, and the chain is five deep.
    for (ManagedClassRecord* type : StepTypeClasses())
    {
        if (type != &StepTarget_Class)
        {
            EXPECT_NE(first.find(std::string("xsi:type=\"") + type->name + "\""), std::string::npos) << type->name;
        }
    }
    EXPECT_NE(first.find("eventID=\"Level5\""), std::string::npos);
    // Text with markup characters and a line break comes back as it was.
    EXPECT_EQ(ManagedTestText::Utf8(loaded->world->world_name), "Canyon <Run> & \"friends\"");
    EXPECT_EQ(ManagedTestText::Utf8(loaded->world->world_description), "Twisty\nand fast");
    EXPECT_TRUE(Errors().empty());
}

// Every step element names its step type, the root event of the world's steps included; a file
// written before the root was typed (no xsi:type on it) loads the same and is typed when saved.
TEST_F(WorldXmlTest, EveryStepElementNamesItsTypeAndAnUntypedRootStillLoads)
{
    const std::string written = WorldXmlText(NewRichWorld());
    const size_t steps = written.find("<steps>");
    ASSERT_NE(steps, std::string::npos) << written;
    const std::string root = written.substr(written.find('<', steps + 1), written.find('>', steps + 7) - written.find('<', steps + 1));
    EXPECT_EQ(root.rfind("<root xsi:type=\"StepEvent\" ", 0), 0u) << root;
    for (size_t at = written.find("<Step "); at != std::string::npos; at = written.find("<Step ", at + 1))
        EXPECT_EQ(written.compare(at, 15, "<Step xsi:type="), 0) << written.substr(at, 60);

    const struct
    {
        const char* what;
        const char* steps;
    } kCases[] = {
        {"an untyped root", R"(<steps><root eventID="Root"><children><Step xsi:type="DelayStep" eventID="d"/></children></root></steps>)"},
        {"a typed root", R"(<steps><root xsi:type="StepEvent" eventID="Root"><children><Step xsi:type="DelayStep" eventID="d"/></children></root></steps>)"},
        {"an empty untyped root", R"(<steps><root/></steps>)"},
    };
    std::string first;
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.what);
        WorldDocument_Instance* loaded = WorldFromXmlText(MinimalWorld("world_name=\"Old\"", test.steps));
        ASSERT_NE(loaded, nullptr) << (Errors().empty() ? "" : Errors().front());
        ASSERT_NE(loaded->world->steps, nullptr);
        ASSERT_NE(loaded->world->steps->root, nullptr);
        EXPECT_EQ(loaded->world->steps->root->klass, &StepEvent_Class);
        const std::string saved = WorldXmlText(loaded);
        EXPECT_NE(saved.find("<root xsi:type=\"StepEvent\""), std::string::npos) << saved;
        EXPECT_EQ(saved.find("<root xsi:type=\"StepEvent\" xsi:type"), std::string::npos) << saved;
        if (first.empty())
            first = saved;
        else if (std::string(test.what) == "a typed root")
        {
            EXPECT_EQ(saved, first) << "typed or not, the same world";
        }
    }
    EXPECT_TRUE(Errors().empty());

    // Only the root of a step collection changes: text that merely looks like one stays.
    const std::string text = "<a><steps>x</steps><steps><rooted/></steps><steps><root xsi:type=\"RandomStepEvent\"/></steps></a>";
    EXPECT_EQ(WithTypedRootSteps(text), text);
}

#ifdef VEXEL_EDITED_WORLD_FILE
// The file the world editor saves in the player's scripted editing (its expected text): loaded and
// saved again it is the same bytes, and it holds the one definition and the three cells placed.
TEST_F(WorldXmlTest, TheEditedWorldFileLoadsAndSavesBackByteForByte)
{
    std::ifstream in(VEXEL_EDITED_WORLD_FILE, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(file.empty()) << VEXEL_EDITED_WORLD_FILE;
    WorldDocument_Instance* loaded = WorldFromXmlText(file);
    ASSERT_NE(loaded, nullptr) << (Errors().empty() ? "" : Errors().front());
    EXPECT_EQ(WorldXmlText(loaded), file);
    ASSERT_NE(loaded->world, nullptr);
    EXPECT_EQ(List_get_Count(loaded->world->objects), 1);
    ASSERT_EQ(List_get_Count(loaded->world->patterns->items), 1);
    EXPECT_EQ(List_get_Count(static_cast<PatternData_Instance*>(List_get_Item<ManagedObjectHeader*>(loaded->world->patterns->items, 0))->cells), 3);
    EXPECT_TRUE(Errors().empty());
}
#endif

TEST_F(WorldXmlTest, DefaultWorldWritesExactlyItsAttributesAndNoDefaultOmissions)
{
    WorldDocument_Instance* document = NewWorldDocument(NewWorldData());
    WorldObjectDef_Instance* definition = NewWorldObjectDef("Box");
    List_Add<ManagedObjectHeader*>(definition->children, NewChildPlacement(nullptr));
    List_Add<ManagedObjectHeader*>(document->world->objects, definition);
    const std::string xml = WorldXmlText(document);
    const std::string tag = StartTag(xml, "world");
    const std::vector<std::string> expected = {"world_version", "world_community_version", "world_name", "world_author", "world_description",
                                               "share_id", "stage_length_override", "skip_intro", "fog_density_pct", "sun_rotation_up",
                                               "ignore_shadows", "override_music"};
    EXPECT_EQ(AttributeNames(tag), expected) << tag;
    const std::pair<const char*, const char*> values[] = {
        {"world_version", "1.01"}, {"world_community_version", "1"}, {"world_description", ""}, {"share_id", ""},
        {"stage_length_override", "0"}, {"skip_intro", "false"}, {"fog_density_pct", "0"}, {"sun_rotation_up", "0"},
        {"ignore_shadows", "false"}, {"override_music", "false"}, {"world_name", "Untitled World"}};
    for (const auto& [name, value] : values)
        EXPECT_EQ(AttributeValue(tag, name), value) << name;
    EXPECT_EQ(xml.find("material_overrides_children"), std::string::npos);
    EXPECT_EQ(xml.find("event_delay"), std::string::npos);
    EXPECT_EQ(xml.find("music_id"), std::string::npos);
    // Declaration, byte-order mark and indentation.
    EXPECT_EQ(xml.rfind("\xEF\xBB\xBF<?xml", 0), 0u);
    EXPECT_NE(xml.find("\n  <world "), std::string::npos);
}

TEST_F(WorldXmlTest, CellAtRowTwoColumnFiveIsWrittenAsLoc133)
{
    WorldDocument_Instance* document = NewWorldDocument(NewWorldData());
    PatternData_Instance* pattern = NewPatternData();
    List_Add<ManagedObjectHeader*>(pattern->cells, NewPatternCell(2 * 64 + 5, 0));
    List_Add<ManagedObjectHeader*>(document->world->patterns->items, pattern);
    const std::string tag = StartTag(WorldXmlText(document), "PatternCell");
    EXPECT_EQ(AttributeValue(tag, "loc"), "133");
    EXPECT_EQ(AttributeValue(tag, "class"), "0");
}

TEST_F(WorldXmlTest, MissingAttributesKeepDefaultsAndUnknownOnesAreSkipped)
{
    WorldDocument_Instance* document = WorldFromXmlText(MinimalWorld(
        "world_version=\"0.9\" surprise=\"yes\"",
        "<unknownElement><deep a=\"1\"/></unknownElement><craft max_speed=\"500\" bogus=\"1\"/>"
        "<patterns><items><PatternData mMinStage=\"1\" NextPattern=\"3\"><cells><PatternCell loc=\"70\" class=\"2\"/></cells></PatternData>"
        "<PatternData NextPattern=\"0\"/></items></patterns>"));
    ASSERT_NE(document, nullptr) << (Errors().empty() ? "" : Errors().front());
    WorldData_Instance* world = document->world;
    EXPECT_FLOAT_EQ(world->world_version, 0.9f);
    EXPECT_EQ(ManagedTestText::Utf8(world->world_name), "Untitled World");
    EXPECT_FLOAT_EQ(world->craft->max_speed, 500.0f);
    EXPECT_FLOAT_EQ(world->craft->strafe_max_speed, 400.0f);
    EXPECT_FLOAT_EQ(world->craft->cameraOffset->z, -15.66234f);
    ASSERT_EQ(List_get_Count(world->patterns->items), 2);
    auto* first = static_cast<PatternData_Instance*>(List_get_Item<ManagedObjectHeader*>(world->patterns->items, 0));
    auto* second = static_cast<PatternData_Instance*>(List_get_Item<ManagedObjectHeader*>(world->patterns->items, 1));
    EXPECT_EQ(first->mMaxStage, -1);
    EXPECT_FLOAT_EQ(first->StageFrequency, 1.0f);
    EXPECT_EQ(PatternData_GetNextPattern(first, nullptr), 2);
    EXPECT_LT(PatternData_GetNextPattern(second, nullptr), 0);
    EXPECT_EQ(static_cast<PatternCell_Instance*>(List_get_Item<ManagedObjectHeader*>(first->cells, 0))->objectIndex, 2);
    EXPECT_EQ(world->prepared, 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WorldXmlTest, SmallRecordOperations)
{
    EXPECT_EQ(PatternData_GetNextPattern(NewPatternData(), nullptr), -2);
    struct ColorCase
    {
        int32_t r, g, b, a;
        float expected[4];
    };
    const ColorCase colors[] = {{255, 128, 0, 255, {1.0f, 0.50196f, 0.0f, 1.0f}}, {0, 0, 0, 0, {0, 0, 0, 0}}, {51, 102, 204, 1, {0.2f, 0.4f, 0.8f, 0.00392f}}};
    for (const ColorCase& c : colors)
    {
        VexelEngine::Color color = ColorData_ToColor(NewColorData(c.r, c.g, c.b, c.a), nullptr);
        const float got[] = {color.r, color.g, color.b, color.a};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << c.r << "," << c.g << "," << c.b << "," << c.a << " channel " << i;
    }
    // Each record gets its own vectors.
    CraftSettings_Instance* a = NewCraftSettings();
    CraftSettings_Instance* b = NewCraftSettings();
    EXPECT_NE(a->cameraOffset, b->cameraOffset);
    EXPECT_FLOAT_EQ(a->cameraAngles->x, 1.644791f);
    // Lookups by exact id, the first match winning.
    WorldData_Instance* world = NewWorldData();
    for (const char* id : {"Gate", "gate", "Gate"})
        List_Add<ManagedObjectHeader*>(world->objects, NewWorldObjectDef(id));
    WorldObjectDef_Instance* found = nullptr;
    int32_t index = -2;
    EXPECT_EQ(WorldData_FindObject(world, ManagedTestText::Text("Gate"), &found, &index, nullptr), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(WorldData_IndexOfObject(world, ManagedTestText::Text("gate"), nullptr), 1);
    EXPECT_EQ(WorldData_IndexOfObject(world, ManagedTestText::Text("GATE"), nullptr), -1);
    EXPECT_EQ(WorldData_FindObject(world, ManagedTestText::Text("Nope"), &found, &index, nullptr), 0);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(index, -1);
}

TEST_F(WorldXmlTest, UnreadableStreamsGiveNullWithOneErrorLine)
{
    struct Case
    {
        const char* label;
        std::string text;
        const char* inError;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"broken", "<WorldDocument><world world_name=\"x\"></WorldDocument>", "error in the XML document"},
        {"bad number", MinimalWorld("world_community_version=\"seven\"", ""), "error in the XML document"},
        {"unknown step type", MinimalWorld("", "<steps><root><children><Step xsi:type=\"NoSuchStep\"/></children></root></steps>"), "NoSuchStep"},
    };
    for (const Case& c : cases)
    {
        const size_t before = Errors().size();
        EXPECT_EQ(WorldFromXmlText(c.text), nullptr) << c.label;
        ASSERT_EQ(Errors().size(), before + 1) << c.label;
        EXPECT_NE(Errors().back().find(c.inError), std::string::npos) << c.label << ": " << Errors().back();
    }
}
