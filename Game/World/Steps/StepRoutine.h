// StepRoutine: the coroutine layout the concrete step types run as. Each type defines its own
// routine class over this one layout with its MoveNext; the routine keeps the step, the owner, the
// context id, what it yields, and a few counters and values of the type's own.
#pragma once
#include "Game/World/Steps/Step.h"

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
StepRoutine* NewStepRoutine(ManagedClassRecord& klass, Step_Instance* step, VexelEngine::MonoBehaviour_Instance* owner, int32_t contextId);
// Yields a frame (current null) and answers true.
ManagedBool StepRoutineYieldFrame(StepRoutine* self);
// Yields a wait of the given seconds and answers true.
ManagedBool StepRoutineYieldSeconds(StepRoutine* self, float seconds);
// The owner's game object, or null when the owner is gone.
VexelEngine::GameObject_Instance* StepOwnerObject(VexelEngine::MonoBehaviour_Instance* owner);
