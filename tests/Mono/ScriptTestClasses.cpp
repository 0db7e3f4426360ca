#include "tests/Mono/ScriptTestClasses.h"
#include <cstdio>
#include <mutex>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "tests/Mono/ScriptingTestImage.h"

ManagedClassRecord Coroutine_Class;
ManagedClassRecord WaitForSeconds_Class;
ManagedClassRecord WaitForFixedUpdate_Class;
ManagedClassRecord WaitForEndOfFrame_Class;
ManagedClassRecord EngineAsyncOperation_Class;
ManagedClassRecord TestRoutine_Class;
ManagedClassRecord LifecycleScript_Class;
ManagedClassRecord CoroutineStartScript_Class;
ManagedClassRecord ThrowingUpdateScript_Class;
ManagedClassRecord ThrowingAwakeScript_Class;
ManagedClassRecord MessageScript_Class;
int g_StartProgram = -1;

namespace
{
    ManagedClassRecord s_ScriptableObject_Class;
    ManagedClassRecord s_YieldInstruction_Class;
    ManagedClassRecord s_SetupCoroutine_Class;
    ManagedClassRecord s_Application_Class;

    struct WaitForSecondsObject : ManagedObjectHeader
    {
        float seconds;
    };
    struct RoutineObject : ManagedObjectHeader
    {
        int32_t program;
        int32_t step;
        ManagedObjectHeader* current;
    };

    std::vector<RoutineProgram>& Programs()
    {
        static std::vector<RoutineProgram> programs;
        return programs;
    }

    std::mutex s_LogMutex;
    std::vector<LogCallbackCall> s_LogCalls;

    void Record(ManagedObjectHeader* self, const std::string& text) { RecordScriptEvent(self, text); }

    // IEnumerator of the test routine.
    ManagedBool Routine_MoveNext(RoutineObject* self, const MethodRecord*)
    {
        NullCheck(self);
        bool more = false;
        const int step = ++self->step;
        std::vector<RoutineProgram>& programs = Programs();
        ScriptingObject value = nullptr;
        if (self->program >= 0 && size_t(self->program) < programs.size())
        {
            more = true;
            value = programs[size_t(self->program)](step, more);
        }
        self->current = more ? value : nullptr;
        return more ? 1 : 0;
    }
    ManagedObjectHeader* Routine_get_Current(RoutineObject* self, const MethodRecord*) { return self->current; }
    void Routine_Reset(RoutineObject* self, const MethodRecord*) { self->step = 0; }

