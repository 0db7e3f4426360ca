// Every internal call of the script API, declared once. Each row is
//     X(Id, "Namespace.Class::method(parameter types)", function type)
// The text is the full signature the script-side wrapper resolves and the name a binding is
// registered under; the function type (written inside namespace VexelEngine, without the method
// record) is the wrapper's slot type, the registration's type and the type a test double must
// have, checked when a wrapper resolves the call. InternalCall.h makes one descriptor per row
// (VexelEngine::InternalCalls::<Id>); the script assembly calls through VEXEL_ICALL(Id).
//
// Order: grouped by managed class, the classes sorted by full name without regard to case; inside
// a class in the wrappers' order.
//
// The engine function of a row is named by a companion row in VEXEL_INTERNAL_CALL_BINDINGS:
//     X(Id, NativeFunction)
// RegisterAllInternalCalls registers each such row under its row's signature, and the function
// must have exactly the row's type. A binding file adds its header to the includes below and one
// row per function, in list order. Rows whose engine function lives in a library above the
// scripting layer go in that library's own block below (VEXEL_<LIBRARY>_INTERNAL_CALL_BINDINGS),
// which the library registers with VEXEL_REGISTER_INTERNAL_CALL and the player runs at start-up. A row still without engine function is named instead in
// VEXEL_INTERNAL_CALLS_WAITING with what brings it and the header that will declare its provider:
//     X(Id, "what brings it (Runtime/Folder/Provider.h)")
// and leaves that list when its binding row comes. The lists are grouped by class (a block per
// class), so a class's rows are added together.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

// Headers declaring the native implementations (<Class>ScriptBindings).
#include "Runtime/Mono/ScriptBindings/AnimationCurveScriptBindings.h"
#include "Runtime/Mono/ScriptBackedObjects.h"
#include "Runtime/Mono/ScriptBindings/ApplicationScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/AssetScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/DebugScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/GameObjectScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/InputScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/MathScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/MonoBehaviourScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/PlayerPrefsScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/ScreenScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/TimeScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/TransformScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/WWWScriptBindings.h"

// Script-side value types named only by the rows of libraries above the scripting layer.
namespace VexelEngine
{
    struct Bounds;
    struct Internal_DrawArguments;
    struct Internal_DrawWithTextSelectionArguments;
    struct InternalDrawTextureArguments;
}

