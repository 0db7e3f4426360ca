#include "Game/Effects/Water/WaterTileComponents.h"
#include "Game/Effects/Water/WaterShaderNames.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Rendering/Material.h"

using namespace VexelEngine;

ManagedClassRecord WaterTileRenderer_Class;
ManagedClassRecord WaterSpecularLight_Class;

namespace
{
    template<class T>
    T* ComponentOf(Component_Instance* on, ManagedClassRecord& klass)
    {
        return static_cast<T*>(Component_GetComponent(on, TypeFromHandle(&klass), nullptr));
    }

    // The reflector and setup of the tile's parent, or of the tile itself when it has none.
    void WaterTileRenderer_AcquireComponents(WaterTileRenderer_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        auto* tile = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
        Transform_Instance* parent = Transform_get_parent(tile, nullptr);
        Component_Instance* owner = WidgetKit::Alive(parent) ? static_cast<Component_Instance*>(parent) : static_cast<Component_Instance*>(tile);
        if (!WidgetKit::Alive(self->reflection))
            self->reflection = ComponentOf<PlanarReflector_Instance>(owner, PlanarReflector_Class);
        if (!WidgetKit::Alive(self->waterSetup))
            self->waterSetup = ComponentOf<WaterMaterialSetup_Instance>(owner, WaterMaterialSetup_Class);
    }

    void WaterTileRenderer_Start(WaterTileRenderer_Instance* self, const MethodRecord*) { WaterTileRenderer_AcquireComponents(self, nullptr); }

    void WaterSpecularLight_Start(WaterSpecularLight_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->waterSetup = ComponentOf<WaterMaterialSetup_Instance>(self, WaterMaterialSetup_Class);
    }

    MethodRecord s_TileMethods[] = {
        MakeMethod<&WaterTileRenderer_Start>("Start"),
        MakeMethod<&WaterTileRenderer_AcquireComponents>("AcquireComponents"),
        MakeMethod<&WaterTileRenderer_OnWillRenderObject>("OnWillRenderObject"),
    };
    MethodRecord s_LightMethods[] = {
        MakeMethod<&WaterSpecularLight_Start>("Start"),
        MakeMethod<&WaterSpecularLight_Update>("Update"),
    };
}

void WaterTileRenderer_OnWillRenderObject(WaterTileRenderer_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Camera_Instance* camera = Camera_get_current(nullptr, nullptr);
    if (!WidgetKit::Alive(camera))
        return;
    auto* tile = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
    if (WidgetKit::Alive(self->reflection))
        PlanarReflector_WaterTileBeingRendered(self->reflection, tile, camera, nullptr);
    if (WidgetKit::Alive(self->waterSetup))
        WaterMaterialSetup_WaterTileBeingRendered(self->waterSetup, tile, camera, nullptr);
}

void WaterSpecularLight_Update(WaterSpecularLight_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->waterSetup))
        self->waterSetup = ComponentOf<WaterMaterialSetup_Instance>(self, WaterMaterialSetup_Class);
    if (!WidgetKit::Alive(self->specularLight) || !WidgetKit::Alive(self->waterSetup) || !WidgetKit::Alive(self->waterSetup->sharedMaterial))
        return;
    const Vector3 forward = Transform_get_forward(self->specularLight, nullptr);
    Material_SetVector_Name(self->waterSetup->sharedMaterial, Game::Text(kWaterSpecularDirection), Vector4{forward.x, forward.y, forward.z, 0.0f},
                            nullptr);
}

void DefineWaterTileComponentClasses(ManagedImage* image)
{
    using T = WaterTileRenderer_Instance;
    ManagedClassBuilder tile(image, WaterTileRenderer_Class, "", "WaterTileRenderer", &MonoBehaviour_Class, sizeof(T));
    tile.Field("reflection", offsetof(T, reflection), kTypeClass, &PlanarReflector_Class, kFieldAttrPublic)
        .Field("waterSetup", offsetof(T, waterSetup), kTypeClass, &WaterMaterialSetup_Class, kFieldAttrPublic);
    for (MethodRecord& method : s_TileMethods)
        tile.Method(method);
    using L = WaterSpecularLight_Instance;
    ManagedClassBuilder light(image, WaterSpecularLight_Class, "", "WaterSpecularLight", &MonoBehaviour_Class, sizeof(L));
    light.Field("specularLight", offsetof(L, specularLight), kTypeClass, &Transform_Class, kFieldAttrPublic)
        .Field("waterSetup", offsetof(L, waterSetup), kTypeClass, &WaterMaterialSetup_Class, kFieldAttrPublic);
    for (MethodRecord& method : s_LightMethods)
        light.Method(method);
}
