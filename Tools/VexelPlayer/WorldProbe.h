// "Driven.WorldProbe" of the script assembly "DrivenScripts.dll", on the "game" data's level0
// object kWorldProbeObjectName. In Start it sets the world files' root folder to the persistent
// data folder, as the game session's start-up will, then loads every built-in world (the shared
// step world among them) through WorldFiles from the data's text assets and logs one line each:
//   Driven.WorldProbe: <world id> patterns <n> definitions <n>
// or, when a world does not load:
//   Driven.WorldProbe: <world id> not loaded
#pragma once

struct ManagedImage;

constexpr const char* kWorldProbeLogPrefix = "Driven.WorldProbe: ";
constexpr const char* kWorldProbeObjectName = "WorldProbe";

void DefineWorldProbeClass(ManagedImage* image);
