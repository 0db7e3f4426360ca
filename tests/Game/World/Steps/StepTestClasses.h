// The steps tests' own classes on the tests' image: "GameTests.ProbeStep", a step that logs
// "<name> start <context id>" when it starts and then "<name> <n>" for each of its frames (it
// yields `frames` times), and "GameTests.LoggingPiece", a SpawnedObject whose release logs
// "<object name> released" before the base's release.
#pragma once
#include "Game/Core/SpawnedObject.h"
#include "Game/World/Steps/Step.h"

struct ProbeStep_Instance : Step_Instance
{
    int32_t frames;
};

extern ManagedClassRecord ProbeStep_Class;
extern ManagedClassRecord LoggingPiece_Class;

ProbeStep_Instance* NewProbeStep(const char* name, int32_t frames);
void DefineGameTestStepClasses(ManagedImage* image);
