#include "Platform/WidgetKit/KitControls.h"
#include <algorithm>
#include <cmath>
#include "Platform/WidgetKit/EventDelegate.h"
#include "Platform/WidgetKit/UICamera.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Rendering/Camera.h"

ManagedClassRecord KitButton_Class;
ManagedClassRecord KitSlider_Class;
ManagedClassRecord KitToggle_Class;
ManagedClassRecord UIInput_Class;

using namespace VexelEngine;

namespace
{
    KitSlider_Statics* SliderStatics() { return WidgetKit::StaticsOf<KitSlider_Statics>(KitSlider_Class); }
    KitToggle_Statics* ToggleStatics() { return WidgetKit::StaticsOf<KitToggle_Statics>(KitToggle_Class); }
    UIInput_Statics* InputStatics() { return WidgetKit::StaticsOf<UIInput_Statics>(UIInput_Class); }

    // Runs a change list with the class's current control set to the control, restoring the
    // previous one afterwards, also when a callback raises.
    template<class Instance>
    struct CurrentScope
    {
        CurrentScope(Instance*& slot, Instance* control) : slot(slot), previous(slot) { slot = control; }
        ~CurrentScope() { slot = previous; }
        Instance*& slot;
        Instance* previous;
    };

    float SteppedValue(float raw, int32_t steps)
    {
        if (steps < 2)
            return raw;
        // nearbyint rounds halves to even in the default rounding mode.
        return std::nearbyint(raw * float(steps - 1)) / float(steps - 1);
    }

    KitWidget_Instance* ButtonWidget(KitButton_Instance* self)
    {
        GameObject_Instance* target = WidgetKit::Alive(self->tweenTarget) ? self->tweenTarget : WidgetKit::GameObjectOf(self);
        return WidgetKit::FindComponent<KitWidget_Instance>(target, &KitWidget_Class);
    }

    void KitButton_ctor(KitButton_Instance* self, const MethodRecord*)
    {
        VexelEngine::MonoBehaviour_ctor(self, nullptr);
        self->isEnabled = 1;
        self->defaultColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
        self->hoverColor = Color{0.88f, 0.94f, 1.0f, 1.0f};
        self->pressedColor = Color{0.72f, 0.72f, 0.72f, 1.0f};
        self->disabledColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
    }

    void KitButton_OnHover(KitButton_Instance* self, ManagedBool over, const MethodRecord*)
    {
        NullCheck(self);
        self->hovered = over;
        if (self->isEnabled != 0)
            KitButton_SetState(self, over != 0 ? kKitButtonHover : kKitButtonNormal, nullptr);
    }

    bool HasName(ManagedString* name) { return name != nullptr && name->length > 0; }

    void KitButton_OnPress(KitButton_Instance* self, ManagedBool pressed, const MethodRecord*)
    {
        NullCheck(self);
        if (self->isEnabled != 0)
            KitButton_SetState(self, pressed != 0 ? kKitButtonPressed : (self->hovered != 0 ? kKitButtonHover : kKitButtonNormal), nullptr);
    }

    // The selected control shows as hovered.
    void KitButton_OnSelect(KitButton_Instance* self, ManagedBool selected, const MethodRecord* method) { KitButton_OnHover(self, selected, method); }

    int32_t KitButton_get_state(KitButton_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->state;
    }

    void KitSlider_ctor(KitSlider_Instance* self, const MethodRecord*)
    {
        VexelEngine::MonoBehaviour_ctor(self, nullptr);
        self->onChange = NewEventDelegateList();
    }

    void KitSlider_Start(KitSlider_Instance* self, const MethodRecord*) { KitSlider_UpdateVisuals(self, nullptr); }

    // A touch that goes down on the slider, and every move of it until it comes up, sets the value
    // where the finger is along the track.
    void FollowTouch(KitSlider_Instance* self)
    {
        KitTouch_Instance* touch = UICameraStatics()->currentTouch;
        if (touch == nullptr || UICameraStatics()->inputBlocked != 0)
            return;
        const float value = KitSlider_ValueAtScreenPoint(self, touch->pos, nullptr);
        if (value >= 0.0f)
            KitSlider_set_value(self, value, nullptr);
    }

