// StepTarget: the object a step acts on, by TargetKind (None 0, Craft 1, CameraObject 2,
// NamedObject 3, Owner 4) and, for NamedObject, a base name completed by the context id.
#pragma once
#include "Game/GameScript.h"

enum TargetKind : int32_t
{
    kTargetNone = 0,
    kTargetCraft = 1,
    kTargetCameraObject = 2,
    kTargetNamedObject = 3,
    kTargetOwner = 4
};

struct StepTarget_Instance : ManagedObjectHeader
{
    int32_t type;                        // Owner
    ManagedString* optionalObjectName;  // empty
};

extern ManagedClassRecord StepTarget_Class;
extern ManagedClassRecord TargetKind_Class;

StepTarget_Instance* NewStepTarget(int32_t kind, const char* name = "");

void DefineStepTargetClasses(ManagedImage* image);
