// The "gi" data in vexel-player under a virtual clock: the realtime lightmap its probe logs equals
// the kit solver's output for the same system and lights (solved here from the data's plain
// description), is lit where the point light shines and dark beyond its range, and after the probe
// moves the light the bright patch moves with it; the floor drawn with that lightmap shows it as
// the frame computed from the solution and the shader's formula does, bright near the light and
// dark far from it, before and after the move; the run's log is clean.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>
#include <string>
#include <vector>
#include "Platform/GIKit/GIKit.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/GI/GIDataBlockWriters.h"
#include "Runtime/Lighting/GI/GIKitKeys.h"
#include "Runtime/Lighting/GI/GILightUpdates.h"
#include "Runtime/Lighting/GISettings.h"
#include "Tools/ContentBuilder/GISceneContent.h"
#include "tests/Platform/GIKit/GIKitTestSupport.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/GISceneFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
struct LoggedAtlas
{
    int frame = 0;
    std::vector<uint32_t> texels;
};

// Every atlas the probe logged, in order.
std::vector<LoggedAtlas> LoggedAtlases(const std::string& output)
{
    std::vector<LoggedAtlas> atlases;
    std::istringstream lines(output);
    std::string line;
    const std::string prefix = GIScene::kProbeLogPrefix;
    while (std::getline(lines, line))
    {
        const size_t at = line.find(prefix);
        if (at == std::string::npos)
            continue;
        std::istringstream fields(line.substr(at + prefix.size()));
        std::string frameWord, atlasWord, hex;
        LoggedAtlas atlas;
        int side = 0;
        fields >> frameWord >> atlas.frame >> atlasWord >> side >> hex;
        if (frameWord != "frame" || atlasWord != "atlas" || side != GIScene::kAtlasSize || hex.size() != size_t(side * side) * 8)
        {
            ADD_FAILURE() << "unreadable probe line: " << line;
            continue;
        }
        for (size_t i = 0; i < hex.size(); i += 8)
            atlas.texels.push_back(uint32_t(std::strtoul(hex.substr(i, 8).c_str(), nullptr, 16)));
        atlases.push_back(atlas);
    }
    return atlases;
}

// The kit command of a white light as the engine sends it: colour intensity times bounce, to linear.
GIKit::UpdateLightCommand WhiteLight(int32_t kind, const float position[3], float intensity, float bounce, float range, uint64_t guid,
                                     const float* falloff)
{
    GIKit::UpdateLightCommand light;
    light.kind = kind;
    for (int i = 0; i < 3; ++i)
        light.position[i] = position[i];
    light.position[3] = kind == GIKit::kDirectionalLight ? 0.0f : 1.0f;
    const float colour = GammaToLinearSpace(intensity * bounce);
    light.colour[0] = light.colour[1] = light.colour[2] = colour;
    light.colour[3] = intensity * bounce;
    if (kind != GIKit::kDirectionalLight)
    {
        light.range = range;
        light.falloffTable = falloff;
    }
    light.guid = GIKitTest::MakeGuid(guid);
    return light;
}

// The system of the data solved by the kit with the point light at `point`: the atlas texels (the
// system alone, at the atlas origin).
std::vector<uint32_t> KitReference(const Vector3f& point)
{
    GIKit::HeapAllocator allocator;
    GIKit::SetAllocator(&allocator);
    std::vector<uint32_t> result;
    {
        const std::vector<uint8_t> bytes = MakeGIBlockBytes("rsc", GIScene::MakeSystemDescription());
        GIKit::MemoryStream stream(bytes.data(), bytes.size());
        GIKit::RadSystemCore* core = GIKit::ReadSystemCore(stream, 4);
        EXPECT_NE(core, nullptr);
        if (core != nullptr)
        {
            GIKit::UpdateManagerProperties properties;
            GIKitTest::PlainManager manager(properties);
            GIKit::WorkerProperties worker;
            worker.indirectOutputScale = GISettings().m_IndirectOutputScale;
            manager.SetWorkerProperties(worker);
            GIKit::CpuSystem* system = manager.CreateSystem(core, nullptr, nullptr, 1);
            EXPECT_TRUE(manager.AddSystem(system));
            float falloff[16];
            MakeGIFalloffTable(falloff);
            const float pointPosition[3] = {point.x, point.y, point.z};
            const float forward[3] = {0.0f, 0.0f, 1.0f};  // the directional light's, unrotated
            manager.EnqueueUpdateLight(
                WhiteLight(GIKit::kPointLight, pointPosition, GIScene::kPointIntensity, GIScene::kPointBounce, GIScene::kPointRange, 1, falloff));
            manager.EnqueueUpdateLight(
                WhiteLight(GIKit::kDirectionalLight, forward, GIScene::kDirectionalIntensity, GIScene::kDirectionalBounce, 0.0f, 2, nullptr));
            // The scene's render settings keep the default ambient: mode 0 without a skybox
            // material, so the flat sky colour at intensity 1, in linear colour.
            const float sky[3] = {0.212f, 0.227f, 0.259f};
            std::vector<float> environment(8 * 8 * 6 * 4, 1.0f);
            for (size_t i = 0; i < environment.size(); i += 4)
                for (int c = 0; c < 3; ++c)
                    environment[i + size_t(c)] = GammaToLinearSpace(sky[c]);
            system->m_EnvironmentGuid = ToKitGuid(EnlightenRuntimeManager::GetEnvironmentGuid());
            manager.SetEnvironment(system->m_EnvironmentGuid, 8, environment.data());
            manager.Update();
            manager.Flush();
            const std::vector<uint32_t>& texels = static_cast<GIKitTest::PlainSystem*>(system)->texels[0];
            result.assign(size_t(GIScene::kAtlasSize) * GIScene::kAtlasSize, 0u);
            for (int32_t row = 0; row < GIScene::kFloorRows + GIScene::kWallRows && !texels.empty(); ++row)
                for (int32_t column = 0; column < GIScene::kColumns; ++column)
                    result[size_t(row) * GIScene::kAtlasSize + size_t(column)] = texels[size_t(row) * GIScene::kColumns + size_t(column)];
        }
        GIKit::FreeSystemCore(core);
    }
    GIKit::SetAllocator(nullptr);
    return result;
}

