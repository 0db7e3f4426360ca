// HitSphereStep: a sphere at the target's position (fixed there) whose radius grows from
// startRadius to endRadius over duration seconds; the first time the craft's path between two
// frames passes within the radius, the hit event starts (at most once per run). Optionally drawn
// with the registry's sphere prefab, scaled by the radius. Waits for the sphere's life.
#pragma once
#include "Game/World/AssetLink.h"
#include "Game/World/Steps/Step.h"

constexpr const char* kHitSpherePrefabName = "HitSphere";
constexpr const char* kHitSphereObjectName = "HitSphereVolume";
// The exact segment test runs only with the craft this much beyond the radius or nearer.
constexpr float kHitSphereTestMargin = 200.0f;
// The drawn sphere outlives the sphere's life by this much before its delayed destroy.
constexpr float kHitSphereDestroyDelay = 0.1f;
constexpr const char* kHitSphereDurationMessage = "HitSphereStep: the duration must be more than 0.";
constexpr const char* kHitSphereTargetMissingMessage = "HitSphereStep: no target for the sphere.";

struct HitSphereStep_Instance : Step_Instance
{
    StepTarget_Instance* target;         // Owner
    float startRadius;                   // 0
    float endRadius;                     // 0
    float duration;                      // 1
    ManagedString* hitPlayerEventID;     // empty
    ManagedBool drawSphere;              // false
    AssetLink_Instance* sphereMaterial;  // the default material name
};

extern ManagedClassRecord HitSphereStep_Class;

// Whether the segment from previous to current passes within radius of the centre (squared
// distances, inclusive); a segment of no length never does.
bool HitSphereSegmentHits(VexelEngine::Vector3 previous, VexelEngine::Vector3 current, VexelEngine::Vector3 centre, float radius);

void DefineHitSphereStepClass(ManagedImage* image);
