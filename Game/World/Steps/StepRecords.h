// The fifteen concrete step types. Those that show text, end the run, shake the camera, tint the
// sky, play a sound, wait and start events live in their own files (included here) with their
// runs; the stored form of the others and of the records they hold (MoveSettings,
// RotateSettings, ObjectRef) with their enumerations is here: members, defaults and XML. Their
// Execute bodies come with the steps themselves; until then each runs as the base step (one
// frame).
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

struct DespawnStep_Instance : Step_Instance { StepTarget_Instance* target; };
struct GravityStep_Instance : Step_Instance { StepTarget_Instance* target; float gravityScale; float addParentVelocityFactor; };
struct FollowStep_Instance : Step_Instance
{
    StepTarget_Instance* follower;
    StepTarget_Instance* leader;
    Vector3Data_Instance* offset;
    ManagedBool followX;
    ManagedBool followY;
    ManagedBool followZ;
};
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
struct MoveStep_Instance : Step_Instance
{
    StepTarget_Instance* mover;
    StepTarget_Instance* destination;
    MoveSettings_Instance* motion;
    ManagedObjectHeader* cachedWait;  // not stored
};
struct RotateStep_Instance : Step_Instance
{
    StepTarget_Instance* rotated;
    StepTarget_Instance* reference;
    RotateSettings_Instance* motion;
    ManagedObjectHeader* cachedWait;  // not stored
};
struct HitSphereStep_Instance : Step_Instance
{
    StepTarget_Instance* target;
    float startRadius;
    float endRadius;
    float duration;
    ManagedString* hitPlayerEventID;
    ManagedBool drawSphere;
    AssetLink_Instance* sphereMaterial;
};
struct ObjectRef_Instance : ManagedObjectHeader { ManagedString* objectID; };
struct SpawnStep_Instance : Step_Instance
{
    Vector3Data_Instance* offset;
    ObjectRef_Instance* objectRef;
    StepTarget_Instance* relativeTo;
    ManagedBool attachToRelativeObj;
    ManagedString* spawnedObjectName;
    float lifetime;
    ManagedString* spawnFireEvent;
};

extern ManagedClassRecord DespawnStep_Class;
extern ManagedClassRecord GravityStep_Class;
extern ManagedClassRecord FollowStep_Class;
extern ManagedClassRecord MoveStep_Class;
extern ManagedClassRecord RotateStep_Class;
extern ManagedClassRecord HitSphereStep_Class;
extern ManagedClassRecord SpawnStep_Class;
extern ManagedClassRecord MoveSettings_Class;
extern ManagedClassRecord RotateSettings_Class;
extern ManagedClassRecord ObjectRef_Class;
extern ManagedClassRecord MoveType_Class;
extern ManagedClassRecord OffsetSpace_Class;

// A new record of one of the classes above with its defaults (its parameterless constructor).
ManagedObjectHeader* NewStepRecord(ManagedClassRecord* klass);

void DefineStepRecordClasses(ManagedImage* image);
