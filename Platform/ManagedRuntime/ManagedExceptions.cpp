// Raising managed exceptions: trace capture, the C++ throw of the wrapper, and the makers of
// the standard exceptions.
#include <unwind.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"

namespace
{
    constexpr int32_t kMaxTraceFrames = 128;

    struct FrameCapture
    {
        const MethodRecord** methods;
        int32_t capacity;
        int32_t count;
        int32_t toSkip;
    };

    _Unwind_Reason_Code CaptureFrame(_Unwind_Context* context, void* data)
    {
        FrameCapture* capture = static_cast<FrameCapture*>(data);
        void* start = _Unwind_FindEnclosingFunction(reinterpret_cast<void*>(_Unwind_GetIP(context)));
        const MethodRecord* method = start != nullptr ? MethodFromCode(start) : nullptr;
        if (method == nullptr)
            return _URC_NO_REASON;
        if (capture->toSkip > 0)
        {
            --capture->toSkip;
            return _URC_NO_REASON;
        }
        capture->methods[capture->count++] = method;
        return capture->count < capture->capacity ? _URC_NO_REASON : _URC_END_OF_STACK;
    }

    // The managed call stack at the raise.
    void CaptureTrace(ManagedException* exception)
    {
        const MethodRecord* methods[kMaxTraceFrames];
        int32_t count = ManagedRuntimeInternal::CaptureManagedFrames(methods, kMaxTraceFrames, 0);
        ManagedArray* trace = NewManagedArray(ArrayClassOf(&IntPtr_Class), count);
        for (int32_t i = 0; i < count; ++i)
            trace->At<const MethodRecord*>(i) = methods[i];
        exception->trace = trace;
    }
}

int32_t ManagedRuntimeInternal::CaptureManagedFrames(const MethodRecord** methods, int32_t capacity, int32_t skipFrames)
{
    if (methods == nullptr || capacity <= 0)
        return 0;
    FrameCapture capture{methods, capacity, 0, skipFrames > 0 ? skipFrames : 0};
    _Unwind_Backtrace(&CaptureFrame, &capture);
    return capture.count;
}

KavrelExceptionWrapper::KavrelExceptionWrapper(ManagedException* e)
    : exception(e), m_Handle(GCHandleNew(e, false))
{
}

KavrelExceptionWrapper::KavrelExceptionWrapper(const KavrelExceptionWrapper& other)
    : exception(other.exception), m_Handle(GCHandleNew(other.exception, false))
{
}

KavrelExceptionWrapper::~KavrelExceptionWrapper()
{
    GCHandleFree(m_Handle);
}

void RaiseManagedException(ManagedException* exception)
{
    if (exception == nullptr)
        RaiseNullReference();
    if (exception->trace == nullptr)
        CaptureTrace(exception);
    throw KavrelExceptionWrapper(exception);
}

void RaiseManagedExceptionMessage(ManagedClassRecord* exceptionClass, const char* message)
{
    RaiseManagedException(CreateManagedException(exceptionClass, message));
}

ManagedException* CreateManagedException(ManagedClassRecord* exceptionClass, const char* message)
{
    ManagedException* exception = reinterpret_cast<ManagedException*>(NewManagedObject(exceptionClass));
    RunExceptionDefaultConstructor(exception);
    if (message != nullptr)
        exception->message = StringFromUtf8(message);
    return exception;
}

void RaiseNullReference()
{
    RaiseManagedException(GetNullReferenceException());
}

void RaiseIndexOutOfRange()
{
    RaiseManagedException(GetIndexOutOfRangeException());
}

void RaiseArrayTypeMismatch()
{
    RaiseManagedException(GetArrayTypeMismatchException());
}

void RaiseInvalidCast(ManagedClassRecord* source, ManagedClassRecord* target)
{
    char* text = CastFailureMessage(source, target);
    ManagedException* exception = nullptr;
    try
    {
        exception = GetInvalidCastException(text);
    }
    catch (...)
    {
        FreeNative(text);
        throw;
    }
    FreeNative(text);
    RaiseManagedException(exception);
}

#define DEFINE_EXCEPTION_MAKER(maker, klass) \
    ManagedException* maker(const char* message) { return CreateManagedException(&klass, message); }
DEFINE_EXCEPTION_MAKER(GetIndexOutOfRangeException, IndexOutOfRangeException_Class)
DEFINE_EXCEPTION_MAKER(GetArrayTypeMismatchException, ArrayTypeMismatchException_Class)
DEFINE_EXCEPTION_MAKER(GetInvalidCastException, InvalidCastException_Class)
DEFINE_EXCEPTION_MAKER(GetMissingMethodException, MissingMethodException_Class)
DEFINE_EXCEPTION_MAKER(GetMarshalDirectiveException, MarshalDirectiveException_Class)
DEFINE_EXCEPTION_MAKER(GetExecutionEngineException, ExecutionEngineException_Class)
DEFINE_EXCEPTION_MAKER(GetOverflowException, OverflowException_Class)
DEFINE_EXCEPTION_MAKER(GetNullReferenceException, NullReferenceException_Class)
DEFINE_EXCEPTION_MAKER(GetArgumentException, ArgumentException_Class)
DEFINE_EXCEPTION_MAKER(GetArgumentNullException, ArgumentNullException_Class)
DEFINE_EXCEPTION_MAKER(GetArgumentOutOfRangeException, ArgumentOutOfRangeException_Class)
DEFINE_EXCEPTION_MAKER(GetInvalidOperationException, InvalidOperationException_Class)
DEFINE_EXCEPTION_MAKER(GetNotSupportedException, NotSupportedException_Class)
DEFINE_EXCEPTION_MAKER(GetKeyNotFoundException, KeyNotFoundException_Class)
DEFINE_EXCEPTION_MAKER(GetOutOfMemoryException, OutOfMemoryException_Class)
#undef DEFINE_EXCEPTION_MAKER

ManagedException* GetTypeInitializationException(const char* message, ManagedException* inner)
{
    ManagedException* exception = CreateManagedException(&TypeInitializationException_Class, message);
    exception->innerException = inner;
    return exception;
}
