// vexel-player on the "water" data under the virtual clock: the water's reflection texture read
// back in frame 10 holds the box mirrored in the water plane, against the box's mirror image
// computed here from the scene's description (within 2/255 away from the box's edges); the
// screenshot of frame 10 shows the same mirror image on the water; every frame the box is drawn
// once by the main camera, once by the water's reflection camera and once by the tiles' planar
// reflection camera; the log is clean.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "Game/Effects/Water/PlanarReflector.h"
#include "Game/Effects/Water/ReflectiveWater.h"
#include "Tools/ContentBuilder/WaterSceneContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    // Whether the ray from the origin along the direction meets the box of the centre and half size.
    bool WaterRayHitsBox(const Vector3f& origin, const Vector3f& direction, const Vector3f& centre, const Vector3f& half)
    {
        float near = 0.0f, far = 1e30f;
        const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
        const float lo[3] = {centre.x - half.x, centre.y - half.y, centre.z - half.z}, hi[3] = {centre.x + half.x, centre.y + half.y, centre.z + half.z};
        for (int axis = 0; axis < 3; ++axis)
        {
            if (std::fabs(d[axis]) < 1e-9f)
            {
                if (o[axis] < lo[axis] || o[axis] > hi[axis])
                    return false;
                continue;
            }
            float t0 = (lo[axis] - o[axis]) / d[axis], t1 = (hi[axis] - o[axis]) / d[axis];
            if (t0 > t1)
                std::swap(t0, t1);
            near = std::max(near, t0);
            far = std::min(far, t1);
        }
        return near <= far;
    }

    // The main camera's view ray through the viewport point (u, v) in [0, 1].
    Vector3f WaterViewRay(float u, float v, float aspect)
    {
        const float t = std::tan(WaterScene::kFieldOfView * 0.5f * 3.14159265f / 180.0f);
        return Vector3f((u * 2.0f - 1.0f) * t * aspect, (v * 2.0f - 1.0f) * t, 1.0f);
    }

    // What the mirror image shows at (u, v): 1 the box, 0 the background, -1 near the box's edge
    // (the points margin away in u or v disagree).
    int WaterMirrorAt(float u, float v, float aspect, float marginU, float marginV)
    {
        const Vector3f centre(WaterScene::kBoxPosition.x, 2.0f * WaterScene::MirrorPlaneHeight() - WaterScene::kBoxPosition.y, WaterScene::kBoxPosition.z);
        const Vector3f half = WaterScene::kBoxScale * 0.5f;
        auto hit = [&](float du, float dv) { return WaterRayHitsBox(WaterScene::kCameraPosition, WaterViewRay(u + du, v + dv, aspect), centre, half) ? 1 : 0; };
        const int middle = hit(0.0f, 0.0f);
        for (float du : {-marginU, 0.0f, marginU})
            for (float dv : {-marginV, 0.0f, marginV})
                if (hit(du, dv) != middle)
                    return -1;
        return middle;
    }

    // The direct view of the box at (u, v), with the same edge margin.
    int WaterDirectAt(float u, float v, float aspect, float marginU, float marginV)
    {
        const Vector3f half = WaterScene::kBoxScale * 0.5f;
        int seen = -2;
        for (float du : {-marginU, 0.0f, marginU})
            for (float dv : {-marginV, 0.0f, marginV})
            {
                const int here = WaterRayHitsBox(WaterScene::kCameraPosition, WaterViewRay(u + du, v + dv, aspect), WaterScene::kBoxPosition, half) ? 1 : 0;
                if (seen != -2 && here != seen)
                    return -1;
                seen = here;
            }
        return seen;
    }

    // The stored colour of the box or the background.
    void WaterExpected(int box, uint8_t out[3])
    {
        const ColorRGBA& c = box == 1 ? WaterScene::kBoxColor : WaterScene::kBackground;
        const float rgb[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            out[i] = uint8_t(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255.0f));
    }

    struct WaterReflection
    {
        int32_t width = 0, height = 0;
        std::vector<uint8_t> rgba;  // rows bottom-up
    };

    bool WaterParseReflection(const std::string& output, WaterReflection& reflection)
    {
        const std::string key = std::string(WaterScene::kProbeLogPrefix) + "reflection ";
        const size_t at = output.find(key);
        if (at == std::string::npos)
            return false;
        std::istringstream line(output.substr(at + key.size(), output.find('\n', at) - at - key.size()));
        std::string hex;
        line >> reflection.width >> reflection.height >> hex;
        if (reflection.width <= 0 || reflection.height <= 0 || hex.size() != size_t(reflection.width) * size_t(reflection.height) * 8)
            return false;
        reflection.rgba.resize(hex.size() / 2);
        for (size_t i = 0; i < reflection.rgba.size(); ++i)
            reflection.rgba[i] = uint8_t(std::stoul(hex.substr(i * 2, 2), nullptr, 16));
        return true;
    }

    // "frame <n> renders <name>=<count>;..." lines by frame.
    std::map<int, std::map<std::string, int>> WaterParseRenders(const std::string& output)
    {
        std::map<int, std::map<std::string, int>> frames;
        const std::string key = std::string(WaterScene::kProbeLogPrefix) + "frame ";
        for (size_t at = output.find(key); at != std::string::npos; at = output.find(key, at + key.size()))
        {
            const std::string line = output.substr(at + key.size(), output.find('\n', at) - at - key.size());
            const int frame = std::stoi(line);
            const size_t list = line.find("renders ");
            std::map<std::string, int>& counts = frames[frame];
            if (list == std::string::npos)
                continue;
            std::istringstream entries(line.substr(list + 8));
            std::string entry;
            while (std::getline(entries, entry, ';'))
                if (const size_t eq = entry.rfind('='); eq != std::string::npos)
                    counts[entry.substr(0, eq)] = std::stoi(entry.substr(eq + 1));
        }
        return frames;
    }
}