    void KitSlider_OnPress(KitSlider_Instance* self, ManagedBool pressed, const MethodRecord*)
    {
        NullCheck(self);
        if (pressed != 0)
            FollowTouch(self);
    }

    void KitSlider_OnDrag(KitSlider_Instance* self, Vector2, const MethodRecord*)
    {
        NullCheck(self);
        FollowTouch(self);
    }

    void KitToggle_ctor(KitToggle_Instance* self, const MethodRecord*)
    {
        VexelEngine::MonoBehaviour_ctor(self, nullptr);
        self->onChange = NewEventDelegateList();
    }

    // Switches the toggle without the group's refusal (a group switching its others off).
    void SetToggle(KitToggle_Instance* self, bool on)
    {
        if ((self->isActive != 0) == on)
            return;
        self->isActive = on ? 1 : 0;
        if (self->activeSprite != nullptr)
            KitWidget_set_alpha(self->activeSprite, on ? 1.0f : 0.0f, nullptr);
        if (WidgetKit::ActiveAndEnabled(self))
        {
            CurrentScope<KitToggle_Instance> scope(ToggleStatics()->current, self);
            EventDelegate_Execute_List(nullptr, self->onChange, nullptr);
        }
    }

    void KitToggle_OnClick(KitToggle_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (Behaviour_get_enabled(self, nullptr) != 0)
            KitToggle_set_value(self, KitToggle_get_value(self, nullptr) != 0 ? 0 : 1, nullptr);
    }

    KitToggle_Instance* KitToggle_get_current(void*, const MethodRecord*) { return ToggleStatics()->current; }

    void CloseKeyboard(UIInput_Instance* self)
    {
        TouchScreenKeyboard_Instance* keyboard = self->keyboard;
        self->keyboard = nullptr;
        if (keyboard != nullptr)
            TouchScreenKeyboard_set_active(keyboard, 0, nullptr);
    }

    // Losing the selection ends the edit: the keyboard closes and keeps no hold on the field.
    void UIInput_OnSelect(UIInput_Instance* self, ManagedBool selected, const MethodRecord*)
    {
        NullCheck(self);
        UIInput_Statics* statics = InputStatics();
        self->selected = selected != 0 ? 1 : 0;
        if (selected != 0)
            statics->selection = self;
        else
        {
            if (statics->selection == self)
                statics->selection = nullptr;
            CloseKeyboard(self);
        }
        UICameraStatics()->inputHasFocus = statics->selection != nullptr ? 1 : 0;
    }

    // A field hidden while edited (its box closed) gives the selection and the keyboard up.
    void UIInput_OnDisable(UIInput_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        // The object is inactive already, so the deselect notice would not reach the field.
        if (UICamera_get_selectedObject(nullptr, nullptr) == WidgetKit::GameObjectOf(self))
            UICamera_set_selectedObject(nullptr, nullptr, nullptr);
        UIInput_OnSelect(self, 0, nullptr);
    }

    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    ManagedClassRecord* const s_String[] = {&::String_Class};

