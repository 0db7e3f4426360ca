#include "Game/Menus/OptionScreens.h"
#include "Game/Core/MenuHub.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/WidgetKit/EventDelegate.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord OptionSliderScreen_Class;
ManagedClassRecord OptionToggleScreen_Class;

namespace
{
    void ShowValue(OptionSliderScreen_Instance* self, float value)
    {
        self->value = value;
        if (WidgetKit::Alive(self->valueLabel))
            UILabel_set_text(self->valueLabel, Single_ToString(&value, nullptr), nullptr);
    }

    // Opened as a screen: activated, stacked once, its handlers set afresh.
    void OpenAsScreen(MenuScreen_Instance* self)
    {
        MenuScreen_ShowBase(self, nullptr);
        if (MenuHub_GetTopScreen(nullptr, nullptr) == self)
            MenuScreen_SelectDefaultControl(self, nullptr);
        else
            MenuScreen_Push(self, nullptr);
    }

    void Hide(MenuScreen_Instance* self) { GameObject_SetActive(WidgetKit::GameObjectOf(self), 0, nullptr); }

    ManagedClassRecord* const s_Sender[] = {&GameObject_Class};
    MethodRecord s_SliderChanged = MakeMethod<&OptionSliderScreen_OnSliderChanged>("OnSliderChanged");
    MethodRecord s_SliderConfirm = WithParameterClasses(MakeMethod<&OptionSliderScreen_Confirm>("Confirm"), s_Sender);
    MethodRecord s_SliderCancel = WithParameterClasses(MakeMethod<&OptionSliderScreen_Cancel>("Cancel"), s_Sender);
    MethodRecord s_ToggleClicked = WithParameterClasses(MakeMethod<&OptionToggleScreen_OnToggleClicked>("OnToggleClicked"), s_Sender);
    MethodRecord s_ToggleConfirm = WithParameterClasses(MakeMethod<&OptionToggleScreen_Confirm>("Confirm"), s_Sender);
    MethodRecord s_ToggleCancel = WithParameterClasses(MakeMethod<&OptionToggleScreen_Cancel>("Cancel"), s_Sender);

    void SliderOpen(OptionSliderScreen_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        OpenAsScreen(self);
        MenuScreen_SetClick(self->okButton, self, &s_SliderConfirm);
        MenuScreen_SetClick(self->cancelButton, self, &s_SliderCancel);
        if (WidgetKit::Alive(self->valueSlider))
            EventDelegate_Add(nullptr, self->valueSlider->onChange, NewDelegate(&EventDelegateCallback_Class, self, &s_SliderChanged), 0, nullptr);
    }
    GameObject_Instance* SliderDefault(OptionSliderScreen_Instance* self, const MethodRecord*) { return NullCheck(self), self->okButton; }

    void ToggleCtor(OptionToggleScreen_Instance* self, const MethodRecord*)
    {
        MenuScreen_ctor(self, nullptr);
        self->chosen = WidgetKit::NewList(&::String_Class);
    }
    void ToggleOpen(OptionToggleScreen_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        OpenAsScreen(self);
        MenuScreen_SetClick(self->okButton, self, &s_ToggleConfirm);
        MenuScreen_SetClick(self->cancelButton, self, &s_ToggleCancel);
        MenuScreen_SetClick(self->toggleButton, self, &s_ToggleClicked);
    }
    GameObject_Instance* ToggleDefault(OptionToggleScreen_Instance* self, const MethodRecord*) { return NullCheck(self), self->okButton; }

    MethodRecord s_SliderCtor = MakeMethod<&MenuScreen_ctor>(".ctor");
    MethodRecord s_SliderOpen = MakeMethod<&SliderOpen>("Open", kMethodVirtual);
    MethodRecord s_SliderDefault = MakeMethod<&SliderDefault>("GetDefaultControl", kMethodVirtual, &GameObject_Class);
    MethodRecord s_ToggleCtor = MakeMethod<&ToggleCtor>(".ctor");
    MethodRecord s_ToggleOpen = MakeMethod<&ToggleOpen>("Open", kMethodVirtual);
    MethodRecord s_ToggleDefault = MakeMethod<&ToggleDefault>("GetDefaultControl", kMethodVirtual, &GameObject_Class);
    ManagedClassRecord* const s_ShowParams[] = {&::String_Class, &::Int32_Class, &FloatCallback_Class, &UiCallback_Class, &::Single_Class, &::Single_Class, &::Single_Class};
    MethodRecord s_SliderShow = WithParameterClasses(MakeMethod<&OptionSliderScreen_Show>("Show"), s_ShowParams);
}

void OptionSliderScreen_Show(OptionSliderScreen_Instance* self, ManagedString* title, int32_t steps, ManagedDelegate* onConfirm, ManagedDelegate* onCancel, float start,
                             float minimum, float maximum, const MethodRecord*)
{
    NullCheck(self);
    MenuScreen_Show(self);
    MenuSetActive(self->hiddenPartA, false);
    MenuSetActive(self->hiddenPartB, false);
    if (WidgetKit::Alive(self->titleLabel))
        UILabel_set_text(self->titleLabel, title, nullptr);
    // Keep the range first: the slider's change callback reads it.
    self->minValue = minimum;
    self->maxValue = maximum;
    const bool hasRange = maximum != minimum;
    if (WidgetKit::Alive(self->valueSlider))
    {
        // Equal bounds leave the slider where it is: there is no position to put the value at.
        if (hasRange)
            KitSlider_set_value(self->valueSlider, (start - minimum) / (maximum - minimum), nullptr);
        self->valueSlider->numberOfSteps = steps;
    }
    ShowValue(self, hasRange ? start : minimum);
    self->onConfirm = onConfirm;
    self->onCancel = onCancel;
}

