// SideRayScanner: casts a ray to the left and to the right of its forward direction, one side per
// frame, against the side-ray layer, and shows the world's pooled effect where a hit has moved far
// enough from the last point reported on that side; a side that reported waits scanInterval.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Math/Vector3.h"

constexpr const char* kSideRayLayerName = "Obstacles";
constexpr const char* kSideRayNoLayerMessage = "SideRayScanner: no layer is named ";

struct SideRayScanner_Instance : VexelEngine::MonoBehaviour_Instance
{
    float rayLength;   // 50
    float rayAngle;    // 45 degrees; the left ray uses its negative
    float minSpacing;  // 5: a hit must lie farther than this from the side's last point
    VexelEngine::Vector3 lastLeftHit;
    VexelEngine::Vector3 lastRightHit;
    ManagedBool scanLeft;
    float nextLeftTime;
    float nextRightTime;
    VexelEngine::Transform_Instance* cachedTransform;
    ManagedBool layerMissingLogged;
};

struct SideRayScanner_Statics
{
    float scanInterval;  // 0.15 s
};

extern ManagedClassRecord SideRayScanner_Class;

SideRayScanner_Statics* SideRayScannerStatics();
void SideRayScanner_Start(SideRayScanner_Instance* self, const MethodRecord* method);
void SideRayScanner_Update(SideRayScanner_Instance* self, const MethodRecord* method);
// Whether a new point was reported on the side whose last point is given.
ManagedBool SideRayScanner_Scan(SideRayScanner_Instance* self, VexelEngine::Vector3* lastHit, float angle, const MethodRecord* method);
void SideRayScanner_OnDrawGizmos(SideRayScanner_Instance* self, const MethodRecord* method);

// The world controller's pooled effect shown at a point with a lifetime; the controller installs it
// when it exists. Until then a reported point shows nothing.
using SideRayEffectShower = void (*)(VexelEngine::Vector3 point, float lifetime);
void SetSideRayEffectShower(SideRayEffectShower shower);

void DefineSideRayScannerClass(ManagedImage* image);
