// The "gi" data in vexel-player under a virtual clock: the realtime lightmap its probe logs is the
// kit solver's output for the same system, lights, ambient and captured materials (solved here
// from the data's plain description), within 2 of 255 per byte: first over the gradient sky, then
// once more when the probe drops the sky for the flat ambient, following the moved point light,
// and last, with every light and the ambient off, the strip's emission alone. The wall's texels
// take its albedo colour where the light bounces while the floor beside it stays white. The floor
// drawn with that lightmap shows it as the frame computed from the solution and the shader's
// formula does, bright near the light and dark far from it, before and after the move; with the GI
// debug view on, the overlay drawn after the camera shows the system's atlas texel by texel; the
// run's log is clean.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// What the kit solves for: the point light's place, whether the lights shine and the flat ambient
// is on, and whether the materials are the captured ones (else every point white, none emitting).
struct ReferenceScene
{
    Vector3f point = GIScene::kPointStart;
    bool lit = true;
    bool captured = true;
};

// The albedo and emission textures the meta pass captures for the system (one texel per point, row
// by row): the wall's rows its albedo, the strip's row emitting; the floor has no meta pass, so its
// texels stay uncovered (alpha 0) and its points white.
void CapturedTextures(std::vector<uint8_t>& albedo, std::vector<uint8_t>& emission)
{
    using namespace GIScene;
    const size_t texels = size_t(kColumns) * size_t(kFloorRows + kWallRows);
    albedo.assign(texels * 4, 0);
    emission.assign(texels * 4, 0);
    for (int32_t row = kFloorRows; row < kFloorRows + kWallRows; ++row)
        for (int32_t column = 0; column < kColumns; ++column)
        {
            const size_t at = (size_t(row) * size_t(kColumns) + size_t(column)) * 4;
            for (int c = 0; c < 3; ++c)
            {
                albedo[at + size_t(c)] = kWallAlbedo[c];
                emission[at + size_t(c)] = row == kFloorRows + kStripRow ? kStripEmission[c] : 0;
            }
            albedo[at + 3] = emission[at + 3] = 255;
        }
}

