// Runtime-private state shared by the runtime's source files.
#pragma once
#include <cstring>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Threads/Mutex.h"

// Appends to an array owned by a class record (never freed: class records live for the process).
template<class T>
inline void AppendToRecordArray(T*& array, int32_t& count, const T& value)
{
    array = static_cast<T*>(VEXEL_REALLOC(kMemMono, array, sizeof(T) * (count + 1)));
    array[count++] = value;
}

struct PendingVirtual
{
    int32_t slot;
    const MethodRecord* method;
};

struct ClassDefinitionData
{
    PendingVirtual* virtuals = nullptr;
    int32_t virtualCount = 0;
    InterfaceOffset* interfaceOffsets = nullptr;
    int32_t interfaceOffsetCount = 0;
};

namespace ManagedRuntimeInternal
{
    // Fills methods with the records of the calling thread's managed frames (every frame whose
    // function is the code of a method record), innermost first, after skipping the innermost
    // skipFrames of them; returns the count (at most capacity).
    int32_t CaptureManagedFrames(const MethodRecord** methods, int32_t capacity, int32_t skipFrames);
    // What the runtime does with an exception nothing caught: the domain's unhandled-exception
    // event, or when no handler is subscribed the error "Unhandled managed exception: <message>"
    // (or the given text when it is not null). The process goes on.
    void ReportUnhandledException(ManagedException* exception, const char* textWithoutHandler = nullptr);
    // Adds a method to a class that another file of the same image defined, before its layout.
    void AttachMethod(ManagedClassRecord& klass, MethodRecord& method);
    // Class layouts (EnsureClassLayout) and the start of static constructors use different locks.
    Mutex& ClassLayoutLock();
    Mutex& ClassInitLock();
    ManagedImage* FirstImage();
    bool LoadMetadataFile(const char* path);
    // Fills the collected-heap pointers of every class's runtime words.
    void AddToImage(ManagedImage* image, ManagedClassRecord* klass);
    void RegisterMethodCode(const MethodRecord* method);
    // Core-library records the runtime itself needs.
    ManagedImage* CorlibImage();
    void StartFinalizerThread();
    void StopFinalizerThread();
}

[[noreturn]] void RaiseManagedExceptionMessage(ManagedClassRecord* exceptionClass, const char* message);
