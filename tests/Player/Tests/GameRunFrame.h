// The run frame of the game's scripted run on the "game-wall" data (GameRunPlayerTests.cpp): the
// last frame the chase camera draws before the craft meets the wall across main world 1's lane,
// computed from the scene's description alone. Where nothing stands, the sky: the gradient
// skybox in the colour the builder gives it (GameSky's key for the sun's angle 0, which the sky
// keeps, main world 1 holding no colour keys of its own); there is no ground in that world's
// view and level0 draws without fog, so neither adds a term. Over it the wall's projected hull in
// the obstacle's unlit colour (the lane's 4 cleared columns either side leave nothing else in view).
// Masked: a pixel and a half about the hull's outline, the craft's projected box (its model is
// not described here) and the run HUD's boxes with their glyphs.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include "Game/Core/PatternGrid.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "Tools/ContentBuilder/CraftWorld.h"
#include "Tools/ContentBuilder/GameCourseContent.h"
#include "Tools/ContentBuilder/GameMenuContent.h"
#include "Tools/ContentBuilder/GameRunHudContent.h"
#include "Tools/ContentBuilder/GameSkyContent.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "tests/Player/Tests/ExpectedFrame.h"

// A camera's world pose: position, rotation (x, y, z, w), vertical field of view in degrees.
struct RunCameraPose
{
    float position[3];
    float rotation[4];
    float fieldOfView;
};

// The pose PlayerCraft logs as the run ends (kCraftEndCameraMessage), from which the chase camera
// drew the frame before: the craft at its crash, the camera at its mount behind and above it.
constexpr RunCameraPose kWallRunCamera = {{14866.4551f, 6.5608f, -3.4634f}, {0.0101f, 0.7070f, -0.0101f, 0.7070f}, 60.0f};

// Reads the pose and the frame from that log line (without its prefix); false when it does not parse.
inline bool ReadRunCameraPose(const std::string& line, RunCameraPose& pose, int& frame);

// An axis-aligned box in world units.
struct RunWorldBox
{
    float low[3];
    float high[3];
};

// The wall: the obstacle cube scaled across the lane, in its pattern's row on the block the
// session's fixed seed first draws that pattern on.
inline RunWorldBox LaneWallBox();

// A world point on the frame, in pixels (rows top down); false behind the camera.
inline bool ProjectRunPoint(const RunCameraPose& pose, uint32_t width, uint32_t height, const float point[3], Vector2f& pixel);

// The sky's and the wall's colours.
inline ColorRGBA RunSkyColour();
inline ColorRGBA RunWallColour();

inline ExpectedFrame GameRunWallFrame(uint32_t width, uint32_t height, const RunCameraPose& pose = kWallRunCamera);

// The crash's white flash over a frame: the craft meets the wall in the update of the frame the
// chase camera draws last, and the flash it requests (white, blend-in 0, duration 0, blend-out
// 1.5 s) has had the sky controller's first blend step of 0.01 s, so the screen tint lays white
// over the whole frame at weight (1.5 - 0.01) / 1.5.
constexpr float kCrashFlashFirstWeight = (1.5f - 0.01f) / 1.5f;
inline ExpectedFrame UnderCrashFlash(ExpectedFrame frame)
{
    for (size_t i = 0; i < size_t(frame.width) * frame.height; ++i)
        for (int c = 0; c < 3; ++c)
        {
            const float channel = float(frame.rgba[i * 4 + c]) / 255.0f;
            frame.rgba[i * 4 + c] = ChannelByte(channel + (1.0f - channel) * kCrashFlashFirstWeight);
        }
    return frame;
}

// The frame's parts.
namespace GameRunFrameParts
{
    // The block (kPatternWidth along +x each, the first from x = 0) on which the session's fixed
    // seed first draws the wall's pattern.
    constexpr int kWallBlock = 15;
    // Pixels about an outline the rasteriser may draw either way.
    constexpr float kOutlineMargin = 1.5f;

