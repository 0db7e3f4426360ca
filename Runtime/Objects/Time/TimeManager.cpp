#include "Runtime/Objects/Time/TimeManager.h"
#include <atomic>
#include <cmath>
#include <limits>
#include "Platform/Darwin/MachTime.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

namespace
{
    double MonotonicSeconds() { return MachTimeTicksToSeconds(mach_absolute_time()); }

    std::atomic<RealTimeSource> s_RealTimeSource{nullptr};

    const float kNominalFrameDelta = 0.02f;
    const float kMinimumDelta = 1e-5f;
    const float kSmoothing = 0.2f;
    const float kDefaultMaximumDelta = 1.0f / 3.0f;
    const float kMaximumTimeScale = 100.0f;
}

void SetRealTimeSource(RealTimeSource source) { s_RealTimeSource.store(source, std::memory_order_release); }

double GetSecondsSinceStart()
{
    RealTimeSource source = s_RealTimeSource.load(std::memory_order_acquire);
    return source != nullptr ? source() : MonotonicSeconds();
}

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_FixedTime{}, m_DynamicTime{}, m_ActiveTime{}, m_FirstFrame(true), m_AfterPause(true),
      m_FirstFixedFrame(true), m_FrameCount(0), m_RenderedFrameCount(0), m_CaptureFrameRate(0), m_ZeroTime(0.0), m_StartTime(0.0),
      m_LevelLoadOffset(0.0), m_RealtimeSinceStartup(0.0), m_UnscaledDeltaTime(0.0), m_Frozen(false), m_InFixedStep(false),
      m_TimeScale(1.0f), m_MaximumDeltaTime(1.0f / 3.0f), m_VSyncFrameRate(-1)
{
    m_FixedTime.deltaTime = kNominalFrameDelta;
    ResetTime(IsWorldPlaying);
}

TimeManager::~TimeManager() {}

void TimeManager::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_FixedTime.deltaTime = kNominalFrameDelta;
    m_TimeScale = 1.0f;
    m_MaximumDeltaTime = 1.0f / 3.0f;
}

// Settings read from a file that no clock can run with are refused where they are read: a fixed step
// of zero would never let the fixed clock catch up, and a time scale of zero or NaN stops or poisons
// the frame clock. Each refusal names the file once; the default takes the value's place.
void TimeManager::RefuseUnusableSettings()
{
    auto usable = [](float value) { return std::isfinite(value) && value > 0.0f; };
    auto refuse = [this](const char* what, float value, float used) {
        IPersistentManager* manager = GetIPersistentManager();
        const std::string path = manager != nullptr ? manager->GetPathOfInstanceID(GetInstanceID()) : std::string();
        ErrorStringObject(FormatString("TimeManager: the %s %g read from '%s' is not a positive number; %g is used instead", what,
                                       double(value), PathForLog(path.empty() ? "(no file)" : path).c_str(), double(used))
                              .c_str(),
                          GetInstanceID());
    };
    if (!usable(m_FixedTime.deltaTime))
    {
        refuse("fixed step", m_FixedTime.deltaTime, kNominalFrameDelta);
        m_FixedTime.deltaTime = kNominalFrameDelta;
    }
    if (!usable(m_TimeScale) || m_TimeScale > kMaximumTimeScale)
    {
        refuse("time scale", m_TimeScale, 1.0f);
        m_TimeScale = 1.0f;
    }
    if (!usable(m_MaximumDeltaTime))
    {
        refuse("maximum step", m_MaximumDeltaTime, kDefaultMaximumDelta);
        m_MaximumDeltaTime = kDefaultMaximumDelta;
    }
    // Positive values keep their range, as when a script sets them.
    CheckConsistency();
}

void TimeManager::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    RefuseUnusableSettings();
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;
    m_FixedTime.inverseDeltaTime = 1.0f / m_FixedTime.deltaTime;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    // NaN compares false everywhere; treat it like the lower bound.
    if (!(m_FixedTime.deltaTime >= 1e-4f))
        m_FixedTime.deltaTime = 1e-4f;
    else if (m_FixedTime.deltaTime > 10.0f)
        m_FixedTime.deltaTime = 10.0f;
    if (!(m_MaximumDeltaTime >= m_FixedTime.deltaTime))
        m_MaximumDeltaTime = m_FixedTime.deltaTime;
}

