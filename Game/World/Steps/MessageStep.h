// MessageStep: ends the run by killing the craft with its message as the cause of death, then
// waits one frame. Without a session or a craft only the frame passes.
#pragma once
#include "Game/World/Steps/Step.h"

struct MessageStep_Instance : Step_Instance
{
    ManagedString* message;  // "message", empty
};

extern ManagedClassRecord MessageStep_Class;

void DefineMessageStepClass(ManagedImage* image);
