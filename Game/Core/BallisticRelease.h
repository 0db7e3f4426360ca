// BallisticRelease: lets an object carried by a parent go and fall. Release detaches it and
// restarts its routine, which (when it still has a parent, as when started by name from elsewhere)
// takes over the parent's velocity measured over two frames, then adds gravity and moves it a
// fixed step per fixed update until its height is at or below 0. The settings are any object with
// the float fields kBallisticGravityFactorField and kBallisticInheritFactorField.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Math/Vector3.h"

constexpr const char* kBallisticRoutineName = "ReleaseRoutine";
constexpr const char* kBallisticGravityFactorField = "gravityFactor";
constexpr const char* kBallisticInheritFactorField = "inheritFactor";

struct BallisticRelease_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedBool falling;
    VexelEngine::Vector3 velocity;
};

extern ManagedClassRecord BallisticRelease_Class;

// Nothing for null settings; else parent := none, the routine stopped and started again by name.
void BallisticRelease_Release(BallisticRelease_Instance* self, ManagedObjectHeader* settings, const MethodRecord* method);
// The routine (an IEnumerator); settings without the two float fields log an error and end it.
ManagedObjectHeader* BallisticRelease_ReleaseRoutine(BallisticRelease_Instance* self, ManagedObjectHeader* settings, const MethodRecord* method);

void DefineBallisticReleaseClasses(ManagedImage* image);
