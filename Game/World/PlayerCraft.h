// PlayerCraft (recording stand-in): the run's craft as the sky and the world controller see it. It
// records the sunlight it is given (SetTargetPower), time-scale steps (ScaleTimeScale), the run's
// reset (Reset) and each new region (OnRegionReached, which also sets the region it answers) in
// StandInCalls.h, keeps the sun ray the sky stores in it, and answers IsFrozen, IsPowerOut,
// GetRegionIndex, GetMaxForwardSpeed, its velocity and the distance gained this frame from fields
// a test or a probe sets. The craft itself comes with its own issue.
#pragma once
#include "Game/GameScript.h"
#include "Game/World/CraftSettings.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Math/Vector3.h"

struct PlayerCraft_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::Ray sunRay;
    ManagedBool frozen;
    ManagedBool powerOut;
    int32_t regionIndex;
    float maxForwardSpeed;         // units per second, for every region
    VexelEngine::Vector3 velocity;  // units per second
    float frameDistance;            // the distance gained this frame
};

extern ManagedClassRecord PlayerCraft_Class;

void PlayerCraft_SetTargetPower(PlayerCraft_Instance* self, float exposure, const MethodRecord* method);
ManagedBool PlayerCraft_IsFrozen(PlayerCraft_Instance* self, const MethodRecord* method);
ManagedBool PlayerCraft_IsPowerOut(PlayerCraft_Instance* self, const MethodRecord* method);
int32_t PlayerCraft_GetRegionIndex(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_ScaleTimeScale(PlayerCraft_Instance* self, float factor, const MethodRecord* method);
float PlayerCraft_GetMaxForwardSpeed(PlayerCraft_Instance* self, const MethodRecord* method);
// The run's statistics record does not exist yet: only the settings are passed.
void PlayerCraft_Reset(PlayerCraft_Instance* self, CraftSettings_Instance* settings, const MethodRecord* method);
void PlayerCraft_OnRegionReached(PlayerCraft_Instance* self, int32_t region, const MethodRecord* method);

// Pickups (recording stand-ins in Craft/PlayerCraftPickupStandIn.cpp): the pickup handed over
// with its payload (the pickup's sound), whether a pickup of the type may be collected (true
// unless a test sets the answer kCanCollectPickupRefusal), and the craft's collect burst.
constexpr const char* kCanCollectPickupRefusal = "PlayerCraft.CanCollectPickup refuses";
void PlayerCraft_OnPickup(PlayerCraft_Instance* self, int32_t type, VexelEngine::Object_Instance* clip, const MethodRecord* method);
ManagedBool PlayerCraft_CanCollectPickup(PlayerCraft_Instance* self, int32_t type, const MethodRecord* method);
void PlayerCraft_SpawnPickupEffect(PlayerCraft_Instance* self, const MethodRecord* method);

void DefinePlayerCraftClass(ManagedImage* image);
