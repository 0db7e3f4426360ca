// OrbitCamera: a free look around the craft for a camera, timed by real time so it works while the
// game is paused. Enabled, it remembers its local pose, looks at the craft and hides the run display
// and the pause screen; disabled, it puts all of them back. Its steps are scaled by the real frame
// time: Dolly moves along its forward, the two orbits turn about the world up and its own right.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

struct OrbitCamera_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::Transform_Instance* self;
    VexelEngine::Transform_Instance* craft;
    VexelEngine::Vector3 savedPosition;
    VexelEngine::Quaternion savedRotation;
    float lastRealTime;
    float realFrameTime;
};

extern ManagedClassRecord OrbitCamera_Class;

void OrbitCamera_Start(OrbitCamera_Instance* self, const MethodRecord* method);
void OrbitCamera_Update(OrbitCamera_Instance* self, const MethodRecord* method);
void OrbitCamera_OnEnable(OrbitCamera_Instance* self, const MethodRecord* method);
void OrbitCamera_OnDisable(OrbitCamera_Instance* self, const MethodRecord* method);
void OrbitCamera_Dolly(OrbitCamera_Instance* self, float x, const MethodRecord* method);
// x degrees a second; nothing without a craft.
void OrbitCamera_OrbitAroundUp(OrbitCamera_Instance* self, float x, const MethodRecord* method);
void OrbitCamera_OrbitAroundRight(OrbitCamera_Instance* self, float x, const MethodRecord* method);

void DefineOrbitCameraClass(ManagedImage* image);
