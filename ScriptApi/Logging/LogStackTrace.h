// System.Diagnostics.StackTrace and StackFrame: the managed call stack as frames, as the stack-trace
// helpers of the logging classes read it. The class library has no stack-trace classes yet, so the
// least of them lives here: frames of compiled methods, captured from the calling thread or taken
// from an exception's captured trace. Compiled code carries no source locations, so captured
// frames have no file name and line 0.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct StackFrame_Instance : ManagedObjectHeader
    {
        const MethodRecord* m_Method;  // null for a frame without a known method
        ManagedString* m_FileName;     // null when unknown
        int32_t m_LineNumber;
    };
    static_assert(offsetof(StackFrame_Instance, m_Method) == 16);

    struct StackTrace_Instance : ManagedObjectHeader
    {
        ManagedArray* m_Frames;  // StackFrame[], innermost first
    };

    extern ManagedClassRecord StackFrame_Class;
    extern ManagedClassRecord StackTrace_Class;

    // A method record with the classes of its parameters, which stack-trace lines name.
    inline MethodRecord WithParameterClasses(MethodRecord record, ManagedClassRecord* const* parameters)
    {
        record.parameterClasses = parameters;
        return record;
    }

    StackFrame_Instance* NewStackFrame(const MethodRecord* method, ManagedString* fileName, int32_t lineNumber);
    // The calling thread's managed frames, innermost first, without the innermost skipFrames
    // frames (the frame of the compiled method that asks is the first).
    StackTrace_Instance* CaptureStackTrace(int32_t skipFrames);
    // The frames of an exception's captured trace (an IntPtr[] of method records), or none.
    StackTrace_Instance* StackTraceFromMethods(ManagedArray* methods);

    int32_t StackTrace_get_FrameCount(StackTrace_Instance* self, const MethodRecord* method);
    // Null for an index outside the frames.
    StackFrame_Instance* StackTrace_GetFrame(StackTrace_Instance* self, int32_t index, const MethodRecord* method);

    void DefineStackTraceClasses(ManagedImage* image);
}
