// The water's support classes: WaterDisplacementSwitch turns the water shaders' vertex
// displacement on while it is enabled through a global keyword pair; WaterDisplaceMarker marks a
// displaced water and does nothing; WaterMeshContainer keeps a mesh with editable copies of its
// positions and normals.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Rendering/Renderer.h"

struct WaterMeshContainer_Instance : ManagedObjectHeader
{
    VexelEngine::Mesh_Instance* mesh;
    ManagedArray* vertices;  // Vector3[]
    ManagedArray* normals;   // Vector3[]
};

extern ManagedClassRecord WaterDisplacementSwitch_Class;
extern ManagedClassRecord WaterDisplaceMarker_Class;
extern ManagedClassRecord WaterMeshContainer_Class;

void WaterDisplacementSwitch_Awake(VexelEngine::MonoBehaviour_Instance* self, const MethodRecord* method);
void WaterDisplacementSwitch_OnEnable(VexelEngine::MonoBehaviour_Instance* self, const MethodRecord* method);
void WaterDisplacementSwitch_OnDisable(VexelEngine::MonoBehaviour_Instance* self, const MethodRecord* method);
void WaterMeshContainer_ctor(WaterMeshContainer_Instance* self, VexelEngine::Mesh_Instance* mesh, const MethodRecord* method);
void WaterMeshContainer_Update(WaterMeshContainer_Instance* self, const MethodRecord* method);

void DefineWaterSupportClasses(ManagedImage* image);
