// ReflectiveWater: a water surface that, each time a camera is about to draw it, renders a
// mirrored view (and in the refractive mode an unmirrored view below the surface) through a pair
// of hidden cameras of that camera's own, hands the textures to its material and selects the water
// shader's variant through the global mode keywords.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Objects/Object.h"

// WaterMode: each mode includes the work of the lower ones.
enum WaterMode : int32_t
{
    kWaterSimple = 0,
    kWaterReflective = 1,
    kWaterRefractive = 2
};

struct ReflectiveWater_Instance : VexelEngine::MonoBehaviour_Instance
{
    int32_t waterMode;
    ManagedBool disablePixelLights;
    int32_t textureSize;
    float clipPlaneOffset;
    VexelEngine::LayerMask reflectLayers;
    VexelEngine::LayerMask refractLayers;
    ManagedDictionary* reflectionCameras;  // Dictionary<Camera, Camera>
    ManagedDictionary* refractionCameras;  // Dictionary<Camera, Camera>
    VexelEngine::Object_Instance* reflectionTexture;
    VexelEngine::Object_Instance* refractionTexture;
    int32_t hardwareWaterSupport;
    int32_t oldReflectionTextureSize;
    int32_t oldRefractionTextureSize;
};

struct ReflectiveWater_Statics
{
    ManagedBool insideWater;  // set while any surface renders its extra views
};

// Hidden cameras: hidden and not saved. Textures: not saved.
constexpr int32_t kWaterCameraHideFlags = 61;
constexpr int32_t kWaterTextureHideFlags = 52;
// Names: the prefix and the component's instance id, for a camera then the separator and the
// rendering camera's instance id.
constexpr const char* kWaterReflectionTextureName = "Water Reflection ";
constexpr const char* kWaterRefractionTextureName = "Water Refraction ";
constexpr const char* kWaterReflectionCameraName = "Water Reflection Camera ";
constexpr const char* kWaterRefractionCameraName = "Water Refraction Camera ";
constexpr const char* kWaterCameraSeparator = " for ";

extern ManagedClassRecord WaterMode_Class;
extern ManagedClassRecord ReflectiveWater_Class;

ReflectiveWater_Statics* ReflectiveWaterStatics();
void ReflectiveWater_OnWillRenderObject(ReflectiveWater_Instance* self, const MethodRecord* method);
void ReflectiveWater_Update(ReflectiveWater_Instance* self, const MethodRecord* method);
void ReflectiveWater_OnDisable(ReflectiveWater_Instance* self, const MethodRecord* method);
int32_t ReflectiveWater_GetWaterMode(ReflectiveWater_Instance* self, const MethodRecord* method);
int32_t ReflectiveWater_FindHardwareWaterSupport(ReflectiveWater_Instance* self, const MethodRecord* method);

void DefineReflectiveWaterClasses(ManagedImage* image);
