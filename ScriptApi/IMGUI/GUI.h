// VexelEngine.GUI: the immediate-mode controls that scripts call from OnGUI, each placed by an
// explicit rectangle in GUI coordinates: labels, boxes, buttons, repeat buttons, toggles,
// sliders, textures, clipping groups and windows, with the current skin, the tint colours and the
// enabled and changed flags. Label, button, toggle and window are native controls reached
// through internal calls; the others are written here over control ids, the hot control, the clip
// stack and style drawing. Also the delegate GUI/WindowFunction and the record
// InternalDrawTextureArguments that texture drawing hands to VexelEngine.Graphics::DrawTexture.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"

namespace VexelEngine
{
    struct GUI_Statics
    {
        float scrollStepSize;
        int32_t s_ScrollControlId;
        int32_t s_HotTextField;
        int32_t s_BoxHint;
        int32_t s_RepeatButtonHint;
        int32_t s_ToggleHint;
        int32_t s_SliderHint;
        int32_t s_BeginGroupHint;
        int32_t s_ScrollViewHint;
        GUISkin_Instance* s_Skin;
        ManagedList* s_ScrollViewStates;  // System.Collections.Stack
        ManagedDateTime nextScrollStepTime;
        int32_t scrollTroughSide;
    };

    // The record Graphics.DrawTexture reads; a new one is all zero.
    struct InternalDrawTextureArguments
    {
        Rect screenRect;
        ManagedObjectHeader* texture;  // VexelEngine.Texture
        Rect sourceRect;
        int32_t leftBorder;
        int32_t rightBorder;
        int32_t topBorder;
        int32_t bottomBorder;
        Color32 color;
        ManagedObjectHeader* mat;  // VexelEngine.Material
    };
    static_assert(offsetof(InternalDrawTextureArguments, texture) == 16 && offsetof(InternalDrawTextureArguments, sourceRect) == 24 &&
                  offsetof(InternalDrawTextureArguments, leftBorder) == 40 && offsetof(InternalDrawTextureArguments, bottomBorder) == 52 &&
                  offsetof(InternalDrawTextureArguments, color) == 56 && offsetof(InternalDrawTextureArguments, mat) == 64);

    enum ScaleMode : int32_t
    {
        kScaleToFill = 0,
        kScaleAndCrop = 1,
        kScaleToFit = 2
    };

    // The record's marshaling stubs: to native and from native raise MarshalDirectiveException
    // naming its texture reference; clean-up has nothing to free.
    [[noreturn]] void InternalDrawTextureArguments_MarshalToNative(const InternalDrawTextureArguments* managed, void* native);
    [[noreturn]] void InternalDrawTextureArguments_MarshalFromNative(const void* native, InternalDrawTextureArguments* managed);
    void InternalDrawTextureArguments_MarshalCleanup(void* native);

    extern ManagedClassRecord GUI_Class;
    extern ManagedClassRecord WindowFunction_Class;
    extern ManagedClassRecord InternalDrawTextureArguments_Class;
    extern ManagedClassRecord ScaleMode_Class;

    // The class statics, after the class initialiser ran.
    GUI_Statics* GUI_GetStatics();

    GUISkin_Instance* GUI_get_skin(void*, const MethodRecord* method);
    void GUI_set_skin(void*, GUISkin_Instance* value, const MethodRecord* method);
    // A skin that is not a live engine object is replaced by the default skin; it becomes current.
    void GUI_ApplySkin(void*, GUISkin_Instance* skin, const MethodRecord* method);
    Color GUI_get_color(void*, const MethodRecord* method);
    void GUI_set_color(void*, Color value, const MethodRecord* method);
    void GUI_set_backgroundColor(void*, Color value, const MethodRecord* method);
    void GUI_set_contentColor(void*, Color value, const MethodRecord* method);
    ManagedBool GUI_get_enabled(void*, const MethodRecord* method);
    void GUI_set_enabled(void*, ManagedBool value, const MethodRecord* method);
    void GUI_set_changed(void*, ManagedBool value, const MethodRecord* method);

    void GUI_Label_Text(void*, Rect position, ManagedString* text, const MethodRecord* method);
    void GUI_Label_TextStyle(void*, Rect position, ManagedString* text, GUIStyle_Instance* style, const MethodRecord* method);
    void GUI_Label(void*, Rect position, GUIContent_Instance* content, GUIStyle_Instance* style, const MethodRecord* method);
    void GUI_DoLabel(void*, Rect position, GUIContent_Instance* content, void* style, const MethodRecord* method);

    void GUI_Box_Text(void*, Rect position, ManagedString* text, const MethodRecord* method);
    void GUI_Box_TextStyle(void*, Rect position, ManagedString* text, GUIStyle_Instance* style, const MethodRecord* method);
    // Draws the style in a repaint; takes a passive control id in every event.
    void GUI_Box(void*, Rect position, GUIContent_Instance* content, GUIStyle_Instance* style, const MethodRecord* method);

