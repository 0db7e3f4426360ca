// The "lit" data's level0: the expected frame holds together with the scene's description (both
// cubes in view, the near one in front, each shown face its own shade, the faces turned from the
// light lit by the ambient alone, the fog pulling the farther cube further towards its colour, by
// each pixel's depth and beyond what the comparison with the player's frame forgives; the point and
// spot lights' pools and both gradient skies, each beyond that comparison too), the committed image
// is exactly that frame, and vexel-player draws it, with no worker and with four, within two steps
// per channel away from the outlines and edges, logging nothing.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/ContentBuilder/CubeSceneContent.h"
#include "Tools/ContentBuilder/LitSceneContent.h"
#include "tests/Player/Tests/LitSceneFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

namespace
{
// The frame presented frame n shows, its lens flare as the fade rule has brought it there; the
// rest of the scene is the same every frame and computed once.
LitSceneFrame LitScreenFrame(int32_t presentedFrame = kLitSteadyFrame)
{
    static const LitSceneFrame scene = [] {
        const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
        return ComputeLitSceneFrame(uint32_t(screen.widthPoints * screen.scale), uint32_t(screen.heightPoints * screen.scale));
    }();
    LitSceneFrame frame = scene;
    SetLitFlare(frame, LitFlareAtFrame(presentedFrame));
    return frame;
}

float Luminance(const ColorRGBA& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// The frame with each cube pixel's fog factor taken from fogAt(cube, depth) and only the local
// lights of `lightMask` (bit i for LitScene::kLocalLights[i]) adding theirs.
template<class FogAt>
ExpectedFrame WithFog(const LitSceneFrame& frame, FogAt fogAt, unsigned lightMask = 3)
{
    ExpectedFrame other = frame;
    for (size_t i = 0; i < frame.surface.size(); ++i)
        if (const uint8_t surface = frame.surface[i]; surface != 0 && surface != LitSceneFrame::kSkyCameraSurface)
        {
            const int cube = (surface - 1) / 6;
            ColorRGBA added(0.0f, 0.0f, 0.0f, 0.0f);
            for (unsigned light = 0; light < 2; ++light)
                if ((lightMask & (1u << light)) != 0)
                    for (int c = 0; c < 3; ++c)
                        added[c] += frame.added[light][i][c];
            const ColorRGBA color = LitPixelColor(frame.faceColor[cube][(surface - 1) % 6], added, fogAt(cube, frame.depth[i]));
            for (int c = 0; c < 3; ++c)
                other.rgba[i * 4 + size_t(c)] = LitOutputByte(color[c], frame.projected[i][c], frame.halo[i][c], frame.flare[i][c]);
        }
    return other;
}

float OwnFog(int, float depth) { return std::exp(-LitScene::kFogDensity * depth); }

// The frame with the pixels where pick(i) holds showing `color(i)` instead.
template<class Pick, class Color>
ExpectedFrame Repainted(const LitSceneFrame& frame, Pick pick, Color color)
{
    ExpectedFrame other = frame;
    for (size_t i = 0; i < frame.surface.size(); ++i)
        if (pick(i))
        {
            const ColorRGBA c = color(i);
            for (int k = 0; k < 3; ++k)
                other.rgba[i * 4 + size_t(k)] = LitOutputByte(c[k], frame.projected[i][k], frame.halo[i][k], frame.flare[i][k]);
        }
    return other;
}

// The fog follows each pixel's own depth, strongly enough that the player comparison (two steps
// away from the outlines) tells it from no fog and from fog at one depth per cube (its middle).
void CheckTheFogFollowsTheDepth(const LitSceneFrame& frame)
{
    size_t cubePixels = 0;
    for (uint8_t surface : frame.surface)
        cubePixels += surface != 0 && surface != LitSceneFrame::kSkyCameraSurface;
    ASSERT_GT(cubePixels, 0u);
    const ExpectedFrame unfogged = WithFog(frame, [](int, float) { return 1.0f; });
    const ExpectedFrame flat = WithFog(frame, [&frame](int cube, float) {
        const float middle = 0.5f * (frame.nearestDepth[cube] + frame.farthestDepth[cube]);
        return std::exp(-LitScene::kFogDensity * middle);
    });
    const ExpectedFrame own = WithFog(frame, OwnFog);
    EXPECT_EQ(CountPixelsUnlikeTheFrame(frame, own.rgba, 1), 0u) << "the frame is not fogged by its pixels' depths";
    EXPECT_GT(CountPixelsUnlikeTheFrame(frame, unfogged.rgba, 2), cubePixels * 9 / 10);
    // The player's frame may have no pixel unlike the expected one; one fog factor per cube shows
    // at several thousand (the depth range of a cube is small against the fog's reach).
    EXPECT_GT(CountPixelsUnlikeTheFrame(frame, flat.rgba, 2), cubePixels / 50);
}

void CheckAgainstDescription(const LitSceneFrame& frame)
{
    ASSERT_EQ(frame.width, 750u);
    ASSERT_EQ(frame.height, 1334u);
    // The near cube lies wholly in front of the far one.
    EXPECT_LT(frame.farthestDepth[1], frame.nearestDepth[0]);
    for (int cube = 0; cube < 2; ++cube)
    {
        SCOPED_TRACE(CubeScene::kCubes[cube].name);
        // Three faces of each cube show, each its own shade; at least one lit and one turned away.
        std::set<uint32_t> shades;
        size_t shownFaces = 0, litFaces = 0, unlitFaces = 0;
        for (int face = 0; face < 6; ++face)
        {
            if (frame.facePixels[cube][face] < 2000)
                continue;
            ++shownFaces;
            const ColorRGBA& c = frame.faceColor[cube][face];
            shades.insert(uint32_t(std::lround(c.r * 255)) << 16 | uint32_t(std::lround(c.g * 255)) << 8 | uint32_t(std::lround(c.b * 255)));
            // A face turned from the light shows the ambient alone: the cube's colour times it.
            const bool unlit = std::fabs(c.r - LitScene::kCubeColors[cube].r * LitScene::kAmbientColor.r) < 0.002f;
            unlitFaces += unlit;
            litFaces += !unlit && Luminance(c) > Luminance(LitScene::kCubeColors[cube]) * 0.5f;
        }
        EXPECT_EQ(shownFaces, 3u);
        EXPECT_EQ(shades.size(), shownFaces);
        EXPECT_GE(litFaces, 1u);
        EXPECT_GE(unlitFaces, 1u);
        // The fog: a shown pixel lies between its face's lit colour and the fog colour.
        EXPECT_GT(frame.nearestDepth[cube], CubeScene::kNear);
    }
    // The far cube is fogged more: its fog factor at its nearest point is below the near cube's at
    // its farthest.
    EXPECT_LT(std::exp(-LitScene::kFogDensity * frame.nearestDepth[0]), std::exp(-LitScene::kFogDensity * frame.farthestDepth[1]));
    // The top corners show the scene's sky, unfogged, less red than its horizon; the bottom left
    // one is the sky camera's.
    for (uint32_t x : {0u, frame.width - 1})
    {
        EXPECT_EQ(frame.surface[x], 0u);
        EXPECT_LT(frame.Pixel(x, 0)[0] + 40, ChannelByte(LitScene::kSceneSky.horizon.r));
    }
    EXPECT_EQ(frame.surface[size_t(frame.height - 1) * frame.width], LitSceneFrame::kSkyCameraSurface);
    // Every pixel of a cube lies between its colour (its face's and its local lights') and the fog
    // colour, channel by channel.
    for (uint32_t y = 0; y < frame.height; y += 7)
        for (uint32_t x = 0; x < frame.width; x += 7)
        {
            const size_t i = size_t(y) * frame.width + x;
            const uint8_t surface = frame.surface[i];
            if (surface == 0 || surface == LitSceneFrame::kSkyCameraSurface)
                continue;
            ColorRGBA lit = frame.faceColor[(surface - 1) / 6][(surface - 1) % 6];
            for (int c = 0; c < 3; ++c)
                lit[c] = std::min(1.0f, lit[c] + frame.added[0][i][c] + frame.added[1][i][c]);
            for (int c = 0; c < 3; ++c)
            {
                const float lo = std::min(lit[c], LitScene::kFogColor[c]) * 255.0f - 0.5f,
                            hi = (std::max(lit[c], LitScene::kFogColor[c]) + frame.projected[i][c] + frame.halo[i][c] + frame.flare[i][c]) * 255.0f +
                                 1.5f;
                EXPECT_GE(float(frame.Pixel(x, y)[c]), lo);
                EXPECT_LE(float(frame.Pixel(x, y)[c]), hi);
            }
        }
}
}

// Each local light lights a pool: a few thousand pixels gain a clear share of its colour, falling
// off to a rim of faint ones, and the frame without it is unlike the frame beyond the comparison's two
// steps there. Both skies are gradients by the view's height, and the sky camera's own sky is
// unlike the scene's across its rectangle.
void CheckThePoolsAndTheSkies(const LitSceneFrame& frame)
{
    for (unsigned light = 0; light < 2; ++light)
    {
        SCOPED_TRACE(LitScene::kLocalLights[light].name);
        size_t rim = 0, brightest = 0;
        float most = 0.0f;
        for (size_t i = 0; i < frame.surface.size(); ++i)
        {
            const ColorRGBA& added = frame.added[light][i];
            const float share = std::max({added.r, added.g, added.b});
            rim += share > 0.005f && share < 0.05f;
            brightest += share > 0.1f;
            most = std::max(most, share);
        }
        EXPECT_GT(brightest, 2000u);
        EXPECT_GT(most, 0.15f);
        EXPECT_GT(rim, 500u) << "the light's pool has no falloff";
        EXPECT_GT(CountPixelsUnlikeTheFrame(frame, WithFog(frame, OwnFog, 3u & ~(1u << light)).rgba, 2), 1000u);
    }
    // The point light mostly lights the far cube, the spot light the near one.
    size_t pointOnFar = 0, spotOnNear = 0;
    for (size_t i = 0; i < frame.surface.size(); ++i)
    {
        pointOnFar += frame.surface[i] >= 1 && frame.surface[i] <= 6 && frame.added[0][i].r > 0.1f;
        spotOnNear += frame.surface[i] >= 7 && frame.surface[i] <= 12 && frame.added[1][i].r > 0.1f;
    }
    EXPECT_GT(pointOnFar, 2000u);
    EXPECT_GT(spotOnNear, 2000u);

    // The scene's sky: the top row is nearer the zenith's colour than the row at the horizon.
    const uint8_t* top = frame.Pixel(frame.width / 2, 0);
    const uint8_t* horizon = frame.Pixel(frame.width - 1, frame.height / 2);
    EXPECT_EQ(frame.surface[size_t(frame.height / 2) * frame.width + frame.width - 1], 0u);
    EXPECT_GT(int(horizon[0]) - int(top[0]), 40);
    const ExpectedFrame flat = Repainted(
        frame, [&frame](size_t i) { return frame.surface[i] == 0; }, [](size_t) { return CubeScene::kBackground; });
    size_t skyPixels = 0, skyCameraPixels = 0;
    for (uint8_t surface : frame.surface)
    {
        skyPixels += surface == 0;
        skyCameraPixels += surface == LitSceneFrame::kSkyCameraSurface;
    }
    EXPECT_GT(CountPixelsUnlikeTheFrame(frame, flat.rgba, 2), skyPixels * 9 / 10);
    // The sky camera's rectangle with the scene's sky's colours along the same rays is unlike it.
    ASSERT_GT(skyCameraPixels, 90000u);
    const LitSceneFrame sceneSky =
        ComputeLitSceneFrame(frame.width, frame.height, LitScene::kSceneSky, LitHalo::kFaded, LitProjector::kFrustum, frame.flareState);
    EXPECT_GT(CountPixelsUnlikeTheFrame(frame, sceneSky.rgba, 2), skyCameraPixels * 9 / 10);
}

// The point light's halo: its centre lies between one and two sizes from the camera plane, so it
// is drawn and faded; it is faded, and drawn at all, by more than the comparison forgives, over the
// sky and over the far cube, and the near cube, wholly in front of it, hides it where it stands.
void CheckTheHaloIsFaded(const LitSceneFrame& frame)
{
    EXPECT_LT(frame.haloCentre.z, -frame.haloSize);
    EXPECT_GT(frame.haloCentre.z, -2.0f * frame.haloSize);
    size_t overSky = 0, overFar = 0;
    for (size_t i = 0; i < frame.surface.size(); ++i)
        if (frame.halo[i].r > 0.05f)
        {
            overSky += frame.surface[i] == 0;
            overFar += frame.surface[i] >= 1 && frame.surface[i] <= 6;
        }
    EXPECT_GT(overSky, 10000u);
    EXPECT_GT(overFar, 2000u);
    const LitSceneFrame unfaded =
        ComputeLitSceneFrame(frame.width, frame.height, LitScene::kCameraSky, LitHalo::kUnfaded, LitProjector::kFrustum, frame.flareState);
    const LitSceneFrame none =
        ComputeLitSceneFrame(frame.width, frame.height, LitScene::kCameraSky, LitHalo::kNone, LitProjector::kFrustum, frame.flareState);
    // A faded halo's colour bytes are each below the unfaded ones.
    for (int c = 0; c < 3; ++c)
        EXPECT_LT(frame.haloColor[c] * 255.0f + 4.0f, unfaded.haloColor[c] * 255.0f) << c;
    EXPECT_GT(CountPixelsUnlikeTheFrame(frame, unfaded.rgba, 2), 10000u) << "the fade hides in the comparison's tolerance";
    EXPECT_GT(CountPixelsUnlikeTheFrame(frame, none.rgba, 2), 50000u);
    // Where the near cube stands in front of the halo, the halo does not show on it: near-cube
    // pixels whose rays pass well inside the halo's circle at its depth add nothing.
    const double tanHalf = std::tan(double(CubeScene::kFieldOfView) * 0.5 * M_PI / 180.0), aspect = double(frame.width) / frame.height;
    size_t hidden = 0;
    for (uint32_t y = 0; y < frame.height; ++y)
        for (uint32_t x = 0; x < frame.width; ++x)
        {
            const size_t i = size_t(y) * frame.width + x;
            if (frame.surface[i] < 7 || frame.surface[i] > 12)
                continue;
            const double depth = -frame.haloCentre.z;
            const double rx = ((x + 0.5) / frame.width * 2.0 - 1.0) * tanHalf * aspect * depth - frame.haloCentre.x;
            const double ry = (1.0 - (y + 0.5) / frame.height * 2.0) * tanHalf * depth - frame.haloCentre.y;
            if (std::hypot(rx, ry) < 0.6 * frame.haloSize)
                hidden += frame.halo[i].r == 0.0f;
        }
    EXPECT_GT(hidden, 1000u);
}

// The projector adds its colour inside its frustum only: a patch of the far cube (and what of the
// near cube stands in the frustum) in front of it, nothing outside; drawn at all, and clipped to the
// frustum rather than covering the cubes it reaches, beyond what the comparison forgives.
void CheckTheProjectorDrawsInsideItsFrustum(const LitSceneFrame& frame)
{
    const LitScene::ProjectorDescription& p = LitScene::kProjector;
    const float tanY = std::tan(p.fieldOfView * 0.5f * float(M_PI / 180.0)), tanX = tanY * p.aspect;
    size_t onFar = 0;
    for (size_t i = 0; i < frame.surface.size(); ++i)
    {
        if (frame.projected[i].b == 0.0f)
            continue;
        ASSERT_GE(frame.surface[i], 1u);
        ASSERT_LE(frame.surface[i], 12u);
        onFar += frame.surface[i] <= 6;
        // The shown point, on the camera's ray at its depth, lies inside the frustum.
        const uint32_t x = uint32_t(i % frame.width), y = uint32_t(i / frame.width);
        const double tanHalf = std::tan(double(CubeScene::kFieldOfView) * 0.5 * M_PI / 180.0), aspect = double(frame.width) / frame.height;
        const Vector3f direction(float(((x + 0.5) / frame.width * 2.0 - 1.0) * tanHalf * aspect), float((1.0 - (y + 0.5) / frame.height * 2.0) * tanHalf), 1.0f);
        const Vector3f local = CubeScene::kCameraPosition + direction * frame.depth[i] - p.position;
        EXPECT_GT(local.z, 0.0f);
        EXPECT_LT(std::fabs(local.x), tanX * local.z * 1.001f);
        EXPECT_LT(std::fabs(local.y), tanY * local.z * 1.001f);
    }
    EXPECT_GT(onFar, 2000u);
    const LitSceneFrame none =
        ComputeLitSceneFrame(frame.width, frame.height, LitScene::kCameraSky, LitHalo::kFaded, LitProjector::kNone, frame.flareState);
    const LitSceneFrame whole =
        ComputeLitSceneFrame(frame.width, frame.height, LitScene::kCameraSky, LitHalo::kFaded, LitProjector::kWholeCubes, frame.flareState);
    EXPECT_GT(CountPixelsUnlikeTheFrame(frame, none.rgba, 2), 2000u) << "the projector hides in the comparison's tolerance";
    EXPECT_GT(CountPixelsUnlikeTheFrame(frame, whole.rgba, 2), 20000u) << "the frustum's clip hides in the comparison's tolerance";
}

namespace
{
// The presented frames the flare test screenshots: before the flare shows, its fade in (first step,
// on, full), in the sky at full, its first frame behind the near cube, its fade out and after it.
constexpr int32_t kFlareShotFrames[] = {3, 4, 5, 9, 15, 22, 23, 38, 39, 50, 62, 72, 76, 77, 78, 80};

// The lens flare: off screen while the clock's start-up deltas last, so they never step it; then
// in the open sky, over the sky alone, fading in over 20 frames; then behind the near cube, still
// in the viewport (only the ray cast hides it), fading out over 40. Each screenshot frame is unlike
// its neighbouring fade step beyond the comparison's tolerance, and so is a flare the ray cast would
// not hide.
void CheckTheFlareFadesInAndBehindTheNearCubeOut(const LitSceneFrame& steady)
{
    for (int32_t frame = 0; frame <= 80; ++frame)
    {
        SCOPED_TRACE(frame);
        const LitFlare flare = LitFlareAtFrame(frame);
        const bool inSky = frame + 1 >= LitScene::kFlareShowFrame && frame + 1 < LitScene::kFlareMoveFrame;
        EXPECT_EQ(inSky, flare.visible);
        // The clock's deltas differ from 1/60 s on the first three frames.
        if (frame < 3)
        {
            EXPECT_EQ(0.0f, flare.brightness);
        }
    }
    // 20 frames in from the first in the sky, 40 out from the first behind the cube.
    const int32_t shown = LitScene::kFlareShowFrame - 1, moved = LitScene::kFlareMoveFrame - 1;
    EXPECT_GT(LitFlareAtFrame(shown).brightness, 0.0f);
    EXPECT_LT(LitFlareAtFrame(shown + 18).brightness, 1.0f);
    EXPECT_EQ(1.0f, LitFlareAtFrame(shown + 19).brightness);
    EXPECT_EQ(1.0f, LitFlareAtFrame(moved - 1).brightness);
    EXPECT_GT(LitFlareAtFrame(moved + 38).brightness, 0.0f);
    EXPECT_EQ(0.0f, LitFlareAtFrame(moved + 39).brightness);

    // At full brightness in the sky: a disc of the sky's pixels alone.
    ASSERT_EQ(1.0f, steady.flareState.brightness);
    size_t flarePixels = 0;
    for (size_t i = 0; i < steady.surface.size(); ++i)
        if (steady.flare[i].g > 0.02f)
        {
            ++flarePixels;
            EXPECT_EQ(steady.surface[i], 0u);
        }
    EXPECT_GT(flarePixels, 20000u);

    // Behind the near cube the source lies in the viewport; without the ray cast it would stay lit.
    const Vector3f offset = LitScene::kFlareBehindCube - CubeScene::kCameraPosition;
    const double tanHalf = std::tan(double(CubeScene::kFieldOfView) * 0.5 * M_PI / 180.0), aspect = double(steady.width) / steady.height;
    EXPECT_LT(std::fabs(offset.x / offset.z / (tanHalf * aspect)), 1.0);
    EXPECT_LT(std::fabs(offset.y / offset.z / tanHalf), 1.0);
    EXPECT_FALSE(LitFlareVisibleAt(LitScene::kFlareBehindCube));
    const LitSceneFrame fading = LitScreenFrame(moved + 20);
    size_t overNearCube = 0, drawn = 0;
    for (size_t i = 0; i < fading.surface.size(); ++i)
        if (fading.flare[i].g > 0.02f)
        {
            ++drawn;
            overNearCube += fading.surface[i] >= 7 && fading.surface[i] <= 12;
        }
    EXPECT_GT(overNearCube, drawn * 9 / 10);
    LitFlare unhidden = fading.flareState;
    unhidden.brightness = 1.0f;
    LitSceneFrame lit = fading;
    SetLitFlare(lit, unhidden);
    EXPECT_GT(CountPixelsUnlikeTheFrame(fading, lit.rgba, 2), 5000u) << "the occlusion hides in the comparison's tolerance";

    // A fade one step (in) or two steps (out) behind each screenshot frame shows.
    for (int32_t frame : kFlareShotFrames)
    {
        const float brightness = LitFlareAtFrame(frame).brightness;
        if (brightness == 0.0f || brightness == 1.0f)
            continue;
        SCOPED_TRACE(frame);
        const LitSceneFrame shot = LitScreenFrame(frame);
        const LitSceneFrame before = LitScreenFrame(frame < moved ? frame - 1 : frame - 2);
        EXPECT_GT(CountPixelsUnlikeTheFrame(shot, before.rgba, 2), 1000u);
    }
}
}

TEST(LitSceneFrame, DescriptionLightsThreeFacesOfEachCubeInFogAndAmbient) { CheckAgainstDescription(LitScreenFrame()); }

TEST(LitSceneFrame, TheFogFollowsEachPixelsDepthBeyondTheComparisonsTolerance) { CheckTheFogFollowsTheDepth(LitScreenFrame()); }

TEST(LitSceneFrame, TheLocalLightsLightPoolsUnderBothGradientSkies) { CheckThePoolsAndTheSkies(LitScreenFrame()); }

TEST(LitSceneFrame, ThePointLightsHaloIsFadedByItsDepthBeyondTheComparisonsTolerance) { CheckTheHaloIsFaded(LitScreenFrame()); }

TEST(LitSceneFrame, TheProjectorAddsItsColourOnlyInsideItsFrustum) { CheckTheProjectorDrawsInsideItsFrustum(LitScreenFrame()); }

TEST(LitSceneFrame, TheLensFlareFadesInInTheSkyAndOutBehindTheNearCube) { CheckTheFlareFadesInAndBehindTheNearCubeOut(LitScreenFrame()); }

TEST(LitSceneFrame, ExpectedImageIsTheFrameOfTheDescription) { ExpectImageIsTheFrame(LitSceneExpectedImagePath(), LitScreenFrame()); }

// Writes the expected image after checking the frame against the description. Run by hand when
// the description changes:
//   build/default/tests/player_tests --gtest_also_run_disabled_tests --gtest_filter=LitSceneFrame.DISABLED_*
TEST(LitSceneFrame, DISABLED_WriteExpectedImage)
{
    const LitSceneFrame frame = LitScreenFrame();
    CheckAgainstDescription(frame);
    CheckTheFogFollowsTheDepth(frame);
    CheckThePoolsAndTheSkies(frame);
    CheckTheHaloIsFaded(frame);
    CheckTheProjectorDrawsInsideItsFrustum(frame);
    CheckTheFlareFadesInAndBehindTheNearCubeOut(frame);
    WriteExpectedImageUnlessFailed(LitSceneExpectedImagePath(), frame);
}

#ifdef VEXEL_PLAYER_EXECUTABLE
TEST(LitScene, ThePlayerDrawsTheExpectedImageWithAnyNumberOfJobWorkers)
{
    namespace fs = std::filesystem;
    const fs::path folder = PlayerTestFolder("vexel_player_lit");
    // The frame the committed image holds (ExpectedImageIsTheFrameOfTheDescription), its flare at
    // full brightness by the virtual clock.
    ExpectPlayerDrawsTheFrameWithAnyNumberOfJobWorkers(folder,
                                                       "-frames " + std::to_string(kLitSteadyFrame) + " -virtual-clock 60 -datafolder '" +
                                                           FixtureFolder("lit") + "'",
                                                       LitScreenFrame(), 2,
                                                       [](const std::string& output) { EXPECT_EQ("", LoggedMessages(output)) << output; });
    fs::remove_all(folder);
}

namespace
{
// Runs the player on the lit data under a virtual clock of 60 frames a second with -screenshot-at
// naming `frames`: each named frame is the expected frame of its number, in a run whose log holds
// no problem and no message.
void ExpectLitFramesAt(const char* folderName, const std::vector<int32_t>& frames)
{
    namespace fs = std::filesystem;
    const fs::path folder = PlayerTestFolder(folderName);
    std::string list;
    for (int32_t frame : frames)
        list += (list.empty() ? "" : ",") + std::to_string(frame);
    const ChildProcessResult run = RunPlayer(folder, "-frames " + std::to_string(frames.back()) + " -virtual-clock 60 -datafolder '" +
                                                         FixtureFolder("lit") + "' -screenshot '" + (folder / "lit.png").string() +
                                                         "' -screenshot-at " + list);
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("", ProblemLines(run.output)) << run.output;
    EXPECT_EQ("", LoggedMessages(run.output)) << run.output;
    for (int32_t number : frames)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "lit-%05d.png", int(number));
        SCOPED_TRACE(name);
        const LitSceneFrame frame = LitScreenFrame(number);
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> shot;
        ASSERT_TRUE(ReadRGBAPNG((folder / name).string(), width, height, shot)) << run.output;
        ASSERT_EQ(frame.width, width);
        ASSERT_EQ(frame.height, height);
        EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(frame, shot, 2)) << "pixels away from the outlines unlike the expected frame";
    }
    fs::remove_all(folder);
}
}

// The frames -screenshot-at names, from the first presented one on, each show the sky, the pools
// and the sky camera's own sky as the expected frame does, in a run whose log holds no problem.
TEST(LitScene, EveryFrameScreenshotAtNamesIsTheExpectedFrame) { ExpectLitFramesAt("vexel_player_lit_frames", {1, 6}); }

// The lens flare, through the physics scene's ray cast: it fades in over 20 frames in the sky and,
// behind the near cube, out over 40, each screenshot frame at the brightness the fade rule gives.
TEST(LitScene, TheLensFlareFadesInAndVanishesBehindTheNearCube)
{
    ExpectLitFramesAt("vexel_player_lit_flare", std::vector<int32_t>(std::begin(kFlareShotFrames), std::end(kFlareShotFrames)));
}
#endif
