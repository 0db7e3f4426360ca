// The run flow's helpers shared by the craft's own files (not registered): goal reports through the
// session's catalog, step events fired with the craft as owner, clips on the main camera's source
// and the fixed messages to the menu root.
#pragma once
#include "Game/World/Craft/PlayerCraft.h"

// Goal event of the kind with the count; nothing without a catalog.
void CraftReportGoal(int32_t kind, int32_t count);
// The running world's controller; null between runs.
struct WorldController_Instance* CraftWorldController();
// The world controller that made or runs the craft (the session's, else the running one) and its
// world; null without one.
struct WorldController_Instance* CraftOwnWorldController();
struct WorldData_Instance* CraftCurrentWorld();
// Hands an object made during the run to the world controller, which removes it with the world.
void CraftAddLooseObject(VexelEngine::GameObject_Instance* object);
void CraftFireStepEvent(PlayerCraft_Instance* self, const char* name, bool warn);
// The main camera's audio source, or null.
VexelEngine::AudioSource_Instance* CraftCameraSource();
// The clip once on the main camera's source at volume 1, when clip, sound player and source exist.
void CraftPlayOnCamera(PlayerCraft_Instance* self, VexelEngine::Object_Instance* clip);
void CraftSendToMenu(const char* message);
