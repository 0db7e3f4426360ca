// vexel-player -virtual-clock 30 -input on the game's data: Driven.EditorProbe opens the world
// editor on a user world of the worlds folder (as the world selection does) in its pattern mode and
// logs where board cells lie on the screen; a first run reads them, a second run's script taps the
// first-run tip away, touches three cells through the shell's touch input with right-arrow steps
// between (the third step on the last definition wraps to the first), holds one touch over three
// more cells and back onto the first of them, taps the toolbar's save and exit and the exit
// question's save-and-exit button. The world file then holds the six cells with their definitions (the held touch painted
// each newly entered free cell once, nothing on the occupied one), its 128 x 128 thumbnail is
// written beside it, a frame of the board shows the tapped objects in their cells (their pixels
// differ from the empty board's) and the run logs no error. After the editor has closed, the same
// run's probe loads the saved file back through the game's world files: it holds the same
// definitions and cells, and written again under a second name it is byte for byte the same file.
// Opened on each built-in world in turn, as the world selection's edit button opens an entry, the
// editor loads every one into its world mode, and nothing from the first opening on is logged as a
// warning or an error.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Game/World/Steps/GameRules.h"
#include "Game/World/WorldXmlNames.h"
#include "Tools/VexelPlayer/EditorProbe.h"
#include "Tools/VexelPlayer/PlayerConsole.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "tests/Player/Tests/PlayerRun.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    // The editor opens once the start-up is ready (4 s: frame 121 at 30 frames a second) and the
    // main menu has taken over from its loading state, as a player's would; the rest follows from
    // there.
    constexpr int kReadyFrame = 121;
    constexpr int kAfterReady = kReadyFrame + 9;
    constexpr int kOpenFrame = kAfterReady + 30;
    constexpr int kEmptyShot = kAfterReady + 36;
    constexpr int kPlacedShot = kAfterReady + 68;
    constexpr int kRightArrow = 275;
    // The three cells the script places, among the probe's.
    const int kPlacedCells[] = {kEditorProbeCells[0], kEditorProbeCells[1], kEditorProbeCells[2]};
    // The cells one held touch paints, in the probe's second row.
    const int kPaintedCells[] = {kEditorProbeCells[3], kEditorProbeCells[4], kEditorProbeCells[5]};

    struct ScreenPoint
    {
        float x = 0.0f, y = 0.0f;  // pixels, y up
    };

    std::map<int, ScreenPoint> CellPoints(const std::string& output)
    {
        std::map<int, ScreenPoint> points;
        for (const std::string& line : LinesWithPrefix(output, kEditorProbeLogPrefix))
        {
            int index = 0;
            ScreenPoint p;
            if (std::sscanf(line.c_str(), "cell %d screen %f %f", &index, &p.x, &p.y) == 3)
                points[index] = p;
        }
        return points;
    }

    // The probe's edge points by name.
    std::map<std::string, ScreenPoint> EdgePoints(const std::string& output)
    {
        std::map<std::string, ScreenPoint> points;
        for (const std::string& line : LinesWithPrefix(output, kEditorProbeLogPrefix))
        {
            char name[16] = {};
            ScreenPoint p;
            if (std::sscanf(line.c_str(), "edge %15s screen %f %f", name, &p.x, &p.y) == 3)
                points[name] = p;
        }
        return points;
    }

    std::string WorldsFolder(const std::string& output)
    {
        for (const std::string& line : LinesWithPrefix(output, kEditorProbeLogPrefix))
            if (line.rfind("opened 1 mode 3 folder ", 0) == 0)
                return line.substr(std::string("opened 1 mode 3 folder ").size(), line.rfind(" frame ") - std::string("opened 1 mode 3 folder ").size());
        return "";
    }

    DeviceScreen Screen() { return GetDefaultDeviceProfile().screens.at(0); }
    int ScreenHeightPixels() { return int(std::lround(Screen().heightPoints * Screen().scale)); }

    // A screen pixel (y up) as the input script's point of the main view (y down).
    std::string TouchAt(const ScreenPoint& p)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%.2f %.2f", double(p.x / Screen().scale), double((float(ScreenHeightPixels()) - p.y) / Screen().scale));
        return text;
    }

    // The toolbar's first row (exit, save) sits below its heading, the left column's halves: the
    // editor's GUI draws in pixels from the screen's top left corner, in the player's default skin
    // this row's middle is 43 pixels down.
    constexpr float kToolbarRowMiddle = 43.0f;
    constexpr int kExitColumn = 0, kSaveColumn = 1;
    ScreenPoint ToolbarButton(int column)
    {
        return ScreenPoint{250.0f * (0.25f + 0.5f * float(column)), float(ScreenHeightPixels()) - kToolbarRowMiddle};
    }

    // The pattern panel's erase tool button, below the toolbar and the mode buttons in the same skin.
    ScreenPoint EraseToolButton() { return ScreenPoint{158.0f, float(ScreenHeightPixels()) - 316.0f}; }

    // The kit's message box button of a cell of its grid (the first: save and exit of the exit
    // question; the second: the first-run tip's dismissal).
    std::string BoxButton(int cell)
    {
        const float scale = Screen().heightPoints * Screen().scale / (2.0f * GameMenu::kOrthographicSize) / Screen().scale;
        return std::to_string(int(Screen().widthPoints * 0.5f + (GameMenu::kBoxButtonsX + float(cell) * GameMenu::kBoxButtonCell) * scale)) + " " +
               std::to_string(int(Screen().heightPoints * 0.5f - GameMenu::kBoxButtonsY * scale));
    }

    std::string RunArguments(const std::filesystem::path& folder, int frames, const std::string& extra)
    {
        return "-frames " + std::to_string(frames) + " -virtual-clock 30 -batchmode -gamecenter '" + (folder / "gamecenter.txt").string() +
               "' -input '" + (folder / "input.txt").string() + "' -datafolder '" + FixtureFolder("game") + "' " + extra;
    }

    // A probe key pressed and released at a frame.
    std::string KeyScript(int frame, int32_t key)
    {
        return std::to_string(frame) + " key " + std::to_string(key) + " down\n" + std::to_string(frame + 1) + " key " + std::to_string(key) + " up\n";
    }

    // The script lines that open the editor with the probe's key, and those that then dismiss its
    // first-run tip (the tip box's second button).
    std::string OpenScript(int32_t key) { return KeyScript(kOpenFrame, key); }
    std::string OpenAndDismissScript(int32_t key)
    {
        return OpenScript(key) + std::to_string(kOpenFrame + 4) + " touch 3 began " + BoxButton(1) + "\n" + std::to_string(kOpenFrame + 6) + " touch 3 ended\n";
    }

    // A first run that only opens the editor with the key (and presses the further keys after it),
    // for the screen points the probe logs; its sandbox is cleared after it.
    ChildProcessResult OpeningRun(const std::filesystem::path& folder, int32_t key, const std::vector<int32_t>& thenKeys = {})
    {
        std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
        std::string script = OpenScript(key);
        int frame = kOpenFrame + 2;
        for (int32_t then : thenKeys)
        {
            script += KeyScript(frame, then);
            frame += 2;
        }
        std::ofstream(folder / "input.txt") << script;
        ChildProcessResult result = RunPlayer(folder, RunArguments(folder, frame + 3, ""));
        std::filesystem::remove_all(folder / "Sandbox");
        return result;
    }

    // The world file's pattern cells as (grid index, object index), in file order.
    std::vector<std::pair<int, int>> FileCells(const std::filesystem::path& file)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string xml = text.str();
        std::vector<std::pair<int, int>> cells;
        for (size_t at = xml.find("<PatternCell"); at != std::string::npos; at = xml.find("<PatternCell", at + 1))
        {
            const std::string element = xml.substr(at, xml.find('>', at) - at);
            int index = -1, objectIndex = -1;
            const std::string loc = std::string(" ") + WorldXml::kLoc + "=\"", kind = std::string(" ") + WorldXml::kClass + "=\"";
            const size_t i = element.find(loc);
            const size_t o = element.find(kind);
            if (i != std::string::npos)
                index = std::stoi(element.substr(i + loc.size()));
            if (o != std::string::npos)
                objectIndex = std::stoi(element.substr(o + kind.size()));
            cells.emplace_back(index, objectIndex);
        }
        return cells;
    }

    // The summed colour difference of a small square around a pixel (y up) of two frames.
    int DifferenceAround(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, uint32_t width, uint32_t height, const ScreenPoint& p)
    {
        const int cx = int(p.x), cy = int(height) - 1 - int(p.y);
        int sum = 0;
        for (int y = std::max(0, cy - 2); y <= std::min(int(height) - 1, cy + 2); ++y)
            for (int x = std::max(0, cx - 2); x <= std::min(int(width) - 1, cx + 2); ++x)
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(int(a[(size_t(y) * width + x) * 4 + c]) - int(b[(size_t(y) * width + x) * 4 + c]));
        return sum;
    }

    // The error-level messages.
    std::string EditorRunProblems(const std::string& output) { return ErrorLines(output); }
}

