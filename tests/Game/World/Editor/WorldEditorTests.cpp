// The world editor's editing period on the real engine: the start of editing, modes and what
// entering and leaving each does, opening by file name, saving with the author stamp (and the
// fixed author in the official folder), a world that reloads deep-equal, names typed into the
// editor refused before anything is written, the play test's hand-over to the session and the
// resume record that brings the editor back into mode 3.
#include <gtest/gtest.h>
#include <filesystem>
#include <map>
#include "Game/Core/GameSession.h"
#include "Game/Core/Input/ControlActions.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/TextKeys.h"
#include "Game/Menus/MessageBox.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Game/World/Steps/GameRules.h"
#include "Game/World/WorldDocument.h"
#include "Game/World/WorldFiles.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"
#include "tests/Game/World/Editor/WorldEditorFixture.h"
#include "tests/Game/World/WorldTestSupport.h"

using namespace VexelEngine;
namespace fs = std::filesystem;

namespace
{
    using Pairs = std::vector<std::pair<int32_t, int32_t>>;

    class WorldEditorPeriodTest : public WorldEditorFixture
    {
    protected:
        void TearDown() override
        {
            PlatformServices_SetImplementation(nullptr, nullptr, nullptr);
            if (!m_Cwd.empty())
                fs::current_path(m_Cwd);
            WorldEditorFixture::TearDown();
        }
        // A world of two definitions and patterns 0 (cells 10, 20) and 1 (cell 30).
        WorldData_Instance* OpenTwoPatterns()
        {
            WriteWorld("Drafted", "worlds", {"rock", "tree"}, {{{10, 0}, {20, 1}}, {{30, 1}}});
            return OpenEditor("Drafted", "worlds");
        }
        void UsePlatformName(const char* name)
        {
            auto* services = static_cast<ScriptedPlatformServices_Instance*>(
                GameObject_AddComponent(NewSceneObject("Services"), TypeFromHandle(&ScriptedPlatformServices_Class), nullptr));
            services->available = 1;
            services->playerName = name != nullptr ? Text(name) : nullptr;
            PlatformServices_SetImplementation(nullptr, services, nullptr);
        }
        std::string Author(const fs::path& file)
        {
            WorldDocument_Instance* loaded = WorldFiles_LoadWorldFile(nullptr, Text(file.stem().string()), 1, Text(file.parent_path().string()), 0, nullptr);
            return loaded != nullptr && loaded->world != nullptr ? Game::Utf8(loaded->world->world_author) : std::string("<not loaded>");
        }
        std::vector<std::string> FilesIn(const std::string& sub) const
        {
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(m_Root / sub))
                names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            return names;
        }
        fs::path m_Cwd;
    };
}

TEST_F(WorldEditorPeriodTest, InitPutsTheBoardFarAwayTakesTheSessionsObjectsAndShowsTheFirstRunTipOnce)
{
    SaveData_SetInt(nullptr, Game::Text(kSaveKeyEditorHelpShown), 0, nullptr);
    WorldEditor_Init(m_Editor, nullptr);
    ASSERT_TRUE(WidgetKit::Alive(m_Editor->board));
    const Vector3 board = Transform_get_position(WidgetKit::TransformOf(m_Editor->board), nullptr);
    EXPECT_FLOAT_EQ(board.x, kEditorBoardX);
    EXPECT_EQ(m_Editor->markerPrefab, m_Session->markerPrefab);
    EXPECT_EQ(m_Editor->fallbackObject, m_Session->editorFallbackObject);
    EXPECT_EQ(GameObject_get_activeSelf(m_Session->playWorldObject, nullptr), 0) << "the play world is off while editing";
    // The box's texts come from the text table (not loaded here): one box of the tip's kind.
    EXPECT_EQ(LoggedWith(kMessageBoxLogPrefix).size(), 1u);
    EXPECT_EQ(m_Hub->messageBox->kind, 1);
    EXPECT_EQ(SaveData_GetInt(nullptr, Game::Text(kSaveKeyEditorHelpShown), 0, nullptr), 1);
    // The flag is a registered key: a merge with a cloud copy that lacks it keeps it.
    ManagedDictionary* merged = SaveData_Merge(nullptr, SaveData_GetValues(nullptr, nullptr), NewSaveValueMap(), nullptr);
    ManagedObjectHeader* kept = nullptr;
    const bool found = Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(merged, Game::Text(kSaveKeyEditorHelpShown), &kept) != 0;
    ASSERT_TRUE(found);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(UnboxValue(kept)), 1);
    // A second editing period shows no tip.
    auto* second = static_cast<WorldEditor_Instance*>(GameObject_AddComponent(NewSceneObject("Editor2"), TypeFromHandle(&WorldEditor_Class), nullptr));
    WorldEditor_Init(second, nullptr);
    EXPECT_EQ(LoggedWith(kMessageBoxLogPrefix).size(), 1u);
    Object_DestroyImmediate(nullptr, second->board, nullptr);
}

