// "Driven.InputProbe" of the script assembly "DrivenScripts.dll": the content builder's
// "input-probe" data puts it on level0's "Main Camera", over the two-cube scene. It watches what its
// component's fields name: "watchedKeys" (int[], key codes: keyboard keys, mouse and joystick
// buttons) and "watchedAxes" (string[], input axes of the input manager). Each frame it logs,
// through the script API only, one line:
//   Driven.InputProbe: frameCount <Time.frameCount> realtime <Time.realtimeSinceStartup>
//     pressureSupported <0|1> touches <n> [<fingerId> <phase> (<x>, <y>) taps <tapCount>
//     pressure <pressure>/<maximumPossiblePressure>]... joysticks <n> ["<name>"]...
//     keys [<code>]... axes ["<name>" <value>]...
// (on one line; positions in screen pixels, phases began, moved, stationary, ended, cancelled; keys
// are the watched codes Input.GetKey holds, in field order; axes the watched axes' Input.GetAxisRaw),
// and it sets its camera's background to InputProbeBackgroundAt(realtime), so that each frame shows
// the clock.
#pragma once
#include <cmath>
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"

struct ManagedImage;

constexpr const char* kInputProbeLogPrefix = "Driven.InputProbe: ";

// A background whose red channel counts the frames of a 30 frames-per-second clock in 64 steps of
// 4/255; whole steps of 1/255, so a frame that stores bytes holds them exactly.
inline ColorRGBA InputProbeBackgroundAt(float realtime)
{
    const int32_t step = int32_t(std::floor(realtime * 30.0f + 0.5f)) % 64;
    return ColorRGBA(float(step * 4) / 255.0f, 64.0f / 255.0f, 160.0f / 255.0f, 1.0f);
}

// Defines "Driven.InputProbe" in the driven assembly.
void DefineInputProbeClass(ManagedImage* image);
