// EffectDrawHelper: static drawing routines for effects that draw full-screen geometry themselves
// instead of blitting: a quad in orthographic screen space, a plane in front of a camera in that
// camera's projection, and the one-pixel border of a target. As a component it only logs when its
// camera hands it an image.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Camera.h"

// The corners of the plane DrawCameraPlane draws at `distance` in front of a camera of the field of
// view (degrees) and aspect: x1 < x2, y1 < y2, all at z = -distance.
struct CameraPlaneCorners
{
    float x1, x2, y1, y2, z;
};
CameraPlaneCorners ComputeCameraPlaneCorners(float fieldOfView, float aspect, float distance);

extern ManagedClassRecord EffectDrawHelper_Class;

void EffectDrawHelper_DrawScreenQuad(void*, float x1, float x2, float y1, float y2, VexelEngine::Object_Instance* source,
                                     VexelEngine::Object_Instance* destination, VexelEngine::Object_Instance* material, const MethodRecord* method);
void EffectDrawHelper_DrawCameraPlane(void*, float distance, VexelEngine::Object_Instance* source, VexelEngine::Object_Instance* destination,
                                      VexelEngine::Object_Instance* material, VexelEngine::Camera_Instance* camera, const MethodRecord* method);
void EffectDrawHelper_DrawBorderStrips(void*, VexelEngine::Object_Instance* destination, VexelEngine::Object_Instance* material,
                                       const MethodRecord* method);

void DefineEffectDrawHelperClass(ManagedImage* image);
