#include "Platform/ManagedRuntime/ClassLibrary/Threading.h"
#include <time.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Threads/Thread.h"

ManagedClassRecord Monitor_Class;
ManagedClassRecord Timer_Class;
ManagedClassRecord TimerCallback_Class;

namespace
{
    ManagedObjectHeader* LockObject(ManagedObjectHeader* object)
    {
        if (object == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: obj"));
        return object;
    }

    // One scheduled run of a timer. The timer is held through a strong handle until the entry is
    // handled, so that it, its callback and its state live until then.
    struct TimerEntry
    {
        uint32_t timer;
        int64_t due;
        bool cancelled;
        TimerEntry* next;
    };

    int64_t MonotonicMilliseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }

    // The worker thread and the entries it serves, earliest first. Everything is guarded by lock.
    struct TimerScheduler
    {
        std::mutex lock;
        std::condition_variable wake;  // a new entry, a moved clock, or the stop
        std::condition_variable idle;  // an entry was handled
        TimerEntry* pending = nullptr;
        Thread* thread = nullptr;
        bool stopping = false;
        bool running = false;  // a callback runs
        TimerClock clock = nullptr;

        int64_t Now() const { return clock != nullptr ? clock() : MonotonicMilliseconds(); }
    };

    // Lives for the process: a timer thread may outlast every caller.
    TimerScheduler& Scheduler()
    {
        static TimerScheduler* scheduler = new (VEXEL_MALLOC(kMemMono, sizeof(TimerScheduler))) TimerScheduler();
        return *scheduler;
    }

    // The entry of a timer: found by its handle's target (a timer has at most one pending entry).
    TimerEntry* FindEntry(TimerScheduler& scheduler, ManagedTimer* timer)
    {
        for (TimerEntry* entry = scheduler.pending; entry != nullptr; entry = entry->next)
            if (!entry->cancelled && GCHandleGetTarget(entry->timer) == timer)
                return entry;
        return nullptr;
    }

    void RunCallback(ManagedTimer* timer)
    {
        try
        {
            InvokeDelegate<void, ManagedObjectHeader*>(timer->callback, timer->state);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            // Nothing waits for a timer's callback: its exception is one that nothing caught.
            ManagedRuntimeInternal::ReportUnhandledException(wrapper.exception);
        }
    }

    void* TimerThreadMain(void*)
    {
        ManagedThread* attached = ManagedThreadAttach();
        TimerScheduler& scheduler = Scheduler();
        std::unique_lock<std::mutex> hold(scheduler.lock);
        while (!scheduler.stopping)
        {
            TimerEntry* entry = scheduler.pending;
            if (entry == nullptr)
            {
                scheduler.wake.wait(hold);
                continue;
            }
            const int64_t now = scheduler.Now();
            if (!entry->cancelled && entry->due > now)
            {
                if (scheduler.clock != nullptr)
                    scheduler.wake.wait(hold);
                else
                    scheduler.wake.wait_for(hold, std::chrono::milliseconds(entry->due - now));
                continue;
            }
            scheduler.pending = entry->next;
            if (!entry->cancelled)
            {
                scheduler.running = true;
                ManagedTimer* timer = static_cast<ManagedTimer*>(GCHandleGetTarget(entry->timer));
                hold.unlock();
                RunCallback(timer);
                hold.lock();
                scheduler.running = false;
            }
            GCHandleFree(entry->timer);
            VEXEL_FREE(kMemMono, entry);
            scheduler.idle.notify_all();
        }
        hold.unlock();
        ManagedThreadDetach(attached);
        return nullptr;
    }

