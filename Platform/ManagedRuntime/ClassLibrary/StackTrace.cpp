// System.Diagnostics.StackTrace and StackFrame over the runtime's capture of managed frames, and
// the members of System.Exception that read or chain traces (StackTrace, the inner-exception
// constructor).
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"

ManagedClassRecord StackFrame_Class;
ManagedClassRecord StackTrace_Class;

namespace
{
    constexpr int32_t kMaxCapturedFrames = 128;

    ManagedStackTrace* FromRecords(ManagedStackTrace* trace, const MethodRecord* const* methods, int32_t count)
    {
        // Stored in the trace before the frames are made, so a collection meanwhile keeps it.
        ManagedArray* frames = NewManagedArray(ArrayClassOf(&StackFrame_Class), count);
        trace->m_Frames = frames;
        for (int32_t i = 0; i < count; ++i)
            frames->At<ManagedStackFrame*>(static_cast<uint32_t>(i)) = NewStackFrame(methods[i], nullptr, 0);
        return trace;
    }

    ManagedStackTrace* NewTrace() { return reinterpret_cast<ManagedStackTrace*>(NewManagedObject(&StackTrace_Class)); }

    void FillFromException(ManagedStackTrace* self, ManagedException* exception)
    {
        ManagedArray* methods = exception->trace;
        if (methods == nullptr)
            FromRecords(self, nullptr, 0);
        else
            FromRecords(self, methods->Data<const MethodRecord*>(), methods->GetLength());
    }

    // new StackTrace(): the frames of its callers. Not inlined: its own frame is the one skipped.
    __attribute__((noinline)) void StackTrace_ctor(ManagedStackTrace* self, const MethodRecord*)
    {
        NullCheck(self);
        const MethodRecord* methods[kMaxCapturedFrames];
        const int32_t count = ManagedRuntimeInternal::CaptureManagedFrames(methods, kMaxCapturedFrames, 1);
        FromRecords(self, methods, count);
        // Keeps this frame on the stack until the capture ran (no tail call).
        __asm__ volatile("" ::: "memory");
    }

