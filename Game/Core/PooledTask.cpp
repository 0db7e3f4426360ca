#include "Game/Core/PooledTask.h"
#include <climits>
#include <cmath>
#include "Game/Core/TaskRunner.h"
#include "Platform/ManagedRuntime/ClassLibrary/Threading.h"
#include "ScriptApi/Logging/Debug.h"

using namespace VexelEngine;

ManagedClassRecord PooledTask_Class;
ManagedClassRecord PooledTaskFinishedHandler_Class;

namespace
{
    ManagedClassRecord s_Wrapper_Class;
    ManagedClassRecord s_SubtaskRun_Class;
    ManagedClassRecord s_SingleRun_Class;

    // The three enumerators of a task's run share one layout.
    struct TaskRoutine : ManagedObjectHeader
    {
        PooledTask_Instance* task;
        ManagedObjectHeader* current;
        int32_t state;
    };

    enum WrapperState { kWrapperFirst, kWrapperLoop, kWrapperAfterSubtasks, kWrapperDone };

    // The task's monitor, held for the scope.
    class TaskLock
    {
    public:
        explicit TaskLock(PooledTask_Instance* task) : m_Task(task) { Monitor_Enter(nullptr, task, nullptr); }
        ~TaskLock() { Monitor_Exit(nullptr, m_Task, nullptr); }
        TaskLock(const TaskLock&) = delete;
        TaskLock& operator=(const TaskLock&) = delete;

    private:
        PooledTask_Instance* m_Task;
    };

    PooledTask_Statics* Guarded()
    {
        StaticConstructorGuard(&PooledTask_Class);
        return PooledTaskStatics();
    }

    ManagedList* NewStack()
    {
        auto* stack = static_cast<ManagedList*>(NewManagedObject(&::Stack_Class));
        Stack_ctor(stack, nullptr);
        return stack;
    }

    PooledTask_Instance* NewTask()
    {
        auto* task = static_cast<PooledTask_Instance*>(NewManagedObject(&PooledTask_Class));
        PooledTask_ctor(task, nullptr);
        return task;
    }

    ManagedObjectHeader* NewRoutine(ManagedClassRecord* klass, PooledTask_Instance* task)
    {
        auto* routine = static_cast<TaskRoutine*>(NewManagedObject(klass));
        routine->task = task;
        return routine;
    }

    ManagedObjectHeader* StartOnRunner(ManagedObjectHeader* routine)
    {
        return MonoBehaviour_StartCoroutine(TaskRunner_GetInstance(nullptr, nullptr), routine, nullptr);
    }

    void SetRunning(PooledTask_Instance* task, ManagedBool running)
    {
        TaskLock lock(task);
        task->running = running;
    }

