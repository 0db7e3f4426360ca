#include "Platform/Foundation/RunLoop.h"
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include "Platform/Darwin/MachTime.h"
#include "Platform/Darwin/SystemLog.h"

namespace
{
    const int64_t kNanosecondsPerSecond = 1000000000;
    // A task that keeps re-posting itself would otherwise spin a virtual loop forever.
    const int kMaxTurnsPerStep = 1000000;

    int64_t SecondsToNanoseconds(double seconds)
    {
        if (!(seconds > 0.0))
            return 0;
        const double value = std::round(seconds * double(kNanosecondsPerSecond));
        return value >= double(INT64_MAX / 2) ? INT64_MAX / 2 : int64_t(value);
    }

    // The device clock: the host's, or the virtual one the loop moves.
    int64_t MonotonicNanoseconds() { return int64_t(mach_absolute_time()); }
}

RunLoop& RunLoop::Main()
{
    // Lives as long as the process, as the platform's main loop does: objects destroyed at exit
    // (the application's delegate and its display link) still invalidate their timers in it.
    static RunLoop* loop = new RunLoop();
    return *loop;
}

RunLoop::RunLoop() : m_RealStart(MonotonicNanoseconds()) {}

int64_t RunLoop::NowLocked() const
{
    return MonotonicNanoseconds() - m_RealStart;
}

void RunLoop::SetVirtualNowLocked(int64_t now)
{
    MachTimeSetVirtualNanoseconds(uint64_t(now + m_RealStart));
}

bool RunLoop::IsVirtualClock() const
{
    return MachTimeIsVirtualClock();
}

int64_t RunLoop::NowNanoseconds() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return NowLocked();
}

double RunLoop::Now() const
{
    return double(NowNanoseconds()) / double(kNanosecondsPerSecond);
}

RunLoopTimerId RunLoop::AddTimerLocked(int64_t fireTime, int64_t interval, RunLoopTask task)
{
    const RunLoopTimerId id = m_NextTimerId++;
    m_Timers.emplace(id, Timer{fireTime, interval, m_NextSequence++, std::move(task)});
    m_Wake.notify_all();
    return id;
}

RunLoopTimerId RunLoop::AddTimer(double delay, double interval, RunLoopTask task)
{
    if (!task)
    {
        SystemLogWrite(3, "RunLoop: a timer needs a task");
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    return AddTimerLocked(NowLocked() + SecondsToNanoseconds(delay), SecondsToNanoseconds(interval), std::move(task));
}

RunLoopTimerId RunLoop::AddTimerAtNanoseconds(int64_t fireTime, RunLoopTask task)
{
    if (!task)
    {
        SystemLogWrite(3, "RunLoop: a timer needs a task");
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    return AddTimerLocked(fireTime, 0, std::move(task));
}

void RunLoop::InvalidateTimer(RunLoopTimerId timer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Timers.erase(timer);
}

bool RunLoop::IsTimerValid(RunLoopTimerId timer) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Timers.count(timer) != 0;
}

void RunLoop::DispatchAsync(RunLoopTask task)
{
    if (!task)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_MainQueue.push_back(Queued{m_NextSequence++, std::move(task)});
    m_Wake.notify_all();
}

void RunLoop::PostInput(RunLoopTask task)
{
    if (!task)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Input.push_back(Queued{m_NextSequence++, std::move(task)});
    m_Wake.notify_all();
}

bool RunLoop::HasReadyWorkLocked(int64_t now) const
{
    return !m_Input.empty() || !m_MainQueue.empty() || NextFireTimeLocked() <= now;
}

int64_t RunLoop::NextFireTimeLocked() const
{
    int64_t next = INT64_MAX;
    for (const auto& entry : m_Timers)
        next = std::min(next, entry.second.fireTime);
    return next;
}

bool RunLoop::RunTurn(bool* inputHandled)
{
    std::vector<Queued> input, blocks;
    uint64_t turnStart = 0;
    int64_t now = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        input.swap(m_Input);
        blocks.swap(m_MainQueue);
        turnStart = m_NextSequence;
        now = NowLocked();
    }
    bool done = !input.empty() || !blocks.empty();
    if (inputHandled != nullptr)
        *inputHandled = !input.empty();
    for (Queued& item : input)
        item.task();
    for (Queued& item : blocks)
        item.task();

    // The timers due at the turn's start, earliest first; each is looked up again before it fires
    // because an earlier task may have invalidated it.
    std::vector<std::pair<std::pair<int64_t, uint64_t>, RunLoopTimerId>> due;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const auto& entry : m_Timers)
            if (entry.second.fireTime <= now && entry.second.sequence < turnStart)
                due.push_back({{entry.second.fireTime, entry.second.sequence}, entry.first});
    }
    std::sort(due.begin(), due.end());
    for (const auto& item : due)
    {
        RunLoopTask task;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            auto found = m_Timers.find(item.second);
            if (found == m_Timers.end())
                continue;
            Timer& timer = found->second;
            if (timer.interval > 0)
            {
                task = timer.task;
                const int64_t current = NowLocked();
                int64_t next = timer.fireTime + timer.interval;
                if (next <= current)
                    next += ((current - next) / timer.interval + 1) * timer.interval;
                timer.fireTime = next;
            }
            else
            {
                task = std::move(timer.task);
                m_Timers.erase(found);
            }
        }
        done = true;
        task();
    }
    return done;
}