    void StackTrace_ctor_Exception(ManagedStackTrace* self, ManagedException* exception, const MethodRecord*)
    {
        NullCheck(self);
        if (exception == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: e"));
        FillFromException(self, exception);
    }

    ManagedString* StackFrame_GetFileName(ManagedStackFrame* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_FileName;
    }

    int32_t StackFrame_GetFileLineNumber(ManagedStackFrame* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_LineNumber;
    }

    void AppendMethod(std::string& text, const MethodRecord* method)
    {
        if (method->declaringClass != nullptr)
        {
            char* type = ClassGetFullName(method->declaringClass);
            text += type;
            text += '.';
            FreeNative(type);
        }
        text += method->name != nullptr ? method->name : "";
        text += " (";
        // Records made without parameter classes list no parameters.
        if (method->parameterClasses != nullptr)
            for (int32_t p = 0; p < method->parameterCount; ++p)
            {
                if (p > 0)
                    text += ", ";
                if (ManagedClassRecord* parameter = method->parameterClasses[p])
                {
                    char* name = ClassGetFullName(parameter);
                    text += name;
                    FreeNative(name);
                }
            }
        text += ')';
    }

    ManagedClassRecord* const s_ExceptionParameter[] = {&Exception_Class};
    ManagedClassRecord* const s_Int32Parameter[] = {&Int32_Class};

    MethodRecord s_TraceCtor = MakeMethod<&StackTrace_ctor>(".ctor");
    MethodRecord s_TraceCtorException = WithParameterClasses(MakeMethod<&StackTrace_ctor_Exception>(".ctor"), s_ExceptionParameter);
    MethodRecord s_GetFrameCount = MakeMethod<&StackTrace_get_FrameCount>("get_FrameCount", 0, &Int32_Class);
    MethodRecord s_GetFrame = WithParameterClasses(MakeMethod<&StackTrace_GetFrame>("GetFrame"), s_Int32Parameter);
    MethodRecord s_GetFrames = MakeMethod<&StackTrace_GetFrames>("GetFrames");
    MethodRecord s_GetMethod = MakeMethod<&StackFrame_GetMethod>("GetMethod", 0, &IntPtr_Class);
    MethodRecord s_GetFileName = MakeMethod<&StackFrame_GetFileName>("GetFileName", 0, &String_Class);
    MethodRecord s_GetFileLineNumber = MakeMethod<&StackFrame_GetFileLineNumber>("GetFileLineNumber", 0, &Int32_Class);
    MethodRecord s_ExceptionGetStackTrace = MakeMethod<&Exception_get_StackTrace>("get_StackTrace", 0, &String_Class);
}

ManagedStackFrame* NewStackFrame(const MethodRecord* method, ManagedString* fileName, int32_t lineNumber)
{
    ManagedStackFrame* frame = reinterpret_cast<ManagedStackFrame*>(NewManagedObject(&StackFrame_Class));
    frame->m_Method = method;
    frame->m_FileName = fileName;
    frame->m_LineNumber = lineNumber;
    return frame;
}

ManagedStackTrace* CaptureStackTrace(int32_t skipFrames)
{
    const MethodRecord* methods[kMaxCapturedFrames];
    const int32_t count = ManagedRuntimeInternal::CaptureManagedFrames(methods, kMaxCapturedFrames, skipFrames);
    return FromRecords(NewTrace(), methods, count);
}

ManagedStackTrace* StackTraceOfException(ManagedException* exception)
{
    ManagedStackTrace* trace = NewTrace();
    StackTrace_ctor_Exception(trace, exception, nullptr);
    return trace;
}

int32_t StackTrace_get_FrameCount(ManagedStackTrace* self, const MethodRecord*)
{
    NullCheck(self);
    return self->m_Frames != nullptr ? self->m_Frames->GetLength() : 0;
}

ManagedStackFrame* StackTrace_GetFrame(ManagedStackTrace* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    if (self->m_Frames == nullptr || static_cast<uint32_t>(index) >= static_cast<uint32_t>(self->m_Frames->GetLength()))
        return nullptr;
    return self->m_Frames->At<ManagedStackFrame*>(static_cast<uint32_t>(index));
}

ManagedArray* StackTrace_GetFrames(ManagedStackTrace* self, const MethodRecord*)
{
    NullCheck(self);
    const int32_t count = StackTrace_get_FrameCount(self, nullptr);
    ManagedArray* copy = NewManagedArray(ArrayClassOf(&StackFrame_Class), count);
    for (int32_t i = 0; i < count; ++i)
        copy->At<ManagedStackFrame*>(static_cast<uint32_t>(i)) = self->m_Frames->At<ManagedStackFrame*>(static_cast<uint32_t>(i));
    return copy;
}

const MethodRecord* StackFrame_GetMethod(ManagedStackFrame* self, const MethodRecord*)
{
    NullCheck(self);
    return self->m_Method;
}

void Exception_ctor_String_Exception(ManagedException* self, ManagedString* message, ManagedException* innerException, const MethodRecord*)
{
    NullCheck(self);
    Exception_ctor_String(self, message, nullptr);
    self->innerException = innerException;
}

ManagedString* Exception_get_StackTrace(ManagedException* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->stackTraceText != nullptr)
        return self->stackTraceText;
    ManagedArray* trace = self->trace;
    if (trace == nullptr)
        return nullptr;
    std::string text;
    for (int32_t i = 0; i < trace->GetLength(); ++i)
    {
        if (i > 0)
            text += '\n';
        text += "  at ";
        AppendMethod(text, trace->At<const MethodRecord*>(static_cast<uint32_t>(i)));
    }
    return StringFromUtf8(text.c_str());
}

void DefineStackTraceClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, StackFrame_Class, "System.Diagnostics", "StackFrame", &Object_Class, sizeof(ManagedStackFrame))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("m_Method", offsetof(ManagedStackFrame, m_Method), kTypeI, &IntPtr_Class, kFieldAttrPrivate)
        .Field("m_FileName", offsetof(ManagedStackFrame, m_FileName), kTypeString, &String_Class, kFieldAttrPrivate)
        .Field("m_LineNumber", offsetof(ManagedStackFrame, m_LineNumber), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Method(s_GetMethod)
        .Method(s_GetFileName)
        .Method(s_GetFileLineNumber);
    ManagedClassBuilder(image, StackTrace_Class, "System.Diagnostics", "StackTrace", &Object_Class, sizeof(ManagedStackTrace))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("m_Frames", offsetof(ManagedStackTrace, m_Frames), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Method(s_TraceCtor)
        .Method(s_TraceCtorException)
        .Method(s_GetFrameCount)
        .Method(s_GetFrame)
        .Method(s_GetFrames);
    // Exception is defined with the other exception classes; its trace text joins it here.
    ManagedRuntimeInternal::AttachMethod(Exception_Class, s_ExceptionGetStackTrace);
}
