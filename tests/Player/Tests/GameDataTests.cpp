// vexel-player on the game's own data ("game") under the virtual clock: the game session starts on
// level0, finds the menu root by its name, registers the save keys and loads the English text table
// the builder wrote from the game's key table, and the log holds nothing else that speaks of a
// problem (beside the input-binding probe's line a frame and the world probe's line a built-in
// world); with an input script holding the hidden key sequence the session answers once, and a
// broken sequence gets no answer. The world probe loads every built-in world through the game's
// world files from the data's text assets, with the pattern and definition counts the builder
// generated. The runs are signed in with the scored worlds' boards, which the start-up's score
// sync looks up. The sky probe sets up the sky the start-up made once and logs no more without
// its run key; the sound probe logs the sound player the start-up made, playing the menu music; the
// session builds the player's record from the level's progression catalogue, whose tables and
// record the progress probe logs, the sequence's level-up unlocking the first step's items. The
// session probe logs the scene references of the session and of the menu root as the player read
// them: each is set and names an object of the expected class. On its key the probe has the session
// play main world 1, which takes the templates of the level the load adds.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <pugixml.hpp>
#include "Game/Core/GameSession.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Menus/MainMenuScreen.h"
#include "Game/Services/StatCategories.h"
#include "Game/World/WorldFiles.h"
#include "Game/World/WorldXmlNames.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "Tools/ContentBuilder/GameLoadoutContent.h"
#include "Tools/ContentBuilder/GameProgressContent.h"
#include "Tools/ContentBuilder/GameSoundContent.h"
#include "Tools/VexelPlayer/InputBinderProbe.h"
#include "Tools/VexelPlayer/ProgressProbe.h"
#include "Tools/VexelPlayer/SessionProbe.h"
#include "Tools/VexelPlayer/SkyProbe.h"
#include "Tools/VexelPlayer/SoundProbe.h"
#include "Tools/VexelPlayer/WorldProbe.h"
#include "tests/Player/Tests/GameCenterAccount.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    // One key a frame from frame 10: down on one frame, up on the next.
    std::string GameKeyScript(const std::string& keys)
    {
        std::string script = "# The keys, one a frame.\n";
        int frame = 10;
        for (char key : keys)
        {
            script += std::to_string(frame++) + " key " + std::to_string(int(key)) + " down\n";
            script += std::to_string(frame++) + " key " + std::to_string(int(key)) + " up\n";
        }
        return script;
    }

    // The run with the input script (none when empty).
    ChildProcessResult RunGameDataWithInput(const char* folderName, const std::string& script, int frames)
    {
        const std::filesystem::path folder = PlayerTestFolder(folderName);
        std::string input;
        if (!script.empty())
        {
            std::ofstream(folder / "keys.txt") << script;
            input = "-input '" + (folder / "keys.txt").string() + "' ";
        }
        // Signed in, with the scored worlds' boards, which the start-up's score sync looks up.
        std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
        return RunPlayer(folder, "-frames " + std::to_string(frames) + " -virtual-clock 30 -batchmode " + input + "-gamecenter '" +
                                     (folder / "gamecenter.txt").string() + "' -datafolder '" + FixtureFolder("game") + "'");
    }

    ChildProcessResult RunGameData(const char* folderName, const std::string& keys, int frames = 60)
    {
        return RunGameDataWithInput(folderName, keys.empty() ? std::string() : GameKeyScript(keys), frames);
    }

    // Every message logged is one of the session's start-up lines (each message ends with its
    // "(Filename: ...)" line), plus the answers.
    void ExpectOnlyStartUpMessages(const ChildProcessResult& r, size_t answers, int frames = 60)
    {
        EXPECT_EQ(1u, CountOf(r.output, kSessionStartedMessage)) << r.output;
        // The store's twenty keys, then the catalogue's: level, banked points, day value, the two
        // selections, each slot's loadout, goal and counter, a statistic's from value 1 on and a
        // goal's done flag for each goal of the level's table.
        const size_t catalogueKeys = 5 + 3 * size_t(kProgressSlotCount) + size_t(kProgressStatCount - 1) + std::size(GameProgress::kGoals);
        EXPECT_EQ(1u, CountOf(r.output, "SaveData: registered keys: " + std::to_string(20 + catalogueKeys) + "\n")) << r.output;
        EXPECT_EQ(1u, CountOf(r.output, std::string(kProgressStartMessage) + "\n")) << r.output;
        EXPECT_EQ(1u, CountOf(r.output, kTextTableLoadedMessage + std::to_string(std::size(kGameTexts)) + "\n")) << r.output;
        // The input-binding probe on level0 logs one line a frame of its own.
        const size_t probeLines = CountOf(r.output, kInputBinderProbeLogPrefix);
        EXPECT_GE(probeLines, size_t(frames)) << r.output;
        // The world probe: a loading line of the world files and one of its own per built-in world;
        // the start-up loads the nine built-in worlds of the main list and the shared step world
        // (which the step runner prepares) once more.
        const size_t worldLines = CountOf(r.output, kWorldLoadingBuiltInMessage) + CountOf(r.output, kWorldProbeLogPrefix);
        EXPECT_EQ(worldLines, 2u * WorldXml::kBuiltInWorldCount + 10u) << r.output;
        EXPECT_EQ(1u, CountOf(r.output, std::string(kPrepareBuildingMessage) + WorldXml::kBuiltInWorldIds[WorldXml::kSharedStepWorldEntry - 1] + "\n"))
            << r.output;
        // The sky probe sets up the sky the start-up made once and, with no run started, logs
        // nothing more.
        const size_t skyLines = CountOf(r.output, kSkyProbeLogPrefix);
        EXPECT_EQ(1u, CountOf(r.output, std::string(kSkyProbeLogPrefix) + "sky up")) << r.output;
        EXPECT_EQ(1u, skyLines) << r.output;
        // The start-up makes the session's sound player from its prefab: its Init logs the music
        // volume, and the menu state starts the menu music, silent at first (the probe logs it).
        const std::string soundUp = std::string(kSoundProbeLogPrefix) + "sound player up, music " + GameSound::kClips[GameSound::kMenuMusic].name +
                                    " playing 1 volume 0.000000\n";
        EXPECT_EQ(1u, CountOf(r.output, soundUp)) << r.output;
        EXPECT_EQ(1u, CountOf(r.output, kSoundProbeLogPrefix)) << r.output;
        EXPECT_EQ(1u, CountOf(r.output, std::string(kSoundInitMessage) + "1.00\n")) << r.output;
        // The two sources the player's Init adds play on awake with no clip yet: the engine warns
        // once for each, naming the start-up's copy.
        const std::string noClip =
            std::string("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (") + kSoundPlayerCopyName + ").\n";
        EXPECT_EQ(2u, CountOf(r.output, noClip)) << r.output;
        // The progress probe: no record until the start-up makes it, then the tables as the session
        // names them, the fresh record (level 1, no
        // unlocks, empty loadout, goals 0, 1 and 2), and after each level-up of the sequence the
        // next level with the items of the steps gained.
        std::string unlocked;
        for (size_t level = 1; level <= answers + 1; ++level)
        {
            if (level > 1)
                for (int32_t item : GameProgress::kLevelSteps[level - 2].items)
                    if (item != 0)
                        unlocked += (unlocked.empty() ? "" : " ") + std::to_string(item);
            const std::string line = std::string(kProgressProbeLogPrefix) + "levels " + std::to_string(std::size(GameProgress::kLevelSteps)) + " costs " +
                                     std::to_string(GameProgress::kLevelSteps[0].cost) + " " + std::to_string(std::end(GameProgress::kLevelSteps)[-1].cost) +
                                     " goals " + std::to_string(std::size(GameProgress::kGoals)) + " items " + std::to_string(std::size(GameProgress::kItems) + size_t(GameLoadout::kDecalCount)) +
                                     " options " + std::to_string(std::size(GameProgress::kOptions)) + " level " + std::to_string(level) + " unlocked " +
                                     (unlocked.empty() ? "none" : unlocked) + " usable 0 goal slots 0 1 2 loadout -1 -1 -1\n";
            EXPECT_EQ(1u, CountOf(r.output, line)) << line << r.output;
        }
        const size_t progressLines = CountOf(r.output, kProgressProbeLogPrefix);
        EXPECT_EQ(1u, CountOf(r.output, std::string(kProgressProbeLogPrefix) + "no record\n")) << r.output;
        EXPECT_EQ(answers + 2, progressLines) << r.output;
        // The platform services sign in once (the start, the answer, the ready state and the
        // achievement table's two lines), then the start-up loads the save (three lines: no file,
        // the defaults) and asks for the iCloud copy, and its score sync looks up the player's
        // best on each scored world's board (two lines each: the lookup, and the warning that the
        // board holds no score of the player). The record is made after the table is built:
        // every achievement reports its progress, none is missing.
        const size_t servicesLines = CountOf(r.output, "IosPlatformServices: ");
        EXPECT_EQ(1u, CountOf(r.output, "IosPlatformServices: ready state True\n")) << r.output;
        EXPECT_EQ(0u, CountOf(r.output, "IosPlatformServices: no achievements for the stat ")) << r.output;
        EXPECT_EQ(1u, CountOf(r.output, "IosPlatformServices: no save file; the defaults are used.\n")) << r.output;
        EXPECT_EQ(3u, CountOf(r.output, "IosPlatformServices: looking up the player's rank on ")) << r.output;
        EXPECT_EQ(3u, CountOf(r.output, "IosPlatformServices: the player's rank could not be read.\n")) << r.output;
        EXPECT_EQ(5u + 4u + 2u * std::size(kScoredWorldIds), servicesLines) << r.output;
        size_t achievementLines = 0;
        {
            std::istringstream lines(r.output);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("vexel.", 0) == 0 && line.find(" progress ") != std::string::npos)
                    ++achievementLines;
        }
        EXPECT_GT(achievementLines, 0u) << r.output;
        // The start-up's own lines (the started line and the sequence's answers aside), the crash
        // reporter's start and the controls' set-up.
        const size_t startupLines = CountOf(r.output, "GameSession: ") - 1u - answers;
        // The main menu's news feed: with no news address it asks nobody, and says so.
        const size_t newsLines = CountOf(r.output, kMainMenuNewsSkippedLog) + CountOf(r.output, kMainMenuNewsStepLog);
        EXPECT_EQ(2u, newsLines) << r.output;
        EXPECT_GE(CountOf(r.output, kStartupStepMessage), 8u) << r.output;
        EXPECT_EQ(1u, CountOf(r.output, "CrashReporting: started for project ")) << r.output;
        // The session probe's one message.
        EXPECT_EQ(1u, CountOf(r.output, std::string(kSessionProbeLogPrefix) + "scene references\n")) << r.output;
        EXPECT_EQ(CountOf(r.output, "(Filename: "), 4u + answers + probeLines + worldLines + 1u + skyLines + 2u + 2u + progressLines + servicesLines +
                                                       achievementLines + startupLines + newsLines + 2u + 1u)
            << r.output;
        EXPECT_EQ(ErrorLines(r.output), "") << r.output;
        EXPECT_EQ(0u, CountOf(r.output, "MissingMethodException")) << r.output;
    }
}

