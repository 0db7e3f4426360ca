// The craft's three pickup operations in recording form, until the run flow (OnPickup,
// CanCollectPickup) and the effects (SpawnPickupEffect) are built: each call is recorded in
// StandInCalls.h. CanCollectPickup answers true unless a test sets the answer
// "PlayerCraft.CanCollectPickup refuses".
#include "Game/Core/StandInCalls.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

void PlayerCraft_OnPickup(PlayerCraft_Instance* self, int32_t type, Object_Instance* clip, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("PlayerCraft.OnPickup " + std::to_string(type) + (clip != nullptr ? " " + Game::Utf8(Object_get_name(clip, nullptr)) : ""));
}

ManagedBool PlayerCraft_CanCollectPickup(PlayerCraft_Instance* self, int32_t type, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("PlayerCraft.CanCollectPickup " + std::to_string(type));
    return StandInAnswer("PlayerCraft.CanCollectPickup refuses") ? 0 : 1;
}

void PlayerCraft_SpawnPickupEffect(PlayerCraft_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("PlayerCraft.SpawnPickupEffect");
}