// The system of the data solved by the kit for the scene: the atlas texels (the system alone, at
// the atlas origin).
std::vector<uint32_t> KitReference(const ReferenceScene& scene)
{
    using namespace GIScene;
    GIKit::HeapAllocator allocator;
    GIKit::SetAllocator(&allocator);
    std::vector<uint32_t> result;
    {
        const GISystemDescription description = MakeSystemDescription();
        const std::vector<uint8_t> bytes = MakeGIBlockBytes("rsc", description);
        GIKit::MemoryStream stream(bytes.data(), bytes.size());
        GIKit::RadSystemCore* core = GIKit::ReadSystemCore(stream, 4);
        EXPECT_NE(core, nullptr);
        // The material buffers over the description's points, filled from the captured textures.
        std::vector<GIKit::InputPoint> points = description.points;
        GIKit::InputWorkspace workspace;
        workspace.sections[0].type = GIKit::kSectionInputPoints;
        workspace.sections[0].data = points.data();
        workspace.sections[0].length = int32_t(points.size() * sizeof(GIKit::InputPoint));
        std::vector<uint8_t> albedoMemory(size_t(GIKit::CalcAlbedoBufferSize(&workspace)));
        std::vector<uint8_t> emissiveMemory(size_t(GIKit::CalcEmissiveBufferSize(&workspace)));
        GIKit::AlbedoBuffer* albedo = GIKit::CreateAlbedoBuffer(&workspace, albedoMemory.data());
        GIKit::EmissiveBuffer* emissive = GIKit::CreateEmissiveBuffer(&workspace, emissiveMemory.data());
        std::vector<uint8_t> albedoTexels, emissionTexels;
        CapturedTextures(albedoTexels, emissionTexels);
        EXPECT_TRUE(GIKit::InitialiseAlbedoBufferFromTexture(albedo, &workspace, albedoTexels.data(), kColumns, kFloorRows + kWallRows, kColumns * 4));
        EXPECT_TRUE(GIKit::InitialiseEmissiveBufferFromTexture(emissive, &workspace, emissionTexels.data(), kColumns, kFloorRows + kWallRows, kColumns * 4));
        if (core != nullptr)
        {
            GIKit::UpdateManagerProperties properties;
            GIKitTest::PlainManager manager(properties);
            GIKit::WorkerProperties worker;
            worker.indirectOutputScale = GISettings().m_IndirectOutputScale;
            manager.SetWorkerProperties(worker);
            GIKit::CpuSystem* system = manager.CreateSystem(core, &workspace, nullptr, 1);
            EXPECT_TRUE(manager.AddSystem(system));
            if (scene.captured)
            {
                GIKit::SystemAlbedoData data;
                data.albedo = albedo;
                data.emissive = emissive;
                manager.SetSystemAlbedoData(system->GetGuid(), data);
            }
            float falloff[16];
            MakeGIFalloffTable(falloff);
            const float pointPosition[3] = {scene.point.x, scene.point.y, scene.point.z};
            const float forward[3] = {0.0f, 0.0f, 1.0f};  // the directional light's, unrotated
            if (scene.lit)
            {
                manager.EnqueueUpdateLight(WhiteLight(GIKit::kPointLight, pointPosition, kPointIntensity, kPointBounce, kPointRange, 1, falloff));
                manager.EnqueueUpdateLight(WhiteLight(GIKit::kDirectionalLight, forward, kDirectionalIntensity, kDirectionalBounce, 0.0f, 2, nullptr));
            }
            // Without the sky the ambient is flat: the render settings' default sky colour at
            // intensity 1, in linear colour; black once the probe turned it off.
            const float sky[3] = {0.212f, 0.227f, 0.259f};
            std::vector<float> environment(8 * 8 * 6 * 4, 1.0f);
            for (size_t i = 0; i < environment.size(); i += 4)
                for (int c = 0; c < 3; ++c)
                    environment[i + size_t(c)] = scene.lit ? GammaToLinearSpace(sky[c]) : 0.0f;
            system->m_EnvironmentGuid = ToKitGuid(EnlightenRuntimeManager::GetEnvironmentGuid());
            manager.SetEnvironment(system->m_EnvironmentGuid, 8, environment.data());
            manager.Update();
            manager.Flush();
            const std::vector<uint32_t>& texels = static_cast<GIKitTest::PlainSystem*>(system)->texels[0];
            result.assign(size_t(kAtlasSize) * kAtlasSize, 0u);
            for (int32_t row = 0; row < kFloorRows + kWallRows && !texels.empty(); ++row)
                for (int32_t column = 0; column < kColumns; ++column)
                    result[size_t(row) * kAtlasSize + size_t(column)] = texels[size_t(row) * kColumns + size_t(column)];
        }
        GIKit::FreeSystemCore(core);
    }
    GIKit::SetAllocator(nullptr);
    return result;
}
std::vector<uint32_t> KitReference(const Vector3f& point)
{
    ReferenceScene scene;
    scene.point = point;
    return KitReference(scene);
}

// Whether two atlases agree within `tolerance` steps in every byte of every texel (the GPU's
// rounding of the captured colours); the first texel apart goes to `where`.
bool AtlasNear(const std::vector<uint32_t>& drawn, const std::vector<uint32_t>& expected, std::string& where, int tolerance = 2)
{
    if (drawn.size() != expected.size())
    {
        where = "sizes differ";
        return false;
    }
    for (size_t i = 0; i < drawn.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((drawn[i] >> shift) & 0xffu) - int((expected[i] >> shift) & 0xffu)) > tolerance)
            {
                char text[96];
                std::snprintf(text, sizeof(text), "texel %zu: %08x against %08x", i, drawn[i], expected[i]);
                where = text;
                return false;
            }
    return true;
}