    // SetupCoroutine
    void InvokeMoveNext(void*, ManagedObjectHeader* enumerator, ManagedBool* result, const MethodRecord*)
    {
        *result = InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, enumerator);
    }
    ManagedObjectHeader* InvokeMember(void*, ManagedObjectHeader*, ManagedString* name, ManagedObjectHeader* argument, const MethodRecord*)
    {
        char* text = StringToUtf8(name);
        InvokeMemberCalls().push_back(std::string(text) + ":" + (argument != nullptr ? argument->klass->name : "null"));
        FreeNative(text);
        return nullptr;
    }

    void CallLogCallback(void*, ManagedString* message, ManagedString*, int32_t, ManagedBool isMainThread, const MethodRecord*)
    {
        char* text = StringToUtf8(message);
        std::lock_guard<std::mutex> lock(s_LogMutex);
        s_LogCalls.push_back({text, isMainThread != 0, ScriptingThreadIsAttached() != nullptr});
        FreeNative(text);
    }

    // Methods that record their names; LifecycleScript has every lifecycle message.
    using namespace ScriptMessageName;
    constexpr char kNoParams[] = "NoParams";
    constexpr char kTick[] = "Tick";

    ManagedObjectHeader* StartRoutine(ManagedObjectHeader* self, const MethodRecord*)
    {
        Record(self, "Start");
        return NewTestRoutine(g_StartProgram);
    }
    ManagedObjectHeader* RunRoutine(ManagedObjectHeader* self, ManagedObjectHeader* argument, const MethodRecord*)
    {
        Record(self, std::string("RunRoutine ") + (argument != nullptr ? argument->klass->name : "null"));
        return NewTestRoutine(g_StartProgram);
    }
    void ThrowingUpdate(ManagedObjectHeader* self, const MethodRecord*)
    {
        Record(self, "Update");
        RaiseManagedException(GetInvalidOperationException("update failed"));
    }
    void ThrowingAwake(ManagedObjectHeader* self, const MethodRecord*)
    {
        Record(self, "Awake");
        RaiseManagedException(GetInvalidOperationException("awake failed"));
    }
    void TakeFloat(ManagedObjectHeader* self, float value, const MethodRecord*) { Record(self, "TakeFloat " + std::to_string(value)); }
    void TakeInt(ManagedObjectHeader* self, int32_t value, const MethodRecord*) { Record(self, "TakeInt " + std::to_string(value)); }
    void TakeDouble(ManagedObjectHeader* self, double value, const MethodRecord*) { Record(self, "TakeDouble " + std::to_string(value)); }
    void TakeString(ManagedObjectHeader* self, ManagedString* value, const MethodRecord*)
    {
        char* text = StringToUtf8(value);
        Record(self, std::string("TakeString ") + text);
        FreeNative(text);
    }
    void TakeObject(ManagedObjectHeader* self, ManagedObjectHeader* value, const MethodRecord*)
    {
        Record(self, std::string("TakeObject ") + (value != nullptr ? value->klass->name : "null"));
    }
    void TwoParams(ManagedObjectHeader* self, int32_t, int32_t, const MethodRecord*) { Record(self, "TwoParams"); }

    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", 0, &Boolean_Class);
    MethodRecord s_GetCurrent = MakeMethod<&Routine_get_Current>("get_Current", 0, &Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset");
    MethodRecord s_InvokeMoveNext = MakeMethod<&InvokeMoveNext>("InvokeMoveNext", kMethodStatic);
    MethodRecord s_InvokeMember = MakeMethod<&InvokeMember>("InvokeMember", kMethodStatic, &Object_Class);
    MethodRecord s_CallLogCallback = MakeMethod<&CallLogCallback>("CallLogCallback", kMethodStatic);

    MethodRecord s_CoStart = MakeMethod<&StartRoutine>("Start", 0, &IEnumerator_Class);
    MethodRecord s_CoUpdate = MakeMethod<&RecordScriptMessage<kUpdate>>("Update");

    MethodRecord s_ThrowUpdate = MakeMethod<&ThrowingUpdate>("Update");

    MethodRecord s_AwakeThrows = MakeMethod<&ThrowingAwake>("Awake");
    MethodRecord s_AwakeThrowsOnEnable = MakeMethod<&RecordScriptMessage<kOnEnable>>("OnEnable");
    MethodRecord s_AwakeThrowsStart = MakeMethod<&RecordScriptMessage<kStart>>("Start");
    MethodRecord s_AwakeThrowsUpdate = MakeMethod<&RecordScriptMessage<kUpdate>>("Update");
    MethodRecord s_AwakeThrowsOnDisable = MakeMethod<&RecordScriptMessage<kOnDisable>>("OnDisable");

    MethodRecord s_TakeFloat = MakeMethod<&TakeFloat>("TakeFloat");
    MethodRecord s_TakeInt = MakeMethod<&TakeInt>("TakeInt");
    MethodRecord s_TakeDouble = MakeMethod<&TakeDouble>("TakeDouble");
    MethodRecord s_TakeString = MakeMethod<&TakeString>("TakeString");
    MethodRecord s_TakeObject = MakeMethod<&TakeObject>("TakeObject");
    MethodRecord s_NoParams = MakeMethod<&RecordScriptMessage<kNoParams>>("NoParams");
    MethodRecord s_TwoParams = MakeMethod<&TwoParams>("TwoParams");
    MethodRecord s_Tick = MakeMethod<&RecordScriptMessage<kTick>>("Tick");
    MethodRecord s_RunRoutine = MakeMethod<&RunRoutine>("RunRoutine", 0, &IEnumerator_Class);

    ManagedClassRecord* const s_ObjectAndPointer[] = {&Object_Class, &IntPtr_Class};
    ManagedClassRecord* const s_MemberParameters[] = {&Object_Class, &String_Class, &Object_Class};
    ManagedClassRecord* const s_LogParameters[] = {&String_Class, &String_Class, &Int32_Class, &Boolean_Class};
    ManagedClassRecord* const s_Float[] = {&Single_Class};
    ManagedClassRecord* const s_Int[] = {&Int32_Class};
    ManagedClassRecord* const s_Double[] = {&Double_Class};
    ManagedClassRecord* const s_String[] = {&String_Class};
    ManagedClassRecord* const s_Object[] = {&Object_Class};
    ManagedClassRecord* const s_TwoInts[] = {&Int32_Class, &Int32_Class};
}