TEST_F(WorldEditorPeriodTest, AFileNameOpensTheWorldNamedBeforeItsFirstDotInModeOne)
{
    WriteWorld("Drafted", "worlds", {"rock"}, {{}});
    const struct
    {
        const char* file;
        bool opens;
    } cases[] = {{"Drafted.vxw", true}, {"Drafted", true}, {"Drafted.old.vxw", true}, {"Missing.vxw", false}};
    WorldEditor_Init(m_Editor, nullptr);
    for (const auto& item : cases)
    {
        m_Editor->world = nullptr;
        WorldEditor_SetMode(m_Editor, kEditorModeNone, nullptr);
        EXPECT_EQ(WorldEditor_LoadWorld(m_Editor, Text(item.file), Folder("worlds"), nullptr) != 0, item.opens) << item.file;
        EXPECT_EQ(m_Editor->mode, item.opens ? kEditorModeWorld : kEditorModeNone) << item.file;
        EXPECT_EQ(m_Editor->world != nullptr, item.opens) << item.file;
        if (item.opens)
        {
            EXPECT_EQ(Game::Utf8(m_Editor->worldName), "Drafted");
        }
    }
    ASSERT_FALSE(Errors().empty());
    EXPECT_NE(Errors().back().find("Missing.vxw"), std::string::npos) << "the load's error names the file: " << Errors().back();
    EXPECT_NE(Errors().back().find((m_Root / "worlds").string()), std::string::npos) << "and the folder: " << Errors().back();
}

TEST_F(WorldEditorPeriodTest, SetModeWithTheCurrentModeOnlyClosesThePicker)
{
    OpenTwoPatterns();
    WorldEditor_SetMode(m_Editor, kEditorModePatterns, nullptr);
    GameObject_Instance* first = ArrayElement<GameObject_Instance*>(m_Editor->placed, 10);
    ManagedArray* placed = m_Editor->placed;
    WorldEditor_OpenPicker(m_Editor, m_Editor->objectPalette, 1, nullptr, nullptr);
    WorldEditor_SetMode(m_Editor, kEditorModePatterns, nullptr);
    EXPECT_EQ(WorldEditor_IsPickerOpen(m_Editor, nullptr), 0);
    EXPECT_EQ(m_Editor->placed, placed) << "no new board";
    EXPECT_EQ(ArrayElement<GameObject_Instance*>(m_Editor->placed, 10), first);
    RunFrame();
    EXPECT_TRUE(WidgetKit::Alive(first));
}

