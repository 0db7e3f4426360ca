#include "Game/Core/MenuRelays.h"
#include "Game/Core/Input/InputBinder.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ScreenController.h"
#include "Game/Menus/MenuScreen.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Input/Input.h"

using namespace VexelEngine;

ManagedClassRecord SelectionRedirect_Class;
ManagedClassRecord ButtonKeyRelay_Class;

namespace
{
    ButtonKeyRelay_Statics* Guarded()
    {
        StaticConstructorGuard(&ButtonKeyRelay_Class);
        return ButtonKeyRelayStatics();
    }

    void ButtonKeyRelay_cctor(void*, const MethodRecord*) { ButtonKeyRelayStatics()->lastRelayFrame = -1; }

    void SelectionRedirect_ctor(SelectionRedirect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        MonoBehaviour_ctor(self, nullptr);
    }

    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    MethodRecord s_RedirectCtor = MakeMethod<&SelectionRedirect_ctor>(".ctor");
    MethodRecord s_OnSelect = WithParameterClasses(MakeMethod<&SelectionRedirect_OnSelect>(WidgetKit::kSelectMessage), s_Bool);
    MethodRecord s_RelayCctor = MakeMethod<&ButtonKeyRelay_cctor>(".cctor", kMethodStatic);
    MethodRecord s_RelayCtor = MakeMethod<&ButtonKeyRelay_ctor>(".ctor");
    MethodRecord s_RelayMethods[] = {
        MakeMethod<&ButtonKeyRelay_FindOwnerScreen>("Start"),
        MakeMethod<&ButtonKeyRelay_Update>("Update"),
    };
}

ButtonKeyRelay_Statics* ButtonKeyRelayStatics() { return WidgetKit::StaticsOf<ButtonKeyRelay_Statics>(ButtonKeyRelay_Class); }
void ResetButtonKeyRelayStatics() { Guarded()->lastRelayFrame = -1; }

void SelectionRedirect_OnSelect(SelectionRedirect_Instance* self, ManagedBool selected, const MethodRecord*)
{
    NullCheck(self);
    if (selected == 0 || self->targets == nullptr)
        return;
    for (int32_t i = 0; i < int32_t(self->targets->GetLength()); ++i)
    {
        auto* target = ArrayElement<Component_Instance*>(self->targets, i);
        if (WidgetKit::Alive(target) && GameObject_get_activeInHierarchy(WidgetKit::GameObjectOf(target), nullptr) != 0)
        {
            MenuHub_SelectObject(nullptr, WidgetKit::GameObjectOf(target), nullptr);
            return;
        }
    }
}

void ButtonKeyRelay_ctor(ButtonKeyRelay_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_ctor(self, nullptr);
    self->bindingName = Game::Text(kScreenBackBinding);
    self->keyCode = kButtonKeyRelayDefaultKey;
}

void ButtonKeyRelay_FindOwnerScreen(ButtonKeyRelay_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->ownerScreen))
        return;
    for (Transform_Instance* at = Transform_get_parent(WidgetKit::TransformOf(self), nullptr); WidgetKit::Alive(at); at = Transform_get_parent(at, nullptr))
        if (auto* screen = WidgetKit::FindComponent<MenuScreen_Instance>(WidgetKit::GameObjectOf(at), &MenuScreen_Class))
        {
            self->ownerScreen = screen;
            return;
        }
}

void ButtonKeyRelay_Update(ButtonKeyRelay_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    StaticConstructorGuard(&UICamera_Class);
    UICamera_Statics* kit = UICameraStatics();
    if (self->bindingName == nullptr || self->bindingName->length == 0 || kit->inputBlocked != 0 || !WidgetKit::Alive(self->ownerScreen) ||
        MenuHub_GetTopScreen(nullptr, nullptr) != self->ownerScreen)
        return;
    ButtonKeyRelay_Statics* statics = Guarded();
    const int32_t frame = VEXEL_ICALL(Time_get_frameCount)();
    if (statics->lastRelayFrame == frame || kit->inputHasFocus != 0)
        return;
    const bool down = InputBinder_GetButtonDown(nullptr, self->bindingName, nullptr) != 0 || Input_GetKeyDown(nullptr, self->keyCode, nullptr) != 0;
    const bool up = InputBinder_GetButtonUp(nullptr, self->bindingName, nullptr) != 0 || Input_GetKeyUp(nullptr, self->keyCode, nullptr) != 0;
    // Only a frame that relays a press takes the controller scheme: switching every frame would
    // turn a touch player's menus to the controller's highlight while the screen is in front.
    if (!down && !up)
        return;
    kit->currentTouch = kit->controllerTouch;
    kit->controlScheme = kKitSchemeController;
    GameObject_Instance* own = WidgetKit::GameObjectOf(self);
    ManagedString* press = Game::Text(WidgetKit::kPressMessage);
    if (down)
    {
        ManagedBool pressed = 1;
        UICamera_Notify(nullptr, own, press, BoxValue(&::Boolean_Class, &pressed), nullptr);
        statics->lastRelayFrame = frame;
    }
    if (up)
    {
        ManagedBool released = 0;
        UICamera_Notify(nullptr, own, press, BoxValue(&::Boolean_Class, &released), nullptr);
        UICamera_Notify(nullptr, own, Game::Text(WidgetKit::kClickMessage), nullptr, nullptr);
        statics->lastRelayFrame = frame;
    }
    kit->currentTouch = nullptr;
}

void DefineMenuRelayClasses(ManagedImage* image)
{
    {
        using T = SelectionRedirect_Instance;
        ManagedClassBuilder(image, SelectionRedirect_Class, "", "SelectionRedirect", &MonoBehaviour_Class, sizeof(T))
            .Field("targets", offsetof(T, targets), kTypeSzArray, ArrayClassOf(&Component_Class))
            .Method(s_RedirectCtor)
            .Method(s_OnSelect);
    }
    using T = ButtonKeyRelay_Instance;
    using S = ButtonKeyRelay_Statics;
    ManagedClassBuilder builder(image, ButtonKeyRelay_Class, "", "ButtonKeyRelay", &MonoBehaviour_Class, sizeof(T));
    builder.Field("bindingName", offsetof(T, bindingName), kTypeString, &::String_Class)
        .Field("keyCode", offsetof(T, keyCode), kTypeI4, &::Int32_Class)
        .Field("ownerScreen", offsetof(T, ownerScreen), kTypeClass, &MenuScreen_Class)
        .StaticField("lastRelayFrame", offsetof(S, lastRelayFrame), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_RelayCctor)
        .Method(s_RelayCtor);
    for (MethodRecord& method : s_RelayMethods)
        builder.Method(method);
}