    MethodRecord s_ButtonMethods[] = {
        MakeMethod<&KitButton_ctor>(".ctor"),
        MakeMethod<&KitButton_get_isEnabled>("get_isEnabled", 0, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&KitButton_set_isEnabled>("set_isEnabled"), s_Bool),
        MakeMethod<&KitButton_get_state>("get_state", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&KitButton_SetState>("SetState"), s_Int),
        WithParameterClasses(MakeMethod<&KitButton_OnHover>(WidgetKit::kHoverMessage), s_Bool),
        WithParameterClasses(MakeMethod<&KitButton_OnPress>(WidgetKit::kPressMessage), s_Bool),
        WithParameterClasses(MakeMethod<&KitButton_OnSelect>(WidgetKit::kSelectMessage), s_Bool),
    };
    ManagedClassRecord* const s_Vector2[] = {&Vector2_Class};
    MethodRecord s_SliderMethods[] = {
        MakeMethod<&KitSlider_ctor>(".ctor"),
        MakeMethod<&KitSlider_Start>("Start"),
        WithParameterClasses(MakeMethod<&KitSlider_OnPress>(WidgetKit::kPressMessage), s_Bool),
        WithParameterClasses(MakeMethod<&KitSlider_OnDrag>(WidgetKit::kDragMessage), s_Vector2),
        MakeMethod<&KitSlider_UpdateVisuals>("UpdateVisuals"),
        MakeMethod<&KitSlider_get_value>("get_value", 0, &::Single_Class),
        WithParameterClasses(MakeMethod<&KitSlider_set_value>("set_value"), s_Float),
        MakeMethod<&KitSlider_get_current>("get_current", kMethodStatic, &KitSlider_Class),
    };
    MethodRecord s_ToggleMethods[] = {
        MakeMethod<&KitToggle_ctor>(".ctor"),
        MakeMethod<&KitToggle_Start>("Start"),
        MakeMethod<&KitToggle_get_value>("get_value", 0, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&KitToggle_set_value>("set_value"), s_Bool),
        MakeMethod<&KitToggle_OnClick>(WidgetKit::kClickMessage),
        MakeMethod<&KitToggle_get_current>("get_current", kMethodStatic, &KitToggle_Class),
    };
    MethodRecord s_InputMethods[] = {
        MakeMethod<&UIInput_get_value>("get_value", 0, &::String_Class),
        WithParameterClasses(MakeMethod<&UIInput_set_value>("set_value"), s_String),
        MakeMethod<&UIInput_get_isSelected>("get_isSelected", 0, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&UIInput_OnSelect>(WidgetKit::kSelectMessage), s_Bool),
        MakeMethod<&UIInput_OnClick>(WidgetKit::kClickMessage),
        MakeMethod<&UIInput_Update>("Update"),
        MakeMethod<&UIInput_OnDisable>("OnDisable"),
    };
}

ManagedBool KitButton_get_isEnabled(KitButton_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->isEnabled != 0 && WidgetKit::ActiveAndEnabled(self) ? 1 : 0;
}

void KitButton_set_isEnabled(KitButton_Instance* self, ManagedBool value, const MethodRecord*)
{
    NullCheck(self);
    self->isEnabled = value != 0 ? 1 : 0;
    KitButton_SetState(self, value != 0 ? (self->hovered != 0 ? kKitButtonHover : kKitButtonNormal) : kKitButtonDisabled, nullptr);
}

void KitButton_SetState(KitButton_Instance* self, int32_t state, const MethodRecord*)
{
    NullCheck(self);
    self->state = state;
    if (KitWidget_Instance* widget = ButtonWidget(self))
    {
        const int32_t index = std::clamp(state, 0, 3);
        const Color colors[] = {self->defaultColor, self->hoverColor, self->pressedColor, self->disabledColor};
        KitWidget_set_color(widget, colors[index], nullptr);
        ManagedString* const sprites[] = {self->normalSprite, self->hoverSprite, self->pressedSprite, self->disabledSprite};
        if (auto* sprite = IsInst<KitSprite_Instance>(widget, &KitSprite_Class); sprite != nullptr && HasName(sprites[index]))
            KitSprite_set_spriteName(sprite, sprites[index], nullptr);
    }
}

float KitSlider_get_value(KitSlider_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return SteppedValue(self->rawValue, self->numberOfSteps);
}

void KitSlider_set_value(KitSlider_Instance* self, float value, const MethodRecord*)
{
    NullCheck(self);
    value = std::clamp(value, 0.0f, 1.0f);
    const float before = KitSlider_get_value(self, nullptr);
    self->rawValue = value;
    if (KitSlider_get_value(self, nullptr) == before)
        return;
    KitSlider_UpdateVisuals(self, nullptr);
    KitSlider_Statics* statics = SliderStatics();
    if (statics->current == nullptr && WidgetKit::ActiveAndEnabled(self))
    {
        CurrentScope<KitSlider_Instance> scope(statics->current, self);
        EventDelegate_Execute_List(nullptr, self->onChange, nullptr);
    }
}

