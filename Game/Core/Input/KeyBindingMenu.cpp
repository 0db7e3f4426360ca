#include "Game/Core/Input/KeyBindingMenu.h"
#include "Game/Core/Input/InputBinder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIScrollView.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/IMGUI/GUITextField.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

ManagedClassRecord KeyBindingMenu_Class;

namespace
{
    BindingMenuSettings_Statics* Settings()
    {
        StaticConstructorGuard(&BindingMenuSettings_Class);
        return BindingMenuSettingsStatics();
    }

    float RealTime() { return VEXEL_ICALL(Time_get_realtimeSinceStartup)(); }

    bool Inside(const Rect& r, Vector2 p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }

    GUIStyle_Instance* StyleNamed(ManagedString* name) { return GUIStyle_op_Implicit(nullptr, name, nullptr); }

    bool AltSkinInUse()
    {
        if (!BindingMenuSkinAlive())
            return false;
        return Game::Utf8(Object_get_name(Settings()->skin, nullptr)) == kBindingMenuAltSkinName;
    }

    KeyBindingMenuLayout CurrentLayout(KeyBindingMenu_Instance* self)
    {
        BindingMenuSettings_Statics* s = Settings();
        KeyBindingMenuLayout layout =
            ComputeKeyBindingMenuLayout(VEXEL_ICALL(Screen_get_width)(), VEXEL_ICALL(Screen_get_height)(), Vector2{self->windowWidth, self->windowHeight},
                                        AltSkinInUse(), s->page0Allowed != 0, s->page2Allowed != 0, InputBinder_GetBindingCount(nullptr, nullptr));
        return layout;
    }

    void KeyBindingMenu_ctor(KeyBindingMenu_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        const Vector2 maxSize = BindingMenuSettings_GetMaxWindowSize(nullptr, nullptr);
        self->windowHeight = maxSize.y;
        self->windowWidth = maxSize.x;
    }

    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_Slot[] = {&::Int32_Class, &::Int32_Class, &::Boolean_Class, &::Boolean_Class};
    MethodRecord s_DrawBindingWindow = WithParameterClasses(MakeMethod<&KeyBindingMenu_DrawBindingWindow>("DrawBindingWindow"), s_Int);
    MethodRecord s_DrawPrompt = WithParameterClasses(MakeMethod<&KeyBindingMenu_DrawCalibrationPrompt>("DrawCalibrationPrompt"), s_Int);
    MethodRecord s_Methods[] = {
        MakeMethod<&KeyBindingMenu_ctor>(".ctor"),
        MakeMethod<&KeyBindingMenu_Start>("Start"),
        MakeMethod<&KeyBindingMenu_OnGUI>("OnGUI"),
        MakeMethod<&KeyBindingMenu_UpdateClickGuard>("UpdateClickGuard"),
        WithParameterClasses(MakeMethod<&KeyBindingMenu_SlotClicked>("SlotClicked", 0, &::Boolean_Class), s_Slot),
    };
}

void KeyBindingMenu_Start(KeyBindingMenu_Instance*, const MethodRecord*) { Settings()->bindingPageAllowed = 1; }