TEST_F(WorldEditorPeriodTest, LeavingThePatternModeDestroysEveryPlacedCopyAndComingBackRebuildsTheCurrentPattern)
{
    OpenTwoPatterns();
    WorldEditor_SetMode(m_Editor, kEditorModePatterns, nullptr);
    WorldEditor_SelectPattern(m_Editor, 1, nullptr);
    RunFrame();
    ASSERT_EQ(PlacedCells(), std::vector<int32_t>{30});
    GameObject_Instance* old = ArrayElement<GameObject_Instance*>(m_Editor->placed, 30);
    WorldEditor_SetMode(m_Editor, kEditorModeWorld, nullptr);
    RunFrame();
    EXPECT_FALSE(WidgetKit::Alive(old));
    EXPECT_EQ(m_Editor->placedCount, 0);
    WorldEditor_SetMode(m_Editor, kEditorModePatterns, nullptr);
    EXPECT_EQ(m_Editor->patternIndex, 1);
    EXPECT_EQ(PlacedCells(), std::vector<int32_t>{30});
    // Mode 2 shows the object palette in the picker; leaving it closes the picker.
    WorldEditor_SetMode(m_Editor, kEditorModeObjects, nullptr);
    EXPECT_EQ(m_Editor->pickerList, m_Editor->objectPalette);
    EXPECT_EQ(m_Editor->pickerCloseButton, 0);
    WorldEditor_SetMode(m_Editor, kEditorModeWorld, nullptr);
    EXPECT_EQ(m_Editor->pickerList, nullptr);
}

TEST_F(WorldEditorPeriodTest, SavingStampsThePlayersNameOrKeepsTheAuthorAndTheOfficialFolderGetsTheFixedAuthor)
{
    const struct
    {
        const char* platformName;  // null: no platform services
        bool official;
        const char* author;
    } cases[] = {
        {"Pilot", false, "Pilot"},
        {"", false, "Original"},
        {nullptr, false, "Original"},
        {"Pilot", true, kEditorFixedAuthor},
    };
    m_Cwd = fs::current_path();
    fs::current_path(m_Root);
    int n = 0;
    for (const auto& item : cases)
    {
        SCOPED_TRACE(n);
        PlatformServices_SetImplementation(nullptr, nullptr, nullptr);
        if (item.platformName != nullptr)
            UsePlatformName(item.platformName);
        const std::string name = "Authored" + std::to_string(n++);
        WorldData_Instance* written = WriteWorld(name, "worlds", {"rock"}, {{}});
        (void)written;
        OpenEditor(name, "worlds");
        m_Editor->world->world_author = Text("Original");
        const std::string folder = item.official ? kEditorOfficialFolderMarker : (m_Root / "worlds").string();
        if (item.official)
            fs::create_directories(m_Root / kEditorOfficialFolderMarker);
        ASSERT_EQ(WorldEditor_SaveWorldAs(m_Editor, Text(item.official ? name + "Copy" : name), Text(folder), nullptr), 1);
        const fs::path file = item.official ? m_Root / kEditorOfficialFolderMarker / (name + "Copy" + kWorldFileExtension) : File("worlds", name);
        EXPECT_EQ(Author(item.official ? fs::absolute(file) : file), item.author);
    }
}

TEST_F(WorldEditorPeriodTest, ASavedWorldReloadsDeepEqual)
{
    OpenTwoPatterns();
    WorldEditor_SetMode(m_Editor, kEditorModePatterns, nullptr);
    WorldEditor_InsertPattern(m_Editor, 1, nullptr);
    m_Editor->world->world_author = Text("Someone");
    ASSERT_EQ(WorldEditor_SaveWorldAs(m_Editor, m_Editor->worldName, m_Editor->worldFolder, nullptr), 1);
    WorldDocument_Instance* reloaded = WorldFiles_LoadWorldFile(nullptr, Text("Drafted"), 1, Folder("worlds"), 0, nullptr);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(StoredDump(reloaded->world), StoredDump(m_Editor->world));
    EXPECT_EQ(List_get_Count(reloaded->world->patterns->items), 3);
}