// The atlases logged at frames in (after, upTo].
std::vector<const LoggedAtlas*> LoggedBetween(const std::vector<LoggedAtlas>& logged, int after, int upTo)
{
    std::vector<const LoggedAtlas*> found;
    for (const LoggedAtlas& atlas : logged)
        if (atlas.frame > after && atlas.frame <= upTo)
            found.push_back(&atlas);
    return found;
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

// The frames the run writes: one after the flat ambient's solution arrives and before the probe
// moves the light, one well after the moved light's solution arrives, and one with the GI debug
// view's overlay; the run goes on until the dark scene's solution has arrived.
constexpr int kShotBeforeMove = 16;
constexpr int kShotAfterMove = 28;
constexpr int kShotOverlay = 33;
constexpr int kRunFrames = 44;

// One run of the player on the "gi" data for every test of the suite.
class GISceneInPlayer : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A folder of the process's own: each test may run in a process of its own beside the others.
        s_Folder = PlayerTestFolder(("vexel_player_gi_" + std::to_string(getpid())).c_str());
        s_Run = RunPlayer(s_Folder, "-frames " + std::to_string(kRunFrames) + " -virtual-clock 30 -datafolder '" + FixtureFolder("gi") +
                                        "' -screenshot '" + (s_Folder / "gi.png").string() + "' -screenshot-at " + std::to_string(kShotBeforeMove) + "," +
                                        std::to_string(kShotAfterMove) + "," + std::to_string(kShotOverlay));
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

TEST_F(GISceneInPlayer, TheRealtimeLightmapIsTheKitsSolutionThroughEachChangeOfTheScene)
{
    using namespace GIScene;
    const ChildProcessResult& run = s_Run;
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("", ProblemLines(run.output)) << run.output;
    EXPECT_TRUE(std::filesystem::exists(ShotPath(kShotAfterMove))) << run.output;

    const std::vector<uint32_t> before = KitReference(kPointStart), after = KitReference(kPointMoved);
    ReferenceScene darkScene;
    darkScene.lit = false;
    const std::vector<uint32_t> dark = KitReference(darkScene);
    ASSERT_NE(before, after) << "moving the light changes the solution";
    // The references themselves: lit under the light, only the ambient beyond its range, both ways
    // round.
    const int leftColumn = ColumnAt(kPointStart.x), rightColumn = ColumnAt(kPointMoved.x);
    const int row = int(kPointStart.z - 0.5f);
    EXPECT_GT(FloorBrightness(before, leftColumn, row), 0.05f);
    EXPECT_LT(FloorBrightness(before, rightColumn, row), FloorBrightness(before, leftColumn, row) * 0.5f);
    EXPECT_GT(FloorBrightness(after, rightColumn, row), 0.05f);
    EXPECT_LT(FloorBrightness(after, leftColumn, row), FloorBrightness(after, rightColumn, row) * 0.5f);

    // The player's lightmap: black until the first solve arrives, then the solution over the sky,
    // which is not the flat ambient's.
    const std::vector<LoggedAtlas> logged = LoggedAtlases(run.output);
    const std::vector<uint32_t> black(before.size(), 0u);
    std::string where;
    const std::vector<const LoggedAtlas*> sky = LoggedBetween(logged, 0, kFlatAmbientFrame);
    ASSERT_FALSE(sky.empty()) << run.output;
    EXPECT_NE(sky.back()->texels, black) << "frame " << sky.back()->frame;
    EXPECT_FALSE(AtlasNear(sky.back()->texels, before, where, 8)) << "the sky's ambient differs from the flat one";
    // Dropping the sky changes the atlas once, to the flat ambient's solution with the light where
    // it started.
    const std::vector<const LoggedAtlas*> flat = LoggedBetween(logged, kFlatAmbientFrame, kMoveFrameCount);
    ASSERT_EQ(flat.size(), 1u) << run.output;
    EXPECT_TRUE(AtlasNear(flat[0]->texels, before, where)) << "frame " << flat[0]->frame << ", " << where;
    // Then the moved light's, nothing else between.
    const std::vector<const LoggedAtlas*> moved = LoggedBetween(logged, kMoveFrameCount, kDarkFrame);
    ASSERT_FALSE(moved.empty()) << run.output;
    for (const LoggedAtlas* atlas : moved)
        EXPECT_TRUE(AtlasNear(atlas->texels, before, where) || AtlasNear(atlas->texels, after, where)) << "frame " << atlas->frame;
    EXPECT_TRUE(AtlasNear(moved.back()->texels, after, where)) << "frame " << moved.back()->frame << ", " << where;
    // Last, with no light at all, the strip's emission alone.
    const std::vector<const LoggedAtlas*> unlit = LoggedBetween(logged, kDarkFrame, kRunFrames);
    ASSERT_FALSE(unlit.empty()) << run.output;
    EXPECT_TRUE(AtlasNear(unlit.back()->texels, dark, where)) << "frame " << unlit.back()->frame << ", " << where;
}

// The captured materials in the solution: where the light bounces off the wall its texels take the
// wall's albedo colour (against the same scene solved with white materials, exactly that colour per
// channel); the floor, even its row beside the wall, stays white (the wall's colour does not bleed
// across the charts); in the dark only the strip's texels are lit, in the strip's emission colour.
TEST_F(GISceneInPlayer, TheWallBouncesItsAlbedoAndTheStripGlowsWithNoLight)
{
    using namespace GIScene;
    ASSERT_EQ(0, s_Run.status) << s_Run.output;
    ReferenceScene whiteScene;
    whiteScene.captured = false;
    const std::vector<uint32_t> captured = KitReference(kPointStart), white = KitReference(whiteScene);
    const std::vector<LoggedAtlas> logged = LoggedAtlases(s_Run.output);
    const std::vector<const LoggedAtlas*> flat = LoggedBetween(logged, kFlatAmbientFrame, kMoveFrameCount);
    ASSERT_EQ(flat.size(), 1u) << s_Run.output;
    const std::vector<uint32_t>& drawn = flat[0]->texels;
    for (int32_t row = 0; row < kFloorRows + kWallRows; ++row)
        for (int32_t column = 0; column < kColumns; ++column)
        {
            SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
            const size_t at = size_t(row) * kAtlasSize + size_t(column);
            float shown[3], plain[3];
            GIKitTest::DecodeRGBM(drawn[at], shown);
            GIKitTest::DecodeRGBM(white[at], plain);
            if (row < kFloorRows)
            {
                EXPECT_EQ(captured[at], white[at]);
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(shown[c], plain[c], 0.02f + 0.02f * plain[c]);
            }
            else if (row != kFloorRows + kStripRow)
            {
                float reference[3];
                GIKitTest::DecodeRGBM(captured[at], reference);
                for (int c = 0; c < 3; ++c)
                {
                    const float albedo = kWallAlbedo[c] / 255.0f;
                    EXPECT_NEAR(reference[c], plain[c] * albedo, 0.02f + 0.02f * plain[c]);
                    EXPECT_NEAR(shown[c], plain[c] * albedo, 0.03f + 0.03f * plain[c]);
                }
                EXPECT_GT(shown[0], shown[1] * 1.5f) << "the wall's red over its green";
                EXPECT_GT(shown[1], shown[2] * 1.5f) << "its green over its blue";
            }
        }

    const std::vector<const LoggedAtlas*> unlit = LoggedBetween(logged, kDarkFrame, kRunFrames);
    ASSERT_FALSE(unlit.empty()) << s_Run.output;
    const std::vector<uint32_t>& glow = unlit.back()->texels;
    for (size_t i = 0; i < glow.size(); ++i)
    {
        const bool strip = i / kAtlasSize == size_t(kFloorRows + kStripRow) && i % kAtlasSize < size_t(kColumns);
        if (!strip)
        {
            EXPECT_EQ(glow[i], 0u) << "texel " << i << " lit with no light";
            continue;
        }
        float rgb[3];
        GIKitTest::DecodeRGBM(glow[i], rgb);
        const float scale = GISettings().m_IndirectOutputScale;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(rgb[c], kStripEmission[c] / 255.0f * kEmissiveRange * scale, 0.05f) << "texel " << i << " channel " << c;
    }
}

// The GI debug fetch of type 1, which the probe makes once after the materials' capture, copies
// the system's captured albedo: an 8 x 8 texture named "Vexel GI textype:1 (8x8)" holding the
// wall's albedo on the wall's rows and nothing (alpha 0) where the floor has no meta pass.
TEST_F(GISceneInPlayer, TheAlbedoDebugTextureIsTheSystemsCapturedAlbedo)
{
    using namespace GIScene;
    ASSERT_EQ(0, s_Run.status) << s_Run.output;
    std::istringstream lines(s_Run.output);
    std::string line;
    int fetches = 0;
    while (std::getline(lines, line))
    {
        const size_t at = line.find(kAlbedoLogPrefix);
        if (at == std::string::npos)
            continue;
        ++fetches;
        std::istringstream fields(line.substr(at + std::strlen(kAlbedoLogPrefix)));
        int frame = 0;
        std::string hex, name;
        fields >> frame >> hex;
        std::getline(fields, name);
        EXPECT_EQ(frame, kAlbedoFetchFrame);
        EXPECT_EQ(name, " Vexel GI textype:1 (8x8)");
        std::vector<uint8_t> albedo, emission;
        CapturedTextures(albedo, emission);
        ASSERT_EQ(hex.size(), albedo.size() * 2) << line;
        for (size_t texel = 0; texel < albedo.size() / 4; ++texel)
        {
            const uint32_t value = uint32_t(std::strtoul(hex.substr(texel * 8, 8).c_str(), nullptr, 16));
            for (size_t c = 0; c < 4; ++c)
                EXPECT_NEAR(int((value >> (8 * c)) & 0xffu), int(albedo[texel * 4 + c]), 1) << "texel " << texel << " channel " << c;
        }
    }
    EXPECT_EQ(fetches, 1) << s_Run.output;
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
            EXPECT_GT(std::abs(atlas.frame - shot.frame), 2) << "the lightmap changes too close to the shot, at frame " << atlas.frame;
            if (atlas.frame < shot.frame)
                shown = &atlas;
        }
        ASSERT_NE(shown, nullptr) << s_Run.output;
        std::string where;
        ASSERT_TRUE(AtlasNear(shown->texels, KitReference(shot.light), where)) << where;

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

// With the GI debug view on, the overlay drawn after the camera fills a square in the lower left
// corner (5 pixels in, the screen's width less 10 wide, or its height less 10 when that is
// smaller) with the system's atlas, point sampled, its first row at the top, each texel decoded
// from RGBM and shown in gamma as the floor shows it: every texel's block, at its centre, within 3
// steps; the scene it covers is gone there; a white frame one pixel wide surrounds it.
TEST_F(GISceneInPlayer, TheDebugViewOverlayShowsTheSystemsAtlasAfterTheCamera)
{
    using namespace GIScene;
    ASSERT_EQ(0, s_Run.status) << s_Run.output;
    const std::vector<LoggedAtlas> logged = LoggedAtlases(s_Run.output);
    const LoggedAtlas* shown = nullptr;
    for (const LoggedAtlas& atlas : logged)
        if (atlas.frame < kShotOverlay)
            shown = &atlas;
    ASSERT_NE(shown, nullptr) << s_Run.output;
    std::string where;
    ASSERT_TRUE(AtlasNear(shown->texels, KitReference(kPointMoved), where)) << where;

    uint32_t width = 0, height = 0;
    std::vector<uint8_t> drawn;
    ASSERT_TRUE(ReadRGBAPNG(ShotPath(kShotOverlay), width, height, drawn)) << s_Run.output;
    const int side = std::min(int(height) - 10, int(width) - 10);
    ASSERT_GT(side, kAtlasSize * 4);
    const int top = int(height) - 5 - side;
    int largest = 0;
    for (int row = 0; row < kAtlasSize; ++row)
        for (int column = 0; column < kAtlasSize; ++column)
        {
            const uint32_t texel = shown->texels[size_t(row) * kAtlasSize + size_t(column)];
            const float m = float(texel >> 24) / 255.0f * 5.0f;
            const int x = 5 + int((column + 0.5f) * float(side) / kAtlasSize), y = top + int((row + 0.5f) * float(side) / kAtlasSize);
            const uint8_t* pixel = &drawn[(size_t(y) * width + size_t(x)) * 4];
            for (int c = 0; c < 3; ++c)
            {
                const float value = std::pow(std::max(m * float((texel >> (8 * c)) & 0xffu) / 255.0f, 0.0f), 1.0f / 2.2f);
                const int difference = std::abs(int(pixel[c]) - int(ChannelByte(value)));
                largest = std::max(largest, difference);
                EXPECT_LE(difference, 3) << "row " << row << " column " << column << " channel " << c;
            }
        }
    EXPECT_LE(largest, 3);
    // Its white frame, one pixel around it.
    for (const auto& edge : {std::make_pair(4, top + side / 2), std::make_pair(5 + side, top + side / 2), std::make_pair(5 + side / 2, top - 1),
                             std::make_pair(5 + side / 2, top + side)})
    {
        const uint8_t* pixel = &drawn[(size_t(edge.second) * width + size_t(edge.first)) * 4];
        EXPECT_TRUE(pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255) << "frame at " << edge.first << ", " << edge.second;
    }
}
}
#endif
