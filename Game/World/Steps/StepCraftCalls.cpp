#include "Game/World/Steps/StepCraftCalls.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/StandInCalls.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

PlayerCraft_Instance* StepLiveCraft()
{
    GameSession_Instance* session = GameSessionStatics()->instance;
    if (!WidgetKit::Alive(session) || !WidgetKit::Alive(session->craft) || !IsInstClass(session->craft, &PlayerCraft_Class))
        return nullptr;
    return static_cast<PlayerCraft_Instance*>(session->craft);
}

Vector3 StepCraftPosition(PlayerCraft_Instance* craft)
{
    return Transform_get_position(static_cast<Transform_Instance*>(Component_get_transform(craft, nullptr)), nullptr);
}

GameObject_Instance* StepCraftFloatingText(PlayerCraft_Instance* craft, ManagedString* text, Vector3)
{
    NullCheck(craft);
    RecordStandInCall("PlayerCraft.SpawnFloatingText " + Game::Utf8(text));
    return nullptr;
}

void StepCraftKill(PlayerCraft_Instance* craft, ManagedString* cause)
{
    NullCheck(craft);
    RecordStandInCall("PlayerCraft.Kill " + Game::Utf8(cause));
}

float StepCraftCruiseLimit(PlayerCraft_Instance* craft)
{
    NullCheck(craft);
    return PlayerCraft_GetMaxForwardSpeed(craft, nullptr);
}
