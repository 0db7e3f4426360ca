// The least a craft prefab holds for the world controller to set its craft up and fly it: a
// character controller, the named model and camera-mount children, one speed step and the two bank
// effect slots. The maker is the caller's, so that its fixture owns every object made. The set-up
// asks the platform whether touches report pressure; outside a device nothing answers, so the
// answer is no.
#pragma once
#include <functional>
#include "Game/World/Craft/PlayerCraft.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Transforms/Transform.h"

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
    return craft;
}
