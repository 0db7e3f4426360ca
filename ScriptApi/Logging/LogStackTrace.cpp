#include "ScriptApi/Logging/LogStackTrace.h"
#include <unwind.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"

namespace VexelEngine
{
    ManagedClassRecord StackFrame_Class;
    ManagedClassRecord StackTrace_Class;

    namespace
    {
        constexpr int kMaxCapturedFrames = 128;

        struct FrameCapture
        {
            const MethodRecord* methods[kMaxCapturedFrames];
            int count;
            int toSkip;
        };

        // A frame belongs to a compiled method when its function starts at that method's code.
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
            return capture->count < kMaxCapturedFrames ? _URC_NO_REASON : _URC_END_OF_STACK;
        }

        StackTrace_Instance* FromRecords(const MethodRecord* const* methods, int32_t count)
        {
            StackTrace_Instance* trace = reinterpret_cast<StackTrace_Instance*>(NewManagedObject(&StackTrace_Class));
            // Kept on the stack while the frames are made, so a collection meanwhile keeps it.
            ManagedArray* frames = NewManagedArray(ArrayClassOf(&StackFrame_Class), count);
            trace->m_Frames = frames;
            for (int32_t i = 0; i < count; ++i)
                frames->At<StackFrame_Instance*>(static_cast<uint32_t>(i)) = NewStackFrame(methods[i], nullptr, 0);
            return trace;
        }

        MethodRecord s_GetFrameCount = MakeMethod<&StackTrace_get_FrameCount>("get_FrameCount", 0, &Int32_Class);
        MethodRecord s_GetFrame = MakeMethod<&StackTrace_GetFrame>("GetFrame");
    }

    StackFrame_Instance* NewStackFrame(const MethodRecord* method, ManagedString* fileName, int32_t lineNumber)
    {
        StackFrame_Instance* frame = reinterpret_cast<StackFrame_Instance*>(NewManagedObject(&StackFrame_Class));
        frame->m_Method = method;
        frame->m_FileName = fileName;
        frame->m_LineNumber = lineNumber;
        return frame;
    }

    StackTrace_Instance* CaptureStackTrace(int32_t skipFrames)
    {
        FrameCapture capture;
        capture.count = 0;
        capture.toSkip = skipFrames > 0 ? skipFrames : 0;
        _Unwind_Backtrace(&CaptureFrame, &capture);
        return FromRecords(capture.methods, capture.count);
    }

    StackTrace_Instance* StackTraceFromMethods(ManagedArray* methods)
    {
        if (methods == nullptr)
            return FromRecords(nullptr, 0);
        return FromRecords(methods->Data<const MethodRecord*>(), methods->GetLength());
    }

    int32_t StackTrace_get_FrameCount(StackTrace_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_Frames != nullptr ? self->m_Frames->GetLength() : 0;
    }

    StackFrame_Instance* StackTrace_GetFrame(StackTrace_Instance* self, int32_t index, const MethodRecord*)
    {
        NullCheck(self);
        if (self->m_Frames == nullptr || static_cast<uint32_t>(index) >= static_cast<uint32_t>(self->m_Frames->GetLength()))
            return nullptr;
        return self->m_Frames->At<StackFrame_Instance*>(static_cast<uint32_t>(index));
    }

    void DefineStackTraceClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, StackFrame_Class, "System.Diagnostics", "StackFrame", &::Object_Class, sizeof(StackFrame_Instance))
            .Field("m_Method", offsetof(StackFrame_Instance, m_Method), kTypeI, &IntPtr_Class, kFieldAttrPrivate)
            .Field("m_FileName", offsetof(StackFrame_Instance, m_FileName), kTypeString, &String_Class, kFieldAttrPrivate)
            .Field("m_LineNumber", offsetof(StackFrame_Instance, m_LineNumber), kTypeI4, &Int32_Class, kFieldAttrPrivate);
        ManagedClassBuilder(image, StackTrace_Class, "System.Diagnostics", "StackTrace", &::Object_Class, sizeof(StackTrace_Instance))
            .Field("m_Frames", offsetof(StackTrace_Instance, m_Frames), kTypeSzArray, nullptr, kFieldAttrPrivate)
            .Method(s_GetFrameCount)
            .Method(s_GetFrame);
    }
}
