// StepMover: moves and turns pooled world objects for the move and rotate steps. Each moved object
// holds at most one pooled MoverRecord with one move and one rotation; Tick updates at most 250
// records a frame in round-robin order and, with many records active, updates far objects less
// often (each update uses the real time since the record's last one, so they catch up).
// Positions are kept in the owner's parent space for every kind, the accelerating one included.
#pragma once
#include "Game/Core/SpawnedObject.h"
#include "Game/World/Steps/StepRecords.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

constexpr int32_t kStepMoverCapacity = 350;
constexpr int32_t kStepMoverUpdatesPerTick = 250;
constexpr int32_t kStepMoverThinningCount = 250;  // more active records than this thin far ones out
constexpr int32_t kStepMoverWarnCount = 300;
constexpr float kStepMoverSnapDistance = 1.0f;
constexpr const char* kStepMoverPoolEmptyMessage = "StepMover: the record pool is empty, making a new record.";
constexpr const char* kStepMoverTooManyMessage = "StepMover: many records are active: ";

struct MoverRecord_Instance : ManagedObjectHeader
{
    RotateSettings_Instance* rotateSettings;
    MoveSettings_Instance* moveSettings;
    SpawnedObject_Instance* owner;  // null while pooled
    VexelEngine::Transform_Instance* targetTransform;
    VexelEngine::Vector3 targetPosition;  // in the owner's parent space
    float timeLeft;
    VexelEngine::Vector3 startOffset;  // start relative to the target's world position
    ManagedBool moving;
    VexelEngine::Vector3 velocity;  // in the owner's parent space
    float rotationTimeLeft;
    VexelEngine::Quaternion targetRotation;
    VexelEngine::Transform_Instance* rotationTarget;
    int32_t rotateId;  // -1 while pooled
    int32_t moveId;    // -1 while pooled
    VexelEngine::Quaternion startRotation;
    ManagedBool rotating;
    float lastUpdateTime;
    int32_t nextUpdateFrame;
};

struct StepMover_Statics
{
    int32_t capacity;
    ManagedList* pool;    // List<MoverRecord>, used as a stack
    ManagedList* active;  // List<MoverRecord>
    ManagedObjectHeader* session;  // the GameSession cached by FillPool
    float levelTime;
    int32_t frame;
    int32_t cursor;
    int32_t nextRotateId;
    int32_t nextMoveId;
};

extern ManagedClassRecord MoverRecord_Class;
extern ManagedClassRecord StepMover_Class;

StepMover_Statics* StepMoverStatics();

// The owner's record, reused when it is still the owner's, else taken from the pool (or made).
MoverRecord_Instance* StepMover_GetRecord(void*, SpawnedObject_Instance* owner, const MethodRecord* method);
// A new move towards the target object (not null); Interpolate_Time 0 or less places the owner at
// once for every kind but the accelerating one.
MoverRecord_Instance* StepMover_StartMove(void*, SpawnedObject_Instance* owner, VexelEngine::GameObject_Instance* target,
                                          MoveSettings_Instance* settings, const MethodRecord* method);
MoverRecord_Instance* StepMover_StartRotate(void*, SpawnedObject_Instance* owner, VexelEngine::Transform_Instance* target,
                                            RotateSettings_Instance* settings, const MethodRecord* method);
void StepMover_Tick(void*, const MethodRecord* method);
void StepMover_ReleaseAll(void*, const MethodRecord* method);
void StepMover_FillPool(void*, const MethodRecord* method);
int32_t StepMover_get_ActiveCount(void*, const MethodRecord* method);
int32_t StepMover_get_PoolCount(void*, const MethodRecord* method);

// The view test of the thinning (position, radius): the world controller installs it with each new
// world; before that every object counts as in view.
using StepMoverViewTest = bool (*)(VexelEngine::Vector3 position, float radius);
void SetStepMoverViewTest(StepMoverViewTest test);

// Empty statics as at start: no records pooled or active, ids and cursor 0.
void ResetStepMoverStatics();

void DefineStepMoverClasses(ManagedImage* image);
