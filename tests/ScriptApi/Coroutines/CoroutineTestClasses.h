// Script classes of the coroutine tests ("CoroutinesTests.dll"): a script component deriving from
// the real VexelEngine.MonoBehaviour whose Start is a coroutine, an enumerator whose steps a test
// scripts, and the doubles of the internal calls the group's wrappers make.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace CoroutineTests
{
    // VexelEngine.MonoBehaviour -> Runner. Start() returns the routine of the program that
    // g_StartProgram names (none for -1). Members for InvokeMember:
    //   Plain()          records "Plain", returns null
    //   Plain(object)    records "Plain <class of the argument>"
    //   Twice(int) : int records "Twice", returns the argument times two
    //   Counted(int[])   records "Counted <length>", returns the routine of g_StartProgram
    //   Throws()         raises InvalidOperationException
    //   Shared() static  records "Shared"
    extern ManagedClassRecord Runner_Class;
    // Runner -> LateRunner: inherits every member.
    extern ManagedClassRecord LateRunner_Class;
    // A scripted IEnumerator (CoroutineTests.Routine).
    extern ManagedClassRecord Routine_Class;

    // One step of a scripted routine: records what it wants, sets more, and returns the value
    // the enumerator yields (ignored when more is false).
    typedef std::function<ManagedObjectHeader*(int step, bool& more)> RoutineProgram;
    int AddRoutineProgram(RoutineProgram program);
    void ClearRoutinePrograms();
    ManagedObjectHeader* NewRoutine(int program);
    extern int g_StartProgram;

    // What the script members and routines recorded, in order.
    std::vector<std::string>& Events();
    std::vector<std::string> TakeEvents();

    // A call that reached an internal-call double: the registered name and its arguments
    // (references and pointers as addresses, scalars as integers, floats as their value).
    struct IcallRecord
    {
        std::string name;
        std::vector<double> arguments;
    };
    std::vector<IcallRecord>& IcallRecords();
    // Answers of the doubles; static storage the collector scans.
    struct IcallAnswers
    {
        ManagedObjectHeader* object;
        int32_t integer;
        float single;
        ManagedBool flag;
        int32_t sceneHandle;
    };
    extern IcallAnswers g_IcallAnswers;
    void ResetIcalls();
    inline double Address(const void* pointer) { return static_cast<double>(reinterpret_cast<uintptr_t>(pointer)); }

    // The finalizer-side doubles (ReleaseCoroutine, InternalDestroy) run on the finalizer thread
    // for any collected handle: they only count, remember the last receiver, and raise
    // InvalidOperationException for the one receiver a test names.
    struct ReleaseDouble
    {
        std::atomic<int32_t> calls{0};
        std::atomic<void*> lastReceiver{nullptr};
        std::atomic<void*> raiseFor{nullptr};
    };
    ReleaseDouble& ReleaseCoroutineDouble();
    ReleaseDouble& InternalDestroyDouble();
}