TEST(WorldEditorPlayer, TouchedAndPaintedCellsAreSavedIntoTheUserWorldAndShownOnTheBoard)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_world_editor");
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    // The first run opens the editor and reads where the cells lie.
    std::ofstream(folder / "input.txt") << kOpenFrame << " key " << kEditorProbeOpenKey << " down\n"
                                        << kOpenFrame + 1 << " key " << kEditorProbeOpenKey << " up\n";
    const ChildProcessResult probe = RunPlayer(folder, RunArguments(folder, kOpenFrame + 5, ""));
    ASSERT_EQ(0, probe.status) << probe.output;
    const std::map<int, ScreenPoint> points = CellPoints(probe.output);
    ASSERT_EQ(points.size(), std::size(kEditorProbeCells)) << probe.output;
    for (int cell : kPlacedCells)
    {
        const ScreenPoint p = points.at(cell);
        ASSERT_GT(p.x, 250.0f) << "right of the panels: cell " << cell << "\n" << probe.output.substr(probe.output.find(kEditorProbeLogPrefix));
        ASSERT_GT(p.y, 0.0f) << cell;
    }

    // The second run places a definition in each of three cells, stepping the selection between.
    std::filesystem::remove_all(folder / "Sandbox");
    std::ostringstream script;
    script << kOpenFrame << " key " << kEditorProbeOpenKey << " down\n" << kOpenFrame + 1 << " key " << kEditorProbeOpenKey << " up\n";
    // The editor's first-run tip comes up with it: its second button dismisses it.
    script << kOpenFrame + 4 << " touch 3 began " << BoxButton(1) << "\n" << kOpenFrame + 6 << " touch 3 ended\n";
    int frame = kAfterReady + 40;
    for (int cell : kPlacedCells)
    {
        script << frame << " touch 1 began " << TouchAt(points.at(cell)) << "\n" << frame + 2 << " touch 1 ended\n";
        script << frame + 5 << " key " << kRightArrow << " down\n" << frame + 6 << " key " << kRightArrow << " up\n";
        frame += 10;
    }
    // Held over the second row: each newly entered free cell gets a copy, the occupied first cell
    // entered again none.
    script << kAfterReady + 72 << " touch 4 began " << TouchAt(points.at(kPaintedCells[0])) << "\n" << kAfterReady + 74 << " touch 4 moved " << TouchAt(points.at(kPaintedCells[1]))
           << "\n" << kAfterReady + 76 << " touch 4 moved " << TouchAt(points.at(kPaintedCells[2])) << "\n" << kAfterReady + 78 << " touch 4 moved " << TouchAt(points.at(kPaintedCells[0]))
           << "\n" << kAfterReady + 80 << " touch 4 ended\n";
    // The toolbar's save, then its exit, whose question's first button saves again and closes.
    script << kAfterReady + 84 << " touch 5 began " << TouchAt(ToolbarButton(kSaveColumn)) << "\n" << kAfterReady + 86 << " touch 5 ended\n";
    script << kAfterReady + 88 << " touch 6 began " << TouchAt(ToolbarButton(kExitColumn)) << "\n" << kAfterReady + 90 << " touch 6 ended\n";
    script << kAfterReady + 96 << " touch 2 began " << BoxButton(0) << "\n" << kAfterReady + 98 << " touch 2 ended\n";
    // Closed: the saved file is loaded back and written again.
    script << kAfterReady + 104 << " key " << kEditorProbeReloadKey << " down\n" << kAfterReady + 105 << " key " << kEditorProbeReloadKey << " up\n";
    std::ofstream(folder / "input.txt") << script.str();
    const std::filesystem::path shot = folder / "board.png";
    const ChildProcessResult r = RunPlayer(folder, RunArguments(folder, kAfterReady + 112, "-screenshot '" + shot.string() + "' -screenshot-at " +
                                                                              std::to_string(kEmptyShot) + "," + std::to_string(kPlacedShot)));
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ("", EditorRunProblems(r.output)) << r.output;
    const std::vector<std::string> lines = LinesWithPrefix(r.output, kEditorProbeLogPrefix);
    auto logged = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(part, 0) == 0; });
    };
    EXPECT_TRUE(logged("placed 1 cells 1 ")) << r.output;
    EXPECT_TRUE(logged("placed 3 cells 3 ")) << r.output;
    EXPECT_TRUE(logged("placed 6 cells 6 ")) << r.output;
    EXPECT_FALSE(logged("placed 7 ")) << "nothing on the occupied cell entered again";
    // Three right arrows from the first of three definitions: 1, 2, then round to 0.
    const bool wrapped = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("placed 3 cells 3 ", 0) == 0 && line.find(" selected 0 ") != std::string::npos;
    });
    EXPECT_TRUE(wrapped) << r.output;
    EXPECT_TRUE(logged("closed")) << r.output;
    EXPECT_EQ(CountOf(r.output, "WorldEditor: saving the world " + std::string(kEditorProbeWorldName)), 2u) << "the toolbar's save and the exit's";

    const std::string worlds = WorldsFolder(r.output);
    ASSERT_FALSE(worlds.empty()) << r.output;
    const std::filesystem::path file = std::filesystem::path(worlds) / (std::string(kEditorProbeWorldName) + kWorldFileExtension);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const std::vector<std::pair<int, int>> expected = {{kPlacedCells[0], 0},  {kPlacedCells[1], 1},  {kPlacedCells[2], 2},
                                                       {kPaintedCells[0], 0}, {kPaintedCells[1], 0}, {kPaintedCells[2], 0}};
    EXPECT_EQ(FileCells(file), expected);
    // Loaded back, the world holds what was saved; written again, the file is the same bytes.
    std::string reloaded = "reloaded 1 definitions ";
    for (const char* id : kEditorProbeDefinitions)
        reloaded += std::string(id) + (id == kEditorProbeDefinitions[std::size(kEditorProbeDefinitions) - 1] ? "" : ",");
    reloaded += " cells ";
    for (const auto& [index, objectIndex] : expected)
        reloaded += std::to_string(index) + ":" + std::to_string(objectIndex) + (index == expected.back().first ? "" : ",");
    EXPECT_TRUE(logged(reloaded + " resaved 1 ")) << "expected " << reloaded << "\n" << r.output;
    const std::filesystem::path resaved = std::filesystem::path(worlds) / (std::string(kEditorProbeResavedName) + kWorldFileExtension);
    ASSERT_TRUE(std::filesystem::exists(resaved)) << resaved;
    auto bytes = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_FALSE(bytes(file).empty());
    EXPECT_EQ(bytes(file), bytes(resaved)) << "saved again, the loaded world is the same file";
    // The thumbnail beside it.
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ReadRGBAPNG((std::filesystem::path(worlds) / (std::string(kEditorProbeWorldName) + "_thumb.png")).string(), width, height, rgba));
    EXPECT_EQ(width, 128u);
    EXPECT_EQ(height, 128u);

    // The board before and after: each placed cell's pixels changed.
    char emptyName[32], placedName[32];
    std::snprintf(emptyName, sizeof(emptyName), "board-%05d.png", kEmptyShot);
    std::snprintf(placedName, sizeof(placedName), "board-%05d.png", kPlacedShot);
    uint32_t w0 = 0, h0 = 0, w1 = 0, h1 = 0;
    std::vector<uint8_t> empty, placed;
    ASSERT_TRUE(ReadRGBAPNG((folder / emptyName).string(), w0, h0, empty));
    ASSERT_TRUE(ReadRGBAPNG((folder / placedName).string(), w1, h1, placed));
    ASSERT_EQ(w0, w1);
    ASSERT_EQ(h0, h1);
    for (int cell : kPlacedCells)
        EXPECT_GT(DifferenceAround(empty, placed, w0, h0, points.at(cell)), 25 * 3 * 10) << "cell " << cell;
    // A probe cell nothing was placed in yet (the drag's middle one) looks as it did.
    EXPECT_LT(DifferenceAround(empty, placed, w0, h0, points.at(kPaintedCells[1])), 25 * 3 * 2);
    std::filesystem::remove_all(folder);
}
// Near the budget: the world holds one copy of a definition costing 99.5; a right arrow selects one
// costing 5.5 and a touch places it (the cost goes from 99.5 to 105), and a touch on a further free
// cell places nothing.
TEST(WorldEditorPlayer, ThePlacementCrossingTheBudgetIsMadeThroughATouchAndTheNextRefused)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_world_editor_budget");
    const ChildProcessResult probe = OpeningRun(folder, kEditorProbeBudgetKey);
    ASSERT_EQ(0, probe.status) << probe.output;
    const std::map<int, ScreenPoint> points = CellPoints(probe.output);
    ASSERT_EQ(points.size(), std::size(kEditorProbeCells)) << probe.output;

    std::ostringstream script;
    script << OpenAndDismissScript(kEditorProbeBudgetKey);
    script << kAfterReady + 40 << " key " << kRightArrow << " down\n" << kAfterReady + 41 << " key " << kRightArrow << " up\n";
    int frame = kAfterReady + 46;
    for (int cell : kPlacedCells)
    {
        script << frame << " touch 1 began " << TouchAt(points.at(cell)) << "\n" << frame + 2 << " touch 1 ended\n";
        frame += 8;
    }
    std::ofstream(folder / "input.txt") << script.str();
    const ChildProcessResult r = RunPlayer(folder, RunArguments(folder, frame + 6, ""));
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ("", EditorRunProblems(r.output)) << r.output;
    const std::vector<std::string> lines = LinesWithPrefix(r.output, kEditorProbeLogPrefix);
    auto logged = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(part, 0) == 0; });
    };
    EXPECT_TRUE(logged("placed 1 cells 1 cost 99.500 selected 1 ")) << r.output;
    EXPECT_TRUE(logged("placed 2 cells 2 cost 105.000 selected 1 ")) << r.output;
    EXPECT_FALSE(logged("placed 3 ")) << "at 105 the next touches place nothing";
    std::filesystem::remove_all(folder);
}

