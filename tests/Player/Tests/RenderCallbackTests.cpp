// vexel-player on the "render-callbacks" data (the cube scene with an inverting image effect on its
// main camera, an overlay camera and a render-object counter) and on the cube data with the
// quality level chosen by the sandbox's preferences: the effect's frame is the inverted frame of
// the scene without it, every rendering camera calls OnRenderObject once a frame while the counter
// is active, and "VexelGraphicsQuality" chooses the level the back buffer is multisampled by.
#include <gtest/gtest.h>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/PlayerRun.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "Tools/VexelPlayer/RenderCallbackScripts.h"
#include "tests/Player/Tests/CubeSceneFrame.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    struct Shot
    {
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };

    // Runs the player for the frames on the data folder and reads the last presented frame.
    ::testing::AssertionResult RunAndShoot(const fs::path& folder, const std::string& name, const std::string& data, Shot& shot,
                                           const std::string& frames = "5")
    {
        const fs::path png = folder / (name + ".png");
        const ChildProcessResult r = RunPlayer(folder, "-frames " + frames + " -screenshot '" + png.string() + "' -datafolder '" + data + "'");
        if (r.status != 0)
            return ::testing::AssertionFailure() << name << ": status " << r.status << "\n" << r.output;
        if (CountOf(r.output, "Exception") != 0)
            return ::testing::AssertionFailure() << name << ": a script call failed\n" << r.output;
        if (!ReadRGBAPNG(png.string(), shot.width, shot.height, shot.rgba))
            return ::testing::AssertionFailure() << name << ": no frame written\n" << r.output;
        return ::testing::AssertionSuccess();
    }

    std::vector<uint8_t> Inverted(const std::vector<uint8_t>& rgba)
    {
        std::vector<uint8_t> out(rgba);
        for (size_t i = 0; i < out.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                out[i + c] = uint8_t(255 - out[i + c]);
        return out;
    }

    // The pixels whose colour channels differ by more than one step.
    size_t CountUnlike(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        size_t unlike = 0;
        for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a[i + c]) - int(b[i + c])) > 1)
                {
                    ++unlike;
                    break;
                }
        return unlike + (a.size() != b.size() ? 1 : 0);
    }

    // Pixels whose colour is none of the computed frame's (background and the two cubes): the
    // blends multisampling leaves along the outlines.
    size_t CountBlendedPixels(const CubeSceneFrame& frame, const std::vector<uint8_t>& drawn)
    {
        std::set<uint32_t> colours;
        for (size_t i = 0; i < frame.rgba.size(); i += 4)
            colours.insert(uint32_t(frame.rgba[i]) << 16 | uint32_t(frame.rgba[i + 1]) << 8 | frame.rgba[i + 2]);
        size_t blended = 0;
        for (size_t i = 0; i + 3 < drawn.size(); i += 4)
            blended += colours.count(uint32_t(drawn[i]) << 16 | uint32_t(drawn[i + 1]) << 8 | drawn[i + 2]) == 0;
        return blended;
    }

    // The application's preferences store as the user defaults write it.
    void WriteQualityPreference(const fs::path& folder, int level)
    {
        const fs::path preferences = folder / "Sandbox" / "Library" / "Preferences";
        fs::create_directories(preferences);
        std::ofstream(preferences / "com.vexel.arcade.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>VexelGraphicsQuality</key><integer>" << level
            << "</integer></dict></plist>";
    }
}

TEST(RenderCallbacks, TheCameraScriptsImageEffectShowsTheSceneInverted)
{
    const fs::path folder = PlayerTestFolder("vexel_player_render_callbacks_invert");
    Shot plain, inverted;
    ASSERT_TRUE(RunAndShoot(folder, "plain", VEXEL_PLAYER_CUBE_DATA_DIR, plain));
    ASSERT_TRUE(RunAndShoot(folder, "inverted", FixtureFolder("render-callbacks"), inverted));
    ASSERT_EQ(plain.width, inverted.width);
    ASSERT_EQ(plain.height, inverted.height);
    // Pixel for pixel, outlines included, the effect's frame is the other one inverted.
    EXPECT_EQ(0u, CountUnlike(Inverted(plain.rgba), inverted.rgba));
    // And it is the scene's computed frame inverted, so the effect really ran on the scene.
    const CubeSceneFrame frame = ComputeCubeSceneFrame(inverted.width, inverted.height);
    EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(frame, Inverted(inverted.rgba)));
    fs::remove_all(folder);
}

// The main camera and the overlay camera (which draws nothing and clears nothing) each call the
// counter once a frame; from the frame its game object goes inactive there are no calls.
TEST(RenderCallbacks, OnRenderObjectRunsOncePerRenderingCameraEachFrameWhileActive)
{
    const fs::path folder = PlayerTestFolder("vexel_player_render_callbacks_counter");
    const int frames = kRenderObjectCounterLastFrame + 5;
    const ChildProcessResult r =
        RunPlayer(folder, "-frames " + std::to_string(frames) + " -datafolder '" + FixtureFolder("render-callbacks") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "Exception")) << r.output;
    for (int frame = 1; frame <= frames + 1; ++frame)
        for (const char* camera : {"Main Camera", "Overlay Camera"})
        {
            const std::string line = "Driven.RenderObjectCounter: frame " + std::to_string(frame) + ", camera " + camera + "\n";
            EXPECT_EQ(frame <= kRenderObjectCounterLastFrame ? 1u : 0u, CountOf(r.output, line)) << line;
        }
    EXPECT_EQ(size_t(2 * kRenderObjectCounterLastFrame), CountOf(r.output, "Driven.RenderObjectCounter: frame ")) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, "Driven.RenderObjectCounter: inactive\n")) << r.output;
    fs::remove_all(folder);
}

// The data's current level multisamples; the lowest does not, so level 0 leaves only the scene's
// own colours. A level past the last clamps to the highest, which the data's current level is.
TEST(RenderCallbacks, TheQualityPreferenceChoosesTheLevel)
{
    const fs::path folder = PlayerTestFolder("vexel_player_quality_preference");
    Shot stored;
    ASSERT_TRUE(RunAndShoot(folder, "stored", VEXEL_PLAYER_CUBE_DATA_DIR, stored));
    const CubeSceneFrame frame = ComputeCubeSceneFrame(stored.width, stored.height);
    EXPECT_GT(CountBlendedPixels(frame, stored.rgba), 0u) << "the data's level draws no multisampled outlines";

    struct Case
    {
        int preference;
        bool multisampled;
    };
    for (const Case& c : {Case{0, false}, Case{17, true}})
    {
        SCOPED_TRACE(c.preference);
        const fs::path run = folder / std::to_string(c.preference);
        fs::create_directories(run);
        WriteQualityPreference(run, c.preference);
        Shot shot;
        ASSERT_TRUE(RunAndShoot(run, "shot", VEXEL_PLAYER_CUBE_DATA_DIR, shot));
        EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(frame, shot.rgba));
        if (c.multisampled)
            EXPECT_TRUE(shot.rgba == stored.rgba) << "a level past the last is not the highest";
        else
            EXPECT_EQ(0u, CountBlendedPixels(frame, shot.rgba));
    }
    fs::remove_all(folder);
}
#endif