bool RunLoop::RunOnce(double deadline)
{
    bool inputHandled = false;
    if (RunTurn(&inputHandled))
        return inputHandled;
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (IsVirtualClock())
        return false;
    const int64_t deadlineTime = SecondsToNanoseconds(deadline);
    while (m_Input.empty() && NowLocked() < deadlineTime)
        m_Wake.wait_for(lock, std::chrono::nanoseconds(deadlineTime - NowLocked()));
    lock.unlock();
    RunTurn(&inputHandled);
    return inputHandled;
}

void RunLoop::Run()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Running)
        {
            SystemLogWrite(3, "RunLoop: Run called while the loop is already running");
            return;
        }
        m_Running = true;
        m_StopRequested = false;
    }
    while (true)
    {
        RunTurn(nullptr);
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_StopRequested)
            break;
        const int64_t now = NowLocked();
        if (HasReadyWorkLocked(now))
            continue;
        const int64_t next = NextFireTimeLocked();
        if (IsVirtualClock())
        {
            if (next == INT64_MAX)
            {
                SystemLogWrite(3, "RunLoop: idle with nothing scheduled on a virtual clock; returning");
                break;
            }
            SetVirtualNowLocked(next);
            continue;
        }
        if (next == INT64_MAX)
            m_Wake.wait(lock);
        else
            m_Wake.wait_for(lock, std::chrono::nanoseconds(next - now));
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Running = false;
    m_StopRequested = false;
}

void RunLoop::Stop()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_StopRequested = true;
    m_Wake.notify_all();
}

void RunLoop::UseVirtualClock(bool useVirtual)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (useVirtual == IsVirtualClock())
        return;
    // The loop's time goes on from where it was: the virtual clock stops at the host's reading,
    // and the host clock coming back is offset by the virtual time that passed.
    const int64_t now = NowLocked();
    MachTimeUseVirtualClock(useVirtual);
    if (!useVirtual)
        m_RealStart = MonotonicNanoseconds() - now;
}

bool RunLoop::RunUntilIdle()
{
    for (int turn = 0; turn < kMaxTurnsPerStep; ++turn)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (!HasReadyWorkLocked(NowLocked()))
                return true;
        }
        RunTurn(nullptr);
    }
    SystemLogWrite(3, "RunLoop: work keeps re-queueing itself; stopped after the turn limit");
    return false;
}

void RunLoop::AdvanceBy(double seconds)
{
    int64_t target = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!IsVirtualClock())
        {
            SystemLogWrite(3, "RunLoop: AdvanceBy needs the virtual clock");
            return;
        }
        target = NowLocked() + SecondsToNanoseconds(seconds);
    }
    while (true)
    {
        const bool idle = RunUntilIdle();
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!idle)
            return;
        const int64_t next = NextFireTimeLocked();
        if (next > target)
        {
            SetVirtualNowLocked(target);
            break;
        }
        SetVirtualNowLocked(std::max(NowLocked(), next));
    }
    RunUntilIdle();
}

void RunLoop::Reset()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Timers.clear();
    m_Input.clear();
    m_MainQueue.clear();
    // A virtual clock starts again at 0, and the device clock with it.
    if (IsVirtualClock())
    {
        m_RealStart = 0;
        SetVirtualNowLocked(0);
    }
    m_StopRequested = false;
}
