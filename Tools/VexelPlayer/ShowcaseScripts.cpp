#include "Tools/VexelPlayer/ShowcaseScripts.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Transforms/Transform.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_CircleMover_Class;

    // transform.position, as the frame count gives it.
    void CircleMover_Update(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        StaticConstructorGuard(&Time_Class);
        const Vector3f position = CircleMoverPositionAt(VEXEL_ICALL(Time_get_frameCount)());
        Transform_Instance* transform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
        NullCheck(transform);
        Transform_set_position(transform, Vector3{position.x, position.y, position.z}, nullptr);
    }

    MethodRecord s_CircleMoverUpdate = MakeMethod<&CircleMover_Update>("Update");

    ManagedClassRecord s_BoneTurner_Class;

    // transform.localRotation: the turn about z.
    void BoneTurner_Start(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        const double half = double(Showcase::kBarBendDegrees) * M_PI / 360.0;
        Transform_Instance* transform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
        NullCheck(transform);
        Transform_set_localRotation(transform, Quaternion{0.0f, 0.0f, float(std::sin(half)), float(std::cos(half))}, nullptr);
    }

    MethodRecord s_BoneTurnerStart = MakeMethod<&BoneTurner_Start>("Start");
}

void DefineShowcaseScriptClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, s_CircleMover_Class, "Driven", "CircleMover", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_CircleMoverUpdate);
    ManagedClassBuilder(image, s_BoneTurner_Class, "Driven", "BoneTurner", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_BoneTurnerStart);
}