// The floor texel's decoded red under the point at (column, row) of the floor.
float FloorBrightness(const std::vector<uint32_t>& atlas, int column, int row)
{
    float rgb[3];
    GIKitTest::DecodeRGBM(atlas[size_t(row) * GIScene::kAtlasSize + size_t(column)], rgb);
    return rgb[0];
}

// The floor column under an x.
int ColumnAt(float x) { return int(x + 3.5f + 0.5f); }

// The frames the run writes: one after the first solution arrives and before the probe moves the
// light, one well after the moved light's solution arrives.
constexpr int kShotBeforeMove = 8;
constexpr int kShotAfterMove = 30;

// One run of the player on the "gi" data for every test of the suite.
class GISceneInPlayer : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A folder of the process's own: each test may run in a process of its own beside the others.
        s_Folder = PlayerTestFolder(("vexel_player_gi_" + std::to_string(getpid())).c_str());
        s_Run = RunPlayer(s_Folder, "-frames 30 -virtual-clock 30 -datafolder '" + FixtureFolder("gi") + "' -screenshot '" + (s_Folder / "gi.png").string() +
                                        "' -screenshot-at " + std::to_string(kShotBeforeMove) + "," + std::to_string(kShotAfterMove));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_Folder); }
    static std::string ShotPath(int frame)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "gi-%05d.png", frame);
        return (s_Folder / name).string();
    }

    static inline std::filesystem::path s_Folder;
    static inline ChildProcessResult s_Run;
};

TEST_F(GISceneInPlayer, TheRealtimeLightmapIsTheKitsSolutionAndFollowsTheMovedLight)
{
    using namespace GIScene;
    const ChildProcessResult& run = s_Run;
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("", ProblemLines(run.output)) << run.output;
    EXPECT_TRUE(std::filesystem::exists(ShotPath(kShotAfterMove))) << run.output;

    const std::vector<uint32_t> before = KitReference(kPointStart), after = KitReference(kPointMoved);
    ASSERT_NE(before, after) << "moving the light changes the solution";
    // The references themselves: lit under the light, only the ambient beyond its range, both ways
    // round.
    const int leftColumn = ColumnAt(kPointStart.x), rightColumn = ColumnAt(kPointMoved.x);
    const int row = int(kPointStart.z - 0.5f);
    EXPECT_GT(FloorBrightness(before, leftColumn, row), 0.05f);
    EXPECT_LT(FloorBrightness(before, rightColumn, row), FloorBrightness(before, leftColumn, row) * 0.5f);
    EXPECT_GT(FloorBrightness(after, rightColumn, row), 0.05f);
    EXPECT_LT(FloorBrightness(after, leftColumn, row), FloorBrightness(after, rightColumn, row) * 0.5f);

    // The player's lightmap: black until the first solve arrives, then the solution with the light
    // where it started, last the moved one, nothing else between, and never the moved one before
    // the probe moved it.
    const std::vector<LoggedAtlas> logged = LoggedAtlases(run.output);
    const std::vector<uint32_t> black(before.size(), 0u);
    size_t first = 0;
    while (first < logged.size() && logged[first].texels == black)
        ++first;
    ASSERT_LT(first + 1, logged.size()) << run.output;
    EXPECT_EQ(logged[first].texels, before) << "frame " << logged[first].frame;
    EXPECT_LT(logged[first].frame, kMoveFrameCount);
    EXPECT_EQ(logged.back().texels, after) << "frame " << logged.back().frame;
    for (size_t i = first; i < logged.size(); ++i)
    {
        EXPECT_TRUE(logged[i].texels == before || logged[i].texels == after) << "frame " << logged[i].frame;
        if (logged[i].frame < kMoveFrameCount)
        {
            EXPECT_EQ(logged[i].texels, before) << "frame " << logged[i].frame;
        }
    }
}

