// System.Threading's Monitor (the script lock statement, Wait and Pulse over the runtime's object
// monitors) and the one-shot Timer with its TimerCallback. Timers are served by one worker thread
// of the class library, attached to the collector and started with the first timer: at its due
// time a timer's callback runs there once, with its state. A timer disposed before it is due never
// runs. The timer clock is a seam: the monotonic clock by default, or one a test sets and moves.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

extern ManagedClassRecord Monitor_Class;
extern ManagedClassRecord Timer_Class;
extern ManagedClassRecord TimerCallback_Class;

struct ManagedTimer : ManagedObjectHeader
{
    ManagedDelegate* callback;  // TimerCallback
    ManagedObjectHeader* state;
    ManagedBool disposed;
};

// Monitor.Enter, Enter(object, ref bool lockTaken), TryEnter, Exit, Wait, Pulse and PulseAll: a
// null object raises ArgumentNullException; Exit, Wait and the pulses on a monitor the thread does
// not own InvalidOperationException, as the runtime's monitors raise.
void Monitor_Enter(void*, ManagedObjectHeader* object, const MethodRecord* method);
void Monitor_Enter_LockTaken(void*, ManagedObjectHeader* object, ManagedBool* lockTaken, const MethodRecord* method);
ManagedBool Monitor_TryEnter(void*, ManagedObjectHeader* object, const MethodRecord* method);
void Monitor_Exit(void*, ManagedObjectHeader* object, const MethodRecord* method);
ManagedBool Monitor_Wait(void*, ManagedObjectHeader* object, const MethodRecord* method);
void Monitor_Pulse(void*, ManagedObjectHeader* object, const MethodRecord* method);
void Monitor_PulseAll(void*, ManagedObjectHeader* object, const MethodRecord* method);

// Timer(callback, state, dueTime, period) in milliseconds: a null callback raises
// ArgumentNullException, a due time below -1 ArgumentOutOfRangeException; a due time of -1 never
// fires; period -1 or 0 (one shot) only, a repeating period raises NotSupportedException.
void Timer_ctor(ManagedTimer* self, ManagedDelegate* callback, ManagedObjectHeader* state, int32_t dueTime, int32_t period, const MethodRecord* method);
// Change(dueTime, period): schedules the timer anew from now; false once disposed.
ManagedBool Timer_Change(ManagedTimer* self, int32_t dueTime, int32_t period, const MethodRecord* method);
// Dispose: the timer is not due any more (a callback already running goes on).
void Timer_Dispose(ManagedTimer* self, const MethodRecord* method);
void TimerCallback_Invoke(ManagedDelegate* self, ManagedObjectHeader* state, const MethodRecord* method);

// The timer clock in milliseconds; null restores the monotonic clock. After moving a clock of its
// own a test calls TimerClockAdvanced, then WaitForDueTimers, which returns once every timer due at
// the clock's time has run (or was dropped) and no callback is running.
using TimerClock = int64_t (*)();
void SetTimerClock(TimerClock clock);
void TimerClockAdvanced();
void WaitForDueTimers();
// Stops the worker thread (run by the runtime's shutdown); pending timers are dropped.
void StopTimerThread();

void DefineThreadingClasses(ManagedImage* image);