TEST(GameData, TheSessionStartsFindsTheMenuRootAndLoadsTheTextTableCleanly)
{
    const ChildProcessResult r = RunGameData("vexel_player_game_data", "");
    ASSERT_EQ(0, r.status) << r.output;
    // No warning that the menu root is missing, no error, nothing unresolved.
    ExpectOnlyStartUpMessages(r, 0);
}

TEST(GameData, TheWorldProbeLoadsEveryBuiltInWorldWithTheCountsTheBuilderWrote)
{
    const ChildProcessResult r = RunGameData("vexel_player_game_worlds", "", 5);
    ASSERT_EQ(0, r.status) << r.output;
    // The counts come from the builder's own documents, read here with pugixml.
    const std::vector<BuiltInWorldText> worlds = BuiltInWorldDocuments();
    ASSERT_EQ(worlds.size(), size_t(WorldXml::kBuiltInWorldCount));
    for (const BuiltInWorldText& world : worlds)
    {
        SCOPED_TRACE(world.name);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer(world.xml.data(), world.xml.size()));
        const pugi::xml_node data = document.child(WorldXml::kWorldDocument).child(WorldXml::kWorld);
        const auto count = [](pugi::xml_node parent, const char* name) {
            const auto children = parent.children(name);
            return std::distance(children.begin(), children.end());
        };
        const auto patterns = count(data.child(WorldXml::kPatterns).child(WorldXml::kItems), WorldXml::kPatternData);
        const auto definitions = count(data.child(WorldXml::kObjects), WorldXml::kWorldObjectDef);
        // Every world but the shared step world has patterns: the lines are not all of empty worlds.
        EXPECT_EQ(patterns == 0, world.name == WorldXml::kBuiltInWorldIds[WorldXml::kSharedStepWorldEntry - 1]);
        const std::string line = std::string(kWorldProbeLogPrefix) + world.name + " patterns " + std::to_string(patterns) + " definitions " +
                                 std::to_string(definitions) + "\n";
        EXPECT_EQ(1u, CountOf(r.output, line)) << r.output;
        EXPECT_EQ(1u, CountOf(r.output, kWorldLoadingBuiltInMessage + world.name + "\n")) << r.output;
    }
    EXPECT_EQ(0u, CountOf(r.output, " not loaded")) << r.output;
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
}

