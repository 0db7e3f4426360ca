// The "moving-camera" player data: the cube data's level0 (the two-cube scene of
// CubeSceneContent.h, the same shared assets) whose script manager also opens "DrivenScripts.dll",
// the script assembly vexel-player links, and whose "Main Camera" holds the script
// "Driven.CameraMover" (Tools/VexelPlayer/CameraMover.h), which moves the camera and changes its
// field of view and background each frame. The script asset sits at path id 2 of the global
// managers' assets and is listed in their preload data.
#pragma once

class Object;

// The script asset of "Driven.CameraMover"; the caller owns it.
Object* MakeCameraMoverScript();
