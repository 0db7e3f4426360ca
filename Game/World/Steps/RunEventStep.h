// RunEventStep: starts the event at eventPath through the runner, in its own context or (with
// shareParentContext) in the context it runs in, without waiting for it; then waits one frame.
// The runner refuses a start nested too deep, so an event that starts itself again stops.
#pragma once
#include "Game/World/Steps/Step.h"

constexpr const char* kRunEventStepNoPathMessage = "RunEventStep: no event path is set in ";
constexpr const char* kRunEventStepNoOwnerMessage = "RunEventStep: the owner is no world object; nothing starts for ";

struct RunEventStep_Instance : Step_Instance
{
    ManagedString* eventPath;        // "eventPath", empty
    ManagedBool shareParentContext;  // "shareParentContext", false (left out when false)
};

extern ManagedClassRecord RunEventStep_Class;

void DefineRunEventStepClass(ManagedImage* image);
