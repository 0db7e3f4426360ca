// StepRoutine: the shape the object steps' coroutines share: a sealed IEnumerator class over a
// record whose first members are the yielded value and a state number, with its own MoveNext;
// get_Current answers the yielded value and Reset is not supported.
#pragma once
#include <initializer_list>
#include "Game/GameScript.h"
#include "Game/World/Steps/Step.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Math/Vector3.h"

struct StepRoutine_Instance : ManagedObjectHeader
{
    ManagedObjectHeader* current;
    int32_t state;
};

// A run of one step record: the record, the owner it runs on and the context id.
struct StepRun_Instance : StepRoutine_Instance
{
    Step_Instance* step;
    VexelEngine::MonoBehaviour_Instance* owner;
    int32_t contextId;
};

// A field of a routine record beyond the shared ones.
struct StepRoutineField
{
    const char* name;
    uint32_t offset;
    ManagedTypeCode typeCode;
    ManagedClassRecord* fieldClass;
};

// The three method records of one routine class.
struct StepRoutineMethods
{
    MethodRecord moveNext;
    MethodRecord current;
    MethodRecord reset;
};

ManagedObjectHeader* StepRoutine_get_Current(StepRoutine_Instance* self, const MethodRecord* method);
void StepRoutine_Reset(StepRoutine_Instance* self, const MethodRecord* method);

template<auto MoveNext>
StepRoutineMethods MakeStepRoutineMethods()
{
    return StepRoutineMethods{MakeMethod<MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class),
                              MakeMethod<&StepRoutine_get_Current>("get_Current", kMethodVirtual, &::Object_Class),
                              MakeMethod<&StepRoutine_Reset>("Reset", kMethodVirtual)};
}

// A routine class over StepRoutine_Instance (run: over StepRun_Instance, whose members it declares).
void DefineStepRoutineClass(ManagedImage* image, ManagedClassRecord& klass, const char* name, uint32_t size, StepRoutineMethods& methods,
                            std::initializer_list<StepRoutineField> fields, bool run = true);

// A new run of the class for the step on the owner (its other fields zero).
template<class T>
T* NewStepRun(ManagedClassRecord& klass, Step_Instance* step, VexelEngine::MonoBehaviour_Instance* owner, int32_t contextId)
{
    auto* run = static_cast<T*>(NewManagedObject(&klass));
    run->step = step;
    run->owner = owner;
    run->contextId = contextId;
    return run;
}

// The owner's game object, or null when the owner is gone.
VexelEngine::GameObject_Instance* StepOwnerObject(VexelEngine::MonoBehaviour_Instance* owner);

// Plain vector arithmetic of the steps' motion.
inline VexelEngine::Vector3 StepAdd(VexelEngine::Vector3 a, VexelEngine::Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline VexelEngine::Vector3 StepSub(VexelEngine::Vector3 a, VexelEngine::Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline VexelEngine::Vector3 StepScale(VexelEngine::Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float StepDot(VexelEngine::Vector3 a, VexelEngine::Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A WaitForSeconds of the given seconds.
VexelEngine::WaitForSeconds_Instance* NewStepWait(float seconds);
