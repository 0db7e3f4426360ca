// WaterMaterialSetup: the shared material of a tiled water, the water shader's quality (its
// maximum level of detail) and its soft edges against the scene's depth.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Transforms/Transform.h"

enum WaterQuality : int32_t
{
    kWaterQualityLow = 0,
    kWaterQualityMedium = 1,
    kWaterQualityHigh = 2
};

struct WaterMaterialSetup_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::Object_Instance* sharedMaterial;
    int32_t waterQuality;
    ManagedBool edgeBlend;
};

// The shader's maximum level of detail for each quality, low to high.
constexpr int32_t kWaterQualityLevels[] = {201, 301, 501};

extern ManagedClassRecord WaterQuality_Class;
extern ManagedClassRecord WaterMaterialSetup_Class;

void WaterMaterialSetup_UpdateShader(WaterMaterialSetup_Instance* self, const MethodRecord* method);
void WaterMaterialSetup_Update(WaterMaterialSetup_Instance* self, const MethodRecord* method);
void WaterMaterialSetup_WaterTileBeingRendered(WaterMaterialSetup_Instance* self, VexelEngine::Transform_Instance* tile,
                                               VexelEngine::Camera_Instance* camera, const MethodRecord* method);

void DefineWaterMaterialSetupClasses(ManagedImage* image);
