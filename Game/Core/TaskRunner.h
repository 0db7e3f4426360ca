// TaskRunner: the one script component the pooled tasks run their coroutines on, found in the
// scene or made on a game object of its own (kTaskRunnerObjectName) when first asked for.
#pragma once
#include "Game/GameScript.h"

constexpr const char* kTaskRunnerObjectName = "GameTaskRunner";

struct TaskRunner_Statics
{
    VexelEngine::MonoBehaviour_Instance* instance;
};

extern ManagedClassRecord TaskRunner_Class;

TaskRunner_Statics* TaskRunnerStatics();

// The stored runner while it lives; else one found in the scene; else a new game object with one.
VexelEngine::MonoBehaviour_Instance* TaskRunner_GetInstance(void*, const MethodRecord* method);

void DefineTaskRunnerClass(ManagedImage* image);
