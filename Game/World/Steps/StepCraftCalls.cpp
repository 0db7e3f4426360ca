#include "Game/World/Steps/StepCraftCalls.h"
#include "Game/Core/GameSession.h"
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

GameObject_Instance* StepCraftFloatingText(PlayerCraft_Instance* craft, ManagedString* text, Vector3 position)
{
    return PlayerCraft_SpawnFloatingText(craft, text, 1, position, nullptr, -1.0f, 0.0f, 1.0f, nullptr);
}

void StepCraftKill(PlayerCraft_Instance* craft, ManagedString* cause) { PlayerCraft_Kill(craft, cause, nullptr); }

float StepCraftCruiseLimit(PlayerCraft_Instance* craft)
{
    NullCheck(craft);
    // A craft not yet set up for a world does not cruise.
    if (craft->settings == nullptr)
        return 0.0f;
    return PlayerCraft_GetCruiseLimit(craft, nullptr);
}
