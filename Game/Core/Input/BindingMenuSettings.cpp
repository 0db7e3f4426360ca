#include "Game/Core/Input/BindingMenuSettings.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIScrollView.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/IMGUI/GUIStyleState.h"
#include "ScriptApi/Input/Input.h"

using namespace VexelEngine;

ManagedClassRecord BindingMenuSettings_Class;

namespace
{
    BindingMenuSettings_Statics* Guarded()
    {
        StaticConstructorGuard(&BindingMenuSettings_Class);
        return BindingMenuSettingsStatics();
    }

    void BindingMenuSettings_cctor(void*, const MethodRecord*)
    {
        BindingMenuSettings_Statics* s = BindingMenuSettingsStatics();
        s->page0Allowed = s->bindingPageAllowed = s->page2Allowed = 0;
        s->skin = nullptr;
        s->page0Shown = s->bindingPageShown = s->page2Shown = 0;
        s->tint = Color{0.0f, 0.0f, 0.0f, 0.0f};
        s->maxWindowSize = Vector2{kBindingMenuDefaultWidth, kBindingMenuDefaultHeight};
        s->dropDownScroll = Vector2{0.0f, 0.0f};
        s->toggled = nullptr;
    }

    void Show(ManagedBool page0, ManagedBool binding, ManagedBool page2)
    {
        BindingMenuSettings_Statics* s = Guarded();
        s->page0Shown = page0;
        s->bindingPageShown = binding;
        s->page2Shown = page2;
    }

    void SetTextColour(GUIStyle_Instance* style, Color colour)
    {
        if (style != nullptr)
            GUIStyleState_set_textColor(GUIStyle_get_normal(style, nullptr), colour, nullptr);
    }

    GUIStyle_Instance* CustomStyle(ManagedArray* styles, int32_t index) { return ArrayElement<GUIStyle_Instance*>(styles, index); }

    GUIStyle_Instance* StyleNamed(const char* name) { return GUIStyle_op_Implicit(nullptr, Game::Text(name), nullptr); }

