#include "ScriptApi/IMGUI/GUI.h"
#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/EngineEnumClasses.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUIClip.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/IMGUI/GUIScrollView.h"
#include "ScriptApi/IMGUI/GUITextField.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/IMGUI/SliderHandler.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord GUI_Class;
    ManagedClassRecord WindowFunction_Class;
    ManagedClassRecord InternalDrawTextureArguments_Class;
    ManagedClassRecord ScaleMode_Class;

    namespace
    {
        std::atomic<uint8_t> s_TextsMetadata{0};

        ManagedString* Literal(ScriptApiMetadataSlot slot)
        {
            MethodMetadataGuard(s_TextsMetadata, kUsage_GUITexts);
            return MetadataSlotValue<ManagedString>(slot);
        }

        int32_t HintOf(ScriptApiMetadataSlot slot) { return String_GetHashCode(Literal(slot), nullptr); }

        std::atomic<uint8_t> s_MarshalMetadata{0};

        [[noreturn]] void RaiseReferenceFieldMarshaling()
        {
            MethodMetadataGuard(s_MarshalMetadata, kUsage_InternalDrawTextureArgumentsMarshal);
            RaiseWithMessage(&MarshalDirectiveException_Class, MetadataSlotValue<ManagedString>(kSlot_InternalDrawTextureArgumentsMarshalMessage));
        }

        void GUI_cctor(void*, const MethodRecord*)
        {
            auto* statics = static_cast<GUI_Statics*>(GUI_Class.staticFields);
            statics->scrollStepSize = 10.0f;
            statics->s_ScrollControlId = 0;
            statics->s_HotTextField = -1;
            statics->s_BoxHint = HintOf(kSlot_GUIBoxHintName);
            statics->s_RepeatButtonHint = HintOf(kSlot_GUIRepeatButtonHintName);
            statics->s_ToggleHint = HintOf(kSlot_GUIToggleHintName);
            statics->s_SliderHint = HintOf(kSlot_GUISliderHintName);
            statics->s_BeginGroupHint = HintOf(kSlot_GUIBeginGroupHintName);
            statics->s_ScrollViewHint = HintOf(kSlot_GUIScrollViewHintName);
            auto* stack = reinterpret_cast<ManagedList*>(NewManagedObject(&::Stack_Class));
            Stack_ctor(stack, nullptr);
            statics->s_ScrollViewStates = stack;
            statics->nextScrollStepTime = DateTime_get_Now(nullptr, nullptr);
            statics->scrollTroughSide = 0;
        }

        Event_Instance* CurrentEvent() { return Event_get_current(nullptr, nullptr); }
        Vector2 MousePosition() { return Event_get_mousePosition(CurrentEvent(), nullptr); }
        bool IsRepaint() { return Event_get_type(CurrentEvent(), nullptr) == kEventRepaint; }
        bool Contains(Rect rect, Vector2 point) { return Rect_Contains(&rect, point, nullptr) != 0; }

        GUIStyle_Instance* SkinStyle(GUISkinStyleIndex index)
        {
            GUISkin_Instance* skin = GUI_GetStatics()->s_Skin;
            NullCheck(skin);
            return skin->m_BuiltinStyles[index];
        }

        void* Handle(GUIStyle_Instance* style)
        {
            NullCheck(style);
            return style->m_Handle;
        }

        GUIContent_Instance* Temp(ManagedString* text) { return GUIContent_Temp_Text(nullptr, text, nullptr); }
    }

    GUI_Statics* GUI_GetStatics()
    {
        StaticConstructorGuard(&GUI_Class);
        return static_cast<GUI_Statics*>(GUI_Class.staticFields);
    }

    GUISkin_Instance* GUI_get_skin(void*, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        return GUI_GetStatics()->s_Skin;
    }

    void GUI_set_skin(void*, GUISkin_Instance* value, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        GUI_ApplySkin(nullptr, value, nullptr);
    }

    void GUI_ApplySkin(void*, GUISkin_Instance* skin, const MethodRecord*)
    {
        // GUISkin_Install swaps a dead skin for the default one and makes it current.
        GUI_GetStatics()->s_Skin = GUISkin_Install(nullptr, skin, nullptr);
    }

    Color GUI_get_color(void*, const MethodRecord*)
    {
        Color value{};
        VEXEL_ICALL(GUI_INTERNAL_get_color)(&value);
        return value;
    }
    void GUI_set_color(void*, Color value, const MethodRecord*) { VEXEL_ICALL(GUI_INTERNAL_set_color)(&value); }
    void GUI_set_backgroundColor(void*, Color value, const MethodRecord*) { VEXEL_ICALL(GUI_INTERNAL_set_backgroundColor)(&value); }
    void GUI_set_contentColor(void*, Color value, const MethodRecord*) { VEXEL_ICALL(GUI_INTERNAL_set_contentColor)(&value); }
    ManagedBool GUI_get_enabled(void*, const MethodRecord*) { return VEXEL_ICALL(GUI_get_enabled)(); }
    void GUI_set_enabled(void*, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(GUI_set_enabled)(value); }
    void GUI_set_changed(void*, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(GUI_set_changed)(value); }

    // ---- labels ----
    void GUI_Label_Text(void*, Rect position, ManagedString* text, const MethodRecord*)
    {
        // The skin is read before any check.
        GUIStyle_Instance* style = SkinStyle(kSkinStyleLabel);
        GUI_Label(nullptr, position, Temp(text), style, nullptr);
    }
    void GUI_Label_TextStyle(void*, Rect position, ManagedString* text, GUIStyle_Instance* style, const MethodRecord*)
    {
        GUI_Label(nullptr, position, Temp(text), style, nullptr);
    }
    void GUI_Label(void*, Rect position, GUIContent_Instance* content, GUIStyle_Instance* style, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        GUI_DoLabel(nullptr, position, content, Handle(style), nullptr);
    }
    void GUI_DoLabel(void*, Rect position, GUIContent_Instance* content, void* style, const MethodRecord*)
    {
        VEXEL_ICALL(GUI_INTERNAL_CALL_DoLabel)(&position, content, style);
    }

    // ---- boxes ----
    void GUI_Box_Text(void*, Rect position, ManagedString* text, const MethodRecord*)
    {
        GUI_Box(nullptr, position, Temp(text), SkinStyle(kSkinStyleBox), nullptr);
    }
    void GUI_Box_TextStyle(void*, Rect position, ManagedString* text, GUIStyle_Instance* style, const MethodRecord*)
    {
        GUI_Box(nullptr, position, Temp(text), style, nullptr);
    }
    void GUI_Box(void*, Rect position, GUIContent_Instance* content, GUIStyle_Instance* style, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        int32_t id = GUIUtility_GetControlID_Hint(nullptr, GUI_GetStatics()->s_BoxHint, 2, nullptr);
        if (IsRepaint())
        {
            NullCheck(style);
            GUIStyle_Draw_ControlIDOn(style, position, content, id, false, nullptr);
        }
    }

    // ---- buttons ----
    ManagedBool GUI_Button_Text(void*, Rect position, ManagedString* text, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        return GUI_DoButton(nullptr, position, Temp(text), Handle(SkinStyle(kSkinStyleButton)), nullptr);
    }
    ManagedBool GUI_Button_TextStyle(void*, Rect position, ManagedString* text, GUIStyle_Instance* style, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        return GUI_DoButton(nullptr, position, Temp(text), Handle(style), nullptr);
    }
    ManagedBool GUI_Button(void*, Rect position, GUIContent_Instance* content, GUIStyle_Instance* style, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        return GUI_DoButton(nullptr, position, content, Handle(style), nullptr);
    }
    ManagedBool GUI_DoButton(void*, Rect position, GUIContent_Instance* content, void* style, const MethodRecord*)
    {
        return VEXEL_ICALL(GUI_INTERNAL_CALL_DoButton)(&position, content, style);
    }

    ManagedBool GUI_RepeatButton_Text(void*, Rect position, ManagedString* text, const MethodRecord*)
    {
        return GUI_DoRepeatButton(nullptr, position, Temp(text), SkinStyle(kSkinStyleButton), 0, nullptr);
    }
    ManagedBool GUI_RepeatButton(void*, Rect position, GUIContent_Instance* content, GUIStyle_Instance* style, const MethodRecord*)
    {
        return GUI_DoRepeatButton(nullptr, position, content, style, 0, nullptr);
    }
    ManagedBool GUI_DoRepeatButton(void*, Rect position, GUIContent_Instance* content, GUIStyle_Instance* style, int32_t focus,
                                   const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        int32_t id = GUIUtility_GetControlID_HintRect(nullptr, GUI_GetStatics()->s_RepeatButtonHint, focus, position, nullptr);
        Event_Instance* current = CurrentEvent();
        switch (Event_GetTypeForControl(current, id, nullptr))
        {
            case kEventMouseDown:
                if (Contains(position, MousePosition()))
                {
                    GUIUtility_set_hotControl(nullptr, id, nullptr);
                    Event_Use(current, nullptr);
                }
                return false;
            case kEventMouseUp:
                if (GUIUtility_get_hotControl(nullptr, nullptr) != id)
                    return false;
                GUIUtility_set_hotControl(nullptr, 0, nullptr);
                Event_Use(current, nullptr);
                return Contains(position, MousePosition());
            case kEventRepaint:
                NullCheck(style);
                GUIStyle_Draw_ControlIDOn(style, position, content, id, false, nullptr);
                return GUIUtility_get_hotControl(nullptr, nullptr) == id && Contains(position, MousePosition());
            default:
                return false;
        }
    }

    // ---- toggles ----
    ManagedBool GUI_Toggle_Text(void*, Rect position, ManagedBool value, ManagedString* text, const MethodRecord*)
    {
        return GUI_Toggle(nullptr, position, value, Temp(text), SkinStyle(kSkinStyleToggle), nullptr);
    }
    ManagedBool GUI_Toggle(void*, Rect position, ManagedBool value, GUIContent_Instance* content, GUIStyle_Instance* style,
                           const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        int32_t id = GUIUtility_GetControlID_HintRect(nullptr, GUI_GetStatics()->s_ToggleHint, 0, position, nullptr);
        return GUI_DoToggle(nullptr, position, id, value, content, Handle(style), nullptr);
    }
    ManagedBool GUI_DoToggle(void*, Rect position, int32_t id, ManagedBool value, GUIContent_Instance* content, void* style,
                             const MethodRecord*)
    {
        return VEXEL_ICALL(GUI_INTERNAL_CALL_DoToggle)(&position, id, value, content, style);
    }

    // ---- sliders ----
    float GUI_HorizontalSlider_Default(void*, Rect position, float value, float leftValue, float rightValue, const MethodRecord*)
    {
        return GUI_HorizontalSlider(nullptr, position, value, leftValue, rightValue, SkinStyle(kSkinStyleHorizontalSlider),
                                    SkinStyle(kSkinStyleHorizontalSliderThumb), nullptr);
    }
    float GUI_HorizontalSlider(void*, Rect position, float value, float leftValue, float rightValue, GUIStyle_Instance* slider,
                               GUIStyle_Instance* thumb, const MethodRecord*)
    {
        int32_t id = GUIUtility_GetControlID_HintRect(nullptr, GUI_GetStatics()->s_SliderHint, 0, position, nullptr);
        return GUI_Slider(nullptr, position, value, 0, leftValue, rightValue, slider, thumb, true, id, nullptr);
    }
    float GUI_VerticalSlider_Default(void*, Rect position, float value, float topValue, float bottomValue, const MethodRecord*)
    {
        return GUI_VerticalSlider(nullptr, position, value, topValue, bottomValue, SkinStyle(kSkinStyleVerticalSlider),
                                  SkinStyle(kSkinStyleVerticalSliderThumb), nullptr);
    }
    float GUI_VerticalSlider(void*, Rect position, float value, float topValue, float bottomValue, GUIStyle_Instance* slider,
                             GUIStyle_Instance* thumb, const MethodRecord*)
    {
        int32_t id = GUIUtility_GetControlID_HintRect(nullptr, GUI_GetStatics()->s_SliderHint, 0, position, nullptr);
        return GUI_Slider(nullptr, position, value, 0, topValue, bottomValue, slider, thumb, false, id, nullptr);
    }
    float GUI_Slider(void*, Rect position, float value, float size, float start, float end, GUIStyle_Instance* slider,
                     GUIStyle_Instance* thumb, ManagedBool horizontal, int32_t id, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        SliderHandler handler{};
        SliderHandler_ctor(&handler, position, value, size, start, end, slider, thumb, horizontal, id, nullptr);
        return SliderHandler_Handle(&handler, nullptr);
    }

    // ---- textures ----
    void GUI_DrawTexture(void*, Rect position, ManagedObjectHeader* image, const MethodRecord*)
    {
        GUI_DrawTexture_Full(nullptr, position, image, kScaleToFill, true, 0, nullptr);
    }

    void GUI_DrawTexture_Full(void*, Rect position, ManagedObjectHeader* image, int32_t scaleMode, ManagedBool alphaBlend, float imageAspect,
                              const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        if (!IsRepaint())
            return;
        auto* texture = static_cast<Object_Instance*>(image);
        if (!Object_op_Implicit(nullptr, texture, nullptr))
        {
            Debug_LogWarning(nullptr, Literal(kSlot_GUIDrawTextureNull), nullptr);
            return;
        }
        if (imageAspect == 0)
            imageAspect = float(Texture_get_width(texture, nullptr)) / float(Texture_get_height(texture, nullptr));
        ManagedObjectHeader* material = alphaBlend ? VEXEL_ICALL(GUI_get_blendMaterial)() : VEXEL_ICALL(GUI_get_blitMaterial)();
        const float destAspect = position.width / position.height;
        InternalDrawTextureArguments arguments{};
        arguments.texture = image;
        arguments.color = Color32_op_Implicit_FromColor(nullptr, GUI_get_color(nullptr, nullptr), nullptr);
        arguments.mat = material;
        switch (scaleMode)
        {
            case kScaleToFill:
                arguments.screenRect = position;
                arguments.sourceRect = Rect{0, 0, 1, 1};
                break;
            case kScaleAndCrop:
                arguments.screenRect = position;
                if (destAspect > imageAspect)
                {
                    const float f = imageAspect / destAspect;
                    arguments.sourceRect = Rect{0, (1 - f) * 0.5f, 1, f};
                }
                else
                {
                    const float f = destAspect / imageAspect;
                    arguments.sourceRect = Rect{0.5f - f * 0.5f, 0, f, 1};
                }
                break;
            case kScaleToFit:
                arguments.sourceRect = Rect{0, 0, 1, 1};
                if (destAspect > imageAspect)
                {
                    const float f = imageAspect / destAspect;
                    arguments.screenRect = Rect{position.x + (1 - f) * position.width * 0.5f, position.y, f * position.width, position.height};
                }
                else
                {
                    const float f = destAspect / imageAspect;
                    arguments.screenRect = Rect{position.x, position.y + (1 - f) * position.height * 0.5f, position.width, f * position.height};
                }
                break;
            default:
                return;
        }
        VEXEL_ICALL(Graphics_DrawTexture)(&arguments);
    }

    // ---- groups ----
    void GUI_BeginGroup(void*, Rect position, const MethodRecord*)
    {
        GUI_BeginGroup_Content(nullptr, position, GUIContent_get_none(nullptr, nullptr), GUIStyle_get_none(nullptr, nullptr), nullptr);
    }

    void GUI_BeginGroup_Content(void*, Rect position, GUIContent_Instance* content, GUIStyle_Instance* style, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        int32_t id = GUIUtility_GetControlID_Hint(nullptr, GUI_GetStatics()->s_BeginGroupHint, 2, nullptr);
        if (content != GUIContent_get_none(nullptr, nullptr) || style != GUIStyle_get_none(nullptr, nullptr))
        {
            if (IsRepaint())
            {
                NullCheck(style);
                GUIStyle_Draw_ControlIDOn(style, position, content, id, false, nullptr);
            }
            else if (Contains(position, MousePosition()))
                GUIUtility_set_mouseUsed(nullptr, true, nullptr);
        }
        GUIClip_Push(nullptr, position, Vector2{0, 0}, Vector2{0, 0}, false, nullptr);
    }

    void GUI_EndGroup(void*, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        GUIClip_Pop(nullptr, nullptr);
    }

    // ---- windows ----
    Rect GUI_Window(void*, int32_t id, Rect clientRect, ManagedDelegate* function, ManagedString* text, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        return GUI_DoWindow(nullptr, id, clientRect, function, Temp(text), SkinStyle(kSkinStyleWindow), GUI_get_skin(nullptr, nullptr), true,
                            nullptr);
    }
    Rect GUI_Window_Style(void*, int32_t id, Rect clientRect, ManagedDelegate* function, ManagedString* text, GUIStyle_Instance* style,
                          const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        return GUI_DoWindow(nullptr, id, clientRect, function, Temp(text), style, GUI_get_skin(nullptr, nullptr), true, nullptr);
    }
    Rect GUI_DoWindow(void*, int32_t id, Rect clientRect, ManagedDelegate* function, GUIContent_Instance* title, GUIStyle_Instance* style,
                      GUISkin_Instance* skin, ManagedBool forceRectOnLayout, const MethodRecord*)
    {
        Rect result{};
        VEXEL_ICALL(GUI_INTERNAL_CALL_DoWindow)(id, &clientRect, function, title, style, skin, forceRectOnLayout, &result);
        return result;
    }

    void GUI_CallWindowDelegate(void*, ManagedDelegate* function, int32_t id, GUISkin_Instance* skin, int32_t forceRect, float width,
                                float height, GUIStyle_Instance* style, const MethodRecord*)
    {
        GUILayoutUtility_SelectCache(nullptr, id, true, nullptr);
        GUISkin_Instance* saved = GUI_get_skin(nullptr, nullptr);
        const bool layout = Event_get_type(CurrentEvent(), nullptr) == kEventLayout;
        if (layout)
        {
            ManagedArray* options = forceRect != 0 ? NewLayoutOptions({GUILayout_Width(nullptr, width, nullptr), GUILayout_Height(nullptr, height, nullptr)})
                                                   : nullptr;
            GUILayoutUtility_BeginWindowLayout(nullptr, id, style, options, nullptr);
        }
        GUI_set_skin(nullptr, skin, nullptr);
        InvokeDelegate<void, int32_t>(function, id);
        if (layout)
            GUILayoutUtility_RunLayout(nullptr, nullptr);
        GUI_set_skin(nullptr, saved, nullptr);
    }

    void GUI_BringWindowToFront(void*, int32_t windowID, const MethodRecord*) { VEXEL_ICALL(GUI_BringWindowToFront)(windowID); }
    void GUI_FocusWindow(void*, int32_t windowID, const MethodRecord*) { VEXEL_ICALL(GUI_FocusWindow)(windowID); }
    void GUI_SetNextControlName(void*, ManagedString* name, const MethodRecord*) { VEXEL_ICALL(GUI_SetNextControlName)(name); }
    void GUI_FocusControl(void*, ManagedString* name, const MethodRecord*) { VEXEL_ICALL(GUI_FocusControl)(name); }

    namespace
    {
        void WindowFunction_Invoke(ManagedDelegate* self, int32_t id, const MethodRecord*) { InvokeDelegate<void, int32_t>(self, id); }

        ManagedObjectHeader* WindowFunction_BeginInvoke(ManagedDelegate* self, int32_t id, ManagedDelegate* callback, ManagedObjectHeader* state,
                                                        const MethodRecord*)
        {
            void* arguments[1] = {BoxValue(&::Int32_Class, &id)};
            return DelegateBeginInvoke(self, arguments, callback, state);
        }

        void WindowFunction_EndInvoke(ManagedDelegate*, ManagedObjectHeader* result, const MethodRecord*) { DelegateEndInvoke(result, nullptr); }

        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_Skin[] = {&GUISkin_Class};
        ManagedClassRecord* const s_Color[] = {&Color_Class};
        ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
        ManagedClassRecord* const s_Int[] = {&::Int32_Class};
        ManagedClassRecord* const s_String[] = {&::String_Class};
        ManagedClassRecord* const s_RectString[] = {&Rect_Class, &::String_Class};
        ManagedClassRecord* const s_RectStringStyle[] = {&Rect_Class, &::String_Class, &GUIStyle_Class};
        ManagedClassRecord* const s_RectContentStyle[] = {&Rect_Class, &GUIContent_Class, &GUIStyle_Class};
        ManagedClassRecord* const s_RectContentHandle[] = {&Rect_Class, &GUIContent_Class, &::IntPtr_Class};
        ManagedClassRecord* const s_RepeatButton[] = {&Rect_Class, &GUIContent_Class, &GUIStyle_Class, &FocusType_Class};
        ManagedClassRecord* const s_ToggleText[] = {&Rect_Class, &::Boolean_Class, &::String_Class};
        ManagedClassRecord* const s_Toggle[] = {&Rect_Class, &::Boolean_Class, &GUIContent_Class, &GUIStyle_Class};
        ManagedClassRecord* const s_DoToggle[] = {&Rect_Class, &::Int32_Class, &::Boolean_Class, &GUIContent_Class, &::IntPtr_Class};
        ManagedClassRecord* const s_SliderDefault[] = {&Rect_Class, &::Single_Class, &::Single_Class, &::Single_Class};
        ManagedClassRecord* const s_SliderStyles[] = {&Rect_Class, &::Single_Class, &::Single_Class, &::Single_Class, &GUIStyle_Class, &GUIStyle_Class};
        ManagedClassRecord* const s_Slider[] = {&Rect_Class,     &::Single_Class,  &::Single_Class,  &::Single_Class, &::Single_Class,
                                                &GUIStyle_Class, &GUIStyle_Class, &::Boolean_Class, &::Int32_Class};
        ManagedClassRecord* const s_Texture[] = {&Rect_Class, &Texture_Class};
        ManagedClassRecord* const s_TextureFull[] = {&Rect_Class, &Texture_Class, &ScaleMode_Class, &::Boolean_Class, &::Single_Class};
        ManagedClassRecord* const s_Rect[] = {&Rect_Class};
        ManagedClassRecord* const s_Window[] = {&::Int32_Class, &Rect_Class, &WindowFunction_Class, &::String_Class};
        ManagedClassRecord* const s_WindowStyle[] = {&::Int32_Class, &Rect_Class, &WindowFunction_Class, &::String_Class, &GUIStyle_Class};
        ManagedClassRecord* const s_DoWindow[] = {&::Int32_Class,  &Rect_Class,    &WindowFunction_Class, &GUIContent_Class,
                                                  &GUIStyle_Class, &GUISkin_Class, &::Boolean_Class};
        ManagedClassRecord* const s_CallWindow[] = {&WindowFunction_Class, &::Int32_Class,  &GUISkin_Class, &::Int32_Class,
                                                    &::Single_Class,       &::Single_Class, &GUIStyle_Class};

        MethodRecord s_Methods[] = {
            MakeMethod<&GUI_get_skin>("get_skin", kStatic, &GUISkin_Class),
            WithParameterClasses(MakeMethod<&GUI_set_skin>("set_skin", kStatic), s_Skin),
            WithParameterClasses(MakeMethod<&GUI_ApplySkin>("ApplySkin", kStatic), s_Skin),
            MakeMethod<&GUI_get_color>("get_color", kStatic, &Color_Class),
            WithParameterClasses(MakeMethod<&GUI_set_color>("set_color", kStatic), s_Color),
            WithParameterClasses(MakeMethod<&GUI_set_backgroundColor>("set_backgroundColor", kStatic), s_Color),
            WithParameterClasses(MakeMethod<&GUI_set_contentColor>("set_contentColor", kStatic), s_Color),
            MakeMethod<&GUI_get_enabled>("get_enabled", kStatic, &::Boolean_Class),
            WithParameterClasses(MakeMethod<&GUI_set_enabled>("set_enabled", kStatic), s_Bool),
            WithParameterClasses(MakeMethod<&GUI_set_changed>("set_changed", kStatic), s_Bool),
            WithParameterClasses(MakeMethod<&GUI_Label_Text>("Label", kStatic), s_RectString),
            WithParameterClasses(MakeMethod<&GUI_Label_TextStyle>("Label", kStatic), s_RectStringStyle),
            WithParameterClasses(MakeMethod<&GUI_Label>("Label", kStatic), s_RectContentStyle),
            WithParameterClasses(MakeMethod<&GUI_DoLabel>("DoLabel", kStatic), s_RectContentHandle),
            WithParameterClasses(MakeMethod<&GUI_Box_Text>("Box", kStatic), s_RectString),
            WithParameterClasses(MakeMethod<&GUI_Box_TextStyle>("Box", kStatic), s_RectStringStyle),
            WithParameterClasses(MakeMethod<&GUI_Box>("Box", kStatic), s_RectContentStyle),
            WithParameterClasses(MakeMethod<&GUI_Button_Text>("Button", kStatic, &::Boolean_Class), s_RectString),
            WithParameterClasses(MakeMethod<&GUI_Button_TextStyle>("Button", kStatic, &::Boolean_Class), s_RectStringStyle),
            WithParameterClasses(MakeMethod<&GUI_Button>("Button", kStatic, &::Boolean_Class), s_RectContentStyle),
            WithParameterClasses(MakeMethod<&GUI_DoButton>("DoButton", kStatic, &::Boolean_Class), s_RectContentHandle),
            WithParameterClasses(MakeMethod<&GUI_RepeatButton_Text>("RepeatButton", kStatic, &::Boolean_Class), s_RectString),
            WithParameterClasses(MakeMethod<&GUI_RepeatButton>("RepeatButton", kStatic, &::Boolean_Class), s_RectContentStyle),
            WithParameterClasses(MakeMethod<&GUI_DoRepeatButton>("DoRepeatButton", kStatic, &::Boolean_Class), s_RepeatButton),
            WithParameterClasses(MakeMethod<&GUI_Toggle_Text>("Toggle", kStatic, &::Boolean_Class), s_ToggleText),
            WithParameterClasses(MakeMethod<&GUI_Toggle>("Toggle", kStatic, &::Boolean_Class), s_Toggle),
            WithParameterClasses(MakeMethod<&GUI_DoToggle>("DoToggle", kStatic, &::Boolean_Class), s_DoToggle),
            WithParameterClasses(MakeMethod<&GUI_HorizontalSlider_Default>("HorizontalSlider", kStatic, &::Single_Class), s_SliderDefault),
            WithParameterClasses(MakeMethod<&GUI_HorizontalSlider>("HorizontalSlider", kStatic, &::Single_Class), s_SliderStyles),
            WithParameterClasses(MakeMethod<&GUI_VerticalSlider_Default>("VerticalSlider", kStatic, &::Single_Class), s_SliderDefault),
            WithParameterClasses(MakeMethod<&GUI_VerticalSlider>("VerticalSlider", kStatic, &::Single_Class), s_SliderStyles),
            WithParameterClasses(MakeMethod<&GUI_Slider>("Slider", kStatic, &::Single_Class), s_Slider),
            WithParameterClasses(MakeMethod<&GUI_DrawTexture>("DrawTexture", kStatic), s_Texture),
            WithParameterClasses(MakeMethod<&GUI_DrawTexture_Full>("DrawTexture", kStatic), s_TextureFull),
            WithParameterClasses(MakeMethod<&GUI_BeginGroup>("BeginGroup", kStatic), s_Rect),
            WithParameterClasses(MakeMethod<&GUI_BeginGroup_Content>("BeginGroup", kStatic), s_RectContentStyle),
            MakeMethod<&GUI_EndGroup>("EndGroup", kStatic),
            WithParameterClasses(MakeMethod<&GUI_Window>("Window", kStatic, &Rect_Class), s_Window),
            WithParameterClasses(MakeMethod<&GUI_Window_Style>("Window", kStatic, &Rect_Class), s_WindowStyle),
            WithParameterClasses(MakeMethod<&GUI_DoWindow>("DoWindow", kStatic, &Rect_Class), s_DoWindow),
            WithParameterClasses(MakeMethod<&GUI_CallWindowDelegate>("CallWindowDelegate", kStatic), s_CallWindow),
            WithParameterClasses(MakeMethod<&GUI_BringWindowToFront>("BringWindowToFront", kStatic), s_Int),
            WithParameterClasses(MakeMethod<&GUI_FocusWindow>("FocusWindow", kStatic), s_Int),
            WithParameterClasses(MakeMethod<&GUI_SetNextControlName>("SetNextControlName", kStatic), s_String),
            WithParameterClasses(MakeMethod<&GUI_FocusControl>("FocusControl", kStatic), s_String),
        };
        MethodRecord s_Cctor = MakeMethod<&GUI_cctor>(".cctor", kStatic);

        ManagedClassRecord* const s_InvokeParameters[] = {&::Int32_Class};
        ManagedClassRecord* const s_BeginInvokeParameters[] = {&::Int32_Class, &::AsyncCallback_Class, &::Object_Class};
        MethodRecord s_WindowInvoke = WithParameterClasses(MakeMethod<&WindowFunction_Invoke>("Invoke", kMethodVirtual), s_InvokeParameters);
        MethodRecord s_WindowBeginInvoke = WithParameterClasses(
            MakeMethod<&WindowFunction_BeginInvoke>("BeginInvoke", kMethodVirtual, &::IAsyncResult_Class), s_BeginInvokeParameters);
        MethodRecord s_WindowEndInvoke = MakeMethod<&WindowFunction_EndInvoke>("EndInvoke", kMethodVirtual);

        const ManagedEnumMember kScaleModeMembers[] = {{"StretchToFill", 0}, {"ScaleAndCrop", 1}, {"ScaleToFit", 2}};
    }

    void InternalDrawTextureArguments_MarshalToNative(const InternalDrawTextureArguments*, void*) { RaiseReferenceFieldMarshaling(); }
    void InternalDrawTextureArguments_MarshalFromNative(const void*, InternalDrawTextureArguments*) { RaiseReferenceFieldMarshaling(); }
    void InternalDrawTextureArguments_MarshalCleanup(void*) {}

    void DefineGUIClass(ManagedImage* image)
    {
        const char* ns = "VexelEngine";
        DefineEngineInt32Enum(image, ScaleMode_Class, "ScaleMode", kScaleModeMembers);

        using Args = InternalDrawTextureArguments;
        ManagedClassBuilder(image, InternalDrawTextureArguments_Class, ns, "InternalDrawTextureArguments", &::ValueType_Class, 0)
            .ValueType(sizeof(Args), alignof(Args))
            .Sealed()
            .Field("screenRect", BoxedFieldOffset(offsetof(Args, screenRect)), kTypeValueType, &Rect_Class, kFieldAttrPublic)
            .Field("texture", BoxedFieldOffset(offsetof(Args, texture)), kTypeClass, &Texture_Class, kFieldAttrPublic)
            .Field("sourceRect", BoxedFieldOffset(offsetof(Args, sourceRect)), kTypeValueType, &Rect_Class, kFieldAttrPublic)
            .Field("leftBorder", BoxedFieldOffset(offsetof(Args, leftBorder)), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .Field("rightBorder", BoxedFieldOffset(offsetof(Args, rightBorder)), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .Field("topBorder", BoxedFieldOffset(offsetof(Args, topBorder)), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .Field("bottomBorder", BoxedFieldOffset(offsetof(Args, bottomBorder)), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .Field("color", BoxedFieldOffset(offsetof(Args, color)), kTypeValueType, &Color32_Class, kFieldAttrPublic)
            .Field("mat", BoxedFieldOffset(offsetof(Args, mat)), kTypeClass, &Material_Class, kFieldAttrPublic);

        ManagedClassBuilder(image, WindowFunction_Class, ns, "GUI/WindowFunction", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
            .Delegate()
            .Sealed()
            .Method(s_WindowInvoke)
            .Method(s_WindowBeginInvoke)
            .Method(s_WindowEndInvoke);

        const uint16_t kPrivate = kFieldAttrPrivate;
        ManagedClassBuilder builder(image, GUI_Class, ns, "GUI", &::Object_Class, sizeof(ManagedObjectHeader));
        builder.StaticField("scrollStepSize", offsetof(GUI_Statics, scrollStepSize), kTypeR4, &::Single_Class, kPrivate)
            .StaticField("s_ScrollControlId", offsetof(GUI_Statics, s_ScrollControlId), kTypeI4, &::Int32_Class, kPrivate)
            .StaticField("s_HotTextField", offsetof(GUI_Statics, s_HotTextField), kTypeI4, &::Int32_Class, kPrivate)
            .StaticField("s_BoxHint", offsetof(GUI_Statics, s_BoxHint), kTypeI4, &::Int32_Class, kPrivate)
            .StaticField("s_RepeatButtonHint", offsetof(GUI_Statics, s_RepeatButtonHint), kTypeI4, &::Int32_Class, kPrivate)
            .StaticField("s_ToggleHint", offsetof(GUI_Statics, s_ToggleHint), kTypeI4, &::Int32_Class, kPrivate)
            .StaticField("s_SliderHint", offsetof(GUI_Statics, s_SliderHint), kTypeI4, &::Int32_Class, kPrivate)
            .StaticField("s_BeginGroupHint", offsetof(GUI_Statics, s_BeginGroupHint), kTypeI4, &::Int32_Class, kPrivate)
            .StaticField("s_ScrollViewHint", offsetof(GUI_Statics, s_ScrollViewHint), kTypeI4, &::Int32_Class, kPrivate)
            .StaticField("s_Skin", offsetof(GUI_Statics, s_Skin), kTypeClass, &GUISkin_Class, kPrivate)
            .StaticField("s_ScrollViewStates", offsetof(GUI_Statics, s_ScrollViewStates), kTypeClass, &::Stack_Class, kPrivate)
            .StaticField("nextScrollStepTime", offsetof(GUI_Statics, nextScrollStepTime), kTypeValueType, &::DateTime_Class, kFieldAttrPublic)
            .StaticField("scrollTroughSide", offsetof(GUI_Statics, scrollTroughSide), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .StaticSize(sizeof(GUI_Statics))
            .StaticConstructor(s_Cctor);
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
        AddGUIScrollViewMethods(builder);
        AddGUITextFieldMethods(builder);
    }
}
