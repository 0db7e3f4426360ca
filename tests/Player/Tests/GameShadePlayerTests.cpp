// vexel-player -virtual-clock 60 -input on the "game-shade" data at the quality level the stored
// "VexelGraphicsQuality" preference chooses ("Shadowed", GameQualityContent.h), signed in: a
// controller plays main world 1 from the main menu and lets the craft fly straight on into the
// lane's wall, under the roof that reaches back from over it (LaneWall in BuiltInWorldXml.h). The
// exit report counts shadow maps rendered, and in the flight's last clear frame every pixel of the lane in
// sight (away from edges, the craft and the HUD) is the lit shader's colour under the logged light,
// in the roof's shadow map shadow where the ray from the lane to the sun meets the roof and in the
// sun elsewhere, by the light the run's end logs; the shade nearest the craft is darker by at
// least 20 than the sunlit lane.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Game/World/Craft/PlayerCraft.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Foundation/PropertyList.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "Tools/ContentBuilder/GameCourseContent.h"
#include "Tools/ContentBuilder/GameQualityContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"
#include "tests/Player/Tests/GameCenterAccount.h"
#include "tests/Player/Tests/GameRunFrame.h"
#include "tests/Player/Tests/MenuFrame.h"
#include "tests/Player/Tests/PlayerRun.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_FIXTURES_DIR)
// Named apart from the other run tests' helpers, which a batched build compiles beside these.
namespace GameShadeRunParts
{
    namespace fs = std::filesystem;
    using namespace GameRunFrameParts;

    constexpr int kMenuFrame = 280;
    constexpr int kStepFrames = 20;
    constexpr int kPulseFrames = 8;
    // The craft meets the wall about 24.5 s after Play; shots are taken over a window about it,
    // and the run goes on a second past it so that it ends by the frame limit (with its report).
    constexpr int kWallHitFrames = 1477;
    constexpr int kShotWindow = 40;
    constexpr int kFramesPastTheWall = 60;

    std::string Line(int frame, const std::string& what) { return std::to_string(frame) + " controller 1 " + what + "\n"; }
    std::string StickPulse(int frame, const char* stick) { return Line(frame, stick) + Line(frame + kPulseFrames, "stick leftThumbstick 0 0"); }
    std::string PressA(int frame) { return Line(frame, "button buttonA 1") + Line(frame + 2, "button buttonA 0"); }

    // The controller connects, takes the scheme on the ready main menu, opens the world selection
    // on main world 1, steps down to Play and presses it; then it lets the craft fly. Returns the
    // script and the Play press's frame.
    std::string StraightRunOfMainWorldOne(int& playFrame)
    {
        std::string s = Line(2, "connect extended wired Vexel Pad");
        s += StickPulse(kMenuFrame, "stick leftThumbstick 0.00 0.30");
        s += PressA(kMenuFrame + kStepFrames);
        int at = kMenuFrame + 2 * kStepFrames;
        for (int i = 0; i < 4; ++i, at += kStepFrames)
            s += StickPulse(at, "stick leftThumbstick 0.00 -1.00");
        playFrame = at + 5;
        return s + PressA(playFrame);
    }

    // Whether a point on the lane's top sees the sun past the roof and the wall.
    bool InShadeOf(const RunWorldBox& box, float x, float z, const RunSunLight& sun)
    {
        float t = 0.0f;
        V3 normal{};
        return EnterBox({x, GameCourse::kLaneStripLift, z}, {-sun.along[0], -sun.along[1], -sun.along[2]}, box, t, normal);
    }

    // The sandbox's stored preferences: the quality level's index under the engine's key.
    void StoreQualityPreference(const fs::path& sandbox, int level)
    {
        PlistValue value;
        value.type = PlistValue::kInteger;
        value.integer = level;
        PlistValue domain;
        domain.type = PlistValue::kDictionary;
        domain.dictionary.emplace_back("VexelGraphicsQuality", value);
        const fs::path folder = sandbox / "Library" / "Preferences";
        fs::create_directories(folder);
        std::ofstream(folder / (GetDeviceProfile().bundleIdentifier + ".plist")) << WritePropertyList(domain);
    }

    struct ShadeRun
    {
        ChildProcessResult result;
        int playFrame = 0;
        fs::path folder;
    };

