// The calls the step types make into the session's craft, in one place: its liveness, position,
// floating texts, kill and cruise limit.
#pragma once
#include "Game/World/Craft/PlayerCraft.h"
#include "ScriptApi/GameObjects/GameObject.h"

// The session's craft while it and the session are alive, else null.
PlayerCraft_Instance* StepLiveCraft();
// The craft's transform position (the craft must be alive).
VexelEngine::Vector3 StepCraftPosition(PlayerCraft_Instance* craft);
// A floating world text at the position with the craft's own prefab, lead -1, angle 0 and colour
// weight 1; null when none was made.
VexelEngine::GameObject_Instance* StepCraftFloatingText(PlayerCraft_Instance* craft, ManagedString* text, VexelEngine::Vector3 position);
// Ends the run with the cause of death.
void StepCraftKill(PlayerCraft_Instance* craft, ManagedString* cause);
// The forward speed the craft cruises at, in units per second; 0 before it is set up for a world.
float StepCraftCruiseLimit(PlayerCraft_Instance* craft);