TEST(GameData, TheSessionAndTheMenuRootReferenceTheirSceneObjects)
{
    const ChildProcessResult r = RunGameData("vexel_player_game_references", "", 2);
    ASSERT_EQ(0, r.status) << r.output;
    ASSERT_EQ(1u, CountOf(r.output, std::string(kSessionProbeLogPrefix) + "scene references\n")) << r.output;
    // Each reference as the player resolved it: field, class of the object it names, object name.
    struct Reference
    {
        const char* field;
        const char* klass;
        const char* object;
    };
    const Reference references[] = {
        {"craftStartPoint", "Transform", "CraftStart"},
        {"startMarker", "Transform", "CraftStart"},
        {"cameraRoot", "GameObject", "Main Camera"},
        {"worldTitleText", "TextMesh", "WorldTitle"},
        {"analyticsPrefab", "GameObject", "Analytics"},
        {"progression", "ProgressionCatalog", "Progression"},
        {"shareSheet", "ShareSheet", "Diffusion"},
        {"worldControllerPrefab", "WorldController", "WorldController"},
        {"worldEditorPrefab", "WorldEditor", "WorldEditor"},
        {"skyPrefab", "SkyController", "Sky"},
        {"soundPlayerPrefab", "SoundPlayer", "SoundPlayer"},
        {"startupPrefab", "ScreenController", "ScreenController"},
        {"editorBoardPrefab", "GameObject", "EditorBoard"},
        {"markerPrefab", "GameObject", "EditorMarker"},
        {"editorFallbackObject", "GameObject", "EditorFallback"},
        {"cameraRigPrefab", "GameObject", "EditorCameraRig"},
        {"craftPrefabs[0]", "GameObject", "Craft"},
        {"stepRegistry", "StepRegistry", "StepRegistry"},
        {"menuHub.mainMenuScreen", "MainMenuScreen", "MainMenu"},
        {"menuHub.worldSelectScreen", "WorldSelectScreen", "WorldSelect"},
        {"menuHub.resultsScreen", "ResultsScreen", "ResultsScreen"},
        {"menuHub.settingsScreen", "SettingsScreen", "Settings"},
        {"menuHub.secondaryScreen", "LoadoutScreen", "Loadout"},
        {"menuHub.shareScreen", "ShareMenuScreen", "ShareMenu"},
        {"menuHub.controlsScreen", "PlainMenuScreen", "Controls"},
        {"menuHub.screenshotScreen", "ScreenshotScreen", "Screenshot"},
        {"menuHub.pauseScreen", "PlainMenuScreen", "Pause"},
        {"menuHub.messageBox", "MessageBox", "MessageBox"},
        {"menuHub.sliderBox", "OptionSliderScreen", "SliderBox"},
        {"menuHub.runHud", "RunHudScreen", "RunHud"},
        {"menuHub.progressPanel", "ProgressPanel", "ProgressPanel"},
    };
    for (const Reference& reference : references)
        EXPECT_EQ(1u, CountOf(r.output, std::string(reference.field) + " " + reference.klass + " " + reference.object + "\n")) << reference.field << r.output;
    // One craft prefab; the camera root carries the camera, the source the run start stops and the
    // listener; the sun rises from the worlds' start angle and sets at the far horizon.
    EXPECT_EQ(1u, CountOf(r.output, "craftPrefabs 1\n")) << r.output;
    // The craft catalogue: one craft with its special sound.
    EXPECT_EQ(1u, CountOf(r.output, "craftCatalog 1\n")) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, std::string("craftCatalog[0] ") + GameSound::kCatalogueCraftName + " specialSound AudioClip " +
                                        GameSound::kClips[GameSound::kArrivalSting].name + "\n"))
        << r.output;
    EXPECT_EQ(1u, CountOf(r.output, "cameraRoot components Camera 1 AudioSource 1 AudioListener 1\n")) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, "sun 60 180\n")) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, " none\n")) << r.output;
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
}

