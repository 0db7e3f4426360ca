// CameraShake: shakes its cameras for a while by moving and tilting their view matrices (the
// cameras' transforms are never written, so the shake rides on any camera movement), and shakes
// immediate-mode GUI drawn between its GUI brackets by the same amount in pixels. A shake is a
// number of oscillation cycles whose amplitude decays after each; shakes may overlap on a camera,
// and its view then uses the mean of their offsets. Every entry point is static and acts on the
// instance enabled last; calling one before any was enabled raises NullReferenceException.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/Camera.h"

constexpr const char* kCameraShakeNoCameraMessage = "CameraShake: no camera to shake; shakes do nothing.";
constexpr int32_t kCameraShakeEasedCapacity = 10;
// Below these the decaying amplitude or rotation factor counts as spent.
constexpr float kCameraShakeSpent = 0.001f;

// One running shake on one camera: the camera's pose when it began (kept for reference) and this
// shake's current offsets.
struct ShakeOffsets_Instance : ManagedObjectHeader
{
    VexelEngine::Vector3 startPosition;
    VexelEngine::Quaternion startRotation;
    VexelEngine::Vector2 startGuiPosition;
    VexelEngine::Vector3 position;
    VexelEngine::Quaternion rotation;
    VexelEngine::Vector2 gui;
};

struct CameraShake_Statics
{
    struct CameraShake_Instance* instance;  // the component enabled last
};

struct CameraShake_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedList* cameras;  // List<Camera>; filled at enable when empty
    int32_t shakeCount;
    VexelEngine::Vector3 shakeAmount;     // position amplitude per axis, times the distance
    VexelEngine::Vector3 rotationAmount;  // degrees per axis
    float distance;
    float speed;  // radians of phase a second
    float decay;  // share of the amplitude lost after each cycle, clamped to 0..1 when used
    float guiShakeFactor;
    ManagedBool scaleByTimeScale;
    VexelEngine::Rect guiRect;  // origin: the GUI offset; size: the screen's (fitted by the brackets)
    ManagedBool shaking;
    ManagedBool easingOut;
    ManagedDictionary* offsetsByCamera;  // Dictionary<Camera, List<ShakeOffsets>>
    ManagedDictionary* runningByCamera;  // Dictionary<Camera, int>
    ManagedList* easedPositions;         // List<Vector3>
    ManagedList* easedRotations;         // List<Quaternion>
    ManagedDelegate* shakeBegan;         // UiCallback
    ManagedDelegate* shakesEnded;        // UiCallback
};

extern ManagedClassRecord CameraShake_Class;
extern ManagedClassRecord ShakeOffsets_Class;

CameraShake_Statics* CameraShakeStatics();
void ResetCameraShakeStatics();

void CameraShake_ctor(CameraShake_Instance* self, const MethodRecord* method);
void CameraShake_OnEnable(CameraShake_Instance* self, const MethodRecord* method);

// The static entry points.
ManagedBool CameraShake_IsActive(void*, const MethodRecord* method);
ManagedBool CameraShake_IsEasingOut(void*, const MethodRecord* method);
void CameraShake_StartShake(void*, const MethodRecord* method);
void CameraShake_StartShake_Callback(void*, ManagedDelegate* callback, const MethodRecord* method);
void CameraShake_StartShake_Params(void*, int32_t shakeCount, VexelEngine::Vector3 shakeAmount, VexelEngine::Vector3 rotationAmount, float distance,
                                   float speed, float decay, float guiShakeFactor, ManagedBool scaleByTimeScale, const MethodRecord* method);
void CameraShake_StartShake_ParamsCallback(void*, int32_t shakeCount, VexelEngine::Vector3 shakeAmount, VexelEngine::Vector3 rotationAmount,
                                           float distance, float speed, float decay, float guiShakeFactor, ManagedBool scaleByTimeScale,
                                           ManagedDelegate* callback, const MethodRecord* method);
void CameraShake_StopShake(void*, const MethodRecord* method);
void CameraShake_EaseOutShake(void*, float time, const MethodRecord* method);
void CameraShake_BeginGuiGroup(void*, const MethodRecord* method);
void CameraShake_EndGuiGroup(void*, const MethodRecord* method);
void CameraShake_BeginGuiArea(void*, const MethodRecord* method);
void CameraShake_EndGuiArea(void*, const MethodRecord* method);

// The instance operations. A callback is called when each camera's shake ends (null: none). With
// no camera nothing starts and no event is raised.
void CameraShake_StartShakeOnCameras(CameraShake_Instance* self, int32_t shakeCount, VexelEngine::Vector3 shakeAmount,
                                     VexelEngine::Vector3 rotationAmount, float distance, float speed, float decay, float guiShakeFactor,
                                     ManagedBool scaleByTimeScale, ManagedDelegate* callback, const MethodRecord* method);
// Only while shaking and not easing out: every shake stops at once, the views go back to the
// engine's; no event, no callback.
void CameraShake_StopShakeOnCameras(CameraShake_Instance* self, const MethodRecord* method);
void CameraShake_add_ShakeBegan(CameraShake_Instance* self, ManagedDelegate* handler, const MethodRecord* method);
void CameraShake_remove_ShakeBegan(CameraShake_Instance* self, ManagedDelegate* handler, const MethodRecord* method);
void CameraShake_add_ShakesEnded(CameraShake_Instance* self, ManagedDelegate* handler, const MethodRecord* method);
void CameraShake_remove_ShakesEnded(CameraShake_Instance* self, ManagedDelegate* handler, const MethodRecord* method);
// The view matrix back to the engine's, the GUI offset to (0, 0), the camera's offsets cleared.
void CameraShake_RestoreCamera(CameraShake_Instance* self, VexelEngine::Camera_Instance* camera, const MethodRecord* method);
void CameraShake_FitGuiRect(CameraShake_Instance* self, const MethodRecord* method);
// World units per GUI pixel at the camera's near plane, inverted: pixels per unit (0 for a camera
// that maps a pixel step to no distance).
float CameraShake_GuiPixelScale(void*, VexelEngine::Camera_Instance* camera, const MethodRecord* method);
// Minus the mean position offset (positions) or the mean GUI offset (z = 0).
VexelEngine::Vector3 CameraShake_MeanPositionOffset(void*, ManagedList* offsets, ManagedBool positions, const MethodRecord* method);
VexelEngine::Quaternion CameraShake_MeanRotationOffset(void*, ManagedList* offsets, const MethodRecord* method);
void CameraShake_NormalizeInPlace(void*, VexelEngine::Quaternion* q, const MethodRecord* method);
// The look rotation of the matrix's third column (forward) and second column (up).
VexelEngine::Quaternion CameraShake_RotationOfMatrix(void*, VexelEngine::Matrix4x4 m, const MethodRecord* method);

void DefineCameraShakeClasses(ManagedImage* image);
