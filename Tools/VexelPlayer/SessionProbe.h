// "Driven.SessionProbe" of the script assembly "DrivenScripts.dll", on the "game" data's level0
// object kSessionProbeObjectName. In Start, before the session's start-up has made anything from
// them, it logs the scene references of the game session and of the menu root as one message: a
// first line kSessionProbeLogPrefix + "scene references", then one line a reference,
//   <field> <class of the referenced object> <its object's name>
// or "<field> none" for an unset one (the craft prefabs: their count, then element 0 as
// "craftPrefabs[0]"), and the lines
//   cameraRoot components Camera <0|1> AudioSource <0|1> AudioListener <0|1>
//   sun <start angle> <end angle>
//   stepRegistry <class> <object name>   (the registry the steps find in the scene)
// With no session (or no menu root) the line says so instead.
#pragma once

struct ManagedImage;

constexpr const char* kSessionProbeLogPrefix = "Driven.SessionProbe: ";
constexpr const char* kSessionProbeObjectName = "SessionProbe";

void DefineSessionProbeClass(ManagedImage* image);
