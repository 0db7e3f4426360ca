#include "Game/Menus/SwipePager.h"
#include "Game/Core/Input/ControlActions.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/MenuHub.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Input/Input.h"

using namespace VexelEngine;

ManagedClassRecord ISwipeDragHandler_Class;
ManagedClassRecord SwipePager_Class;

namespace
{
    MethodRecord s_Drag = MakeMethodWithoutCode("Drag", kMethodVirtual | kMethodAbstract, 1);
    MethodRecord s_Release = MakeMethodWithoutCode("Release", kMethodVirtual | kMethodAbstract, 1);
    MethodRecord s_Start = MakeMethod<&SwipePager_Start>("Start");
    MethodRecord s_Update = MakeMethod<&SwipePager_Update>("Update");

    void Page(MenuScreen_Instance* target, bool forward) { VirtualCall<void>(forward ? kSlotMenuScreenNextPage : kSlotMenuScreenPreviousPage, target); }

    void ForwardDrag(SwipePager_Instance* self, int32_t slot, Vector3 movement)
    {
        if (self->dragHandler != nullptr)
            InterfaceCall<void, Vector3>(&ISwipeDragHandler_Class, slot, self->dragHandler, movement);
    }
}

void SwipePager_Start(SwipePager_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->dragHandler = nullptr;
    if (!WidgetKit::Alive(self->target))
        return;
    // A screen without a handler still pages; a component found under the type must be one.
    Component_Instance* handler = GameObject_GetComponent(WidgetKit::GameObjectOf(self->target), TypeFromHandle(&ISwipeDragHandler_Class), nullptr);
    self->dragHandler = CastClass(handler, &ISwipeDragHandler_Class);
}

void SwipePager_Update(SwipePager_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MenuScreen_Instance* target = self->target;
    if (!WidgetKit::Alive(target) || MenuHub_GetTopScreen(nullptr, nullptr) != target)
        return;
    const float now = VEXEL_ICALL(Time_get_realtimeSinceStartup)();
    const Vector3 mouse = Input_get_mousePosition(nullptr, nullptr);
    if (Input_GetMouseButtonDown(nullptr, 0, nullptr) != 0)
        self->pressPosition = mouse;
    else if (Input_GetMouseButton(nullptr, 0, nullptr) != 0)
        ForwardDrag(self, kSwipeDragHandlerDrag, Vector3{mouse.x - self->pressPosition.x, 0.0f, mouse.z - self->pressPosition.z});
    else if (Input_GetMouseButtonUp(nullptr, 0, nullptr) != 0)
    {
        ForwardDrag(self, kSwipeDragHandlerRelease, Vector3{0.0f, 0.0f, 0.0f});
        const float dx = mouse.x - self->pressPosition.x;
        if (dx < -kSwipePageDistance)
            Page(target, true);
        else if (dx > kSwipePageDistance)
            Page(target, false);
    }

    const float axis = ControlsManager_GetAxis(nullptr, Game::Text(kControlSteerAxis), nullptr);
    if (axis >= -kSwipeAxisThreshold && axis <= kSwipeAxisThreshold)
        self->nextRepeatTime = now;
    else if (self->nextRepeatTime < now)
    {
        self->nextRepeatTime = now + kSwipeRepeatSeconds;
        Page(target, axis > kSwipeAxisThreshold);
    }
}

void DefineSwipePagerClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, ISwipeDragHandler_Class, "", "ISwipeDragHandler", nullptr, 0).Interface().Method(s_Drag).Method(s_Release);
    using T = SwipePager_Instance;
    ManagedClassBuilder(image, SwipePager_Class, "", "SwipePager", &MonoBehaviour_Class, sizeof(T))
        .Field("target", offsetof(T, target), kTypeClass, &MenuScreen_Class)
        .Field("dragHandler", offsetof(T, dragHandler), kTypeClass, &ISwipeDragHandler_Class, kFieldAttrPrivate)
        .Field("nextRepeatTime", offsetof(T, nextRepeatTime), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("pressPosition", offsetof(T, pressPosition), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Method(s_Start)
        .Method(s_Update);
}
