// GravityStep: drops its target under the physics gravity from the velocity its owner had over
// three measuring frames, detached from its parent and moved through its transform, until it is at
// height 0 or below. A paused frame (no time passing) moves nothing.
#pragma once
#include "Game/World/Steps/Step.h"

constexpr const char* kGravityTargetMissingMessage = "GravityStep: nothing to drop.";
constexpr int32_t kGravitySampleCount = 3;

struct GravityStep_Instance : Step_Instance
{
    StepTarget_Instance* target;    // Owner
    float gravityScale;             // 1
    float addParentVelocityFactor;  // 1
};

extern ManagedClassRecord GravityStep_Class;

void DefineGravityStepClass(ManagedImage* image);