#define VEXEL_INTERNAL_CALLS(X) \
    /* VexelEngine.Analytics.VexelAnalyticsManager: the advertising and device identifiers for the analytics client */ \
    X(VexelAnalyticsManager_get_vexelAdsId, "VexelEngine.Analytics.VexelAnalyticsManager::get_vexelAdsId()", ManagedString* (*)()) \
    X(VexelAnalyticsManager_get_vexelAdsTrackingEnabled, "VexelEngine.Analytics.VexelAnalyticsManager::get_vexelAdsTrackingEnabled()", ManagedBool (*)()) \
    X(VexelAnalyticsManager_get_deviceUniqueIdentifier, "VexelEngine.Analytics.VexelAnalyticsManager::get_deviceUniqueIdentifier()", ManagedString* (*)()) \
    /* VexelEngine.AnimationCurve: the engine curve's life cycle, evaluation and keys */ \
    X(AnimationCurve_Init, "VexelEngine.AnimationCurve::Init(VexelEngine.Keyframe[])", void (*)(ManagedObjectHeader* self, ManagedArray* keys)) \
    X(AnimationCurve_Cleanup, "VexelEngine.AnimationCurve::Cleanup()", void (*)(ManagedObjectHeader* self)) \
    X(AnimationCurve_Evaluate, "VexelEngine.AnimationCurve::Evaluate(System.Single)", float (*)(ManagedObjectHeader* self, float time)) \
    X(AnimationCurve_get_length, "VexelEngine.AnimationCurve::get_length()", int32_t (*)(ManagedObjectHeader* self)) \
    X(AnimationCurve_INTERNAL_CALL_GetKey_Internal, "VexelEngine.AnimationCurve::INTERNAL_CALL_GetKey_Internal(VexelEngine.AnimationCurve,System.Int32,VexelEngine.Keyframe&)", void (*)(ManagedObjectHeader* self, int32_t index, Keyframe* value)) \
    X(AnimationCurve_GetKeys, "VexelEngine.AnimationCurve::GetKeys()", ManagedArray* (*)(ManagedObjectHeader* self)) \
    /* VexelEngine.AnimationState: a legacy state's time, speed, length and name */ \
    X(AnimationState_get_time, "VexelEngine.AnimationState::get_time()", float (*)(ManagedObjectHeader* self)) \
    X(AnimationState_set_time, "VexelEngine.AnimationState::set_time(System.Single)", void (*)(ManagedObjectHeader* self, float value)) \
    X(AnimationState_get_speed, "VexelEngine.AnimationState::get_speed()", float (*)(ManagedObjectHeader* self)) \
    X(AnimationState_set_speed, "VexelEngine.AnimationState::set_speed(System.Single)", void (*)(ManagedObjectHeader* self, float value)) \
    X(AnimationState_get_length, "VexelEngine.AnimationState::get_length()", float (*)(ManagedObjectHeader* self)) \
    X(AnimationState_get_name, "VexelEngine.AnimationState::get_name()", ManagedString* (*)(ManagedObjectHeader* self)) \
    X(Application_Quit, "VexelEngine.Application::Quit()", void (*)()) \
    X(Application_get_isPlaying, "VexelEngine.Application::get_isPlaying()", ManagedBool (*)()) \
    X(Application_get_isEditor, "VexelEngine.Application::get_isEditor()", ManagedBool (*)()) \
    X(Application_get_isWebPlayer, "VexelEngine.Application::get_isWebPlayer()", ManagedBool (*)()) \
    X(Application_get_platform, "VexelEngine.Application::get_platform()", int32_t (*)()) \
    X(Application_CaptureScreenshot, "VexelEngine.Application::CaptureScreenshot(System.String,System.Int32)", void (*)(ManagedString* fileName, int32_t superSize)) \
    X(Application_set_runInBackground, "VexelEngine.Application::set_runInBackground(System.Boolean)", void (*)(ManagedBool value)) \
    X(Application_get_isHumanControllingUs, "VexelEngine.Application::get_isHumanControllingUs()", ManagedBool (*)()) \
    X(Application_get_dataPath, "VexelEngine.Application::get_dataPath()", ManagedString* (*)()) \
    X(Application_get_streamingAssetsPath, "VexelEngine.Application::get_streamingAssetsPath()", ManagedString* (*)()) \
    X(Application_get_persistentDataPath, "VexelEngine.Application::get_persistentDataPath()", ManagedString* (*)()) \
    X(Application_get_absoluteURL, "VexelEngine.Application::get_absoluteURL()", ManagedString* (*)()) \
    X(Application_Internal_ExternalCall, "VexelEngine.Application::Internal_ExternalCall(System.String)", void (*)(ManagedString* value)) \
    X(Application_get_vexelVersion, "VexelEngine.Application::get_vexelVersion()", ManagedString* (*)()) \
    X(Application_get_version, "VexelEngine.Application::get_version()", ManagedString* (*)()) \
    X(Application_get_bundleIdentifier, "VexelEngine.Application::get_bundleIdentifier()", ManagedString* (*)()) \
    X(Application_get_installMode, "VexelEngine.Application::get_installMode()", int32_t (*)()) \
    X(Application_get_cloudProjectId, "VexelEngine.Application::get_cloudProjectId()", ManagedString* (*)()) \
    X(Application_RequestAdvertisingIdentifierAsync, "VexelEngine.Application::RequestAdvertisingIdentifierAsync(VexelEngine.Application/AdvertisingIdentifierCallback)", ManagedBool (*)(ManagedDelegate* callback)) \
    X(Application_OpenURL, "VexelEngine.Application::OpenURL(System.String)", void (*)(ManagedString* value)) \
    X(Application_set_targetFrameRate, "VexelEngine.Application::set_targetFrameRate(System.Int32)", void (*)(int32_t value)) \
    X(Application_SetLogCallbackDefined, "VexelEngine.Application::SetLogCallbackDefined(System.Boolean)", void (*)(ManagedBool value)) \
    X(Application_get_internetReachability, "VexelEngine.Application::get_internetReachability()", int32_t (*)()) \
    X(AssetBundleCreateRequest_get_assetBundle, "VexelEngine.AssetBundleCreateRequest::get_assetBundle()", Object_Instance* (*)(AsyncOperation_Instance* self)) \
    X(AssetBundleCreateRequest_DisableCompatibilityChecks, "VexelEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()", void (*)(AsyncOperation_Instance* self)) \
    X(AssetBundleRequest_get_asset, "VexelEngine.AssetBundleRequest::get_asset()", Object_Instance* (*)(AsyncOperation_Instance* self)) \
    X(AssetBundleRequest_get_allAssets, "VexelEngine.AssetBundleRequest::get_allAssets()", ManagedArray* (*)(AsyncOperation_Instance* self)) \
    X(AsyncOperation_InternalDestroy, "VexelEngine.AsyncOperation::InternalDestroy()", void (*)(AsyncOperation_Instance* self)) \
    X(AsyncOperation_get_isDone, "VexelEngine.AsyncOperation::get_isDone()", ManagedBool (*)(AsyncOperation_Instance* self)) \
    X(AsyncOperation_get_progress, "VexelEngine.AsyncOperation::get_progress()", float (*)(AsyncOperation_Instance* self)) \
    X(AsyncOperation_get_priority, "VexelEngine.AsyncOperation::get_priority()", int32_t (*)(AsyncOperation_Instance* self)) \
    X(AsyncOperation_set_priority, "VexelEngine.AsyncOperation::set_priority(System.Int32)", void (*)(AsyncOperation_Instance* self, int32_t value)) \
    X(AsyncOperation_get_allowSceneActivation, "VexelEngine.AsyncOperation::get_allowSceneActivation()", ManagedBool (*)(AsyncOperation_Instance* self)) \
    X(AsyncOperation_set_allowSceneActivation, "VexelEngine.AsyncOperation::set_allowSceneActivation(System.Boolean)", void (*)(AsyncOperation_Instance* self, ManagedBool value)) \
    X(AudioClip_get_length, "VexelEngine.AudioClip::get_length()", float (*)(AudioClip_Instance* self)) \
    X(AudioListener_set_volume, "VexelEngine.AudioListener::set_volume(System.Single)", void (*)(float value)) \
    X(AudioListener_set_pause, "VexelEngine.AudioListener::set_pause(System.Boolean)", void (*)(ManagedBool value)) \
    X(AudioSettings_get_speakerMode, "VexelEngine.AudioSettings::get_speakerMode()", int32_t (*)()) \
    X(AudioSource_get_volume, "VexelEngine.AudioSource::get_volume()", float (*)(AudioSource_Instance* self)) \
    X(AudioSource_set_volume, "VexelEngine.AudioSource::set_volume(System.Single)", void (*)(AudioSource_Instance* self, float value)) \
    X(AudioSource_set_pitch, "VexelEngine.AudioSource::set_pitch(System.Single)", void (*)(AudioSource_Instance* self, float value)) \
    X(AudioSource_get_clip, "VexelEngine.AudioSource::get_clip()", AudioClip_Instance* (*)(AudioSource_Instance* self)) \
    X(AudioSource_set_clip, "VexelEngine.AudioSource::set_clip(VexelEngine.AudioClip)", void (*)(AudioSource_Instance* self, AudioClip_Instance* value)) \
    X(AudioSource_Play, "VexelEngine.AudioSource::Play(System.UInt64)", void (*)(AudioSource_Instance* self, uint64_t delay)) \
    X(AudioSource_Stop, "VexelEngine.AudioSource::Stop()", void (*)(AudioSource_Instance* self)) \
    X(AudioSource_get_isPlaying, "VexelEngine.AudioSource::get_isPlaying()", ManagedBool (*)(AudioSource_Instance* self)) \
    X(AudioSource_PlayOneShot, "VexelEngine.AudioSource::PlayOneShot(VexelEngine.AudioClip,System.Single)", void (*)(AudioSource_Instance* self, AudioClip_Instance* clip, float volumeScale)) \
    X(AudioSource_set_loop, "VexelEngine.AudioSource::set_loop(System.Boolean)", void (*)(AudioSource_Instance* self, ManagedBool value)) \
    X(AudioSource_set_ignoreListenerVolume, "VexelEngine.AudioSource::set_ignoreListenerVolume(System.Boolean)", void (*)(AudioSource_Instance* self, ManagedBool value)) \
    X(AudioSource_set_spatialBlend, "VexelEngine.AudioSource::set_spatialBlend(System.Single)", void (*)(AudioSource_Instance* self, float value)) \
    X(AudioSource_set_dopplerLevel, "VexelEngine.AudioSource::set_dopplerLevel(System.Single)", void (*)(AudioSource_Instance* self, float value)) \
    X(AudioSource_set_priority, "VexelEngine.AudioSource::set_priority(System.Int32)", void (*)(AudioSource_Instance* self, int32_t value)) \
    X(AudioSource_set_minDistance, "VexelEngine.AudioSource::set_minDistance(System.Single)", void (*)(AudioSource_Instance* self, float value)) \
    X(AudioSource_set_maxDistance, "VexelEngine.AudioSource::set_maxDistance(System.Single)", void (*)(AudioSource_Instance* self, float value)) \
    X(Behaviour_get_enabled, "VexelEngine.Behaviour::get_enabled()", ManagedBool (*)(Behaviour_Instance* self)) \
    X(Behaviour_set_enabled, "VexelEngine.Behaviour::set_enabled(System.Boolean)", void (*)(Behaviour_Instance* self, ManagedBool value)) \
    /* VexelEngine.BoxCollider, VexelEngine.CapsuleCollider, VexelEngine.CharacterController, VexelEngine.Collider: the 3D physics components */ \
    X(BoxCollider_INTERNAL_get_center, "VexelEngine.BoxCollider::INTERNAL_get_center(VexelEngine.Vector3&)", void (*)(BoxCollider_Instance* self, Vector3* value)) \
    X(BoxCollider_INTERNAL_set_center, "VexelEngine.BoxCollider::INTERNAL_set_center(VexelEngine.Vector3&)", void (*)(BoxCollider_Instance* self, Vector3* value)) \
    X(BoxCollider_INTERNAL_set_size, "VexelEngine.BoxCollider::INTERNAL_set_size(VexelEngine.Vector3&)", void (*)(BoxCollider_Instance* self, Vector3* value)) \
    X(BoxCollider_INTERNAL_get_size, "VexelEngine.BoxCollider::INTERNAL_get_size(VexelEngine.Vector3&)", void (*)(BoxCollider_Instance* self, Vector3* value)) \
    /* VexelEngine.BoxCollider2D: the 2D box size */ \
    X(BoxCollider2D_INTERNAL_set_size, "VexelEngine.BoxCollider2D::INTERNAL_set_size(VexelEngine.Vector2&)", void (*)(BoxCollider2D_Instance* self, Vector2* value)) \
    /* VexelEngine.Camera: the engine camera's properties, matrices, point conversions, renders and ray casts */ \
    X(Camera_get_fieldOfView, "VexelEngine.Camera::get_fieldOfView()", float (*)(Camera_Instance* self)) \
    X(Camera_set_fieldOfView, "VexelEngine.Camera::set_fieldOfView(System.Single)", void (*)(Camera_Instance* self, float value)) \
    X(Camera_get_nearClipPlane, "VexelEngine.Camera::get_nearClipPlane()", float (*)(Camera_Instance* self)) \
    X(Camera_set_nearClipPlane, "VexelEngine.Camera::set_nearClipPlane(System.Single)", void (*)(Camera_Instance* self, float value)) \
    X(Camera_get_farClipPlane, "VexelEngine.Camera::get_farClipPlane()", float (*)(Camera_Instance* self)) \
    X(Camera_set_farClipPlane, "VexelEngine.Camera::set_farClipPlane(System.Single)", void (*)(Camera_Instance* self, float value)) \
    X(Camera_set_renderingPath, "VexelEngine.Camera::set_renderingPath(VexelEngine.RenderingPath)", void (*)(Camera_Instance* self, int32_t value)) \
    X(Camera_get_hdr, "VexelEngine.Camera::get_hdr()", ManagedBool (*)(Camera_Instance* self)) \
    X(Camera_get_orthographicSize, "VexelEngine.Camera::get_orthographicSize()", float (*)(Camera_Instance* self)) \
    X(Camera_set_orthographicSize, "VexelEngine.Camera::set_orthographicSize(System.Single)", void (*)(Camera_Instance* self, float value)) \
    X(Camera_get_orthographic, "VexelEngine.Camera::get_orthographic()", ManagedBool (*)(Camera_Instance* self)) \
    X(Camera_set_orthographic, "VexelEngine.Camera::set_orthographic(System.Boolean)", void (*)(Camera_Instance* self, ManagedBool value)) \
    X(Camera_get_transparencySortMode, "VexelEngine.Camera::get_transparencySortMode()", int32_t (*)(Camera_Instance* self)) \
    X(Camera_set_transparencySortMode, "VexelEngine.Camera::set_transparencySortMode(VexelEngine.TransparencySortMode)", void (*)(Camera_Instance* self, int32_t value)) \
    X(Camera_get_depth, "VexelEngine.Camera::get_depth()", float (*)(Camera_Instance* self)) \
    X(Camera_set_depth, "VexelEngine.Camera::set_depth(System.Single)", void (*)(Camera_Instance* self, float value)) \
    X(Camera_get_aspect, "VexelEngine.Camera::get_aspect()", float (*)(Camera_Instance* self)) \
    X(Camera_set_aspect, "VexelEngine.Camera::set_aspect(System.Single)", void (*)(Camera_Instance* self, float value)) \
    X(Camera_get_cullingMask, "VexelEngine.Camera::get_cullingMask()", int32_t (*)(Camera_Instance* self)) \
    X(Camera_set_cullingMask, "VexelEngine.Camera::set_cullingMask(System.Int32)", void (*)(Camera_Instance* self, int32_t value)) \
    X(Camera_get_eventMask, "VexelEngine.Camera::get_eventMask()", int32_t (*)(Camera_Instance* self)) \
    X(Camera_set_eventMask, "VexelEngine.Camera::set_eventMask(System.Int32)", void (*)(Camera_Instance* self, int32_t value)) \
    X(Camera_INTERNAL_get_backgroundColor, "VexelEngine.Camera::INTERNAL_get_backgroundColor(VexelEngine.Color&)", void (*)(Camera_Instance* self, Color* value)) \
    X(Camera_INTERNAL_set_backgroundColor, "VexelEngine.Camera::INTERNAL_set_backgroundColor(VexelEngine.Color&)", void (*)(Camera_Instance* self, Color* value)) \
    X(Camera_INTERNAL_get_rect, "VexelEngine.Camera::INTERNAL_get_rect(VexelEngine.Rect&)", void (*)(Camera_Instance* self, Rect* value)) \
    X(Camera_INTERNAL_set_rect, "VexelEngine.Camera::INTERNAL_set_rect(VexelEngine.Rect&)", void (*)(Camera_Instance* self, Rect* value)) \
    X(Camera_INTERNAL_get_pixelRect, "VexelEngine.Camera::INTERNAL_get_pixelRect(VexelEngine.Rect&)", void (*)(Camera_Instance* self, Rect* value)) \
    X(Camera_get_targetTexture, "VexelEngine.Camera::get_targetTexture()", Object_Instance* (*)(Camera_Instance* self)) \
    X(Camera_set_targetTexture, "VexelEngine.Camera::set_targetTexture(VexelEngine.RenderTexture)", void (*)(Camera_Instance* self, Object_Instance* value)) \
    X(Camera_get_pixelWidth, "VexelEngine.Camera::get_pixelWidth()", int32_t (*)(Camera_Instance* self)) \
    X(Camera_get_pixelHeight, "VexelEngine.Camera::get_pixelHeight()", int32_t (*)(Camera_Instance* self)) \
    X(Camera_INTERNAL_get_cameraToWorldMatrix, "VexelEngine.Camera::INTERNAL_get_cameraToWorldMatrix(VexelEngine.Matrix4x4&)", void (*)(Camera_Instance* self, Matrix4x4* value)) \
    X(Camera_INTERNAL_get_worldToCameraMatrix, "VexelEngine.Camera::INTERNAL_get_worldToCameraMatrix(VexelEngine.Matrix4x4&)", void (*)(Camera_Instance* self, Matrix4x4* value)) \
    X(Camera_INTERNAL_set_worldToCameraMatrix, "VexelEngine.Camera::INTERNAL_set_worldToCameraMatrix(VexelEngine.Matrix4x4&)", void (*)(Camera_Instance* self, Matrix4x4* value)) \
    X(Camera_INTERNAL_CALL_ResetWorldToCameraMatrix, "VexelEngine.Camera::INTERNAL_CALL_ResetWorldToCameraMatrix(VexelEngine.Camera)", void (*)(Camera_Instance* self)) \
    X(Camera_INTERNAL_get_projectionMatrix, "VexelEngine.Camera::INTERNAL_get_projectionMatrix(VexelEngine.Matrix4x4&)", void (*)(Camera_Instance* self, Matrix4x4* value)) \
    X(Camera_INTERNAL_set_projectionMatrix, "VexelEngine.Camera::INTERNAL_set_projectionMatrix(VexelEngine.Matrix4x4&)", void (*)(Camera_Instance* self, Matrix4x4* value)) \
    X(Camera_get_clearFlags, "VexelEngine.Camera::get_clearFlags()", int32_t (*)(Camera_Instance* self)) \
    X(Camera_set_clearFlags, "VexelEngine.Camera::set_clearFlags(VexelEngine.CameraClearFlags)", void (*)(Camera_Instance* self, int32_t value)) \
    X(Camera_INTERNAL_CALL_WorldToScreenPoint, "VexelEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(VexelEngine.Camera,VexelEngine.Vector3&,VexelEngine.Vector3&)", void (*)(Camera_Instance* self, Vector3* position, Vector3* result)) \
    X(Camera_INTERNAL_CALL_WorldToViewportPoint, "VexelEngine.Camera::INTERNAL_CALL_WorldToViewportPoint(VexelEngine.Camera,VexelEngine.Vector3&,VexelEngine.Vector3&)", void (*)(Camera_Instance* self, Vector3* position, Vector3* result)) \
    X(Camera_INTERNAL_CALL_ViewportToWorldPoint, "VexelEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint(VexelEngine.Camera,VexelEngine.Vector3&,VexelEngine.Vector3&)", void (*)(Camera_Instance* self, Vector3* position, Vector3* result)) \
    X(Camera_INTERNAL_CALL_ScreenToWorldPoint, "VexelEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(VexelEngine.Camera,VexelEngine.Vector3&,VexelEngine.Vector3&)", void (*)(Camera_Instance* self, Vector3* position, Vector3* result)) \
    X(Camera_INTERNAL_CALL_ScreenToViewportPoint, "VexelEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(VexelEngine.Camera,VexelEngine.Vector3&,VexelEngine.Vector3&)", void (*)(Camera_Instance* self, Vector3* position, Vector3* result)) \
    X(Camera_INTERNAL_CALL_ScreenPointToRay, "VexelEngine.Camera::INTERNAL_CALL_ScreenPointToRay(VexelEngine.Camera,VexelEngine.Vector3&,VexelEngine.Ray&)", void (*)(Camera_Instance* self, Vector3* position, Ray* result)) \
    X(Camera_get_main, "VexelEngine.Camera::get_main()", Camera_Instance* (*)()) \
    X(Camera_get_current, "VexelEngine.Camera::get_current()", Camera_Instance* (*)()) \
    X(Camera_get_allCamerasCount, "VexelEngine.Camera::get_allCamerasCount()", int32_t (*)()) \
    X(Camera_GetAllCameras, "VexelEngine.Camera::GetAllCameras(VexelEngine.Camera[])", int32_t (*)(ManagedArray* cameras)) \
    X(Camera_Render, "VexelEngine.Camera::Render()", void (*)(Camera_Instance* self)) \
    X(Camera_RenderWithShader, "VexelEngine.Camera::RenderWithShader(VexelEngine.Shader,System.String)", void (*)(Camera_Instance* self, Object_Instance* shader, ManagedString* replacementTag)) \
    X(Camera_Internal_RenderToCubemap, "VexelEngine.Camera::Internal_RenderToCubemap(VexelEngine.Texture,System.Int32)", ManagedBool (*)(Camera_Instance* self, Object_Instance* cubemap, int32_t faceMask)) \
    X(Camera_CopyFrom, "VexelEngine.Camera::CopyFrom(VexelEngine.Camera)", void (*)(Camera_Instance* self, Camera_Instance* other)) \
    X(Camera_get_depthTextureMode, "VexelEngine.Camera::get_depthTextureMode()", int32_t (*)(Camera_Instance* self)) \
    X(Camera_set_depthTextureMode, "VexelEngine.Camera::set_depthTextureMode(VexelEngine.DepthTextureMode)", void (*)(Camera_Instance* self, int32_t value)) \
    X(Camera_INTERNAL_CALL_RaycastTry, "VexelEngine.Camera::INTERNAL_CALL_RaycastTry(VexelEngine.Camera,VexelEngine.Ray&,System.Single,System.Int32,VexelEngine.QueryTriggerInteraction)", GameObject_Instance* (*)(Camera_Instance* self, Ray* ray, float distance, int32_t layerMask, int32_t queryTriggerInteraction)) \
    X(Camera_INTERNAL_CALL_RaycastTry2D, "VexelEngine.Camera::INTERNAL_CALL_RaycastTry2D(VexelEngine.Camera,VexelEngine.Ray&,System.Single,System.Int32)", GameObject_Instance* (*)(Camera_Instance* self, Ray* ray, float distance, int32_t layerMask)) \
    X(Camera_INTERNAL_CALL_CalculateObliqueMatrix, "VexelEngine.Camera::INTERNAL_CALL_CalculateObliqueMatrix(VexelEngine.Camera,VexelEngine.Vector4&,VexelEngine.Matrix4x4&)", void (*)(Camera_Instance* self, Vector4* clipPlane, Matrix4x4* result)) \
    X(CapsuleCollider_get_radius, "VexelEngine.CapsuleCollider::get_radius()", float (*)(CapsuleCollider_Instance* self)) \
    X(CapsuleCollider_set_radius, "VexelEngine.CapsuleCollider::set_radius(System.Single)", void (*)(CapsuleCollider_Instance* self, float value)) \
    X(CharacterController_INTERNAL_CALL_Move, "VexelEngine.CharacterController::INTERNAL_CALL_Move(VexelEngine.CharacterController,VexelEngine.Vector3&)", int32_t (*)(CharacterController_Instance* self, Vector3* motion)) \
    X(CharacterController_INTERNAL_get_velocity, "VexelEngine.CharacterController::INTERNAL_get_velocity(VexelEngine.Vector3&)", void (*)(CharacterController_Instance* self, Vector3* value)) \
    X(CharacterController_get_radius, "VexelEngine.CharacterController::get_radius()", float (*)(CharacterController_Instance* self)) \
    X(CharacterController_set_radius, "VexelEngine.CharacterController::set_radius(System.Single)", void (*)(CharacterController_Instance* self, float value)) \
    X(CharacterController_get_height, "VexelEngine.CharacterController::get_height()", float (*)(CharacterController_Instance* self)) \
    X(CharacterController_set_height, "VexelEngine.CharacterController::set_height(System.Single)", void (*)(CharacterController_Instance* self, float value)) \
    X(CharacterController_INTERNAL_get_center, "VexelEngine.CharacterController::INTERNAL_get_center(VexelEngine.Vector3&)", void (*)(CharacterController_Instance* self, Vector3* value)) \
    X(CharacterController_set_detectCollisions, "VexelEngine.CharacterController::set_detectCollisions(System.Boolean)", void (*)(CharacterController_Instance* self, ManagedBool value)) \
    X(Collider_get_enabled, "VexelEngine.Collider::get_enabled()", ManagedBool (*)(Collider_Instance* self)) \
    X(Collider_set_enabled, "VexelEngine.Collider::set_enabled(System.Boolean)", void (*)(Collider_Instance* self, ManagedBool value)) \
    X(Collider_get_attachedRigidbody, "VexelEngine.Collider::get_attachedRigidbody()", Component_Instance* (*)(Collider_Instance* self)) \
    X(Collider_set_isTrigger, "VexelEngine.Collider::set_isTrigger(System.Boolean)", void (*)(Collider_Instance* self, ManagedBool value)) \
    X(Collider_INTERNAL_get_bounds, "VexelEngine.Collider::INTERNAL_get_bounds(VexelEngine.Bounds&)", void (*)(Collider_Instance* self, Bounds* value)) \
    /* VexelEngine.Collider2D: the 2D collider's trigger flag and offset */ \
    X(Collider2D_set_isTrigger, "VexelEngine.Collider2D::set_isTrigger(System.Boolean)", void (*)(Collider2D_Instance* self, ManagedBool value)) \
    X(Collider2D_INTERNAL_set_offset, "VexelEngine.Collider2D::INTERNAL_set_offset(VexelEngine.Vector2&)", void (*)(Collider2D_Instance* self, Vector2* value)) \
    X(Component_get_transform, "VexelEngine.Component::get_transform()", Component_Instance* (*)(Component_Instance* self)) \
    X(Component_get_gameObject, "VexelEngine.Component::get_gameObject()", GameObject_Instance* (*)(Component_Instance* self)) \
    X(Component_GetComponent, "VexelEngine.Component::GetComponent(System.String)", Component_Instance* (*)(Component_Instance* self, ManagedString* type)) \
    X(Component_GetComponentFastPath, "VexelEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)", Component_Instance* (*)(Component_Instance* self, ManagedObjectHeader* type, void* resultSlotEnd)) \
    X(Component_GetComponentsForListInternal, "VexelEngine.Component::GetComponentsForListInternal(System.Type,System.Object)", void (*)(Component_Instance* self, ManagedObjectHeader* searchType, ManagedObjectHeader* resultList)) \
    X(Component_CompareTag, "VexelEngine.Component::CompareTag(System.String)", ManagedBool (*)(Component_Instance* self, ManagedString* tag)) \
    X(Component_SendMessageUpwards, "VexelEngine.Component::SendMessageUpwards(System.String,System.Object,VexelEngine.SendMessageOptions)", void (*)(Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, SendMessageOptions options)) \
    X(Component_SendMessage, "VexelEngine.Component::SendMessage(System.String,System.Object,VexelEngine.SendMessageOptions)", void (*)(Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, SendMessageOptions options)) \
    X(Component_BroadcastMessage, "VexelEngine.Component::BroadcastMessage(System.String,System.Object,VexelEngine.SendMessageOptions)", void (*)(Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* parameter, SendMessageOptions options)) \
    /* VexelEngine.ComputeBuffer: the native record of a GPU data buffer */ \
    X(ComputeBuffer_InitBuffer, "VexelEngine.ComputeBuffer::InitBuffer(VexelEngine.ComputeBuffer,System.Int32,System.Int32,VexelEngine.ComputeBufferType)", void (*)(ManagedObjectHeader* buffer, int32_t count, int32_t stride, int32_t type)) \
    X(ComputeBuffer_DestroyBuffer, "VexelEngine.ComputeBuffer::DestroyBuffer(VexelEngine.ComputeBuffer)", void (*)(ManagedObjectHeader* buffer)) \
    X(ComputeBuffer_InternalSetData, "VexelEngine.ComputeBuffer::InternalSetData(System.Array,System.Int32)", void (*)(ManagedObjectHeader* self, ManagedArray* data, int32_t elemSize)) \
    X(ComputeBuffer_CopyCount, "VexelEngine.ComputeBuffer::CopyCount(VexelEngine.ComputeBuffer,VexelEngine.ComputeBuffer,System.Int32)", void (*)(ManagedObjectHeader* src, ManagedObjectHeader* dst, int32_t dstOffset)) \
    X(VexelAnalyticsSettings_get_enabled, "VexelEngine.Connect.VexelAnalyticsSettings::get_enabled()", ManagedBool (*)()) \
    X(VexelAnalyticsSettings_get_testMode, "VexelEngine.Connect.VexelAnalyticsSettings::get_testMode()", ManagedBool (*)()) \
    X(VexelAnalyticsSettings_get_testEventUrl, "VexelEngine.Connect.VexelAnalyticsSettings::get_testEventUrl()", ManagedString* (*)()) \
    X(VexelAnalyticsSettings_get_testConfigUrl, "VexelEngine.Connect.VexelAnalyticsSettings::get_testConfigUrl()", ManagedString* (*)()) \
    X(Coroutine_ReleaseCoroutine, "VexelEngine.Coroutine::ReleaseCoroutine()", void (*)(Coroutine_Instance* self)) \
    /* VexelEngine.CrashLog.CrashReporting: the shell's crash collector, started once with the project's identity */ \
    X(CrashReporting_Init, "VexelEngine.CrashLog.CrashReporting::Init(System.String,System.String,System.String)", void (*)(ManagedString* projectId, ManagedString* version, ManagedString* extra)) \
    /* VexelEngine.CullingGroup: the native group's end, disposed or collected */ \
    X(CullingGroup_Dispose, "VexelEngine.CullingGroup::Dispose()", void (*)(ManagedObjectHeader* self)) \
    X(CullingGroup_FinalizerFailure, "VexelEngine.CullingGroup::FinalizerFailure()", void (*)(ManagedObjectHeader* self)) \
    X(Cursor_set_visible, "VexelEngine.Cursor::set_visible(System.Boolean)", void (*)(ManagedBool value)) \
    X(Debug_INTERNAL_CALL_DrawLine, "VexelEngine.Debug::INTERNAL_CALL_DrawLine(VexelEngine.Vector3&,VexelEngine.Vector3&,VexelEngine.Color&,System.Single,System.Boolean)", void (*)(Vector3* start, Vector3* end, DebugColor* color, float duration, ManagedBool depthTest)) \
    X(Debug_get_isDebugBuild, "VexelEngine.Debug::get_isDebugBuild()", ManagedBool (*)()) \
    X(DebugLogHandler_Internal_Log, "VexelEngine.DebugLogHandler::Internal_Log(VexelEngine.LogType,System.String,VexelEngine.Object)", void (*)(int32_t logType, ManagedString* text, ManagedObjectHeader* context)) \
    /* VexelEngine.Event: the event's own native record, filtered by the GUI state of its display */ \
    X(Event_Init, "VexelEngine.Event::Init(System.Int32)", void (*)(ManagedObjectHeader* self, int32_t displayIndex)) \
    X(Event_Cleanup, "VexelEngine.Event::Cleanup()", void (*)(ManagedObjectHeader* self)) \
    X(Event_get_rawType, "VexelEngine.Event::get_rawType()", int32_t (*)(ManagedObjectHeader* self)) \
    X(Event_get_type, "VexelEngine.Event::get_type()", int32_t (*)(ManagedObjectHeader* self)) \
    X(Event_set_type, "VexelEngine.Event::set_type(VexelEngine.EventType)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    X(Event_GetTypeForControl, "VexelEngine.Event::GetTypeForControl(System.Int32)", int32_t (*)(ManagedObjectHeader* self, int32_t controlID)) \
    X(Event_Internal_GetMousePosition, "VexelEngine.Event::Internal_GetMousePosition(VexelEngine.Vector2&)", void (*)(ManagedObjectHeader* self, Vector2* value)) \
    X(Event_Internal_GetMouseDelta, "VexelEngine.Event::Internal_GetMouseDelta(VexelEngine.Vector2&)", void (*)(ManagedObjectHeader* self, Vector2* value)) \
    X(Event_get_modifiers, "VexelEngine.Event::get_modifiers()", int32_t (*)(ManagedObjectHeader* self)) \
    X(Event_set_modifiers, "VexelEngine.Event::set_modifiers(VexelEngine.EventModifiers)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    X(Event_get_clickCount, "VexelEngine.Event::get_clickCount()", int32_t (*)(ManagedObjectHeader* self)) \
    X(Event_get_character, "VexelEngine.Event::get_character()", uint16_t (*)(ManagedObjectHeader* self)) \
    X(Event_set_character, "VexelEngine.Event::set_character(System.Char)", void (*)(ManagedObjectHeader* self, uint16_t value)) \
    X(Event_get_commandName, "VexelEngine.Event::get_commandName()", ManagedString* (*)(ManagedObjectHeader* self)) \
    X(Event_get_keyCode, "VexelEngine.Event::get_keyCode()", int32_t (*)(ManagedObjectHeader* self)) \
    X(Event_set_keyCode, "VexelEngine.Event::set_keyCode(VexelEngine.KeyCode)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    X(Event_Internal_SetNativeEvent, "VexelEngine.Event::Internal_SetNativeEvent(System.IntPtr)", void (*)(void* record)) \
    X(Event_set_displayIndex, "VexelEngine.Event::set_displayIndex(System.Int32)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    X(Event_Use, "VexelEngine.Event::Use()", void (*)(ManagedObjectHeader* self)) \
    /* VexelEngine.Experimental.Director.Playable: the engine node of a playable handle, its connections, weights, time and state */ \
    X(Playable_InstantiateEnginePlayable, "VexelEngine.Experimental.Director.Playable::InstantiateEnginePlayable()", void (*)(Playable_Instance* self)) \
    X(Playable_ReleaseEnginePlayable, "VexelEngine.Experimental.Director.Playable::ReleaseEnginePlayable()", void (*)(Playable_Instance* self)) \
    X(Playable_GenerateUniqueId, "VexelEngine.Experimental.Director.Playable::GenerateUniqueId()", int32_t (*)()) \
    X(Playable_GetUniqueIDInternal, "VexelEngine.Experimental.Director.Playable::GetUniqueIDInternal()", int32_t (*)(Playable_Instance* self)) \
    X(Playable_ConnectInternal, "VexelEngine.Experimental.Director.Playable::ConnectInternal(VexelEngine.Experimental.Director.Playable,VexelEngine.Experimental.Director.Playable,System.Int32,System.Int32)", ManagedBool (*)(Playable_Instance* source, Playable_Instance* target, int32_t sourceOutputPort, int32_t targetInputPort)) \
    X(Playable_DisconnectInternal, "VexelEngine.Experimental.Director.Playable::DisconnectInternal(VexelEngine.Experimental.Director.Playable,System.Int32)", void (*)(Playable_Instance* target, int32_t inputPort)) \
    X(Playable_SetInputWeightInternal, "VexelEngine.Experimental.Director.Playable::SetInputWeightInternal(System.Int32,System.Single)", ManagedBool (*)(Playable_Instance* self, int32_t inputIndex, float weight)) \
    X(Playable_GetInputWeightInternal, "VexelEngine.Experimental.Director.Playable::GetInputWeightInternal(System.Int32)", float (*)(Playable_Instance* self, int32_t index)) \
    X(Playable_get_time, "VexelEngine.Experimental.Director.Playable::get_time()", double (*)(Playable_Instance* self)) \
    X(Playable_set_time, "VexelEngine.Experimental.Director.Playable::set_time(System.Double)", void (*)(Playable_Instance* self, double value)) \
    X(Playable_get_state, "VexelEngine.Experimental.Director.Playable::get_state()", int32_t (*)(Playable_Instance* self)) \
    X(Playable_set_state, "VexelEngine.Experimental.Director.Playable::set_state(VexelEngine.Experimental.Director.PlayState)", void (*)(Playable_Instance* self, int32_t value)) \
    X(Playable_GetInput, "VexelEngine.Experimental.Director.Playable::GetInput(System.Int32)", Playable_Instance* (*)(Playable_Instance* self, int32_t inputPort)) \
    X(Playable_GetInputs, "VexelEngine.Experimental.Director.Playable::GetInputs()", ManagedArray* (*)(Playable_Instance* self)) \
    X(Playable_get_inputCount, "VexelEngine.Experimental.Director.Playable::get_inputCount()", int32_t (*)(Playable_Instance* self)) \
    X(Playable_get_outputCount, "VexelEngine.Experimental.Director.Playable::get_outputCount()", int32_t (*)(Playable_Instance* self)) \
    X(Playable_ClearInputs, "VexelEngine.Experimental.Director.Playable::ClearInputs()", void (*)(Playable_Instance* self)) \
    X(Playable_GetOutput, "VexelEngine.Experimental.Director.Playable::GetOutput(System.Int32)", Playable_Instance* (*)(Playable_Instance* self, int32_t outputPort)) \
    X(Playable_GetOutputs, "VexelEngine.Experimental.Director.Playable::GetOutputs()", ManagedArray* (*)(Playable_Instance* self)) \
    X(Playable_GetInputsInternal, "VexelEngine.Experimental.Director.Playable::GetInputsInternal(System.Object)", void (*)(Playable_Instance* self, ManagedObjectHeader* list)) \
    X(Playable_GetOutputsInternal, "VexelEngine.Experimental.Director.Playable::GetOutputsInternal(System.Object)", void (*)(Playable_Instance* self, ManagedObjectHeader* list)) \
    /* VexelEngine.Font: glyph requests and queries, the names and the material */ \
    X(Font_get_material, "VexelEngine.Font::get_material()", ManagedObjectHeader* (*)(ManagedObjectHeader* self)) \
    X(Font_HasCharacter, "VexelEngine.Font::HasCharacter(System.Char)", ManagedBool (*)(ManagedObjectHeader* self, uint16_t character)) \
    X(Font_get_fontNames, "VexelEngine.Font::get_fontNames()", ManagedArray* (*)(ManagedObjectHeader* self)) \
    X(Font_RequestCharactersInTexture, "VexelEngine.Font::RequestCharactersInTexture(System.String,System.Int32,VexelEngine.FontStyle)", void (*)(ManagedObjectHeader* self, ManagedString* characters, int32_t size, int32_t style)) \
    X(Font_GetCharacterInfo, "VexelEngine.Font::GetCharacterInfo(System.Char,VexelEngine.CharacterInfo&,System.Int32,VexelEngine.FontStyle)", ManagedBool (*)(ManagedObjectHeader* self, uint16_t character, CharacterInfo* info, int32_t size, int32_t style)) \
    X(GameObject_Internal_CreateGameObject, "VexelEngine.GameObject::Internal_CreateGameObject(VexelEngine.GameObject,System.String)", void (*)(GameObject_Instance* mono, ManagedString* name)) \
    X(GameObject_Internal_AddComponentWithType, "VexelEngine.GameObject::Internal_AddComponentWithType(System.Type)", Component_Instance* (*)(GameObject_Instance* self, ManagedObjectHeader* componentType)) \
    X(GameObject_GetComponent, "VexelEngine.GameObject::GetComponent(System.Type)", Component_Instance* (*)(GameObject_Instance* self, ManagedObjectHeader* type)) \
    X(GameObject_GetComponentByName, "VexelEngine.GameObject::GetComponentByName(System.String)", Component_Instance* (*)(GameObject_Instance* self, ManagedString* type)) \
    X(GameObject_GetComponentFastPath, "VexelEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)", Component_Instance* (*)(GameObject_Instance* self, ManagedObjectHeader* type, void* resultSlotEnd)) \
    X(GameObject_GetComponentInChildren, "VexelEngine.GameObject::GetComponentInChildren(System.Type,System.Boolean)", Component_Instance* (*)(GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive)) \
    X(GameObject_GetComponentInParent, "VexelEngine.GameObject::GetComponentInParent(System.Type)", Component_Instance* (*)(GameObject_Instance* self, ManagedObjectHeader* type)) \
    X(GameObject_GetComponentsInternal, "VexelEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean,System.Boolean,System.Object)", ManagedArray* (*)(GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool useSearchTypeAsArrayReturnType, ManagedBool recursive, ManagedBool includeInactive, ManagedBool reverse, ManagedObjectHeader* resultList)) \
    X(GameObject_get_transform, "VexelEngine.GameObject::get_transform()", Component_Instance* (*)(GameObject_Instance* self)) \
    X(GameObject_get_layer, "VexelEngine.GameObject::get_layer()", int32_t (*)(GameObject_Instance* self)) \
    X(GameObject_set_layer, "VexelEngine.GameObject::set_layer(System.Int32)", void (*)(GameObject_Instance* self, int32_t value)) \
    X(GameObject_SetActive, "VexelEngine.GameObject::SetActive(System.Boolean)", void (*)(GameObject_Instance* self, ManagedBool value)) \
    X(GameObject_get_activeSelf, "VexelEngine.GameObject::get_activeSelf()", ManagedBool (*)(GameObject_Instance* self)) \
    X(GameObject_get_activeInHierarchy, "VexelEngine.GameObject::get_activeInHierarchy()", ManagedBool (*)(GameObject_Instance* self)) \
    X(GameObject_get_tag, "VexelEngine.GameObject::get_tag()", ManagedString* (*)(GameObject_Instance* self)) \
    X(GameObject_set_tag, "VexelEngine.GameObject::set_tag(System.String)", void (*)(GameObject_Instance* self, ManagedString* value)) \
    X(GameObject_CompareTag, "VexelEngine.GameObject::CompareTag(System.String)", ManagedBool (*)(GameObject_Instance* self, ManagedString* tag)) \
    X(GameObject_FindGameObjectWithTag, "VexelEngine.GameObject::FindGameObjectWithTag(System.String)", GameObject_Instance* (*)(ManagedString* tag)) \
    X(GameObject_Find, "VexelEngine.GameObject::Find(System.String)", GameObject_Instance* (*)(ManagedString* name)) \
    X(GameObject_SendMessage, "VexelEngine.GameObject::SendMessage(System.String,System.Object,VexelEngine.SendMessageOptions)", void (*)(GameObject_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, SendMessageOptions options)) \
    X(GameObject_BroadcastMessage, "VexelEngine.GameObject::BroadcastMessage(System.String,System.Object,VexelEngine.SendMessageOptions)", void (*)(GameObject_Instance* self, ManagedString* methodName, ManagedObjectHeader* parameter, SendMessageOptions options)) \
    /* VexelEngine.Gizmos: accepted and ignored, nothing draws gizmos */ \
    X(Gizmos_INTERNAL_CALL_DrawLine, "VexelEngine.Gizmos::INTERNAL_CALL_DrawLine(VexelEngine.Vector3&,VexelEngine.Vector3&)", void (*)(Vector3* from, Vector3* to)) \
    X(Gizmos_INTERNAL_CALL_DrawWireCube, "VexelEngine.Gizmos::INTERNAL_CALL_DrawWireCube(VexelEngine.Vector3&,VexelEngine.Vector3&)", void (*)(Vector3* center, Vector3* size)) \
    X(Gizmos_INTERNAL_set_color, "VexelEngine.Gizmos::INTERNAL_set_color(VexelEngine.Color&)", void (*)(Color* value)) \
    X(Gizmos_INTERNAL_set_matrix, "VexelEngine.Gizmos::INTERNAL_set_matrix(VexelEngine.Matrix4x4&)", void (*)(Matrix4x4* value)) \
    X(Gizmos_INTERNAL_CALL_DrawFrustum, "VexelEngine.Gizmos::INTERNAL_CALL_DrawFrustum(VexelEngine.Vector3&,System.Single,System.Single,System.Single,System.Single)", void (*)(Vector3* center, float fov, float maxRange, float minRange, float aspect)) \
    /* VexelEngine.GL: the matrix stacks, immediate-mode primitives, projection and clearing */ \
    X(GL_PushMatrix, "VexelEngine.GL::PushMatrix()", void (*)()) \
    X(GL_PopMatrix, "VexelEngine.GL::PopMatrix()", void (*)()) \
    X(GL_Vertex3, "VexelEngine.GL::Vertex3(System.Single,System.Single,System.Single)", void (*)(float x, float y, float z)) \
    X(GL_TexCoord2, "VexelEngine.GL::TexCoord2(System.Single,System.Single)", void (*)(float x, float y)) \
    X(GL_MultiTexCoord2, "VexelEngine.GL::MultiTexCoord2(System.Int32,System.Single,System.Single)", void (*)(int32_t unit, float x, float y)) \
    X(GL_Begin, "VexelEngine.GL::Begin(System.Int32)", void (*)(int32_t mode)) \
    X(GL_End, "VexelEngine.GL::End()", void (*)()) \
    X(GL_LoadOrtho, "VexelEngine.GL::LoadOrtho()", void (*)()) \
    X(GL_INTERNAL_CALL_LoadProjectionMatrix, "VexelEngine.GL::INTERNAL_CALL_LoadProjectionMatrix(VexelEngine.Matrix4x4&)", void (*)(Matrix4x4* matrix)) \
    X(GL_LoadIdentity, "VexelEngine.GL::LoadIdentity()", void (*)()) \
    X(GL_INTERNAL_CALL_GetGPUProjectionMatrix, "VexelEngine.GL::INTERNAL_CALL_GetGPUProjectionMatrix(VexelEngine.Matrix4x4&,System.Boolean,VexelEngine.Matrix4x4&)", void (*)(Matrix4x4* projection, ManagedBool renderIntoTexture, Matrix4x4* value)) \
    X(GL_set_invertCulling, "VexelEngine.GL::set_invertCulling(System.Boolean)", void (*)(ManagedBool value)) \
    X(GL_INTERNAL_CALL_Internal_Clear, "VexelEngine.GL::INTERNAL_CALL_Internal_Clear(System.Boolean,System.Boolean,VexelEngine.Color&,System.Single)", void (*)(ManagedBool clearDepth, ManagedBool clearColor, Color* backgroundColor, float depth)) \
    X(GL_ClearWithSkybox, "VexelEngine.GL::ClearWithSkybox(System.Boolean,VexelEngine.Camera)", void (*)(ManagedBool clearDepth, Camera_Instance* camera)) \
    X(Gradient_Init, "VexelEngine.Gradient::Init()", void (*)(Gradient_Instance* self)) \
    X(Gradient_Cleanup, "VexelEngine.Gradient::Cleanup()", void (*)(Gradient_Instance* self)) \
    /* VexelEngine.Graphics: mesh draws, blits, render and random-write targets, procedural draws */ \
    X(Graphics_INTERNAL_CALL_Internal_DrawMeshNow2, "VexelEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2(VexelEngine.Mesh,VexelEngine.Matrix4x4&,System.Int32)", void (*)(Object_Instance* mesh, Matrix4x4* matrix, int32_t materialIndex)) \
    X(Graphics_Blit, "VexelEngine.Graphics::Blit(VexelEngine.Texture,VexelEngine.RenderTexture)", void (*)(Object_Instance* source, Object_Instance* dest)) \
    X(Graphics_Internal_BlitMaterial, "VexelEngine.Graphics::Internal_BlitMaterial(VexelEngine.Texture,VexelEngine.RenderTexture,VexelEngine.Material,System.Int32,System.Boolean)", void (*)(Object_Instance* source, Object_Instance* dest, Object_Instance* material, int32_t pass, ManagedBool setRT)) \
    X(Graphics_Internal_BlitMultiTap, "VexelEngine.Graphics::Internal_BlitMultiTap(VexelEngine.Texture,VexelEngine.RenderTexture,VexelEngine.Material,VexelEngine.Vector2[])", void (*)(Object_Instance* source, Object_Instance* dest, Object_Instance* material, ManagedArray* offsets)) \
    X(Graphics_Internal_SetRTSimple, "VexelEngine.Graphics::Internal_SetRTSimple(VexelEngine.RenderBuffer&,VexelEngine.RenderBuffer&,System.Int32,VexelEngine.CubemapFace)", void (*)(RenderBuffer* color, RenderBuffer* depth, int32_t mipLevel, int32_t face)) \
    X(Graphics_Internal_SetNullRT, "VexelEngine.Graphics::Internal_SetNullRT()", void (*)()) \
    X(Graphics_DrawProceduralIndirect, "VexelEngine.Graphics::DrawProceduralIndirect(VexelEngine.MeshTopology,VexelEngine.ComputeBuffer,System.Int32)", void (*)(int32_t topology, ManagedObjectHeader* bufferWithArgs, int32_t argsOffset)) \
    X(Graphics_DrawTexture, "VexelEngine.Graphics::DrawTexture(VexelEngine.InternalDrawTextureArguments&)", void (*)(InternalDrawTextureArguments* arguments)) \
    X(Graphics_ClearRandomWriteTargets, "VexelEngine.Graphics::ClearRandomWriteTargets()", void (*)()) \
    X(Graphics_Internal_SetRandomWriteTargetBuffer, "VexelEngine.Graphics::Internal_SetRandomWriteTargetBuffer(System.Int32,VexelEngine.ComputeBuffer)", void (*)(int32_t index, ManagedObjectHeader* uav)) \
    /* VexelEngine.GUI: the current GUI state's colours and flags, the native controls, named focus and windows */ \
    X(GUI_INTERNAL_get_color, "VexelEngine.GUI::INTERNAL_get_color(VexelEngine.Color&)", void (*)(Color* value)) \
    X(GUI_INTERNAL_set_color, "VexelEngine.GUI::INTERNAL_set_color(VexelEngine.Color&)", void (*)(Color* value)) \
    X(GUI_INTERNAL_set_backgroundColor, "VexelEngine.GUI::INTERNAL_set_backgroundColor(VexelEngine.Color&)", void (*)(Color* value)) \
    X(GUI_INTERNAL_set_contentColor, "VexelEngine.GUI::INTERNAL_set_contentColor(VexelEngine.Color&)", void (*)(Color* value)) \
    X(GUI_set_changed, "VexelEngine.GUI::set_changed(System.Boolean)", void (*)(ManagedBool value)) \
    X(GUI_get_enabled, "VexelEngine.GUI::get_enabled()", ManagedBool (*)()) \
    X(GUI_set_enabled, "VexelEngine.GUI::set_enabled(System.Boolean)", void (*)(ManagedBool value)) \
    X(GUI_INTERNAL_CALL_DoLabel, "VexelEngine.GUI::INTERNAL_CALL_DoLabel(VexelEngine.Rect&,VexelEngine.GUIContent,System.IntPtr)", void (*)(Rect* position, ManagedObjectHeader* content, void* style)) \
    X(GUI_INTERNAL_CALL_DoButton, "VexelEngine.GUI::INTERNAL_CALL_DoButton(VexelEngine.Rect&,VexelEngine.GUIContent,System.IntPtr)", ManagedBool (*)(Rect* position, ManagedObjectHeader* content, void* style)) \
    X(GUI_INTERNAL_CALL_DoToggle, "VexelEngine.GUI::INTERNAL_CALL_DoToggle(VexelEngine.Rect&,System.Int32,System.Boolean,VexelEngine.GUIContent,System.IntPtr)", ManagedBool (*)(Rect* position, int32_t controlID, ManagedBool value, ManagedObjectHeader* content, void* style)) \
    X(GUI_get_blendMaterial, "VexelEngine.GUI::get_blendMaterial()", ManagedObjectHeader* (*)()) \
    X(GUI_get_blitMaterial, "VexelEngine.GUI::get_blitMaterial()", ManagedObjectHeader* (*)()) \
    X(GUI_SetNextControlName, "VexelEngine.GUI::SetNextControlName(System.String)", void (*)(ManagedString* name)) \
    X(GUI_FocusControl, "VexelEngine.GUI::FocusControl(System.String)", void (*)(ManagedString* name)) \
    X(GUI_get_usePageScrollbars, "VexelEngine.GUI::get_usePageScrollbars()", ManagedBool (*)()) \
    X(GUI_InternalRepaintEditorWindow, "VexelEngine.GUI::InternalRepaintEditorWindow()", void (*)()) \
    X(GUI_INTERNAL_CALL_DoWindow, "VexelEngine.GUI::INTERNAL_CALL_DoWindow(System.Int32,VexelEngine.Rect&,VexelEngine.GUI/WindowFunction,VexelEngine.GUIContent,VexelEngine.GUIStyle,VexelEngine.GUISkin,System.Boolean,VexelEngine.Rect&)", void (*)(int32_t windowID, Rect* clientRect, ManagedDelegate* function, ManagedObjectHeader* title, ManagedObjectHeader* style, ManagedObjectHeader* skin, ManagedBool forceRectOnLayout, Rect* value)) \
    X(GUI_BringWindowToFront, "VexelEngine.GUI::BringWindowToFront(System.Int32)", void (*)(int32_t windowID)) \
    X(GUI_FocusWindow, "VexelEngine.GUI::FocusWindow(System.Int32)", void (*)(int32_t windowID)) \
    /* VexelEngine.GUIClip: the current GUI state's clip stack */ \
    X(GUIClip_INTERNAL_CALL_Push, "VexelEngine.GUIClip::INTERNAL_CALL_Push(VexelEngine.Rect&,VexelEngine.Vector2&,VexelEngine.Vector2&,System.Boolean)", void (*)(Rect* screenRect, Vector2* scrollOffset, Vector2* renderOffset, ManagedBool resetOffset)) \
    X(GUIClip_Pop, "VexelEngine.GUIClip::Pop()", void (*)()) \
    /* VexelEngine.GUIElement and VexelEngine.GUILayer: hit tests of the legacy GUI elements */ \
    X(GUIElement_INTERNAL_CALL_HitTest, "VexelEngine.GUIElement::INTERNAL_CALL_HitTest(VexelEngine.GUIElement,VexelEngine.Vector3&,VexelEngine.Camera)", ManagedBool (*)(ManagedObjectHeader* self, Vector3* screenPosition, ManagedObjectHeader* camera)) \
    X(GUILayer_INTERNAL_CALL_HitTest, "VexelEngine.GUILayer::INTERNAL_CALL_HitTest(VexelEngine.GUILayer,VexelEngine.Vector3&)", ManagedObjectHeader* (*)(ManagedObjectHeader* self, Vector3* screenPosition)) \
    /* VexelEngine.GUILayoutUtility and VexelEngine.GUISettings: window rects of the current display, the cursor's flash speed */ \
    X(GUILayoutUtility_INTERNAL_CALL_Internal_GetWindowRect, "VexelEngine.GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect(System.Int32,VexelEngine.Rect&)", void (*)(int32_t windowID, Rect* value)) \
    X(GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow, "VexelEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(System.Int32,VexelEngine.Rect&)", void (*)(int32_t windowID, Rect* rect)) \
    X(GUISettings_Internal_GetCursorFlashSpeed, "VexelEngine.GUISettings::Internal_GetCursorFlashSpeed()", float (*)()) \
    /* VexelEngine.GUIStyle: the native style's life cycle, fields, drawing and measuring */ \
    X(GUIStyle_Init, "VexelEngine.GUIStyle::Init()", void (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_InitCopy, "VexelEngine.GUIStyle::InitCopy(VexelEngine.GUIStyle)", void (*)(ManagedObjectHeader* self, ManagedObjectHeader* other)) \
    X(GUIStyle_Cleanup, "VexelEngine.GUIStyle::Cleanup()", void (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_get_name, "VexelEngine.GUIStyle::get_name()", ManagedString* (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_set_name, "VexelEngine.GUIStyle::set_name(System.String)", void (*)(ManagedObjectHeader* self, ManagedString* value)) \
    X(GUIStyle_GetStyleStatePtr, "VexelEngine.GUIStyle::GetStyleStatePtr(System.Int32)", void* (*)(ManagedObjectHeader* self, int32_t index)) \
    X(GUIStyle_AssignStyleState, "VexelEngine.GUIStyle::AssignStyleState(System.Int32,System.IntPtr)", void (*)(ManagedObjectHeader* self, int32_t index, void* source)) \
    X(GUIStyle_GetRectOffsetPtr, "VexelEngine.GUIStyle::GetRectOffsetPtr(System.Int32)", void* (*)(ManagedObjectHeader* self, int32_t index)) \
    X(GUIStyle_AssignRectOffset, "VexelEngine.GUIStyle::AssignRectOffset(System.Int32,System.IntPtr)", void (*)(ManagedObjectHeader* self, int32_t index, void* source)) \
    X(GUIStyle_get_imagePosition, "VexelEngine.GUIStyle::get_imagePosition()", int32_t (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_set_imagePosition, "VexelEngine.GUIStyle::set_imagePosition(VexelEngine.ImagePosition)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    X(GUIStyle_get_alignment, "VexelEngine.GUIStyle::get_alignment()", int32_t (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_set_alignment, "VexelEngine.GUIStyle::set_alignment(VexelEngine.TextAnchor)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    X(GUIStyle_get_wordWrap, "VexelEngine.GUIStyle::get_wordWrap()", ManagedBool (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_set_wordWrap, "VexelEngine.GUIStyle::set_wordWrap(System.Boolean)", void (*)(ManagedObjectHeader* self, ManagedBool value)) \
    X(GUIStyle_get_clipping, "VexelEngine.GUIStyle::get_clipping()", int32_t (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_set_clipping, "VexelEngine.GUIStyle::set_clipping(VexelEngine.TextClipping)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    X(GUIStyle_get_fixedWidth, "VexelEngine.GUIStyle::get_fixedWidth()", float (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_set_fixedWidth, "VexelEngine.GUIStyle::set_fixedWidth(System.Single)", void (*)(ManagedObjectHeader* self, float value)) \
    X(GUIStyle_get_fixedHeight, "VexelEngine.GUIStyle::get_fixedHeight()", float (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_set_fixedHeight, "VexelEngine.GUIStyle::set_fixedHeight(System.Single)", void (*)(ManagedObjectHeader* self, float value)) \
    X(GUIStyle_get_stretchWidth, "VexelEngine.GUIStyle::get_stretchWidth()", ManagedBool (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_set_stretchWidth, "VexelEngine.GUIStyle::set_stretchWidth(System.Boolean)", void (*)(ManagedObjectHeader* self, ManagedBool value)) \
    X(GUIStyle_get_stretchHeight, "VexelEngine.GUIStyle::get_stretchHeight()", ManagedBool (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_set_stretchHeight, "VexelEngine.GUIStyle::set_stretchHeight(System.Boolean)", void (*)(ManagedObjectHeader* self, ManagedBool value)) \
    X(GUIStyle_get_fontSize, "VexelEngine.GUIStyle::get_fontSize()", int32_t (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_set_fontSize, "VexelEngine.GUIStyle::set_fontSize(System.Int32)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    X(GUIStyle_get_fontStyle, "VexelEngine.GUIStyle::get_fontStyle()", int32_t (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_set_fontStyle, "VexelEngine.GUIStyle::set_fontStyle(VexelEngine.FontStyle)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    X(GUIStyle_get_richText, "VexelEngine.GUIStyle::get_richText()", ManagedBool (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_set_richText, "VexelEngine.GUIStyle::set_richText(System.Boolean)", void (*)(ManagedObjectHeader* self, ManagedBool value)) \
    X(GUIStyle_INTERNAL_get_contentOffset, "VexelEngine.GUIStyle::INTERNAL_get_contentOffset(VexelEngine.Vector2&)", void (*)(ManagedObjectHeader* self, Vector2* value)) \
    X(GUIStyle_INTERNAL_set_contentOffset, "VexelEngine.GUIStyle::INTERNAL_set_contentOffset(VexelEngine.Vector2&)", void (*)(ManagedObjectHeader* self, Vector2* value)) \
    X(GUIStyle_INTERNAL_get_Internal_clipOffset, "VexelEngine.GUIStyle::INTERNAL_get_Internal_clipOffset(VexelEngine.Vector2&)", void (*)(ManagedObjectHeader* self, Vector2* value)) \
    X(GUIStyle_INTERNAL_set_Internal_clipOffset, "VexelEngine.GUIStyle::INTERNAL_set_Internal_clipOffset(VexelEngine.Vector2&)", void (*)(ManagedObjectHeader* self, Vector2* value)) \
    X(GUIStyle_SetFontInternal, "VexelEngine.GUIStyle::SetFontInternal(VexelEngine.Font)", void (*)(ManagedObjectHeader* self, ManagedObjectHeader* font)) \
    X(GUIStyle_GetFontInternal, "VexelEngine.GUIStyle::GetFontInternal()", ManagedObjectHeader* (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_GetFontInternalDuringLoadingThread, "VexelEngine.GUIStyle::GetFontInternalDuringLoadingThread()", ManagedObjectHeader* (*)(ManagedObjectHeader* self)) \
    X(GUIStyle_Internal_GetLineHeight, "VexelEngine.GUIStyle::Internal_GetLineHeight(System.IntPtr)", float (*)(void* target)) \
    X(GUIStyle_Internal_Draw, "VexelEngine.GUIStyle::Internal_Draw(VexelEngine.GUIContent,VexelEngine.Internal_DrawArguments&)", void (*)(ManagedObjectHeader* content, Internal_DrawArguments* arguments)) \
    X(GUIStyle_INTERNAL_CALL_Internal_Draw2, "VexelEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2(System.IntPtr,VexelEngine.Rect&,VexelEngine.GUIContent,System.Int32,System.Boolean)", void (*)(void* target, Rect* position, ManagedObjectHeader* content, int32_t controlID, ManagedBool on)) \
    X(GUIStyle_INTERNAL_CALL_Internal_DrawPrefixLabel, "VexelEngine.GUIStyle::INTERNAL_CALL_Internal_DrawPrefixLabel(System.IntPtr,VexelEngine.Rect&,VexelEngine.GUIContent,System.Int32,System.Boolean)", void (*)(void* target, Rect* position, ManagedObjectHeader* content, int32_t controlID, ManagedBool on)) \
    X(GUIStyle_Internal_GetCursorFlashOffset, "VexelEngine.GUIStyle::Internal_GetCursorFlashOffset()", float (*)()) \
    X(GUIStyle_INTERNAL_CALL_Internal_DrawCursor, "VexelEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor(System.IntPtr,VexelEngine.Rect&,VexelEngine.GUIContent,System.Int32,VexelEngine.Color&)", void (*)(void* target, Rect* position, ManagedObjectHeader* content, int32_t index, Color* cursorColor)) \
    X(GUIStyle_Internal_DrawWithTextSelection, "VexelEngine.GUIStyle::Internal_DrawWithTextSelection(VexelEngine.GUIContent,VexelEngine.Internal_DrawWithTextSelectionArguments&)", void (*)(ManagedObjectHeader* content, Internal_DrawWithTextSelectionArguments* arguments)) \
    X(GUIStyle_SetDefaultFont, "VexelEngine.GUIStyle::SetDefaultFont(VexelEngine.Font)", void (*)(ManagedObjectHeader* font)) \
    X(GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition, "VexelEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition(System.IntPtr,VexelEngine.Rect&,VexelEngine.GUIContent,System.Int32,VexelEngine.Vector2&)", void (*)(void* target, Rect* position, ManagedObjectHeader* content, int32_t index, Vector2* value)) \
    X(GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex, "VexelEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex(System.IntPtr,VexelEngine.Rect&,VexelEngine.GUIContent,VexelEngine.Vector2&)", int32_t (*)(void* target, Rect* position, ManagedObjectHeader* content, Vector2* cursorPixelPosition)) \
    X(GUIStyle_Internal_GetNumCharactersThatFitWithinWidth, "VexelEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth(System.IntPtr,System.String,System.Single)", int32_t (*)(void* target, ManagedString* text, float width)) \
    X(GUIStyle_Internal_CalcSize, "VexelEngine.GUIStyle::Internal_CalcSize(System.IntPtr,VexelEngine.GUIContent,VexelEngine.Vector2&)", void (*)(void* target, ManagedObjectHeader* content, Vector2* value)) \
    X(GUIStyle_INTERNAL_CALL_Internal_CalcSizeWithConstraints, "VexelEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints(System.IntPtr,VexelEngine.GUIContent,VexelEngine.Vector2&,VexelEngine.Vector2&)", void (*)(void* target, ManagedObjectHeader* content, Vector2* maxSize, Vector2* value)) \
    X(GUIStyle_Internal_CalcMinMaxWidth, "VexelEngine.GUIStyle::Internal_CalcMinMaxWidth(System.IntPtr,VexelEngine.GUIContent,System.Single&,System.Single&)", void (*)(void* target, ManagedObjectHeader* content, float* minWidth, float* maxWidth)) \
    X(GUIStyle_Internal_CalcHeight, "VexelEngine.GUIStyle::Internal_CalcHeight(System.IntPtr,VexelEngine.GUIContent,System.Single)", float (*)(void* target, ManagedObjectHeader* content, float width)) \
    /* VexelEngine.GUIStyleState: a state of its own or one inside a style */ \
    X(GUIStyleState_Init, "VexelEngine.GUIStyleState::Init()", void (*)(ManagedObjectHeader* self)) \
    X(GUIStyleState_Cleanup, "VexelEngine.GUIStyleState::Cleanup()", void (*)(ManagedObjectHeader* self)) \
    X(GUIStyleState_GetBackgroundInternal, "VexelEngine.GUIStyleState::GetBackgroundInternal()", ManagedObjectHeader* (*)(ManagedObjectHeader* self)) \
    X(GUIStyleState_GetBackgroundInternalFromDeserialization, "VexelEngine.GUIStyleState::GetBackgroundInternalFromDeserialization()", ManagedObjectHeader* (*)(ManagedObjectHeader* self)) \
    X(GUIStyleState_INTERNAL_set_textColor, "VexelEngine.GUIStyleState::INTERNAL_set_textColor(VexelEngine.Color&)", void (*)(ManagedObjectHeader* self, Color* value)) \
    /* VexelEngine.GUITexture: colour, texture and pixel inset */ \
    X(GUITexture_INTERNAL_get_color, "VexelEngine.GUITexture::INTERNAL_get_color(VexelEngine.Color&)", void (*)(ManagedObjectHeader* self, Color* value)) \
    X(GUITexture_INTERNAL_set_color, "VexelEngine.GUITexture::INTERNAL_set_color(VexelEngine.Color&)", void (*)(ManagedObjectHeader* self, Color* value)) \
    X(GUITexture_get_texture, "VexelEngine.GUITexture::get_texture()", ManagedObjectHeader* (*)(ManagedObjectHeader* self)) \
    X(GUITexture_INTERNAL_get_pixelInset, "VexelEngine.GUITexture::INTERNAL_get_pixelInset(VexelEngine.Rect&)", void (*)(ManagedObjectHeader* self, Rect* value)) \
    X(GUITexture_INTERNAL_set_pixelInset, "VexelEngine.GUITexture::INTERNAL_set_pixelInset(VexelEngine.Rect&)", void (*)(ManagedObjectHeader* self, Rect* value)) \
    /* VexelEngine.GUIUtility: control ids, hot and keyboard control, the copy buffer, depth and flags of the current GUI state */ \
    X(GUIUtility_Internal_GetPixelsPerPoint, "VexelEngine.GUIUtility::Internal_GetPixelsPerPoint()", float (*)()) \
    X(GUIUtility_GetControlID, "VexelEngine.GUIUtility::GetControlID(System.Int32,VexelEngine.FocusType)", int32_t (*)(int32_t hint, int32_t focusType)) \
    X(GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2, "VexelEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2(System.Int32,VexelEngine.FocusType,VexelEngine.Rect&)", int32_t (*)(int32_t hint, int32_t focusType, Rect* rect)) \
    X(GUIUtility_Internal_GetHotControl, "VexelEngine.GUIUtility::Internal_GetHotControl()", int32_t (*)()) \
    X(GUIUtility_Internal_SetHotControl, "VexelEngine.GUIUtility::Internal_SetHotControl(System.Int32)", void (*)(int32_t value)) \
    X(GUIUtility_get_keyboardControl, "VexelEngine.GUIUtility::get_keyboardControl()", int32_t (*)()) \
    X(GUIUtility_set_keyboardControl, "VexelEngine.GUIUtility::set_keyboardControl(System.Int32)", void (*)(int32_t value)) \
    X(GUIUtility_get_systemCopyBuffer, "VexelEngine.GUIUtility::get_systemCopyBuffer()", ManagedString* (*)()) \
    X(GUIUtility_set_systemCopyBuffer, "VexelEngine.GUIUtility::set_systemCopyBuffer(System.String)", void (*)(ManagedString* value)) \
    X(GUIUtility_Internal_GetDefaultSkin, "VexelEngine.GUIUtility::Internal_GetDefaultSkin(System.Int32)", ManagedObjectHeader* (*)(int32_t skinMode)) \
    X(GUIUtility_Internal_ExitGUI, "VexelEngine.GUIUtility::Internal_ExitGUI()", void (*)()) \
    X(GUIUtility_Internal_GetGUIDepth, "VexelEngine.GUIUtility::Internal_GetGUIDepth()", int32_t (*)()) \
    X(GUIUtility_set_mouseUsed, "VexelEngine.GUIUtility::set_mouseUsed(System.Boolean)", void (*)(ManagedBool value)) \
    X(GUIUtility_set_textFieldInput, "VexelEngine.GUIUtility::set_textFieldInput(System.Boolean)", void (*)(ManagedBool value)) \
    X(Input_GetKeyInt, "VexelEngine.Input::GetKeyInt(System.Int32)", ManagedBool (*)(int32_t value)) \
    X(Input_GetKeyUpInt, "VexelEngine.Input::GetKeyUpInt(System.Int32)", ManagedBool (*)(int32_t value)) \
    X(Input_GetKeyDownInt, "VexelEngine.Input::GetKeyDownInt(System.Int32)", ManagedBool (*)(int32_t value)) \
    X(Input_GetAxis, "VexelEngine.Input::GetAxis(System.String)", float (*)(ManagedString* axisName)) \
    X(Input_GetAxisRaw, "VexelEngine.Input::GetAxisRaw(System.String)", float (*)(ManagedString* axisName)) \
    X(Input_GetButton, "VexelEngine.Input::GetButton(System.String)", ManagedBool (*)(ManagedString* buttonName)) \
    X(Input_GetJoystickNames, "VexelEngine.Input::GetJoystickNames()", ManagedArray* (*)()) \
    X(Input_GetMouseButton, "VexelEngine.Input::GetMouseButton(System.Int32)", ManagedBool (*)(int32_t value)) \
    X(Input_GetMouseButtonDown, "VexelEngine.Input::GetMouseButtonDown(System.Int32)", ManagedBool (*)(int32_t value)) \
    X(Input_GetMouseButtonUp, "VexelEngine.Input::GetMouseButtonUp(System.Int32)", ManagedBool (*)(int32_t value)) \
    X(Input_INTERNAL_get_mousePosition, "VexelEngine.Input::INTERNAL_get_mousePosition(VexelEngine.Vector3&)", void (*)(Vector3* value)) \
    X(Input_get_anyKeyDown, "VexelEngine.Input::get_anyKeyDown()", ManagedBool (*)()) \
    X(Input_get_inputString, "VexelEngine.Input::get_inputString()", ManagedString* (*)()) \
    X(Input_get_touchCount, "VexelEngine.Input::get_touchCount()", int32_t (*)()) \
    X(Input_INTERNAL_CALL_GetTouch, "VexelEngine.Input::INTERNAL_CALL_GetTouch(System.Int32,VexelEngine.Touch&)", void (*)(int32_t index, Touch* value)) \
    X(Input_get_touchPressureSupported, "VexelEngine.Input::get_touchPressureSupported()", ManagedBool (*)()) \
    X(Input_set_imeCompositionMode, "VexelEngine.Input::set_imeCompositionMode(VexelEngine.IMECompositionMode)", void (*)(int32_t mode)) \
    X(Input_get_compositionString, "VexelEngine.Input::get_compositionString()", ManagedString* (*)()) \
    X(Input_INTERNAL_set_compositionCursorPos, "VexelEngine.Input::INTERNAL_set_compositionCursorPos(VexelEngine.Vector2&)", void (*)(Vector2* value)) \
    /* VexelEngine.iOS.ADBannerView, ADInterstitialAd and Device: the shell's ads and the device generation */ \
    X(ADBannerView_Native_DestroyBanner, "VexelEngine.iOS.ADBannerView::Native_DestroyBanner(System.IntPtr)", void (*)(intptr_t banner)) \
    X(ADInterstitialAd_Native_DestroyInterstitial, "VexelEngine.iOS.ADInterstitialAd::Native_DestroyInterstitial(System.IntPtr)", void (*)(intptr_t interstitial)) \
    X(Device_get_generation, "VexelEngine.iOS.Device::get_generation()", int32_t (*)()) \
    /* VexelEngine.iOS.LocalNotification and RemoteNotification: the platform layer's notifications */ \
    X(LocalNotification_InitWrapper, "VexelEngine.iOS.LocalNotification::InitWrapper()", void (*)(iOS::LocalNotification_Instance* self)) \
    X(LocalNotification_GetFireDate, "VexelEngine.iOS.LocalNotification::GetFireDate()", double (*)(iOS::LocalNotification_Instance* self)) \
    X(LocalNotification_SetFireDate, "VexelEngine.iOS.LocalNotification::SetFireDate(System.Double)", void (*)(iOS::LocalNotification_Instance* self, double seconds)) \
    X(LocalNotification_get_timeZone, "VexelEngine.iOS.LocalNotification::get_timeZone()", ManagedString* (*)(iOS::LocalNotification_Instance* self)) \
    X(LocalNotification_set_timeZone, "VexelEngine.iOS.LocalNotification::set_timeZone(System.String)", void (*)(iOS::LocalNotification_Instance* self, ManagedString* value)) \
    X(LocalNotification_get_repeatInterval, "VexelEngine.iOS.LocalNotification::get_repeatInterval()", int32_t (*)(iOS::LocalNotification_Instance* self)) \
    X(LocalNotification_set_repeatInterval, "VexelEngine.iOS.LocalNotification::set_repeatInterval(VexelEngine.iOS.CalendarUnit)", void (*)(iOS::LocalNotification_Instance* self, int32_t value)) \
    X(LocalNotification_get_repeatCalendar, "VexelEngine.iOS.LocalNotification::get_repeatCalendar()", int32_t (*)(iOS::LocalNotification_Instance* self)) \
    X(LocalNotification_set_repeatCalendar, "VexelEngine.iOS.LocalNotification::set_repeatCalendar(VexelEngine.iOS.CalendarIdentifier)", void (*)(iOS::LocalNotification_Instance* self, int32_t value)) \
    X(LocalNotification_get_alertBody, "VexelEngine.iOS.LocalNotification::get_alertBody()", ManagedString* (*)(iOS::LocalNotification_Instance* self)) \
    X(LocalNotification_set_alertBody, "VexelEngine.iOS.LocalNotification::set_alertBody(System.String)", void (*)(iOS::LocalNotification_Instance* self, ManagedString* value)) \
    X(LocalNotification_get_alertAction, "VexelEngine.iOS.LocalNotification::get_alertAction()", ManagedString* (*)(iOS::LocalNotification_Instance* self)) \
    X(LocalNotification_set_alertAction, "VexelEngine.iOS.LocalNotification::set_alertAction(System.String)", void (*)(iOS::LocalNotification_Instance* self, ManagedString* value)) \
    X(LocalNotification_get_hasAction, "VexelEngine.iOS.LocalNotification::get_hasAction()", ManagedBool (*)(iOS::LocalNotification_Instance* self)) \
    X(LocalNotification_set_hasAction, "VexelEngine.iOS.LocalNotification::set_hasAction(System.Boolean)", void (*)(iOS::LocalNotification_Instance* self, ManagedBool value)) \
    X(LocalNotification_get_alertLaunchImage, "VexelEngine.iOS.LocalNotification::get_alertLaunchImage()", ManagedString* (*)(iOS::LocalNotification_Instance* self)) \
    X(LocalNotification_set_alertLaunchImage, "VexelEngine.iOS.LocalNotification::set_alertLaunchImage(System.String)", void (*)(iOS::LocalNotification_Instance* self, ManagedString* value)) \
    X(LocalNotification_get_applicationIconBadgeNumber, "VexelEngine.iOS.LocalNotification::get_applicationIconBadgeNumber()", int32_t (*)(iOS::LocalNotification_Instance* self)) \
    X(LocalNotification_set_applicationIconBadgeNumber, "VexelEngine.iOS.LocalNotification::set_applicationIconBadgeNumber(System.Int32)", void (*)(iOS::LocalNotification_Instance* self, int32_t value)) \
    X(LocalNotification_get_soundName, "VexelEngine.iOS.LocalNotification::get_soundName()", ManagedString* (*)(iOS::LocalNotification_Instance* self)) \
    X(LocalNotification_set_soundName, "VexelEngine.iOS.LocalNotification::set_soundName(System.String)", void (*)(iOS::LocalNotification_Instance* self, ManagedString* value)) \
    X(LocalNotification_get_defaultSoundName, "VexelEngine.iOS.LocalNotification::get_defaultSoundName()", ManagedString* (*)()) \
    X(LocalNotification_get_userInfo, "VexelEngine.iOS.LocalNotification::get_userInfo()", ManagedObjectHeader* (*)(iOS::LocalNotification_Instance* self)) \
    X(LocalNotification_set_userInfo, "VexelEngine.iOS.LocalNotification::set_userInfo(System.Collections.IDictionary)", void (*)(iOS::LocalNotification_Instance* self, ManagedObjectHeader* value)) \
    X(LocalNotification_Destroy, "VexelEngine.iOS.LocalNotification::Destroy()", void (*)(iOS::LocalNotification_Instance* self)) \
    X(RemoteNotification_get_alertBody, "VexelEngine.iOS.RemoteNotification::get_alertBody()", ManagedString* (*)(iOS::RemoteNotification_Instance* self)) \
    X(RemoteNotification_get_hasAction, "VexelEngine.iOS.RemoteNotification::get_hasAction()", ManagedBool (*)(iOS::RemoteNotification_Instance* self)) \
    X(RemoteNotification_get_applicationIconBadgeNumber, "VexelEngine.iOS.RemoteNotification::get_applicationIconBadgeNumber()", int32_t (*)(iOS::RemoteNotification_Instance* self)) \
    X(RemoteNotification_get_soundName, "VexelEngine.iOS.RemoteNotification::get_soundName()", ManagedString* (*)(iOS::RemoteNotification_Instance* self)) \
    X(RemoteNotification_get_userInfo, "VexelEngine.iOS.RemoteNotification::get_userInfo()", ManagedObjectHeader* (*)(iOS::RemoteNotification_Instance* self)) \
    X(RemoteNotification_Destroy, "VexelEngine.iOS.RemoteNotification::Destroy()", void (*)(iOS::RemoteNotification_Instance* self)) \
    X(LayerMask_NameToLayer, "VexelEngine.LayerMask::NameToLayer(System.String)", int32_t (*)(ManagedString* layerName)) \
    /* VexelEngine.Light: the light's type, colour and intensity */ \
    X(Light_get_type, "VexelEngine.Light::get_type()", int32_t (*)(Light_Instance* self)) \
    X(Light_INTERNAL_get_color, "VexelEngine.Light::INTERNAL_get_color(VexelEngine.Color&)", void (*)(Light_Instance* self, Color* value)) \
    X(Light_INTERNAL_set_color, "VexelEngine.Light::INTERNAL_set_color(VexelEngine.Color&)", void (*)(Light_Instance* self, Color* value)) \
    X(Light_set_intensity, "VexelEngine.Light::set_intensity(System.Single)", void (*)(Light_Instance* self, float value)) \
    /* VexelEngine.LineRenderer: the ribbon's widths and points */ \
    X(LineRenderer_INTERNAL_CALL_SetWidth, "VexelEngine.LineRenderer::INTERNAL_CALL_SetWidth(VexelEngine.LineRenderer,System.Single,System.Single)", void (*)(ManagedObjectHeader* self, float start, float end)) \
    X(LineRenderer_INTERNAL_CALL_SetPosition, "VexelEngine.LineRenderer::INTERNAL_CALL_SetPosition(VexelEngine.LineRenderer,System.Int32,VexelEngine.Vector3&)", void (*)(ManagedObjectHeader* self, int32_t index, Vector3* position)) \
    /* VexelEngine.Material: the material's properties, keywords, tags and passes */ \
    X(Material_Internal_CreateWithShader, "VexelEngine.Material::Internal_CreateWithShader(VexelEngine.Material,VexelEngine.Shader)", void (*)(Object_Instance* mono, Object_Instance* shader)) \
    X(Material_Internal_CreateWithMaterial, "VexelEngine.Material::Internal_CreateWithMaterial(VexelEngine.Material,VexelEngine.Material)", void (*)(Object_Instance* mono, Object_Instance* source)) \
    X(Material_get_shader, "VexelEngine.Material::get_shader()", Object_Instance* (*)(Object_Instance* self)) \
    X(Material_set_shader, "VexelEngine.Material::set_shader(VexelEngine.Shader)", void (*)(Object_Instance* self, Object_Instance* value)) \
    X(Material_INTERNAL_CALL_SetColor, "VexelEngine.Material::INTERNAL_CALL_SetColor(VexelEngine.Material,System.Int32,VexelEngine.Color&)", void (*)(Object_Instance* self, int32_t nameID, Color* color)) \
    X(Material_INTERNAL_CALL_GetColor, "VexelEngine.Material::INTERNAL_CALL_GetColor(VexelEngine.Material,System.Int32,VexelEngine.Color&)", void (*)(Object_Instance* self, int32_t nameID, Color* value)) \
    X(Material_SetTexture, "VexelEngine.Material::SetTexture(System.Int32,VexelEngine.Texture)", void (*)(Object_Instance* self, int32_t nameID, Object_Instance* texture)) \
    X(Material_GetTexture, "VexelEngine.Material::GetTexture(System.Int32)", Object_Instance* (*)(Object_Instance* self, int32_t nameID)) \
    X(Material_Internal_GetTextureScaleAndOffset, "VexelEngine.Material::Internal_GetTextureScaleAndOffset(VexelEngine.Material,System.String,VexelEngine.Vector4&)", void (*)(Object_Instance* self, ManagedString* propertyName, Vector4* value)) \
    X(Material_INTERNAL_CALL_SetTextureOffset, "VexelEngine.Material::INTERNAL_CALL_SetTextureOffset(VexelEngine.Material,System.String,VexelEngine.Vector2&)", void (*)(Object_Instance* self, ManagedString* propertyName, Vector2* offset)) \
    X(Material_INTERNAL_CALL_SetTextureScale, "VexelEngine.Material::INTERNAL_CALL_SetTextureScale(VexelEngine.Material,System.String,VexelEngine.Vector2&)", void (*)(Object_Instance* self, ManagedString* propertyName, Vector2* scale)) \
    X(Material_INTERNAL_CALL_SetMatrix, "VexelEngine.Material::INTERNAL_CALL_SetMatrix(VexelEngine.Material,System.Int32,VexelEngine.Matrix4x4&)", void (*)(Object_Instance* self, int32_t nameID, Matrix4x4* matrix)) \
    X(Material_SetFloat, "VexelEngine.Material::SetFloat(System.Int32,System.Single)", void (*)(Object_Instance* self, int32_t nameID, float value)) \
    X(Material_GetFloat, "VexelEngine.Material::GetFloat(System.Int32)", float (*)(Object_Instance* self, int32_t nameID)) \
    X(Material_SetBuffer, "VexelEngine.Material::SetBuffer(System.String,VexelEngine.ComputeBuffer)", void (*)(Object_Instance* self, ManagedString* propertyName, ManagedObjectHeader* buffer)) \
    X(Material_HasProperty, "VexelEngine.Material::HasProperty(System.Int32)", ManagedBool (*)(Object_Instance* self, int32_t nameID)) \
    X(Material_GetTag, "VexelEngine.Material::GetTag(System.String,System.Boolean,System.String)", ManagedString* (*)(Object_Instance* self, ManagedString* tag, ManagedBool searchFallbacks, ManagedString* defaultValue)) \
    X(Material_get_passCount, "VexelEngine.Material::get_passCount()", int32_t (*)(Object_Instance* self)) \
    X(Material_SetPass, "VexelEngine.Material::SetPass(System.Int32)", ManagedBool (*)(Object_Instance* self, int32_t pass)) \
    X(Material_get_renderQueue, "VexelEngine.Material::get_renderQueue()", int32_t (*)(Object_Instance* self)) \
    X(Material_set_renderQueue, "VexelEngine.Material::set_renderQueue(System.Int32)", void (*)(Object_Instance* self, int32_t value)) \
    X(Material_CopyPropertiesFromMaterial, "VexelEngine.Material::CopyPropertiesFromMaterial(VexelEngine.Material)", void (*)(Object_Instance* self, Object_Instance* other)) \
    X(Material_EnableKeyword, "VexelEngine.Material::EnableKeyword(System.String)", void (*)(Object_Instance* self, ManagedString* keyword)) \
    X(Material_get_shaderKeywords, "VexelEngine.Material::get_shaderKeywords()", ManagedArray* (*)(Object_Instance* self)) \
    X(Matrix4x4_INTERNAL_CALL_TRS, "VexelEngine.Matrix4x4::INTERNAL_CALL_TRS(VexelEngine.Vector3&,VexelEngine.Quaternion&,VexelEngine.Vector3&,VexelEngine.Matrix4x4&)", void (*)(Vector3* pos, Quaternion* q, Vector3* s, Matrix4x4* value)) \
    X(Matrix4x4_INTERNAL_CALL_Inverse, "VexelEngine.Matrix4x4::INTERNAL_CALL_Inverse(VexelEngine.Matrix4x4&,VexelEngine.Matrix4x4&)", void (*)(Matrix4x4* m, Matrix4x4* value)) \
    /* VexelEngine.Mesh: the mesh asset's geometry */ \
    X(Mesh_Internal_Create, "VexelEngine.Mesh::Internal_Create(VexelEngine.Mesh)", void (*)(ManagedObjectHeader* mono)) \
    X(Mesh_Clear, "VexelEngine.Mesh::Clear(System.Boolean)", void (*)(ManagedObjectHeader* self, ManagedBool keepVertexLayout)) \
    X(Mesh_get_vertices, "VexelEngine.Mesh::get_vertices()", ManagedArray* (*)(ManagedObjectHeader* self)) \
    X(Mesh_set_vertices, "VexelEngine.Mesh::set_vertices(VexelEngine.Vector3[])", void (*)(ManagedObjectHeader* self, ManagedArray* value)) \
    X(Mesh_get_normals, "VexelEngine.Mesh::get_normals()", ManagedArray* (*)(ManagedObjectHeader* self)) \
    X(Mesh_set_normals, "VexelEngine.Mesh::set_normals(VexelEngine.Vector3[])", void (*)(ManagedObjectHeader* self, ManagedArray* value)) \
    X(Mesh_set_tangents, "VexelEngine.Mesh::set_tangents(VexelEngine.Vector4[])", void (*)(ManagedObjectHeader* self, ManagedArray* value)) \
    X(Mesh_set_uv, "VexelEngine.Mesh::set_uv(VexelEngine.Vector2[])", void (*)(ManagedObjectHeader* self, ManagedArray* value)) \
    X(Mesh_set_uv2, "VexelEngine.Mesh::set_uv2(VexelEngine.Vector2[])", void (*)(ManagedObjectHeader* self, ManagedArray* value)) \
    X(Mesh_INTERNAL_get_bounds, "VexelEngine.Mesh::INTERNAL_get_bounds(VexelEngine.Bounds&)", void (*)(ManagedObjectHeader* self, Bounds* value)) \
    X(Mesh_set_colors32, "VexelEngine.Mesh::set_colors32(VexelEngine.Color32[])", void (*)(ManagedObjectHeader* self, ManagedArray* value)) \
    X(Mesh_RecalculateBounds, "VexelEngine.Mesh::RecalculateBounds()", void (*)(ManagedObjectHeader* self)) \
    X(Mesh_Optimize, "VexelEngine.Mesh::Optimize()", void (*)(ManagedObjectHeader* self)) \
    X(Mesh_set_triangles, "VexelEngine.Mesh::set_triangles(System.Int32[])", void (*)(ManagedObjectHeader* self, ManagedArray* value)) \
    X(Mesh_get_vertexCount, "VexelEngine.Mesh::get_vertexCount()", int32_t (*)(ManagedObjectHeader* self)) \
    X(Mesh_CombineMeshes, "VexelEngine.Mesh::CombineMeshes(VexelEngine.CombineInstance[],System.Boolean,System.Boolean)", void (*)(ManagedObjectHeader* self, ManagedArray* combine, ManagedBool mergeSubMeshes, ManagedBool useMatrices)) \
    X(Mesh_MarkDynamic, "VexelEngine.Mesh::MarkDynamic()", void (*)(ManagedObjectHeader* self)) \
    /* VexelEngine.MeshCollider */ \
    X(MeshCollider_set_sharedMesh, "VexelEngine.MeshCollider::set_sharedMesh(VexelEngine.Mesh)", void (*)(MeshCollider_Instance* self, ManagedObjectHeader* value)) \
    X(MeshCollider_set_convex, "VexelEngine.MeshCollider::set_convex(System.Boolean)", void (*)(MeshCollider_Instance* self, ManagedBool value)) \
    /* VexelEngine.MeshFilter: the mesh a game object shows */ \
    X(MeshFilter_get_mesh, "VexelEngine.MeshFilter::get_mesh()", ManagedObjectHeader* (*)(ManagedObjectHeader* self)) \
    X(MeshFilter_set_mesh, "VexelEngine.MeshFilter::set_mesh(VexelEngine.Mesh)", void (*)(ManagedObjectHeader* self, ManagedObjectHeader* value)) \
    X(MeshFilter_get_sharedMesh, "VexelEngine.MeshFilter::get_sharedMesh()", ManagedObjectHeader* (*)(ManagedObjectHeader* self)) \
    X(MeshFilter_set_sharedMesh, "VexelEngine.MeshFilter::set_sharedMesh(VexelEngine.Mesh)", void (*)(ManagedObjectHeader* self, ManagedObjectHeader* value)) \
    X(MonoBehaviour_Invoke, "VexelEngine.MonoBehaviour::Invoke(System.String,System.Single)", void (*)(MonoBehaviour_Instance* self, ManagedString* methodName, float time)) \
    X(MonoBehaviour_InvokeRepeating, "VexelEngine.MonoBehaviour::InvokeRepeating(System.String,System.Single,System.Single)", void (*)(MonoBehaviour_Instance* self, ManagedString* methodName, float time, float repeatRate)) \
    X(MonoBehaviour_CancelInvoke, "VexelEngine.MonoBehaviour::CancelInvoke(System.String)", void (*)(MonoBehaviour_Instance* self, ManagedString* methodName)) \
    X(MonoBehaviour_Internal_CancelInvokeAll, "VexelEngine.MonoBehaviour::Internal_CancelInvokeAll()", void (*)(MonoBehaviour_Instance* self)) \
    X(MonoBehaviour_IsInvoking, "VexelEngine.MonoBehaviour::IsInvoking(System.String)", ManagedBool (*)(MonoBehaviour_Instance* self, ManagedString* methodName)) \
    X(MonoBehaviour_Internal_IsInvokingAll, "VexelEngine.MonoBehaviour::Internal_IsInvokingAll()", ManagedBool (*)(MonoBehaviour_Instance* self)) \
    X(MonoBehaviour_StartCoroutine_Auto, "VexelEngine.MonoBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)", Coroutine_Instance* (*)(MonoBehaviour_Instance* self, ManagedObjectHeader* routine)) \
    X(MonoBehaviour_StartCoroutine, "VexelEngine.MonoBehaviour::StartCoroutine(System.String,System.Object)", Coroutine_Instance* (*)(MonoBehaviour_Instance* self, ManagedString* methodName, ManagedObjectHeader* value)) \
    X(MonoBehaviour_StopCoroutine, "VexelEngine.MonoBehaviour::StopCoroutine(System.String)", void (*)(MonoBehaviour_Instance* self, ManagedString* methodName)) \
    X(MonoBehaviour_StopCoroutineViaEnumerator_Auto, "VexelEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)", void (*)(MonoBehaviour_Instance* self, ManagedObjectHeader* routine)) \
    X(MonoBehaviour_StopCoroutine_Auto, "VexelEngine.MonoBehaviour::StopCoroutine_Auto(VexelEngine.Coroutine)", void (*)(MonoBehaviour_Instance* self, Coroutine_Instance* routine)) \
    X(MonoBehaviour_StopAllCoroutines, "VexelEngine.MonoBehaviour::StopAllCoroutines()", void (*)(MonoBehaviour_Instance* self)) \
    X(MonoBehaviour_get_useGUILayout, "VexelEngine.MonoBehaviour::get_useGUILayout()", ManagedBool (*)(MonoBehaviour_Instance* self)) \
    X(MonoBehaviour_set_useGUILayout, "VexelEngine.MonoBehaviour::set_useGUILayout(System.Boolean)", void (*)(MonoBehaviour_Instance* self, ManagedBool value)) \
    X(Object_get_name, "VexelEngine.Object::get_name()", ManagedString* (*)(ManagedObjectHeader* self)) \
    X(Object_set_name, "VexelEngine.Object::set_name(System.String)", void (*)(ManagedObjectHeader* self, ManagedString* value)) \
    X(Object_get_hideFlags, "VexelEngine.Object::get_hideFlags()", int32_t (*)(ManagedObjectHeader* self)) \
    X(Object_set_hideFlags, "VexelEngine.Object::set_hideFlags(VexelEngine.HideFlags)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    X(Object_ToString, "VexelEngine.Object::ToString()", ManagedString* (*)(ManagedObjectHeader* self)) \
    X(Object_Destroy, "VexelEngine.Object::Destroy(VexelEngine.Object,System.Single)", void (*)(ManagedObjectHeader* obj, float t)) \
    X(Object_DestroyObject, "VexelEngine.Object::DestroyObject(VexelEngine.Object,System.Single)", void (*)(ManagedObjectHeader* obj, float t)) \
    X(Object_DestroyImmediate, "VexelEngine.Object::DestroyImmediate(VexelEngine.Object,System.Boolean)", void (*)(ManagedObjectHeader* obj, ManagedBool allowDestroyingAssets)) \
    X(Object_DontDestroyOnLoad, "VexelEngine.Object::DontDestroyOnLoad(VexelEngine.Object)", void (*)(ManagedObjectHeader* target)) \
    X(Object_FindObjectsOfType, "VexelEngine.Object::FindObjectsOfType(System.Type)", ManagedArray* (*)(ManagedObjectHeader* type)) \
    X(Object_FindSceneObjectsOfType, "VexelEngine.Object::FindSceneObjectsOfType(System.Type)", ManagedArray* (*)(ManagedObjectHeader* type)) \
    X(Object_FindObjectsOfTypeIncludingAssets, "VexelEngine.Object::FindObjectsOfTypeIncludingAssets(System.Type)", ManagedArray* (*)(ManagedObjectHeader* type)) \
    X(Object_DoesObjectWithInstanceIDExist, "VexelEngine.Object::DoesObjectWithInstanceIDExist(System.Int32)", ManagedBool (*)(int32_t instanceID)) \
    X(Object_Internal_CloneSingle, "VexelEngine.Object::Internal_CloneSingle(VexelEngine.Object)", ManagedObjectHeader* (*)(ManagedObjectHeader* data)) \
    X(Object_INTERNAL_CALL_Internal_InstantiateSingle, "VexelEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(VexelEngine.Object,VexelEngine.Vector3&,VexelEngine.Quaternion&)", ManagedObjectHeader* (*)(ManagedObjectHeader* data, Vector3* pos, Quaternion* rot)) \
    /* VexelEngine.ParticleSystem: the cycle time, and Simulate and Play of one system */ \
    X(ParticleSystem_set_time, "VexelEngine.ParticleSystem::set_time(System.Single)", void (*)(ParticleSystem_Instance* self, float value)) \
    X(ParticleSystem_Internal_Simulate, "VexelEngine.ParticleSystem::Internal_Simulate(VexelEngine.ParticleSystem,System.Single,System.Boolean)", ManagedBool (*)(ParticleSystem_Instance* self, float t, ManagedBool restart)) \
    X(ParticleSystem_Internal_Play, "VexelEngine.ParticleSystem::Internal_Play(VexelEngine.ParticleSystem)", ManagedBool (*)(ParticleSystem_Instance* self)) \
    /* VexelEngine.Physics: gravity, the layer matrix and the scene queries */ \
    X(Physics_INTERNAL_get_gravity, "VexelEngine.Physics::INTERNAL_get_gravity(VexelEngine.Vector3&)", void (*)(Vector3* value)) \
    X(Physics_INTERNAL_CALL_RaycastAll, "VexelEngine.Physics::INTERNAL_CALL_RaycastAll(VexelEngine.Vector3&,VexelEngine.Vector3&,System.Single,System.Int32,VexelEngine.QueryTriggerInteraction)", ManagedArray* (*)(Vector3* origin, Vector3* direction, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction)) \
    X(Physics_IgnoreLayerCollision, "VexelEngine.Physics::IgnoreLayerCollision(System.Int32,System.Int32,System.Boolean)", void (*)(int32_t layer1, int32_t layer2, ManagedBool ignore)) \
    X(Physics_INTERNAL_CALL_Internal_Raycast, "VexelEngine.Physics::INTERNAL_CALL_Internal_Raycast(VexelEngine.Vector3&,VexelEngine.Vector3&,VexelEngine.RaycastHit&,System.Single,System.Int32,VexelEngine.QueryTriggerInteraction)", ManagedBool (*)(Vector3* origin, Vector3* direction, RaycastHit* hit, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction)) \
    X(Physics_INTERNAL_CALL_Internal_CapsuleCast, "VexelEngine.Physics::INTERNAL_CALL_Internal_CapsuleCast(VexelEngine.Vector3&,VexelEngine.Vector3&,System.Single,VexelEngine.Vector3&,VexelEngine.RaycastHit&,System.Single,System.Int32,VexelEngine.QueryTriggerInteraction)", ManagedBool (*)(Vector3* point1, Vector3* point2, float radius, Vector3* direction, RaycastHit* hit, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction)) \
    X(Physics_INTERNAL_CALL_Internal_RaycastTest, "VexelEngine.Physics::INTERNAL_CALL_Internal_RaycastTest(VexelEngine.Vector3&,VexelEngine.Vector3&,System.Single,System.Int32,VexelEngine.QueryTriggerInteraction)", ManagedBool (*)(Vector3* origin, Vector3* direction, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction)) \
    /* VexelEngine.Physics2D: the point queries */ \
    X(Physics2D_INTERNAL_CALL_OverlapPoint, "VexelEngine.Physics2D::INTERNAL_CALL_OverlapPoint(VexelEngine.Vector2&,System.Int32,System.Single,System.Single)", Collider2D_Instance* (*)(Vector2* point, int32_t layerMask, float minDepth, float maxDepth)) \
    X(Physics2D_INTERNAL_CALL_OverlapPointAll, "VexelEngine.Physics2D::INTERNAL_CALL_OverlapPointAll(VexelEngine.Vector2&,System.Int32,System.Single,System.Single)", ManagedArray* (*)(Vector2* point, int32_t layerMask, float minDepth, float maxDepth)) \
    X(PlayerPrefs_TrySetInt, "VexelEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)", ManagedBool (*)(ManagedString* key, int32_t value)) \
    X(PlayerPrefs_TrySetFloat, "VexelEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)", ManagedBool (*)(ManagedString* key, float value)) \
    X(PlayerPrefs_TrySetSetString, "VexelEngine.PlayerPrefs::TrySetSetString(System.String,System.String)", ManagedBool (*)(ManagedString* key, ManagedString* value)) \
    X(PlayerPrefs_GetInt, "VexelEngine.PlayerPrefs::GetInt(System.String,System.Int32)", int32_t (*)(ManagedString* key, int32_t defaultValue)) \
    X(PlayerPrefs_GetFloat, "VexelEngine.PlayerPrefs::GetFloat(System.String,System.Single)", float (*)(ManagedString* key, float defaultValue)) \
    X(PlayerPrefs_GetString, "VexelEngine.PlayerPrefs::GetString(System.String,System.String)", ManagedString* (*)(ManagedString* key, ManagedString* defaultValue)) \
    X(PlayerPrefs_HasKey, "VexelEngine.PlayerPrefs::HasKey(System.String)", ManagedBool (*)(ManagedString* key)) \
    X(PlayerPrefs_DeleteKey, "VexelEngine.PlayerPrefs::DeleteKey(System.String)", void (*)(ManagedString* key)) \
    X(PlayerPrefs_DeleteAll, "VexelEngine.PlayerPrefs::DeleteAll()", void (*)()) \
    X(PlayerPrefs_Save, "VexelEngine.PlayerPrefs::Save()", void (*)()) \
    /* VexelEngine.Projector: the material it projects */ \
    X(Projector_get_material, "VexelEngine.Projector::get_material()", Object_Instance* (*)(Object_Instance* self)) \
    X(Projector_set_material, "VexelEngine.Projector::set_material(VexelEngine.Material)", void (*)(Object_Instance* self, Object_Instance* value)) \
    X(QualitySettings_GetQualityLevel, "VexelEngine.QualitySettings::GetQualityLevel()", int32_t (*)()) \
    X(QualitySettings_get_pixelLightCount, "VexelEngine.QualitySettings::get_pixelLightCount()", int32_t (*)()) \
    X(QualitySettings_set_pixelLightCount, "VexelEngine.QualitySettings::set_pixelLightCount(System.Int32)", void (*)(int32_t value)) \
    X(QualitySettings_get_shadowDistance, "VexelEngine.QualitySettings::get_shadowDistance()", float (*)()) \
    X(QualitySettings_set_shadowDistance, "VexelEngine.QualitySettings::set_shadowDistance(System.Single)", void (*)(float value)) \
    X(QualitySettings_set_vSyncCount, "VexelEngine.QualitySettings::set_vSyncCount(System.Int32)", void (*)(int32_t value)) \
    X(QualitySettings_get_activeColorSpace, "VexelEngine.QualitySettings::get_activeColorSpace()", int32_t (*)()) \
    X(Quaternion_INTERNAL_CALL_AngleAxis, "VexelEngine.Quaternion::INTERNAL_CALL_AngleAxis(System.Single,VexelEngine.Vector3&,VexelEngine.Quaternion&)", void (*)(float angle, Vector3* axis, Quaternion* value)) \
    X(Quaternion_INTERNAL_CALL_LookRotation, "VexelEngine.Quaternion::INTERNAL_CALL_LookRotation(VexelEngine.Vector3&,VexelEngine.Vector3&,VexelEngine.Quaternion&)", void (*)(Vector3* forward, Vector3* upwards, Quaternion* value)) \
    X(Quaternion_INTERNAL_CALL_Slerp, "VexelEngine.Quaternion::INTERNAL_CALL_Slerp(VexelEngine.Quaternion&,VexelEngine.Quaternion&,System.Single,VexelEngine.Quaternion&)", void (*)(Quaternion* a, Quaternion* b, float t, Quaternion* value)) \
    X(Quaternion_INTERNAL_CALL_Lerp, "VexelEngine.Quaternion::INTERNAL_CALL_Lerp(VexelEngine.Quaternion&,VexelEngine.Quaternion&,System.Single,VexelEngine.Quaternion&)", void (*)(Quaternion* a, Quaternion* b, float t, Quaternion* value)) \
    X(Quaternion_INTERNAL_CALL_Inverse, "VexelEngine.Quaternion::INTERNAL_CALL_Inverse(VexelEngine.Quaternion&,VexelEngine.Quaternion&)", void (*)(Quaternion* rotation, Quaternion* value)) \
    X(Quaternion_INTERNAL_CALL_Internal_ToEulerRad, "VexelEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(VexelEngine.Quaternion&,VexelEngine.Vector3&)", void (*)(Quaternion* rotation, Vector3* value)) \
    X(Quaternion_INTERNAL_CALL_Internal_FromEulerRad, "VexelEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(VexelEngine.Vector3&,VexelEngine.Quaternion&)", void (*)(Vector3* euler, Quaternion* value)) \
    X(Random_Range, "VexelEngine.Random::Range(System.Single,System.Single)", float (*)(float min, float max)) \
    X(Random_RandomRangeInt, "VexelEngine.Random::RandomRangeInt(System.Int32,System.Int32)", int32_t (*)(int32_t min, int32_t max)) \
    X(Random_get_value, "VexelEngine.Random::get_value()", float (*)()) \
    X(Random_INTERNAL_get_insideUnitSphere, "VexelEngine.Random::INTERNAL_get_insideUnitSphere(VexelEngine.Vector3&)", void (*)(Vector3* value)) \
    X(RectOffset_Init, "VexelEngine.RectOffset::Init()", void (*)(ManagedObjectHeader* self)) \
    X(RectOffset_Cleanup, "VexelEngine.RectOffset::Cleanup()", void (*)(ManagedObjectHeader* self)) \
    X(RectOffset_get_left, "VexelEngine.RectOffset::get_left()", int32_t (*)(ManagedObjectHeader* self)) \
    X(RectOffset_set_left, "VexelEngine.RectOffset::set_left(System.Int32)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    X(RectOffset_get_right, "VexelEngine.RectOffset::get_right()", int32_t (*)(ManagedObjectHeader* self)) \
    X(RectOffset_set_right, "VexelEngine.RectOffset::set_right(System.Int32)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    X(RectOffset_get_top, "VexelEngine.RectOffset::get_top()", int32_t (*)(ManagedObjectHeader* self)) \
    X(RectOffset_set_top, "VexelEngine.RectOffset::set_top(System.Int32)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    X(RectOffset_get_bottom, "VexelEngine.RectOffset::get_bottom()", int32_t (*)(ManagedObjectHeader* self)) \
    X(RectOffset_set_bottom, "VexelEngine.RectOffset::set_bottom(System.Int32)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    X(RectOffset_get_horizontal, "VexelEngine.RectOffset::get_horizontal()", int32_t (*)(ManagedObjectHeader* self)) \
    X(RectOffset_get_vertical, "VexelEngine.RectOffset::get_vertical()", int32_t (*)(ManagedObjectHeader* self)) \
    X(RectOffset_INTERNAL_CALL_Remove, "VexelEngine.RectOffset::INTERNAL_CALL_Remove(VexelEngine.RectOffset,VexelEngine.Rect&,VexelEngine.Rect&)", void (*)(ManagedObjectHeader* self, Rect* rect, Rect* value)) \
    /* VexelEngine.Renderer: enabling, shadows, materials, bounds and sorting order */ \
    X(Renderer_get_enabled, "VexelEngine.Renderer::get_enabled()", ManagedBool (*)(ManagedObjectHeader* self)) \
    X(Renderer_set_enabled, "VexelEngine.Renderer::set_enabled(System.Boolean)", void (*)(ManagedObjectHeader* self, ManagedBool value)) \
    X(Renderer_set_shadowCastingMode, "VexelEngine.Renderer::set_shadowCastingMode(VexelEngine.Rendering.ShadowCastingMode)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    X(Renderer_set_castShadows, "VexelEngine.Renderer::set_castShadows(System.Boolean)", void (*)(ManagedObjectHeader* self, ManagedBool value)) \
    X(Renderer_set_receiveShadows, "VexelEngine.Renderer::set_receiveShadows(System.Boolean)", void (*)(ManagedObjectHeader* self, ManagedBool value)) \
    X(Renderer_get_material, "VexelEngine.Renderer::get_material()", ManagedObjectHeader* (*)(ManagedObjectHeader* self)) \
    X(Renderer_set_material, "VexelEngine.Renderer::set_material(VexelEngine.Material)", void (*)(ManagedObjectHeader* self, ManagedObjectHeader* value)) \
    X(Renderer_get_sharedMaterial, "VexelEngine.Renderer::get_sharedMaterial()", ManagedObjectHeader* (*)(ManagedObjectHeader* self)) \
    X(Renderer_set_sharedMaterial, "VexelEngine.Renderer::set_sharedMaterial(VexelEngine.Material)", void (*)(ManagedObjectHeader* self, ManagedObjectHeader* value)) \
    X(Renderer_set_sharedMaterials, "VexelEngine.Renderer::set_sharedMaterials(VexelEngine.Material[])", void (*)(ManagedObjectHeader* self, ManagedArray* value)) \
    X(Renderer_INTERNAL_get_bounds, "VexelEngine.Renderer::INTERNAL_get_bounds(VexelEngine.Bounds&)", void (*)(ManagedObjectHeader* self, Bounds* value)) \
    X(Renderer_get_sortingOrder, "VexelEngine.Renderer::get_sortingOrder()", int32_t (*)(ManagedObjectHeader* self)) \
    X(Renderer_set_sortingOrder, "VexelEngine.Renderer::set_sortingOrder(System.Int32)", void (*)(ManagedObjectHeader* self, int32_t value)) \
    /* VexelEngine.RenderSettings: the active scene's fog, ambient sky colour and skybox material */ \
    X(RenderSettings_get_fog, "VexelEngine.RenderSettings::get_fog()", ManagedBool (*)()) \
    X(RenderSettings_set_fog, "VexelEngine.RenderSettings::set_fog(System.Boolean)", void (*)(ManagedBool value)) \
    X(RenderSettings_get_fogMode, "VexelEngine.RenderSettings::get_fogMode()", int32_t (*)()) \
    X(RenderSettings_INTERNAL_get_fogColor, "VexelEngine.RenderSettings::INTERNAL_get_fogColor(VexelEngine.Color&)", void (*)(Color* value)) \
    X(RenderSettings_INTERNAL_set_fogColor, "VexelEngine.RenderSettings::INTERNAL_set_fogColor(VexelEngine.Color&)", void (*)(Color* value)) \
    X(RenderSettings_get_fogDensity, "VexelEngine.RenderSettings::get_fogDensity()", float (*)()) \
    X(RenderSettings_set_fogDensity, "VexelEngine.RenderSettings::set_fogDensity(System.Single)", void (*)(float value)) \
    X(RenderSettings_get_fogStartDistance, "VexelEngine.RenderSettings::get_fogStartDistance()", float (*)()) \
    X(RenderSettings_get_fogEndDistance, "VexelEngine.RenderSettings::get_fogEndDistance()", float (*)()) \
    X(RenderSettings_INTERNAL_set_ambientSkyColor, "VexelEngine.RenderSettings::INTERNAL_set_ambientSkyColor(VexelEngine.Color&)", void (*)(Color* value)) \
    X(RenderSettings_get_skybox, "VexelEngine.RenderSettings::get_skybox()", Object_Instance* (*)()) \
    X(RenderSettings_set_skybox, "VexelEngine.RenderSettings::set_skybox(VexelEngine.Material)", void (*)(Object_Instance* value)) \
    /* VexelEngine.RenderTexture: creation, temporaries, sizes, formats, depth, surfaces, the active target */ \
    X(RenderTexture_Internal_CreateRenderTexture, "VexelEngine.RenderTexture::Internal_CreateRenderTexture(VexelEngine.RenderTexture)", void (*)(Object_Instance* rt)) \
    X(RenderTexture_GetTemporary, "VexelEngine.RenderTexture::GetTemporary(System.Int32,System.Int32,System.Int32,VexelEngine.RenderTextureFormat,VexelEngine.RenderTextureReadWrite,System.Int32)", Object_Instance* (*)(int32_t width, int32_t height, int32_t depthBuffer, int32_t format, int32_t readWrite, int32_t antiAliasing)) \
    X(RenderTexture_ReleaseTemporary, "VexelEngine.RenderTexture::ReleaseTemporary(VexelEngine.RenderTexture)", void (*)(Object_Instance* temp)) \
    X(RenderTexture_Internal_GetWidth, "VexelEngine.RenderTexture::Internal_GetWidth(VexelEngine.RenderTexture)", int32_t (*)(Object_Instance* mono)) \
    X(RenderTexture_Internal_SetWidth, "VexelEngine.RenderTexture::Internal_SetWidth(VexelEngine.RenderTexture,System.Int32)", void (*)(Object_Instance* mono, int32_t width)) \
    X(RenderTexture_Internal_GetHeight, "VexelEngine.RenderTexture::Internal_GetHeight(VexelEngine.RenderTexture)", int32_t (*)(Object_Instance* mono)) \
    X(RenderTexture_Internal_SetHeight, "VexelEngine.RenderTexture::Internal_SetHeight(VexelEngine.RenderTexture,System.Int32)", void (*)(Object_Instance* mono, int32_t height)) \
    X(RenderTexture_Internal_SetSRGBReadWrite, "VexelEngine.RenderTexture::Internal_SetSRGBReadWrite(VexelEngine.RenderTexture,System.Boolean)", void (*)(Object_Instance* mono, ManagedBool sRGB)) \
    X(RenderTexture_set_depth, "VexelEngine.RenderTexture::set_depth(System.Int32)", void (*)(Object_Instance* self, int32_t value)) \
    X(RenderTexture_set_isPowerOfTwo, "VexelEngine.RenderTexture::set_isPowerOfTwo(System.Boolean)", void (*)(Object_Instance* self, ManagedBool value)) \
    X(RenderTexture_get_format, "VexelEngine.RenderTexture::get_format()", int32_t (*)(Object_Instance* self)) \
    X(RenderTexture_set_format, "VexelEngine.RenderTexture::set_format(VexelEngine.RenderTextureFormat)", void (*)(Object_Instance* self, int32_t value)) \
    X(RenderTexture_INTERNAL_CALL_Create, "VexelEngine.RenderTexture::INTERNAL_CALL_Create(VexelEngine.RenderTexture)", ManagedBool (*)(Object_Instance* self)) \
    X(RenderTexture_INTERNAL_CALL_Release, "VexelEngine.RenderTexture::INTERNAL_CALL_Release(VexelEngine.RenderTexture)", void (*)(Object_Instance* self)) \
    X(RenderTexture_INTERNAL_CALL_DiscardContents, "VexelEngine.RenderTexture::INTERNAL_CALL_DiscardContents(VexelEngine.RenderTexture)", void (*)(Object_Instance* self)) \
    X(RenderTexture_INTERNAL_CALL_MarkRestoreExpected, "VexelEngine.RenderTexture::INTERNAL_CALL_MarkRestoreExpected(VexelEngine.RenderTexture)", void (*)(Object_Instance* self)) \
    X(RenderTexture_GetColorBuffer, "VexelEngine.RenderTexture::GetColorBuffer(VexelEngine.RenderBuffer&)", void (*)(Object_Instance* self, RenderBuffer* res)) \
    X(RenderTexture_GetDepthBuffer, "VexelEngine.RenderTexture::GetDepthBuffer(VexelEngine.RenderBuffer&)", void (*)(Object_Instance* self, RenderBuffer* res)) \
    X(RenderTexture_set_active, "VexelEngine.RenderTexture::set_active(VexelEngine.RenderTexture)", void (*)(Object_Instance* value)) \
    X(Resources_Load, "VexelEngine.Resources::Load(System.String,System.Type)", Object_Instance* (*)(ManagedString* path, ManagedObjectHeader* systemTypeInstance)) \
    X(Resources_FindObjectsOfTypeAll, "VexelEngine.Resources::FindObjectsOfTypeAll(System.Type)", ManagedArray* (*)(ManagedObjectHeader* type)) \
    X(Resources_UnloadUnusedAssets, "VexelEngine.Resources::UnloadUnusedAssets()", AsyncOperation_Instance* (*)()) \
    X(Resources_SourceFileOf, "VexelEngine.Resources::SourceFileOf(VexelEngine.Object)", ManagedString* (*)(Object_Instance* asset)) \
    /* VexelEngine.Rigidbody: the 3D rigid body */ \
    X(Rigidbody_INTERNAL_get_velocity, "VexelEngine.Rigidbody::INTERNAL_get_velocity(VexelEngine.Vector3&)", void (*)(Rigidbody_Instance* self, Vector3* value)) \
    X(Rigidbody_INTERNAL_set_velocity, "VexelEngine.Rigidbody::INTERNAL_set_velocity(VexelEngine.Vector3&)", void (*)(Rigidbody_Instance* self, Vector3* value)) \
    X(Rigidbody_INTERNAL_get_angularVelocity, "VexelEngine.Rigidbody::INTERNAL_get_angularVelocity(VexelEngine.Vector3&)", void (*)(Rigidbody_Instance* self, Vector3* value)) \
    X(Rigidbody_INTERNAL_set_angularVelocity, "VexelEngine.Rigidbody::INTERNAL_set_angularVelocity(VexelEngine.Vector3&)", void (*)(Rigidbody_Instance* self, Vector3* value)) \
    X(Rigidbody_get_mass, "VexelEngine.Rigidbody::get_mass()", float (*)(Rigidbody_Instance* self)) \
    X(Rigidbody_set_useGravity, "VexelEngine.Rigidbody::set_useGravity(System.Boolean)", void (*)(Rigidbody_Instance* self, ManagedBool value)) \
    X(Rigidbody_set_isKinematic, "VexelEngine.Rigidbody::set_isKinematic(System.Boolean)", void (*)(Rigidbody_Instance* self, ManagedBool value)) \
    X(Rigidbody_set_freezeRotation, "VexelEngine.Rigidbody::set_freezeRotation(System.Boolean)", void (*)(Rigidbody_Instance* self, ManagedBool value)) \
    X(Rigidbody_INTERNAL_CALL_AddForce, "VexelEngine.Rigidbody::INTERNAL_CALL_AddForce(VexelEngine.Rigidbody,VexelEngine.Vector3&,VexelEngine.ForceMode)", void (*)(Rigidbody_Instance* self, Vector3* force, int32_t mode)) \
    X(Rigidbody_set_detectCollisions, "VexelEngine.Rigidbody::set_detectCollisions(System.Boolean)", void (*)(Rigidbody_Instance* self, ManagedBool value)) \
    X(Scene_GetNameInternal, "VexelEngine.SceneManagement.Scene::GetNameInternal(System.Int32)", ManagedString* (*)(int32_t sceneHandle)) \
    X(Scene_GetBuildIndexInternal, "VexelEngine.SceneManagement.Scene::GetBuildIndexInternal(System.Int32)", int32_t (*)(int32_t sceneHandle)) \
    X(SceneManager_get_sceneCountInBuildSettings, "VexelEngine.SceneManagement.SceneManager::get_sceneCountInBuildSettings()", int32_t (*)()) \
    X(SceneManager_INTERNAL_CALL_GetActiveScene, "VexelEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene(VexelEngine.SceneManagement.Scene&)", void (*)(SceneManagement::Scene* value)) \
    X(SceneManager_INTERNAL_CALL_GetSceneAt, "VexelEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetSceneAt(System.Int32,VexelEngine.SceneManagement.Scene&)", void (*)(int32_t index, SceneManagement::Scene* value)) \
    X(SceneManager_LoadSceneAsyncNameIndexInternal, "VexelEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal(System.String,System.Int32,System.Boolean,System.Boolean)", AsyncOperation_Instance* (*)(ManagedString* sceneName, int32_t sceneBuildIndex, ManagedBool isAdditive, ManagedBool mustCompleteNextFrame)) \
    X(Screen_get_currentResolution, "VexelEngine.Screen::get_currentResolution()", Resolution (*)()) \
    X(Screen_SetResolution, "VexelEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)", void (*)(int32_t width, int32_t height, ManagedBool fullScreen, int32_t preferredRefreshRate)) \
    X(Screen_get_width, "VexelEngine.Screen::get_width()", int32_t (*)()) \
    X(Screen_get_height, "VexelEngine.Screen::get_height()", int32_t (*)()) \
    X(Screen_get_dpi, "VexelEngine.Screen::get_dpi()", float (*)()) \
    X(Screen_get_fullScreen, "VexelEngine.Screen::get_fullScreen()", ManagedBool (*)()) \
    X(Screen_set_fullScreen, "VexelEngine.Screen::set_fullScreen(System.Boolean)", void (*)(ManagedBool value)) \
    X(ScriptableObject_Internal_CreateScriptableObject, "VexelEngine.ScriptableObject::Internal_CreateScriptableObject(VexelEngine.ScriptableObject)", void (*)(ManagedObjectHeader* self)) \
    X(ScriptableObject_CreateInstance, "VexelEngine.ScriptableObject::CreateInstance(System.String)", ManagedObjectHeader* (*)(ManagedString* className)) \
    X(ScriptableObject_CreateInstanceFromType, "VexelEngine.ScriptableObject::CreateInstanceFromType(System.Type)", ManagedObjectHeader* (*)(ManagedObjectHeader* type)) \
    /* VexelEngine.Shader: lookup by name, support and LOD, the global keywords and matrices, property ids */ \
    X(Shader_Find, "VexelEngine.Shader::Find(System.String)", Object_Instance* (*)(ManagedString* name)) \
    X(Shader_get_isSupported, "VexelEngine.Shader::get_isSupported()", ManagedBool (*)(Object_Instance* self)) \
    X(Shader_EnableKeyword, "VexelEngine.Shader::EnableKeyword(System.String)", void (*)(ManagedString* keyword)) \
    X(Shader_DisableKeyword, "VexelEngine.Shader::DisableKeyword(System.String)", void (*)(ManagedString* keyword)) \
    X(Shader_set_maximumLOD, "VexelEngine.Shader::set_maximumLOD(System.Int32)", void (*)(Object_Instance* self, int32_t value)) \
    X(Shader_INTERNAL_CALL_SetGlobalMatrix, "VexelEngine.Shader::INTERNAL_CALL_SetGlobalMatrix(System.Int32,VexelEngine.Matrix4x4&)", void (*)(int32_t nameID, Matrix4x4* matrix)) \
    X(Shader_PropertyToID, "VexelEngine.Shader::PropertyToID(System.String)", int32_t (*)(ManagedString* name)) \
    /* VexelEngine.SkinnedMeshRenderer: the bone transforms and the deformed mesh */ \
    X(SkinnedMeshRenderer_get_bones, "VexelEngine.SkinnedMeshRenderer::get_bones()", ManagedArray* (*)(ManagedObjectHeader* self)) \
    X(SkinnedMeshRenderer_set_bones, "VexelEngine.SkinnedMeshRenderer::set_bones(VexelEngine.Transform[])", void (*)(ManagedObjectHeader* self, ManagedArray* value)) \
    X(SkinnedMeshRenderer_get_sharedMesh, "VexelEngine.SkinnedMeshRenderer::get_sharedMesh()", ManagedObjectHeader* (*)(ManagedObjectHeader* self)) \
    X(SkinnedMeshRenderer_set_sharedMesh, "VexelEngine.SkinnedMeshRenderer::set_sharedMesh(VexelEngine.Mesh)", void (*)(ManagedObjectHeader* self, ManagedObjectHeader* value)) \
    /* VexelEngine.Skybox: the camera's own sky material */ \
    X(Skybox_get_material, "VexelEngine.Skybox::get_material()", Object_Instance* (*)(Object_Instance* self)) \
    X(Skybox_set_material, "VexelEngine.Skybox::set_material(VexelEngine.Material)", void (*)(Object_Instance* self, Object_Instance* value)) \
    /* VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform and GcLeaderboard: the shell's Game Center bridge */ \
    X(GameCenterPlatform_Internal_Authenticate, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate()", void (*)()) \
    X(GameCenterPlatform_Internal_Authenticated, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated()", ManagedBool (*)()) \
    X(GameCenterPlatform_Internal_UserName, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName()", ManagedString* (*)()) \
    X(GameCenterPlatform_Internal_UserID, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID()", ManagedString* (*)()) \
    X(GameCenterPlatform_Internal_Underage, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage()", ManagedBool (*)()) \
    X(GameCenterPlatform_Internal_UserImage, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage()", Object_Instance* (*)()) \
    X(GameCenterPlatform_Internal_LoadFriends, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadFriends()", void (*)()) \
    X(GameCenterPlatform_Internal_LoadAchievementDescriptions, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievementDescriptions()", void (*)()) \
    X(GameCenterPlatform_Internal_LoadAchievements, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievements()", void (*)()) \
    X(GameCenterPlatform_Internal_ReportProgress, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress(System.String,System.Double)", void (*)(ManagedString* identifier, double progress)) \
    X(GameCenterPlatform_Internal_ReportScore, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore(System.Int64,System.String)", void (*)(int64_t score, ManagedString* leaderboard)) \
    X(GameCenterPlatform_Internal_LoadScores, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores(System.String)", void (*)(ManagedString* leaderboard)) \
    X(GameCenterPlatform_Internal_ShowAchievementsUI, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowAchievementsUI()", void (*)()) \
    X(GameCenterPlatform_Internal_ShowLeaderboardUI, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowLeaderboardUI()", void (*)()) \
    X(GameCenterPlatform_Internal_LoadUsers, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers(System.String[])", void (*)(ManagedArray* userIDs)) \
    X(GameCenterPlatform_Internal_ResetAllAchievements, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements()", void (*)()) \
    X(GameCenterPlatform_Internal_ShowDefaultAchievementBanner, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowDefaultAchievementBanner(System.Boolean)", void (*)(ManagedBool show)) \
    X(GameCenterPlatform_Internal_ShowSpecificLeaderboardUI, "VexelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(System.String,System.Int32)", void (*)(ManagedString* leaderboard, int32_t timeScope)) \
    X(GcLeaderboard_Internal_LoadScores, "VexelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores(System.String,System.Int32,System.Int32,System.Int32,System.Int32)", void (*)(SocialPlatforms::GameCenter::GcLeaderboard_Instance* self, ManagedString* leaderboard, int32_t from, int32_t count, int32_t playerScope, int32_t timeScope)) \
    X(GcLeaderboard_Internal_LoadScoresWithUsers, "VexelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers(System.String,System.Int32,System.String[])", void (*)(SocialPlatforms::GameCenter::GcLeaderboard_Instance* self, ManagedString* leaderboard, int32_t timeScope, ManagedArray* userIDs)) \
    X(GcLeaderboard_Loading, "VexelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading()", ManagedBool (*)(SocialPlatforms::GameCenter::GcLeaderboard_Instance* self)) \
    X(GcLeaderboard_Dispose, "VexelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose()", void (*)(SocialPlatforms::GameCenter::GcLeaderboard_Instance* self)) \
    /* VexelEngine.SphereCollider */ \
    X(SphereCollider_get_radius, "VexelEngine.SphereCollider::get_radius()", float (*)(SphereCollider_Instance* self)) \
    X(SphereCollider_set_radius, "VexelEngine.SphereCollider::set_radius(System.Single)", void (*)(SphereCollider_Instance* self, float value)) \
    /* VexelEngine.Sprite: the sprite's rectangles and texture */ \
    X(Sprite_INTERNAL_get_rect, "VexelEngine.Sprite::INTERNAL_get_rect(VexelEngine.Rect&)", void (*)(ManagedObjectHeader* self, Rect* value)) \
    X(Sprite_get_texture, "VexelEngine.Sprite::get_texture()", ManagedObjectHeader* (*)(ManagedObjectHeader* self)) \
    X(Sprite_INTERNAL_get_textureRect, "VexelEngine.Sprite::INTERNAL_get_textureRect(VexelEngine.Rect&)", void (*)(ManagedObjectHeader* self, Rect* value)) \
    X(Sprite_Internal_GetTextureRectOffset, "VexelEngine.Sprite::Internal_GetTextureRectOffset(VexelEngine.Sprite,VexelEngine.Vector2&)", void (*)(ManagedObjectHeader* sprite, Vector2* output)) \
    /* VexelEngine.SpriteRenderer: the drawn sprite and its tint */ \
    X(SpriteRenderer_SetSprite_INTERNAL, "VexelEngine.SpriteRenderer::SetSprite_INTERNAL(VexelEngine.Sprite)", void (*)(ManagedObjectHeader* self, ManagedObjectHeader* sprite)) \
    X(SpriteRenderer_INTERNAL_get_color, "VexelEngine.SpriteRenderer::INTERNAL_get_color(VexelEngine.Color&)", void (*)(ManagedObjectHeader* self, Color* value)) \
    X(SpriteRenderer_INTERNAL_set_color, "VexelEngine.SpriteRenderer::INTERNAL_set_color(VexelEngine.Color&)", void (*)(ManagedObjectHeader* self, Color* value)) \
    X(SystemInfo_get_operatingSystem, "VexelEngine.SystemInfo::get_operatingSystem()", ManagedString* (*)()) \
    X(SystemInfo_get_processorType, "VexelEngine.SystemInfo::get_processorType()", ManagedString* (*)()) \
    X(SystemInfo_get_systemMemorySize, "VexelEngine.SystemInfo::get_systemMemorySize()", int32_t (*)()) \
    X(SystemInfo_get_graphicsDeviceID, "VexelEngine.SystemInfo::get_graphicsDeviceID()", int32_t (*)()) \
    X(SystemInfo_get_graphicsDeviceVersion, "VexelEngine.SystemInfo::get_graphicsDeviceVersion()", ManagedString* (*)()) \
    X(SystemInfo_get_graphicsShaderLevel, "VexelEngine.SystemInfo::get_graphicsShaderLevel()", int32_t (*)()) \
    X(SystemInfo_get_supportsRenderTextures, "VexelEngine.SystemInfo::get_supportsRenderTextures()", ManagedBool (*)()) \
    X(SystemInfo_get_supportsImageEffects, "VexelEngine.SystemInfo::get_supportsImageEffects()", ManagedBool (*)()) \
    X(SystemInfo_get_supports3DTextures, "VexelEngine.SystemInfo::get_supports3DTextures()", ManagedBool (*)()) \
    X(SystemInfo_get_supportsComputeShaders, "VexelEngine.SystemInfo::get_supportsComputeShaders()", ManagedBool (*)()) \
    X(SystemInfo_SupportsRenderTextureFormat, "VexelEngine.SystemInfo::SupportsRenderTextureFormat(VexelEngine.RenderTextureFormat)", ManagedBool (*)(int32_t format)) \
    X(SystemInfo_get_deviceModel, "VexelEngine.SystemInfo::get_deviceModel()", ManagedString* (*)()) \
    X(SystemInfo_get_deviceType, "VexelEngine.SystemInfo::get_deviceType()", int32_t (*)()) \
    X(TextAsset_get_text, "VexelEngine.TextAsset::get_text()", ManagedString* (*)(Object_Instance* self)) \
    X(TextAsset_get_bytes, "VexelEngine.TextAsset::get_bytes()", ManagedArray* (*)(Object_Instance* self)) \
    /* VexelEngine.TextMesh: its text and colour */ \
    X(TextMesh_set_text, "VexelEngine.TextMesh::set_text(System.String)", void (*)(ManagedObjectHeader* self, ManagedString* value)) \
    X(TextMesh_INTERNAL_get_color, "VexelEngine.TextMesh::INTERNAL_get_color(VexelEngine.Color&)", void (*)(ManagedObjectHeader* self, Color* value)) \
    X(TextMesh_INTERNAL_set_color, "VexelEngine.TextMesh::INTERNAL_set_color(VexelEngine.Color&)", void (*)(ManagedObjectHeader* self, Color* value)) \
    /* VexelEngine.Texture and VexelEngine.Texture2D: sizes, sampler settings, creation, pixels, Apply, read-back, PNG */ \
    X(Texture_Internal_GetWidth, "VexelEngine.Texture::Internal_GetWidth(VexelEngine.Texture)", int32_t (*)(Object_Instance* texture)) \
    X(Texture_Internal_GetHeight, "VexelEngine.Texture::Internal_GetHeight(VexelEngine.Texture)", int32_t (*)(Object_Instance* texture)) \
    X(Texture_set_filterMode, "VexelEngine.Texture::set_filterMode(VexelEngine.FilterMode)", void (*)(Object_Instance* self, int32_t value)) \
    X(Texture_set_anisoLevel, "VexelEngine.Texture::set_anisoLevel(System.Int32)", void (*)(Object_Instance* self, int32_t value)) \
    X(Texture_set_wrapMode, "VexelEngine.Texture::set_wrapMode(VexelEngine.TextureWrapMode)", void (*)(Object_Instance* self, int32_t value)) \
    X(Texture_INTERNAL_get_texelSize, "VexelEngine.Texture::INTERNAL_get_texelSize(VexelEngine.Vector2&)", void (*)(Object_Instance* self, Vector2* value)) \
    X(Texture2D_Internal_Create, "VexelEngine.Texture2D::Internal_Create(VexelEngine.Texture2D,System.Int32,System.Int32,VexelEngine.TextureFormat,System.Boolean,System.Boolean,System.IntPtr)", void (*)(Object_Instance* mono, int32_t width, int32_t height, int32_t format, ManagedBool mipmap, ManagedBool linear, intptr_t nativeTexture)) \
    X(Texture2D_INTERNAL_CALL_SetPixel, "VexelEngine.Texture2D::INTERNAL_CALL_SetPixel(VexelEngine.Texture2D,System.Int32,System.Int32,VexelEngine.Color&)", void (*)(Object_Instance* self, int32_t x, int32_t y, Color* color)) \
    X(Texture2D_GetPixels, "VexelEngine.Texture2D::GetPixels(System.Int32,System.Int32,System.Int32,System.Int32,System.Int32)", ManagedArray* (*)(Object_Instance* self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t miplevel)) \
    X(Texture2D_Apply, "VexelEngine.Texture2D::Apply(System.Boolean,System.Boolean)", void (*)(Object_Instance* self, ManagedBool updateMipmaps, ManagedBool makeNoLongerReadable)) \
    X(Texture2D_INTERNAL_CALL_ReadPixels, "VexelEngine.Texture2D::INTERNAL_CALL_ReadPixels(VexelEngine.Texture2D,VexelEngine.Rect&,System.Int32,System.Int32,System.Boolean)", void (*)(Object_Instance* self, Rect* source, int32_t destX, int32_t destY, ManagedBool recalculateMipMaps)) \
    X(Texture2D_EncodeToPNG, "VexelEngine.Texture2D::EncodeToPNG()", ManagedArray* (*)(Object_Instance* self)) \
    /* VexelEngine.Texture3D: creation, level writes, Apply */ \
    X(Texture3D_Internal_Create, "VexelEngine.Texture3D::Internal_Create(VexelEngine.Texture3D,System.Int32,System.Int32,System.Int32,VexelEngine.TextureFormat,System.Boolean)", void (*)(Object_Instance* mono, int32_t width, int32_t height, int32_t depth, int32_t format, ManagedBool mipmap)) \
    X(Texture3D_SetPixels, "VexelEngine.Texture3D::SetPixels(VexelEngine.Color[],System.Int32)", void (*)(Object_Instance* self, ManagedArray* colors, int32_t miplevel)) \
    X(Texture3D_Apply, "VexelEngine.Texture3D::Apply(System.Boolean)", void (*)(Object_Instance* self, ManagedBool updateMipmaps)) \
    X(Time_get_time, "VexelEngine.Time::get_time()", float (*)()) \
    X(Time_get_timeSinceLevelLoad, "VexelEngine.Time::get_timeSinceLevelLoad()", float (*)()) \
    X(Time_get_deltaTime, "VexelEngine.Time::get_deltaTime()", float (*)()) \
    X(Time_get_unscaledTime, "VexelEngine.Time::get_unscaledTime()", float (*)()) \
    X(Time_get_unscaledDeltaTime, "VexelEngine.Time::get_unscaledDeltaTime()", float (*)()) \
    X(Time_get_fixedDeltaTime, "VexelEngine.Time::get_fixedDeltaTime()", float (*)()) \
    X(Time_get_timeScale, "VexelEngine.Time::get_timeScale()", float (*)()) \
    X(Time_set_timeScale, "VexelEngine.Time::set_timeScale(System.Single)", void (*)(float value)) \
    X(Time_get_frameCount, "VexelEngine.Time::get_frameCount()", int32_t (*)()) \
    X(Time_get_realtimeSinceStartup, "VexelEngine.Time::get_realtimeSinceStartup()", float (*)()) \
    X(TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper, "VexelEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(VexelEngine.TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)", void (*)(TouchScreenKeyboard_Instance* self, TouchScreenKeyboard_InternalConstructorHelperArguments* arguments, ManagedString* text, ManagedString* textPlaceholder)) \
    X(TouchScreenKeyboard_Destroy, "VexelEngine.TouchScreenKeyboard::Destroy()", void (*)(TouchScreenKeyboard_Instance* self)) \
    X(TouchScreenKeyboard_get_text, "VexelEngine.TouchScreenKeyboard::get_text()", ManagedString* (*)(TouchScreenKeyboard_Instance* self)) \
    X(TouchScreenKeyboard_set_text, "VexelEngine.TouchScreenKeyboard::set_text(System.String)", void (*)(TouchScreenKeyboard_Instance* self, ManagedString* value)) \
    X(TouchScreenKeyboard_set_hideInput, "VexelEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)", void (*)(ManagedBool value)) \
    X(TouchScreenKeyboard_get_active, "VexelEngine.TouchScreenKeyboard::get_active()", ManagedBool (*)(TouchScreenKeyboard_Instance* self)) \
    X(TouchScreenKeyboard_set_active, "VexelEngine.TouchScreenKeyboard::set_active(System.Boolean)", void (*)(TouchScreenKeyboard_Instance* self, ManagedBool value)) \
    X(TouchScreenKeyboard_get_done, "VexelEngine.TouchScreenKeyboard::get_done()", ManagedBool (*)(TouchScreenKeyboard_Instance* self)) \
    X(TouchScreenKeyboard_get_wasCanceled, "VexelEngine.TouchScreenKeyboard::get_wasCanceled()", ManagedBool (*)(TouchScreenKeyboard_Instance* self)) \
    X(Transform_INTERNAL_get_position, "VexelEngine.Transform::INTERNAL_get_position(VexelEngine.Vector3&)", void (*)(Transform_Instance* self, Vector3* value)) \
    X(Transform_INTERNAL_set_position, "VexelEngine.Transform::INTERNAL_set_position(VexelEngine.Vector3&)", void (*)(Transform_Instance* self, Vector3* value)) \
    X(Transform_INTERNAL_get_localPosition, "VexelEngine.Transform::INTERNAL_get_localPosition(VexelEngine.Vector3&)", void (*)(Transform_Instance* self, Vector3* value)) \
    X(Transform_INTERNAL_set_localPosition, "VexelEngine.Transform::INTERNAL_set_localPosition(VexelEngine.Vector3&)", void (*)(Transform_Instance* self, Vector3* value)) \
    X(Transform_INTERNAL_get_localEulerAngles, "VexelEngine.Transform::INTERNAL_get_localEulerAngles(VexelEngine.Vector3&)", void (*)(Transform_Instance* self, Vector3* value)) \
    X(Transform_INTERNAL_set_localEulerAngles, "VexelEngine.Transform::INTERNAL_set_localEulerAngles(VexelEngine.Vector3&)", void (*)(Transform_Instance* self, Vector3* value)) \
    X(Transform_INTERNAL_get_rotation, "VexelEngine.Transform::INTERNAL_get_rotation(VexelEngine.Quaternion&)", void (*)(Transform_Instance* self, Quaternion* value)) \
    X(Transform_INTERNAL_set_rotation, "VexelEngine.Transform::INTERNAL_set_rotation(VexelEngine.Quaternion&)", void (*)(Transform_Instance* self, Quaternion* value)) \
    X(Transform_INTERNAL_get_localRotation, "VexelEngine.Transform::INTERNAL_get_localRotation(VexelEngine.Quaternion&)", void (*)(Transform_Instance* self, Quaternion* value)) \
    X(Transform_INTERNAL_set_localRotation, "VexelEngine.Transform::INTERNAL_set_localRotation(VexelEngine.Quaternion&)", void (*)(Transform_Instance* self, Quaternion* value)) \
    X(Transform_INTERNAL_get_localScale, "VexelEngine.Transform::INTERNAL_get_localScale(VexelEngine.Vector3&)", void (*)(Transform_Instance* self, Vector3* value)) \
    X(Transform_INTERNAL_set_localScale, "VexelEngine.Transform::INTERNAL_set_localScale(VexelEngine.Vector3&)", void (*)(Transform_Instance* self, Vector3* value)) \
    X(Transform_INTERNAL_get_lossyScale, "VexelEngine.Transform::INTERNAL_get_lossyScale(VexelEngine.Vector3&)", void (*)(Transform_Instance* self, Vector3* value)) \
    X(Transform_INTERNAL_get_worldToLocalMatrix, "VexelEngine.Transform::INTERNAL_get_worldToLocalMatrix(VexelEngine.Matrix4x4&)", void (*)(Transform_Instance* self, Matrix4x4* value)) \
    X(Transform_INTERNAL_get_localToWorldMatrix, "VexelEngine.Transform::INTERNAL_get_localToWorldMatrix(VexelEngine.Matrix4x4&)", void (*)(Transform_Instance* self, Matrix4x4* value)) \
    X(Transform_get_parentInternal, "VexelEngine.Transform::get_parentInternal()", Transform_Instance* (*)(Transform_Instance* self)) \
    X(Transform_set_parentInternal, "VexelEngine.Transform::set_parentInternal(VexelEngine.Transform)", void (*)(Transform_Instance* self, Transform_Instance* value)) \
    X(Transform_INTERNAL_CALL_RotateAroundInternal, "VexelEngine.Transform::INTERNAL_CALL_RotateAroundInternal(VexelEngine.Transform,VexelEngine.Vector3&,System.Single)", void (*)(Transform_Instance* self, Vector3* axis, float angle)) \
    X(Transform_INTERNAL_CALL_LookAt, "VexelEngine.Transform::INTERNAL_CALL_LookAt(VexelEngine.Transform,VexelEngine.Vector3&,VexelEngine.Vector3&)", void (*)(Transform_Instance* self, Vector3* worldPosition, Vector3* worldUp)) \
    X(Transform_INTERNAL_CALL_TransformDirection, "VexelEngine.Transform::INTERNAL_CALL_TransformDirection(VexelEngine.Transform,VexelEngine.Vector3&,VexelEngine.Vector3&)", void (*)(Transform_Instance* self, Vector3* direction, Vector3* value)) \
    X(Transform_INTERNAL_CALL_InverseTransformDirection, "VexelEngine.Transform::INTERNAL_CALL_InverseTransformDirection(VexelEngine.Transform,VexelEngine.Vector3&,VexelEngine.Vector3&)", void (*)(Transform_Instance* self, Vector3* direction, Vector3* value)) \
    X(Transform_INTERNAL_CALL_TransformPoint, "VexelEngine.Transform::INTERNAL_CALL_TransformPoint(VexelEngine.Transform,VexelEngine.Vector3&,VexelEngine.Vector3&)", void (*)(Transform_Instance* self, Vector3* position, Vector3* value)) \
    X(Transform_INTERNAL_CALL_InverseTransformPoint, "VexelEngine.Transform::INTERNAL_CALL_InverseTransformPoint(VexelEngine.Transform,VexelEngine.Vector3&,VexelEngine.Vector3&)", void (*)(Transform_Instance* self, Vector3* position, Vector3* value)) \
    X(Transform_get_childCount, "VexelEngine.Transform::get_childCount()", int32_t (*)(Transform_Instance* self)) \
    X(Transform_GetChild, "VexelEngine.Transform::GetChild(System.Int32)", Transform_Instance* (*)(Transform_Instance* self, int32_t index)) \
    X(Transform_DetachChildren, "VexelEngine.Transform::DetachChildren()", void (*)(Transform_Instance* self)) \
    X(Transform_IsChildOf, "VexelEngine.Transform::IsChildOf(VexelEngine.Transform)", ManagedBool (*)(Transform_Instance* self, Transform_Instance* parent)) \
    X(Transform_Find, "VexelEngine.Transform::Find(System.String)", Transform_Instance* (*)(Transform_Instance* self, ManagedString* name)) \
    X(Transform_get_hasChanged, "VexelEngine.Transform::get_hasChanged()", ManagedBool (*)(Transform_Instance* self)) \
    X(Transform_set_hasChanged, "VexelEngine.Transform::set_hasChanged(System.Boolean)", void (*)(Transform_Instance* self, ManagedBool value)) \
    X(UnhandledExceptionHandler_NativeUnhandledExceptionHandler, "VexelEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler()", void (*)()) \
    X(Vector3_INTERNAL_CALL_Slerp, "VexelEngine.Vector3::INTERNAL_CALL_Slerp(VexelEngine.Vector3&,VexelEngine.Vector3&,System.Single,VexelEngine.Vector3&)", void (*)(Vector3* a, Vector3* b, float t, Vector3* value)) \
    /* VexelEngine.WWW: one download */ \
    X(WWW_InitWWW, "VexelEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])", void (*)(WWW_Instance* self, ManagedString* url, ManagedArray* postData, ManagedArray* headers)) \
    X(WWW_DestroyWWW, "VexelEngine.WWW::DestroyWWW(System.Boolean)", void (*)(WWW_Instance* self, ManagedBool cancel)) \
    X(WWW_get_isDone, "VexelEngine.WWW::get_isDone()", ManagedBool (*)(WWW_Instance* self)) \
    X(WWW_get_responseHeadersString, "VexelEngine.WWW::get_responseHeadersString()", ManagedString* (*)(WWW_Instance* self)) \
    X(WWW_get_bytes, "VexelEngine.WWW::get_bytes()", ManagedArray* (*)(WWW_Instance* self)) \
    X(WWW_get_error, "VexelEngine.WWW::get_error()", ManagedString* (*)(WWW_Instance* self)) \
    X(WWW_GetTexture, "VexelEngine.WWW::GetTexture(System.Boolean)", Object_Instance* (*)(WWW_Instance* self, ManagedBool markNonReadable))

#define VEXEL_INTERNAL_CALL_BINDINGS(X) \
    /* VexelEngine.AnimationCurve */ \
    X(AnimationCurve_Init, AnimationCurveScriptBindings::Init) \
    X(AnimationCurve_Cleanup, AnimationCurveScriptBindings::Cleanup) \
    X(AnimationCurve_Evaluate, AnimationCurveScriptBindings::Evaluate) \
    X(AnimationCurve_get_length, AnimationCurveScriptBindings::GetLength) \
    X(AnimationCurve_INTERNAL_CALL_GetKey_Internal, AnimationCurveScriptBindings::INTERNAL_CALL_GetKey_Internal) \
    X(AnimationCurve_GetKeys, AnimationCurveScriptBindings::GetKeys) \
    X(Application_Quit, ApplicationScriptBindings::Quit) \
    X(Application_get_isPlaying, ApplicationScriptBindings::get_isPlaying) \
    X(Application_get_isEditor, ApplicationScriptBindings::get_isEditor) \
    X(Application_get_isWebPlayer, ApplicationScriptBindings::get_isWebPlayer) \
    X(Application_get_platform, ApplicationScriptBindings::get_platform) \
    X(Application_get_isHumanControllingUs, ApplicationScriptBindings::get_isHumanControllingUs) \
    X(Application_get_dataPath, ApplicationScriptBindings::get_dataPath) \
    X(Application_get_streamingAssetsPath, ApplicationScriptBindings::get_streamingAssetsPath) \
    X(Application_get_persistentDataPath, ApplicationScriptBindings::get_persistentDataPath) \
    X(Application_get_absoluteURL, ApplicationScriptBindings::get_absoluteURL) \
    X(Application_Internal_ExternalCall, ApplicationScriptBindings::Internal_ExternalCall) \
    X(Application_get_vexelVersion, ApplicationScriptBindings::get_vexelVersion) \
    X(Application_get_cloudProjectId, ApplicationScriptBindings::get_cloudProjectId) \
    X(Application_set_targetFrameRate, ApplicationScriptBindings::set_targetFrameRate) \
    X(Application_SetLogCallbackDefined, ApplicationScriptBindings::SetLogCallbackDefined) \
    X(AssetBundleCreateRequest_get_assetBundle, AssetBundleCreateRequestScriptBindings::get_assetBundle) \
    X(AssetBundleCreateRequest_DisableCompatibilityChecks, AssetBundleCreateRequestScriptBindings::DisableCompatibilityChecks) \
    X(AssetBundleRequest_get_asset, AssetBundleRequestScriptBindings::get_asset) \
    X(AssetBundleRequest_get_allAssets, AssetBundleRequestScriptBindings::get_allAssets) \
    X(AsyncOperation_InternalDestroy, AsyncOperationScriptBindings::InternalDestroy) \
    X(AsyncOperation_get_isDone, AsyncOperationScriptBindings::get_isDone) \
    X(AsyncOperation_get_progress, AsyncOperationScriptBindings::get_progress) \
    X(AsyncOperation_get_priority, AsyncOperationScriptBindings::get_priority) \
    X(AsyncOperation_set_priority, AsyncOperationScriptBindings::set_priority) \
    X(AsyncOperation_get_allowSceneActivation, AsyncOperationScriptBindings::get_allowSceneActivation) \
    X(AsyncOperation_set_allowSceneActivation, AsyncOperationScriptBindings::set_allowSceneActivation) \
    X(Behaviour_get_enabled, BehaviourScriptBindings::get_enabled) \
    X(Behaviour_set_enabled, BehaviourScriptBindings::set_enabled) \
    X(Component_get_transform, ComponentScriptBindings::get_transform) \
    X(Component_get_gameObject, ComponentScriptBindings::get_gameObject) \
    X(Component_GetComponent, ComponentScriptBindings::GetComponent) \
    X(Component_GetComponentFastPath, ComponentScriptBindings::GetComponentFastPath) \
    X(Component_GetComponentsForListInternal, ComponentScriptBindings::GetComponentsForListInternal) \
    X(Component_CompareTag, ComponentScriptBindings::CompareTag) \
    X(Component_SendMessageUpwards, ComponentScriptBindings::SendMessageUpwards) \
    X(Component_SendMessage, ComponentScriptBindings::SendMessage) \
    X(Component_BroadcastMessage, ComponentScriptBindings::BroadcastMessage) \
    X(Coroutine_ReleaseCoroutine, CoroutineScriptBindings::ReleaseCoroutine) \
    X(Cursor_set_visible, CursorScriptBindings::set_visible) \
    X(Debug_INTERNAL_CALL_DrawLine, DebugScriptBindings::INTERNAL_CALL_DrawLine) \
    X(Debug_get_isDebugBuild, DebugScriptBindings::get_isDebugBuild) \
    X(DebugLogHandler_Internal_Log, DebugLogHandlerScriptBindings::Internal_Log) \
    X(GameObject_Internal_CreateGameObject, GameObjectScriptBindings::Internal_CreateGameObject) \
    X(GameObject_Internal_AddComponentWithType, GameObjectScriptBindings::Internal_AddComponentWithType) \
    X(GameObject_GetComponent, GameObjectScriptBindings::GetComponent) \
    X(GameObject_GetComponentByName, GameObjectScriptBindings::GetComponentByName) \
    X(GameObject_GetComponentFastPath, GameObjectScriptBindings::GetComponentFastPath) \
    X(GameObject_GetComponentInChildren, GameObjectScriptBindings::GetComponentInChildren) \
    X(GameObject_GetComponentInParent, GameObjectScriptBindings::GetComponentInParent) \
    X(GameObject_GetComponentsInternal, GameObjectScriptBindings::GetComponentsInternal) \
    X(GameObject_get_transform, GameObjectScriptBindings::get_transform) \
    X(GameObject_get_layer, GameObjectScriptBindings::get_layer) \
    X(GameObject_set_layer, GameObjectScriptBindings::set_layer) \
    X(GameObject_SetActive, GameObjectScriptBindings::SetActive) \
    X(GameObject_get_activeSelf, GameObjectScriptBindings::get_activeSelf) \
    X(GameObject_get_activeInHierarchy, GameObjectScriptBindings::get_activeInHierarchy) \
    X(GameObject_get_tag, GameObjectScriptBindings::get_tag) \
    X(GameObject_set_tag, GameObjectScriptBindings::set_tag) \
    X(GameObject_CompareTag, GameObjectScriptBindings::CompareTag) \
    X(GameObject_FindGameObjectWithTag, GameObjectScriptBindings::FindGameObjectWithTag) \
    X(GameObject_Find, GameObjectScriptBindings::Find) \
    X(GameObject_SendMessage, GameObjectScriptBindings::SendMessage) \
    X(GameObject_BroadcastMessage, GameObjectScriptBindings::BroadcastMessage) \
    X(Gradient_Init, GradientScriptBindings::Init) \
    X(Gradient_Cleanup, GradientScriptBindings::Cleanup) \
    X(Input_GetKeyInt, InputScriptBindings::GetKeyInt) \
    X(Input_GetKeyUpInt, InputScriptBindings::GetKeyUpInt) \
    X(Input_GetKeyDownInt, InputScriptBindings::GetKeyDownInt) \
    X(Input_GetAxis, InputScriptBindings::GetAxis) \
    X(Input_GetAxisRaw, InputScriptBindings::GetAxisRaw) \
    X(Input_GetButton, InputScriptBindings::GetButton) \
    X(Input_GetMouseButton, InputScriptBindings::GetMouseButton) \
    X(Input_GetMouseButtonDown, InputScriptBindings::GetMouseButtonDown) \
    X(Input_GetMouseButtonUp, InputScriptBindings::GetMouseButtonUp) \
    X(Input_INTERNAL_get_mousePosition, InputScriptBindings::INTERNAL_get_mousePosition) \
    X(Input_get_anyKeyDown, InputScriptBindings::get_anyKeyDown) \
    X(Input_get_inputString, InputScriptBindings::get_inputString) \
    X(Input_set_imeCompositionMode, InputScriptBindings::set_imeCompositionMode) \
    X(Input_get_compositionString, InputScriptBindings::get_compositionString) \
    X(Input_INTERNAL_set_compositionCursorPos, InputScriptBindings::INTERNAL_set_compositionCursorPos) \
    X(LayerMask_NameToLayer, LayerMaskScriptBindings::NameToLayer) \
    X(Matrix4x4_INTERNAL_CALL_TRS, Matrix4x4ScriptBindings::INTERNAL_CALL_TRS) \
    X(Matrix4x4_INTERNAL_CALL_Inverse, Matrix4x4ScriptBindings::INTERNAL_CALL_Inverse) \
    X(MonoBehaviour_Invoke, MonoBehaviourScriptBindings::Invoke) \
    X(MonoBehaviour_InvokeRepeating, MonoBehaviourScriptBindings::InvokeRepeating) \
    X(MonoBehaviour_CancelInvoke, MonoBehaviourScriptBindings::CancelInvoke) \
    X(MonoBehaviour_Internal_CancelInvokeAll, MonoBehaviourScriptBindings::Internal_CancelInvokeAll) \
    X(MonoBehaviour_IsInvoking, MonoBehaviourScriptBindings::IsInvoking) \
    X(MonoBehaviour_Internal_IsInvokingAll, MonoBehaviourScriptBindings::Internal_IsInvokingAll) \
    X(MonoBehaviour_StartCoroutine_Auto, MonoBehaviourScriptBindings::StartCoroutine_Auto) \
    X(MonoBehaviour_StartCoroutine, MonoBehaviourScriptBindings::StartCoroutine) \
    X(MonoBehaviour_StopCoroutine, MonoBehaviourScriptBindings::StopCoroutine) \
    X(MonoBehaviour_StopCoroutineViaEnumerator_Auto, MonoBehaviourScriptBindings::StopCoroutineViaEnumerator_Auto) \
    X(MonoBehaviour_StopCoroutine_Auto, MonoBehaviourScriptBindings::StopCoroutine_Auto) \
    X(MonoBehaviour_StopAllCoroutines, MonoBehaviourScriptBindings::StopAllCoroutines) \
    X(MonoBehaviour_get_useGUILayout, MonoBehaviourScriptBindings::get_useGUILayout) \
    X(MonoBehaviour_set_useGUILayout, MonoBehaviourScriptBindings::set_useGUILayout) \
    X(Object_get_name, ObjectScriptBindings::get_name) \
    X(Object_set_name, ObjectScriptBindings::set_name) \
    X(Object_get_hideFlags, ObjectScriptBindings::get_hideFlags) \
    X(Object_set_hideFlags, ObjectScriptBindings::set_hideFlags) \
    X(Object_ToString, ObjectScriptBindings::ToString) \
    X(Object_Destroy, ObjectScriptBindings::Destroy) \
    X(Object_DestroyObject, ObjectScriptBindings::DestroyObject) \
    X(Object_DestroyImmediate, ObjectScriptBindings::DestroyImmediate) \
    X(Object_DontDestroyOnLoad, ObjectScriptBindings::DontDestroyOnLoad) \
    X(Object_FindObjectsOfType, ScriptBackedObjectBindings::FindObjectsOfType) \
    X(Object_FindSceneObjectsOfType, ScriptBackedObjectBindings::FindSceneObjectsOfType) \
    X(Object_FindObjectsOfTypeIncludingAssets, ScriptBackedObjectBindings::FindObjectsOfTypeIncludingAssets) \
    X(Object_DoesObjectWithInstanceIDExist, ObjectScriptBindings::DoesObjectWithInstanceIDExist) \
    X(Object_Internal_CloneSingle, ObjectScriptBindings::Internal_CloneSingle) \
    X(Object_INTERNAL_CALL_Internal_InstantiateSingle, ObjectScriptBindings::INTERNAL_CALL_Internal_InstantiateSingle) \
    X(PlayerPrefs_TrySetInt, PlayerPrefsScriptBindings::TrySetInt) \
    X(PlayerPrefs_TrySetFloat, PlayerPrefsScriptBindings::TrySetFloat) \
    X(PlayerPrefs_TrySetSetString, PlayerPrefsScriptBindings::TrySetSetString) \
    X(PlayerPrefs_GetInt, PlayerPrefsScriptBindings::GetInt) \
    X(PlayerPrefs_GetFloat, PlayerPrefsScriptBindings::GetFloat) \
    X(PlayerPrefs_GetString, PlayerPrefsScriptBindings::GetString) \
    X(PlayerPrefs_HasKey, PlayerPrefsScriptBindings::HasKey) \
    X(PlayerPrefs_DeleteKey, PlayerPrefsScriptBindings::DeleteKey) \
    X(PlayerPrefs_DeleteAll, PlayerPrefsScriptBindings::DeleteAll) \
    X(PlayerPrefs_Save, PlayerPrefsScriptBindings::Save) \
    X(Quaternion_INTERNAL_CALL_AngleAxis, QuaternionScriptBindings::INTERNAL_CALL_AngleAxis) \
    X(Quaternion_INTERNAL_CALL_LookRotation, QuaternionScriptBindings::INTERNAL_CALL_LookRotation) \
    X(Quaternion_INTERNAL_CALL_Slerp, QuaternionScriptBindings::INTERNAL_CALL_Slerp) \
    X(Quaternion_INTERNAL_CALL_Lerp, QuaternionScriptBindings::INTERNAL_CALL_Lerp) \
    X(Quaternion_INTERNAL_CALL_Inverse, QuaternionScriptBindings::INTERNAL_CALL_Inverse) \
    X(Quaternion_INTERNAL_CALL_Internal_ToEulerRad, QuaternionScriptBindings::INTERNAL_CALL_Internal_ToEulerRad) \
    X(Quaternion_INTERNAL_CALL_Internal_FromEulerRad, QuaternionScriptBindings::INTERNAL_CALL_Internal_FromEulerRad) \
    X(Random_Range, RandomScriptBindings::Range) \
    X(Random_RandomRangeInt, RandomScriptBindings::RandomRangeInt) \
    X(Random_get_value, RandomScriptBindings::get_value) \
    X(Random_INTERNAL_get_insideUnitSphere, RandomScriptBindings::INTERNAL_get_insideUnitSphere) \
    X(RectOffset_Init, RectOffsetScriptBindings::Init) \
    X(RectOffset_Cleanup, RectOffsetScriptBindings::Cleanup) \
    X(RectOffset_get_left, RectOffsetScriptBindings::get_left) \
    X(RectOffset_set_left, RectOffsetScriptBindings::set_left) \
    X(RectOffset_get_right, RectOffsetScriptBindings::get_right) \
    X(RectOffset_set_right, RectOffsetScriptBindings::set_right) \
    X(RectOffset_get_top, RectOffsetScriptBindings::get_top) \
    X(RectOffset_set_top, RectOffsetScriptBindings::set_top) \
    X(RectOffset_get_bottom, RectOffsetScriptBindings::get_bottom) \
    X(RectOffset_set_bottom, RectOffsetScriptBindings::set_bottom) \
    X(RectOffset_get_horizontal, RectOffsetScriptBindings::get_horizontal) \
    X(RectOffset_get_vertical, RectOffsetScriptBindings::get_vertical) \
    X(RectOffset_INTERNAL_CALL_Remove, RectOffsetScriptBindings::INTERNAL_CALL_Remove) \
    X(Resources_Load, ResourcesScriptBindings::Load) \
    X(Resources_FindObjectsOfTypeAll, ScriptBackedObjectBindings::FindObjectsOfTypeAll) \
    X(Resources_UnloadUnusedAssets, ResourcesScriptBindings::UnloadUnusedAssets) \
    X(Resources_SourceFileOf, ResourcesScriptBindings::SourceFileOf) \
    X(Scene_GetNameInternal, SceneScriptBindings::GetNameInternal) \
    X(Scene_GetBuildIndexInternal, SceneScriptBindings::GetBuildIndexInternal) \
    X(SceneManager_get_sceneCountInBuildSettings, SceneManagerScriptBindings::get_sceneCountInBuildSettings) \
    X(SceneManager_INTERNAL_CALL_GetActiveScene, SceneManagerScriptBindings::INTERNAL_CALL_GetActiveScene) \
    X(SceneManager_INTERNAL_CALL_GetSceneAt, SceneManagerScriptBindings::INTERNAL_CALL_GetSceneAt) \
    X(SceneManager_LoadSceneAsyncNameIndexInternal, SceneManagerScriptBindings::LoadSceneAsyncNameIndexInternal) \
    X(Screen_get_currentResolution, ScreenScriptBindings::get_currentResolution) \
    X(Screen_SetResolution, ScreenScriptBindings::SetResolution) \
    X(Screen_get_width, ScreenScriptBindings::get_width) \
    X(Screen_get_height, ScreenScriptBindings::get_height) \
    X(Screen_get_dpi, ScreenScriptBindings::get_dpi) \
    X(Screen_get_fullScreen, ScreenScriptBindings::get_fullScreen) \
    X(Screen_set_fullScreen, ScreenScriptBindings::set_fullScreen) \
    X(ScriptableObject_Internal_CreateScriptableObject, ScriptBackedObjectBindings::InternalCreateScriptableObject) \
    X(ScriptableObject_CreateInstance, ScriptBackedObjectBindings::CreateInstance) \
    X(ScriptableObject_CreateInstanceFromType, ScriptBackedObjectBindings::CreateInstanceFromType) \
    X(SystemInfo_get_deviceType, SystemInfoScriptBindings::get_deviceType) \
    X(TextAsset_get_text, TextAssetScriptBindings::get_text) \
    X(TextAsset_get_bytes, TextAssetScriptBindings::get_bytes) \
    X(Time_get_time, TimeScriptBindings::get_time) \
    X(Time_get_timeSinceLevelLoad, TimeScriptBindings::get_timeSinceLevelLoad) \
    X(Time_get_deltaTime, TimeScriptBindings::get_deltaTime) \
    X(Time_get_unscaledTime, TimeScriptBindings::get_unscaledTime) \
    X(Time_get_unscaledDeltaTime, TimeScriptBindings::get_unscaledDeltaTime) \
    X(Time_get_fixedDeltaTime, TimeScriptBindings::get_fixedDeltaTime) \
    X(Time_get_timeScale, TimeScriptBindings::get_timeScale) \
    X(Time_set_timeScale, TimeScriptBindings::set_timeScale) \
    X(Time_get_frameCount, TimeScriptBindings::get_frameCount) \
    X(Time_get_realtimeSinceStartup, TimeScriptBindings::get_realtimeSinceStartup) \
    X(Transform_INTERNAL_get_position, TransformScriptBindings::INTERNAL_get_position) \
    X(Transform_INTERNAL_set_position, TransformScriptBindings::INTERNAL_set_position) \
    X(Transform_INTERNAL_get_localPosition, TransformScriptBindings::INTERNAL_get_localPosition) \
    X(Transform_INTERNAL_set_localPosition, TransformScriptBindings::INTERNAL_set_localPosition) \
    X(Transform_INTERNAL_get_localEulerAngles, TransformScriptBindings::INTERNAL_get_localEulerAngles) \
    X(Transform_INTERNAL_set_localEulerAngles, TransformScriptBindings::INTERNAL_set_localEulerAngles) \
    X(Transform_INTERNAL_get_rotation, TransformScriptBindings::INTERNAL_get_rotation) \
    X(Transform_INTERNAL_set_rotation, TransformScriptBindings::INTERNAL_set_rotation) \
    X(Transform_INTERNAL_get_localRotation, TransformScriptBindings::INTERNAL_get_localRotation) \
    X(Transform_INTERNAL_set_localRotation, TransformScriptBindings::INTERNAL_set_localRotation) \
    X(Transform_INTERNAL_get_localScale, TransformScriptBindings::INTERNAL_get_localScale) \
    X(Transform_INTERNAL_set_localScale, TransformScriptBindings::INTERNAL_set_localScale) \
    X(Transform_INTERNAL_get_lossyScale, TransformScriptBindings::INTERNAL_get_lossyScale) \
    X(Transform_INTERNAL_get_worldToLocalMatrix, TransformScriptBindings::INTERNAL_get_worldToLocalMatrix) \
    X(Transform_INTERNAL_get_localToWorldMatrix, TransformScriptBindings::INTERNAL_get_localToWorldMatrix) \
    X(Transform_get_parentInternal, TransformScriptBindings::get_parentInternal) \
    X(Transform_set_parentInternal, TransformScriptBindings::set_parentInternal) \
    X(Transform_INTERNAL_CALL_RotateAroundInternal, TransformScriptBindings::INTERNAL_CALL_RotateAroundInternal) \
    X(Transform_INTERNAL_CALL_LookAt, TransformScriptBindings::INTERNAL_CALL_LookAt) \
    X(Transform_INTERNAL_CALL_TransformDirection, TransformScriptBindings::INTERNAL_CALL_TransformDirection) \
    X(Transform_INTERNAL_CALL_InverseTransformDirection, TransformScriptBindings::INTERNAL_CALL_InverseTransformDirection) \
    X(Transform_INTERNAL_CALL_TransformPoint, TransformScriptBindings::INTERNAL_CALL_TransformPoint) \
    X(Transform_INTERNAL_CALL_InverseTransformPoint, TransformScriptBindings::INTERNAL_CALL_InverseTransformPoint) \
    X(Transform_get_childCount, TransformScriptBindings::get_childCount) \
    X(Transform_GetChild, TransformScriptBindings::GetChild) \
    X(Transform_DetachChildren, TransformScriptBindings::DetachChildren) \
    X(Transform_IsChildOf, TransformScriptBindings::IsChildOf) \
    X(Transform_Find, TransformScriptBindings::Find) \
    X(Transform_get_hasChanged, TransformScriptBindings::get_hasChanged) \
    X(Transform_set_hasChanged, TransformScriptBindings::set_hasChanged) \
    X(Vector3_INTERNAL_CALL_Slerp, Vector3ScriptBindings::INTERNAL_CALL_Slerp) \
    /* VexelEngine.WWW */ \
    X(WWW_InitWWW, WWWScriptBindings::InitWWW) \
    X(WWW_DestroyWWW, WWWScriptBindings::DestroyWWW) \
    X(WWW_get_isDone, WWWScriptBindings::get_isDone) \
    X(WWW_get_responseHeadersString, WWWScriptBindings::get_responseHeadersString) \
    X(WWW_get_bytes, WWWScriptBindings::get_bytes) \
    X(WWW_get_error, WWWScriptBindings::get_error)

// Binding rows whose engine functions live in the camera library (above the scripting layer):
// RegisterCameraInternalCalls (Runtime/Camera/CameraInternalCalls.h) registers them; the player
// runs it at start-up.
#define VEXEL_CAMERA_INTERNAL_CALL_BINDINGS(X) \
    X(CullingGroup_Dispose, CullingGroupBindings::Dispose) \
    X(CullingGroup_FinalizerFailure, CullingGroupBindings::FinalizerFailure) \
    X(GL_PushMatrix, GLMatrixBindings::PushMatrix) \
    X(GL_PopMatrix, GLMatrixBindings::PopMatrix) \
    X(Projector_get_material, ProjectorScriptBindings::get_material) \
    X(Projector_set_material, ProjectorScriptBindings::set_material) \
    X(QualitySettings_GetQualityLevel, QualitySettingsBindings::GetQualityLevel) \
    X(QualitySettings_get_pixelLightCount, QualitySettingsBindings::GetPixelLightCount) \
    X(QualitySettings_set_pixelLightCount, QualitySettingsBindings::SetPixelLightCount) \
    X(QualitySettings_get_shadowDistance, QualitySettingsBindings::GetShadowDistance) \
    X(QualitySettings_set_shadowDistance, QualitySettingsBindings::SetShadowDistance) \
    X(QualitySettings_set_vSyncCount, QualitySettingsBindings::SetVSyncCount) \
    X(QualitySettings_get_activeColorSpace, QualitySettingsBindings::GetActiveColorSpace)

// Binding rows whose engine functions live in the render loops' library (above the scripting
// layer; the Camera rows in Runtime/Camera/CameraScriptBindings.h, GL's immediate drawing in
// Runtime/Camera/Effects/GLImmediateBindings.h): RegisterGraphicsInternalCalls
// (Runtime/Camera/Effects/GraphicsDraw.h) registers them; the player runs it at start-up.
#define VEXEL_RENDER_LOOPS_INTERNAL_CALL_BINDINGS(X) \
    X(Camera_get_fieldOfView, CameraScriptBindings::get_fieldOfView) \
    X(Camera_set_fieldOfView, CameraScriptBindings::set_fieldOfView) \
    X(Camera_get_nearClipPlane, CameraScriptBindings::get_nearClipPlane) \
    X(Camera_set_nearClipPlane, CameraScriptBindings::set_nearClipPlane) \
    X(Camera_get_farClipPlane, CameraScriptBindings::get_farClipPlane) \
    X(Camera_set_farClipPlane, CameraScriptBindings::set_farClipPlane) \
    X(Camera_set_renderingPath, CameraScriptBindings::set_renderingPath) \
    X(Camera_get_hdr, CameraScriptBindings::get_hdr) \
    X(Camera_get_orthographicSize, CameraScriptBindings::get_orthographicSize) \
    X(Camera_set_orthographicSize, CameraScriptBindings::set_orthographicSize) \
    X(Camera_get_orthographic, CameraScriptBindings::get_orthographic) \
    X(Camera_set_orthographic, CameraScriptBindings::set_orthographic) \
    X(Camera_get_transparencySortMode, CameraScriptBindings::get_transparencySortMode) \
    X(Camera_set_transparencySortMode, CameraScriptBindings::set_transparencySortMode) \
    X(Camera_get_depth, CameraScriptBindings::get_depth) \
    X(Camera_set_depth, CameraScriptBindings::set_depth) \
    X(Camera_get_aspect, CameraScriptBindings::get_aspect) \
    X(Camera_set_aspect, CameraScriptBindings::set_aspect) \
    X(Camera_get_cullingMask, CameraScriptBindings::get_cullingMask) \
    X(Camera_set_cullingMask, CameraScriptBindings::set_cullingMask) \
    X(Camera_get_eventMask, CameraScriptBindings::get_eventMask) \
    X(Camera_set_eventMask, CameraScriptBindings::set_eventMask) \
    X(Camera_INTERNAL_get_backgroundColor, CameraScriptBindings::INTERNAL_get_backgroundColor) \
    X(Camera_INTERNAL_set_backgroundColor, CameraScriptBindings::INTERNAL_set_backgroundColor) \
    X(Camera_INTERNAL_get_rect, CameraScriptBindings::INTERNAL_get_rect) \
    X(Camera_INTERNAL_set_rect, CameraScriptBindings::INTERNAL_set_rect) \
    X(Camera_INTERNAL_get_pixelRect, CameraScriptBindings::INTERNAL_get_pixelRect) \
    X(Camera_get_targetTexture, CameraScriptBindings::get_targetTexture) \
    X(Camera_set_targetTexture, CameraScriptBindings::set_targetTexture) \
    X(Camera_get_pixelWidth, CameraScriptBindings::get_pixelWidth) \
    X(Camera_get_pixelHeight, CameraScriptBindings::get_pixelHeight) \
    X(Camera_INTERNAL_get_cameraToWorldMatrix, CameraScriptBindings::INTERNAL_get_cameraToWorldMatrix) \
    X(Camera_INTERNAL_get_worldToCameraMatrix, CameraScriptBindings::INTERNAL_get_worldToCameraMatrix) \
    X(Camera_INTERNAL_set_worldToCameraMatrix, CameraScriptBindings::INTERNAL_set_worldToCameraMatrix) \
    X(Camera_INTERNAL_CALL_ResetWorldToCameraMatrix, CameraScriptBindings::INTERNAL_CALL_ResetWorldToCameraMatrix) \
    X(Camera_INTERNAL_get_projectionMatrix, CameraScriptBindings::INTERNAL_get_projectionMatrix) \
    X(Camera_INTERNAL_set_projectionMatrix, CameraScriptBindings::INTERNAL_set_projectionMatrix) \
    X(Camera_get_clearFlags, CameraScriptBindings::get_clearFlags) \
    X(Camera_set_clearFlags, CameraScriptBindings::set_clearFlags) \
    X(Camera_INTERNAL_CALL_WorldToScreenPoint, CameraScriptBindings::INTERNAL_CALL_WorldToScreenPoint) \
    X(Camera_INTERNAL_CALL_WorldToViewportPoint, CameraScriptBindings::INTERNAL_CALL_WorldToViewportPoint) \
    X(Camera_INTERNAL_CALL_ViewportToWorldPoint, CameraScriptBindings::INTERNAL_CALL_ViewportToWorldPoint) \
    X(Camera_INTERNAL_CALL_ScreenToWorldPoint, CameraScriptBindings::INTERNAL_CALL_ScreenToWorldPoint) \
    X(Camera_INTERNAL_CALL_ScreenToViewportPoint, CameraScriptBindings::INTERNAL_CALL_ScreenToViewportPoint) \
    X(Camera_INTERNAL_CALL_ScreenPointToRay, CameraScriptBindings::INTERNAL_CALL_ScreenPointToRay) \
    X(Camera_get_main, CameraScriptBindings::get_main) \
    X(Camera_get_current, CameraScriptBindings::get_current) \
    X(Camera_get_allCamerasCount, CameraScriptBindings::get_allCamerasCount) \
    X(Camera_GetAllCameras, CameraScriptBindings::GetAllCameras) \
    X(Camera_Render, CameraScriptBindings::Render) \
    X(Camera_RenderWithShader, CameraScriptBindings::RenderWithShader) \
    X(Camera_Internal_RenderToCubemap, CameraScriptBindings::Internal_RenderToCubemap) \
    X(Camera_CopyFrom, CameraScriptBindings::CopyFrom) \
    X(Camera_get_depthTextureMode, CameraScriptBindings::get_depthTextureMode) \
    X(Camera_set_depthTextureMode, CameraScriptBindings::set_depthTextureMode) \
    X(Camera_INTERNAL_CALL_RaycastTry, CameraScriptBindings::INTERNAL_CALL_RaycastTry) \
    X(Camera_INTERNAL_CALL_RaycastTry2D, CameraScriptBindings::INTERNAL_CALL_RaycastTry2D) \
    X(Camera_INTERNAL_CALL_CalculateObliqueMatrix, CameraScriptBindings::INTERNAL_CALL_CalculateObliqueMatrix) \
    X(GL_Vertex3, GLImmediateBindings::Vertex3) \
    X(GL_TexCoord2, GLImmediateBindings::TexCoord2) \
    X(GL_MultiTexCoord2, GLImmediateBindings::MultiTexCoord2) \
    X(GL_Begin, GLImmediateBindings::Begin) \
    X(GL_End, GLImmediateBindings::End) \
    X(GL_LoadOrtho, GLImmediateBindings::LoadOrtho) \
    X(GL_INTERNAL_CALL_LoadProjectionMatrix, GLImmediateBindings::INTERNAL_CALL_LoadProjectionMatrix) \
    X(GL_LoadIdentity, GLImmediateBindings::LoadIdentity) \
    X(GL_INTERNAL_CALL_GetGPUProjectionMatrix, GLImmediateBindings::INTERNAL_CALL_GetGPUProjectionMatrix) \
    X(GL_set_invertCulling, GLImmediateBindings::set_invertCulling) \
    X(GL_INTERNAL_CALL_Internal_Clear, GLImmediateBindings::INTERNAL_CALL_Internal_Clear) \
    X(GL_ClearWithSkybox, GLImmediateBindings::ClearWithSkybox) \
    X(Graphics_INTERNAL_CALL_Internal_DrawMeshNow2, GraphicsBindings::INTERNAL_CALL_Internal_DrawMeshNow2) \
    X(Graphics_Blit, GraphicsBindings::Blit) \
    X(Graphics_Internal_BlitMaterial, GraphicsBindings::Internal_BlitMaterial) \
    X(Graphics_Internal_BlitMultiTap, GraphicsBindings::Internal_BlitMultiTap) \
    X(Graphics_Internal_SetRTSimple, GraphicsBindings::Internal_SetRTSimple) \
    X(Graphics_Internal_SetNullRT, GraphicsBindings::Internal_SetNullRT) \
    X(Graphics_DrawProceduralIndirect, GraphicsBindings::DrawProceduralIndirect) \
    X(Graphics_ClearRandomWriteTargets, GraphicsBindings::ClearRandomWriteTargets) \
    X(Graphics_Internal_SetRandomWriteTargetBuffer, GraphicsBindings::Internal_SetRandomWriteTargetBuffer)

// Binding rows whose engine functions live in the 3D physics library (above the scripting layer):
// RegisterPhysicsInternalCalls (Runtime/Physics/PhysicsInternalCalls.h) registers them; the player
// runs it at start-up.
#define VEXEL_PHYSICS_INTERNAL_CALL_BINDINGS(X) \
    X(BoxCollider_INTERNAL_get_center, PhysicsScriptBindings::BoxCollider_INTERNAL_get_center) \
    X(BoxCollider_INTERNAL_set_center, PhysicsScriptBindings::BoxCollider_INTERNAL_set_center) \
    X(BoxCollider_INTERNAL_set_size, PhysicsScriptBindings::BoxCollider_INTERNAL_set_size) \
    X(BoxCollider_INTERNAL_get_size, PhysicsScriptBindings::BoxCollider_INTERNAL_get_size) \
    X(CapsuleCollider_get_radius, PhysicsScriptBindings::CapsuleCollider_get_radius) \
    X(CapsuleCollider_set_radius, PhysicsScriptBindings::CapsuleCollider_set_radius) \
    X(CharacterController_INTERNAL_CALL_Move, PhysicsScriptBindings::CharacterController_INTERNAL_CALL_Move) \
    X(CharacterController_INTERNAL_get_velocity, PhysicsScriptBindings::CharacterController_INTERNAL_get_velocity) \
    X(CharacterController_get_radius, PhysicsScriptBindings::CharacterController_get_radius) \
    X(CharacterController_set_radius, PhysicsScriptBindings::CharacterController_set_radius) \
    X(CharacterController_get_height, PhysicsScriptBindings::CharacterController_get_height) \
    X(CharacterController_set_height, PhysicsScriptBindings::CharacterController_set_height) \
    X(CharacterController_INTERNAL_get_center, PhysicsScriptBindings::CharacterController_INTERNAL_get_center) \
    X(CharacterController_set_detectCollisions, PhysicsScriptBindings::CharacterController_set_detectCollisions) \
    X(Collider_get_enabled, PhysicsScriptBindings::Collider_get_enabled) \
    X(Collider_set_enabled, PhysicsScriptBindings::Collider_set_enabled) \
    X(Collider_get_attachedRigidbody, PhysicsScriptBindings::Collider_get_attachedRigidbody) \
    X(Collider_set_isTrigger, PhysicsScriptBindings::Collider_set_isTrigger) \
    X(Collider_INTERNAL_get_bounds, PhysicsScriptBindings::Collider_INTERNAL_get_bounds) \
    X(MeshCollider_set_sharedMesh, PhysicsScriptBindings::MeshCollider_set_sharedMesh) \
    X(MeshCollider_set_convex, PhysicsScriptBindings::MeshCollider_set_convex) \
    X(Physics_INTERNAL_get_gravity, PhysicsScriptBindings::Physics_INTERNAL_get_gravity) \
    X(Physics_INTERNAL_CALL_RaycastAll, PhysicsScriptBindings::Physics_INTERNAL_CALL_RaycastAll) \
    X(Physics_IgnoreLayerCollision, PhysicsScriptBindings::Physics_IgnoreLayerCollision) \
    X(Physics_INTERNAL_CALL_Internal_Raycast, PhysicsScriptBindings::Physics_INTERNAL_CALL_Internal_Raycast) \
    X(Physics_INTERNAL_CALL_Internal_CapsuleCast, PhysicsScriptBindings::Physics_INTERNAL_CALL_Internal_CapsuleCast) \
    X(Physics_INTERNAL_CALL_Internal_RaycastTest, PhysicsScriptBindings::Physics_INTERNAL_CALL_Internal_RaycastTest) \
    X(Rigidbody_INTERNAL_get_velocity, PhysicsScriptBindings::Rigidbody_INTERNAL_get_velocity) \
    X(Rigidbody_INTERNAL_set_velocity, PhysicsScriptBindings::Rigidbody_INTERNAL_set_velocity) \
    X(Rigidbody_INTERNAL_get_angularVelocity, PhysicsScriptBindings::Rigidbody_INTERNAL_get_angularVelocity) \
    X(Rigidbody_INTERNAL_set_angularVelocity, PhysicsScriptBindings::Rigidbody_INTERNAL_set_angularVelocity) \
    X(Rigidbody_get_mass, PhysicsScriptBindings::Rigidbody_get_mass) \
    X(Rigidbody_set_useGravity, PhysicsScriptBindings::Rigidbody_set_useGravity) \
    X(Rigidbody_set_isKinematic, PhysicsScriptBindings::Rigidbody_set_isKinematic) \
    X(Rigidbody_set_freezeRotation, PhysicsScriptBindings::Rigidbody_set_freezeRotation) \
    X(Rigidbody_INTERNAL_CALL_AddForce, PhysicsScriptBindings::Rigidbody_INTERNAL_CALL_AddForce) \
    X(Rigidbody_set_detectCollisions, PhysicsScriptBindings::Rigidbody_set_detectCollisions) \
    X(SphereCollider_get_radius, PhysicsScriptBindings::SphereCollider_get_radius) \
    X(SphereCollider_set_radius, PhysicsScriptBindings::SphereCollider_set_radius)

// Binding rows whose engine functions live in the 2D physics library (above the scripting layer):
// RegisterPhysics2DInternalCalls (Runtime/Physics2D/Physics2DInternalCalls.h) registers them; the
// player runs it at start-up.
#define VEXEL_PHYSICS2D_INTERNAL_CALL_BINDINGS(X) \
    X(BoxCollider2D_INTERNAL_set_size, Physics2DScriptBindings::BoxCollider2D_INTERNAL_set_size) \
    X(Collider2D_set_isTrigger, Physics2DScriptBindings::Collider2D_set_isTrigger) \
    X(Collider2D_INTERNAL_set_offset, Physics2DScriptBindings::Collider2D_INTERNAL_set_offset) \
    X(Physics2D_INTERNAL_CALL_OverlapPoint, Physics2DScriptBindings::Physics2D_INTERNAL_CALL_OverlapPoint) \
    X(Physics2D_INTERNAL_CALL_OverlapPointAll, Physics2DScriptBindings::Physics2D_INTERNAL_CALL_OverlapPointAll)

// Binding rows whose engine functions live in the texture library: RegisterTextureInternalCalls
// (Runtime/Graphics/Texture/TextureInternalCalls.h) registers them; the player runs it at start-up.
#define VEXEL_TEXTURE_INTERNAL_CALL_BINDINGS(X) \
    X(Texture_Internal_GetWidth, TextureBindings::Internal_GetWidth) \
    X(Texture_Internal_GetHeight, TextureBindings::Internal_GetHeight) \
    X(Texture_set_filterMode, TextureBindings::SetFilterMode) \
    X(Texture_set_anisoLevel, TextureBindings::SetAnisoLevel) \
    X(Texture_set_wrapMode, TextureBindings::SetWrapMode) \
    X(Texture_INTERNAL_get_texelSize, TextureBindings::GetTexelSize) \
    X(Texture2D_Internal_Create, TextureBindings::Internal_Create) \
    X(Texture2D_INTERNAL_CALL_SetPixel, TextureBindings::INTERNAL_CALL_SetPixel) \
    X(Texture2D_GetPixels, TextureBindings::GetPixels) \
    X(Texture2D_Apply, TextureBindings::Apply) \
    X(Texture2D_INTERNAL_CALL_ReadPixels, TextureBindings::INTERNAL_CALL_ReadPixels) \
    X(Texture2D_EncodeToPNG, TextureBindings::EncodeToPNG) \
    X(Texture3D_Internal_Create, Texture3DBindings::Internal_Create) \
    X(Texture3D_SetPixels, Texture3DBindings::SetPixels) \
    X(Texture3D_Apply, Texture3DBindings::Apply) \
    X(RenderTexture_Internal_CreateRenderTexture, RenderTextureBindings::Internal_CreateRenderTexture) \
    X(RenderTexture_GetTemporary, RenderTextureBindings::GetTemporary) \
    X(RenderTexture_ReleaseTemporary, RenderTextureBindings::ReleaseTemporary) \
    X(RenderTexture_Internal_GetWidth, RenderTextureBindings::Internal_GetWidth) \
    X(RenderTexture_Internal_SetWidth, RenderTextureBindings::Internal_SetWidth) \
    X(RenderTexture_Internal_GetHeight, RenderTextureBindings::Internal_GetHeight) \
    X(RenderTexture_Internal_SetHeight, RenderTextureBindings::Internal_SetHeight) \
    X(RenderTexture_Internal_SetSRGBReadWrite, RenderTextureBindings::Internal_SetSRGBReadWrite) \
    X(RenderTexture_set_depth, RenderTextureBindings::set_depth) \
    X(RenderTexture_set_isPowerOfTwo, RenderTextureBindings::set_isPowerOfTwo) \
    X(RenderTexture_get_format, RenderTextureBindings::get_format) \
    X(RenderTexture_set_format, RenderTextureBindings::set_format) \
    X(RenderTexture_INTERNAL_CALL_Create, RenderTextureBindings::INTERNAL_CALL_Create) \
    X(RenderTexture_INTERNAL_CALL_Release, RenderTextureBindings::INTERNAL_CALL_Release) \
    X(RenderTexture_INTERNAL_CALL_DiscardContents, RenderTextureBindings::INTERNAL_CALL_DiscardContents) \
    X(RenderTexture_INTERNAL_CALL_MarkRestoreExpected, RenderTextureBindings::INTERNAL_CALL_MarkRestoreExpected) \
    X(RenderTexture_GetColorBuffer, RenderTextureBindings::GetColorBuffer) \
    X(RenderTexture_GetDepthBuffer, RenderTextureBindings::GetDepthBuffer) \
    X(RenderTexture_set_active, RenderTextureBindings::set_active) \
    X(WWW_GetTexture, WWWScriptBindings::GetTexture)

// Binding rows whose engine functions live in the shader layer of the graphics library (above the
// scripting layer): RegisterShaderInternalCalls (Runtime/Graphics/Shaders/ShaderInternalCalls.h)
// registers them; the player runs it at start-up.
#define VEXEL_SHADER_INTERNAL_CALL_BINDINGS(X) \
    X(Shader_Find, ShaderBindings::Find) \
    X(Shader_get_isSupported, ShaderBindings::get_isSupported) \
    X(Shader_EnableKeyword, ShaderBindings::EnableKeyword) \
    X(Shader_DisableKeyword, ShaderBindings::DisableKeyword) \
    X(Shader_set_maximumLOD, ShaderBindings::set_maximumLOD) \
    X(Shader_INTERNAL_CALL_SetGlobalMatrix, ShaderBindings::INTERNAL_CALL_SetGlobalMatrix) \
    X(Shader_PropertyToID, ShaderBindings::PropertyToID)

// Binding rows whose engine functions live in the material layer of the graphics library (above
// the scripting layer): RegisterMaterialInternalCalls (Runtime/Graphics/Materials/MaterialInternalCalls.h)
// registers them; the player runs it at start-up.
#define VEXEL_MATERIAL_INTERNAL_CALL_BINDINGS(X) \
    X(ComputeBuffer_InitBuffer, ComputeBufferBindings::InitBuffer) \
    X(ComputeBuffer_DestroyBuffer, ComputeBufferBindings::DestroyBuffer) \
    X(ComputeBuffer_InternalSetData, ComputeBufferBindings::InternalSetData) \
    X(ComputeBuffer_CopyCount, ComputeBufferBindings::CopyCount) \
    X(Material_Internal_CreateWithShader, MaterialBindings::Internal_CreateWithShader) \
    X(Material_Internal_CreateWithMaterial, MaterialBindings::Internal_CreateWithMaterial) \
    X(Material_get_shader, MaterialBindings::get_shader) \
    X(Material_set_shader, MaterialBindings::set_shader) \
    X(Material_INTERNAL_CALL_SetColor, MaterialBindings::INTERNAL_CALL_SetColor) \
    X(Material_INTERNAL_CALL_GetColor, MaterialBindings::INTERNAL_CALL_GetColor) \
    X(Material_SetTexture, MaterialBindings::SetTexture) \
    X(Material_GetTexture, MaterialBindings::GetTexture) \
    X(Material_Internal_GetTextureScaleAndOffset, MaterialBindings::Internal_GetTextureScaleAndOffset) \
    X(Material_INTERNAL_CALL_SetTextureOffset, MaterialBindings::INTERNAL_CALL_SetTextureOffset) \
    X(Material_INTERNAL_CALL_SetTextureScale, MaterialBindings::INTERNAL_CALL_SetTextureScale) \
    X(Material_INTERNAL_CALL_SetMatrix, MaterialBindings::INTERNAL_CALL_SetMatrix) \
    X(Material_SetFloat, MaterialBindings::SetFloat) \
    X(Material_GetFloat, MaterialBindings::GetFloat) \
    X(Material_SetBuffer, MaterialBindings::SetBuffer) \
    X(Material_HasProperty, MaterialBindings::HasProperty) \
    X(Material_GetTag, MaterialBindings::GetTag) \
    X(Material_get_passCount, MaterialBindings::get_passCount) \
    X(Material_SetPass, MaterialBindings::SetPass) \
    X(Material_get_renderQueue, MaterialBindings::get_renderQueue) \
    X(Material_set_renderQueue, MaterialBindings::set_renderQueue) \
    X(Material_CopyPropertiesFromMaterial, MaterialBindings::CopyPropertiesFromMaterial) \
    X(Material_EnableKeyword, MaterialBindings::EnableKeyword) \
    X(Material_get_shaderKeywords, MaterialBindings::get_shaderKeywords)

// Binding rows whose engine functions live in the audio library (above the scripting layer):
// RegisterAudioInternalCalls (Runtime/Audio/AudioScriptBindings.h) registers them; the player runs
// it at start-up.
#define VEXEL_AUDIO_INTERNAL_CALL_BINDINGS(X) \
    X(AudioClip_get_length, AudioClipScriptBindings::get_length) \
    X(AudioListener_set_volume, AudioListenerScriptBindings::set_volume) \
    X(AudioListener_set_pause, AudioListenerScriptBindings::set_pause) \
    X(AudioSettings_get_speakerMode, AudioSettingsScriptBindings::get_speakerMode) \
    X(AudioSource_get_volume, AudioSourceScriptBindings::get_volume) \
    X(AudioSource_set_volume, AudioSourceScriptBindings::set_volume) \
    X(AudioSource_set_pitch, AudioSourceScriptBindings::set_pitch) \
    X(AudioSource_get_clip, AudioSourceScriptBindings::get_clip) \
    X(AudioSource_set_clip, AudioSourceScriptBindings::set_clip) \
    X(AudioSource_Play, AudioSourceScriptBindings::Play) \
    X(AudioSource_Stop, AudioSourceScriptBindings::Stop) \
    X(AudioSource_get_isPlaying, AudioSourceScriptBindings::get_isPlaying) \
    X(AudioSource_PlayOneShot, AudioSourceScriptBindings::PlayOneShot) \
    X(AudioSource_set_loop, AudioSourceScriptBindings::set_loop) \
    X(AudioSource_set_ignoreListenerVolume, AudioSourceScriptBindings::set_ignoreListenerVolume) \
    X(AudioSource_set_spatialBlend, AudioSourceScriptBindings::set_spatialBlend) \
    X(AudioSource_set_dopplerLevel, AudioSourceScriptBindings::set_dopplerLevel) \
    X(AudioSource_set_priority, AudioSourceScriptBindings::set_priority) \
    X(AudioSource_set_minDistance, AudioSourceScriptBindings::set_minDistance) \
    X(AudioSource_set_maxDistance, AudioSourceScriptBindings::set_maxDistance)

// Binding rows whose engine functions live in the mesh library (above the scripting layer):
// RegisterMeshInternalCalls (Runtime/Graphics/Mesh/MeshInternalCalls.h) registers them; the player
// runs it at start-up.
#define VEXEL_MESH_INTERNAL_CALL_BINDINGS(X) \
    X(Mesh_Internal_Create, MeshScriptBindings::Internal_Create) \
    X(Mesh_Clear, MeshScriptBindings::Clear) \
    X(Mesh_get_vertices, MeshScriptBindings::get_vertices) \
    X(Mesh_set_vertices, MeshScriptBindings::set_vertices) \
    X(Mesh_get_normals, MeshScriptBindings::get_normals) \
    X(Mesh_set_normals, MeshScriptBindings::set_normals) \
    X(Mesh_set_tangents, MeshScriptBindings::set_tangents) \
    X(Mesh_set_uv, MeshScriptBindings::set_uv) \
    X(Mesh_set_uv2, MeshScriptBindings::set_uv2) \
    X(Mesh_INTERNAL_get_bounds, MeshScriptBindings::INTERNAL_get_bounds) \
    X(Mesh_set_colors32, MeshScriptBindings::set_colors32) \
    X(Mesh_RecalculateBounds, MeshScriptBindings::RecalculateBounds) \
    X(Mesh_Optimize, MeshScriptBindings::Optimize) \
    X(Mesh_set_triangles, MeshScriptBindings::set_triangles) \
    X(Mesh_get_vertexCount, MeshScriptBindings::get_vertexCount) \
    X(Mesh_MarkDynamic, MeshScriptBindings::MarkDynamic)

// Binding rows whose engine functions live in the renderer classes (Runtime/Graphics/Renderers):
// RegisterRendererInternalCalls registers them; the player runs it at start-up.
#define VEXEL_RENDERER_INTERNAL_CALL_BINDINGS(X) \
    X(LineRenderer_INTERNAL_CALL_SetWidth, LineRendererScriptBindings::INTERNAL_CALL_SetWidth) \
    X(LineRenderer_INTERNAL_CALL_SetPosition, LineRendererScriptBindings::INTERNAL_CALL_SetPosition) \
    X(MeshFilter_get_mesh, MeshFilterScriptBindings::get_mesh) \
    X(MeshFilter_set_mesh, MeshFilterScriptBindings::set_mesh) \
    X(MeshFilter_get_sharedMesh, MeshFilterScriptBindings::get_sharedMesh) \
    X(MeshFilter_set_sharedMesh, MeshFilterScriptBindings::set_sharedMesh) \
    X(Mesh_CombineMeshes, MeshCombineScriptBindings::CombineMeshes) \
    X(Renderer_get_enabled, RendererScriptBindings::get_enabled) \
    X(Renderer_set_enabled, RendererScriptBindings::set_enabled) \
    X(Renderer_set_shadowCastingMode, RendererScriptBindings::set_shadowCastingMode) \
    X(Renderer_set_castShadows, RendererScriptBindings::set_castShadows) \
    X(Renderer_set_receiveShadows, RendererScriptBindings::set_receiveShadows) \
    X(Renderer_get_material, RendererScriptBindings::get_material) \
    X(Renderer_set_material, RendererScriptBindings::set_material) \
    X(Renderer_get_sharedMaterial, RendererScriptBindings::get_sharedMaterial) \
    X(Renderer_set_sharedMaterial, RendererScriptBindings::set_sharedMaterial) \
    X(Renderer_set_sharedMaterials, RendererScriptBindings::set_sharedMaterials) \
    X(Renderer_INTERNAL_get_bounds, RendererScriptBindings::INTERNAL_get_bounds) \
    X(Renderer_get_sortingOrder, RendererScriptBindings::get_sortingOrder) \
    X(Renderer_set_sortingOrder, RendererScriptBindings::set_sortingOrder) \
    X(SkinnedMeshRenderer_get_bones, SkinnedMeshRendererScriptBindings::get_bones) \
    X(SkinnedMeshRenderer_set_bones, SkinnedMeshRendererScriptBindings::set_bones) \
    X(SkinnedMeshRenderer_get_sharedMesh, SkinnedMeshRendererScriptBindings::get_sharedMesh) \
    X(SkinnedMeshRenderer_set_sharedMesh, SkinnedMeshRendererScriptBindings::set_sharedMesh) \
    X(Sprite_INTERNAL_get_rect, SpriteScriptBindings::INTERNAL_get_rect) \
    X(Sprite_get_texture, SpriteScriptBindings::get_texture) \
    X(Sprite_INTERNAL_get_textureRect, SpriteScriptBindings::INTERNAL_get_textureRect) \
    X(Sprite_Internal_GetTextureRectOffset, SpriteScriptBindings::Internal_GetTextureRectOffset) \
    X(SpriteRenderer_SetSprite_INTERNAL, SpriteRendererScriptBindings::SetSprite_INTERNAL) \
    X(SpriteRenderer_INTERNAL_get_color, SpriteRendererScriptBindings::INTERNAL_get_color) \
    X(SpriteRenderer_INTERNAL_set_color, SpriteRendererScriptBindings::INTERNAL_set_color)

// Binding rows whose engine functions live in the lighting classes (Runtime/Lighting, above the
// scripting layer): RegisterLightingInternalCalls (Runtime/Lighting/LightingScriptBindings.h)
// registers them; the player runs it at start-up.
#define VEXEL_LIGHTING_INTERNAL_CALL_BINDINGS(X) \
    X(Light_get_type, LightScriptBindings::get_type) \
    X(Light_INTERNAL_get_color, LightScriptBindings::INTERNAL_get_color) \
    X(Light_INTERNAL_set_color, LightScriptBindings::INTERNAL_set_color) \
    X(Light_set_intensity, LightScriptBindings::set_intensity) \
    X(RenderSettings_get_fog, RenderSettingsScriptBindings::get_fog) \
    X(RenderSettings_set_fog, RenderSettingsScriptBindings::set_fog) \
    X(RenderSettings_get_fogMode, RenderSettingsScriptBindings::get_fogMode) \
    X(RenderSettings_INTERNAL_get_fogColor, RenderSettingsScriptBindings::INTERNAL_get_fogColor) \
    X(RenderSettings_INTERNAL_set_fogColor, RenderSettingsScriptBindings::INTERNAL_set_fogColor) \
    X(RenderSettings_get_fogDensity, RenderSettingsScriptBindings::get_fogDensity) \
    X(RenderSettings_set_fogDensity, RenderSettingsScriptBindings::set_fogDensity) \
    X(RenderSettings_get_fogStartDistance, RenderSettingsScriptBindings::get_fogStartDistance) \
    X(RenderSettings_get_fogEndDistance, RenderSettingsScriptBindings::get_fogEndDistance) \
    X(RenderSettings_INTERNAL_set_ambientSkyColor, RenderSettingsScriptBindings::INTERNAL_set_ambientSkyColor) \
    X(RenderSettings_get_skybox, RenderSettingsScriptBindings::get_skybox) \
    X(RenderSettings_set_skybox, RenderSettingsScriptBindings::set_skybox) \
    X(Skybox_get_material, SkyboxScriptBindings::get_material) \
    X(Skybox_set_material, SkyboxScriptBindings::set_material)

// Binding rows whose engine functions live in the director (Runtime/Director, above the scripting
// layer): RegisterDirectorInternalCalls (Runtime/Director/PlayableScriptBindings.h) registers them;
// the player runs it at start-up.
#define VEXEL_DIRECTOR_INTERNAL_CALL_BINDINGS(X) \
    X(Playable_InstantiateEnginePlayable, PlayableScriptBindings::InstantiateEnginePlayable) \
    X(Playable_ReleaseEnginePlayable, PlayableScriptBindings::ReleaseEnginePlayable) \
    X(Playable_GenerateUniqueId, PlayableScriptBindings::GenerateUniqueId) \
    X(Playable_GetUniqueIDInternal, PlayableScriptBindings::GetUniqueIDInternal) \
    X(Playable_ConnectInternal, PlayableScriptBindings::ConnectInternal) \
    X(Playable_DisconnectInternal, PlayableScriptBindings::DisconnectInternal) \
    X(Playable_SetInputWeightInternal, PlayableScriptBindings::SetInputWeightInternal) \
    X(Playable_GetInputWeightInternal, PlayableScriptBindings::GetInputWeightInternal) \
    X(Playable_get_time, PlayableScriptBindings::get_time) \
    X(Playable_set_time, PlayableScriptBindings::set_time) \
    X(Playable_get_state, PlayableScriptBindings::get_state) \
    X(Playable_set_state, PlayableScriptBindings::set_state) \
    X(Playable_GetInput, PlayableScriptBindings::GetInput) \
    X(Playable_GetInputs, PlayableScriptBindings::GetInputs) \
    X(Playable_get_inputCount, PlayableScriptBindings::get_inputCount) \
    X(Playable_get_outputCount, PlayableScriptBindings::get_outputCount) \
    X(Playable_ClearInputs, PlayableScriptBindings::ClearInputs) \
    X(Playable_GetOutput, PlayableScriptBindings::GetOutput) \
    X(Playable_GetOutputs, PlayableScriptBindings::GetOutputs) \
    X(Playable_GetInputsInternal, PlayableScriptBindings::GetInputsInternal) \
    X(Playable_GetOutputsInternal, PlayableScriptBindings::GetOutputsInternal)

// Binding rows whose engine functions live in the animation layer (Runtime/Animation, above the
// scripting layer): RegisterAnimationInternalCalls (Runtime/Animation/AnimationStateScriptBindings.h)
// registers them; the player runs it at start-up.
#define VEXEL_ANIMATION_INTERNAL_CALL_BINDINGS(X) \
    X(AnimationState_get_time, AnimationStateScriptBindings::get_time) \
    X(AnimationState_set_time, AnimationStateScriptBindings::set_time) \
    X(AnimationState_get_speed, AnimationStateScriptBindings::get_speed) \
    X(AnimationState_set_speed, AnimationStateScriptBindings::set_speed) \
    X(AnimationState_get_length, AnimationStateScriptBindings::get_length) \
    X(AnimationState_get_name, AnimationStateScriptBindings::get_name)

// Binding rows whose engine functions live in the particle classes (Runtime/Particles, above the
// scripting layer): RegisterParticlesInternalCalls (Runtime/Particles/ParticleSystemScriptBindings.h)
// registers them; the player runs it at start-up.
#define VEXEL_PARTICLES_INTERNAL_CALL_BINDINGS(X) \
    X(ParticleSystem_set_time, ParticleSystemScriptBindings::set_time) \
    X(ParticleSystem_Internal_Simulate, ParticleSystemScriptBindings::Internal_Simulate) \
    X(ParticleSystem_Internal_Play, ParticleSystemScriptBindings::Internal_Play)

// Binding rows whose engine functions live in the text library (above the scripting layer):
// RegisterTextInternalCalls (Runtime/Text/TextScriptBindings.h) registers them; the player runs it
// at start-up.
#define VEXEL_TEXT_INTERNAL_CALL_BINDINGS(X) \
    X(Font_get_material, FontScriptBindings::get_material) \
    X(Font_HasCharacter, FontScriptBindings::HasCharacter) \
    X(Font_get_fontNames, FontScriptBindings::get_fontNames) \
    X(Font_RequestCharactersInTexture, FontScriptBindings::RequestCharactersInTexture) \
    X(Font_GetCharacterInfo, FontScriptBindings::GetCharacterInfo) \
    X(TextMesh_set_text, TextMeshScriptBindings::set_text) \
    X(TextMesh_INTERNAL_get_color, TextMeshScriptBindings::INTERNAL_get_color) \
    X(TextMesh_INTERNAL_set_color, TextMeshScriptBindings::INTERNAL_set_color)

// Binding rows whose engine functions live in the immediate-mode GUI's library (above the scripting
// layer): RegisterIMGUIInternalCalls (Runtime/IMGUI/IMGUIInternalCalls.h) registers them; the
// player runs it at start-up.
#define VEXEL_IMGUI_INTERNAL_CALL_BINDINGS(X) \
    X(Event_Init, EventScriptBindings::Init) \
    X(Event_Cleanup, EventScriptBindings::Cleanup) \
    X(Event_get_rawType, EventScriptBindings::get_rawType) \
    X(Event_get_type, EventScriptBindings::get_type) \
    X(Event_set_type, EventScriptBindings::set_type) \
    X(Event_GetTypeForControl, EventScriptBindings::GetTypeForControl) \
    X(Event_Internal_GetMousePosition, EventScriptBindings::Internal_GetMousePosition) \
    X(Event_Internal_GetMouseDelta, EventScriptBindings::Internal_GetMouseDelta) \
    X(Event_get_modifiers, EventScriptBindings::get_modifiers) \
    X(Event_set_modifiers, EventScriptBindings::set_modifiers) \
    X(Event_get_clickCount, EventScriptBindings::get_clickCount) \
    X(Event_get_character, EventScriptBindings::get_character) \
    X(Event_set_character, EventScriptBindings::set_character) \
    X(Event_get_commandName, EventScriptBindings::get_commandName) \
    X(Event_get_keyCode, EventScriptBindings::get_keyCode) \
    X(Event_set_keyCode, EventScriptBindings::set_keyCode) \
    X(Event_Internal_SetNativeEvent, EventScriptBindings::Internal_SetNativeEvent) \
    X(Event_set_displayIndex, EventScriptBindings::set_displayIndex) \
    X(Event_Use, EventScriptBindings::Use) \
    X(Gizmos_INTERNAL_CALL_DrawLine, GizmosScriptBindings::INTERNAL_CALL_DrawLine) \
    X(Gizmos_INTERNAL_CALL_DrawWireCube, GizmosScriptBindings::INTERNAL_CALL_DrawWireCube) \
    X(Gizmos_INTERNAL_set_color, GizmosScriptBindings::INTERNAL_set_color) \
    X(Gizmos_INTERNAL_set_matrix, GizmosScriptBindings::INTERNAL_set_matrix) \
    X(Gizmos_INTERNAL_CALL_DrawFrustum, GizmosScriptBindings::INTERNAL_CALL_DrawFrustum) \
    X(GUI_INTERNAL_get_color, GUIScriptBindings::INTERNAL_get_color) \
    X(GUI_INTERNAL_set_color, GUIScriptBindings::INTERNAL_set_color) \
    X(GUI_INTERNAL_set_backgroundColor, GUIScriptBindings::INTERNAL_set_backgroundColor) \
    X(GUI_INTERNAL_set_contentColor, GUIScriptBindings::INTERNAL_set_contentColor) \
    X(GUI_set_changed, GUIScriptBindings::set_changed) \
    X(GUI_get_enabled, GUIScriptBindings::get_enabled) \
    X(GUI_set_enabled, GUIScriptBindings::set_enabled) \
    X(GUI_INTERNAL_CALL_DoLabel, GUIScriptBindings::INTERNAL_CALL_DoLabel) \
    X(GUI_INTERNAL_CALL_DoButton, GUIScriptBindings::INTERNAL_CALL_DoButton) \
    X(GUI_INTERNAL_CALL_DoToggle, GUIScriptBindings::INTERNAL_CALL_DoToggle) \
    X(GUI_get_blendMaterial, GUIScriptBindings::get_blendMaterial) \
    X(GUI_get_blitMaterial, GUIScriptBindings::get_blitMaterial) \
    X(GUI_SetNextControlName, GUIScriptBindings::SetNextControlName) \
    X(GUI_FocusControl, GUIScriptBindings::FocusControl) \
    X(GUI_get_usePageScrollbars, GUIScriptBindings::get_usePageScrollbars) \
    X(GUI_InternalRepaintEditorWindow, GUIScriptBindings::InternalRepaintEditorWindow) \
    X(GUI_INTERNAL_CALL_DoWindow, GUIScriptBindings::INTERNAL_CALL_DoWindow) \
    X(GUI_BringWindowToFront, GUIScriptBindings::BringWindowToFront) \
    X(GUI_FocusWindow, GUIScriptBindings::FocusWindow) \
    X(Graphics_DrawTexture, GraphicsScriptBindings::DrawTexture) \
    X(GUIClip_INTERNAL_CALL_Push, GUIClipScriptBindings::INTERNAL_CALL_Push) \
    X(GUIClip_Pop, GUIClipScriptBindings::Pop) \
    X(GUIElement_INTERNAL_CALL_HitTest, GUIElementScriptBindings::INTERNAL_CALL_HitTest) \
    X(GUILayer_INTERNAL_CALL_HitTest, GUILayerScriptBindings::INTERNAL_CALL_HitTest) \
    X(GUILayoutUtility_INTERNAL_CALL_Internal_GetWindowRect, GUILayoutUtilityScriptBindings::INTERNAL_CALL_Internal_GetWindowRect) \
    X(GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow, GUILayoutUtilityScriptBindings::INTERNAL_CALL_Internal_MoveWindow) \
    X(GUISettings_Internal_GetCursorFlashSpeed, GUISettingsScriptBindings::Internal_GetCursorFlashSpeed) \
    X(GUIStyle_Init, GUIStyleScriptBindings::Init) \
    X(GUIStyle_InitCopy, GUIStyleScriptBindings::InitCopy) \
    X(GUIStyle_Cleanup, GUIStyleScriptBindings::Cleanup) \
    X(GUIStyle_get_name, GUIStyleScriptBindings::get_name) \
    X(GUIStyle_set_name, GUIStyleScriptBindings::set_name) \
    X(GUIStyle_GetStyleStatePtr, GUIStyleScriptBindings::GetStyleStatePtr) \
    X(GUIStyle_AssignStyleState, GUIStyleScriptBindings::AssignStyleState) \
    X(GUIStyle_GetRectOffsetPtr, GUIStyleScriptBindings::GetRectOffsetPtr) \
    X(GUIStyle_AssignRectOffset, GUIStyleScriptBindings::AssignRectOffset) \
    X(GUIStyle_get_imagePosition, GUIStyleScriptBindings::get_imagePosition) \
    X(GUIStyle_set_imagePosition, GUIStyleScriptBindings::set_imagePosition) \
    X(GUIStyle_get_alignment, GUIStyleScriptBindings::get_alignment) \
    X(GUIStyle_set_alignment, GUIStyleScriptBindings::set_alignment) \
    X(GUIStyle_get_wordWrap, GUIStyleScriptBindings::get_wordWrap) \
    X(GUIStyle_set_wordWrap, GUIStyleScriptBindings::set_wordWrap) \
    X(GUIStyle_get_clipping, GUIStyleScriptBindings::get_clipping) \
    X(GUIStyle_set_clipping, GUIStyleScriptBindings::set_clipping) \
    X(GUIStyle_get_fixedWidth, GUIStyleScriptBindings::get_fixedWidth) \
    X(GUIStyle_set_fixedWidth, GUIStyleScriptBindings::set_fixedWidth) \
    X(GUIStyle_get_fixedHeight, GUIStyleScriptBindings::get_fixedHeight) \
    X(GUIStyle_set_fixedHeight, GUIStyleScriptBindings::set_fixedHeight) \
    X(GUIStyle_get_stretchWidth, GUIStyleScriptBindings::get_stretchWidth) \
    X(GUIStyle_set_stretchWidth, GUIStyleScriptBindings::set_stretchWidth) \
    X(GUIStyle_get_stretchHeight, GUIStyleScriptBindings::get_stretchHeight) \
    X(GUIStyle_set_stretchHeight, GUIStyleScriptBindings::set_stretchHeight) \
    X(GUIStyle_get_fontSize, GUIStyleScriptBindings::get_fontSize) \
    X(GUIStyle_set_fontSize, GUIStyleScriptBindings::set_fontSize) \
    X(GUIStyle_get_fontStyle, GUIStyleScriptBindings::get_fontStyle) \
    X(GUIStyle_set_fontStyle, GUIStyleScriptBindings::set_fontStyle) \
    X(GUIStyle_get_richText, GUIStyleScriptBindings::get_richText) \
    X(GUIStyle_set_richText, GUIStyleScriptBindings::set_richText) \
    X(GUIStyle_INTERNAL_get_contentOffset, GUIStyleScriptBindings::INTERNAL_get_contentOffset) \
    X(GUIStyle_INTERNAL_set_contentOffset, GUIStyleScriptBindings::INTERNAL_set_contentOffset) \
    X(GUIStyle_INTERNAL_get_Internal_clipOffset, GUIStyleScriptBindings::INTERNAL_get_Internal_clipOffset) \
    X(GUIStyle_INTERNAL_set_Internal_clipOffset, GUIStyleScriptBindings::INTERNAL_set_Internal_clipOffset) \
    X(GUIStyle_SetFontInternal, GUIStyleScriptBindings::SetFontInternal) \
    X(GUIStyle_GetFontInternal, GUIStyleScriptBindings::GetFontInternal) \
    X(GUIStyle_GetFontInternalDuringLoadingThread, GUIStyleScriptBindings::GetFontInternalDuringLoadingThread) \
    X(GUIStyle_Internal_GetLineHeight, GUIStyleScriptBindings::Internal_GetLineHeight) \
    X(GUIStyle_Internal_Draw, GUIStyleScriptBindings::Internal_Draw) \
    X(GUIStyle_INTERNAL_CALL_Internal_Draw2, GUIStyleScriptBindings::INTERNAL_CALL_Internal_Draw2) \
    X(GUIStyle_INTERNAL_CALL_Internal_DrawPrefixLabel, GUIStyleScriptBindings::INTERNAL_CALL_Internal_DrawPrefixLabel) \
    X(GUIStyle_Internal_GetCursorFlashOffset, GUIStyleScriptBindings::Internal_GetCursorFlashOffset) \
    X(GUIStyle_SetDefaultFont, GUIStyleScriptBindings::SetDefaultFont) \
    X(GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition, GUIStyleScriptBindings::INTERNAL_CALL_Internal_GetCursorPixelPosition) \
    X(GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex, GUIStyleScriptBindings::INTERNAL_CALL_Internal_GetCursorStringIndex) \
    X(GUIStyle_Internal_GetNumCharactersThatFitWithinWidth, GUIStyleScriptBindings::Internal_GetNumCharactersThatFitWithinWidth) \
    X(GUIStyle_Internal_CalcSize, GUIStyleScriptBindings::Internal_CalcSize) \
    X(GUIStyle_INTERNAL_CALL_Internal_CalcSizeWithConstraints, GUIStyleScriptBindings::INTERNAL_CALL_Internal_CalcSizeWithConstraints) \
    X(GUIStyle_Internal_CalcMinMaxWidth, GUIStyleScriptBindings::Internal_CalcMinMaxWidth) \
    X(GUIStyle_Internal_CalcHeight, GUIStyleScriptBindings::Internal_CalcHeight) \
    X(GUIStyleState_Init, GUIStyleStateScriptBindings::Init) \
    X(GUIStyleState_Cleanup, GUIStyleStateScriptBindings::Cleanup) \
    X(GUIStyleState_GetBackgroundInternal, GUIStyleStateScriptBindings::GetBackgroundInternal) \
    X(GUIStyleState_GetBackgroundInternalFromDeserialization, GUIStyleStateScriptBindings::GetBackgroundInternalFromDeserialization) \
    X(GUIStyleState_INTERNAL_set_textColor, GUIStyleStateScriptBindings::INTERNAL_set_textColor) \
    X(GUIStyle_INTERNAL_CALL_Internal_DrawCursor, GUIStyleScriptBindings::INTERNAL_CALL_Internal_DrawCursor) \
    X(GUIStyle_Internal_DrawWithTextSelection, GUIStyleScriptBindings::Internal_DrawWithTextSelection) \
    X(GUITexture_INTERNAL_get_color, GUITextureScriptBindings::INTERNAL_get_color) \
    X(GUITexture_INTERNAL_set_color, GUITextureScriptBindings::INTERNAL_set_color) \
    X(GUITexture_get_texture, GUITextureScriptBindings::get_texture) \
    X(GUITexture_INTERNAL_get_pixelInset, GUITextureScriptBindings::INTERNAL_get_pixelInset) \
    X(GUITexture_INTERNAL_set_pixelInset, GUITextureScriptBindings::INTERNAL_set_pixelInset) \
    X(GUIUtility_Internal_GetPixelsPerPoint, GUIUtilityScriptBindings::Internal_GetPixelsPerPoint) \
    X(GUIUtility_GetControlID, GUIUtilityScriptBindings::GetControlID) \
    X(GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2, GUIUtilityScriptBindings::INTERNAL_CALL_Internal_GetNextControlID2) \
    X(GUIUtility_Internal_GetHotControl, GUIUtilityScriptBindings::Internal_GetHotControl) \
    X(GUIUtility_Internal_SetHotControl, GUIUtilityScriptBindings::Internal_SetHotControl) \
    X(GUIUtility_get_keyboardControl, GUIUtilityScriptBindings::get_keyboardControl) \
    X(GUIUtility_set_keyboardControl, GUIUtilityScriptBindings::set_keyboardControl) \
    X(GUIUtility_get_systemCopyBuffer, GUIUtilityScriptBindings::get_systemCopyBuffer) \
    X(GUIUtility_set_systemCopyBuffer, GUIUtilityScriptBindings::set_systemCopyBuffer) \
    X(GUIUtility_Internal_ExitGUI, GUIUtilityScriptBindings::Internal_ExitGUI) \
    X(GUIUtility_Internal_GetGUIDepth, GUIUtilityScriptBindings::Internal_GetGUIDepth) \
    X(GUIUtility_set_mouseUsed, GUIUtilityScriptBindings::set_mouseUsed) \
    X(GUIUtility_set_textFieldInput, GUIUtilityScriptBindings::set_textFieldInput) \
    X(GUIUtility_Internal_GetDefaultSkin, GUIUtilityScriptBindings::Internal_GetDefaultSkin)

// Binding rows whose engine functions live in the graphics library (Runtime/Graphics, the lowest layer
// that sees both the device's capabilities and the script runtime): SystemInfo's graphics
// capabilities. RegisterGraphicsCapsInternalCalls (Runtime/Graphics/GraphicsCapsScriptBindings.h)
// registers them; the player runs it at start-up.
#define VEXEL_GRAPHICS_CAPS_INTERNAL_CALL_BINDINGS(X) \
    X(SystemInfo_get_graphicsDeviceID, SystemInfoGraphicsScriptBindings::get_graphicsDeviceID) \
    X(SystemInfo_get_graphicsDeviceVersion, SystemInfoGraphicsScriptBindings::get_graphicsDeviceVersion) \
    X(SystemInfo_get_graphicsShaderLevel, SystemInfoGraphicsScriptBindings::get_graphicsShaderLevel) \
    X(SystemInfo_get_supportsRenderTextures, SystemInfoGraphicsScriptBindings::get_supportsRenderTextures) \
    X(SystemInfo_get_supportsImageEffects, SystemInfoGraphicsScriptBindings::get_supportsImageEffects) \
    X(SystemInfo_get_supports3DTextures, SystemInfoGraphicsScriptBindings::get_supports3DTextures) \
    X(SystemInfo_get_supportsComputeShaders, SystemInfoGraphicsScriptBindings::get_supportsComputeShaders) \
    X(SystemInfo_SupportsRenderTextureFormat, SystemInfoGraphicsScriptBindings::SupportsRenderTextureFormat)

// Binding rows whose engine functions live in the connected services (Runtime/Network, above the
// scripting layer): the analytics block of VexelConnectSettings. RegisterNetworkInternalCalls
// (Runtime/Network/ConnectSettingsScriptBindings.h) registers them; the player runs it at start-up.
#define VEXEL_NETWORK_INTERNAL_CALL_BINDINGS(X) \
    X(VexelAnalyticsSettings_get_enabled, VexelAnalyticsSettingsScriptBindings::get_enabled) \
    X(VexelAnalyticsSettings_get_testMode, VexelAnalyticsSettingsScriptBindings::get_testMode) \
    X(VexelAnalyticsSettings_get_testEventUrl, VexelAnalyticsSettingsScriptBindings::get_testEventUrl) \
    X(VexelAnalyticsSettings_get_testConfigUrl, VexelAnalyticsSettingsScriptBindings::get_testConfigUrl)

// Binding rows whose engine functions live in the player (Runtime/Player): the screenshot request
// and the run-in-background setting with the pause state. RegisterPlayerInternalCalls
// (Runtime/Player/PlayerScriptBindings.h) registers them; the player's start runs it.
#define VEXEL_PLAYER_INTERNAL_CALL_BINDINGS(X) \
    X(Application_CaptureScreenshot, ApplicationPlayerScriptBindings::CaptureScreenshot) \
    X(Application_set_runInBackground, ApplicationPlayerScriptBindings::set_runInBackground)

// Binding rows whose engine functions live in the engine's iOS layer (Runtime/Platform/iOS, above the
// player; the bundle's identity, install mode, reachability, URL opening and advertising identifier,
// the analytics manager's identifiers, the device facts of SystemInfo, the touches and controller names, the ads' release, the device generation,
// the crash reporting's start, the notifications, Game Center, the keyboard and the forced crash): RegisterPlatformInternalCalls (Runtime/Platform/iOS/PlatformInternalCalls.h) registers
// them; the no-graphics start runs it once the script runtime is up.
#define VEXEL_PLATFORM_IOS_INTERNAL_CALL_BINDINGS(X) \
    X(VexelAnalyticsManager_get_vexelAdsId, VexelAnalyticsManagerScriptBindings::get_vexelAdsId) \
    X(VexelAnalyticsManager_get_vexelAdsTrackingEnabled, VexelAnalyticsManagerScriptBindings::get_vexelAdsTrackingEnabled) \
    X(VexelAnalyticsManager_get_deviceUniqueIdentifier, VexelAnalyticsManagerScriptBindings::get_deviceUniqueIdentifier) \
    X(Application_get_version, ApplicationPlatformScriptBindings::get_version) \
    X(Application_get_bundleIdentifier, ApplicationPlatformScriptBindings::get_bundleIdentifier) \
    X(Application_get_installMode, ApplicationPlatformScriptBindings::get_installMode) \
    X(Application_RequestAdvertisingIdentifierAsync, ApplicationPlatformScriptBindings::RequestAdvertisingIdentifierAsync) \
    X(Application_OpenURL, ApplicationPlatformScriptBindings::OpenURL) \
    X(Application_get_internetReachability, ApplicationPlatformScriptBindings::get_internetReachability) \
    X(Input_GetJoystickNames, InputPlatformScriptBindings::GetJoystickNames) \
    X(Input_get_touchCount, InputPlatformScriptBindings::get_touchCount) \
    X(Input_INTERNAL_CALL_GetTouch, InputPlatformScriptBindings::INTERNAL_CALL_GetTouch) \
    X(Input_get_touchPressureSupported, InputPlatformScriptBindings::get_touchPressureSupported) \
    X(ADBannerView_Native_DestroyBanner, ADBannerViewScriptBindings::Native_DestroyBanner) \
    X(ADInterstitialAd_Native_DestroyInterstitial, ADInterstitialAdScriptBindings::Native_DestroyInterstitial) \
    X(Device_get_generation, DeviceScriptBindings::get_generation) \
    X(CrashReporting_Init, CrashReportingScriptBindings::Init) \
    X(LocalNotification_InitWrapper, LocalNotificationScriptBindings::InitWrapper) \
    X(LocalNotification_GetFireDate, LocalNotificationScriptBindings::GetFireDate) \
    X(LocalNotification_SetFireDate, LocalNotificationScriptBindings::SetFireDate) \
    X(LocalNotification_get_timeZone, LocalNotificationScriptBindings::get_timeZone) \
    X(LocalNotification_set_timeZone, LocalNotificationScriptBindings::set_timeZone) \
    X(LocalNotification_get_repeatInterval, LocalNotificationScriptBindings::get_repeatInterval) \
    X(LocalNotification_set_repeatInterval, LocalNotificationScriptBindings::set_repeatInterval) \
    X(LocalNotification_get_repeatCalendar, LocalNotificationScriptBindings::get_repeatCalendar) \
    X(LocalNotification_set_repeatCalendar, LocalNotificationScriptBindings::set_repeatCalendar) \
    X(LocalNotification_get_alertBody, LocalNotificationScriptBindings::get_alertBody) \
    X(LocalNotification_set_alertBody, LocalNotificationScriptBindings::set_alertBody) \
    X(LocalNotification_get_alertAction, LocalNotificationScriptBindings::get_alertAction) \
    X(LocalNotification_set_alertAction, LocalNotificationScriptBindings::set_alertAction) \
    X(LocalNotification_get_hasAction, LocalNotificationScriptBindings::get_hasAction) \
    X(LocalNotification_set_hasAction, LocalNotificationScriptBindings::set_hasAction) \
    X(LocalNotification_get_alertLaunchImage, LocalNotificationScriptBindings::get_alertLaunchImage) \
    X(LocalNotification_set_alertLaunchImage, LocalNotificationScriptBindings::set_alertLaunchImage) \
    X(LocalNotification_get_applicationIconBadgeNumber, LocalNotificationScriptBindings::get_applicationIconBadgeNumber) \
    X(LocalNotification_set_applicationIconBadgeNumber, LocalNotificationScriptBindings::set_applicationIconBadgeNumber) \
    X(LocalNotification_get_soundName, LocalNotificationScriptBindings::get_soundName) \
    X(LocalNotification_set_soundName, LocalNotificationScriptBindings::set_soundName) \
    X(LocalNotification_get_defaultSoundName, LocalNotificationScriptBindings::get_defaultSoundName) \
    X(LocalNotification_get_userInfo, LocalNotificationScriptBindings::get_userInfo) \
    X(LocalNotification_set_userInfo, LocalNotificationScriptBindings::set_userInfo) \
    X(LocalNotification_Destroy, LocalNotificationScriptBindings::Destroy) \
    X(RemoteNotification_get_alertBody, RemoteNotificationScriptBindings::get_alertBody) \
    X(RemoteNotification_get_hasAction, RemoteNotificationScriptBindings::get_hasAction) \
    X(RemoteNotification_get_applicationIconBadgeNumber, RemoteNotificationScriptBindings::get_applicationIconBadgeNumber) \
    X(RemoteNotification_get_soundName, RemoteNotificationScriptBindings::get_soundName) \
    X(RemoteNotification_get_userInfo, RemoteNotificationScriptBindings::get_userInfo) \
    X(RemoteNotification_Destroy, RemoteNotificationScriptBindings::Destroy) \
    X(GameCenterPlatform_Internal_Authenticate, GameCenterPlatformScriptBindings::Internal_Authenticate) \
    X(GameCenterPlatform_Internal_Authenticated, GameCenterPlatformScriptBindings::Internal_Authenticated) \
    X(GameCenterPlatform_Internal_UserName, GameCenterPlatformScriptBindings::Internal_UserName) \
    X(GameCenterPlatform_Internal_UserID, GameCenterPlatformScriptBindings::Internal_UserID) \
    X(GameCenterPlatform_Internal_Underage, GameCenterPlatformScriptBindings::Internal_Underage) \
    X(GameCenterPlatform_Internal_UserImage, GameCenterPlatformScriptBindings::Internal_UserImage) \
    X(GameCenterPlatform_Internal_LoadFriends, GameCenterPlatformScriptBindings::Internal_LoadFriends) \
    X(GameCenterPlatform_Internal_LoadAchievementDescriptions, GameCenterPlatformScriptBindings::Internal_LoadAchievementDescriptions) \
    X(GameCenterPlatform_Internal_LoadAchievements, GameCenterPlatformScriptBindings::Internal_LoadAchievements) \
    X(GameCenterPlatform_Internal_ReportProgress, GameCenterPlatformScriptBindings::Internal_ReportProgress) \
    X(GameCenterPlatform_Internal_ReportScore, GameCenterPlatformScriptBindings::Internal_ReportScore) \
    X(GameCenterPlatform_Internal_LoadScores, GameCenterPlatformScriptBindings::Internal_LoadScores) \
    X(GameCenterPlatform_Internal_ShowAchievementsUI, GameCenterPlatformScriptBindings::Internal_ShowAchievementsUI) \
    X(GameCenterPlatform_Internal_ShowLeaderboardUI, GameCenterPlatformScriptBindings::Internal_ShowLeaderboardUI) \
    X(GameCenterPlatform_Internal_LoadUsers, GameCenterPlatformScriptBindings::Internal_LoadUsers) \
    X(GameCenterPlatform_Internal_ResetAllAchievements, GameCenterPlatformScriptBindings::Internal_ResetAllAchievements) \
    X(GameCenterPlatform_Internal_ShowDefaultAchievementBanner, GameCenterPlatformScriptBindings::Internal_ShowDefaultAchievementBanner) \
    X(GameCenterPlatform_Internal_ShowSpecificLeaderboardUI, GameCenterPlatformScriptBindings::Internal_ShowSpecificLeaderboardUI) \
    X(GcLeaderboard_Internal_LoadScores, GcLeaderboardScriptBindings::Internal_LoadScores) \
    X(GcLeaderboard_Internal_LoadScoresWithUsers, GcLeaderboardScriptBindings::Internal_LoadScoresWithUsers) \
    X(GcLeaderboard_Loading, GcLeaderboardScriptBindings::Loading) \
    X(GcLeaderboard_Dispose, GcLeaderboardScriptBindings::Dispose) \
    X(SystemInfo_get_operatingSystem, SystemInfoPlatformScriptBindings::get_operatingSystem) \
    X(SystemInfo_get_processorType, SystemInfoPlatformScriptBindings::get_processorType) \
    X(SystemInfo_get_systemMemorySize, SystemInfoPlatformScriptBindings::get_systemMemorySize) \
    X(SystemInfo_get_deviceModel, SystemInfoPlatformScriptBindings::get_deviceModel) \
    X(TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper, TouchScreenKeyboardScriptBindings::TouchScreenKeyboard_InternalConstructorHelper) \
    X(TouchScreenKeyboard_Destroy, TouchScreenKeyboardScriptBindings::Destroy) \
    X(TouchScreenKeyboard_get_text, TouchScreenKeyboardScriptBindings::get_text) \
    X(TouchScreenKeyboard_set_text, TouchScreenKeyboardScriptBindings::set_text) \
    X(TouchScreenKeyboard_set_hideInput, TouchScreenKeyboardScriptBindings::set_hideInput) \
    X(TouchScreenKeyboard_get_active, TouchScreenKeyboardScriptBindings::get_active) \
    X(TouchScreenKeyboard_set_active, TouchScreenKeyboardScriptBindings::set_active) \
    X(TouchScreenKeyboard_get_done, TouchScreenKeyboardScriptBindings::get_done) \
    X(TouchScreenKeyboard_get_wasCanceled, TouchScreenKeyboardScriptBindings::get_wasCanceled) \
    X(UnhandledExceptionHandler_NativeUnhandledExceptionHandler, UnhandledExceptionHandlerScriptBindings::NativeUnhandledExceptionHandler)

// Every row without an engine function yet, in list order, with what brings it and, in
// parentheses at the end, the header that will declare its provider: each row is either bound (in
// one binding list) or here, and a test fails once that header exists. Every row is bound now.
#define VEXEL_INTERNAL_CALLS_WAITING(X)
