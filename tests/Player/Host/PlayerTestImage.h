// The player host's "VexelEngine.dll": the engine classes the scripting bridge needs and the
// script of level0's craft, "PlayerTests.CraftPilot", which records every call it receives, and
// the scripts of the lifetime scenario (LifetimeScripts.h).
// Apart from the scripting headers, which the host cannot include beside the game-object utilities.
#pragma once
#include <string>
#include <vector>

struct ManagedImage;

// Registered with the managed runtime before it starts.
ManagedImage* GetPlayerTestImage();

// CraftPilot's calls in order: "Awake", "OnEnable", "Start", "FixedUpdate", "Update",
// "LateUpdate", "OnDisable", "OnDestroy", and "OnPluginMessage <text>" for its message method.
std::vector<std::string> ScriptCalls();
