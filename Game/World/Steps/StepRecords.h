// The stored form of the records steps hold (MoveSettings, RotateSettings, ObjectRef) with their
// enumerations: members, defaults and XML. Every concrete step type lives in its own file with its
// run: those that show text, end the run, shake the camera, tint the sky, play a sound, wait and
// start events are included here; those that act on world objects (DespawnStep.h, GravityStep.h,
// FollowStep.h, MoveStep.h, RotateStep.h, HitSphereStep.h, SpawnStep.h) include this file and are
// defined by DefineStepRecordClasses after these records.
#pragma once
#include "Game/World/AssetLink.h"
#include "Game/World/Steps/CameraShakeStep.h"
#include "Game/World/Steps/ColorOverrideStep.h"
#include "Game/World/Steps/DelayStep.h"
#include "Game/World/Steps/MessageStep.h"
#include "Game/World/Steps/RunEventStep.h"
#include "Game/World/Steps/SoundStep.h"
#include "Game/World/Steps/Step.h"
#include "Game/World/Steps/TextStep.h"
#include "Game/World/Steps/WaitForEventStep.h"
#include "Game/World/Vector3Data.h"

enum MoveType : int32_t { kMoveLinear = 0, kMoveSmoothStep = 1, kMoveEaseInSine = 2, kMoveEaseInQuad = 3, kMoveAccelerate = 4 };
enum OffsetSpace : int32_t { kOffsetWorld = 0, kOffsetTargetLocal = 1 };

struct MoveSettings_Instance : ManagedObjectHeader
{
    int32_t moveType;
    float Interpolate_Time;
    float Acceleration;
    float Accelerate_MaxSpeed;
    int32_t targetOffsetSpace;
    ManagedBool faceMovementDirection;
    Vector3Data_Instance* offset;
};
struct RotateSettings_Instance : ManagedObjectHeader
{
    int32_t moveType;
    float Interpolate_Time;
    float Acceleration;
    float Accelerate_MaxSpeed;
    int32_t targetOffsetSpace;
    Vector3Data_Instance* angles;
};
struct ObjectRef_Instance : ManagedObjectHeader { ManagedString* objectID; };

extern ManagedClassRecord MoveSettings_Class;
extern ManagedClassRecord RotateSettings_Class;
extern ManagedClassRecord ObjectRef_Class;
extern ManagedClassRecord MoveType_Class;
extern ManagedClassRecord OffsetSpace_Class;

// A new record of one of the classes above with its defaults (its parameterless constructor).
ManagedObjectHeader* NewStepRecord(ManagedClassRecord* klass);

void DefineStepRecordClasses(ManagedImage* image);