// The floor pixels of a screenshot that differ from the computed frame by more than `tolerance`
// steps in a channel, the border left out; the largest difference seen goes to `largest`, the
// number of pixels compared to `compared`.
size_t FloorPixelsUnlike(const GIFloorFrame& frame, const std::vector<uint8_t>& drawn, int tolerance, int& largest, size_t& compared)
{
    size_t unlike = 0;
    largest = 0;
    compared = 0;
    for (size_t i = 0; i < frame.coverage.size(); ++i)
    {
        if (frame.coverage[i] != GIFloorFrame::kFloor)
            continue;
        ++compared;
        int worst = 0;
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(drawn[i * 4 + c]) - int(frame.rgb[i * 3 + c])));
        largest = std::max(largest, worst);
        unlike += worst > tolerance ? 1 : 0;
    }
    return unlike;
}

// The drawn red of the pixel showing a floor point.
int DrawnRedAt(const std::vector<uint8_t>& drawn, uint32_t width, uint32_t height, const Vector3f& point)
{
    const Vector2f pixel = GIScenePixelOf(point, width, height);
    return drawn[(size_t(pixel.y) * width + size_t(pixel.x)) * 4];
}

// Each screenshot's floor against the frame computed from the kit's solution for where the light
// stood then (the atlas the probe logged last before the shot, which must be that solution, with no
// change of it close to the shot), and the bright patch under the light with the floor dark under
// the light's other place.
TEST_F(GISceneInPlayer, TheFloorDrawnWithTheRealtimeLightmapBrightensNearTheLight)
{
    using namespace GIScene;
    ASSERT_EQ(0, s_Run.status) << s_Run.output;
    const std::vector<LoggedAtlas> logged = LoggedAtlases(s_Run.output);
    // The rasteriser's filtering of the texels' small multipliers (3 to 27 of 255 here), through
    // the decode's power curve, strays up to 12 steps from exact bilinear filtering near texel
    // centres; most pixels lie within 3.
    constexpr int kTolerance = 12;
    struct Shot
    {
        int frame;
        Vector3f light, elsewhere;
    };
    const Shot shots[2] = {{kShotBeforeMove, kPointStart, kPointMoved}, {kShotAfterMove, kPointMoved, kPointStart}};
    for (const Shot& shot : shots)
    {
        SCOPED_TRACE("frame " + std::to_string(shot.frame));
        const LoggedAtlas* shown = nullptr;
        for (const LoggedAtlas& atlas : logged)
        {
            EXPECT_GT(std::abs(atlas.frame - shot.frame), 2) << "the lightmap changes too close to the shot";
            if (atlas.frame < shot.frame)
                shown = &atlas;
        }
        ASSERT_NE(shown, nullptr) << s_Run.output;
        ASSERT_EQ(shown->texels, KitReference(shot.light));

        uint32_t width = 0, height = 0;
        std::vector<uint8_t> drawn;
        ASSERT_TRUE(ReadRGBAPNG(ShotPath(shot.frame), width, height, drawn)) << s_Run.output;
        const GIFloorFrame frame = ComputeGIFloorFrame(width, height, shown->texels);
        int largest = 0;
        size_t compared = 0;
        EXPECT_EQ(FloorPixelsUnlike(frame, drawn, kTolerance, largest, compared), 0u) << "largest difference " << largest;
        // The floor fills a band across the screen: a frame that misses it compares nothing.
        EXPECT_GT(compared, size_t(width) * height / 50);

        // Under the light against under its other place, on the floor.
        const Vector3f near(shot.light.x, 0.0f, shot.light.z), far(shot.elsewhere.x, 0.0f, shot.elsewhere.z);
        const int nearRed = DrawnRedAt(drawn, width, height, near), farRed = DrawnRedAt(drawn, width, height, far);
        EXPECT_GT(nearRed, 100);
        EXPECT_LT(farRed * 2, nearRed) << "away from the light only the ambient";
    }
}
}
#endif