// A touch just left of the board's near edge stays on it: half a unit past the edge gives row 0
// and places a copy in the touched column there. (The far edge lies outside the editor's view:
// the next test pans to it.)
TEST(WorldEditorPlayer, ATouchJustLeftOfTheBoardsEdgeLandsOnRowZero)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_world_editor_edge");
    const ChildProcessResult probe = OpeningRun(folder, kEditorProbeOpenKey);
    ASSERT_EQ(0, probe.status) << probe.output;
    const std::map<std::string, ScreenPoint> edges = EdgePoints(probe.output);
    ASSERT_EQ(edges.count("left"), 1u) << probe.output;
    const ScreenPoint p = edges.at("left");
    ASSERT_TRUE(p.x > 250.0f && p.y > 0.0f && p.y < float(ScreenHeightPixels())) << "on the screen, right of the panels: " << p.x << " " << p.y;

    std::ostringstream script;
    script << OpenAndDismissScript(kEditorProbeOpenKey);
    script << kAfterReady + 40 << " touch 1 began " << TouchAt(p) << "\n" << kAfterReady + 42 << " touch 1 ended\n";
    std::ofstream(folder / "input.txt") << script.str();
    const ChildProcessResult r = RunPlayer(folder, RunArguments(folder, kAfterReady + 48, ""));
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ("", EditorRunProblems(r.output)) << r.output;
    const std::vector<std::string> lines = LinesWithPrefix(r.output, kEditorProbeLogPrefix);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("placed 1 cells 1 cost 0.100 selected 0 cursor 0 3 ", 0) == 0; }))
        << r.output.substr(r.output.find(kEditorProbeLogPrefix));
    std::filesystem::remove_all(folder);
}

