// vexel-player on the "effects-motion" data and its still twin (the "effects-fog" scene through the
// game's camera motion blur, a small box moving across in front of the still camera, or standing at
// its start) under the virtual clock: in each frame -screenshot-at names, the moving run differs from
// the still one only within the screen bounds of the box's path so far, and does differ there; both
// runs log nothing wrong and return every temporary.
#include <gtest/gtest.h>
#include "tests/Player/Tests/PlayerRun.h"
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/EffectsMotionSceneContent.h"
#include "tests/Player/Tests/ExpectedFrame.h"

#ifdef VEXEL_PLAYER_EXECUTABLE
namespace
{
    namespace fs = std::filesystem;

    struct MotionShot
    {
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> rgba;  // rows top-down, as the PNG holds them
    };

    // Pixel rectangle, rows counted from the top; empty while left > right.
    struct MotionRect
    {
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        bool Holds(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    };

    // Where a world point shows, in pixels from the top left, through the still camera of the scene.
    void MotionProject(const Vector3f& point, uint32_t width, uint32_t height, float& x, float& y)
    {
        using namespace EffectsFogScene;
        const Vector3f rel = point - kCameraPosition;
        const float t = std::tan(kFieldOfView * 0.5f * 0.017453292f), aspect = float(width) / float(height);
        x = (rel.x / (rel.z * t * aspect) * 0.5f + 0.5f) * float(width);
        y = (0.5f - rel.y / (rel.z * t) * 0.5f) * float(height);
    }

    // The screen bounds of the moving box over frames 0 to `last`, widened by `margin` pixels.
    MotionRect MotionBounds(int32_t last, uint32_t width, uint32_t height, float margin)
    {
        using namespace EffectsMotionScene;
        MotionRect r;
        for (int32_t frame : {0, last})
            for (int corner = 0; corner < 8; ++corner)
            {
                const Vector3f offset((corner & 1 ? 0.5f : -0.5f) * kMovingBoxSize.x, (corner & 2 ? 0.5f : -0.5f) * kMovingBoxSize.y,
                                      (corner & 4 ? 0.5f : -0.5f) * kMovingBoxSize.z);
                float x = 0.0f, y = 0.0f;
                MotionProject(MovingBoxAt(frame) + offset, width, height, x, y);
                r.left = std::min(r.left, x - margin), r.right = std::max(r.right, x + margin);
                r.top = std::min(r.top, y - margin), r.bottom = std::max(r.bottom, y + margin);
            }
        return r;
    }

    std::vector<MotionShot> MotionRun(const char* variant, const fs::path& folder, const std::vector<int32_t>& frames, std::string& output, int& status)
    {
        std::string at;
        for (int32_t frame : frames)
            at += (at.empty() ? "" : ",") + std::to_string(frame);
        const ChildProcessResult r = RunPlayer(folder, "-frames " + std::to_string(frames.back() + 2) + " -virtual-clock 30 -screenshot '" +
                                                           (folder / "motion.png").string() + "' -screenshot-at " + at + " -datafolder '" +
                                                           FixtureFolder(variant) + "'");
        output = r.output;
        status = r.status;
        std::vector<MotionShot> shots;
        for (int32_t frame : frames)
        {
            char name[32];
            std::snprintf(name, sizeof(name), "motion-%05d.png", frame);
            MotionShot shot;
            if (!ReadRGBAPNG((folder / name).string(), shot.width, shot.height, shot.rgba))
                return {};
            shots.push_back(std::move(shot));
        }
        return shots;
    }
}

TEST(EffectsMotionScene, TheMovingBoxChangesTheBlurredFrameOnlyAlongItsPath)
{
    using namespace EffectsMotionScene;
    const std::vector<int32_t> frames = {5, 20};
    const fs::path movingFolder = PlayerTestFolder("vexel_player_effects_motion");
    const fs::path stillFolder = PlayerTestFolder("vexel_player_effects_motion_still");
    std::string movingOutput, stillOutput;
    int movingStatus = -1, stillStatus = -1;
    const std::vector<MotionShot> moving = MotionRun("effects-motion", movingFolder, frames, movingOutput, movingStatus);
    const std::vector<MotionShot> still = MotionRun("effects-motion-still", stillFolder, frames, stillOutput, stillStatus);
    ASSERT_EQ(movingStatus, 0) << movingOutput;
    ASSERT_EQ(stillStatus, 0) << stillOutput;
    EXPECT_EQ(ProblemLines(movingOutput), "") << movingOutput;
    EXPECT_EQ(ProblemLines(stillOutput), "") << stillOutput;
    for (const std::string* output : {&movingOutput, &stillOutput})
        EXPECT_EQ(CountOf(*output, "player: temporary render textures lent at a frame's end: 0\n"), 1u) << *output;
    ASSERT_EQ(moving.size(), frames.size()) << movingOutput;
    ASSERT_EQ(still.size(), frames.size()) << stillOutput;

    for (size_t i = 0; i < frames.size(); ++i)
    {
        const MotionShot& a = moving[i];
        const MotionShot& b = still[i];
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        // The frame's box has moved at most to where the frame after it stands.
        const MotionRect path = MotionBounds(frames[i] + 1, a.width, a.height, 2.0f);
        size_t differing = 0, outside = 0;
        for (uint32_t y = 0; y < a.height; ++y)
            for (uint32_t x = 0; x < a.width; ++x)
            {
                const size_t p = (size_t(y) * a.width + x) * 4;
                if (a.rgba[p] == b.rgba[p] && a.rgba[p + 1] == b.rgba[p + 1] && a.rgba[p + 2] == b.rgba[p + 2])
                    continue;
                ++differing;
                if (!path.Holds(float(x) + 0.5f, float(y) + 0.5f))
                    ++outside;
            }
        EXPECT_EQ(outside, 0u) << "frame " << frames[i] << ": " << differing << " pixels differ";
        EXPECT_GT(differing, 0u) << "frame " << frames[i];
    }
    // By frame 20 the box has moved a whole width: where it started, the still run shows it and the
    // moving run the scene behind.
    float x = 0.0f, y = 0.0f;
    MotionProject(kMovingBoxStart - Vector3f(0.0f, 0.0f, kMovingBoxSize.z * 0.5f), moving[1].width, moving[1].height, x, y);
    const size_t p = (size_t(y) * moving[1].width + size_t(x)) * 4;
    const int difference = std::abs(int(moving[1].rgba[p]) - int(still[1].rgba[p])) + std::abs(int(moving[1].rgba[p + 2]) - int(still[1].rgba[p + 2]));
    EXPECT_GT(difference, 40);
    fs::remove_all(movingFolder);
    fs::remove_all(stillFolder);
}
#endif
