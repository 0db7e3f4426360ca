#include "Tools/VexelPlayer/CameraMover.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Transforms/Transform.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_CameraMover_Class;

    // transform.position, GetComponent<Camera>().fieldOfView and .backgroundColor, as the frame
    // count gives them.
    void CameraMover_Update(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        StaticConstructorGuard(&Time_Class);
        const CubeScene::CameraState state = CameraMoverStateAt(VEXEL_ICALL(Time_get_frameCount)());

        Transform_Instance* transform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
        NullCheck(transform);
        Transform_set_position(transform, Vector3{state.position.x, state.position.y, state.position.z}, nullptr);

        Camera_Instance* camera = static_cast<Camera_Instance*>(Component_GetComponent(self, TypeFromHandle(&Camera_Class), nullptr));
        NullCheck(camera);
        Camera_set_fieldOfView(camera, state.fieldOfView, nullptr);
        Camera_set_backgroundColor(camera, Color{state.background.r, state.background.g, state.background.b, state.background.a}, nullptr);
    }

    MethodRecord s_Update = MakeMethod<&CameraMover_Update>("Update");
}

void DefineCameraMoverClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_CameraMover_Class, "Driven", "CameraMover", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_Update);
}