    // Called with the lock held.
    void Schedule(TimerScheduler& scheduler, ManagedTimer* timer, int32_t dueTime)
    {
        if (TimerEntry* old = FindEntry(scheduler, timer))
            old->cancelled = true;
        if (dueTime < 0)
            return;
        auto* entry = static_cast<TimerEntry*>(VEXEL_MALLOC(kMemMono, sizeof(TimerEntry)));
        *entry = TimerEntry{GCHandleNew(timer, false), scheduler.Now() + dueTime, false, nullptr};
        TimerEntry** link = &scheduler.pending;
        while (*link != nullptr && (*link)->due <= entry->due)
            link = &(*link)->next;
        entry->next = *link;
        *link = entry;
        if (scheduler.thread == nullptr)
        {
            scheduler.stopping = false;
            scheduler.thread = VexelNewWithLabel<Thread>(kMemMono, __FILE__, __LINE__);
            scheduler.thread->SetName("Managed Timer");
            scheduler.thread->Run(&TimerThreadMain, nullptr);
        }
        scheduler.wake.notify_all();
    }

    void CheckTimes(int32_t dueTime, int32_t period)
    {
        if (dueTime < -1)
            RaiseManagedException(GetArgumentOutOfRangeException("Number must be either non-negative and less than or equal to Int32.MaxValue or -1.\nParameter name: dueTime"));
        if (period != -1 && period != 0)
            RaiseManagedException(GetNotSupportedException("Timers here are one-shot: the period must be -1 or 0."));
    }
}

void Monitor_Enter(void*, ManagedObjectHeader* object, const MethodRecord*) { MonitorEnter(LockObject(object)); }

void Monitor_Enter_LockTaken(void*, ManagedObjectHeader* object, ManagedBool* lockTaken, const MethodRecord*)
{
    NullCheck(lockTaken);
    if (*lockTaken != 0)
        RaiseManagedException(GetArgumentException("The lockTaken argument must be set to false before calling this method.\nParameter name: lockTaken"));
    MonitorEnter(LockObject(object));
    *lockTaken = 1;
}

ManagedBool Monitor_TryEnter(void*, ManagedObjectHeader* object, const MethodRecord*) { return MonitorTryEnter(LockObject(object)) ? 1 : 0; }
void Monitor_Exit(void*, ManagedObjectHeader* object, const MethodRecord*) { MonitorExit(LockObject(object)); }

ManagedBool Monitor_Wait(void*, ManagedObjectHeader* object, const MethodRecord*)
{
    MonitorWait(LockObject(object));
    return 1;
}

void Monitor_Pulse(void*, ManagedObjectHeader* object, const MethodRecord*) { MonitorPulse(LockObject(object)); }
void Monitor_PulseAll(void*, ManagedObjectHeader* object, const MethodRecord*) { MonitorPulseAll(LockObject(object)); }