KitSlider_Instance* KitSlider_get_current(void*, const MethodRecord*) { return SliderStatics()->current; }

void KitSlider_UpdateVisuals(KitSlider_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    const float value = KitSlider_get_value(self, nullptr);
    if (self->fullSize <= 0)
    {
        if (WidgetKit::Alive(self->foregroundWidget))
            KitWidget_MarkAsChanged(self->foregroundWidget, nullptr);
        return;
    }
    const float left = -0.5f * float(self->fullSize);
    if (WidgetKit::Alive(self->foregroundWidget))
    {
        // The fill keeps at least its minimum size; an empty one is hidden by its alpha.
        const int32_t width = int32_t(std::lround(value * float(self->fullSize)));
        KitWidget_set_width(self->foregroundWidget, std::max(width, kKitWidgetMinimumSize), nullptr);
        KitWidget_set_alpha(self->foregroundWidget, width >= kKitWidgetMinimumSize ? 1.0f : 0.0f, nullptr);
        Transform_Instance* fill = WidgetKit::TransformOf(WidgetKit::GameObjectOf(self->foregroundWidget));
        const Vector3 at = Transform_get_localPosition(fill, nullptr);
        Transform_set_localPosition(fill, Vector3{left + 0.5f * float(std::max(width, kKitWidgetMinimumSize)), at.y, at.z}, nullptr);
    }
    if (WidgetKit::Alive(self->thumb))
    {
        Transform_Instance* thumb = WidgetKit::TransformOf(WidgetKit::GameObjectOf(self->thumb));
        const Vector3 at = Transform_get_localPosition(thumb, nullptr);
        Transform_set_localPosition(thumb, Vector3{left + value * float(self->fullSize), at.y, at.z}, nullptr);
        KitWidget_MarkAsChanged(self->thumb, nullptr);
    }
}

float KitSlider_ValueAtScreenPoint(KitSlider_Instance* self, Vector2 point, const MethodRecord*)
{
    NullCheck(self);
    UICamera_Instance* handler = UICameraStatics()->eventHandler;
    auto* camera = WidgetKit::Alive(handler) ? WidgetKit::FindComponent<Camera_Instance>(WidgetKit::GameObjectOf(handler), &Camera_Class) : nullptr;
    if (self->fullSize <= 0 || camera == nullptr)
        return -1.0f;
    // The ray meets the slider's plane (its local z = 0) where its local z crosses 0.
    Transform_Instance* transform = WidgetKit::TransformOf(WidgetKit::GameObjectOf(self));
    const Ray ray = Camera_ScreenPointToRay(camera, Vector3{point.x, point.y, 0.0f}, nullptr);
    const Vector3 origin = Transform_InverseTransformPoint(transform, ray.origin, nullptr);
    const Vector3 far = Transform_InverseTransformPoint(
        transform, Vector3{ray.origin.x + ray.direction.x, ray.origin.y + ray.direction.y, ray.origin.z + ray.direction.z}, nullptr);
    const float dz = far.z - origin.z;
    if (std::fabs(dz) < 1e-6f)
        return -1.0f;
    const float t = -origin.z / dz;
    const float x = origin.x + t * (far.x - origin.x);
    return std::clamp(x / float(self->fullSize) + 0.5f, 0.0f, 1.0f);
}

void KitSlider_Nudge(KitSlider_Instance* self, int32_t direction, const MethodRecord*)
{
    NullCheck(self);
    const float step = self->numberOfSteps >= 2 ? 1.0f / float(self->numberOfSteps - 1) : 0.1f;
    KitSlider_set_value(self, KitSlider_get_value(self, nullptr) + (direction > 0 ? step : -step), nullptr);
}

ManagedBool KitToggle_get_value(KitToggle_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->started != 0 ? self->isActive : self->startsActive;
}

