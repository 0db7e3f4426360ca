// DespawnStep: hands its target back to the world's pools (a pooled copy already in its pool is
// left alone); an object outside the pools or outside a running world is destroyed at once.
// Takes one frame.
#pragma once
#include "Game/World/Steps/Step.h"

constexpr const char* kDespawnTargetMissingMessage = "DespawnStep: nothing to despawn.";

struct DespawnStep_Instance : Step_Instance
{
    StepTarget_Instance* target;  // Owner
};

extern ManagedClassRecord DespawnStep_Class;

void DefineDespawnStepClass(ManagedImage* image);
