#include "Runtime/Mono/ScriptBindings/TimeScriptBindings.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/Time/TimeManager.h"

namespace TimeScriptBindings
{
    float get_time() { return static_cast<float>(GetTimeManager().GetCurTime()); }
    float get_timeSinceLevelLoad() { return static_cast<float>(GetTimeManager().GetTimeSinceLevelLoad()); }
    float get_deltaTime() { return GetTimeManager().GetDeltaTime(); }
    float get_unscaledTime() { return static_cast<float>(GetTimeManager().GetRealtimeSinceStartupAtFrame()); }
    float get_unscaledDeltaTime() { return static_cast<float>(GetTimeManager().GetUnscaledDeltaTime()); }
    float get_fixedDeltaTime() { return GetTimeManager().GetFixedDeltaTime(); }
    float get_timeScale() { return GetTimeManager().GetTimeScale(); }

    void set_timeScale(float value)
    {
        // Written so that NaN is refused too.
        if (!(value >= 0.0f && value <= 100.0f))
        {
            ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
            return;
        }
        GetTimeManager().SetTimeScale(value);
    }

    int32_t get_frameCount() { return static_cast<int32_t>(GetTimeManager().GetFrameCount()); }
    float get_realtimeSinceStartup() { return static_cast<float>(GetTimeManager().GetRealtimeSinceStartup()); }
}
