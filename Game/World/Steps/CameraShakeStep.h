// CameraShakeStep: after one frame, shakes the scene's camera shake by a strength that falls from
// 1 at shake_range_min units between the owner object and the craft to 0 at shake_range_max (full
// strength when the range is empty or inverted; distance 0 without a craft), then waits one more
// frame.
#pragma once
#include "Game/World/Steps/Step.h"
#include "Game/World/Vector3Data.h"

constexpr const char* kCameraShakeStepNoShakeMessage = "CameraShakeStep: there is no camera shake in the scene.";

struct CameraShakeStep_Instance : Step_Instance
{
    int32_t numShakes;                    // "numShakes", 1
    Vector3Data_Instance* shakeAmount;     // element, (0, 0, 0)
    Vector3Data_Instance* rotationAmount;  // element, (0, 0, 0)
    float initialDistance;                 // 0
    float speed;                           // 1
    float decay;                           // 0.5
    float shake_range_min;                 // 50
    float shake_range_max;                 // 150
};

extern ManagedClassRecord CameraShakeStep_Class;

// The shake's strength for a distance between the owner object and the craft.
float CameraShakeStep_Strength(CameraShakeStep_Instance* self, float distance);

void DefineCameraShakeStepClass(ManagedImage* image);