TEST(GameData, ABuiltInWorldPlaysWithTheTemplatesOfTheLevelItsLoadAdds)
{
    // The session is ready at 4 s (frame 121 at 30 frames a second): the probe's key comes after.
    const std::string script = "# The session probe plays main world 1.\n160 key " + std::to_string(kSessionProbePlayKey) + " down\n161 key " +
                               std::to_string(kSessionProbePlayKey) + " up\n";
    const ChildProcessResult r = RunGameDataWithInput("vexel_player_game_built_in_level", script, 220);
    ASSERT_EQ(0, r.status) << r.output;
    const std::string worldId = WorldXml::kBuiltInWorldIds[0];
    EXPECT_EQ(1u, CountOf(r.output, kLoadingBuiltInMessage + worldId + "\n")) << r.output;
    // Every definition holds the template the world's own level brought, none was built.
    const std::vector<BuiltInWorldText> worlds = BuiltInWorldDocuments();
    ASSERT_FALSE(worlds.empty());
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(worlds[0].xml.data(), worlds[0].xml.size()));
    const auto objects = document.child(WorldXml::kWorldDocument).child(WorldXml::kWorld).child(WorldXml::kObjects).children(WorldXml::kWorldObjectDef);
    const auto definitions = std::to_string(std::distance(objects.begin(), objects.end()));
    EXPECT_EQ(1u, CountOf(r.output, std::string(kSessionProbeLogPrefix) + worldId + " run up, templates adopted " + definitions + " of " + definitions + "\n"))
        << r.output;
    EXPECT_EQ(0u, CountOf(r.output, kPrepareNoPrebuiltMessage)) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "couldn't be loaded")) << r.output;
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
}

