// vexel-player on the game's own data ("game") with the course's run (Driven.CourseProbe): the craft
// from its prefab flying the test world for 30 s under the virtual clock: the world is built from the step
// registry's prefabs and played by the world controller from its prefab without an error line, every
// piece a block spawned stands on the centre of a cell of its block's pattern that places its
// definition (the merged static pieces of a pattern on cell 0), the same blocks get the same patterns
// with 0 and with 4 job workers, and the frame of the top view over the craft's block shows the
// obstacles' merged meshes where the log puts them: the picture is computed here from the pattern,
// the logged pieces and the logged light. The screen is small, so the two runs stay cheap.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>
#include "Game/World/WorldData.h"
#include "Tools/ContentBuilder/CourseWorld.h"
#include "Tools/ContentBuilder/GameCourseContent.h"
#include "Tools/VexelPlayer/CourseProbe.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "tests/Player/Tests/GameRunFrame.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    constexpr int kCourseFrames = 1800;  // 30 s at 60 frames a second
    constexpr int kCourseKeyFrame = 2;
    constexpr int kCourseShotFrame = 360;  // after the view is set (run frame 345) and before the craft leaves its block
    constexpr int kCourseScreenWidth = 180;
    constexpr int kCourseScreenHeight = 320;

    struct CourseBlock
    {
        int x = 0, z = 0, pattern = -1, region = -1;
        bool operator==(const CourseBlock& o) const { return x == o.x && z == o.z && pattern == o.pattern && region == o.region; }
    };
    struct CoursePiece
    {
        int definition = -1, blockX = 0, blockZ = 0;
        float x = 0, y = 0, z = 0;
        bool beforeView = false;  // logged before the top view was set
        bool operator==(const CoursePiece& o) const
        {
            return definition == o.definition && blockX == o.blockX && blockZ == o.blockZ && x == o.x && y == o.y && z == o.z && beforeView == o.beforeView;
        }
    };
    struct CourseLog
    {
        std::vector<CourseBlock> blocks;
        std::vector<CoursePiece> pieces;
        bool runUp = false;
        bool viewSeen = false;
        int viewX = 0, viewZ = 0;
    };

    CourseLog ReadCourseLog(const std::string& output)
    {
        CourseLog log;
        for (const std::string& line : LinesWithPrefix(output, kCourseProbeLogPrefix))
        {
            CourseBlock b;
            CoursePiece p;
            if (line.rfind("run up", 0) == 0)
                log.runUp = true;
            else if (std::sscanf(line.c_str(), "block %d %d pattern %d region %d", &b.x, &b.z, &b.pattern, &b.region) == 4)
                log.blocks.push_back(b);
            else if (std::sscanf(line.c_str(), "piece %d block %d %d at %f %f %f", &p.definition, &p.blockX, &p.blockZ, &p.x, &p.y, &p.z) == 6)
            {
                p.beforeView = !log.viewSeen;
                log.pieces.push_back(p);
            }
            else if (std::sscanf(line.c_str(), "view block %d %d", &log.viewX, &log.viewZ) == 2)
                log.viewSeen = true;
        }
        return log;
    }

    // The pattern's cell at (row, column), or -1 when it places nothing.
    int CourseCellKind(const std::vector<CourseWorld::Cell>& cells, int row, int column)
    {
        for (const CourseWorld::Cell& cell : cells)
            if (cell.index == row * 64 + column)
                return cell.objectIndex;
        return -1;
    }

    bool NearCellCentre(float value, float start, int& index)
    {
        const float cells = (value - start - 7.5f) / 15.0f;
        index = int(std::lround(cells));
        return std::fabs(cells - float(index)) < 1e-3f && index >= 0 && index < 64;
    }

    ChildProcessResult RunCourse(const fs::path& folder, int processors, bool screenshot)
    {
        std::ofstream(folder / "keys.txt") << kCourseKeyFrame << " key " << CourseRun::kRunKey << " down\n"
                                           << kCourseKeyFrame + 1 << " key " << CourseRun::kRunKey << " up\n";
        std::ofstream(folder / "profile.txt") << "screen = " << kCourseScreenWidth << "x" << kCourseScreenHeight << "@1\n";
        std::string arguments = "-frames " + std::to_string(kCourseFrames) + " -virtual-clock 60 -batchmode -processors " + std::to_string(processors) +
                                " -input '" + (folder / "keys.txt").string() + "' -device-profile '" + (folder / "profile.txt").string() + "' ";
        if (screenshot)
            arguments += "-screenshot '" + (folder / "view.png").string() + "' -screenshot-at " + std::to_string(kCourseShotFrame) + " ";
        // Signed in with the scored worlds' boards, which the start-up's score sync looks up.
        std::ofstream(folder / "gamecenter.txt") << SignedInGameCenterFile();
        arguments += "-gamecenter '" + (folder / "gamecenter.txt").string() + "' ";
        return RunPlayer(folder, arguments + "-datafolder '" + FixtureFolder("game") + "'");
    }
}

