#include "Game/Core/OrbitCamera.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Menus/MenuScreen.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord OrbitCamera_Class;

namespace
{
    constexpr Vector3 kWorldUp{0.0f, 1.0f, 0.0f};

    float RealTime() { return VEXEL_ICALL(Time_get_realtimeSinceStartup)(); }

    Transform_Instance* OwnTransform(OrbitCamera_Instance* self)
    {
        if (!WidgetKit::Alive(self->self))
            self->self = WidgetKit::TransformOf(self);
        return self->self;
    }

    // Rotates the transform about the axis through the point, position and rotation alike.
    void RotateAround(Transform_Instance* transform, Vector3 point, Vector3 axis, float degrees)
    {
        const Quaternion turn = Quaternion_AngleAxis(nullptr, degrees, axis, nullptr);
        const Vector3 position = Transform_get_position(transform, nullptr);
        const Vector3 offset{position.x - point.x, position.y - point.y, position.z - point.z};
        const Vector3 turned = Quaternion_op_Multiply_Point(nullptr, turn, offset, nullptr);
        Transform_set_position(transform, Vector3{point.x + turned.x, point.y + turned.y, point.z + turned.z}, nullptr);
        Transform_set_rotation(transform, Quaternion_op_Multiply(nullptr, turn, Transform_get_rotation(transform, nullptr), nullptr), nullptr);
    }

    void SetMenusActive(bool active)
    {
        MenuHub_Instance* hub = MenuHubStatics()->instance;
        if (!WidgetKit::Alive(hub))
            return;
        MenuSetActive(MenuScreenObject(hub->runHud), active);
        MenuSetActive(MenuScreenObject(hub->pauseScreen), active);
    }

    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&OrbitCamera_Start>("Start"),
        MakeMethod<&OrbitCamera_Update>("Update"),
        MakeMethod<&OrbitCamera_OnEnable>("OnEnable"),
        MakeMethod<&OrbitCamera_OnDisable>("OnDisable"),
        WithParameterClasses(MakeMethod<&OrbitCamera_Dolly>("Dolly"), s_Float),
        WithParameterClasses(MakeMethod<&OrbitCamera_OrbitAroundUp>("OrbitAroundUp"), s_Float),
        WithParameterClasses(MakeMethod<&OrbitCamera_OrbitAroundRight>("OrbitAroundRight"), s_Float),
    };
}

void OrbitCamera_Start(OrbitCamera_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    OwnTransform(self);
    self->lastRealTime = RealTime();
}

void OrbitCamera_Update(OrbitCamera_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    const float now = RealTime();
    self->realFrameTime = now - self->lastRealTime;
    self->lastRealTime = now;
}

void OrbitCamera_OnEnable(OrbitCamera_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Transform_Instance* own = OwnTransform(self);
    self->savedPosition = Transform_get_localPosition(own, nullptr);
    self->savedRotation = Transform_get_localRotation(own, nullptr);
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    self->craft = WidgetKit::Alive(session) && WidgetKit::Alive(session->craft) ? WidgetKit::TransformOf(session->craft) : nullptr;
    if (self->craft != nullptr)
    {
        const Vector3 target = Transform_get_position(self->craft, nullptr);
        const Vector3 position = Transform_get_position(own, nullptr);
        const Vector3 direction{target.x - position.x, target.y - position.y, target.z - position.z};
        if (direction.x != 0.0f || direction.y != 0.0f || direction.z != 0.0f)
            Transform_set_rotation(own, Quaternion_LookRotation(nullptr, direction, kWorldUp, nullptr), nullptr);
    }
    SetMenusActive(false);
}

void OrbitCamera_OnDisable(OrbitCamera_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Transform_Instance* own = OwnTransform(self);
    Transform_set_localPosition(own, self->savedPosition, nullptr);
    Transform_set_localRotation(own, self->savedRotation, nullptr);
    SetMenusActive(true);
}

void OrbitCamera_Dolly(OrbitCamera_Instance* self, float x, const MethodRecord*)
{
    NullCheck(self);
    Transform_Instance* own = OwnTransform(self);
    const Vector3 forward = Transform_get_forward(own, nullptr);
    const float step = x * self->realFrameTime;
    const Vector3 position = Transform_get_position(own, nullptr);
    Transform_set_position(own, Vector3{position.x + forward.x * step, position.y + forward.y * step, position.z + forward.z * step}, nullptr);
}

void OrbitCamera_OrbitAroundUp(OrbitCamera_Instance* self, float x, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->craft))
        return;
    RotateAround(OwnTransform(self), Transform_get_position(self->craft, nullptr), kWorldUp, self->realFrameTime * x);
}

void OrbitCamera_OrbitAroundRight(OrbitCamera_Instance* self, float x, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->craft))
        return;
    Transform_Instance* own = OwnTransform(self);
    RotateAround(own, Transform_get_position(self->craft, nullptr), Transform_get_right(own, nullptr), self->realFrameTime * x);
}

void DefineOrbitCameraClass(ManagedImage* image)
{
    using T = OrbitCamera_Instance;
    ManagedClassBuilder builder(image, OrbitCamera_Class, "", "OrbitCamera", &MonoBehaviour_Class, sizeof(T));
    builder.Field("self", offsetof(T, self), kTypeClass, &Transform_Class, kFieldAttrPrivate)
        .Field("craft", offsetof(T, craft), kTypeClass, &Transform_Class, kFieldAttrPrivate)
        .Field("savedPosition", offsetof(T, savedPosition), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("savedRotation", offsetof(T, savedRotation), kTypeValueType, &Quaternion_Class, kFieldAttrPrivate)
        .Field("lastRealTime", offsetof(T, lastRealTime), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("realFrameTime", offsetof(T, realFrameTime), kTypeR4, &::Single_Class, kFieldAttrPrivate);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