TEST(GameData, TheHiddenKeySequenceInTheInputIsAnsweredOnce)
{
    struct Case
    {
        const char* folder;
        std::string keys;
        size_t answers;
    };
    const std::string sequence = {char(kKeySequence[0]), char(kKeySequence[1]), char(kKeySequence[2]), char(kKeySequence[3])};
    const Case cases[] = {
        {"vexel_player_game_sequence", sequence, 1},
        // A wrong key in the middle restarts it: the rest alone is not the sequence.
        {"vexel_player_game_broken_sequence", sequence.substr(0, 2) + "x" + sequence.substr(2), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keys);
        // The sequence's keys are down by frame 20; the level-up is logged in the frame after.
        // The start-up makes the sound player in step 8 on frame 39, once the score sync's three
        // lookups have answered, and the sound probe logs it on the next frame.
        constexpr int kSequenceFrames = 40;
        const ChildProcessResult r = RunGameData(c.folder, c.keys, kSequenceFrames);
        ASSERT_EQ(0, r.status) << r.output;
        EXPECT_EQ(c.answers, CountOf(r.output, kKeySequenceMenuMessage)) << r.output;
        EXPECT_EQ(0u, CountOf(r.output, kKeySequenceRunMessage)) << r.output;
        ExpectOnlyStartUpMessages(r, c.answers, kSequenceFrames);
    }
}
#endif
