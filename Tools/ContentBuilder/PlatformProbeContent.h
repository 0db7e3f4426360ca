// The "platform-probe" player data: the full data's level0 (the two-cube scene of
// CubeSceneContent.h, the same shared assets) whose script manager also opens "DrivenScripts.dll"
// and whose "Main Camera" holds the script "Driven.PlatformProbe" (Tools/VexelPlayer/PlatformProbe.h),
// which logs each frame the touches and the platform's facts as scripts read them. The script asset
// sits at path id 2 of the global managers' assets and is listed in their preload data.
#pragma once

class Object;

// The script asset of "Driven.PlatformProbe"; the caller owns it.
Object* MakePlatformProbeScript();
