// vexel-player on the "platform-probe" data: the platform's facts reach a script through the
// script API (touches, controllers, the device profile's model and memory, the graphics
// capabilities, the bundle's identity, install mode and reachability, the vector slerp), a bad
// render-texture format is refused with its text once, curves give their keys back (one the data
// stores in the script's field among them), and a
// screenshot a script requests lands in the sandbox's documents folder. Every variant of the
// generated data starts without an "Unable to find" line.
#include <gtest/gtest.h>
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Player/Tests/PlayerRun.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/Darwin/DeviceProfile.h"
#include "Tools/ContentBuilder/PlatformProbeContent.h"
#include "Tools/VexelPlayer/PlatformProbe.h"
#include "tests/Player/Tests/CubeSceneFrame.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    // The probe's frame line of Time.frameCount n.
    std::string FrameLine(const std::vector<std::string>& lines, int frameCount)
    {
        const std::string prefix = "frameCount " + std::to_string(frameCount) + " ";
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0)
                return line;
        return "";
    }

    std::string PixelsOf(float x, float y)
    {
        const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
        char text[64];
        std::snprintf(text, sizeof(text), "(%g, %g)", double(x * screen.scale), double((screen.heightPoints - y) * screen.scale));
        return text;
    }
}

TEST(PlatformProbe, AScriptReadsTheInjectedTouchesAndTheDeviceProfileWithoutAMissingMethod)
{
    const fs::path folder = PlayerTestFolder("vexel_player_platform_probe");
    {
        std::ofstream input(folder / "input.txt");
        input << "2 touch 0 began 100 200\n3 touch 0 moved 120 230\n4 touch 0 ended\n"
                 "6 touch 1 began 50 60\n7 touch 1 ended\n";
    }
    const ChildProcessResult r = RunPlayer(folder, "-frames 8 -virtual-clock 30 -input '" + (folder / "input.txt").string() +
                                                       "' -datafolder '" + FixtureFolder("platform-probe") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "MissingMethodException")) << r.output;
    EXPECT_EQ(0u, CountOf(r.output, "Unable to find")) << r.output;
    const std::vector<std::string> lines = LinesWithPrefix(r.output, kPlatformProbeLogPrefix);

    // The device profile's facts, as the shell reads them.
    const DeviceProfile profile = GetDefaultDeviceProfile();
    const std::string version = profile.bundleVersion.empty() ? profile.bundleShortVersion : profile.bundleVersion;
    const double slerpX = std::sin(0.25 * M_PI / 2.0), slerpY = std::sin(0.75 * M_PI / 2.0);
    for (int frameCount = 1; frameCount <= 9; ++frameCount)
    {
        SCOPED_TRACE("frameCount " + std::to_string(frameCount));
        const std::string line = FrameLine(lines, frameCount);
        ASSERT_FALSE(line.empty()) << r.output;
        // Frame n (Time.frameCount n + 1) carries the touch events the script stamps with n.
        const int frame = frameCount - 1;
        std::string touches = "touches 0 ";
        if (frame == 2)
            touches = "touches 1 [began " + PixelsOf(100, 200) + "] ";
        else if (frame == 3)
            touches = "touches 1 [moved " + PixelsOf(120, 230) + "] ";
        else if (frame == 4)
            touches = "touches 1 [ended " + PixelsOf(120, 230) + "] ";
        else if (frame == 6)
            touches = "touches 1 [began " + PixelsOf(50, 60) + "] ";
        else if (frame == 7)
            touches = "touches 1 [ended " + PixelsOf(50, 60) + "] ";
        EXPECT_NE(line.find(touches + "joysticks 0 "), std::string::npos) << line;
        EXPECT_NE(line.find("model \"" + profile.model + "\""), std::string::npos) << line;
        EXPECT_NE(line.find("memory " + std::to_string(profile.memoryBytes / (1024 * 1024)) + " "), std::string::npos) << line;
        EXPECT_NE(line.find(" argb32 1 "), std::string::npos) << line;
        EXPECT_NE(line.find("version \"" + version + "\""), std::string::npos) << line;
        EXPECT_NE(line.find("bundle \"" + profile.bundleIdentifier + "\""), std::string::npos) << line;
        EXPECT_NE(line.find("installMode " + std::to_string(profile.installMode) + " "), std::string::npos) << line;
        int shaderLevel = 0, reachability = -1;
        float x = 0, y = 0, z = 0;
        ASSERT_EQ(1, std::sscanf(line.c_str() + line.find("shaderLevel "), "shaderLevel %d", &shaderLevel)) << line;
        EXPECT_GT(shaderLevel, 0) << line;
        ASSERT_EQ(4, std::sscanf(line.c_str() + line.find("reachability "), "reachability %d slerp (%f, %f, %f)", &reachability, &x, &y, &z)) << line;
        EXPECT_TRUE(reachability >= 0 && reachability <= 2) << line;
        EXPECT_NEAR(slerpX, x, 1e-6);
        EXPECT_NEAR(slerpY, y, 1e-6);
        EXPECT_EQ(0.0f, z);
    }
    EXPECT_EQ(1u, CountOf(r.output, "Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat")) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, "format 99: ArgumentException: Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat"))
        << r.output;
    // The curve level0 stores in the script's field comes back through curve.keys after the load,
    // key for key with its slopes.
    std::string stored = "stored curve " + std::to_string(std::size(kPlatformProbeStoredCurve)) + " keys";
    for (const PlatformProbeStoredKey& key : kPlatformProbeStoredCurve)
    {
        char text[96];
        std::snprintf(text, sizeof(text), " (%g, %g, %g, %g)", double(key.time), double(key.value), double(key.inSlope), double(key.outSlope));
        stored += text;
    }
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), stored)) << r.output;
    // The curves' keys come back as built, Evaluate blends with zero tangents, the indexer reads
    // the keys sorted by time and refuses the index past the end.
    EXPECT_EQ(1u, CountOf(r.output, "curve keys 2 keys (0, 0, 0, 0) (1, 2, 0, 0) evaluate(0.5) 1")) << r.output;
    EXPECT_EQ(1u, CountOf(r.output, "curve indexer [0] (0, 1) [1] (1, 3) [2] (2, 5) [3] IndexOutOfRangeException: GetKey")) << r.output;

    // The requested screenshot is the frame in the documents folder: level0's cube scene as it
    // is computed from its description.
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ReadRGBAPNG((folder / "Sandbox" / "Documents" / "a.png").string(), width, height, rgba))
        << "no readable a.png in the sandbox's documents folder";
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    const CubeSceneFrame frame = ComputeCubeSceneFrame(uint32_t(screen.widthPoints * screen.scale), uint32_t(screen.heightPoints * screen.scale));
    ASSERT_EQ(frame.width, width);
    ASSERT_EQ(frame.height, height);
    EXPECT_EQ(0u, CountPixelsUnlikeTheFrame(frame, rgba));
    fs::remove_all(folder);
}

