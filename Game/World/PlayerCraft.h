// PlayerCraft (recording stand-in): the run's craft as the sky sees it. It records the sunlight it
// is given (SetTargetPower) and time-scale steps (ScaleTimeScale) in StandInCalls.h, keeps the sun
// ray the sky stores in it, and answers IsFrozen, IsPowerOut and GetRegionIndex from fields a test
// sets. The
// craft itself comes with its own issue.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Math/Ray.h"

struct PlayerCraft_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::Ray sunRay;
    ManagedBool frozen;
    ManagedBool powerOut;
    int32_t regionIndex;
};

extern ManagedClassRecord PlayerCraft_Class;

void PlayerCraft_SetTargetPower(PlayerCraft_Instance* self, float exposure, const MethodRecord* method);
ManagedBool PlayerCraft_IsFrozen(PlayerCraft_Instance* self, const MethodRecord* method);
ManagedBool PlayerCraft_IsPowerOut(PlayerCraft_Instance* self, const MethodRecord* method);
int32_t PlayerCraft_GetRegionIndex(PlayerCraft_Instance* self, const MethodRecord* method);
void PlayerCraft_ScaleTimeScale(PlayerCraft_Instance* self, float factor, const MethodRecord* method);

void DefinePlayerCraftClass(ManagedImage* image);