void KeyBindingMenu_OnGUI(KeyBindingMenu_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (BindingMenuSettings_IsBindingPageShown(nullptr, nullptr) == 0)
        return;
    KeyBindingMenu_UpdateClickGuard(self, nullptr);
    BindingMenuSettings_Statics* s = Settings();
    GUI_set_skin(nullptr, BindingMenuSkinAlive() ? s->skin : nullptr, nullptr);
    BindingMenuSettings_ApplyColors(nullptr, nullptr);

    const Vector2 maxSize = BindingMenuSettings_GetMaxWindowSize(nullptr, nullptr);
    const int32_t sw = VEXEL_ICALL(Screen_get_width)(), sh = VEXEL_ICALL(Screen_get_height)();
    self->windowHeight = float(sh) - maxSize.y < 0.0f ? float(sh) : maxSize.y;
    self->windowWidth = float(sw) - maxSize.x < 0.0f ? float(sw) : maxSize.x;
    const KeyBindingMenuLayout layout = CurrentLayout(self);
    self->windowRect = layout.window;
    // The returned rect is not kept: the window stays where the layout puts it.
    GUI_Window(nullptr, kBindingWindowId, self->windowRect, NewDelegate(&WindowFunction_Class, self, &s_DrawBindingWindow), Game::Text(""), nullptr);
    if (self->promptOpen != 0)
    {
        GUIStyle_Instance* style = StyleNamed(self->promptWindowStyle != nullptr ? self->promptWindowStyle : Game::Text(kBindingMenuDefaultStyles[1]));
        GUI_Window_Style(nullptr, kCalibrationPromptId, layout.prompt, NewDelegate(&WindowFunction_Class, self, &s_DrawPrompt), Game::Text(""), style,
                         nullptr);
        GUI_BringWindowToFront(nullptr, kCalibrationPromptId, nullptr);
        GUI_FocusWindow(nullptr, kCalibrationPromptId, nullptr);
    }
}

void KeyBindingMenu_DrawBindingWindow(KeyBindingMenu_Instance* self, int32_t, const MethodRecord*)
{
    NullCheck(self);
    BindingMenuSettings_Statics* s = Settings();
    if (self->promptOpen == 0)
        GUI_FocusWindow(nullptr, kBindingWindowId, nullptr);
    GUI_set_backgroundColor(nullptr, s->tint, nullptr);
    const KeyBindingMenuLayout layout = CurrentLayout(self);

    GUI_SetNextControlName(nullptr, Game::Text(kBindingMenuTopControl), nullptr);
    GUI_Button_Text(nullptr, layout.top, Game::Text(kBindingMenuTopText), nullptr);
    GUI_FocusControl(nullptr, Game::Text(kBindingMenuTopControl), nullptr);
    if (layout.hasPage0 && GUI_Button_Text(nullptr, layout.page0, Game::Text(kBindingMenuPage0Text), nullptr) != 0)
        BindingMenuSettings_ShowPage0(nullptr, nullptr);
    if (layout.hasPage2 && GUI_Button_Text(nullptr, layout.page2, Game::Text(kBindingMenuPage2Text), nullptr) != 0)
        BindingMenuSettings_ShowPage2(nullptr, nullptr);
    if (GUI_Button_Text(nullptr, layout.calibrate, Game::Text(kBindingMenuCalibrateText), nullptr) != 0)
        self->promptOpen = 1;
    if (GUI_Button_Text(nullptr, layout.reset, Game::Text(kBindingMenuResetText), nullptr) != 0)
        InputBinder_ResetToDefaults(nullptr, nullptr);
    if (GUI_Button_Text(nullptr, layout.close, Game::Text(kBindingMenuCloseText), nullptr) != 0)
        BindingMenuSettings_ToggleMenu(nullptr, nullptr);

    const char* const* names = BindingMenuSkinAlive() ? kBindingMenuSkinStyles : kBindingMenuDefaultStyles;
    self->labelStyle = Game::Text(kBindingMenuLabelStyle);
    self->buttonStyle = Game::Text(names[0]);
    self->promptWindowStyle = Game::Text(names[1]);
    self->promptButtonStyle = Game::Text(names[2]);
    GUIStyle_Instance* label = StyleNamed(self->labelStyle);
    GUIStyle_Instance* slot = StyleNamed(self->buttonStyle);

    GUI_Label_TextStyle(nullptr, layout.title, Game::Text(kBindingMenuTitleText), label, nullptr);
    for (int32_t f = 0; f < 3; ++f)
        GUI_Label_TextStyle(nullptr, layout.headers[f], Game::Text(kBindingMenuHeaderTexts[f]), label, nullptr);

    self->scrollPosition = GUI_BeginScrollView(nullptr, layout.scrollPosition, self->scrollPosition, layout.scrollContent, 0, 0, nullptr);
    // The count is read again before each row: a reset or capture may change the table mid-pass.
    for (int32_t i = 0; i < InputBinder_GetBindingCount(nullptr, nullptr); ++i)
    {
        GUI_Label_TextStyle(nullptr, layout.Cell(i, 0), InputBinder_GetBindingTextAt(nullptr, i, 0, nullptr), label, nullptr);
        const ManagedBool primary = GUI_Button_TextStyle(nullptr, layout.Cell(i, 1), InputBinder_GetBindingTextAt(nullptr, i, 1, nullptr), slot, nullptr);
        if (primary != 0)
            KeyBindingMenu_SlotClicked(self, i, 1, primary, Input_GetMouseButtonUp(nullptr, 0, nullptr), nullptr);
        const ManagedBool secondary =
            GUI_Button_TextStyle(nullptr, layout.Cell(i, 2), InputBinder_GetBindingTextAt(nullptr, i, 2, nullptr), slot, nullptr);
        if (secondary != 0)
            KeyBindingMenu_SlotClicked(self, i, 2, secondary, 0, nullptr);
    }
    GUI_EndScrollView(nullptr, nullptr);
}

