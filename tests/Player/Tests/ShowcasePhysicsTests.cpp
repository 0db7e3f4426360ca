// The showcase's physics corner through vexel-player (Tools/ContentBuilder/ShowcasePhysicsContent.h):
// the controller reaches the pickup trigger at the frame its speed gives, the crate lands on the
// mesh-collider floor and sleeps resting on it, the ray hits the floor, and colliders added at run
// time fit their renderers and mesh filters; the log stays clean.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Tools/ContentBuilder/ShowcasePhysicsContent.h"
#include "tests/Player/Tests/PlayerRun.h"

#if defined(VEXEL_PLAYER_EXECUTABLE) && defined(VEXEL_PLAYER_SHOWCASE_DIR)
namespace
{
// The one line starting with the prefix, without it; fails when there is none or more.
std::string OnlyLine(const std::string& output, const std::string& prefix)
{
    const std::vector<std::string> lines = LinesWithPrefix(output, prefix);
    EXPECT_EQ(lines.size(), 1u) << prefix << "\n" << output;
    return lines.empty() ? std::string() : lines[0];
}

void ExpectTriple(const std::string& text, const char* format, const Vector3f& expected, float tolerance)
{
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), format, &x, &y, &z), 3) << text;
    EXPECT_NEAR(x, expected.x, tolerance) << text;
    EXPECT_NEAR(y, expected.y, tolerance) << text;
    EXPECT_NEAR(z, expected.z, tolerance) << text;
}
} // namespace

TEST(ShowcasePhysics, TriggerCrateRayAndFittedCollidersInThePlayer)
{
    using namespace ShowcasePhysics;
    const std::filesystem::path folder = PlayerTestFolder("vexel_player_showcase_physics");
    const ChildProcessResult run = RunPlayer(folder, std::string("-frames 120 -virtual-clock 30 -datafolder '") + VEXEL_PLAYER_SHOWCASE_DIR + "'");
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("", ProblemLines(run.output)) << run.output;
    EXPECT_EQ(run.output.find("referenced script is missing"), std::string::npos) << run.output;

    // The capsule first overlaps the trigger after PickupMoves moves; the move of frame f is seen by
    // the fixed step of frame f + 1.
    int firstMove = -1;
    ASSERT_EQ(std::sscanf(OnlyLine(run.output, "Driven.CraftDriver: ").c_str(), "first move at frame %d", &firstMove), 1);
    const std::string trigger = OnlyLine(run.output, "Driven.PickupLogger: ");
    EXPECT_EQ(trigger, std::string("OnTriggerEnter ") + kCraftName + " at frame " + std::to_string(firstMove + PickupMoves())) << run.output;

    // The crate hits the floor once and sleeps with its centre half its size above the floor's top.
    const std::vector<std::string> crate = LinesWithPrefix(run.output, "Driven.CrateLogger: ");
    ASSERT_EQ(crate.size(), 2u) << run.output;
    EXPECT_EQ(crate[0].rfind(std::string("OnCollisionEnter ") + kFloorName + " at frame ", 0), 0u) << crate[0];
    const size_t position = crate[1].find("position ");
    ASSERT_NE(position, std::string::npos) << crate[1];
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(crate[1].c_str() + position, "position (%f, %f, %f)", &x, &y, &z), 3) << crate[1];
    EXPECT_NEAR(y, kCorner.y + kCrateSize * 0.5f, 0.005f) << crate[1];
    EXPECT_NEAR(x, kCorner.x + kCrateStart.x, 0.1f) << crate[1];
    EXPECT_NEAR(z, kCorner.z + kCrateStart.z, 0.1f) << crate[1];

    // The ray down meets the floor at the ray's height.
    EXPECT_EQ(OnlyLine(run.output, "Driven.FloorRay: "), std::string("hit ") + kFloorName + " at distance 5.0000");

    // Colliders added at run time: the cube's box is its renderer's local bounds (the unit cube),
    // which the kit scales by (2, 1, 3); the mesh collider takes the filter's cube and builds a
    // shape; without a renderer the box is the unit box; the slab's boxes fit its off-centre bounds.
    const std::vector<std::string> fits = LinesWithPrefix(run.output, "Driven.ColliderFitter: ");
    ASSERT_EQ(fits.size(), 5u) << run.output;
    const size_t world = fits[0].find("world extents ");
    ASSERT_NE(world, std::string::npos) << fits[0];
    ExpectTriple(fits[0], "cube box size (%f, %f, %f)", Vector3f(1, 1, 1), 1e-4f);
    ExpectTriple(fits[0].substr(fits[0].find("centre ")), "centre (%f, %f, %f)", Vector3f(0, 0, 0), 1e-4f);
    // The kit's bounds carry its contact offset.
    ExpectTriple(fits[0].substr(world), "world extents (%f, %f, %f)", kFitScale * 0.5f, 0.02f);
    EXPECT_EQ(fits[1], "cube mesh collider mesh Cube shape yes");
    ExpectTriple(fits[2], "bare box size (%f, %f, %f)", Vector3f(1, 1, 1), 1e-4f);
    ExpectTriple(fits[2].substr(fits[2].find("centre ")), "centre (%f, %f, %f)", Vector3f(0, 0, 0), 1e-4f);
    ExpectTriple(fits[3], "slab box size (%f, %f, %f)", kSlabHigh - kSlabLow, 1e-4f);
    ExpectTriple(fits[3].substr(fits[3].find("centre ")), "centre (%f, %f, %f)", (kSlabHigh + kSlabLow) * 0.5f, 1e-4f);
    float sx = 0, sy = 0, ox = 0, oy = 0;
    ASSERT_EQ(std::sscanf(fits[4].c_str(), "slab box 2D size (%f, %f) offset (%f, %f)", &sx, &sy, &ox, &oy), 4) << fits[4];
    EXPECT_NEAR(sx, kSlabHigh.x - kSlabLow.x, 1e-4f);
    EXPECT_NEAR(sy, kSlabHigh.y - kSlabLow.y, 1e-4f);
    EXPECT_NEAR(ox, (kSlabHigh.x + kSlabLow.x) * 0.5f, 1e-4f);
    EXPECT_NEAR(oy, (kSlabHigh.y + kSlabLow.y) * 0.5f, 1e-4f);
}
#endif