// The far edge, brought into view by the probe's pan: a touch half a unit inside it lands on the
// last column, 63, of the touched row. (The board's collider ends at the far edge, so a touch past
// it hits nothing; the hit exactly on the edge, column 64, is the board tests' case.)
TEST(WorldEditorPlayer, AfterAPanATouchAtTheBoardsFarEdgeLandsOnTheLastColumn)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_world_editor_far_edge");
    const ChildProcessResult probe = OpeningRun(folder, kEditorProbeOpenKey, {kEditorProbeFarEdgeKey});
    ASSERT_EQ(0, probe.status) << probe.output;
    const std::map<std::string, ScreenPoint> edges = EdgePoints(probe.output);
    ASSERT_EQ(edges.count("far"), 1u) << probe.output;
    const ScreenPoint p = edges.at("far");
    ASSERT_TRUE(p.x > 250.0f && p.x < Screen().widthPoints * Screen().scale && p.y > 0.0f && p.y < float(ScreenHeightPixels()))
        << "on the screen, right of the panels: " << p.x << " " << p.y;

    std::ostringstream script;
    script << OpenAndDismissScript(kEditorProbeOpenKey) << KeyScript(kAfterReady + 38, kEditorProbeFarEdgeKey);
    script << kAfterReady + 42 << " touch 1 began " << TouchAt(p) << "\n" << kAfterReady + 44 << " touch 1 ended\n";
    std::ofstream(folder / "input.txt") << script.str();
    const ChildProcessResult r = RunPlayer(folder, RunArguments(folder, kAfterReady + 50, ""));
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ("", EditorRunProblems(r.output)) << r.output;
    const std::vector<std::string> lines = LinesWithPrefix(r.output, kEditorProbeLogPrefix);
    EXPECT_EQ(EdgePoints(r.output).count("far"), 1u) << "the same pan in the touching run";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("placed 1 cells 1 cost 0.100 selected 0 cursor 3 63 ", 0) == 0; }))
        << r.output.substr(r.output.find(kEditorProbeLogPrefix));
    std::filesystem::remove_all(folder);
}