TEST(CourseRun, ThirtySecondsOfFlightPlaceEveryPieceOnItsCellTheSameWithAndWithoutWorkers)
{
    const fs::path serialFolder = PlayerTestFolder("vexel_player_course_serial");
    const fs::path workersFolder = PlayerTestFolder("vexel_player_course_workers");
    // The two runs side by side: one process a job worker short of one processor, one with four.
    ChildProcessResult serial, workers;
    std::thread other([&] { workers = RunCourse(workersFolder, 5, false); });
    serial = RunCourse(serialFolder, 1, true);
    other.join();
    ASSERT_EQ(0, serial.status) << serial.output;
    ASSERT_EQ(0, workers.status) << workers.output;
    for (const ChildProcessResult* r : {&serial, &workers})
    {
        EXPECT_EQ(ErrorLines(r->output), "") << r->output;
        // The builder found every prefab and material, and every definition has its template.
        for (const char* message : {kBuildMissingPrefabMessage, kBuildNoInstanceMessage, kBuildMissingMaterialMessage, kBuildNoPrimitiveMessage})
            EXPECT_EQ(0u, CountOf(r->output, message)) << r->output;
        EXPECT_EQ(0u, CountOf(r->output, std::string(kCourseProbeLogPrefix) + "no run")) << r->output;
    }
    const CourseLog log = ReadCourseLog(serial.output);
    ASSERT_TRUE(log.runUp) << serial.output;

    // The same blocks get the same patterns and regions whatever the workers.
    const CourseLog other4 = ReadCourseLog(workers.output);
    EXPECT_TRUE(log.blocks == other4.blocks) << serial.output << workers.output;
    EXPECT_EQ(log.pieces.size(), other4.pieces.size());
    // ...and the same pieces, each a copy of the same definition on the same spot, in the same order.
    EXPECT_TRUE(log.pieces == other4.pieces) << serial.output << workers.output;

    // 30 s at 600 units a second reach block 18; the second stage has begun by then.
    ASSERT_FALSE(log.blocks.empty());
    EXPECT_GE(log.blocks.back().x, int(CourseRun::kSpeed * 30.0f / 960.0f)) << serial.output;
    EXPECT_GT(log.blocks.back().region, 0) << serial.output;

    std::map<std::pair<int, int>, int> patternOf;
    for (const CourseBlock& b : log.blocks)
    {
        EXPECT_EQ(0u, patternOf.count({b.x, b.z})) << "block " << b.x << " " << b.z << " drawn twice";
        patternOf[{b.x, b.z}] = b.pattern;
        ASSERT_GE(b.pattern, 0);
        ASSERT_LT(b.pattern, CourseWorld::kPatternCount);
    }
    // Every piece on the centre of a cell of its block's pattern that places it (block x 960 + 7.5 +
    // 15 x row along x, the same by column along z), at its definition's height; the merged static
    // pieces of a pattern stand on cell 0 as a definition past the world's own, one per pattern in
    // pattern order: a block holds its own pattern's merge, never another's.
    ASSERT_FALSE(log.pieces.empty());
    std::set<std::tuple<int, int, int, int>> placed;
    for (const CoursePiece& p : log.pieces)
    {
        SCOPED_TRACE("piece " + std::to_string(p.definition) + " at " + std::to_string(p.x) + " " + std::to_string(p.z));
        ASSERT_EQ(1u, patternOf.count({p.blockX, p.blockZ}));
        int row = -1, column = -1;
        ASSERT_TRUE(NearCellCentre(p.x, float(p.blockX) * 960.0f, row));
        ASSERT_TRUE(NearCellCentre(p.z, float(p.blockZ) * 960.0f, column));
        EXPECT_TRUE(placed.insert({p.blockX, p.blockZ, row, column}).second) << "two pieces on one cell";
        const int pattern = patternOf[{p.blockX, p.blockZ}];
        const std::vector<CourseWorld::Cell> cells = CourseWorld::PatternCells(pattern);
        if (p.definition >= CourseWorld::kDefinitionCount)
        {
            EXPECT_EQ(CourseWorld::kDefinitionCount + pattern, p.definition);
            EXPECT_EQ(0, row);
            EXPECT_EQ(0, column);
            EXPECT_FLOAT_EQ(0.0f, p.y);
            continue;
        }
        EXPECT_EQ(p.definition, CourseCellKind(cells, row, column));
        EXPECT_FLOAT_EQ(CourseWorld::kDefinitions[p.definition].offset[1], p.y);
        // Only the gate starts an event: every static definition went into its pattern's merge.
        EXPECT_EQ(CourseWorld::kGate, p.definition);
    }

    // The top view: straight down over the viewed block, screen right +x and up +z, the block's
    // 960 units over the screen's height. Each obstacle of the block's pattern is drawn at the logged
    // merged piece's position plus its cell's offset in the obstacle colour, each ramp and each gate
    // spawned before the view in the surface colour (the gate's lintel thinner than a pixel), and an
    // empty cell's centre stays black; pillars are too thin to tell.
    ASSERT_TRUE(log.viewSeen) << serial.output;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> png;
    char shotName[32];
    std::snprintf(shotName, sizeof(shotName), "view-%05d.png", kCourseShotFrame);
    const std::string shot = (serialFolder / shotName).string();
    ASSERT_TRUE(ReadRGBAPNG(shot, width, height, png)) << serial.output;
    ASSERT_EQ(uint32_t(kCourseScreenWidth), width);
    ASSERT_EQ(uint32_t(kCourseScreenHeight), height);
    const int viewPattern = patternOf.at({log.viewX, log.viewZ});
    const CoursePiece* merged = nullptr;
    std::set<std::pair<int, int>> gates;
    for (const CoursePiece& p : log.pieces)
        if (p.blockX == log.viewX && p.blockZ == log.viewZ && p.beforeView)
        {
            if (p.definition >= CourseWorld::kDefinitionCount)
                merged = &p;
            int row = 0, column = 0;
            if (p.definition == CourseWorld::kGate && NearCellCentre(p.x, log.viewX * 960.0f, row) && NearCellCentre(p.z, log.viewZ * 960.0f, column))
                gates.insert({row, column});
        }
    ASSERT_NE(nullptr, merged) << "the viewed block's merged obstacles were not placed before the view";
    const float unitsPerPixel = 960.0f / float(height);
    const float centreX = log.viewX * 960.0f + 480.0f, centreZ = log.viewZ * 960.0f + 480.0f;
    // thin: the piece is narrower than a pixel there (the gate's 2-unit lintel), so the pixel may be
    // only partly covered: from a quarter of the colour up to the colour itself.
    const auto expectAt = [&](float x, float z, const uint8_t (&colour)[3], const std::string& what, int& checked, int& wrong, bool thin = false) {
        const float px = (x - centreX) / unitsPerPixel + float(width) * 0.5f;
        const float py = float(height) * 0.5f - (z - centreZ) / unitsPerPixel;
        // Only where the whole cell is on screen.
        if (px < 4.0f || py < 4.0f || px > float(width) - 4.0f || py > float(height) - 4.0f)
            return;
        const uint8_t* pixel = &png[(size_t(py) * width + size_t(px)) * 4];
        ++checked;
        for (int c = 0; c < 3; ++c)
            if (thin ? (int(pixel[c]) < int(colour[c]) / 4 || int(pixel[c]) > int(colour[c]) + 24) : std::abs(int(pixel[c]) - int(colour[c])) > 24)
            {
                ++wrong;
                ADD_FAILURE() << what << " at " << x << " " << z << " (pixel " << int(px) << " " << int(py) << ") is " << int(pixel[0]) << " "
                              << int(pixel[1]) << " " << int(pixel[2]);
                return;
            }
    };
    // The pieces' tops are lit: each colour is its material's under the light the probe logged as
    // it set the view up (the shot comes a quarter of a second later, well inside the tolerance of
    // the sky's drift), from straight above. The view is orthographic, so the fog's depth (the clip
    // position's w) is 1 everywhere. The ramps' tilt turns their tops by less than the tolerance
    // from the sun's light.
    const std::vector<std::string> lights = LinesWithPrefix(serial.output, std::string(kCourseProbeLogPrefix) + "view light ");
    ASSERT_EQ(lights.size(), 1u) << serial.output;
    RunSunLight light{};
    ASSERT_TRUE(ReadRunSunLight(lights[0], light)) << lights[0];
    const auto litTop = [&](const ColorRGBA& base, uint8_t (&out)[3]) {
        const float up[3] = {0.0f, 1.0f, 0.0f};
        const ColorRGBA lit = RunLitColour(base, up, false, 1.0f, light);
        out[0] = ChannelByte(lit.r), out[1] = ChannelByte(lit.g), out[2] = ChannelByte(lit.b);
    };
    uint8_t obstacle[3], surface[3];
    litTop(GameCourse::kObstacleColor, obstacle);
    litTop(GameCourse::kSurfaceColor, surface);
    const uint8_t black[3] = {0, 0, 0};
    const std::vector<CourseWorld::Cell> cells = CourseWorld::PatternCells(viewPattern);
    int checked = 0, wrong = 0, obstacles = 0;
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 64; ++column)
        {
            const float x = merged->x + 15.0f * float(row), z = merged->z + 15.0f * float(column);
            const int kind = CourseCellKind(cells, row, column);
            if (kind == CourseWorld::kObstacle)
            {
                const int before = checked;
                expectAt(x, z, obstacle, "an obstacle", checked, wrong);
                obstacles += checked - before;
            }
            else if (kind == CourseWorld::kRamp)
                expectAt(x, z, surface, "a ramp", checked, wrong);
            else if (kind == CourseWorld::kGate && gates.count({row, column}) != 0)
                expectAt(x, z, surface, "a gate", checked, wrong, true);
            else if (kind < 0)
                expectAt(x, z, black, "an empty cell", checked, wrong);
        }
    EXPECT_GT(obstacles, 50) << "the view shows too few obstacles to tell";
    // A wrong picture names the run's course (blocks, pieces, the view and its frame) and the file.
    std::string course;
    if (wrong != 0)
        for (const std::string& line : LinesWithPrefix(serial.output, kCourseProbeLogPrefix))
            course += line + "\n";
    EXPECT_EQ(0, wrong) << checked << " cells checked in " << shot << "\n" << course;
}
#endif
