// StepRoutine: the coroutine layout the concrete step types run as. Each type defines its own
// routine class over this one layout with its MoveNext; the routine keeps the step, the owner, the
// context id, what it yields, and a few counters and values of the type's own.
#pragma once
#include <initializer_list>
#include "Game/World/Steps/Step.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Math/Vector3.h"

struct StepRoutine : ManagedObjectHeader
{
    Step_Instance* step;
    VexelEngine::MonoBehaviour_Instance* owner;
    ManagedObjectHeader* current;  // what the routine yields
    ManagedObjectHeader* held;     // an object the type keeps between frames
    int32_t contextId;
    int32_t state;  // 0 before the first MoveNext
    int32_t count;
    float startTime;
};

// A routine class named "<type>/<Execute>" whose MoveNext is the given method record.
void DefineStepRoutineClass(ManagedImage* image, ManagedClassRecord& klass, const char* name, MethodRecord& moveNext);
// A member of a routine whose layout derives from StepRoutine with more of the type's own.
struct StepRoutineField
{
    const char* name;
    uint32_t offset;
    ManagedTypeCode typeCode;
    ManagedClassRecord* fieldClass;
};
// The same over a derived layout of the given size with its own members.
void DefineStepRoutineClass(ManagedImage* image, ManagedClassRecord& klass, const char* name, MethodRecord& moveNext, uint32_t size,
                            std::initializer_list<StepRoutineField> fields);
StepRoutine* NewStepRoutine(ManagedClassRecord& klass, Step_Instance* step, VexelEngine::MonoBehaviour_Instance* owner, int32_t contextId);
// Yields a frame (current null) and answers true.
ManagedBool StepRoutineYieldFrame(StepRoutine* self);
// A wait of the given seconds (for a type that keeps its wait object).
VexelEngine::WaitForSeconds_Instance* NewStepWait(float seconds);
// Yields a wait of the given seconds and answers true.
ManagedBool StepRoutineYieldSeconds(StepRoutine* self, float seconds);
// The owner's game object, or null when the owner is gone.
VexelEngine::GameObject_Instance* StepOwnerObject(VexelEngine::MonoBehaviour_Instance* owner);

// Plain vector arithmetic of the steps' motion.
inline VexelEngine::Vector3 StepAdd(VexelEngine::Vector3 a, VexelEngine::Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline VexelEngine::Vector3 StepSub(VexelEngine::Vector3 a, VexelEngine::Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline VexelEngine::Vector3 StepScale(VexelEngine::Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float StepDot(VexelEngine::Vector3 a, VexelEngine::Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
