// The "game-probe" player data: the cube data whose script manager also opens "DrivenScripts.dll"
// and the game's "Game.dll", whose level0 holds a root game object "GameProbe" with the script
// "Driven.GameProbe" (Tools/VexelPlayer/GameProbe.h), and whose resources hold the text asset the
// probe parses (kGameProbeTextAsset, the game's small XML dialect) at path id 3 of the global
// managers' assets.
#pragma once
#include <cstdint>

class Object;

extern const char* const kGameProbeGameObjectName;
constexpr int64_t kGameProbeTextPathID = 3;

// The script asset of "Driven.GameProbe"; the caller owns it.
Object* MakeGameProbeScript();
// The text asset named kGameProbeTextAsset holding kGameProbeDialectText; the caller owns it.
Object* MakeGameProbeText();
// When the object is the resource manager: lists the text under its name. False otherwise.
bool FillGameProbeResources(Object& manager, const Object& text);
