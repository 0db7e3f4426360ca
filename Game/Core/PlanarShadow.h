// PlanarShadow: a cheap shadow of one renderer on a flat ground plane. Build makes a hidden copy
// of the source renderer drawn with the shadow material (a skinned copy shares the source's bones,
// so it deforms with it); UpdateMatrix keeps the copy on the source's pose and publishes the
// projection that flattens world positions onto the plane along the light's rays, with the
// camera's two matrices and, on the copy's material, the plane's up vector. Refreshed ten times a
// second by a routine, and every frame as well when everyFrame is set.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Light.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Transforms/Transform.h"

constexpr const char* kPlanarShadowSuffix = "_PlanarShadow";
constexpr const char* kPlanarShadowMatrixName = "_PlanarShadowMatrix";
constexpr const char* kPlanarShadowCameraToWorldName = "_PlanarShadowCameraToWorld";
constexpr const char* kPlanarShadowWorldToCameraName = "_PlanarShadowWorldToCamera";
constexpr const char* kPlanarShadowPlaneName = "_PlanarShadowPlane";
constexpr const char* kPlanarShadowNoMaterialMessage = "PlanarShadow: the shadow copy has no material; the plane is not set.";
constexpr float kPlanarShadowRefreshSeconds = 0.1f;

struct PlanarShadow_Statics
{
    ManagedString* matrixName;
    ManagedString* cameraToWorldName;
    ManagedString* worldToCameraName;
    ManagedString* planeName;
};

struct PlanarShadow_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::Transform_Instance* plane;  // position: a point of the plane; up: its upward normal
    VexelEngine::Renderer_Instance* sourceRenderer;
    VexelEngine::Transform_Instance* sourceTransform;  // set by Build
    VexelEngine::GameObject_Instance* shadowObject;    // set by Build
    VexelEngine::Object_Instance* shadowMaterial;
    VexelEngine::Object_Instance* copyMaterial;  // set by Build
    VexelEngine::Light_Instance* light;
    VexelEngine::Camera_Instance* camera;
    ManagedBool everyFrame;
    VexelEngine::Matrix4x4 shadowMatrix;  // zero until a directional, spot or point light
    VexelEngine::Vector3 lightVector;     // direction (directional, spot) or position (point)
    VexelEngine::Vector3 planeNormal;     // minus the plane's up
    VexelEngine::Vector3 planePoint;
    float e;
    float dot;
    VexelEngine::WaitForSeconds_Instance* wait;  // made once, reused by every refresh
};

extern ManagedClassRecord PlanarShadow_Class;

void PlanarShadow_ctor(PlanarShadow_Instance* self, const MethodRecord* method);
void PlanarShadow_Start(PlanarShadow_Instance* self, const MethodRecord* method);
void PlanarShadow_Update(PlanarShadow_Instance* self, const MethodRecord* method);
void PlanarShadow_OnDestroy(PlanarShadow_Instance* self, const MethodRecord* method);
// A source of a type other than MeshRenderer or SkinnedMeshRenderer leaves the copy without a
// renderer (and so without a material).
void PlanarShadow_Build(PlanarShadow_Instance* self, const MethodRecord* method);
// Nothing without the copy or the light; a light of another type (area) keeps the last matrix. The
// camera is required.
void PlanarShadow_UpdateMatrix(PlanarShadow_Instance* self, const MethodRecord* method);
void PlanarShadow_SetVisible(PlanarShadow_Instance* self, ManagedBool visible, const MethodRecord* method);
ManagedBool PlanarShadow_get_hasShadow(PlanarShadow_Instance* self, const MethodRecord* method);

void DefinePlanarShadowClass(ManagedImage* image);
