// The run frame of the game's scripted run on the "game-wall" data (GameRunPlayerTests.cpp): the
// last frame the chase camera draws before the craft meets the wall across main world 1's lane,
// computed from the scene's description alone. A ray through each pixel's centre meets the
// nearest of the wall (the obstacle's colour), the lane strip (the lane's colour, a hair above
// the ground) and the ground (its colour) at the plane y = 0 short of the camera's far plane;
// each is lit as "Lit/Color" lights it: Lambert shading from the sun (its direction, colour and
// intensity as the run's end logs them) where no piece stands between the point and the sun,
// plus the flat ambient (the world's sky colour, through the linear ambient probe and back to
// gamma), then blended towards the fog colour by the squared exponential fog at the point's view
// depth. Everywhere else the sky: "Skybox/TintedGradient" by the ray's height, its colours times
// the sky's day colour, the zenith leaning halfway to the ambient. Masked: a pixel and a half
// about the wall's outline, its foot on the ground and the lane's edges, a band about the wall's shadow's edge (the shadow
// map's texels), the craft's projected box and its planar shadow's (its model is not described
// here), the distant ground where the fog has all but reached the horizon's colour, and the run
// HUD's boxes with their glyphs.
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
// The pose PlayerCraft logs as the crash meets it (kCraftCrashCameraMessage), from which the
// frame before the last was drawn: the last frame lies under the crash's white flash, this one is
// the flight's last clear sight of the wall.
constexpr RunCameraPose kBeforeWallRunCamera = {{14863.4512f, 6.5608f, -3.4634f}, {0.0101f, 0.7070f, -0.0101f, 0.7070f}, 60.0f};

// Reads the pose and the frame from that log line (without its prefix); false when it does not parse.
inline bool ReadRunCameraPose(const std::string& line, RunCameraPose& pose, int& frame);

// The light of that frame as PlayerCraft logs it beside the pose (kCraftEndSunMessage): the
// direction the sun's light travels, its colour and intensity, the ambient, the fog's colour and
// density, and whether the sky found the craft in shade.
struct RunSunLight
{
    float along[3];
    float colour[3];
    float intensity;
    float ambient[3];
    float fog[3];
    float density;
    int inShade;
};
constexpr RunSunLight kWallRunSun = {{0.1695f, -0.9807f, -0.0979f}, {1.0f, 0.875f, 0.625f}, 0.25f, {0.2941f, 0.4980f, 0.7451f},
                                      {0.5882f, 0.7451f, 0.9020f}, 0.0019f, 0};
inline bool ReadRunSunLight(const std::string& line, RunSunLight& sun);

// An axis-aligned box in world units.
struct RunWorldBox
{
    float low[3];
    float high[3];
};

// A piece of the wall's pattern: the obstacle cube under its definition's scale, in its row's cell
// of column 0 on the block the session's fixed seed first draws that pattern on, moved by the
// definition's offset.
inline RunWorldBox LanePieceBox(const CourseWorld::Definition& piece, int row);
// The wall: that piece scaled across the lane.
inline RunWorldBox LaneWallBox() { return LanePieceBox(CraftWorld::kDefinitions[CraftWorld::kWall], LaneWall::kLaneWallRow); }

// A world point on the frame, in pixels (rows top down); false behind the camera.
inline bool ProjectRunPoint(const RunCameraPose& pose, uint32_t width, uint32_t height, const float point[3], Vector2f& pixel);

// The sky's colour along a view ray (normalised or not), and a lit point's colour: the base colour
// under the sun (unless `shaded`) and the ambient, fogged at the view depth.
inline ColorRGBA RunSkyColour(const float ray[3], const RunSunLight& sun = kWallRunSun);
inline ColorRGBA RunLitColour(const ColorRGBA& base, const float normal[3], bool shaded, float depth, const RunSunLight& sun = kWallRunSun);
inline ColorRGBA RunWallColour() { return GameCourse::kObstacleColor; }

inline ExpectedFrame GameRunWallFrame(uint32_t width, uint32_t height, const RunCameraPose& pose = kWallRunCamera, const RunSunLight& sun = kWallRunSun);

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

