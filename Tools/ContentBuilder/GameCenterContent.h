// The "gamecenter" player data: the cube data whose script manager also opens "DrivenScripts.dll",
// the script assembly vexel-player links, and whose level0 holds a root game object "GameCenter"
// with the script "Driven.GameCenterReporter" (Tools/VexelPlayer/DrivenScriptImage.h), which signs
// in to Game Center and reports and reads back a score and an achievement through the social
// facade. The script asset sits at path id 2 of the global managers' assets and is listed in their
// preload data.
#pragma once

class Object;

extern const char* const kGameCenterGameObjectName;

// The script asset of "Driven.GameCenterReporter"; the caller owns it.
Object* MakeGameCenterReporterScript();
