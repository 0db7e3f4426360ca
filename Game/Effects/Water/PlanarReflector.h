// PlanarReflector: one planar reflection per rendering camera and frame, for every tile of a tiled
// water, rendered by one hidden reflection camera into a half-resolution texture that the shared
// water material samples.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Transforms/Transform.h"

struct PlanarReflector_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::LayerMask reflectionMask;
    ManagedBool reflectSkybox;
    VexelEngine::Color clearColor;
    ManagedString* reflectionSampler;
    float clipPlaneOffset;
    VexelEngine::Vector3 oldpos;
    VexelEngine::Camera_Instance* reflectionCamera;
    VexelEngine::Object_Instance* sharedMaterial;
    ManagedDictionary* renderedCameras;  // Dictionary<Camera, bool>, made on first use
};

// The reflection object's name: the reflector's game object name, this infix, the camera's name.
constexpr const char* kPlanarReflectionInfix = " Reflection for ";
constexpr int32_t kPlanarTextureHideFlags = 52;

extern ManagedClassRecord PlanarReflector_Class;

void PlanarReflector_WaterTileBeingRendered(PlanarReflector_Instance* self, VexelEngine::Transform_Instance* tile,
                                            VexelEngine::Camera_Instance* camera, const MethodRecord* method);
void PlanarReflector_RenderHelpCameras(PlanarReflector_Instance* self, VexelEngine::Camera_Instance* camera, const MethodRecord* method);
void PlanarReflector_LateUpdate(PlanarReflector_Instance* self, const MethodRecord* method);

void DefinePlanarReflectorClass(ManagedImage* image);
