// RotateStep: turns the rotated object through the step mover with the step's RotateSettings,
// relative to the reference object's transform, then waits as MoveStep does: the settings' time
// (never less than 0; one wait object per record), then while that rotation is still active.
#pragma once
#include "Game/World/Steps/StepRecords.h"

constexpr const char* kRotateRotatedMissingMessage = "RotateStep: no object to rotate in the step ";

struct RotateStep_Instance : Step_Instance
{
    StepTarget_Instance* rotated;    // Owner
    StepTarget_Instance* reference;  // Owner
    RotateSettings_Instance* motion;
    ManagedObjectHeader* cachedWait;  // not stored: the WaitForSeconds every run of the record uses
};

extern ManagedClassRecord RotateStep_Class;

void DefineRotateStepClass(ManagedImage* image);
