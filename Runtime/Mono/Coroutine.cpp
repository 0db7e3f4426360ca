#include "Runtime/Serialization/WWW/WWW.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/DelayedCall/DelayedCallManager.h"
#include "Runtime/Objects/Lifetime/AsyncOperation.h"

namespace
{
    enum
    {
        kWaitForNextFrameMode = DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame,
        kWaitForFixedUpdateMode = DelayedCallManager::kRunFixedFrameRate,
        kWaitForEndOfFrameMode = DelayedCallManager::kEndOfFrame
    };

    // The fields of the managed yield instructions.
    struct WaitForSecondsLayout : ManagedObjectHeader
    {
        float seconds;
    };
    static_assert(offsetof(WaitForSecondsLayout, seconds) == 16);

    // The last holder frees the record: the release orders every write of the other holders
    // before the delete.
    void LetGo(Coroutine* coroutine)
    {
        if (coroutine->holders.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        VEXEL_ASSERT(coroutine->done && !coroutine->IsInList());
        VEXEL_DELETE(coroutine, kMemMono);
    }

    InstanceID OwnerID(const Coroutine* coroutine)
    {
        return coroutine->owner != nullptr ? coroutine->owner->GetInstanceID() : 0;
    }

    // Schedules the next step with a reference that the caller already raised.
    void ScheduleRaised(Coroutine* coroutine, int mode, float delay)
    {
        DelayedCallManager* calls = GetDelayedCallManagerPtr();
        if (calls == nullptr || coroutine->owner == nullptr)
        {
            Coroutine::Release(coroutine);
            return;
        }
        calls->CallDelayed(&Coroutine::Continue, coroutine->owner->GetInstanceID(), coroutine, &Coroutine::Release, mode, delay);
    }

    void Schedule(Coroutine* coroutine, int mode, float delay)
    {
        ++coroutine->refCount;
        ScheduleRaised(coroutine, mode, delay);
    }

    bool Derives(ScriptingClassPtr klass, ScriptingClassPtr base)
    {
        return base != nullptr && ScriptingClassIsSubclassOf(klass, base);
    }

    void UnbindAsyncOperation(AsyncOperation* operation)
    {
        operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
    }

    void HandleYield(Coroutine* coroutine, ScriptingObject value)
    {
        const CommonScriptingClasses& common = GetCommonScriptingClasses();
        const BuiltinScriptingClasses& builtin = GetBuiltinScriptingClasses();
        ScriptingClassPtr klass = ScriptingObjectGetClass(value);
        if (Derives(klass, common.waitForSeconds))
        {
            Schedule(coroutine, kWaitForNextFrameMode, static_cast<WaitForSecondsLayout*>(value)->seconds);
            return;
        }
        if (Derives(klass, common.waitForFixedUpdate))
        {
            Schedule(coroutine, kWaitForFixedUpdateMode, 0.0f);
            return;
        }
        if (Derives(klass, common.waitForEndOfFrame))
        {
            Schedule(coroutine, kWaitForEndOfFrameMode, -1.0f);
            return;
        }
        if (Derives(klass, builtin.iEnumerator))
        {
            // The wait reference; it schedules the next frame when the nested one ends at once.
            ++coroutine->refCount;
            Coroutine* nested = coroutine->owner->CreateCoroutine(value, nullptr);
            if (nested != nullptr)
            {
                nested->waiter = coroutine;
                coroutine->waitingOn = nested;
            }
            else
                ScheduleRaised(coroutine, kWaitForNextFrameMode, 0.0f);
            return;
        }
        if (Derives(klass, common.coroutine))
        {
            Coroutine* other = CoroutineFromManaged(value);
            if (other == nullptr || other->done)
            {
                Coroutine::Continue(coroutine->owner, coroutine);
                return;
            }
            if (other->waiter != nullptr)
            {
                VEXEL_LOG_AT("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for another coroutine!",
                             kLogModeLog, OwnerID(coroutine));
                return;
            }
            ++coroutine->refCount;
            other->waiter = coroutine;
            coroutine->waitingOn = other;
            return;
        }
        if (Derives(klass, common.wWW))
        {
            // The download resumes the coroutine once it is done; a disposed download (no native
            // object) ends the coroutine without resuming it.
            WWW* download = static_cast<WWW*>(static_cast<ScriptingNativeRecordWrapper*>(value)->nativeRecord);
            if (download == nullptr)
                return;
            ++coroutine->refCount;
            download->CallWhenDone(&Coroutine::Continue, coroutine->owner, coroutine, &Coroutine::Release);
            return;
        }
        if (Derives(klass, common.asyncOperation))
        {
            ++coroutine->refCount;
            AsyncOperation* operation = static_cast<AsyncOperation*>(static_cast<ScriptingNativeRecordWrapper*>(value)->nativeRecord);
            if (operation != nullptr && !operation->IsDone())
            {
                if (operation->HasCoroutineCallback())
                {
                    ErrorString("This asynchronous operation is already being yielded from another coroutine. An asynchronous operation can only be yielded once.");
                    ScheduleRaised(coroutine, kWaitForNextFrameMode, 0.0f);
                    return;
                }
                operation->SetCoroutineCallback(&Coroutine::Continue, coroutine->owner, coroutine, &Coroutine::Release);
                operation->Retain();
                if (coroutine->asyncOperation != nullptr)
                    coroutine->asyncOperation->Release();
                coroutine->asyncOperation = operation;
                return;
            }
            ScheduleRaised(coroutine, kWaitForNextFrameMode, 0.0f);
            return;
        }
        Schedule(coroutine, kWaitForNextFrameMode, 0.0f);
    }
}

void Coroutine::Run(Coroutine* coroutine)
{
    ++coroutine->refCount;
    ScriptingObject enumerator = coroutine->GetEnumerator();
    const InstanceID ownerID = OwnerID(coroutine);

    ManagedBool hasNext = 0;
    ScriptingExceptionPtr exception = nullptr;
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (common.setupCoroutine_InvokeMoveNext != nullptr)
    {
        ScriptingInvocation invocation(common.setupCoroutine_InvokeMoveNext);
        invocation.Arguments().AddObject(enumerator);
        invocation.Arguments().AddStruct(&hasNext);
        invocation.objectInstanceIDContextForException = ownerID;
        invocation.Invoke(&exception);
    }
    else
    {
        ScriptingInvocationNoArgs invocation(coroutine->moveNext);
        invocation.object = enumerator;
        invocation.objectInstanceIDContextForException = ownerID;
        hasNext = invocation.InvokeBoolean(&exception) ? 1 : 0;
    }

    const int32_t before = coroutine->refCount;
    Release(coroutine);
    if (before == 1 || exception != nullptr)
        return;

    if (hasNext == 0)
    {
        if (Coroutine* waiter = coroutine->waiter)
        {
            coroutine->waiter = nullptr;
            waiter->waitingOn = nullptr;
            if (waiter->owner != nullptr)
                Run(waiter);
            Release(waiter);
        }
        return;
    }
    if (coroutine->owner == nullptr)
        return;

    ScriptingInvocationNoArgs current(coroutine->current);
    current.object = enumerator;
    current.objectInstanceIDContextForException = ownerID;
    ScriptingObject value = current.Invoke(&exception);
    if (exception != nullptr || coroutine->owner == nullptr)
        return;
    if (value == nullptr)
        Schedule(coroutine, kWaitForNextFrameMode, 0.0f);
    else
        HandleYield(coroutine, value);
}

void Coroutine::Continue(Object* behaviour, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (coroutine->owner != nullptr && static_cast<Object*>(coroutine->owner) == behaviour)
        Run(coroutine);
    else
        ErrorString("Coroutine continue failure");
}

void Coroutine::Release(void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    VEXEL_ASSERT(coroutine->refCount > 0);
    if (--coroutine->refCount > 0)
        return;
    // A stop through a handle holds and releases a finished record again: it was cleaned up, and
    // the engine let go of it, the first time.
    if (coroutine->done)
        return;
    coroutine->done = true;
    if (Coroutine* waiter = coroutine->waiter)
    {
        coroutine->waiter = nullptr;
        waiter->waitingOn = nullptr;
        Release(waiter);
    }
    if (Coroutine* other = coroutine->waitingOn)
    {
        other->waiter = nullptr;
        coroutine->waitingOn = nullptr;
    }
    coroutine->listNode.Unlink();
    if (AsyncOperation* operation = coroutine->asyncOperation)
    {
        coroutine->asyncOperation = nullptr;
        // A bound callback would hold a reference, so none can be bound to this record here.
        operation->Release();
    }
    if (coroutine->enumeratorHandle != 0)
    {
        ScriptingGCHandleFree(coroutine->enumeratorHandle);
        coroutine->enumeratorHandle = 0;
    }
    // Last: a handle's finalizer may free the record from here on.
    LetGo(coroutine);
}

void Coroutine::ReleaseFromManaged(Coroutine* coroutine)
{
    if (coroutine != nullptr)
        LetGo(coroutine);
}

void Coroutine::Stop(Coroutine* coroutine)
{
    coroutine->listNode.Unlink();
    coroutine->owner = nullptr;
    if (Coroutine* other = coroutine->waitingOn)
    {
        other->waiter = nullptr;
        coroutine->waitingOn = nullptr;
        Release(coroutine);
    }
    else if (coroutine->asyncOperation != nullptr && coroutine->asyncOperation->HasCoroutineCallback())
    {
        // The operation's callback holds the wait reference and would release it again when the
        // operation completes: it is unbound first, so the reference is released exactly once.
        UnbindAsyncOperation(coroutine->asyncOperation);
        Release(coroutine);
    }
}

ScriptingObject WrapCoroutine(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return nullptr;
    ScriptingClassPtr klass = GetCommonScriptingClasses().coroutine;
    ScriptingObject wrapper = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    if (wrapper == nullptr)
        return nullptr;
    // Held before the handle is published: its finalizer may run as soon as it is unreachable.
    coroutine->holders.fetch_add(1, std::memory_order_relaxed);
    static_cast<ScriptingNativeRecordWrapper*>(wrapper)->nativeRecord = coroutine;
    return wrapper;
}

Coroutine* CoroutineFromManaged(ScriptingObject coroutine)
{
    return coroutine != nullptr ? static_cast<Coroutine*>(static_cast<ScriptingNativeRecordWrapper*>(coroutine)->nativeRecord) : nullptr;
}
