// A frame computed from a scene's description alone, and what the player tests do with one: count
// the drawn pixels unlike it, hold the committed image to it, write that image, and run vexel-player
// to check its frames against it. Rows run top down.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Vector2.h"

struct ExpectedFrame
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
    // Per pixel: 1 when the rasteriser may decide either way there (next to an outline or an edge).
    std::vector<uint8_t> nearOutline;

    const uint8_t* Pixel(uint32_t x, uint32_t y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// A colour channel from 0..1 to its byte, rounded to nearest, as the frames are written.
inline uint8_t ChannelByte(float channel) { return uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

// Screen geometry of the frames (pixels, rows top down). The convex hull of the points, by
// Andrew's monotone chain: one winding throughout, which is all the inside test needs.
std::vector<Vector2f> ConvexHullOf(std::vector<Vector2f> points);
// Whether the point lies inside the hull (or on its border).
bool InsideConvexHull(const std::vector<Vector2f>& hull, const Vector2f& point);
float DistanceToSegment(const Vector2f& a, const Vector2f& b, const Vector2f& point);
// The least distance from the point to the hull's outline.
float DistanceToOutline(const std::vector<Vector2f>& hull, const Vector2f& point);
// The box around a hull grown by `margin`: a point outside it lies outside the hull and farther
// than `margin` from its outline, so a loop over every pixel can leave both tests out there. A hull
// of fewer than three points may hold points far from it (InsideConvexHull), so its box holds all.
struct HullBox
{
    float x0 = -INFINITY, y0 = -INFINITY, x1 = INFINITY, y1 = INFINITY;
    bool Holds(const Vector2f& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};
HullBox BoxAround(const std::vector<Vector2f>& hull, float margin);

// The pixels of a drawn frame (RGBA rows top down, the frame's size) that differ from the computed
// frame by more than `tolerance` steps in a colour channel, leaving out those near an outline; a
// drawn frame of another size counts every pixel.
size_t CountPixelsUnlikeTheFrame(const ExpectedFrame& frame, const std::vector<uint8_t>& drawn, int tolerance = 1);

bool ReadRGBAPNG(const std::string& path, uint32_t& width, uint32_t& height, std::vector<uint8_t>& rgba);
bool WriteRGBAPNG(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);

// The committed image at `path` is exactly the frame.
void ExpectImageIsTheFrame(const std::string& path, const ExpectedFrame& frame);
// Writes the frame as the expected image at `path`, unless the running test has already failed
// (its check of the frame against the description).
void WriteExpectedImageUnlessFailed(const std::string& path, const ExpectedFrame& frame);

#ifdef VEXEL_PLAYER_EXECUTABLE
// Runs vexel-player in `folder` with `arguments` and -screenshot, once with no job worker (one
// processor) and once with four (five processors): each run ends with status 0, passes
// `checkOutput`, and writes a frame of the expected size with no pixel unlike `frame` beyond
// `tolerance`; the two frames are the same.
void ExpectPlayerDrawsTheFrameWithAnyNumberOfJobWorkers(const std::filesystem::path& folder, const std::string& arguments,
                                                        const ExpectedFrame& frame, int tolerance,
                                                        const std::function<void(const std::string& output)>& checkOutput);
#endif
