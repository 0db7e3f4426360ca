#include "Runtime/Mono/ScriptBindings/TimeScriptBindings.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/Time/TimeManager.h"

namespace
{
    // The time manager is optional: without one the clock stands at zero and runs at scale 1, as
    // a time manager before its first frame does (its fixed step stays the nominal 0.02 s).
    template<class Result, class Read>
    Result ReadTime(Read read, Result withoutManager)
    {
        const TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? static_cast<Result>(read(*time)) : withoutManager;
    }
}

namespace TimeScriptBindings
{
    float get_time() { return ReadTime([](const TimeManager& t) { return t.GetCurTime(); }, 0.0f); }
    float get_timeSinceLevelLoad() { return ReadTime([](const TimeManager& t) { return t.GetTimeSinceLevelLoad(); }, 0.0f); }
    float get_deltaTime() { return ReadTime([](const TimeManager& t) { return t.GetDeltaTime(); }, 0.0f); }
    float get_unscaledTime() { return ReadTime([](const TimeManager& t) { return t.GetRealtimeSinceStartupAtFrame(); }, 0.0f); }
    float get_unscaledDeltaTime() { return ReadTime([](const TimeManager& t) { return t.GetUnscaledDeltaTime(); }, 0.0f); }
    float get_fixedDeltaTime() { return ReadTime([](const TimeManager& t) { return t.GetFixedDeltaTime(); }, 0.02f); }
    float get_timeScale() { return ReadTime([](const TimeManager& t) { return t.GetTimeScale(); }, 1.0f); }

    void set_timeScale(float value)
    {
        // Written so that NaN is refused too.
        if (!(value >= 0.0f && value <= 100.0f))
        {
            ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
            return;
        }
        if (TimeManager* time = GetTimeManagerPtr())
            time->SetTimeScale(value);
    }

    int32_t get_frameCount() { return ReadTime([](const TimeManager& t) { return t.GetFrameCount(); }, int32_t(0)); }
    float get_realtimeSinceStartup() { return ReadTime([](const TimeManager& t) { return t.GetRealtimeSinceStartup(); }, 0.0f); }
}
