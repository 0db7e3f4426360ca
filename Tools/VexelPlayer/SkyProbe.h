// "Driven.SkyProbe" of the script assembly "DrivenScripts.dll", on the "game" data's level0 object
// kSkyProbeObjectName (Tools/ContentBuilder/GameSkyContent.h writes its fields: the sky's colour
// keys, the sun's start angle and speed, the fog amount, the sun's intensity and the run key). In
// Start it brings the sky up as the session's start-up does: the session's sky is the level's
// SkyController, the controller's Init runs, and a world of these keys and sun is set up through
// SetupFromWorld. When the run key goes down it sets the session to the run state, and from then
// on it logs, on every frame after the sky's first run step, the angle the sky's colours come
// from (the sun's angle before that step), the sun light's colour and the fog colour:
//   Driven.SkyProbe: frame <n> angle <a> sun <r> <g> <b> <a> fog <r> <g> <b> <a>
// Start logs "Driven.SkyProbe: sky up, fog density <d>", or the reason it is not.
#pragma once
#include <cstdint>

struct ManagedImage;

constexpr const char* kSkyProbeLogPrefix = "Driven.SkyProbe: ";
constexpr const char* kSkyProbeObjectName = "SkyProbe";
// The level's root that holds the SkyController.
constexpr const char* kGameSkyObjectName = "Sky";

void DefineSkyProbeClasses(ManagedImage* image);