inline RunWorldBox LanePieceBox(const CourseWorld::Definition& piece, int row)
{
    using GameRunFrameParts::kWallBlock;
    const float cell = kPatternWidth / kPatternCellSizeConstant;
    // The cell's centre (row along +x, column 0 across), moved by the definition's offset; the cube
    // of kObstacleEdge scaled by the definition.
    const float centre[3] = {float(kWallBlock) * kPatternWidth + (float(row) + 0.5f) * cell + piece.offset[0], piece.offset[1],
                             0.5f * cell + piece.offset[2]};
    RunWorldBox box{};
    for (int axis = 0; axis < 3; ++axis)
    {
        const float half = GameCourse::kObstacleEdge * piece.scale[axis] * 0.5f;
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

inline bool ReadRunSunLight(const std::string& line, RunSunLight& sun)
{
    return std::sscanf(line.c_str(), "%f %f %f colour %f %f %f intensity %f ambient %f %f %f fog %f %f %f density %f in shade %d", &sun.along[0],
                       &sun.along[1], &sun.along[2], &sun.colour[0], &sun.colour[1], &sun.colour[2], &sun.intensity, &sun.ambient[0], &sun.ambient[1],
                       &sun.ambient[2], &sun.fog[0], &sun.fog[1], &sun.fog[2], &sun.density, &sun.inShade) == 15;
}

inline ColorRGBA RunSkyColour(const float ray[3], const RunSunLight& sun)
{
    const float length = std::sqrt(ray[0] * ray[0] + ray[1] * ray[1] + ray[2] * ray[2]);
    const float h = length > 0.0f ? ray[1] / length : 0.0f;
    const ColorRGBA shares[3] = {GameSky::kHorizonShare, GameSky::kMiddleShare, GameSky::kZenithShare};
    ColorRGBA out(0.0f, 0.0f, 0.0f, 1.0f);
    for (int c = 0; c < 3; ++c)
    {
        const float tint = float(GameSky::kDaySky[c]) / 255.0f;
        const float horizon = shares[0][c] * tint, middle = shares[1][c] * tint;
        const float zenith = 0.5f * (shares[2][c] * tint + sun.ambient[c]);
        out[c] = h <= 0.0f ? horizon : (h < 0.15f ? horizon + (middle - horizon) * (h / 0.15f) : middle + (zenith - middle) * std::min((h - 0.15f) / 0.35f, 1.0f));
    }
    return out;
}

inline ColorRGBA RunLitColour(const ColorRGBA& base, const float normal[3], bool shaded, float depth, const RunSunLight& sun)
{
    const float lambert = shaded ? 0.0f : std::max(0.0f, -(normal[0] * sun.along[0] + normal[1] * sun.along[1] + normal[2] * sun.along[2]));
    const float fog = std::exp(-(sun.density * depth) * (sun.density * depth));
    ColorRGBA out(0.0f, 0.0f, 0.0f, 1.0f);
    for (int c = 0; c < 3; ++c)
    {
        const float ambient = LinearToGammaSpace(GammaToLinearSpace(sun.ambient[c]));
        const float lit = base[c] * (sun.colour[c] * sun.intensity * lambert + ambient);
        out[c] = sun.fog[c] + (lit - sun.fog[c]) * std::clamp(fog, 0.0f, 1.0f);
    }
    return out;
}

namespace GameRunFrameParts
{
    // The camera's far plane, and the depth beyond which the fogged ground is all but the
    // horizon's colour (masked).
    constexpr float kFarPlane = 1000.0f;
    constexpr float kFoggedAway = 450.0f;
    // The band about the wall's shadow's edge, in world units on the ground.
    constexpr float kShadowEdge = 0.4f;

    // Where a ray from `origin` along `ray` enters a box: its distance and the face's normal;
    // false when it misses or the box is behind.
    inline bool EnterBox(const V3& origin, const V3& ray, const RunWorldBox& box, float& t, V3& normal)
    {
        const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {ray.x, ray.y, ray.z};
        float near = 0.0f, far = 1e30f;
        int axis = -1;
        float sign = 0.0f;
        for (int a = 0; a < 3; ++a)
        {
            if (std::fabs(d[a]) < 1e-9f)
            {
                if (o[a] < box.low[a] || o[a] > box.high[a])
                    return false;
                continue;
            }
            float t0 = (box.low[a] - o[a]) / d[a], t1 = (box.high[a] - o[a]) / d[a];
            float s = -1.0f;
            if (t0 > t1)
            {
                std::swap(t0, t1);
                s = 1.0f;
            }
            if (t0 > near)
            {
                near = t0;
                axis = a;
                sign = s;
            }
            far = std::min(far, t1);
            if (near > far)
                return false;
        }
        if (axis < 0)
            return false;
        t = near;
        normal = {axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
        return true;
    }

    // Whether the wall stands between a ground point and the sun.
    inline bool WallShadesGround(float x, float z, const RunSunLight& sun)
    {
        float t = 0.0f;
        V3 normal{};
        return EnterBox({x, 0.0f, z}, {-sun.along[0], -sun.along[1], -sun.along[2]}, LaneWallBox(), t, normal);
    }

    // The craft box's shadow along the sun on the ground, grown by a margin: the planar shadow's
    // place (the plate's pose follows the craft's banking, which the description does not hold).
    inline bool UnderCraftShadow(float x, float z, const RunCameraPose& pose, const RunSunLight& sun)
    {
        if (sun.along[1] >= -1e-3f)
            return false;
        const RunWorldBox box = CraftBox(pose);
        // Back along the sun from the ground point to the box's height range.
        for (float y = box.low[1]; y <= box.high[1]; y += 0.25f)
        {
            const float k = -y / sun.along[1];
            const float px = x - sun.along[0] * k, pz = z - sun.along[2] * k;
            if (px >= box.low[0] - 0.5f && px <= box.high[0] + 0.5f && pz >= box.low[2] - 0.5f && pz <= box.high[2] + 0.5f)
                return true;
        }
        return false;
    }
}

inline ExpectedFrame GameRunWallFrame(uint32_t width, uint32_t height, const RunCameraPose& pose, const RunSunLight& sun)
{
    using namespace GameRunFrameParts;
    ExpectedFrame frame;
    frame.width = width;
    frame.height = height;
    const size_t pixels = size_t(width) * height;
    frame.rgba.assign(pixels * 4, 0);
    frame.nearOutline.assign(pixels, 0);
    const RunWorldBox wallBox3 = LaneWallBox();
    const std::vector<Vector2f> wall = ProjectedHull(pose, width, height, wallBox3);
    const std::vector<Vector2f> craft = ProjectedHull(pose, width, height, CraftBox(pose));
    const std::vector<PixelBand> hud = HudBands(width, height);
    const HullBox wallBox = BoxAround(wall, kOutlineMargin), craftBox = BoxAround(craft, kOutlineMargin);
    const V3 eye{pose.position[0], pose.position[1], pose.position[2]};
    const V3 forward = Rotate(pose, {0.0f, 0.0f, 1.0f}), up = Rotate(pose, {0.0f, 1.0f, 0.0f}), right = Rotate(pose, {1.0f, 0.0f, 0.0f});
    const float slope = std::tan(pose.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float aspect = float(width) / float(height);
    // One pixel's width in world units per unit of view depth.
    const float pixelSpan = 2.0f * slope / float(height);
    const float laneHalf = 0.5f * GameCourse::kLaneStripSize[2];
    auto rayAt = [&](float px, float py) {
        const float nx = px / float(width) * 2.0f - 1.0f, ny = 1.0f - py / float(height) * 2.0f;
        return Add(forward, Add(Scale(right, nx * slope * aspect), Scale(up, ny * slope)));
    };
    // Where a ray meets the ground (-1 for none): the lane strip's top where the ray meets it inside
    // the strip, else the plane y = 0.
    auto groundAlong = [&](const V3& ray, bool& onLane) {
        onLane = false;
        if (ray.y >= 0.0f)
            return -1.0f;
        const float tLane = (GameCourse::kLaneStripLift - eye.y) / ray.y;
        const float lx = eye.x + ray.x * tLane, lz = eye.z + ray.z * tLane;
        onLane = std::fabs(lz) <= laneHalf && lx >= GameCourse::kLaneStripStart;
        return onLane ? tLane : -eye.y / ray.y;
    };
    // What a ray meets first: 0 the wall, 1 the ground, 2 the sky.
    auto surfaceOf = [&](const V3& ray) {
        float t = 0.0f;
        V3 normal{};
        bool onLane = false;
        const float tGround = groundAlong(ray, onLane);
        if (EnterBox(eye, ray, wallBox3, t, normal) && (tGround < 0.0f || t <= tGround) && t <= kFarPlane)
            return 0;
        return tGround > 0.0f && tGround <= kFarPlane ? 1 : 2;
    };
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const size_t i = size_t(y) * width + x;
            const Vector2f centre(float(x) + 0.5f, float(y) + 0.5f);
            const V3 ray = rayAt(centre.x, centre.y);
            // Where the wall's foot meets the ground: no outline of the wall's box.
            const int surface = surfaceOf(ray);
            bool masked = false;
            for (const auto& [dx, dy] : {std::pair{kOutlineMargin, 0.0f}, std::pair{-kOutlineMargin, 0.0f}, std::pair{0.0f, kOutlineMargin},
                                         std::pair{0.0f, -kOutlineMargin}})
                masked = masked || surfaceOf(rayAt(centre.x + dx, centre.y + dy)) != surface;
            float tWall = 0.0f;
            V3 wallNormal{};
            const bool hitsWall = EnterBox(eye, ray, wallBox3, tWall, wallNormal);
            bool onLane = false;
            const float tGround = groundAlong(ray, onLane);
            const float gx = eye.x + ray.x * tGround, gz = eye.z + ray.z * tGround;
            ColorRGBA colour;
            // Ray lengths are in view-depth units: the ray's forward component is 1.
            if (hitsWall && (tGround < 0.0f || tWall <= tGround) && tWall <= kFarPlane)
            {
                const float n[3] = {wallNormal.x, wallNormal.y, wallNormal.z};
                colour = RunLitColour(RunWallColour(), n, false, tWall, sun);
            }
            else if (tGround > 0.0f && tGround <= kFarPlane)
            {
                const float n[3] = {0.0f, 1.0f, 0.0f};
                const bool shaded = WallShadesGround(gx, gz, sun);
                colour = RunLitColour(onLane ? GameCourse::kLaneColour : GameCourse::kGroundColour, n, shaded, tGround, sun);
                const float span = kOutlineMargin * pixelSpan * tGround;
                masked = masked || tGround > kFoggedAway || std::fabs(std::fabs(gz) - laneHalf) <= span * 4.0f;
                // The shadow's edge: a neighbour of the point on the ground in or out of the shadow otherwise.
                const float e = std::max(kShadowEdge, span);
                for (const auto& [dx, dz] : {std::pair{e, 0.0f}, std::pair{-e, 0.0f}, std::pair{0.0f, e}, std::pair{0.0f, -e}})
                    masked = masked || WallShadesGround(gx + dx, gz + dz, sun) != shaded;
                masked = masked || UnderCraftShadow(gx, gz, pose, sun);
            }
            else
            {
                const float r[3] = {ray.x, ray.y, ray.z};
                colour = RunSkyColour(r, sun);
                // The horizon, where the far plane cuts the ground off.
                masked = masked || ray.y < 0.0f;
            }
            frame.rgba[i * 4 + 0] = ChannelByte(colour.r);
            frame.rgba[i * 4 + 1] = ChannelByte(colour.g);
            frame.rgba[i * 4 + 2] = ChannelByte(colour.b);
            frame.rgba[i * 4 + 3] = 255;
            masked = masked || (wall.size() >= 3 && wallBox.Holds(centre) && DistanceToOutline(wall, centre) <= kOutlineMargin);
            // A craft box that reaches behind the camera covers everything.
            masked = masked || craft.size() < 3 || (craftBox.Holds(centre) && (InsideConvexHull(craft, centre) || DistanceToOutline(craft, centre) <= kOutlineMargin));
            for (const PixelBand& band : hud)
                masked = masked || (centre.x >= band.x0 - kOutlineMargin && centre.x < band.x1 + kOutlineMargin && centre.y >= band.y0 - kOutlineMargin &&
                                    centre.y < band.y1 + kOutlineMargin);
            frame.nearOutline[i] = masked ? 1 : 0;
        }
    return frame;
}
