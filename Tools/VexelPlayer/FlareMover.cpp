#include "Tools/VexelPlayer/FlareMover.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Transforms/Transform.h"
#include "Tools/ContentBuilder/LitSceneContent.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_FlareMover_Class;

    void FlareMover_Update(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        StaticConstructorGuard(&Time_Class);
        const Vector3f position = LitScene::FlareSourceAt(VEXEL_ICALL(Time_get_frameCount)());
        Transform_Instance* transform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
        NullCheck(transform);
        Transform_set_position(transform, Vector3{position.x, position.y, position.z}, nullptr);
    }

    MethodRecord s_Update = MakeMethod<&FlareMover_Update>("Update");
}

void DefineFlareMoverClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_FlareMover_Class, "Driven", "FlareMover", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_Update);
}
