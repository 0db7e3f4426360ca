// "Driven.SkyProbe" of the script assembly "DrivenScripts.dll", on the "game" data's level0 object
// kSkyProbeObjectName (Tools/ContentBuilder/GameSkyContent.h writes its fields: the sky's colour
// keys, the sun's start angle and speed, the fog amount, the sun's intensity and the run key). On
// the first Update that finds the session's sky (the one its start-up made from the sky prefab and
// initialised) it sets up a world of these keys and sun on it through SetupFromWorld and logs
// "Driven.SkyProbe: sky up, fog density <d>" (or "no game session" once, without a session). When
// the run key goes down after that it sets the session to the run state, and from then on it
// logs, on every frame after the sky's first run step, the angle the sky's colours come from (the
// sun's angle before that step), the sun light's colour and the fog colour:
//   Driven.SkyProbe: frame <n> angle <a> sun <r> <g> <b> <a> fog <r> <g> <b> <a>
#pragma once
#include <cstdint>

struct ManagedImage;

constexpr const char* kSkyProbeLogPrefix = "Driven.SkyProbe: ";
constexpr const char* kSkyProbeObjectName = "SkyProbe";
// The sky prefab's object, which holds the SkyController.
constexpr const char* kGameSkyObjectName = "Sky";

void DefineSkyProbeClasses(ManagedImage* image);
