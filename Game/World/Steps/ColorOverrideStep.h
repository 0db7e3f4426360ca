// ColorOverrideStep: pushes its own colour override record (not a copy) to the session's sky
// controller, which blends it in and out; nothing without a sky controller.
#pragma once
#include "Game/Core/ColorOverride.h"
#include "Game/World/Steps/Step.h"

struct ColorOverrideStep_Instance : Step_Instance
{
    ColorOverride_Instance* override_;  // element "override"
};

extern ManagedClassRecord ColorOverrideStep_Class;

void DefineColorOverrideStepClass(ManagedImage* image);
