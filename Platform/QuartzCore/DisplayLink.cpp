#include "Platform/QuartzCore/DisplayLink.h"
#include <atomic>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Darwin/SystemLog.h"

namespace
{
    int64_t RefreshTime(int64_t refresh, int rate) { return refresh * 1000000000 / rate; }

    std::atomic<int> s_FrameClockRate{0};
}

void DisplayLink::SetFrameClockRate(int framesPerSecond) { s_FrameClockRate.store(framesPerSecond > 0 ? framesPerSecond : 0, std::memory_order_relaxed); }
int DisplayLink::GetFrameClockRate() { return s_FrameClockRate.load(std::memory_order_relaxed); }

DisplayLink::DisplayLink(Target target, int screenIndex) : m_Target(std::move(target))
{
    const std::vector<DeviceScreen>& screens = GetDeviceProfile().screens;
    if (screenIndex >= 0 && size_t(screenIndex) < screens.size() && screens[size_t(screenIndex)].maximumFramesPerSecond > 0)
        m_Rate = screens[size_t(screenIndex)].maximumFramesPerSecond;
}

DisplayLink::~DisplayLink()
{
    Invalidate();
}

void DisplayLink::AddToRunLoop(RunLoop& loop)
{
    if (m_Invalidated || m_Loop != nullptr)
    {
        SystemLogWrite(3, "DisplayLink: a link can be added to one run loop once, before it is invalidated");
        return;
    }
    m_Loop = &loop;
    if (const int frameRate = GetFrameClockRate())
    {
        m_Rate = frameRate;
        m_FrameClock = true;
    }
    // The first refresh strictly after now. Refresh times are rounded down to the nanosecond, so a
    // link added at a refresh's own time would find that refresh again by division alone.
    const int64_t now = loop.NowNanoseconds();
    m_NextRefresh = now * m_Rate / 1000000000 + 1;
    while (RefreshTime(m_NextRefresh, m_Rate) <= now)
        ++m_NextRefresh;
    ScheduleNext();
}

void DisplayLink::ScheduleNext()
{
    const int64_t refresh = m_NextRefresh;
    m_Timer = m_Loop->AddTimerAtNanoseconds(RefreshTime(refresh, m_Rate), [this, refresh] { OnRefresh(refresh); });
}

void DisplayLink::OnRefresh(int64_t refresh)
{
    m_NextRefresh = refresh + 1;
    ScheduleNext();
    if (m_Paused)
        return;
    if (!m_FrameClock && ++m_RefreshesSinceFire < m_FrameInterval)
        return;
    m_RefreshesSinceFire = 0;
    m_Timestamp = RefreshTime(refresh, m_Rate);
    if (m_Target)
        m_Target(*this);
}

void DisplayLink::Invalidate()
{
    if (m_Loop != nullptr && m_Timer != 0)
        m_Loop->InvalidateTimer(m_Timer);
    m_Timer = 0;
    m_Invalidated = true;
}

void DisplayLink::SetFrameInterval(int interval)
{
    if (interval < 1)
    {
        SystemLogWrite(3, "DisplayLink: frameInterval must be 1 or more; value ignored");
        return;
    }
    m_FrameInterval = interval;
}

void DisplayLink::SetPaused(bool paused)
{
    // After a pause the count starts again, so the first frame comes a full interval later.
    if (m_Paused && !paused)
        m_RefreshesSinceFire = 0;
    m_Paused = paused;
}
