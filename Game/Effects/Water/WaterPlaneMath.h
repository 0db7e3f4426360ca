// The plane mirroring shared by the reflective water and the planar reflector: the matrix that
// mirrors points about a plane, a plane in a camera's space, and the oblique projection whose near
// plane is a given clip plane.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Rendering/Camera.h"

// Mirrors points about the plane (a, b, c, d): a x + b y + c z + d = 0 with a unit normal.
VexelEngine::Matrix4x4 WaterReflectionMatrix(VexelEngine::Vector4 plane);
// The plane through `point` moved by `offset` along `normal`, in the camera's space, its normal
// turned by `side` (+1 keeps the side above the plane, -1 the side below).
VexelEngine::Vector4 WaterCameraSpacePlane(VexelEngine::Camera_Instance* camera, VexelEngine::Vector3 point, VexelEngine::Vector3 normal,
                                           float side, float offset);
// The projection with its near plane replaced by the camera-space clip plane.
VexelEngine::Matrix4x4 WaterObliqueProjection(VexelEngine::Matrix4x4 projection, VexelEngine::Vector4 clipPlane);
// 1 above zero, -1 below, 0 at zero.
float WaterSign(float value);