    // One run of a task: a frame's wait, then the coroutine step by step (waiting while paused),
    // then its subtasks; once not running the handlers hear whether it was stopped and the task
    // goes back to the pool.
    ManagedBool Wrapper_MoveNext(TaskRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        PooledTask_Instance* task = self->task;
        NullCheck(task);
        switch (self->state)
        {
            case kWrapperFirst:
                self->state = kWrapperLoop;
                self->current = nullptr;
                return 1;
            case kWrapperAfterSubtasks:
                SetRunning(task, 0);
                self->state = kWrapperLoop;
                break;
            case kWrapperDone:
                return 0;
            default:
                break;
        }
        for (;;)
        {
            ManagedBool running = 0, paused = 0, stopped = 0;
            {
                TaskLock lock(task);
                running = task->running;
                paused = task->paused;
                stopped = task->stopped;
            }
            if (running == 0)
            {
                self->state = kWrapperDone;
                self->current = nullptr;
                if (task->finished != nullptr)
                    InvokeDelegate<void, ManagedBool>(task->finished, stopped);
                PooledTask_ReturnToPool(nullptr, task, nullptr);
                return 0;
            }
            if (paused != 0)
            {
                self->current = nullptr;
                return 1;
            }
            if (InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, task->coroutine) != 0)
            {
                self->current = InterfaceCall<ManagedObjectHeader*>(&IEnumerator_Class, kEnumeratorGetCurrent, task->coroutine);
                return 1;
            }
            if (task->subtasks != nullptr)
            {
                self->state = kWrapperAfterSubtasks;
                self->current = StartOnRunner(NewRoutine(&s_SubtaskRun_Class, task));
                return 1;
            }
            SetRunning(task, 0);
        }
    }

    // The subtasks one after another, the top of the stack first, each waited for.
    ManagedBool SubtaskRun_MoveNext(TaskRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        NullCheck(self->task);
        ManagedList* subtasks = self->task->subtasks;
        if (subtasks == nullptr || Stack_get_Count(subtasks, nullptr) == 0)
        {
            self->current = nullptr;
            return 0;
        }
        auto* subtask = static_cast<PooledTask_Instance*>(Stack_Pop(subtasks, nullptr));
        self->current = StartOnRunner(NewRoutine(&s_SingleRun_Class, subtask));
        return 1;
    }

    // One subtask: running, its wrapper started and waited for.
    ManagedBool SingleRun_MoveNext(TaskRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state != 0)
        {
            self->current = nullptr;
            return 0;
        }
        self->state = 1;
        PooledTask_Instance* subtask = self->task;
        NullCheck(subtask);
        SetRunning(subtask, 1);
        self->current = StartOnRunner(NewRoutine(&s_Wrapper_Class, subtask));
        return 1;
    }

    ManagedObjectHeader* TaskRoutine_get_Current(TaskRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }

    void TaskRoutine_Reset(TaskRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    void FinishedHandler_Invoke(ManagedDelegate* self, ManagedBool stopped, const MethodRecord*) { InvokeDelegate<void, ManagedBool>(self, stopped); }

    // The delay timer's callback, on the timer thread: only the locked stop touches the task.
    void PooledTask_OnDelayElapsed(PooledTask_Instance* self, ManagedObjectHeader*, const MethodRecord*) { PooledTask_StopLocked(self, nullptr); }

    void PooledTask_cctor(void*, const MethodRecord*)
    {
        PooledTask_Statics* statics = PooledTaskStatics();
        statics->poolCapacity = kPooledTaskPoolCapacity;
        statics->pool = NewStack();
    }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_Coroutine[] = {&IEnumerator_Class};
    ManagedClassRecord* const s_CoroutineFlag[] = {&IEnumerator_Class, &::Boolean_Class};
    ManagedClassRecord* const s_Task[] = {&PooledTask_Class};
    ManagedClassRecord* const s_Handler[] = {&PooledTaskFinishedHandler_Class};
    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    ManagedClassRecord* const s_Object[] = {&::Object_Class};
    MethodRecord s_Cctor = MakeMethod<&PooledTask_cctor>(".cctor", kStatic);
    MethodRecord s_OnDelayElapsed = WithParameterClasses(MakeMethod<&PooledTask_OnDelayElapsed>("OnDelayElapsed"), s_Object);
    MethodRecord s_Methods[] = {
        MakeMethod<&PooledTask_ctor>(".ctor"),
        WithParameterClasses(MakeMethod<&PooledTask_ctor_Coroutine>(".ctor"), s_Coroutine),
        WithParameterClasses(MakeMethod<&PooledTask_ctor_AutoStart>(".ctor"), s_CoroutineFlag),
        WithParameterClasses(MakeMethod<&PooledTask_Create>("Create", kStatic, &PooledTask_Class), s_Coroutine),
        WithParameterClasses(MakeMethod<&PooledTask_Create_AutoStart>("Create", kStatic, &PooledTask_Class), s_CoroutineFlag),
        MakeMethod<&PooledTask_Start>("Start"),
        MakeMethod<&PooledTask_Stop>("Stop"),
        MakeMethod<&PooledTask_StopLocked>("StopLocked"),
        MakeMethod<&PooledTask_Pause>("Pause"),
        MakeMethod<&PooledTask_Unpause>("Unpause"),
        MakeMethod<&PooledTask_IsRunning>("IsRunning", 0, &::Boolean_Class),
        MakeMethod<&PooledTask_IsPaused>("IsPaused", 0, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&PooledTask_add_Finished>("add_Finished"), s_Handler),
        WithParameterClasses(MakeMethod<&PooledTask_remove_Finished>("remove_Finished"), s_Handler),
        WithParameterClasses(MakeMethod<&PooledTask_AddSubTask>("AddSubTask"), s_Task),
        WithParameterClasses(MakeMethod<&PooledTask_CreateSubTask>("CreateSubTask", 0, &PooledTask_Class), s_Coroutine),
        WithParameterClasses(MakeMethod<&PooledTask_RemoveSubTask>("RemoveSubTask"), s_Task),
        WithParameterClasses(MakeMethod<&PooledTask_StartDelayTimer>("StartDelayTimer"), s_Float),
        MakeMethod<&PooledTask_TakeFromPool>("TakeFromPool", kStatic, &PooledTask_Class),
        WithParameterClasses(MakeMethod<&PooledTask_ReturnToPool>("ReturnToPool", kStatic), s_Task),
        MakeMethod<&PooledTask_FillPool>("FillPool", kStatic),
    };
    MethodRecord s_HandlerInvoke = WithParameterClasses(MakeMethod<&FinishedHandler_Invoke>("Invoke", kMethodVirtual), s_Bool);
    MethodRecord s_WrapperMoveNext = MakeMethod<&Wrapper_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_SubtaskMoveNext = MakeMethod<&SubtaskRun_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_SingleMoveNext = MakeMethod<&SingleRun_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_GetCurrent = MakeMethod<&TaskRoutine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&TaskRoutine_Reset>("Reset", kMethodVirtual);

    void DefineRoutineClass(ManagedImage* image, ManagedClassRecord& klass, const char* name, MethodRecord& moveNext)
    {
        ManagedClassBuilder(image, klass, "", name, &::Object_Class, sizeof(TaskRoutine))
            .Sealed()
            .Field("task", offsetof(TaskRoutine, task), kTypeClass, &PooledTask_Class, kFieldAttrPrivate)
            .Field("current", offsetof(TaskRoutine, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
            .Field("state", offsetof(TaskRoutine, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, moveNext)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_GetCurrent)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
            .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    }
}

PooledTask_Statics* PooledTaskStatics() { return WidgetKit::StaticsOf<PooledTask_Statics>(PooledTask_Class); }

void PooledTask_ctor(PooledTask_Instance* self, const MethodRecord*) { NullCheck(self); }

void PooledTask_ctor_Coroutine(PooledTask_Instance* self, ManagedObjectHeader* coroutine, const MethodRecord*)
{
    PooledTask_ctor_AutoStart(self, coroutine, 1, nullptr);
}

void PooledTask_ctor_AutoStart(PooledTask_Instance* self, ManagedObjectHeader* coroutine, ManagedBool autoStart, const MethodRecord*)
{
    NullCheck(self);
    self->coroutine = coroutine;
    if (autoStart != 0)
        PooledTask_Start(self, nullptr);
}

PooledTask_Instance* PooledTask_Create(void*, ManagedObjectHeader* coroutine, const MethodRecord*)
{
    return PooledTask_Create_AutoStart(nullptr, coroutine, 1, nullptr);
}

PooledTask_Instance* PooledTask_Create_AutoStart(void*, ManagedObjectHeader* coroutine, ManagedBool autoStart, const MethodRecord*)
{
    PooledTask_Instance* task = PooledTask_TakeFromPool(nullptr, nullptr);
    task->coroutine = coroutine;
    if (autoStart != 0)
        PooledTask_Start(task, nullptr);
    return task;
}

void PooledTask_Start(PooledTask_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    SetRunning(self, 1);
    StartOnRunner(NewRoutine(&s_Wrapper_Class, self));
}

void PooledTask_Stop(PooledTask_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    TaskLock lock(self);
    self->stopped = 1;
    self->running = 0;
    self->paused = 0;
}

void PooledTask_StopLocked(PooledTask_Instance* self, const MethodRecord*) { PooledTask_Stop(self, nullptr); }

void PooledTask_Pause(PooledTask_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    TaskLock lock(self);
    self->paused = 1;
}

void PooledTask_Unpause(PooledTask_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    TaskLock lock(self);
    self->paused = 0;
}

ManagedBool PooledTask_IsRunning(PooledTask_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    TaskLock lock(self);
    return self->running;
}

ManagedBool PooledTask_IsPaused(PooledTask_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    TaskLock lock(self);
    return self->paused;
}

void PooledTask_add_Finished(PooledTask_Instance* self, ManagedDelegate* handler, const MethodRecord*)
{
    NullCheck(self);
    self->finished = DelegateCombine(self->finished, handler);
}

void PooledTask_remove_Finished(PooledTask_Instance* self, ManagedDelegate* handler, const MethodRecord*)
{
    NullCheck(self);
    self->finished = DelegateRemove(self->finished, handler);
}

void PooledTask_AddSubTask(PooledTask_Instance* self, PooledTask_Instance* task, const MethodRecord*)
{
    NullCheck(self);
    if (self->subtasks == nullptr)
        self->subtasks = NewStack();
    Stack_Push(self->subtasks, task, nullptr);
}

PooledTask_Instance* PooledTask_CreateSubTask(PooledTask_Instance* self, ManagedObjectHeader* coroutine, const MethodRecord*)
{
    auto* task = static_cast<PooledTask_Instance*>(NewManagedObject(&PooledTask_Class));
    PooledTask_ctor_AutoStart(task, coroutine, 0, nullptr);
    PooledTask_AddSubTask(self, task, nullptr);
    return task;
}

void PooledTask_RemoveSubTask(PooledTask_Instance* self, PooledTask_Instance* task, const MethodRecord*)
{
    NullCheck(self);
    ManagedList* old = self->subtasks;
    if (old == nullptr || Stack_Contains(old, task, nullptr) == 0)
        return;
    ManagedList* remaining = NewStack();
    // Top to bottom, pushed in that order: the remaining subtasks come out reversed.
    for (int32_t i = old->_size - 1; i >= 0; --i)
    {
        ManagedObjectHeader* entry = List_get_Item<ManagedObjectHeader*>(old, i);
        if (entry != task)
            Stack_Push(remaining, entry, nullptr);
    }
    self->subtasks = remaining;
}

void PooledTask_StartDelayTimer(PooledTask_Instance* self, float seconds, const MethodRecord*)
{
    NullCheck(self);
    const double milliseconds = std::trunc(double(seconds) * 1000.0);
    if (!(milliseconds >= -1.0 && milliseconds <= double(INT32_MAX)))
        RaiseManagedException(GetArgumentOutOfRangeException("The delay must lie between 0 and 2147483.647 seconds.\nParameter name: seconds"));
    ManagedDelegate* callback = NewDelegate(&TimerCallback_Class, self, &s_OnDelayElapsed);
    auto* timer = static_cast<ManagedTimer*>(NewManagedObject(&Timer_Class));
    Timer_ctor(timer, callback, self, int32_t(milliseconds), -1, nullptr);
}

PooledTask_Instance* PooledTask_TakeFromPool(void*, const MethodRecord*)
{
    PooledTask_Statics* statics = Guarded();
    if (Stack_get_Count(statics->pool, nullptr) == 0)
    {
        Debug_LogError(nullptr, Game::Text(kPooledTaskPoolEmptyMessage), nullptr);
        return NewTask();
    }
    auto* task = static_cast<PooledTask_Instance*>(Stack_Pop(statics->pool, nullptr));
    // Nothing of the task's last use carries over: a stop, its handlers or subtasks it never ran.
    {
        TaskLock lock(task);
        task->stopped = 0;
        task->paused = 0;
    }
    task->finished = nullptr;
    task->subtasks = nullptr;
    return task;
}

void PooledTask_ReturnToPool(void*, PooledTask_Instance* task, const MethodRecord*)
{
    PooledTask_Statics* statics = Guarded();
    // Only a pool already holding more than its capacity drops the task: it can reach capacity + 1.
    if (Stack_get_Count(statics->pool, nullptr) > statics->poolCapacity)
        return;
    Stack_Push(statics->pool, task, nullptr);
}

void PooledTask_FillPool(void*, const MethodRecord*)
{
    PooledTask_Statics* statics = Guarded();
    for (int32_t i = 0; i < statics->poolCapacity; ++i)
        Stack_Push(statics->pool, NewTask(), nullptr);
}

void ResetPooledTaskStatics()
{
    StaticConstructorGuard(&PooledTask_Class);
    PooledTask_cctor(nullptr, nullptr);
}

void DefinePooledTaskClasses(ManagedImage* image)
{
    using T = PooledTask_Instance;
    ManagedClassBuilder(image, PooledTaskFinishedHandler_Class, "", "PooledTask/FinishedHandler", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_HandlerInvoke);
    ManagedClassBuilder builder(image, PooledTask_Class, "", "PooledTask", &::Object_Class, sizeof(T));
    builder.Field("running", offsetof(T, running), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("paused", offsetof(T, paused), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("coroutine", offsetof(T, coroutine), kTypeClass, &IEnumerator_Class, kFieldAttrPrivate)
        .Field("stopped", offsetof(T, stopped), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("subtasks", offsetof(T, subtasks), kTypeClass, &::Stack_Class, kFieldAttrPrivate)
        .Field("Finished", offsetof(T, finished), kTypeClass, &PooledTaskFinishedHandler_Class, kFieldAttrPrivate)
        .StaticField("poolCapacity", offsetof(PooledTask_Statics, poolCapacity), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticField("pool", offsetof(PooledTask_Statics, pool), kTypeClass, &::Stack_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(PooledTask_Statics))
        .StaticConstructor(s_Cctor)
        .Method(s_OnDelayElapsed);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    DefineRoutineClass(image, s_Wrapper_Class, "PooledTask/<Run>", s_WrapperMoveNext);
    DefineRoutineClass(image, s_SubtaskRun_Class, "PooledTask/<RunSubtasks>", s_SubtaskMoveNext);
    DefineRoutineClass(image, s_SingleRun_Class, "PooledTask/<RunSubtask>", s_SingleMoveNext);
}
