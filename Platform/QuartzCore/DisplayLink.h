// The display link (CADisplayLink): calls its target on the run loop at every `frameInterval`-th
// refresh of its screen, except while paused. Refreshes fall on the screen's refresh grid of the
// run loop's clock (refresh k at k / rate seconds). Under a frame clock (vexel-player's
// -virtual-clock) every link added to a run loop refreshes at the frame clock's rate instead and
// fires at each refresh whatever its frame interval, so each frame lasts exactly 1 / rate seconds.
#pragma once
#include <cstdint>
#include <functional>
#include "Platform/Foundation/RunLoop.h"

class DisplayLink
{
public:
    typedef std::function<void(DisplayLink&)> Target;

    // The screen is an index into the profile's screens; its refresh rate drives the link.
    explicit DisplayLink(Target target, int screenIndex = 0);
    // The frame clock's rate in frames per second; 0 (the default) gives links their screens'
    // rates and frame intervals. Read when a link is added to its run loop.
    static void SetFrameClockRate(int framesPerSecond);
    static int GetFrameClockRate();
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    void AddToRunLoop(RunLoop& loop);
    // Removes the link from its run loop for good; it never fires again.
    void Invalidate();

    int FrameInterval() const { return m_FrameInterval; }
    // Values below 1 are refused (logged) as the platform does not allow them.
    void SetFrameInterval(int interval);
    bool IsPaused() const { return m_Paused; }
    void SetPaused(bool paused);
    // The refresh time of the last call, and the time between refreshes, in seconds.
    double Timestamp() const { return double(m_Timestamp) * 1e-9; }
    double Duration() const { return 1.0 / double(m_Rate); }
    int RefreshRate() const { return m_Rate; }

private:
    void ScheduleNext();
    void OnRefresh(int64_t refresh);

    Target m_Target;
    RunLoop* m_Loop = nullptr;
    RunLoopTimerId m_Timer = 0;
    int m_Rate = 60;
    int m_FrameInterval = 1;
    // On the frame clock: every refresh fires.
    bool m_FrameClock = false;
    bool m_Paused = false;
    bool m_Invalidated = false;
    int64_t m_NextRefresh = 0;
    int64_t m_RefreshesSinceFire = 0;
    int64_t m_Timestamp = 0;
};
