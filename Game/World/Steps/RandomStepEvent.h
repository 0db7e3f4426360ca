// RandomStepEvent: an event that runs one child per round, picked by the game's random source.
#pragma once
#include "Game/World/Steps/StepEvent.h"

extern ManagedClassRecord RandomStepEvent_Class;

StepEvent_Instance* NewRandomStepEvent(const char* name);

void DefineRandomStepEventClass(ManagedImage* image);