void KitToggle_set_value(KitToggle_Instance* self, ManagedBool value, const MethodRecord*)
{
    NullCheck(self);
    if (self->started == 0)
    {
        self->startsActive = value != 0 ? 1 : 0;
        return;
    }
    const bool on = value != 0;
    if (!on && self->group != 0 && self->optionCanBeNone == 0)
        return;
    if (on && self->group != 0)
    {
        ManagedList* list = ToggleStatics()->list;
        WidgetKit::RegistryPrune(list);
        for (int32_t i = 0, count = list != nullptr ? List_get_Count(list) : 0; i < count; ++i)
        {
            auto* other = static_cast<KitToggle_Instance*>(List_get_Item<ManagedObjectHeader*>(list, i));
            if (other != self && other->group == self->group)
                SetToggle(other, false);
        }
    }
    SetToggle(self, on);
}

void KitToggle_Start(KitToggle_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->started != 0)
        return;
    self->started = 1;
    WidgetKit::RegistryAdd(ToggleStatics()->list, self);
    // The start state shows without running the change list; a grouped toggle that starts on
    // switches the others of its group off.
    self->isActive = self->startsActive;
    if (self->activeSprite != nullptr)
        KitWidget_set_alpha(self->activeSprite, self->isActive != 0 ? 1.0f : 0.0f, nullptr);
    if (self->isActive != 0 && self->group != 0)
    {
        self->isActive = 0;
        KitToggle_set_value(self, 1, nullptr);
    }
}

ManagedString* UIInput_get_value(UIInput_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->value != nullptr ? self->value : StringFromUtf8("");
}

void UIInput_set_value(UIInput_Instance* self, ManagedString* value, const MethodRecord*)
{
    NullCheck(self);
    if (value != nullptr && self->characterLimit > 0 && value->length > self->characterLimit)
        value = StringFromUtf16(value->chars, self->characterLimit);
    self->value = value;
    if (self->label != nullptr)
        UILabel_set_text(self->label, UIInput_get_value(self, nullptr), nullptr);
}

ManagedBool UIInput_get_isSelected(UIInput_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->selected;
}

void UIInput_OnClick(UIInput_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    UICamera_set_selectedObject(nullptr, WidgetKit::GameObjectOf(self), nullptr);
    // The selection hook may have chosen another control.
    if (self->selected == 0 || self->keyboard != nullptr)
        return;
    self->keyboard = TouchScreenKeyboard_Open(nullptr, UIInput_get_value(self, nullptr), 0, 1, 0, 0, nullptr);
}

void UIInput_Update(UIInput_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    TouchScreenKeyboard_Instance* keyboard = self->keyboard;
    if (keyboard == nullptr || self->selected == 0)
        return;
    ManagedString* typed = TouchScreenKeyboard_get_text(keyboard, nullptr);
    if (String_op_Equality(nullptr, typed, UIInput_get_value(self, nullptr), nullptr) == 0)
        UIInput_set_value(self, typed, nullptr);
    if (TouchScreenKeyboard_get_done(keyboard, nullptr) == 0)
        return;
    if (UICamera_get_selectedObject(nullptr, nullptr) == WidgetKit::GameObjectOf(self))
        UICamera_set_selectedObject(nullptr, nullptr, nullptr);
    else
        UIInput_OnSelect(self, 0, nullptr);
}

