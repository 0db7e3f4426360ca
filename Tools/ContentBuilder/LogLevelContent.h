// The "log-levels" player data: the cube data whose script manager also opens "DrivenScripts.dll",
// the script assembly vexel-player links, and whose level0 holds a root game object
// kLogLevelProbeObjectName with the script "Driven.LogLevelProbe" (Tools/VexelPlayer/LogLevelProbe.h),
// which logs one message of each level. The script asset sits at path id 2 of the global managers'
// assets and is listed in their preload data.
#pragma once
#include "Tools/VexelPlayer/LogLevelProbe.h"

class Object;

// The script asset of "Driven.LogLevelProbe"; the caller owns it.
Object* MakeLogLevelProbeScript();
