// The "platform-probe" player data: the cube data's level0 (the two-cube scene of CubeSceneContent.h,
// the same shared assets) whose script manager also opens "DrivenScripts.dll" and whose "Main Camera"
// holds the script "Driven.PlatformProbe" (Tools/VexelPlayer/PlatformProbe.h), which logs each frame
// the touches and the platform's facts as scripts read them. The script asset sits at path id 2 of
// the global managers' assets and is listed in their preload data. The component stores the
// script's field "storedCurve" (a VexelEngine.AnimationCurve) with the three keys below.
#pragma once
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class Object;
class SerializedFileWriter;

// One stored key of the probe's curve: time, value, in and out slope.
struct PlatformProbeStoredKey
{
    float time, value, inSlope, outSlope;
};
constexpr PlatformProbeStoredKey kPlatformProbeStoredCurve[] = {{0.0f, 1.0f, 0.0f, 0.5f}, {0.5f, 4.0f, 2.0f, -2.0f}, {2.0f, -3.0f, 0.25f, 0.0f}};

// The script asset of "Driven.PlatformProbe"; the caller owns it.
Object* MakePlatformProbeScript();
// Has every component of the script (its asset's instance id) that the writer adds store the
// script's fields: the curve of kPlatformProbeStoredCurve.
void SetPlatformProbeFields(SerializedFileWriter& writer, InstanceID script);