void DefineKitControlClasses(ManagedImage* image)
{
    ManagedClassBuilder button(image, KitButton_Class, "", "KitButton", &MonoBehaviour_Class, sizeof(KitButton_Instance));
    button.Field("tweenTarget", offsetof(KitButton_Instance, tweenTarget), kTypeClass, &GameObject_Class)
        .Field("defaultColor", offsetof(KitButton_Instance, defaultColor), kTypeValueType, &Color_Class)
        .Field("hoverColor", offsetof(KitButton_Instance, hoverColor), kTypeValueType, &Color_Class)
        .Field("pressedColor", offsetof(KitButton_Instance, pressedColor), kTypeValueType, &Color_Class)
        .Field("disabledColor", offsetof(KitButton_Instance, disabledColor), kTypeValueType, &Color_Class)
        .Field("state", offsetof(KitButton_Instance, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("isEnabled", offsetof(KitButton_Instance, isEnabled), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("hovered", offsetof(KitButton_Instance, hovered), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("normalSprite", offsetof(KitButton_Instance, normalSprite), kTypeString, &::String_Class)
        .Field("hoverSprite", offsetof(KitButton_Instance, hoverSprite), kTypeString, &::String_Class)
        .Field("pressedSprite", offsetof(KitButton_Instance, pressedSprite), kTypeString, &::String_Class)
        .Field("disabledSprite", offsetof(KitButton_Instance, disabledSprite), kTypeString, &::String_Class);
    for (MethodRecord& method : s_ButtonMethods)
        button.Method(method);
    ManagedClassBuilder slider(image, KitSlider_Class, "", "KitSlider", &MonoBehaviour_Class, sizeof(KitSlider_Instance));
    slider.Field("rawValue", offsetof(KitSlider_Instance, rawValue), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("numberOfSteps", offsetof(KitSlider_Instance, numberOfSteps), kTypeI4, &::Int32_Class)
        .Field("foregroundWidget", offsetof(KitSlider_Instance, foregroundWidget), kTypeClass, &KitWidget_Class)
        .Field("onChange", offsetof(KitSlider_Instance, onChange), kTypeGenericInst, EventDelegateListClass())
        .Field("thumb", offsetof(KitSlider_Instance, thumb), kTypeClass, &KitWidget_Class)
        .Field("fullSize", offsetof(KitSlider_Instance, fullSize), kTypeI4, &::Int32_Class)
        .StaticField("current", offsetof(KitSlider_Statics, current), kTypeClass, &KitSlider_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(KitSlider_Statics));
    for (MethodRecord& method : s_SliderMethods)
        slider.Method(method);
    ManagedClassBuilder toggle(image, KitToggle_Class, "", "KitToggle", &MonoBehaviour_Class, sizeof(KitToggle_Instance));
    toggle.Field("group", offsetof(KitToggle_Instance, group), kTypeI4, &::Int32_Class)
        .Field("startsActive", offsetof(KitToggle_Instance, startsActive), kTypeBoolean, &::Boolean_Class)
        .Field("optionCanBeNone", offsetof(KitToggle_Instance, optionCanBeNone), kTypeBoolean, &::Boolean_Class)
        .Field("started", offsetof(KitToggle_Instance, started), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("isActive", offsetof(KitToggle_Instance, isActive), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("activeSprite", offsetof(KitToggle_Instance, activeSprite), kTypeClass, &KitWidget_Class)
        .Field("onChange", offsetof(KitToggle_Instance, onChange), kTypeGenericInst, EventDelegateListClass())
        .StaticField("current", offsetof(KitToggle_Statics, current), kTypeClass, &KitToggle_Class, kFieldAttrPrivate)
        .StaticField("list", offsetof(KitToggle_Statics, list), kTypeGenericInst, WidgetKit::ListClassOf(&::Object_Class), kFieldAttrPrivate)
        .StaticSize(sizeof(KitToggle_Statics));
    for (MethodRecord& method : s_ToggleMethods)
        toggle.Method(method);
    ManagedClassBuilder input(image, UIInput_Class, "", "UIInput", &MonoBehaviour_Class, sizeof(UIInput_Instance));
    input.Field("value", offsetof(UIInput_Instance, value), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("characterLimit", offsetof(UIInput_Instance, characterLimit), kTypeI4, &::Int32_Class)
        .Field("label", offsetof(UIInput_Instance, label), kTypeClass, &UILabel_Class)
        .Field("keyboard", offsetof(UIInput_Instance, keyboard), kTypeClass, &TouchScreenKeyboard_Class, kFieldAttrPrivate)
        .Field("selected", offsetof(UIInput_Instance, selected), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticField("selection", offsetof(UIInput_Statics, selection), kTypeClass, &UIInput_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(UIInput_Statics));
    for (MethodRecord& method : s_InputMethods)
        input.Method(method);
}