void KeyBindingMenu_DrawCalibrationPrompt(KeyBindingMenu_Instance* self, int32_t, const MethodRecord*)
{
    NullCheck(self);
    GUI_FocusWindow(nullptr, kCalibrationPromptId, nullptr);
    // The field only shows the text: whatever is typed is dropped.
    GUI_TextField(nullptr, KeyBindingMenuLayout::kPromptField, Game::Text(kBindingMenuPromptText), nullptr);
    GUIStyle_Instance* style = StyleNamed(self->promptButtonStyle != nullptr ? self->promptButtonStyle : Game::Text(kBindingMenuDefaultStyles[2]));
    GUI_Button_TextStyle(nullptr, KeyBindingMenuLayout::kPromptButton, Game::Text(kBindingMenuPromptButtonText), style, nullptr);
    const Vector2 mouse = Event_get_mousePosition(Event_get_current(nullptr, nullptr), nullptr);
    if (Inside(KeyBindingMenuLayout::kPromptButton, mouse) && Input_GetMouseButtonUp(nullptr, 0, nullptr) != 0 && self->promptOpen != 0)
    {
        InputBinder_CalibrateAxes(nullptr, nullptr);
        self->promptOpen = 0;
    }
}

void KeyBindingMenu_UpdateClickGuard(KeyBindingMenu_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (InputBinder_IsListening(nullptr, nullptr) != 0)
        self->clickBlockedUntil = RealTime() + kBindingMenuClickGuard;
}

ManagedBool KeyBindingMenu_SlotClicked(KeyBindingMenu_Instance* self, int32_t binding, int32_t slot, ManagedBool clicked, ManagedBool leftButtonUp,
                                       const MethodRecord*)
{
    NullCheck(self);
    if (clicked == 0 || (slot == 1 && leftButtonUp == 0) || !(RealTime() > self->clickBlockedUntil))
        return 0;
    InputBinder_StartListening(nullptr, binding, slot, nullptr);
    return 1;
}

void DefineKeyBindingMenuClass(ManagedImage* image)
{
    using T = KeyBindingMenu_Instance;
    ManagedClassBuilder builder(image, KeyBindingMenu_Class, "", "KeyBindingMenu", &MonoBehaviour_Class, sizeof(T));
    builder.Field("windowRect", offsetof(T, windowRect), kTypeValueType, &Rect_Class, kFieldAttrPrivate)
        .Field("windowHeight", offsetof(T, windowHeight), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("windowWidth", offsetof(T, windowWidth), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("promptOpen", offsetof(T, promptOpen), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("scrollPosition", offsetof(T, scrollPosition), kTypeValueType, &Vector2_Class, kFieldAttrPrivate)
        .Field("clickBlockedUntil", offsetof(T, clickBlockedUntil), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("labelStyle", offsetof(T, labelStyle), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("buttonStyle", offsetof(T, buttonStyle), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("promptWindowStyle", offsetof(T, promptWindowStyle), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("promptButtonStyle", offsetof(T, promptButtonStyle), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Method(s_DrawBindingWindow)
        .Method(s_DrawPrompt);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
