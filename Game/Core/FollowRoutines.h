// FollowRoutines: the static factory of the follow coroutine, started by its caller. Each frame the
// routine sets the follower's world position to its own with the chosen axes taken from the
// target's position plus the offset on that axis; it ends once the follower or the target is gone.
#pragma once
#include "Game/GameScript.h"

extern ManagedClassRecord FollowRoutines_Class;

// The routine (an IEnumerator); nothing moves until it is started.
ManagedObjectHeader* FollowRoutines_Follow(void*, VexelEngine::GameObject_Instance* follower, VexelEngine::GameObject_Instance* target, ManagedBool followX,
                                           ManagedBool followY, ManagedBool followZ, float offsetX, float offsetY, float offsetZ, const MethodRecord* method);

void DefineFollowRoutinesClasses(ManagedImage* image);
