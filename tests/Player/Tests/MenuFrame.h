// The menu screens' expected frames in the player tests: the default device's screen in pixels,
// widget rectangles from their panel-unit layout, and filling and masking them in an ExpectedFrame.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Math/Color.h"
#include "tests/Player/Tests/ExpectedFrame.h"

inline int MenuScreenWidth()
{
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    return int(std::lround(screen.widthPoints * screen.scale));
}
inline int MenuScreenHeight()
{
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    return int(std::lround(screen.heightPoints * screen.scale));
}

// A widget's rectangle in pixels (rows top down, ends exclusive) from its centre and size in
// panel units (y up, a unit a pixel, the origin at the screen's centre).
struct PixelRect
{
    int x0, y0, x1, y1;
};
inline PixelRect ToPixels(float x, float y, int width, int height)
{
    const float left = float(MenuScreenWidth()) * 0.5f + x - float(width) * 0.5f;
    const float top = float(MenuScreenHeight()) * 0.5f - y - float(height) * 0.5f;
    return {int(std::lround(left)), int(std::lround(top)), int(std::lround(left)) + width, int(std::lround(top)) + height};
}

inline void Fill(ExpectedFrame& frame, const PixelRect& r, const ColorRGBA& colour)
{
    for (int y = std::max(0, r.y0); y < std::min(int(frame.height), r.y1); ++y)
        for (int x = std::max(0, r.x0); x < std::min(int(frame.width), r.x1); ++x)
        {
            uint8_t* p = &frame.rgba[(size_t(y) * frame.width + size_t(x)) * 4];
            p[0] = ChannelByte(colour.r);
            p[1] = ChannelByte(colour.g);
            p[2] = ChannelByte(colour.b);
            p[3] = 255;
        }
}
inline void Mask(ExpectedFrame& frame, const PixelRect& r, int margin, uint8_t masked)
{
    for (int y = std::max(0, r.y0 - margin); y < std::min(int(frame.height), r.y1 + margin); ++y)
        for (int x = std::max(0, r.x0 - margin); x < std::min(int(frame.width), r.x1 + margin); ++x)
            frame.nearOutline[size_t(y) * frame.width + size_t(x)] = masked;
}
// A rectangle's rim, where the atlas sprite's filtering meets its neighbours.
inline void MaskRim(ExpectedFrame& frame, const PixelRect& r)
{
    Mask(frame, {r.x0, r.y0, r.x1, r.y0}, 2, 1);
    Mask(frame, {r.x0, r.y1, r.x1, r.y1}, 2, 1);
    Mask(frame, {r.x0, r.y0, r.x0, r.y1}, 2, 1);
    Mask(frame, {r.x1, r.y0, r.x1, r.y1}, 2, 1);
}

// An input script's tap (began, then ended two frames on) at a panel point (units are pixels, y up,
// the origin at the screen's centre), given in the main view's points as touches are.
inline std::string MenuTap(int frame, int finger, float x, float y)
{
    const DeviceScreen screen = GetDefaultDeviceProfile().screens.at(0);
    char line[128];
    std::snprintf(line, sizeof(line), "%d touch %d began %.2f %.2f\n%d touch %d ended\n", frame, finger,
                  (double(MenuScreenWidth()) * 0.5 + double(x)) / double(screen.scale), (double(MenuScreenHeight()) * 0.5 - double(y)) / double(screen.scale),
                  frame + 2, finger);
    return line;
}
