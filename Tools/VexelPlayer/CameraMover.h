// "Driven.CameraMover" of the script assembly "DrivenScripts.dll": the content builder's
// "moving-camera" data puts it on level0's "Main Camera", over the two-cube scene. Each frame it
// sets the camera, through its transform and the script Camera class, to CameraMoverStateAt of
// Time.frameCount: the frames it leaves depend on the frame count alone, so a test can compute each
// one from the scene's description.
#pragma once
#include <cstdint>
#include "Tools/ContentBuilder/CubeSceneContent.h"

struct ManagedImage;

// Over a cycle of 60 frames the camera goes forward, left and down while its view widens and its
// background shifts, then back, keeping both cubes whole in view. The background's channels are
// whole steps of 1/255, so a frame that stores bytes holds them exactly.
inline CubeScene::CameraState CameraMoverStateAt(int32_t frameCount)
{
    const int32_t inCycle = ((frameCount % 60) + 60) % 60;
    const float step = float(inCycle <= 30 ? inCycle : 60 - inCycle);
    CubeScene::CameraState state;
    state.position = CubeScene::kCameraPosition + Vector3f(-0.01f, -0.01f, 0.03f) * step;
    state.fieldOfView = CubeScene::kFieldOfView + 0.5f * step;
    state.background = ColorRGBA((51.0f + 4.0f * step) / 255.0f, (102.0f - 2.0f * step) / 255.0f, (153.0f + 3.0f * step) / 255.0f, 1.0f);
    return state;
}

// Defines "Driven.CameraMover" in the driven assembly.
void DefineCameraMoverClass(ManagedImage* image);