TEST(WaterScene, ReflectionTextureAndScreenshotShowTheMirroredBoxAndEachCameraReflectsOncePerFrame)
{
    const fs::path folder = PlayerTestFolder("vexel_player_water_scene");
    const ChildProcessResult r = RunPlayer(folder, "-frames 12 -virtual-clock 30 -screenshot '" + (folder / "water.png").string() +
                                                       "' -screenshot-at 10 -datafolder '" + FixtureFolder("water") + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ProblemLines(r.output), "");

    uint32_t width = 0, height = 0;
    std::vector<uint8_t> shot;
    ASSERT_TRUE(ReadRGBAPNG((folder / "water-00010.png").string(), width, height, shot)) << r.output;
    const float aspect = float(width) / float(height);

    // The reflection texture against the mirror image, texel centres more than 1.5 texels from an edge.
    WaterReflection reflection;
    ASSERT_TRUE(WaterParseReflection(r.output, reflection)) << r.output.substr(0, 4000);
    EXPECT_EQ(reflection.width, WaterScene::kReflectionTextureSize);
    int worst = 0;
    size_t boxTexels = 0, compared = 0;
    for (int32_t y = 0; y < reflection.height; ++y)
        for (int32_t x = 0; x < reflection.width; ++x)
        {
            const float u = (float(x) + 0.5f) / float(reflection.width), v = (float(y) + 0.5f) / float(reflection.height);
            const int box = WaterMirrorAt(u, v, aspect, 1.5f / float(reflection.width), 1.5f / float(reflection.height));
            if (box < 0)
                continue;
            uint8_t expected[3];
            WaterExpected(box, expected);
            const uint8_t* got = &reflection.rgba[(size_t(y) * size_t(reflection.width) + size_t(x)) * 4];
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(got[c]) - int(expected[c])));
            boxTexels += size_t(box);
            ++compared;
        }
    EXPECT_LE(worst, 2);
    // The mirrored box covers a fair part of the texture, not a sliver.
    EXPECT_GT(boxTexels, compared / 50);

    // The screenshot: where the water shows the mirror image's interior (the direct box not in
    // front), the box's colour; bilinear reads of the half-texel-wide edge stay outside the margin.
    int worstShot = 0;
    size_t shotBox = 0;
    const float marginU = 2.5f / float(reflection.width), marginV = 2.5f / float(reflection.height);
    for (uint32_t row = 0; row < height; row += 3)
        for (uint32_t x = 0; x < width; x += 3)
        {
            const float u = (float(x) + 0.5f) / float(width), v = 1.0f - (float(row) + 0.5f) / float(height);
            if (WaterMirrorAt(u, v, aspect, marginU, marginV) != 1 || WaterDirectAt(u, v, aspect, marginU, marginV) != 0)
                continue;
            uint8_t expected[3];
            WaterExpected(1, expected);
            const uint8_t* got = &shot[(size_t(row) * width + x) * 4];
            for (int c = 0; c < 3; ++c)
                worstShot = std::max(worstShot, std::abs(int(got[c]) - int(expected[c])));
            ++shotBox;
        }
    EXPECT_GT(shotBox, 100u);
    EXPECT_LE(worstShot, 2);

    // Each frame after the first: the box drawn once by each camera, the two reflections included.
    const std::map<int, std::map<std::string, int>> frames = WaterParseRenders(r.output);
    for (int frame = 1; frame <= 11; ++frame)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const auto found = frames.find(frame);
        ASSERT_NE(found, frames.end());
        int main = 0, water = 0, planar = 0, other = 0;
        for (const auto& [camera, count] : found->second)
        {
            if (camera == "Main Camera")
                main += count;
            else if (camera.rfind(kWaterReflectionCameraName, 0) == 0)
                water += count;
            else if (camera == std::string(WaterScene::kTilesName) + kPlanarReflectionInfix + "Main Camera")
                planar += count;
            else
                other += count;
        }
        EXPECT_EQ(main, 1);
        EXPECT_EQ(water, 1);
        EXPECT_EQ(planar, 1);
        EXPECT_EQ(other, 0);
        EXPECT_EQ(found->second.size(), 3u);
    }
    fs::remove_all(folder);
}
#endif