    // One straight run on the "game-shade" data; a level below 0 stores no preference.
    ShadeRun PlayStraightIntoTheRoofedWall(const char* name, int qualityLevel)
    {
        ShadeRun run;
        run.folder = PlayerTestFolder(name);
        std::ofstream(run.folder / "gamecenter.txt") << SignedInGameCenterFile();
        std::ofstream(run.folder / "input.txt") << StraightRunOfMainWorldOne(run.playFrame);
        if (qualityLevel >= 0)
            StoreQualityPreference(run.folder / "Sandbox", qualityLevel);
        const int wall = run.playFrame + kWallHitFrames;
        std::string shots;
        for (int f = wall - kShotWindow / 2; f <= wall + kShotWindow / 2; ++f)
            shots += (shots.empty() ? "" : ",") + std::to_string(f);
        run.result = RunPlayer(run.folder,
                               "-frames " + std::to_string(wall + kFramesPastTheWall) + " -virtual-clock 60 -processors 1 -gamecenter '" +
                                   (run.folder / "gamecenter.txt").string() + "' -input '" + (run.folder / "input.txt").string() + "' -datafolder '" +
                                   FixtureFolder("game-shade") + "' -screenshot '" + (run.folder / "shot.png").string() + "' -screenshot-at " + shots);
        return run;
    }

    unsigned long long ShadowMapsRendered(const std::string& output)
    {
        const std::vector<std::string> maps = LinesWithPrefix(output, "player: shadow maps rendered through frame ");
        EXPECT_EQ(maps.size(), 1u) << output;
        long frame = 0;
        unsigned long long count = 0;
        if (!maps.empty())
        {
            EXPECT_EQ(std::sscanf(maps[0].c_str(), "%ld: %llu", &frame, &count), 2) << maps[0];
        }
        return count;
    }

    float Luminance(const uint8_t* p) { return 0.299f * float(p[0]) + 0.587f * float(p[1]) + 0.114f * float(p[2]); }
}

