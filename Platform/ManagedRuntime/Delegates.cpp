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
            void* callbackArguments[1] = {result};
            ManagedException* ignored = nullptr;
            InvokeMethod(result->callback->method, result->callback->target, callbackArguments, &ignored);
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