void Timer_ctor(ManagedTimer* self, ManagedDelegate* callback, ManagedObjectHeader* state, int32_t dueTime, int32_t period, const MethodRecord*)
{
    NullCheck(self);
    if (callback == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: callback"));
    CheckTimes(dueTime, period);
    self->callback = callback;
    self->state = state;
    TimerScheduler& scheduler = Scheduler();
    std::lock_guard<std::mutex> hold(scheduler.lock);
    Schedule(scheduler, self, dueTime);
}

ManagedBool Timer_Change(ManagedTimer* self, int32_t dueTime, int32_t period, const MethodRecord*)
{
    NullCheck(self);
    CheckTimes(dueTime, period);
    TimerScheduler& scheduler = Scheduler();
    std::lock_guard<std::mutex> hold(scheduler.lock);
    if (self->disposed != 0)
        return 0;
    Schedule(scheduler, self, dueTime);
    return 1;
}

void Timer_Dispose(ManagedTimer* self, const MethodRecord*)
{
    NullCheck(self);
    TimerScheduler& scheduler = Scheduler();
    std::lock_guard<std::mutex> hold(scheduler.lock);
    self->disposed = 1;
    if (TimerEntry* entry = FindEntry(scheduler, self))
        entry->cancelled = true;
    scheduler.wake.notify_all();
}

void TimerCallback_Invoke(ManagedDelegate* self, ManagedObjectHeader* state, const MethodRecord*)
{
    InvokeDelegate<void, ManagedObjectHeader*>(self, state);
}

void SetTimerClock(TimerClock clock)
{
    TimerScheduler& scheduler = Scheduler();
    std::lock_guard<std::mutex> hold(scheduler.lock);
    scheduler.clock = clock;
    scheduler.wake.notify_all();
}

void TimerClockAdvanced()
{
    TimerScheduler& scheduler = Scheduler();
    std::lock_guard<std::mutex> hold(scheduler.lock);
    scheduler.wake.notify_all();
}

void WaitForDueTimers()
{
    TimerScheduler& scheduler = Scheduler();
    std::unique_lock<std::mutex> hold(scheduler.lock);
    scheduler.idle.wait(hold, [&] {
        const TimerEntry* first = scheduler.pending;
        const bool due = first != nullptr && (first->cancelled || first->due <= scheduler.Now());
        return scheduler.thread == nullptr || (!due && !scheduler.running);
    });
}

void StopTimerThread()
{
    TimerScheduler& scheduler = Scheduler();
    Thread* thread = nullptr;
    {
        std::lock_guard<std::mutex> hold(scheduler.lock);
        thread = scheduler.thread;
        scheduler.thread = nullptr;
        scheduler.stopping = true;
        scheduler.wake.notify_all();
    }
    if (thread == nullptr)
        return;
    thread->WaitForExit();
    VexelDeleteWithLabel(thread, kMemMono);
    std::lock_guard<std::mutex> hold(scheduler.lock);
    while (TimerEntry* entry = scheduler.pending)
    {
        scheduler.pending = entry->next;
        GCHandleFree(entry->timer);
        VEXEL_FREE(kMemMono, entry);
    }
    scheduler.idle.notify_all();
}

namespace
{
    constexpr uint32_t kStatic = kMethodStatic;
    MethodRecord s_MonitorMethods[] = {
        MakeMethod<&Monitor_Enter>("Enter", kStatic),
        MakeMethod<&Monitor_Enter_LockTaken>("Enter", kStatic),
        MakeMethod<&Monitor_TryEnter>("TryEnter", kStatic, &Boolean_Class),
        MakeMethod<&Monitor_Exit>("Exit", kStatic),
        MakeMethod<&Monitor_Wait>("Wait", kStatic, &Boolean_Class),
        MakeMethod<&Monitor_Pulse>("Pulse", kStatic),
        MakeMethod<&Monitor_PulseAll>("PulseAll", kStatic),
    };
    MethodRecord s_TimerCtor = MakeMethod<&Timer_ctor>(".ctor");
    MethodRecord s_TimerChange = MakeMethod<&Timer_Change>("Change", 0, &Boolean_Class);
    MethodRecord s_TimerDispose = MakeMethod<&Timer_Dispose>("Dispose", kMethodVirtual);
    MethodRecord s_CallbackInvoke = MakeMethod<&TimerCallback_Invoke>("Invoke", kMethodVirtual);
}

void DefineThreadingClasses(ManagedImage* image)
{
    ManagedClassBuilder monitor(image, Monitor_Class, "System.Threading", "Monitor", &Object_Class, sizeof(ManagedObjectHeader));
    monitor.Abstract().Sealed();
    for (MethodRecord& method : s_MonitorMethods)
        monitor.Method(method);
    ManagedClassBuilder(image, TimerCallback_Class, "System.Threading", "TimerCallback", &MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_CallbackInvoke);
    ManagedClassBuilder(image, Timer_Class, "System.Threading", "Timer", &Object_Class, sizeof(ManagedTimer))
        .Sealed()
        .Field("callback", offsetof(ManagedTimer, callback), kTypeClass, &TimerCallback_Class, kFieldAttrPrivate)
        .Field("state", offsetof(ManagedTimer, state), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Field("disposed", offsetof(ManagedTimer, disposed), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate)
        .Method(s_TimerCtor)
        .Method(s_TimerChange)
        .Virtual(kObjectVirtualSlotCount, s_TimerDispose)
        .Implements(&IDisposable_Class, kObjectVirtualSlotCount);
}
