// The internal calls of VexelEngine.Time: the time manager's clock, as 32-bit floats.
#pragma once
#include <cstdint>

namespace TimeScriptBindings
{
    float get_time();
    float get_timeSinceLevelLoad();
    float get_deltaTime();
    float get_unscaledTime();
    float get_unscaledDeltaTime();
    float get_fixedDeltaTime();
    float get_timeScale();
    // 0 to 100 inclusive; any other value is logged and the old scale stays.
    void set_timeScale(float value);
    int32_t get_frameCount();
    float get_realtimeSinceStartup();
}
