// The two small components of a tiled water: WaterTileRenderer, on each tile, tells the reflector
// and the material setup of its water which camera is about to draw it; WaterSpecularLight hands
// the direction of a light to the shared material.
#pragma once
#include "Game/Effects/Water/PlanarReflector.h"
#include "Game/Effects/Water/WaterMaterialSetup.h"

struct WaterTileRenderer_Instance : VexelEngine::MonoBehaviour_Instance
{
    PlanarReflector_Instance* reflection;
    WaterMaterialSetup_Instance* waterSetup;
};

struct WaterSpecularLight_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::Transform_Instance* specularLight;
    WaterMaterialSetup_Instance* waterSetup;
};

extern ManagedClassRecord WaterTileRenderer_Class;
extern ManagedClassRecord WaterSpecularLight_Class;

void WaterTileRenderer_OnWillRenderObject(WaterTileRenderer_Instance* self, const MethodRecord* method);
void WaterSpecularLight_Update(WaterSpecularLight_Instance* self, const MethodRecord* method);

void DefineWaterTileComponentClasses(ManagedImage* image);