// Every variant of the generated data (each holds the script assemblies; the broken ones stop at
// start-up) and the cube data itself start, run a few frames and stop without a line about a
// script class or method the engine looks for and the script assembly lacks. The variants, found
// on disk so that a new one is covered at once, are dealt over a few shards that run side by side.
constexpr int kPlatformProbeVariantShards = 4;

class PlatformProbeVariantShard : public ::testing::TestWithParam<int>
{
};

TEST_P(PlatformProbeVariantShard, EveryVariantStartsWithoutAnUnableToFindLine)
{
    std::vector<fs::path> variants;
    for (const fs::directory_entry& entry : fs::directory_iterator(VEXEL_PLAYER_FIXTURES_DIR))
        if (entry.is_directory() && fs::is_directory(entry.path() / "Managed"))
            variants.push_back(entry.path());
    ASSERT_GT(variants.size(), 10u) << "the generated data's variants are missing";
    std::sort(variants.begin(), variants.end());
    variants.insert(variants.begin(), fs::path(VEXEL_PLAYER_CUBE_DATA_DIR));
    for (size_t i = size_t(GetParam()); i < variants.size(); i += kPlatformProbeVariantShards)
    {
        const fs::path& variant = variants[i];
        const std::string name = variant.filename().string();
        SCOPED_TRACE(name);
        const fs::path folder = PlayerTestFolder(("vexel_player_quiet_" + name).c_str());
        const ChildProcessResult r = RunPlayer(folder, "-frames 3 -virtual-clock 30 -datafolder '" + variant.string() + "'");
        EXPECT_EQ(0u, CountOf(r.output, "Unable to find")) << r.output;
        EXPECT_EQ(0u, CountOf(r.output, "MissingMethodException")) << r.output;
        fs::remove_all(folder);
    }
}

INSTANTIATE_TEST_SUITE_P(PlatformProbe, PlatformProbeVariantShard, ::testing::Range(0, kPlatformProbeVariantShards));
#endif