// Erasing hits the first object under the touch: over a cell covered by an object on another layer
// than the world objects' it erases nothing, over the uncovered cell beside it it erases that one.
// The probe's built-in key pressed once for each built-in world, half a second apart.
TEST(WorldEditorPlayer, EachBuiltInWorldOpensWithoutAWarningOrAnError)
{
    constexpr int kStep = 15;
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_world_editor_built_in");
    std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
    std::string script;
    for (int i = 0; i < WorldXml::kBuiltInWorldCount; ++i)
        script += KeyScript(kOpenFrame + i * kStep, kEditorProbeBuiltInKey);
    std::ofstream(folder / "input.txt") << script;
    const ChildProcessResult r = RunPlayer(folder, RunArguments(folder, kOpenFrame + WorldXml::kBuiltInWorldCount * kStep + 5, ""));
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ("", EditorRunProblems(r.output)) << r.output;

    std::vector<std::string> opened;
    for (const std::string& line : LinesWithPrefix(r.output, kEditorProbeLogPrefix))
    {
        char id[64] = {};
        int loaded = -1, mode = -1, definitions = -1, patterns = -1;
        if (std::sscanf(line.c_str(), "built-in %63s opened %d mode %d definitions %d patterns %d", id, &loaded, &mode, &definitions, &patterns) == 5)
        {
            SCOPED_TRACE(line);
            opened.push_back(id);
            EXPECT_EQ(loaded, 1);
            EXPECT_EQ(mode, kEditorModeWorld) << "the world panel comes up with the world";
            EXPECT_GE(patterns, 0);
        }
    }
    EXPECT_EQ(opened, std::vector<std::string>(std::begin(WorldXml::kBuiltInWorldIds), std::end(WorldXml::kBuiltInWorldIds))) << r.output;

    // From the first opening on, no line at the warning level or above.
    const size_t first = r.output.find(std::string(kEditorProbeLogPrefix) + "opening built-in ");
    ASSERT_NE(first, std::string::npos) << r.output;
    std::istringstream after(r.output.substr(first));
    std::string warnings;
    for (std::string line; std::getline(after, line);)
        if (line.rfind(kPlayerConsoleWarningMarker, 0) == 0)
            warnings += line + "\n";
    EXPECT_EQ(warnings, "");
    std::filesystem::remove_all(folder);
}

