// The stored form of the concrete step types of messages, effects, sound and waits, and of the
// records steps hold (ColorOverride, MoveSettings, RotateSettings, ObjectRef) with their
// enumerations: members, defaults and XML. Their Execute bodies come with the steps themselves;
// until then each runs as the base step (one frame). The steps that act on world objects have a
// file each (DespawnStep.h, GravityStep.h, FollowStep.h, MoveStep.h, RotateStep.h,
// HitSphereStep.h, SpawnStep.h), defined by DefineStepRecordClasses after these.
#pragma once
#include "Game/Core/ColorOverride.h"
#include "Game/World/AssetLink.h"
#include "Game/World/Steps/Step.h"
#include "Game/World/Vector3Data.h"

enum DelayType : int32_t { kDelayTime = 0, kDelayDistance = 1, kDelayArrivalTime = 2 };
enum EndCondition : int32_t { kEndCount = 0, kEndTime = 1, kEndDistance = 2 };
enum MoveType : int32_t { kMoveLinear = 0, kMoveSmoothStep = 1, kMoveEaseInSine = 2, kMoveEaseInQuad = 3, kMoveAccelerate = 4 };
enum OffsetSpace : int32_t { kOffsetWorld = 0, kOffsetTargetLocal = 1 };

struct TextStep_Instance : Step_Instance { ManagedString* text; ManagedString* subtext; };
struct CameraShakeStep_Instance : Step_Instance
{
    int32_t numShakes;
    Vector3Data_Instance* shakeAmount;
    Vector3Data_Instance* rotationAmount;
    float initialDistance;
    float speed;
    float decay;
    float shake_range_min;
    float shake_range_max;
};
struct ColorOverrideStep_Instance : Step_Instance { ColorOverride_Instance* override_; };
struct DelayStep_Instance : Step_Instance { float delayTime; int32_t delayType; };
struct MessageStep_Instance : Step_Instance { ManagedString* message; };
struct RunEventStep_Instance : Step_Instance { ManagedString* eventPath; ManagedBool shareParentContext; };
struct WaitForEventStep_Instance : Step_Instance
{
    ManagedString* event;
    int32_t endCondition;
    float endConditionParm;
    Step_Instance* cachedEvent;  // not stored
};
struct SoundStep_Instance : Step_Instance
{
    StepTarget_Instance* target;
    ManagedString* audioReferenceName;
    ManagedBool loop;
    float volume;
    float max_distance;
    float min_distance;
    float doppler_scale;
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
struct ObjectRef_Instance : ManagedObjectHeader { ManagedString* objectID; };

extern ManagedClassRecord TextStep_Class;
extern ManagedClassRecord CameraShakeStep_Class;
extern ManagedClassRecord ColorOverrideStep_Class;
extern ManagedClassRecord DelayStep_Class;
extern ManagedClassRecord MessageStep_Class;
extern ManagedClassRecord RunEventStep_Class;
extern ManagedClassRecord WaitForEventStep_Class;
extern ManagedClassRecord SoundStep_Class;
extern ManagedClassRecord MoveSettings_Class;
extern ManagedClassRecord RotateSettings_Class;
extern ManagedClassRecord ObjectRef_Class;
extern ManagedClassRecord DelayType_Class;
extern ManagedClassRecord EndCondition_Class;
extern ManagedClassRecord MoveType_Class;
extern ManagedClassRecord OffsetSpace_Class;

// A new record of one of the classes above with its defaults (its parameterless constructor).
ManagedObjectHeader* NewStepRecord(ManagedClassRecord* klass);

void DefineStepRecordClasses(ManagedImage* image);
