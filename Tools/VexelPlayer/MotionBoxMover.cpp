#include "Tools/VexelPlayer/MotionBoxMover.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Transforms/Transform.h"
#include "Tools/ContentBuilder/EffectsMotionSceneContent.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_MotionBoxMover_Class;

    void MotionBoxMover_Update(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        StaticConstructorGuard(&Time_Class);
        const Vector3f position = EffectsMotionScene::MovingBoxAt(VEXEL_ICALL(Time_get_frameCount)());
        Transform_Instance* transform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
        NullCheck(transform);
        Transform_set_position(transform, Vector3{position.x, position.y, position.z}, nullptr);
    }

    MethodRecord s_Update = MakeMethod<&MotionBoxMover_Update>("Update");
}

void DefineMotionBoxMoverClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_MotionBoxMover_Class, "Driven", "MotionBoxMover", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_Update);
}
