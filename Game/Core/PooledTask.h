// PooledTask: a coroutine that can be started, paused, resumed and stopped from outside, with
// subtasks that run after it (the last pushed first) and a Finished event told whether the task
// was stopped. Tasks run as coroutines of the shared TaskRunner and go back to a static pool when
// they end; a task taken again from the pool starts clean (not stopped, no handlers, no
// subtasks). Everything runs on the main thread except the delay timer's callback, which stops
// its task on the class library's timer thread: every access to the three flags holds the task's
// monitor.
#pragma once
#include "Game/GameScript.h"

constexpr int32_t kPooledTaskPoolCapacity = 7000;
constexpr const char* kPooledTaskPoolEmptyMessage = "PooledTask: the task pool is empty; a new task is made.";

struct PooledTask_Instance : ManagedObjectHeader
{
    ManagedBool running;
    ManagedBool paused;
    ManagedObjectHeader* coroutine;  // IEnumerator
    ManagedBool stopped;
    ManagedList* subtasks;    // Stack of PooledTask, made by the first AddSubTask
    ManagedDelegate* finished;  // PooledTask/FinishedHandler (bool stopped)
};

struct PooledTask_Statics
{
    int32_t poolCapacity;
    ManagedList* pool;  // Stack of PooledTask
};

extern ManagedClassRecord PooledTask_Class;
extern ManagedClassRecord PooledTaskFinishedHandler_Class;

PooledTask_Statics* PooledTaskStatics();

void PooledTask_ctor(PooledTask_Instance* self, const MethodRecord* method);
// Stores the coroutine and starts the task (only when autoStart, for the second form).
void PooledTask_ctor_Coroutine(PooledTask_Instance* self, ManagedObjectHeader* coroutine, const MethodRecord* method);
void PooledTask_ctor_AutoStart(PooledTask_Instance* self, ManagedObjectHeader* coroutine, ManagedBool autoStart, const MethodRecord* method);
// A task from the pool with the coroutine, started (only when autoStart, for the second form).
PooledTask_Instance* PooledTask_Create(void*, ManagedObjectHeader* coroutine, const MethodRecord* method);
PooledTask_Instance* PooledTask_Create_AutoStart(void*, ManagedObjectHeader* coroutine, ManagedBool autoStart, const MethodRecord* method);

// running = true; its coroutine starts on the runner and first waits a frame.
void PooledTask_Start(PooledTask_Instance* self, const MethodRecord* method);
// stopped, not running, not paused: the task ends at its next resumption. StopLocked is the
// delay timer's form (the same, under the task's monitor, as every flag access is).
void PooledTask_Stop(PooledTask_Instance* self, const MethodRecord* method);
void PooledTask_StopLocked(PooledTask_Instance* self, const MethodRecord* method);
void PooledTask_Pause(PooledTask_Instance* self, const MethodRecord* method);
void PooledTask_Unpause(PooledTask_Instance* self, const MethodRecord* method);
ManagedBool PooledTask_IsRunning(PooledTask_Instance* self, const MethodRecord* method);
ManagedBool PooledTask_IsPaused(PooledTask_Instance* self, const MethodRecord* method);
void PooledTask_add_Finished(PooledTask_Instance* self, ManagedDelegate* handler, const MethodRecord* method);
void PooledTask_remove_Finished(PooledTask_Instance* self, ManagedDelegate* handler, const MethodRecord* method);

void PooledTask_AddSubTask(PooledTask_Instance* self, PooledTask_Instance* task, const MethodRecord* method);
// A new task (not pooled, not started) for the coroutine, added as a subtask.
PooledTask_Instance* PooledTask_CreateSubTask(PooledTask_Instance* self, ManagedObjectHeader* coroutine, const MethodRecord* method);
// Without the task; the subtasks left keep running in the reverse of their former order.
void PooledTask_RemoveSubTask(PooledTask_Instance* self, PooledTask_Instance* task, const MethodRecord* method);
// A one-shot timer of the class library that stops the task after the seconds (whole
// milliseconds, truncated). A time outside the timer's range raises ArgumentOutOfRangeException.
void PooledTask_StartDelayTimer(PooledTask_Instance* self, float seconds, const MethodRecord* method);

// A pooled task, or a new one after logging kPooledTaskPoolEmptyMessage as an error.
PooledTask_Instance* PooledTask_TakeFromPool(void*, const MethodRecord* method);
// Back to the pool unless it already holds more than its capacity (so it can reach 7001); otherwise dropped.
void PooledTask_ReturnToPool(void*, PooledTask_Instance* task, const MethodRecord* method);
// Pushes the capacity's worth of new tasks.
void PooledTask_FillPool(void*, const MethodRecord* method);

// A fresh run's statics: the capacity and an empty pool.
void ResetPooledTaskStatics();

void DefinePooledTaskClasses(ManagedImage* image);
