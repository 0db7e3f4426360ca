// CameraShakeDemoPanel: a panel that shows the camera shake off. Its immediate-mode GUI edits the
// registered shake component's settings in place (sliders for the number of shakes, the shake and
// rotation amounts, distance, speed and decay), toggles a shake every frame or a single one, runs
// three prepared shake sequences, eases a shake out and reloads the level; it bobs its object and
// the object's parent so the shake is seen over movement. While a sequence runs (busy) or a shake
// runs the settings cannot be edited. Without a shake component it draws nothing.
#pragma once
#include "Game/GameScript.h"

constexpr float kDemoPanelEaseOutSeconds = 0.5f;
constexpr float kDemoPanelParentBob = 0.35f;
constexpr float kDemoPanelSideBob = 0.5f;

struct CameraShakeDemoPanel_Instance : VexelEngine::MonoBehaviour_Instance
{
    struct CameraShake_Instance* shake;  // the registered shake at Start
    ManagedBool shakeGui;                // draw inside the shake's GUI area, so the panel shakes too
    ManagedBool continuousToggle;        // a shake every frame
    ManagedBool onceToggle;              // one shake, then it clears itself
    ManagedBool busy;                    // a sequence runs
};

extern ManagedClassRecord CameraShakeDemoPanel_Class;

void CameraShakeDemoPanel_Start(CameraShakeDemoPanel_Instance* self, const MethodRecord* method);
void CameraShakeDemoPanel_Update(CameraShakeDemoPanel_Instance* self, const MethodRecord* method);
void CameraShakeDemoPanel_OnGUI(CameraShakeDemoPanel_Instance* self, const MethodRecord* method);
// The number-of-shakes slider's value into the shake's setting: truncated to a whole count.
void CameraShakeDemoPanel_SetShakeCount(CameraShakeDemoPanel_Instance* self, float sliderValue, const MethodRecord* method);
// The three sequences (the first is its button's only); the stop button's action.
void CameraShakeDemoPanel_PlaySingleSequence(CameraShakeDemoPanel_Instance* self, const MethodRecord* method);
void CameraShakeDemoPanel_PlayRisingSequence(CameraShakeDemoPanel_Instance* self, const MethodRecord* method);
void CameraShakeDemoPanel_PlayBurstSequence(CameraShakeDemoPanel_Instance* self, const MethodRecord* method);
void CameraShakeDemoPanel_Stop(CameraShakeDemoPanel_Instance* self, const MethodRecord* method);

void DefineCameraShakeDemoPanelClass(ManagedImage* image);