    bool Inside(const Rect& r, Vector2 p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_TwoFloats[] = {&::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_FourFloats[] = {&::Single_Class, &::Single_Class, &::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_Handler[] = {&UiCallback_Class};
    ManagedClassRecord* const s_DropDown[] = {&::Array_Class, &::Int32_Class, &::Boolean_Class, &::Int32_Class, &Rect_Class};
    MethodRecord s_Cctor = MakeMethod<&BindingMenuSettings_cctor>(".cctor", kStatic);
    MethodRecord s_Methods[] = {
        MakeMethod<&BindingMenuSettings_GetMaxWindowSize>("GetMaxWindowSize", kStatic, &Vector2_Class),
        WithParameterClasses(MakeMethod<&BindingMenuSettings_SetMaxWindowSize>("SetMaxWindowSize", kStatic), s_TwoFloats),
        MakeMethod<&BindingMenuSettings_GetColor>("GetColor", kStatic, &Color_Class),
        WithParameterClasses(MakeMethod<&BindingMenuSettings_SetColor>("SetColor", kStatic), s_FourFloats),
        MakeMethod<&BindingMenuSettings_TakeGuiColor>("TakeGuiColor", kStatic),
        MakeMethod<&BindingMenuSettings_ApplyColors>("ApplyColors", kStatic),
        MakeMethod<&BindingMenuSettings_IsPage0Shown>("IsPage0Shown", kStatic, &::Boolean_Class),
        MakeMethod<&BindingMenuSettings_IsBindingPageShown>("IsBindingPageShown", kStatic, &::Boolean_Class),
        MakeMethod<&BindingMenuSettings_IsPage2Shown>("IsPage2Shown", kStatic, &::Boolean_Class),
        MakeMethod<&BindingMenuSettings_IsAnyPageShown>("IsAnyPageShown", kStatic, &::Boolean_Class),
        MakeMethod<&BindingMenuSettings_ShowPage0>("ShowPage0", kStatic),
        MakeMethod<&BindingMenuSettings_ShowBindingPage>("ShowBindingPage", kStatic),
        MakeMethod<&BindingMenuSettings_ShowPage2>("ShowPage2", kStatic),
        MakeMethod<&BindingMenuSettings_HideAllPages>("HideAllPages", kStatic),
        MakeMethod<&BindingMenuSettings_ShowFirstAllowedPage>("ShowFirstAllowedPage", kStatic),
        MakeMethod<&BindingMenuSettings_ToggleMenu>("ToggleMenu", kStatic),
        WithParameterClasses(MakeMethod<&BindingMenuSettings_add_Toggled>("add_Toggled", kStatic), s_Handler),
        WithParameterClasses(MakeMethod<&BindingMenuSettings_remove_Toggled>("remove_Toggled", kStatic), s_Handler),
        WithParameterClasses(MakeMethod<&BindingMenuSettings_DropDown>("DropDown", kStatic, &::Boolean_Class), s_DropDown),
    };
}

BindingMenuSettings_Statics* BindingMenuSettingsStatics() { return WidgetKit::StaticsOf<BindingMenuSettings_Statics>(BindingMenuSettings_Class); }

bool BindingMenuSkinAlive() { return WidgetKit::Alive(Guarded()->skin); }

Vector2 BindingMenuSettings_GetMaxWindowSize(void*, const MethodRecord*) { return Guarded()->maxWindowSize; }

void BindingMenuSettings_SetMaxWindowSize(void*, float width, float height, const MethodRecord*)
{
    if (width < kBindingMenuMinWidth)
    {
        Game::LogWarning(kBindingMenuWidthWarningHead + std::to_string(int(kBindingMenuMinWidth)) + kBindingMenuWidthWarningTail);
        width = kBindingMenuMinWidth;
    }
    if (height < kBindingMenuMinHeight)
    {
        Game::LogWarning(kBindingMenuHeightWarningHead + std::to_string(int(kBindingMenuMinHeight)) + kBindingMenuHeightWarningTail);
        height = kBindingMenuMinHeight;
    }
    Guarded()->maxWindowSize = Vector2{width, height};
}

Color BindingMenuSettings_GetColor(void*, const MethodRecord*) { return Guarded()->tint; }

void BindingMenuSettings_SetColor(void*, float r, float g, float b, float a, const MethodRecord*)
{
    Guarded()->tint = Color{r, g, b, a};
    BindingMenuSettings_ApplyColors(nullptr, nullptr);
}

void BindingMenuSettings_TakeGuiColor(void*, const MethodRecord*) { Guarded()->tint = GUI_get_color(nullptr, nullptr); }

void BindingMenuSettings_ApplyColors(void*, const MethodRecord*)
{
    BindingMenuSettings_Statics* s = Guarded();
    GUI_set_backgroundColor(nullptr, s->tint, nullptr);
    const Color text{s->tint.r * kBindingMenuTextShade, s->tint.g * kBindingMenuTextShade, s->tint.b * kBindingMenuTextShade,
                     s->tint.a * kBindingMenuTextShade};
    if (!WidgetKit::Alive(s->skin))
        return;
    GUISkin_Instance* skin = s->skin;
    SetTextColour(GUISkin_GetBuiltinStyle(skin, kSkinStyleButton), text);
    SetTextColour(GUISkin_GetBuiltinStyle(skin, kSkinStyleLabel), text);
    SetTextColour(GUISkin_GetBuiltinStyle(skin, kSkinStyleTextField), text);
    SetTextColour(GUISkin_GetBuiltinStyle(skin, kSkinStyleTextArea), text);
    // The skin carries the game's eight custom styles; a shorter list raises the index fault.
    ManagedArray* custom = GUISkin_get_customStyles(skin, nullptr);
    for (int32_t i = 0; i <= 5; ++i)
        SetTextColour(CustomStyle(custom, i), text);
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    SetTextColour(CustomStyle(custom, 1), white);
    SetTextColour(CustomStyle(custom, 7), white);
    SetTextColour(CustomStyle(custom, 6), white);
}

ManagedBool BindingMenuSettings_IsPage0Shown(void*, const MethodRecord*) { return Guarded()->page0Shown != 0 ? 1 : 0; }
ManagedBool BindingMenuSettings_IsBindingPageShown(void*, const MethodRecord*) { return Guarded()->bindingPageShown != 0 ? 1 : 0; }
ManagedBool BindingMenuSettings_IsPage2Shown(void*, const MethodRecord*) { return Guarded()->page2Shown != 0 ? 1 : 0; }

ManagedBool BindingMenuSettings_IsAnyPageShown(void*, const MethodRecord*)
{
    BindingMenuSettings_Statics* s = Guarded();
    return s->page0Shown != 0 || s->bindingPageShown != 0 || s->page2Shown != 0 ? 1 : 0;
}

void BindingMenuSettings_ShowPage0(void*, const MethodRecord*)
{
    if (Guarded()->page0Allowed != 0)
        Show(1, 0, 0);
}

void BindingMenuSettings_ShowBindingPage(void*, const MethodRecord*)
{
    if (Guarded()->bindingPageAllowed != 0)
        Show(0, 1, 0);
}

void BindingMenuSettings_ShowPage2(void*, const MethodRecord*)
{
    if (Guarded()->page2Allowed != 0)
        Show(0, 0, 1);
}

void BindingMenuSettings_HideAllPages(void*, const MethodRecord*) { Show(0, 0, 0); }

void BindingMenuSettings_ShowFirstAllowedPage(void*, const MethodRecord*)
{
    BindingMenuSettings_Statics* s = Guarded();
    if (s->bindingPageAllowed != 0)
        Show(0, 1, 0);
    else if (s->page0Allowed != 0)
        Show(1, 0, 0);
    else if (s->page2Allowed != 0)
        Show(0, 0, 1);
}

void BindingMenuSettings_ToggleMenu(void*, const MethodRecord*)
{
    if (BindingMenuSettings_IsAnyPageShown(nullptr, nullptr) != 0)
        BindingMenuSettings_HideAllPages(nullptr, nullptr);
    else
        BindingMenuSettings_ShowFirstAllowedPage(nullptr, nullptr);
    if (ManagedDelegate* toggled = Guarded()->toggled)
        UiCallback_Invoke(toggled, nullptr);
}

void BindingMenuSettings_add_Toggled(void*, ManagedDelegate* handler, const MethodRecord*)
{
    BindingMenuSettings_Statics* s = Guarded();
    s->toggled = DelegateCombine(s->toggled, handler);
}

void BindingMenuSettings_remove_Toggled(void*, ManagedDelegate* handler, const MethodRecord*)
{
    BindingMenuSettings_Statics* s = Guarded();
    s->toggled = DelegateRemove(s->toggled, handler);
}

ManagedBool BindingMenuSettings_DropDown(void*, ManagedArray* items, int32_t visible, ManagedBool* open, int32_t* selected, Rect r,
                                         const MethodRecord*)
{
    NullCheck(items);
    NullCheck(open);
    NullCheck(selected);
    BindingMenuSettings_Statics* s = Guarded();
    const int32_t count = items->GetLength();
    if (visible > count)
        visible = count;
    if (visible < 1)
        visible = 1;
    const Rect list{r.x, r.y + r.height, r.width, float(visible) * r.height};
    const Rect content{r.x, r.y, r.width - 15.0f, r.height * float(count)};
    const Rect hitArea{r.x, r.y, r.width, float(visible + 1) * r.height};
    const bool skin = BindingMenuSkinAlive();
    GUIStyle_Instance* buttonStyle = StyleNamed(skin ? kBindingDropDownStyle : kBindingDropDownFallbackStyle);
    ManagedBool chosen = 0;
    if (GUI_Button_TextStyle(nullptr, r, ArrayElement<ManagedString*>(items, *selected), buttonStyle, nullptr) != 0)
    {
        *open = *open != 0 ? 0 : 1;
        s->dropDownScroll = Vector2{0.0f, 0.0f};
    }
    if (*open != 0)
    {
        GUIStyle_Instance* itemStyle = StyleNamed(skin ? kBindingDropDownItemStyle : kBindingDropDownFallbackStyle);
        s->dropDownScroll = GUI_BeginScrollView(nullptr, list, s->dropDownScroll, content, 0, 0, nullptr);
        for (int32_t i = 0; i < count; ++i)
        {
            const Rect row{r.x, r.y + float(i) * r.height, r.width, r.height};
            if (GUI_Button_TextStyle(nullptr, row, ArrayElement<ManagedString*>(items, i), itemStyle, nullptr) != 0)
            {
                *selected = i;
                *open = 0;
                chosen = 1;
            }
        }
        GUI_EndScrollView(nullptr, nullptr);
    }
    if (!Inside(hitArea, Event_get_mousePosition(Event_get_current(nullptr, nullptr), nullptr)) &&
        Input_GetMouseButtonDown(nullptr, 0, nullptr) != 0)
        *open = 0;
    return chosen;
}

void ResetBindingMenuSettingsStatics()
{
    StaticConstructorGuard(&BindingMenuSettings_Class);
    BindingMenuSettings_cctor(nullptr, nullptr);
}

void DefineBindingMenuSettingsClass(ManagedImage* image)
{
    using S = BindingMenuSettings_Statics;
    ManagedClassBuilder builder(image, BindingMenuSettings_Class, "", "BindingMenuSettings", &::Object_Class, sizeof(ManagedObjectHeader));
    builder.Abstract()
        .Sealed()
        .StaticField("page0Allowed", offsetof(S, page0Allowed), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .StaticField("bindingPageAllowed", offsetof(S, bindingPageAllowed), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .StaticField("page2Allowed", offsetof(S, page2Allowed), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .StaticField("skin", offsetof(S, skin), kTypeClass, &GUISkin_Class, kFieldAttrPublic)
        .StaticField("page0Shown", offsetof(S, page0Shown), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticField("bindingPageShown", offsetof(S, bindingPageShown), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticField("page2Shown", offsetof(S, page2Shown), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .StaticField("tint", offsetof(S, tint), kTypeValueType, &Color_Class, kFieldAttrPrivate)
        .StaticField("maxWindowSize", offsetof(S, maxWindowSize), kTypeValueType, &Vector2_Class, kFieldAttrPrivate)
        .StaticField("dropDownScroll", offsetof(S, dropDownScroll), kTypeValueType, &Vector2_Class, kFieldAttrPrivate)
        .StaticField("Toggled", offsetof(S, toggled), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
