// "Driven.SessionProbe" of the script assembly "DrivenScripts.dll", on the "game" data's level0
// object kSessionProbeObjectName. In Start, before the session's start-up has made anything from
// them, it logs the scene references of the game session and of the menu root as one message: a
// first line kSessionProbeLogPrefix + "scene references", then one line a reference,
//   <field> <class of the referenced object> <its object's name>
// or "<field> none" for an unset one (the craft prefabs: their count, then element 0 as
// "craftPrefabs[0]"; the craft catalogue: its count, then each entry as
// "craftCatalog[<i>] <name> specialSound <class> <clip>"), and the lines
//   cameraRoot components Camera <0|1> AudioSource <0|1> AudioListener <0|1>
//   sun <start angle> <end angle>
//   stepRegistry <class> <object name>   (the registry the steps find in the scene)
// With no session (or no menu root) the line says so instead.
// On the key kSessionProbePlayKey, once the session is ready, it has the session play main world 1
// (GameSession::PlayWorld with the session's own main-list entry) and, once the run is up, logs
// whether the world took the templates of the level its load added:
//   Driven.SessionProbe: <world id> run up, templates adopted <n> of <definitions>
// or "Driven.SessionProbe: no run: <reason>".
#pragma once
#include <cstdint>

struct ManagedImage;

constexpr int32_t kSessionProbePlayKey = 295;  // F14: apart from the other probes' keys

constexpr const char* kSessionProbeLogPrefix = "Driven.SessionProbe: ";
constexpr const char* kSessionProbeObjectName = "SessionProbe";

void DefineSessionProbeClass(ManagedImage* image);