void OptionSliderScreen_OnSliderChanged(OptionSliderScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    KitSlider_Instance* slider = KitSlider_get_current(nullptr, nullptr);
    if (slider == nullptr)
        slider = self->valueSlider;
    if (!WidgetKit::Alive(slider))
        return;
    float t = KitSlider_get_value(slider, nullptr);
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    ShowValue(self, self->minValue + (self->maxValue - self->minValue) * t);
}

void OptionSliderScreen_Confirm(OptionSliderScreen_Instance* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    Hide(self);
    if (self->onConfirm != nullptr)
        FloatCallback_Invoke(self->onConfirm, self->value, nullptr);
    MenuScreen_Close(self, nullptr);
}

void OptionSliderScreen_Cancel(OptionSliderScreen_Instance* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    Hide(self);
    if (self->onCancel != nullptr)
        UiCallback_Invoke(self->onCancel, nullptr);
    MenuScreen_Close(self, nullptr);
}

void OptionToggleScreen_OnToggleClicked(OptionToggleScreen_Instance* self, GameObject_Instance* clicked, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(clicked))
        return;
    auto* child = static_cast<Transform_Instance*>(Transform_Find(WidgetKit::TransformOf(clicked), Game::Text(kOptionToggleCaptionChild), nullptr));
    UILabel_Instance* label = child != nullptr ? WidgetKit::FindComponent<UILabel_Instance>(WidgetKit::GameObjectOf(child), &UILabel_Class) : nullptr;
    ManagedString* caption = label != nullptr ? UILabel_get_text(label, nullptr) : Game::Text("");
    auto* toggle = WidgetKit::FindComponent<KitToggle_Instance>(clicked, &KitToggle_Class);
    for (int32_t i = 0, count = List_get_Count(self->chosen); i < count; ++i)
        if (String_op_Equality(nullptr, List_get_Item<ManagedString*>(self->chosen, i), caption, nullptr) != 0)
        {
            List_RemoveAt<ManagedObjectHeader*>(self->chosen, i);
            if (toggle != nullptr)
                KitToggle_set_value(toggle, 0, nullptr);
            return;
        }
    List_Add<ManagedObjectHeader*>(self->chosen, caption);
    if (toggle != nullptr)
        KitToggle_set_value(toggle, 1, nullptr);
}

void OptionToggleScreen_Confirm(OptionToggleScreen_Instance* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Game::Log(kOptionToggleConfirmLog);
    Hide(self);
    if (self->onConfirm != nullptr)
        UiCallback_Invoke(self->onConfirm, nullptr);
}

void OptionToggleScreen_Cancel(OptionToggleScreen_Instance* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    Hide(self);
    if (self->onCancel != nullptr)
        UiCallback_Invoke(self->onCancel, nullptr);
}

void DefineOptionScreenClasses(ManagedImage* image)
{
    using S = OptionSliderScreen_Instance;
    ManagedClassBuilder(image, OptionSliderScreen_Class, "", "OptionSliderScreen", &MenuScreen_Class, sizeof(S))
        .Field("valueSlider", offsetof(S, valueSlider), kTypeClass, &KitSlider_Class)
        .Field("valueLabel", offsetof(S, valueLabel), kTypeClass, &UILabel_Class)
        .Field("titleLabel", offsetof(S, titleLabel), kTypeClass, &UILabel_Class)
        .Field("okButton", offsetof(S, okButton), kTypeClass, &GameObject_Class)
        .Field("cancelButton", offsetof(S, cancelButton), kTypeClass, &GameObject_Class)
        .Field("hiddenPartA", offsetof(S, hiddenPartA), kTypeClass, &GameObject_Class)
        .Field("hiddenPartB", offsetof(S, hiddenPartB), kTypeClass, &GameObject_Class)
        .Field("minValue", offsetof(S, minValue), kTypeR4, &::Single_Class)
        .Field("maxValue", offsetof(S, maxValue), kTypeR4, &::Single_Class)
        .Field("value", offsetof(S, value), kTypeR4, &::Single_Class)
        .Field("onConfirm", offsetof(S, onConfirm), kTypeClass, &FloatCallback_Class, kFieldAttrPrivate)
        .Field("onCancel", offsetof(S, onCancel), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .Method(s_SliderCtor)
        .Method(s_SliderShow)
        .Method(s_SliderChanged)
        .Method(s_SliderConfirm)
        .Method(s_SliderCancel)
        .Virtual(kSlotMenuScreenGetDefaultControl, s_SliderDefault)
        .Virtual(kSlotMenuScreenShow, s_SliderOpen);
    using T = OptionToggleScreen_Instance;
    ManagedClassBuilder(image, OptionToggleScreen_Class, "", "OptionToggleScreen", &MenuScreen_Class, sizeof(T))
        .Field("okButton", offsetof(T, okButton), kTypeClass, &GameObject_Class)
        .Field("cancelButton", offsetof(T, cancelButton), kTypeClass, &GameObject_Class)
        .Field("toggleButton", offsetof(T, toggleButton), kTypeClass, &GameObject_Class)
        .Field("onConfirm", offsetof(T, onConfirm), kTypeClass, &UiCallback_Class)
        .Field("onCancel", offsetof(T, onCancel), kTypeClass, &UiCallback_Class)
        .Field("chosen", offsetof(T, chosen), kTypeGenericInst, WidgetKit::ListClassOf(&::String_Class))
        .Method(s_ToggleCtor)
        .Method(s_ToggleClicked)
        .Method(s_ToggleConfirm)
        .Method(s_ToggleCancel)
        .Virtual(kSlotMenuScreenGetDefaultControl, s_ToggleDefault)
        .Virtual(kSlotMenuScreenShow, s_ToggleOpen);
}
