// Script classes of the test assembly for the script components: the yield instructions and
// coroutine helpers the engine looks up by name, an enumerator driven by C++ step functions, and
// scripts that record every message they receive.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "tests/Mono/TestEngineClasses.h"

struct ManagedImage;

extern ManagedClassRecord Coroutine_Class;
extern ManagedClassRecord WaitForSeconds_Class;
extern ManagedClassRecord WaitForFixedUpdate_Class;
extern ManagedClassRecord WaitForEndOfFrame_Class;
extern ManagedClassRecord EngineAsyncOperation_Class;
extern ManagedClassRecord TestRoutine_Class;
extern ManagedClassRecord LifecycleScript_Class;
extern ManagedClassRecord CoroutineStartScript_Class;
extern ManagedClassRecord ThrowingUpdateScript_Class;
extern ManagedClassRecord ThrowingAwakeScript_Class;
extern ManagedClassRecord MessageScript_Class;

// Called from the test image's define function, after its engine classes.
void DefineScriptTestClasses(ManagedImage* image, ManagedClassRecord* monoBehaviour);

// Calls of SetupCoroutine.InvokeMember: "name:argument class".
std::vector<std::string>& InvokeMemberCalls();
// Calls of Application.CallLogCallback: message, and whether it came from the main thread.
struct LogCallbackCall
{
    std::string message;
    bool isMainThread;
    bool threadAttached;
};
std::vector<LogCallbackCall> TakeLogCallbackCalls();

// A routine step: given the step number (1 for the first MoveNext), sets more to false to end,
// otherwise answers the value yielded (null for "yield return null").
typedef std::function<ScriptingObject(int step, bool& more)> RoutineProgram;
// Registers a program; the index names it.
int AddRoutineProgram(RoutineProgram program);
void ClearRoutinePrograms();
ScriptingObject NewTestRoutine(int program);
// The program that CoroutineStartScript.Start and MessageScript.RunRoutine return.
extern int g_StartProgram;

ScriptingObject NewWaitForSeconds(float seconds);
ScriptingObject NewYieldInstruction(ManagedClassRecord& klass);
ScriptingObject BoxInt(int32_t value);
ScriptingObject BoxFloat(float value);
ScriptingObject BoxDouble(double value);