void TimeManager::ResetTime(bool nominalFirstDelta)
{
    m_DynamicTime.currentTime = m_DynamicTime.lastTime = 0.0;
    m_FixedTime.currentTime = m_FixedTime.lastTime = 0.0;
    m_DynamicTime.deltaTime = nominalFirstDelta ? kNominalFrameDelta : 0.0f;
    m_DynamicTime.inverseDeltaTime = nominalFirstDelta ? 1.0f / kNominalFrameDelta : 0.0f;
    m_DynamicTime.smoothDeltaTime = 0.0f;
    m_DynamicTime.smoothingWeight = 0.0f;
    m_ActiveTime = m_DynamicTime;
    m_FixedTime.inverseDeltaTime = 1.0f / m_FixedTime.deltaTime;

    m_FirstFrame = true;
    m_AfterPause = true;
    m_FirstFixedFrame = true;
    m_InFixedStep = false;
    m_FrameCount = 0;
    m_RenderedFrameCount = 0;
    m_CaptureFrameRate = 0;

    m_ZeroTime = m_StartTime = GetSecondsSinceStart();
    m_RealtimeSinceStartup = 0.0;
    m_UnscaledDeltaTime = 0.0;
    m_LevelLoadOffset = 0.0;
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderedFrameCount;
    if (m_Frozen)
        return;

    const double now = GetSecondsSinceStart();
    const double sinceStart = now - m_StartTime;
    m_UnscaledDeltaTime = sinceStart - m_RealtimeSinceStartup;
    m_RealtimeSinceStartup = sinceStart;

    const double current = m_DynamicTime.currentTime;
    const float scale = m_TimeScale;
    double next;
    if (m_CaptureFrameRate >= 1)
        next = current + (1.0 / double(m_CaptureFrameRate)) * double(scale);
    else if (m_FirstFrame)
    {
        m_FirstFrame = false;
        return;
    }
    else if (m_AfterPause)
        next = current + double(scale * kNominalFrameDelta);
    else
    {
        const double elapsed = (now - m_ZeroTime) - current;
        if (elapsed > double(m_MaximumDeltaTime))
            next = current + double(m_MaximumDeltaTime * scale);
        else if (elapsed < double(kMinimumDelta))
            next = current + double(scale * kMinimumDelta);
        else if (std::fabs(scale - 1.0f) <= 1e-6f)
            next = now - m_ZeroTime;
        else
            next = current + double(scale * float(elapsed));
    }

    m_DynamicTime.lastTime = current;
    m_DynamicTime.currentTime = next;
    m_DynamicTime.deltaTime = float(next - current);
    m_DynamicTime.inverseDeltaTime = m_DynamicTime.deltaTime > kMinimumDelta ? 1.0f / m_DynamicTime.deltaTime : 1.0f;

    m_DynamicTime.smoothingWeight = m_DynamicTime.smoothingWeight * (1.0f - kSmoothing) + kSmoothing;
    const float weight = kSmoothing / m_DynamicTime.smoothingWeight;
    m_DynamicTime.smoothDeltaTime = (1.0f - weight) * m_DynamicTime.smoothDeltaTime + weight * m_DynamicTime.deltaTime;

    m_ActiveTime = m_DynamicTime;
    m_InFixedStep = false;
    m_ZeroTime = now - next;

    if (m_AfterPause)
    {
        m_AfterPause = false;
        m_DynamicTime.smoothingWeight = 0.0f;
    }
}

bool TimeManager::StepFixedFrame()
{
    if (m_FixedTime.currentTime + double(m_FixedTime.deltaTime) > m_DynamicTime.currentTime)
    {
        if (!m_FirstFixedFrame)
        {
            m_ActiveTime = m_DynamicTime;
            m_InFixedStep = false;
            return false;
        }
        m_FixedTime.lastTime = m_FixedTime.currentTime;
    }
    else
    {
        m_FixedTime.lastTime = m_FixedTime.currentTime;
        if (!m_FirstFixedFrame)
            m_FixedTime.currentTime += double(m_FixedTime.deltaTime);
    }
    m_ActiveTime = m_FixedTime;
    m_InFixedStep = true;
    m_FirstFixedFrame = false;
    return true;
}

void TimeManager::SetPause(bool paused)
{
    (void)paused;
    m_AfterPause = true;
}

void TimeManager::DidLoadLevel()
{
    m_LevelLoadOffset = -m_DynamicTime.currentTime;
    m_FirstFrame = true;
    m_AfterPause = true;
}

void TimeManager::SetTimeScale(float scale)
{
    if (scale >= 0.0f && scale <= kMaximumTimeScale)
        m_TimeScale = scale;
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

void TimeManager::SetFixedDeltaTime(float delta)
{
    m_FixedTime.deltaTime = delta;
    CheckConsistency();
    m_FixedTime.inverseDeltaTime = 1.0f / m_FixedTime.deltaTime;
}

void TimeManager::SetMaximumDeltaTime(float delta)
{
    m_MaximumDeltaTime = delta;
    CheckConsistency();
}

double TimeManager::GetRealtimeSinceStartup() const { return GetSecondsSinceStart() - m_StartTime; }

TimeManager* GetTimeManagerPtr() { return static_cast<TimeManager*>(GetManagerFromContext(kTimeManager)); }
