// The main run loop with its main queue, input sources and timers. In the player it runs on the
// device's monotonic clock (mach_absolute_time) and sleeps until work is due; in tests, and under
// vexel-player's -virtual-clock, that clock is virtual: it moves only when the loop runs a timer or
// a test advances it, so timers fire deterministically and nothing waits on wall time.
//
// One turn of the loop handles, in this order, the input posted before the turn began (system
// events, touches), then the main-queue blocks queued before the turn began, then the timers that
// are due and were scheduled before the turn began, earliest fire date first (ties in scheduling
// order). Work added during a turn runs on a later turn, which is why "perform after a delay of 0"
// runs once the event that asked for it has been fully delivered.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

typedef std::function<void()> RunLoopTask;
typedef uint64_t RunLoopTimerId;

class RunLoop
{
public:
    static RunLoop& Main();

    // Seconds on the loop's clock (virtual clocks start at 0).
    double Now() const;
    int64_t NowNanoseconds() const;

    // A timer that fires `delay` seconds from now and then every `interval` seconds (0: once).
    // A late repeating timer skips the firings it missed, as the platform's timers do.
    RunLoopTimerId AddTimer(double delay, double interval, RunLoopTask task);
    // A one-shot timer at an absolute time of the loop's clock.
    RunLoopTimerId AddTimerAtNanoseconds(int64_t fireTime, RunLoopTask task);
    void InvalidateTimer(RunLoopTimerId timer);
    bool IsTimerValid(RunLoopTimerId timer) const;
    // performSelector:afterDelay: runs the task from a timer, never within the current turn.
    void PerformAfterDelay(double delay, RunLoopTask task) { AddTimer(delay < 0.0 ? 0.0 : delay, 0.0, std::move(task)); }

    // The main queue (dispatch_async to the main queue); any thread may call it.
    void DispatchAsync(RunLoopTask task);
    // An input source signalled (a system event or touch); any thread may call it.
    void PostInput(RunLoopTask task);

    // Runs one turn. With nothing ready it waits for input until `deadline` (seconds on the loop's
    // clock; a past deadline does not wait, and a virtual clock never waits). True when input was
    // handled (acceptInputForMode:beforeDate:).
    bool RunOnce(double deadline);
    // Runs turns until Stop. A virtual clock jumps to the next timer when nothing else is ready; with
    // no work left at all it logs that the loop is idle and returns.
    void Run();
    void Stop();
    bool IsRunning() const { return m_Running; }

    // Virtual clock controls (the device clock's virtual mode, Platform/Darwin/MachTime.h): the
    // loop's time goes on from where it was when the mode changes.
    void UseVirtualClock(bool useVirtual);
    bool IsVirtualClock() const;
    // Runs everything that falls due up to now + seconds, in order, and leaves the clock there.
    void AdvanceBy(double seconds);
    // Runs turns until nothing is ready at the current time; false when work kept re-queueing
    // itself past the turn limit.
    bool RunUntilIdle();
    // Drops every timer, queued block and input, and puts a virtual clock (the loop's time and the
    // device clock) back to 0.
    void Reset();

private:
    struct Timer
    {
        int64_t fireTime;
        int64_t interval;
        uint64_t sequence;
        RunLoopTask task;
    };
    struct Queued
    {
        uint64_t sequence;
        RunLoopTask task;
    };

    RunLoop();
    int64_t NowLocked() const;
    // Moves the virtual device clock so that the loop's time reads `now`.
    void SetVirtualNowLocked(int64_t now);
    RunLoopTimerId AddTimerLocked(int64_t fireTime, int64_t interval, RunLoopTask task);
    // Runs one turn at the current time; returns {anything done, input handled}.
    bool RunTurn(bool* inputHandled);
    bool HasReadyWorkLocked(int64_t now) const;
    // The earliest timer fire time, or INT64_MAX.
    int64_t NextFireTimeLocked() const;

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Running = false;
    bool m_StopRequested = false;
    // The device clock's reading at the loop's time 0.
    int64_t m_RealStart = 0;
    uint64_t m_NextSequence = 1;
    RunLoopTimerId m_NextTimerId = 1;
    std::map<RunLoopTimerId, Timer> m_Timers;
    std::vector<Queued> m_Input;
    std::vector<Queued> m_MainQueue;
};