void DefineScriptTestClasses(ManagedImage* image, ManagedClassRecord* monoBehaviour)
{
    s_InvokeMoveNext.parameterClasses = s_ObjectAndPointer;
    s_InvokeMember.parameterClasses = s_MemberParameters;
    s_CallLogCallback.parameterClasses = s_LogParameters;
    s_TakeFloat.parameterClasses = s_Float;
    s_TakeInt.parameterClasses = s_Int;
    s_TakeDouble.parameterClasses = s_Double;
    s_TakeString.parameterClasses = s_String;
    s_TakeObject.parameterClasses = s_Object;
    s_TwoParams.parameterClasses = s_TwoInts;
    s_RunRoutine.parameterClasses = s_Object;

    const char* ns = "VexelEngine";
    ManagedClassBuilder(image, s_ScriptableObject_Class, ns, "ScriptableObject", &EngineObject_Class, sizeof(ScriptingObjectWrapper));
    ManagedClassBuilder(image, s_YieldInstruction_Class, ns, "YieldInstruction", &Object_Class, sizeof(ManagedObjectHeader));
    ManagedClassBuilder(image, Coroutine_Class, ns, "Coroutine", &s_YieldInstruction_Class, sizeof(ScriptingNativeRecordWrapper))
        .Field("m_Ptr", offsetof(ScriptingNativeRecordWrapper, nativeRecord), kTypeI, &IntPtr_Class, kFieldAttrPrivate);
    ManagedClassBuilder(image, WaitForSeconds_Class, ns, "WaitForSeconds", &s_YieldInstruction_Class, sizeof(WaitForSecondsObject))
        .Field("m_Seconds", offsetof(WaitForSecondsObject, seconds), kTypeR4, &Single_Class, kFieldAttrPrivate);
    ManagedClassBuilder(image, WaitForFixedUpdate_Class, ns, "WaitForFixedUpdate", &s_YieldInstruction_Class, sizeof(ManagedObjectHeader));
    ManagedClassBuilder(image, WaitForEndOfFrame_Class, ns, "WaitForEndOfFrame", &s_YieldInstruction_Class, sizeof(ManagedObjectHeader));
    ManagedClassBuilder(image, EngineAsyncOperation_Class, ns, "AsyncOperation", &s_YieldInstruction_Class, sizeof(ScriptingNativeRecordWrapper))
        .Field("m_Ptr", offsetof(ScriptingNativeRecordWrapper, nativeRecord), kTypeI, &IntPtr_Class, kFieldAttrPrivate);
    ManagedClassBuilder(image, s_SetupCoroutine_Class, ns, "SetupCoroutine", &Object_Class, sizeof(ManagedObjectHeader))
        .Method(s_InvokeMoveNext)
        .Method(s_InvokeMember);
    ManagedClassBuilder(image, s_Application_Class, ns, "Application", &Object_Class, sizeof(ManagedObjectHeader)).Method(s_CallLogCallback);

    const char* tests = "ScriptTests";
    ManagedClassBuilder(image, TestRoutine_Class, tests, "Routine", &Object_Class, sizeof(RoutineObject))
        .Field("current", offsetof(RoutineObject, current), kTypeObject, &Object_Class, kFieldAttrPrivate)
        .Virtual(int(kObjectVirtualSlotCount) + int(kEnumeratorMoveNext), s_MoveNext)
        .Virtual(int(kObjectVirtualSlotCount) + int(kEnumeratorGetCurrent), s_GetCurrent)
        .Virtual(int(kObjectVirtualSlotCount) + int(kEnumeratorReset), s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    const uint32_t size = sizeof(ScriptingObjectWrapper);
    ManagedClassBuilder lifecycle(image, LifecycleScript_Class, tests, "LifecycleScript", monoBehaviour, size);
    AddLifecycleRecorders(lifecycle);
    ManagedClassBuilder(image, CoroutineStartScript_Class, tests, "CoroutineStartScript", monoBehaviour, size).Method(s_CoStart).Method(s_CoUpdate);
    ManagedClassBuilder(image, ThrowingUpdateScript_Class, tests, "ThrowingUpdateScript", monoBehaviour, size).Method(s_ThrowUpdate);
    ManagedClassBuilder(image, ThrowingAwakeScript_Class, tests, "ThrowingAwakeScript", monoBehaviour, size)
        .Method(s_AwakeThrows)
        .Method(s_AwakeThrowsOnEnable)
        .Method(s_AwakeThrowsStart)
        .Method(s_AwakeThrowsUpdate)
        .Method(s_AwakeThrowsOnDisable);
    ManagedClassBuilder(image, MessageScript_Class, tests, "MessageScript", monoBehaviour, size)
        .Method(s_TakeFloat)
        .Method(s_TakeInt)
        .Method(s_TakeDouble)
        .Method(s_TakeString)
        .Method(s_TakeObject)
        .Method(s_NoParams)
        .Method(s_TwoParams)
        .Method(s_Tick)
        .Method(s_RunRoutine);
}

std::vector<std::string>& InvokeMemberCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

std::vector<LogCallbackCall> TakeLogCallbackCalls()
{
    std::lock_guard<std::mutex> lock(s_LogMutex);
    std::vector<LogCallbackCall> calls;
    calls.swap(s_LogCalls);
    return calls;
}

int AddRoutineProgram(RoutineProgram program)
{
    Programs().push_back(std::move(program));
    return int(Programs().size()) - 1;
}

void ClearRoutinePrograms() { Programs().clear(); }

ScriptingObject NewTestRoutine(int program)
{
    RoutineObject* routine = static_cast<RoutineObject*>(ScriptingObjectNew(&TestRoutine_Class));
    routine->program = program;
    routine->step = 0;
    routine->current = nullptr;
    return routine;
}

ScriptingObject NewWaitForSeconds(float seconds)
{
    WaitForSecondsObject* wait = static_cast<WaitForSecondsObject*>(ScriptingObjectNew(&WaitForSeconds_Class));
    wait->seconds = seconds;
    return wait;
}

ScriptingObject NewYieldInstruction(ManagedClassRecord& klass) { return ScriptingObjectNew(&klass); }
ScriptingObject BoxInt(int32_t value) { return ScriptingBox(&Int32_Class, &value); }
ScriptingObject BoxFloat(float value) { return ScriptingBox(&Single_Class, &value); }
ScriptingObject BoxDouble(double value) { return ScriptingBox(&Double_Class, &value); }
