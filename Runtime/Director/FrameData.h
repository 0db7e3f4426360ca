// FrameData: what a player clock hands to every frame callback of its graphs, and the record the
// script frame methods receive built from it.
#pragma once
#include <cstdint>
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

// Bit 0 of FrameData::frameFlags: a bound graph's topology changed in this frame.
enum { kFrameFlagTopologyChanged = 1u << 0 };

struct FrameData
{
    uint32_t frameCounter = 0;  // 0 at bind, +1 at every advance
    double time = 0.0;          // seconds
    uint64_t ticks = 0;         // the clock's time runs free: ticks and frame rate stay 0
    uint32_t frameRate = 0;
    double previousTime = 0.0;
    uint64_t previousTicks = 0;
    uint32_t previousFrameRate = 0;
    float timeScale = 1.0f;     // the time manager's at the last advance
    uint8_t scriptFree = 1;     // every node reached at bind has no script methods
    uint32_t frameFlags = 0;    // changed with atomic operations while stages run
    ScriptingObject playerData = nullptr;
};

// The script side's PlayableFrameData: an int32 and three 64-bit fields.
struct PlayableFrameData
{
    int32_t updateId;
    double time;
    double lastTime;
    double timeScale;
};
static_assert(sizeof(PlayableFrameData) == 32, "an int32 then three 64-bit fields");

inline PlayableFrameData MakePlayableFrameData(const FrameData& data)
{
    return PlayableFrameData{int32_t(data.frameCounter), data.time, data.previousTime, double(data.timeScale)};
}
