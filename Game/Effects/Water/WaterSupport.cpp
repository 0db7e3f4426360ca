#include "Game/Effects/Water/WaterSupport.h"
#include "Game/Effects/Water/WaterMaterialSetup.h"
#include "Game/Effects/Water/WaterShaderNames.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/ComponentAttributes.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/Shader.h"

using namespace VexelEngine;

ManagedClassRecord WaterDisplacementSwitch_Class;
ManagedClassRecord WaterDisplaceMarker_Class;
ManagedClassRecord WaterMeshContainer_Class;

namespace
{
    MethodRecord s_SwitchMethods[] = {
        MakeMethod<&WaterDisplacementSwitch_Awake>("Awake"),
        MakeMethod<&WaterDisplacementSwitch_OnEnable>("OnEnable"),
        MakeMethod<&WaterDisplacementSwitch_OnDisable>("OnDisable"),
    };
    MethodRecord s_ContainerMethods[] = {
        MakeMethod<&WaterMeshContainer_ctor>(".ctor"),
        MakeMethod<&WaterMeshContainer_Update>("Update"),
    };

    void DeclareWaterComponent(ManagedClassBuilder& builder)
    {
        builder.Attribute(&EditModeExecutionAttribute_Class).Attribute(&RequiredComponentsAttribute_Class, {AttributeType(&WaterMaterialSetup_Class)});
    }
}

void WaterDisplacementSwitch_Awake(MonoBehaviour_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (Behaviour_get_enabled(self, nullptr) != 0)
        WaterDisplacementSwitch_OnEnable(self, nullptr);
    else
        WaterDisplacementSwitch_OnDisable(self, nullptr);
}

void WaterDisplacementSwitch_OnEnable(MonoBehaviour_Instance*, const MethodRecord*)
{
    Shader_EnableKeyword(nullptr, Game::Text(kWaterDisplaceOnKeyword), nullptr);
    Shader_DisableKeyword(nullptr, Game::Text(kWaterDisplaceOffKeyword), nullptr);
}

void WaterDisplacementSwitch_OnDisable(MonoBehaviour_Instance*, const MethodRecord*)
{
    Shader_EnableKeyword(nullptr, Game::Text(kWaterDisplaceOffKeyword), nullptr);
    Shader_DisableKeyword(nullptr, Game::Text(kWaterDisplaceOnKeyword), nullptr);
}

void WaterMeshContainer_ctor(WaterMeshContainer_Instance* self, Mesh_Instance* mesh, const MethodRecord*)
{
    NullCheck(self);
    self->mesh = mesh;
    self->vertices = Mesh_get_vertices(mesh, nullptr);
    self->normals = Mesh_get_normals(mesh, nullptr);
}

void WaterMeshContainer_Update(WaterMeshContainer_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Mesh_set_vertices(self->mesh, self->vertices, nullptr);
    Mesh_set_normals(self->mesh, self->normals, nullptr);
}

void DefineWaterSupportClasses(ManagedImage* image)
{
    ManagedClassBuilder displacement(image, WaterDisplacementSwitch_Class, "", "WaterDisplacementSwitch", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance));
    for (MethodRecord& method : s_SwitchMethods)
        displacement.Method(method);
    DeclareWaterComponent(displacement);
    ManagedClassBuilder marker(image, WaterDisplaceMarker_Class, "", "WaterDisplaceMarker", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance));
    DeclareWaterComponent(marker);
    using C = WaterMeshContainer_Instance;
    ManagedClassBuilder container(image, WaterMeshContainer_Class, "", "WaterMeshContainer", &::Object_Class, sizeof(C));
    container.Field("mesh", offsetof(C, mesh), kTypeClass, &Mesh_Class, kFieldAttrPublic)
        .Field("vertices", offsetof(C, vertices), kTypeSzArray, ArrayClassOf(&Vector3_Class), kFieldAttrPublic)
        .Field("normals", offsetof(C, normals), kTypeSzArray, ArrayClassOf(&Vector3_Class), kFieldAttrPublic);
    for (MethodRecord& method : s_ContainerMethods)
        container.Method(method);
}
