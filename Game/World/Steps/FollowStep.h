// FollowStep: ties the follower's position, axis by axis, to the leader's plus an offset, every
// frame in the background on the follower's SpawnedObject (so the following stops when that
// object is switched off or recycled) until either object is gone. The step itself ends at once.
#pragma once
#include "Game/World/Steps/Step.h"
#include "Game/World/Vector3Data.h"

constexpr const char* kFollowFollowerMissingMessage = "FollowStep: no follower.";
constexpr const char* kFollowLeaderMissingMessage = "FollowStep: no leader for the step ";
constexpr const char* kFollowLeaderMissingFollower = ", follower ";
constexpr const char* kFollowNoPieceMessage = "FollowStep: the follower is no world object: ";

struct FollowStep_Instance : Step_Instance
{
    StepTarget_Instance* follower;  // Owner
    StepTarget_Instance* leader;    // Owner
    Vector3Data_Instance* offset;   // (0, 0, 0)
    ManagedBool followX;            // true
    ManagedBool followY;            // true
    ManagedBool followZ;            // true
};

extern ManagedClassRecord FollowStep_Class;

void DefineFollowStepClass(ManagedImage* image);
