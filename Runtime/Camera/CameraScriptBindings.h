// The engine side of the script Camera class's internal calls: the camera's properties and
// matrices, point conversions, the main and current camera and the camera list, standalone and
// cube-map renders, and the ray casts that route mouse events. Built into the render loops'
// library (renders and target textures need it); the 3D and 2D casts reach physics through the
// module interfaces.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace CameraScriptBindings
{
using VexelEngine::Camera_Instance;
using VexelEngine::Color;
using VexelEngine::GameObject_Instance;
using VexelEngine::Matrix4x4;
using VexelEngine::Object_Instance;
using VexelEngine::Ray;
using VexelEngine::Rect;
using VexelEngine::Vector3;
using VexelEngine::Vector4;

float get_fieldOfView(Camera_Instance* self);
void set_fieldOfView(Camera_Instance* self, float value);
float get_nearClipPlane(Camera_Instance* self);
void set_nearClipPlane(Camera_Instance* self, float value);
float get_farClipPlane(Camera_Instance* self);
void set_farClipPlane(Camera_Instance* self, float value);
void set_renderingPath(Camera_Instance* self, int32_t value);
ManagedBool get_hdr(Camera_Instance* self);
float get_orthographicSize(Camera_Instance* self);
void set_orthographicSize(Camera_Instance* self, float value);
ManagedBool get_orthographic(Camera_Instance* self);
void set_orthographic(Camera_Instance* self, ManagedBool value);
int32_t get_transparencySortMode(Camera_Instance* self);
void set_transparencySortMode(Camera_Instance* self, int32_t value);
float get_depth(Camera_Instance* self);
void set_depth(Camera_Instance* self, float value);
float get_aspect(Camera_Instance* self);
void set_aspect(Camera_Instance* self, float value);
int32_t get_cullingMask(Camera_Instance* self);
void set_cullingMask(Camera_Instance* self, int32_t value);
int32_t get_eventMask(Camera_Instance* self);
void set_eventMask(Camera_Instance* self, int32_t value);
void INTERNAL_get_backgroundColor(Camera_Instance* self, Color* value);
void INTERNAL_set_backgroundColor(Camera_Instance* self, Color* value);
void INTERNAL_get_rect(Camera_Instance* self, Rect* value);
void INTERNAL_set_rect(Camera_Instance* self, Rect* value);
void INTERNAL_get_pixelRect(Camera_Instance* self, Rect* value);
Object_Instance* get_targetTexture(Camera_Instance* self);
void set_targetTexture(Camera_Instance* self, Object_Instance* value);
int32_t get_pixelWidth(Camera_Instance* self);
int32_t get_pixelHeight(Camera_Instance* self);
void INTERNAL_get_cameraToWorldMatrix(Camera_Instance* self, Matrix4x4* value);
void INTERNAL_get_worldToCameraMatrix(Camera_Instance* self, Matrix4x4* value);
void INTERNAL_set_worldToCameraMatrix(Camera_Instance* self, Matrix4x4* value);
void INTERNAL_CALL_ResetWorldToCameraMatrix(Camera_Instance* self);
void INTERNAL_get_projectionMatrix(Camera_Instance* self, Matrix4x4* value);
void INTERNAL_set_projectionMatrix(Camera_Instance* self, Matrix4x4* value);
int32_t get_clearFlags(Camera_Instance* self);
void set_clearFlags(Camera_Instance* self, int32_t value);
void INTERNAL_CALL_WorldToScreenPoint(Camera_Instance* self, Vector3* position, Vector3* result);
void INTERNAL_CALL_WorldToViewportPoint(Camera_Instance* self, Vector3* position, Vector3* result);
void INTERNAL_CALL_ViewportToWorldPoint(Camera_Instance* self, Vector3* position, Vector3* result);
void INTERNAL_CALL_ScreenToWorldPoint(Camera_Instance* self, Vector3* position, Vector3* result);
void INTERNAL_CALL_ScreenToViewportPoint(Camera_Instance* self, Vector3* position, Vector3* result);
// From the point's x and y; z is not read.
void INTERNAL_CALL_ScreenPointToRay(Camera_Instance* self, Vector3* position, Ray* result);
// The first enabled camera on an active object tagged "MainCamera", or null.
Camera_Instance* get_main();
Camera_Instance* get_current();
int32_t get_allCamerasCount();
// The on-screen cameras by depth, then the off-screen ones; the rest of the array is nulled.
int32_t GetAllCameras(ManagedArray* cameras);
void Render(Camera_Instance* self);
void RenderWithShader(Camera_Instance* self, Object_Instance* shader, ManagedString* replacementTag);
ManagedBool Internal_RenderToCubemap(Camera_Instance* self, Object_Instance* cubemap, int32_t faceMask);
void CopyFrom(Camera_Instance* self, Camera_Instance* other);
int32_t get_depthTextureMode(Camera_Instance* self);
void set_depthTextureMode(Camera_Instance* self, int32_t value);
// The mask is the camera's culling mask AND its event mask without layer 2; the argument is
// not consulted.
GameObject_Instance* INTERNAL_CALL_RaycastTry(Camera_Instance* self, Ray* ray, float distance, int32_t layerMask, int32_t queryTriggerInteraction);
GameObject_Instance* INTERNAL_CALL_RaycastTry2D(Camera_Instance* self, Ray* ray, float distance, int32_t layerMask);
void INTERNAL_CALL_CalculateObliqueMatrix(Camera_Instance* self, Vector4* clipPlane, Matrix4x4* result);
}