    struct V3
    {
        float x, y, z;
    };
    inline V3 Add(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    inline V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    inline V3 Scale(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    inline float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

    // The pose's rotation applied to a vector (the quaternion normalised: the log rounds it).
    inline V3 Rotate(const RunCameraPose& pose, V3 v)
    {
        const float* q = pose.rotation;
        const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        const V3 u{q[0] / length, q[1] / length, q[2] / length};
        const float w = q[3] / length;
        const V3 t = Scale(Cross(u, v), 2.0f);
        return Add(Add(v, Scale(t, w)), Cross(u, t));
    }

    // The hull of a box's eight corners on the frame; empty when a corner lies behind the camera.
    inline std::vector<Vector2f> ProjectedHull(const RunCameraPose& pose, uint32_t width, uint32_t height, const RunWorldBox& box)
    {
        std::vector<Vector2f> corners;
        for (int i = 0; i < 8; ++i)
        {
            const float corner[3] = {(i & 1) ? box.high[0] : box.low[0], (i & 2) ? box.high[1] : box.low[1], (i & 4) ? box.high[2] : box.low[2]};
            Vector2f pixel;
            if (!ProjectRunPoint(pose, width, height, corner, pixel))
                return {};
            corners.push_back(pixel);
        }
        return ConvexHullOf(corners);
    }

    // Where the world's craft record (as the built-in worlds write it) puts the chase camera from
    // the craft: behind and above it, along its heading (+x).
    constexpr float kWorldCameraOffset[3] = {0.0f, 3.157f, -15.66234f};
    // A box about the craft's point, larger than its model (hull, wing and gauge at the set-up's
    // scale) in any pose the flight gives it: 4 units along, from half a unit below the point to
    // 2.5 above it, 7 across.
    inline RunWorldBox CraftBox(const RunCameraPose& pose)
    {
        const float x = pose.position[0] - kWorldCameraOffset[2], y = pose.position[1] - kWorldCameraOffset[1], z = pose.position[2];
        return {{x - 2.0f, y - 0.5f, z - 3.5f}, {x + 2.0f, y + 2.5f, z + 3.5f}};
    }

    // The run HUD in the frame's pixels (rows top down) from its panel-unit layout: the menu camera
    // shows kOrthographicSize * 2 units over the screen's height, centred.
    struct PixelBand
    {
        float x0, y0, x1, y1;
    };
    inline PixelBand HudPixels(uint32_t width, uint32_t height, const RunHudLayout::Box& box)
    {
        const float scale = float(height) / (2.0f * GameMenu::kOrthographicSize);
        const float cx = float(width) * 0.5f + box.x * scale, cy = float(height) * 0.5f - box.y * scale;
        return {cx - float(box.width) * 0.5f * scale, cy - float(box.height) * 0.5f * scale, cx + float(box.width) * 0.5f * scale,
                cy + float(box.height) * 0.5f * scale};
    }
    // What the HUD covers: everything from the screen's top down to the pause button's bottom (the
    // score, its multiplier and session flag, the strip, the button), the two row plates, and the
    // steering hint's label below them.
    constexpr RunHudLayout::Box kSteeringHint = {0.0f, -560.0f, 400, 40, 0.0f, 0.0f, 0.0f};
    inline std::vector<PixelBand> HudBands(uint32_t width, uint32_t height)
    {
        using namespace RunHudLayout;
        const PixelBand pause = HudPixels(width, height, kPauseButton);
        std::vector<PixelBand> bands = {{0.0f, 0.0f, float(width), pause.y1}, HudPixels(width, height, kSteeringHint)};
        for (const Box& plate : kRowPlates)
            bands.push_back(HudPixels(width, height, plate));
        return bands;
    }
}

inline bool ReadRunCameraPose(const std::string& line, RunCameraPose& pose, int& frame)
{
    return std::sscanf(line.c_str(), "%f %f %f rotation %f %f %f %f field of view %f (frame %d)", &pose.position[0], &pose.position[1], &pose.position[2],
                       &pose.rotation[0], &pose.rotation[1], &pose.rotation[2], &pose.rotation[3], &pose.fieldOfView, &frame) == 9;
}

inline RunWorldBox LaneWallBox()
{
    using GameRunFrameParts::kWallBlock;
    const CourseWorld::Definition& wall = CraftWorld::kDefinitions[CraftWorld::kWall];
    const float cell = kPatternWidth / kPatternCellSizeConstant;
    // The cell's centre (row along +x, column 0 across), moved by the definition's offset; the cube
    // of kObstacleEdge scaled by the definition.
    const float centre[3] = {float(kWallBlock) * kPatternWidth + (float(LaneWall::kLaneWallRow) + 0.5f) * cell + wall.offset[0], wall.offset[1],
                             0.5f * cell + wall.offset[2]};
    RunWorldBox box{};
    for (int axis = 0; axis < 3; ++axis)
    {
        const float half = GameCourse::kObstacleEdge * wall.scale[axis] * 0.5f;
        box.low[axis] = centre[axis] - half;
        box.high[axis] = centre[axis] + half;
    }
    return box;
}

inline bool ProjectRunPoint(const RunCameraPose& pose, uint32_t width, uint32_t height, const float point[3], Vector2f& pixel)
{
    using namespace GameRunFrameParts;
    const V3 to = Sub(V3{point[0], point[1], point[2]}, V3{pose.position[0], pose.position[1], pose.position[2]});
    const V3 forward = Rotate(pose, {0.0f, 0.0f, 1.0f}), up = Rotate(pose, {0.0f, 1.0f, 0.0f}), right = Rotate(pose, {1.0f, 0.0f, 0.0f});
    const float depth = Dot(to, forward);
    if (depth <= 0.0f)
        return false;
    const float slope = std::tan(pose.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float aspect = float(width) / float(height);
    const float nx = Dot(to, right) / depth / (slope * aspect), ny = Dot(to, up) / depth / slope;
    pixel = Vector2f((nx + 1.0f) * 0.5f * float(width), (1.0f - ny) * 0.5f * float(height));
    return true;
}

inline ColorRGBA RunSkyColour()
{
    const uint8_t* sky = GameSky::kColourKeys[0].sky;
    return ColorRGBA(float(sky[0]) / 255.0f, float(sky[1]) / 255.0f, float(sky[2]) / 255.0f, 1.0f);
}

inline ColorRGBA RunWallColour() { return GameCourse::kObstacleColor; }

inline ExpectedFrame GameRunWallFrame(uint32_t width, uint32_t height, const RunCameraPose& pose)
{
    using namespace GameRunFrameParts;
    ExpectedFrame frame;
    frame.width = width;
    frame.height = height;
    const size_t pixels = size_t(width) * height;
    frame.rgba.assign(pixels * 4, 0);
    frame.nearOutline.assign(pixels, 0);
    const std::vector<Vector2f> wall = ProjectedHull(pose, width, height, LaneWallBox());
    const std::vector<Vector2f> craft = ProjectedHull(pose, width, height, CraftBox(pose));
    const std::vector<PixelBand> hud = HudBands(width, height);
    const HullBox wallBox = BoxAround(wall, kOutlineMargin), craftBox = BoxAround(craft, kOutlineMargin);
    const ColorRGBA sky = RunSkyColour(), obstacle = RunWallColour();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const size_t i = size_t(y) * width + x;
            const Vector2f centre(float(x) + 0.5f, float(y) + 0.5f);
            const bool inWall = wall.size() >= 3 && wallBox.Holds(centre) && InsideConvexHull(wall, centre);
            const ColorRGBA& colour = inWall ? obstacle : sky;
            frame.rgba[i * 4 + 0] = ChannelByte(colour.r);
            frame.rgba[i * 4 + 1] = ChannelByte(colour.g);
            frame.rgba[i * 4 + 2] = ChannelByte(colour.b);
            frame.rgba[i * 4 + 3] = 255;
            bool masked = wall.size() >= 3 && wallBox.Holds(centre) && DistanceToOutline(wall, centre) <= kOutlineMargin;
            // A craft box that reaches behind the camera covers everything.
            masked = masked || craft.size() < 3 || (craftBox.Holds(centre) && (InsideConvexHull(craft, centre) || DistanceToOutline(craft, centre) <= kOutlineMargin));
            for (const PixelBand& band : hud)
                masked = masked || (centre.x >= band.x0 - kOutlineMargin && centre.x < band.x1 + kOutlineMargin && centre.y >= band.y0 - kOutlineMargin &&
                                    centre.y < band.y1 + kOutlineMargin);
            frame.nearOutline[i] = masked ? 1 : 0;
        }
    return frame;
}
