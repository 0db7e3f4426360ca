// The least a craft prefab holds for the world controller to set its craft up and fly it: a
// character controller, the named model and camera-mount children, one speed step and the two bank
// effect slots, and a power gauge (also the roll renderer) with a material the run's reset and power
// step write. The maker is the caller's, so that its fixture owns every object made; the gauges'
// native materials go with DestroyFlyableCraftMaterials. Outside a device nothing answers whether
// touches report pressure, so the answer is no.
#pragma once
#include <functional>
#include <vector>
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Transforms/Transform.h"

namespace CraftPrefabSupport
{
    // The gauges' native materials, until the fixture that made them lets them go.
    inline std::vector<::Object*>& GaugeMaterials()
    {
        static std::vector<::Object*> materials;
        return materials;
    }
}

inline void DestroyFlyableCraftMaterials()
{
    for (::Object* material : CraftPrefabSupport::GaugeMaterials())
        ::Object::DeleteObject(material);
    CraftPrefabSupport::GaugeMaterials().clear();
}

inline PlayerCraft_Instance* AddFlyableCraft(VexelEngine::GameObject_Instance* prefab, const std::function<VexelEngine::GameObject_Instance*(const char*)>& newObject)
{
    using namespace VexelEngine;
    RegisterInternalCallDouble<InternalCalls::Input_get_touchPressureSupported>(+[]() -> ManagedBool { return 0; });
    GameObject_AddComponent(prefab, TypeFromHandle(&CharacterController_Class), nullptr);
    GameObject_Instance* model = newObject(kCraftModelChildName);
    Transform_set_parent(WidgetKit::TransformOf(model), WidgetKit::TransformOf(prefab), nullptr);
    GameObject_Instance* mount = newObject(kCraftCameraMountName);
    Transform_set_parent(WidgetKit::TransformOf(mount), WidgetKit::TransformOf(prefab), nullptr);
    auto* craft = static_cast<PlayerCraft_Instance*>(GameObject_AddComponent(prefab, TypeFromHandle(&PlayerCraft_Class), nullptr));
    craft->model = WidgetKit::TransformOf(model);
    craft->speedCap = 5000.0f;
    craft->forwardAcceleration = 400.0f;
    auto* step = static_cast<SpeedStep_Instance*>(NewManagedObject(&SpeedStep_Class));
    step->speedFactor = 1.0f;
    craft->speedSteps = NewManagedArray(ArrayClassOf(&SpeedStep_Class), 1);
    ArrayStoreReference(craft->speedSteps, 0, step);
    craft->bankEffectsA = NewManagedArray(ArrayClassOf(&GameObject_Class), 2);
    GameObject_Instance* gauge = newObject("PowerGauge");
    Transform_set_parent(WidgetKit::TransformOf(gauge), WidgetKit::TransformOf(model), nullptr);
    craft->powerGauge = static_cast<Renderer_Instance*>(GameObject_AddComponent(gauge, TypeFromHandle(&MeshRenderer_Class), nullptr));
    craft->rollRenderer = craft->powerGauge;
    auto* material = static_cast<Vexel::Material*>(::Object::Produce(Vexel::Material::kClassID, 0, kMemBaseObject, kRegisterLocking));
    material->SetDefaultValues();
    CraftPrefabSupport::GaugeMaterials().push_back(material);
    Renderer_set_sharedMaterial(craft->powerGauge, reinterpret_cast<Object_Instance*>(GetManagedWrapper(material)), nullptr);
    return craft;
}
