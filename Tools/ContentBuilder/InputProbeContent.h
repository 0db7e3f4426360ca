// The "input-probe" player data: the full data's level0 (the two-cube scene of CubeSceneContent.h,
// the same shared assets) whose script manager also opens "DrivenScripts.dll", the script assembly
// vexel-player links, and whose "Main Camera" holds the script "Driven.InputProbe"
// (Tools/VexelPlayer/InputProbe.h), which logs the touches, controllers, keys and clock of each
// frame and shows the clock in the camera's background. The script asset sits at path id 2 of the
// global managers' assets and is listed in their preload data.
#pragma once

class Object;

// The script asset of "Driven.InputProbe"; the caller owns it.
Object* MakeInputProbeScript();