    ManagedBool GUI_Button_Text(void*, Rect position, ManagedString* text, const MethodRecord* method);
    ManagedBool GUI_Button_TextStyle(void*, Rect position, ManagedString* text, GUIStyle_Instance* style, const MethodRecord* method);
    ManagedBool GUI_Button(void*, Rect position, GUIContent_Instance* content, GUIStyle_Instance* style, const MethodRecord* method);
    ManagedBool GUI_DoButton(void*, Rect position, GUIContent_Instance* content, void* style, const MethodRecord* method);

    ManagedBool GUI_RepeatButton_Text(void*, Rect position, ManagedString* text, const MethodRecord* method);
    ManagedBool GUI_RepeatButton(void*, Rect position, GUIContent_Instance* content, GUIStyle_Instance* style, const MethodRecord* method);
    // True in a repaint while held with the pointer inside, and on the release inside.
    ManagedBool GUI_DoRepeatButton(void*, Rect position, GUIContent_Instance* content, GUIStyle_Instance* style, int32_t focus,
                                   const MethodRecord* method);

    ManagedBool GUI_Toggle_Text(void*, Rect position, ManagedBool value, ManagedString* text, const MethodRecord* method);
    ManagedBool GUI_Toggle(void*, Rect position, ManagedBool value, GUIContent_Instance* content, GUIStyle_Instance* style,
                           const MethodRecord* method);
    ManagedBool GUI_DoToggle(void*, Rect position, int32_t id, ManagedBool value, GUIContent_Instance* content, void* style,
                             const MethodRecord* method);

    float GUI_HorizontalSlider_Default(void*, Rect position, float value, float leftValue, float rightValue, const MethodRecord* method);
    float GUI_HorizontalSlider(void*, Rect position, float value, float leftValue, float rightValue, GUIStyle_Instance* slider,
                               GUIStyle_Instance* thumb, const MethodRecord* method);
    float GUI_VerticalSlider_Default(void*, Rect position, float value, float topValue, float bottomValue, const MethodRecord* method);
    float GUI_VerticalSlider(void*, Rect position, float value, float topValue, float bottomValue, GUIStyle_Instance* slider,
                             GUIStyle_Instance* thumb, const MethodRecord* method);
    float GUI_Slider(void*, Rect position, float value, float size, float start, float end, GUIStyle_Instance* slider,
                     GUIStyle_Instance* thumb, ManagedBool horizontal, int32_t id, const MethodRecord* method);

    void GUI_DrawTexture(void*, Rect position, ManagedObjectHeader* image, const MethodRecord* method);
    // Only in a repaint; a null or destroyed texture logs a warning; an unknown scale mode draws nothing.
    void GUI_DrawTexture_Full(void*, Rect position, ManagedObjectHeader* image, int32_t scaleMode, ManagedBool alphaBlend, float imageAspect,
                              const MethodRecord* method);

    void GUI_BeginGroup(void*, Rect position, const MethodRecord* method);
    void GUI_BeginGroup_Content(void*, Rect position, GUIContent_Instance* content, GUIStyle_Instance* style, const MethodRecord* method);
    void GUI_EndGroup(void*, const MethodRecord* method);

    Rect GUI_Window(void*, int32_t id, Rect clientRect, ManagedDelegate* function, ManagedString* text, const MethodRecord* method);
    Rect GUI_Window_Style(void*, int32_t id, Rect clientRect, ManagedDelegate* function, ManagedString* text, GUIStyle_Instance* style,
                          const MethodRecord* method);
    Rect GUI_DoWindow(void*, int32_t id, Rect clientRect, ManagedDelegate* function, GUIContent_Instance* title, GUIStyle_Instance* style,
                      GUISkin_Instance* skin, ManagedBool forceRectOnLayout, const MethodRecord* method);
    // Called by the native window code for every event of a window: the window's layout cache
    // selected (in the Layout event its root begun, sized by the forced rect, and laid out after
    // the function), the window's skin around the function's call, the caller's skin put back
    // afterwards (not when the function raised).
    void GUI_CallWindowDelegate(void*, ManagedDelegate* function, int32_t id, GUISkin_Instance* skin, int32_t forceRect, float width,
                                float height, GUIStyle_Instance* style, const MethodRecord* method);
    void GUI_BringWindowToFront(void*, int32_t windowID, const MethodRecord* method);
    void GUI_FocusWindow(void*, int32_t windowID, const MethodRecord* method);
    void GUI_SetNextControlName(void*, ManagedString* name, const MethodRecord* method);
    void GUI_FocusControl(void*, ManagedString* name, const MethodRecord* method);

    void DefineGUIClass(ManagedImage* image);
}