TEST(WorldEditorPlayer, ErasingOverAnObjectOutsideTheWorldObjectLayerKeepsTheCell)
{
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_world_editor_erase");
    const ChildProcessResult probe = OpeningRun(folder, kEditorProbeCoverKey);
    ASSERT_EQ(0, probe.status) << probe.output;
    const std::map<int, ScreenPoint> points = CellPoints(probe.output);
    ASSERT_EQ(points.size(), std::size(kEditorProbeCells)) << probe.output;

    std::ostringstream script;
    script << OpenAndDismissScript(kEditorProbeCoverKey);
    script << kAfterReady + 40 << " touch 1 began " << TouchAt(EraseToolButton()) << "\n" << kAfterReady + 42 << " touch 1 ended\n";
    script << kAfterReady + 46 << " touch 2 began " << TouchAt(points.at(kEditorProbeCells[3])) << "\n" << kAfterReady + 48 << " touch 2 ended\n";
    script << kAfterReady + 52 << " touch 3 began " << TouchAt(points.at(kEditorProbeCells[4])) << "\n" << kAfterReady + 54 << " touch 3 ended\n";
    std::ofstream(folder / "input.txt") << script.str();
    const ChildProcessResult r = RunPlayer(folder, RunArguments(folder, kAfterReady + 60, ""));
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ("", EditorRunProblems(r.output)) << r.output;
    const std::vector<std::string> lines = LinesWithPrefix(r.output, kEditorProbeLogPrefix);
    auto logged = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(part, 0) == 0; });
    };
    const std::string tail = r.output.substr(r.output.find(kEditorProbeLogPrefix));
    EXPECT_TRUE(logged("covered " + std::to_string(kEditorProbeCells[3]))) << tail;
    EXPECT_TRUE(logged("placed 2 cells 2 ")) << tail;
    EXPECT_TRUE(logged("placed 1 cells 1 ")) << "the uncovered cell erased: the erase tool was chosen\n" << tail;
    EXPECT_FALSE(logged("placed 0 ")) << "the covered cell kept\n" << tail;
    std::filesystem::remove_all(folder);
}
#endif