TEST_F(WorldEditorPeriodTest, ANameTheWorldRulesRefuseShowsTheirMessageAndWritesNothing)
{
    OpenTwoPatterns();
    WriteWorld("Other", "worlds", {"rock"}, {{}});
    GameRules_set_WorldsFolder(nullptr, Folder("worlds"), nullptr);
    const std::vector<std::string> before = FilesIn("worlds");
    const struct
    {
        const char* name;
        const char* message;
    } cases[] = {
        {"", kWorldNameEmptyMessage},
        {"up/../escape", kWorldNameCharacterMessage},
        {"two.parts", kWorldNameCharacterMessage},
        {"Other", kWorldNameTakenMessage},
    };
    std::map<std::string, size_t> shownBefore;
    for (const auto& item : cases)
    {
        EXPECT_EQ(WorldEditor_SaveWorldAs(m_Editor, Text(item.name), Folder("worlds"), nullptr), 0) << item.name;
        EXPECT_EQ(WorldEditor_CopyWorld(m_Editor, Text("Drafted"), Folder("worlds"), Text(item.name), Folder("worlds"), nullptr), 0) << item.name;
        const std::string shown = std::string(kMessageBoxLogSeparator) + item.message;
        EXPECT_EQ(LoggedWith(shown).size() - shownBefore[item.message], 2u) << item.name;
        shownBefore[item.message] = LoggedWith(shown).size();
    }
    EXPECT_EQ(FilesIn("worlds"), before);
    EXPECT_FALSE(fs::exists(m_Root / "escape.vxw"));
    // The open world's own name saves over its file; a free new name copies.
    EXPECT_EQ(WorldEditor_SaveWorldAs(m_Editor, m_Editor->worldName, m_Editor->worldFolder, nullptr), 1);
    EXPECT_EQ(WorldEditor_CopyWorld(m_Editor, Text("Drafted"), Folder("worlds"), Text("Copied"), Folder("worlds"), nullptr), 1);
    EXPECT_TRUE(fs::exists(File("worlds", "Copied")));
}

TEST_F(WorldEditorPeriodTest, APlayTestSavesClosesAndHandsTheSessionAResumeRecordForModeThree)
{
    OpenTwoPatterns();
    WorldEditor_SetMode(m_Editor, kEditorModePatterns, nullptr);
    // The play dialog left at its pattern number -1 passes -2.
    m_Editor->world->world_author = Text("Tester");
    WorldEditor_PlayTest(m_Editor, -1 - 1, 0, nullptr);
    EXPECT_EQ(Author(File("worlds", "Drafted")), "Tester") << "saved before the run";
    for (int frame = 0; frame < 5 && m_Session->pendingRequest == nullptr; ++frame)
        RunFrame();
    MonoBehaviour_StopAllCoroutines(m_Session, nullptr);
    EXPECT_FALSE(WidgetKit::Alive(m_Editor)) << "the session destroyed the editor";
    EXPECT_EQ(GameObject_get_activeSelf(m_Session->playWorldObject, nullptr), 1);
    PlayRequest_Instance* request = m_Session->pendingRequest;
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->pattern, -2);
    EXPECT_EQ(request->stage, 0);
    EXPECT_EQ(request->mode, kEditorModePatterns);
    EXPECT_EQ(Game::Utf8(request->worldName), "Drafted");
    // The editor that the finished run reopens enters mode 3 on pattern 0 and selects nothing more;
    // a record naming pattern 1 selects it.
    const struct
    {
        int32_t pattern;
        int32_t index;
    } cases[] = {{-2, 0}, {1, 1}};
    for (const auto& item : cases)
    {
        auto* editor = static_cast<WorldEditor_Instance*>(GameObject_AddComponent(NewSceneObject("Reopened"), TypeFromHandle(&WorldEditor_Class), nullptr));
        request->pattern = item.pattern;
        WorldEditor_Init(editor, nullptr);
        ASSERT_EQ(WorldEditor_OpenWorld(editor, request->worldName, request->worldFolder, request, nullptr), 1);
        EXPECT_EQ(editor->mode, kEditorModePatterns);
        EXPECT_EQ(editor->patternIndex, item.index);
        WorldEditor_SetMode(editor, kEditorModeNone, nullptr);
        Object_DestroyImmediate(nullptr, editor->board, nullptr);
    }
}

TEST_F(WorldEditorPeriodTest, AWorldThatDoesNotOpenChangesNothing)
{
    WorldEditor_Init(m_Editor, nullptr);
    EXPECT_EQ(WorldEditor_OpenWorld(m_Editor, Text("Nowhere"), Folder("worlds"), nullptr, nullptr), 0);
    EXPECT_EQ(m_Editor->world, nullptr);
    EXPECT_EQ(m_Editor->worldName, nullptr);
    EXPECT_EQ(m_Editor->mode, kEditorModeNone);
}