TEST(GameShadePlayer, TheRoofCastsItsShadowMapShadeOnTheLaneBesideTheCraftAtTheShadowedLevel)
{
    namespace S = GameShadeRunParts;
    using namespace GameRunFrameParts;
    const S::ShadeRun run = S::PlayStraightIntoTheRoofedWall("vexel_player_game_shade", GameQuality::kShadowedLevel);
    const ChildProcessResult& r = run.result;
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(ErrorLines(r.output), "") << r.output;
    EXPECT_GT(S::ShadowMapsRendered(r.output), 0u) << "the sun's shadow maps at the shadowed level";

    // The light the run ended in, and the pose the flight's last clear frame was drawn from.
    const std::vector<std::string> suns = LinesWithPrefix(r.output, kCraftEndSunMessage);
    ASSERT_EQ(suns.size(), 1u) << r.output;
    RunSunLight sun{};
    ASSERT_TRUE(ReadRunSunLight(suns[0], sun)) << suns[0];
    const std::vector<std::string> crashes = LinesWithPrefix(r.output, kCraftCrashCameraMessage);
    ASSERT_EQ(crashes.size(), 1u) << r.output;
    RunCameraPose pose{};
    int crashFrame = 0;
    ASSERT_TRUE(ReadRunCameraPose(crashes[0], pose, crashFrame)) << crashes[0];
    const int clearShot = crashFrame - 2;
    const int wall = run.playFrame + S::kWallHitFrames;
    ASSERT_GE(clearShot, wall - S::kShotWindow / 2) << crashes[0];
    ASSERT_LE(clearShot, wall + S::kShotWindow / 2) << crashes[0];
    char name[32];
    std::snprintf(name, sizeof(name), "shot-%05d.png", clearShot);
    std::vector<uint8_t> shot;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(ReadRGBAPNG((run.folder / name).string(), width, height, shot));
    ASSERT_EQ(int(width), MenuScreenWidth());
    ASSERT_EQ(int(height), MenuScreenHeight());

    // The lane on the frame, pixel by pixel where the ray through the pixel's centre (and a
    // pixel and a half about it) meets the lane's top before the wall and the roof: clear of the
    // craft's box and its planar shadow, the wall's shadow and the HUD, in the roof's shadow or
    // in the sun with a unit of lane about the point on the same side (the shadow map's texels).
    // Each is the lit shader's colour there, shaded or not and fogged by its depth; the shade
    // beside the craft is darker by at least 20 than the sunlit lane.
    const RunWorldBox roof = LanePieceBox(LaneWall::kRoof, LaneWall::kRoofRow), wallBox = LaneWallBox();
    const std::vector<Vector2f> craft = ProjectedHull(pose, width, height, CraftBox(pose));
    ASSERT_GE(craft.size(), 3u);
    const std::vector<PixelBand> hud = HudBands(width, height);
    const V3 eye{pose.position[0], pose.position[1], pose.position[2]};
    const V3 forward = Rotate(pose, {0.0f, 0.0f, 1.0f}), upward = Rotate(pose, {0.0f, 1.0f, 0.0f}), right = Rotate(pose, {1.0f, 0.0f, 0.0f});
    const float slope = std::tan(pose.fieldOfView * 0.5f * 3.14159265f / 180.0f), aspect = float(width) / float(height);
    auto rayAt = [&](float px, float py) {
        const float nx = px / float(width) * 2.0f - 1.0f, ny = 1.0f - py / float(height) * 2.0f;
        return Add(forward, Add(Scale(right, nx * slope * aspect), Scale(upward, ny * slope)));
    };
    // Where the ray meets the lane's top first (its distance in view-depth units), or -1.
    auto laneAlong = [&](const V3& ray) {
        if (ray.y >= 0.0f)
            return -1.0f;
        const float t = (GameCourse::kLaneStripLift - eye.y) / ray.y;
        float tBox = 0.0f;
        V3 normal{};
        for (const RunWorldBox* box : {&wallBox, &roof})
            if (EnterBox(eye, ray, *box, tBox, normal) && tBox <= t)
                return -1.0f;
        return t;
    };
    const float up[3] = {0.0f, 1.0f, 0.0f};
    const Vector2f craftCentre = [&] {
        Vector2f c(0.0f, 0.0f);
        for (const Vector2f& p : craft)
            c = Vector2f(c.x + p.x / float(craft.size()), c.y + p.y / float(craft.size()));
        return c;
    }();
    struct LanePixel
    {
        uint32_t x = 0, y = 0;
        float distance = 1e30f;  // from the craft's centre on the frame
    };
    LanePixel nearestShaded, nearestSunlit;
    size_t shadedCount = 0, sunlitCount = 0, unlike = 0;
    std::string firstUnlike;
    for (uint32_t y = 0; y < height; y += 2)
        for (uint32_t x = 0; x < width; x += 2)
        {
            const Vector2f centre(float(x) + 0.5f, float(y) + 0.5f);
            bool masked = InsideConvexHull(craft, centre) || DistanceToOutline(craft, centre) <= 3.0f;
            for (const PixelBand& band : hud)
                masked = masked || (centre.x >= band.x0 - 3.0f && centre.x < band.x1 + 3.0f && centre.y >= band.y0 - 3.0f && centre.y < band.y1 + 3.0f);
            const V3 ray = rayAt(centre.x, centre.y);
            const float t = laneAlong(ray);
            if (masked || t < 0.0f)
                continue;
            for (const auto& [dx, dy] : {std::pair{1.5f, 0.0f}, std::pair{-1.5f, 0.0f}, std::pair{0.0f, 1.5f}, std::pair{0.0f, -1.5f}})
                masked = masked || laneAlong(rayAt(centre.x + dx, centre.y + dy)) < 0.0f;
            const float gx = eye.x + ray.x * t, gz = eye.z + ray.z * t;
            if (masked || S::InShadeOf(wallBox, gx, gz, sun) || UnderCraftShadow(gx, gz, pose, sun))
                continue;
            const bool shaded = S::InShadeOf(roof, gx, gz, sun);
            bool edge = false;
            for (const float dx : {-1.0f, 0.0f, 1.0f})
                for (const float dz : {-1.0f, 0.0f, 1.0f})
                    edge = edge || S::InShadeOf(roof, gx + dx, gz + dz, sun) != shaded || S::InShadeOf(wallBox, gx + dx, gz + dz, sun);
            if (edge)
                continue;
            const uint8_t* pixel = &shot[(size_t(y) * width + x) * 4];
            const ColorRGBA expected = RunLitColour(GameCourse::kLaneColour, up, shaded, t, sun);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(pixel[c]) - int(ChannelByte(expected[c]))) > 2)
                {
                    if (unlike++ == 0)
                        firstUnlike = std::to_string(x) + "," + std::to_string(y) + (shaded ? " shaded" : " sunlit") + " channel " + std::to_string(c) +
                                      ": " + std::to_string(pixel[c]) + " against " + std::to_string(ChannelByte(expected[c]));
                    break;
                }
            const float distance = std::hypot(centre.x - craftCentre.x, centre.y - craftCentre.y);
            LanePixel& nearest = shaded ? nearestShaded : nearestSunlit;
            (shaded ? shadedCount : sunlitCount) += 1;
            if (distance < nearest.distance)
                nearest = {x, y, distance};
        }
    EXPECT_EQ(unlike, 0u) << "lane pixels unlike the lit shader's colour, the first at " << firstUnlike << "; " << suns[0];
    ASSERT_GT(shadedCount, 100u) << "the lane in the roof's shade; " << suns[0];
    ASSERT_GT(sunlitCount, 100u) << "the lane in the sun; " << suns[0];
    const uint8_t* shaded = &shot[(size_t(nearestShaded.y) * width + nearestShaded.x) * 4];
    const uint8_t* sunlit = &shot[(size_t(nearestSunlit.y) * width + nearestSunlit.x) * 4];
    EXPECT_GE(S::Luminance(sunlit) - S::Luminance(shaded), 20.0f) << "the shade at " << nearestShaded.x << "," << nearestShaded.y << ", the sun at "
                                                                 << nearestSunlit.x << "," << nearestSunlit.y;
    if (!HasFailure())
        std::filesystem::remove_all(run.folder);
}

#endif
