// VexelEngine.StackTraceUtility: the stack-trace text of logged messages, the clean-up of stack
// traces that the engine collected, and the message and stack trace of a managed exception. The
// engine calls ExtractStackTrace, PostprocessStacktrace, ExtractStringFromExceptionInternal and
// SetProjectFolder by name.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"

namespace VexelEngine
{
    extern ManagedClassRecord StackTraceUtility_Class;

    struct StackTraceUtility_Statics
    {
        ManagedString* s_ProjectFolder;
    };

    void StackTraceUtility_SetProjectFolder(void*, ManagedString* folder, const MethodRecord* method);
    ManagedString* StackTraceUtility_ExtractStackTrace(void*, const MethodRecord* method);
    ManagedString* StackTraceUtility_FormatStackTrace(void*, ManagedStackTrace* stackTrace, const MethodRecord* method);
    ManagedBool StackTraceUtility_IsSystemFrameText(void*, ManagedObjectHeader* text, const MethodRecord* method);
    ManagedString* StackTraceUtility_PostprocessStacktrace(void*, ManagedString* text, ManagedBool stripInternalFrames,
                                                           const MethodRecord* method);
    // Also returns the stack-trace text.
    ManagedString* StackTraceUtility_ExtractStringFromExceptionInternal(void*, ManagedObjectHeader* exception, ManagedString** message,
                                                                        ManagedString** stackTrace, const MethodRecord* method);
    // The stack-trace text of an exception: the text it carries, else its captured trace formatted,
    // else null.
    ManagedString* ExceptionStackTraceText(ManagedException* exception);

    void DefineStackTraceUtilityClasses(ManagedImage* image);
}
