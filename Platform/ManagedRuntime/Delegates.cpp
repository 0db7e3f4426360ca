// Delegate creation, multicast chains and asynchronous invocation.
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"
#include "Runtime/Foundation/Threads/Semaphore.h"
#include "Runtime/Foundation/Threads/Thread.h"

namespace
{
    ManagedDelegate* CloneChain(ManagedDelegate* d, ManagedDelegate* tail)
    {
        ManagedDelegate* copy = NewDelegate(d->klass, d->target, d->method);
        copy->code = d->code;
        copy->invoker = d->invoker;
        copy->previous = d->previous != nullptr ? CloneChain(d->previous, tail) : tail;
        return copy;
    }

    int32_t ChainLength(ManagedDelegate* d)
    {
        int32_t count = 0;
        for (; d != nullptr; d = d->previous)
            ++count;
        return count;
    }

    // Entry index of a chain of the given length, the oldest first (the links run from the newest
    // entry back).
    ManagedDelegate* ChainEntry(ManagedDelegate* d, int32_t length, int32_t index)
    {
        for (int32_t steps = length - 1 - index; steps > 0; --steps)
            d = d->previous;
        return d;
    }

    bool SameEntry(const ManagedDelegate* a, const ManagedDelegate* b)
    {
        return a->method == b->method && a->target == b->target;
    }

    struct AsyncCall
    {
        Thread thread;
        Semaphore done;
        // Keeps the asynchronous result (and through it the delegate) alive while the call runs.
        uint32_t resultHandle;
    };

    void* RunAsyncCall(void* data)
    {
        AsyncCall* call = static_cast<AsyncCall*>(data);
        ManagedThread* attached = ManagedThreadAttach();
        ManagedAsyncResultObject* result = static_cast<ManagedAsyncResultObject*>(GCHandleGetTarget(call->resultHandle));
        ManagedDelegate* d = result->asyncDelegate;
        ManagedArray* arguments = result->arguments;
        int32_t count = arguments != nullptr ? arguments->GetLength() : 0;
        void* pointers[16] = {};
        for (int32_t i = 0; i < count && i < 16; ++i)
        {
            ManagedObjectHeader* argument = arguments->At<ManagedObjectHeader*>(i);
            pointers[i] = argument != nullptr && argument->klass->IsValueType() ? UnboxValue(argument) : argument;
        }
        ManagedException* exception = nullptr;
        result->result = InvokeMethod(d->method, d->target, pointers, &exception);
        result->exception = exception;
        result->completed = 1;
        if (result->callback != nullptr)
        {
            // Nothing waits for the callback: its exception is one that nothing caught.
            void* callbackArguments[1] = {result};
            InvokeMethod(result->callback->method, result->callback->target, callbackArguments, nullptr);
        }
        call->done.Signal();
        ManagedThreadDetach(attached);
        return nullptr;
    }
}

ManagedDelegate* NewDelegate(ManagedClassRecord* delegateClass, ManagedObjectHeader* target, const MethodRecord* method)
{
    ManagedDelegate* d = reinterpret_cast<ManagedDelegate*>(NewManagedObject(delegateClass));
    d->code = method != nullptr ? method->code : nullptr;
    d->invoker = method != nullptr ? reinterpret_cast<void*>(method->invoker) : nullptr;
    d->target = target;
    d->method = method;
    return d;
}

ManagedDelegate* DelegateCombine(ManagedDelegate* a, ManagedDelegate* b)
{
    if (a == nullptr)
        return b;
    if (b == nullptr)
        return a;
    return CloneChain(b, a);
}

ManagedDelegate* DelegateRemove(ManagedDelegate* source, ManagedDelegate* value)
{
    if (source == nullptr || value == nullptr)
        return source;
    const int32_t sourceLength = ChainLength(source);
    const int32_t valueLength = ChainLength(value);
    for (int32_t start = sourceLength - valueLength; start >= 0; --start)
    {
        bool matches = true;
        for (int32_t k = 0; k < valueLength && matches; ++k)
            matches = SameEntry(ChainEntry(source, sourceLength, start + k), ChainEntry(value, valueLength, k));
        if (!matches)
            continue;
        // A new chain of the kept entries, in their order.
        ManagedDelegate* result = nullptr;
        for (int32_t index = 0; index < sourceLength; ++index)
        {
            if (index >= start && index < start + valueLength)
                continue;
            ManagedDelegate* entry = ChainEntry(source, sourceLength, index);
            ManagedDelegate* copy = NewDelegate(entry->klass, entry->target, entry->method);
            copy->code = entry->code;
            copy->invoker = entry->invoker;
            copy->previous = result;
            result = copy;
        }
        return result;
    }
    return source;
}

ManagedDelegate* DelegateRemoveAll(ManagedDelegate* source, ManagedDelegate* value)
{
    for (;;)
    {
        ManagedDelegate* removed = DelegateRemove(source, value);
        if (removed == source)
            return source;
        source = removed;
    }
}

ManagedObjectHeader* DelegateBeginInvoke(ManagedDelegate* d, void** arguments, ManagedDelegate* callback, ManagedObjectHeader* state)
{
    NullCheck(d);
    int32_t count = d->method != nullptr ? d->method->parameterCount : 0;
    if (count > 16)
        RaiseManagedException(GetNotSupportedException("Too many arguments for an asynchronous call."));
    // Arguments of an asynchronous call are references (value types boxed); they are kept in
    // collected memory until the call has run.
    ManagedArray* copied = NewManagedArray(ArrayClassOf(&Object_Class), count);
    for (int32_t i = 0; i < count; ++i)
        copied->At<ManagedObjectHeader*>(i) = static_cast<ManagedObjectHeader*>(arguments[i]);
    ManagedAsyncResultObject* result = reinterpret_cast<ManagedAsyncResultObject*>(NewManagedObject(&AsyncResult_Class));
    result->asyncDelegate = d;
    result->asyncState = state;
    result->callback = callback;
    result->arguments = copied;
    AsyncCall* call = VexelNewWithLabel<AsyncCall>(kMemMono, __FILE__, __LINE__);
    call->resultHandle = GCHandleNew(result, false);
    result->waitHandle = call;
    call->thread.SetName("Managed Async Call");
    call->thread.Run(&RunAsyncCall, call);
    return result;
}

ManagedObjectHeader* DelegateEndInvoke(ManagedObjectHeader* asyncResult, void** outArguments)
{
    (void)outArguments;
    NullCheck(asyncResult);
    ManagedAsyncResultObject* result = static_cast<ManagedAsyncResultObject*>(asyncResult);
    AsyncCall* call = static_cast<AsyncCall*>(result->waitHandle);
    if (call == nullptr)
        RaiseManagedException(GetInvalidOperationException("EndInvoke can only be called once for each asynchronous operation."));
    call->done.WaitForSignal();
    call->thread.WaitForExit();
    result->waitHandle = nullptr;
    GCHandleFree(call->resultHandle);
    VexelDeleteWithLabel(call, kMemMono);
    if (result->exception != nullptr)
        RaiseManagedException(result->exception);
    return result->result;
}
