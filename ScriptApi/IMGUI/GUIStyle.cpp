#include "ScriptApi/IMGUI/GUIStyle.h"
#include <cmath>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "ScriptApi/EngineEnumClasses.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "ScriptApi/Text/TextClasses.h"

namespace VexelEngine
{
    ManagedClassRecord GUIStyle_Class;
    ManagedClassRecord ImagePosition_Class;
    ManagedClassRecord TextAnchor_Class;
    ManagedClassRecord TextClipping_Class;
    ManagedClassRecord FontStyle_Class;
    ManagedClassRecord Internal_DrawArguments_Class;
    ManagedClassRecord Internal_DrawWithTextSelectionArguments_Class;

    namespace
    {
        std::atomic<uint8_t> s_TextsMetadata{0};

        ManagedString* Literal(ScriptApiMetadataSlot slot)
        {
            MethodMetadataGuard(s_TextsMetadata, kUsage_GUIStyleTexts);
            return MetadataSlotValue<ManagedString>(slot);
        }

        GUIStyle_Statics* Statics()
        {
            StaticConstructorGuard(&GUIStyle_Class);
            return static_cast<GUIStyle_Statics*>(GUIStyle_Class.staticFields);
        }

        void GUIStyle_cctor(void*, const MethodRecord*)
        {
            static_cast<GUIStyle_Statics*>(GUIStyle_Class.staticFields)->showKeyboardFocus = true;
        }

        int32_t Flag(ManagedBool value) { return value != 0 ? 1 : 0; }

        // The managed field of a native offset index (the fields keep padding before margin).
        RectOffset_Instance*& OffsetField(GUIStyle_Instance* self, int32_t index)
        {
            switch (index)
            {
                case kStyleBorder: return self->m_Border;
                case kStyleMargin: return self->m_Margin;
                case kStylePadding: return self->m_Padding;
                default: break;
            }
            VEXEL_ASSERT(index == kStyleOverflow);
            return self->m_Overflow;
        }

        void DrawWithArguments(GUIStyle_Instance* self, Rect position, ManagedObjectHeader* content, ManagedBool isHover, ManagedBool isActive,
                               ManagedBool on, ManagedBool hasKeyboardFocus)
        {
            NullCheck(self);
            Internal_DrawArguments arguments{self->m_Handle, position, Flag(isHover), Flag(isActive), Flag(on), Flag(hasKeyboardFocus)};
            VEXEL_ICALL(GUIStyle_Internal_Draw)(content, &arguments);
        }

        GUISettings_Instance* CurrentSettings()
        {
            GUISkin_Instance* skin = GUISkin_GetCurrentInGUI(nullptr, nullptr);
            NullCheck(skin);
            NullCheck(skin->m_Settings);
            return skin->m_Settings;
        }
    }

    void GUIStyle_ctor(GUIStyle_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        VEXEL_ICALL(GUIStyle_Init)(self);
    }

    void GUIStyle_ctor_Copy(GUIStyle_Instance* self, GUIStyle_Instance* other, const MethodRecord*)
    {
        NullCheck(self);
        VEXEL_ICALL(GUIStyle_InitCopy)(self, other);
    }

    void GUIStyle_Finalize(GUIStyle_Instance* self, const MethodRecord*)
    {
        ManagedException* raised = nullptr;
        try
        {
            VEXEL_ICALL(GUIStyle_Cleanup)(self);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            raised = wrapper.exception;
        }
        BaseCall<void>(&::Object_Class, kSlotFinalize, self);
        if (raised != nullptr)
            RaiseManagedException(raised);
    }

    ManagedString* GUIStyle_get_name(GUIStyle_Instance* self, const MethodRecord*) { return VEXEL_ICALL(GUIStyle_get_name)(self); }
    void GUIStyle_set_name(GUIStyle_Instance* self, ManagedString* value, const MethodRecord*) { VEXEL_ICALL(GUIStyle_set_name)(self, value); }

    GUIStyleState_Instance* GUIStyle_GetState(GUIStyle_Instance* self, int32_t index)
    {
        NullCheck(self);
        VEXEL_ASSERT(index >= 0 && index < kStyleStateCount);
        if (self->m_States[index] == nullptr)
            self->m_States[index] = GUIStyleState_MakeView(self, VEXEL_ICALL(GUIStyle_GetStyleStatePtr)(self, index), false);
        return self->m_States[index];
    }

    void GUIStyle_SetState(GUIStyle_Instance* self, int32_t index, GUIStyleState_Instance* value)
    {
        NullCheck(value);
        VEXEL_ICALL(GUIStyle_AssignStyleState)(self, index, value->m_Handle);
    }

    RectOffset_Instance* GUIStyle_GetOffset(GUIStyle_Instance* self, int32_t index)
    {
        NullCheck(self);
        RectOffset_Instance*& field = OffsetField(self, index);
        if (field == nullptr)
        {
            auto* view = static_cast<RectOffset_Instance*>(NewManagedObject(&RectOffset_Class));
            RectOffset_ctor_View(view, self, VEXEL_ICALL(GUIStyle_GetRectOffsetPtr)(self, index), nullptr);
            field = view;
        }
        return field;
    }

    void GUIStyle_SetOffset(GUIStyle_Instance* self, int32_t index, RectOffset_Instance* value)
    {
        NullCheck(value);
        VEXEL_ICALL(GUIStyle_AssignRectOffset)(self, index, value->m_Ptr);
    }

    RectOffset_Instance* GUIStyle_get_padding(GUIStyle_Instance* self, const MethodRecord*) { return GUIStyle_GetOffset(self, kStylePadding); }
    GUIStyleState_Instance* GUIStyle_get_normal(GUIStyle_Instance* self, const MethodRecord*) { return GUIStyle_GetState(self, kStyleNormal); }

    ManagedObjectHeader* GUIStyle_get_font(GUIStyle_Instance* self, const MethodRecord*) { return VEXEL_ICALL(GUIStyle_GetFontInternal)(self); }

    void GUIStyle_set_font(GUIStyle_Instance* self, ManagedObjectHeader* value, const MethodRecord*)
    {
        VEXEL_ICALL(GUIStyle_SetFontInternal)(self, value);
        self->m_CachedFont = value;
    }

    float GUIStyle_get_fixedWidth(GUIStyle_Instance* self, const MethodRecord*) { return VEXEL_ICALL(GUIStyle_get_fixedWidth)(self); }
    float GUIStyle_get_fixedHeight(GUIStyle_Instance* self, const MethodRecord*) { return VEXEL_ICALL(GUIStyle_get_fixedHeight)(self); }
    void GUIStyle_set_stretchHeight(GUIStyle_Instance* self, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(GUIStyle_set_stretchHeight)(self, value); }

    float GUIStyle_get_lineHeight(GUIStyle_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return Mathf_Round(nullptr, VEXEL_ICALL(GUIStyle_Internal_GetLineHeight)(self->m_Handle), nullptr);
    }

    void GUIStyle_SetDefaultFont(void*, ManagedObjectHeader* font, const MethodRecord*) { VEXEL_ICALL(GUIStyle_SetDefaultFont)(font); }

    void GUIStyle_Draw(GUIStyle_Instance* self, Rect position, ManagedBool isHover, ManagedBool isActive, ManagedBool on, ManagedBool hasKeyboardFocus,
                       const MethodRecord*)
    {
        DrawWithArguments(self, position, GUIContent_get_none(nullptr, nullptr), isHover, isActive, on, hasKeyboardFocus);
    }

    void GUIStyle_Draw_Text(GUIStyle_Instance* self, Rect position, ManagedString* text, ManagedBool isHover, ManagedBool isActive, ManagedBool on,
                            ManagedBool hasKeyboardFocus, const MethodRecord*)
    {
        DrawWithArguments(self, position, GUIContent_Temp_Text(nullptr, text, nullptr), isHover, isActive, on, hasKeyboardFocus);
    }

    void GUIStyle_Draw_Image(GUIStyle_Instance* self, Rect position, ManagedObjectHeader* image, ManagedBool isHover, ManagedBool isActive,
                             ManagedBool on, ManagedBool hasKeyboardFocus, const MethodRecord*)
    {
        DrawWithArguments(self, position, GUIContent_Temp_Image(nullptr, image, nullptr), isHover, isActive, on, hasKeyboardFocus);
    }

    void GUIStyle_Draw_Content(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, ManagedBool isHover, ManagedBool isActive,
                               ManagedBool on, ManagedBool hasKeyboardFocus, const MethodRecord*)
    {
        DrawWithArguments(self, position, content, isHover, isActive, on, hasKeyboardFocus);
    }

    void GUIStyle_Draw_ControlID(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, int32_t controlID, const MethodRecord*)
    {
        GUIStyle_Draw_ControlIDOn(self, position, content, controlID, false, nullptr);
    }

    void GUIStyle_Draw_ControlIDOn(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, int32_t controlID, ManagedBool on,
                                   const MethodRecord*)
    {
        if (content == nullptr)
        {
            Debug_LogError(nullptr, Literal(kSlot_GUIStyleDrawNullContent), nullptr);
            return;
        }
        NullCheck(self);
        VEXEL_ICALL(GUIStyle_INTERNAL_CALL_Internal_Draw2)(self->m_Handle, &position, content, controlID, on);
    }

    Color GUIStyle_CursorColorForBlink(void*, const MethodRecord*)
    {
        Color color{0.0f, 0.0f, 0.0f, 0.0f};
        GUISettings_Instance* settings = CurrentSettings();
        const float speed = GUISettings_get_cursorFlashSpeed(settings, nullptr);
        // A speed of zero shows the cursor without reading the clock.
        if (speed == 0.0f ||
            std::fmod(VEXEL_ICALL(Time_get_realtimeSinceStartup)() - VEXEL_ICALL(GUIStyle_Internal_GetCursorFlashOffset)(), speed) / speed < 0.5f)
            color = GUISettings_get_cursorColor(settings, nullptr);
        return color;
    }

    void GUIStyle_DrawCursor(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, int32_t controlID, int32_t character,
                             const MethodRecord*)
    {
        (void)controlID;  // the cursor looks the same for every control
        Event_Instance* current = Event_get_current(nullptr, nullptr);
        NullCheck(current);
        if (Event_get_type(current, nullptr) != kEventRepaint)
            return;
        Color color = GUIStyle_CursorColorForBlink(nullptr, nullptr);
        NullCheck(self);
        VEXEL_ICALL(GUIStyle_INTERNAL_CALL_Internal_DrawCursor)(self->m_Handle, &position, content, character, &color);
    }

    void GUIStyle_DrawWithTextSelection(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, int32_t controlID,
                                        int32_t firstSelectedCharacter, int32_t lastSelectedCharacter, ManagedBool drawSelectionAsComposition,
                                        const MethodRecord*)
    {
        const Color cursorColor = GUIStyle_CursorColorForBlink(nullptr, nullptr);
        NullCheck(self);
        Internal_DrawWithTextSelectionArguments arguments{};
        arguments.target = self->m_Handle;
        arguments.position = position;
        arguments.firstPos = firstSelectedCharacter;
        arguments.lastPos = lastSelectedCharacter;
        arguments.cursorColor = cursorColor;
        arguments.selectionColor = GUISettings_get_selectionColor(CurrentSettings(), nullptr);
        Event_Instance* current = Event_get_current(nullptr, nullptr);
        NullCheck(current);
        arguments.isHover = Flag(Rect_Contains(&position, Event_get_mousePosition(current, nullptr), nullptr));
        arguments.isActive = controlID == GUIUtility_get_hotControl(nullptr, nullptr) ? 1 : 0;
        arguments.on = 0;
        arguments.hasKeyboardFocus =
            controlID == GUIUtility_get_keyboardControl(nullptr, nullptr) && GUIStyle_get_showKeyboardFocus(nullptr, nullptr) != 0 ? 1 : 0;
        arguments.drawSelectionAsComposition = Flag(drawSelectionAsComposition);
        VEXEL_ICALL(GUIStyle_Internal_DrawWithTextSelection)(content, &arguments);
    }

    void GUIStyle_DrawWithTextSelection_Selection(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, int32_t controlID,
                                                  int32_t firstSelectedCharacter, int32_t lastSelectedCharacter, const MethodRecord*)
    {
        GUIStyle_DrawWithTextSelection(self, position, content, controlID, firstSelectedCharacter, lastSelectedCharacter, false, nullptr);
    }

    Vector2 GUIStyle_GetCursorPixelPosition(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, int32_t cursorStringIndex,
                                            const MethodRecord*)
    {
        NullCheck(self);
        Vector2 value{};
        VEXEL_ICALL(GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition)(self->m_Handle, &position, content, cursorStringIndex, &value);
        return value;
    }

    int32_t GUIStyle_GetCursorStringIndex(GUIStyle_Instance* self, Rect position, GUIContent_Instance* content, Vector2 cursorPixelPosition,
                                          const MethodRecord*)
    {
        NullCheck(self);
        return VEXEL_ICALL(GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex)(self->m_Handle, &position, content, &cursorPixelPosition);
    }

    int32_t GUIStyle_GetNumCharactersThatFitWithinWidth(GUIStyle_Instance* self, ManagedString* text, float width, const MethodRecord*)
    {
        NullCheck(self);
        return VEXEL_ICALL(GUIStyle_Internal_GetNumCharactersThatFitWithinWidth)(self->m_Handle, text, width);
    }

    Vector2 GUIStyle_CalcSize(GUIStyle_Instance* self, GUIContent_Instance* content, const MethodRecord*)
    {
        NullCheck(self);
        Vector2 value{};
        VEXEL_ICALL(GUIStyle_Internal_CalcSize)(self->m_Handle, content, &value);
        return value;
    }

    float GUIStyle_CalcHeight(GUIStyle_Instance* self, GUIContent_Instance* content, float width, const MethodRecord*)
    {
        NullCheck(self);
        return VEXEL_ICALL(GUIStyle_Internal_CalcHeight)(self->m_Handle, content, width);
    }

    void GUIStyle_CalcMinMaxWidth(GUIStyle_Instance* self, GUIContent_Instance* content, float* minWidth, float* maxWidth, const MethodRecord*)
    {
        NullCheck(self);
        VEXEL_ICALL(GUIStyle_Internal_CalcMinMaxWidth)(self->m_Handle, content, minWidth, maxWidth);
    }

    Vector2 GUIStyle_CalcOuterSize(GUIStyle_Instance* self, Vector2 contentSize, const MethodRecord*)
    {
        RectOffset_Instance* padding = GUIStyle_get_padding(self, nullptr);
        Vector2 size{};
        const float fixedWidth = GUIStyle_get_fixedWidth(self, nullptr);
        size.x = fixedWidth != 0.0f ? fixedWidth
                                    : std::ceil(contentSize.x + float(RectOffset_get_left(padding, nullptr)) + float(RectOffset_get_right(padding, nullptr)));
        const float fixedHeight = GUIStyle_get_fixedHeight(self, nullptr);
        size.y = fixedHeight != 0.0f ? fixedHeight
                                     : std::ceil(contentSize.y + float(RectOffset_get_top(padding, nullptr)) + float(RectOffset_get_bottom(padding, nullptr)));
        return size;
    }

    void GUIStyle_CalcSizeWithConstraints(void*, void* handle, GUIContent_Instance* content, Vector2* maxSize, Vector2* size, const MethodRecord*)
    {
        VEXEL_ICALL(GUIStyle_INTERNAL_CALL_Internal_CalcSizeWithConstraints)(handle, content, maxSize, size);
    }

    void GUIStyle_DrawPrefixLabel(void*, void* handle, Rect position, GUIContent_Instance* content, int32_t controlID, ManagedBool on,
                                  const MethodRecord*)
    {
        VEXEL_ICALL(GUIStyle_INTERNAL_CALL_Internal_DrawPrefixLabel)(handle, &position, content, controlID, on);
    }

    ManagedString* GUIStyle_ToString(GUIStyle_Instance* self, const MethodRecord*)
    {
        ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 1);
        ArrayStoreReference(arguments, 0, GUIStyle_get_name(self, nullptr));
        return String_Format(nullptr, Literal(kSlot_GUIStyleToStringFormat), arguments, nullptr);
    }

    GUIStyle_Instance* GUIStyle_op_Implicit(void*, ManagedString* name, const MethodRecord*)
    {
        GUISkin_Instance* current = GUISkin_get_current(nullptr, nullptr);
        if (Object_op_Implicit(nullptr, current, nullptr))
            return GUISkin_GetStyle(current, name, nullptr);
        Debug_LogError(nullptr, Literal(kSlot_GUIStyleNoCurrentSkin), nullptr);
        return GUISkin_get_error(nullptr, nullptr);
    }

    void GUIStyle_InternalOnAfterDeserialize(GUIStyle_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->m_CachedFont = VEXEL_ICALL(GUIStyle_GetFontInternalDuringLoadingThread)(self);
        for (int32_t index = 0; index < kStyleStateCount; ++index)
            self->m_States[index] = GUIStyleState_MakeView(self, VEXEL_ICALL(GUIStyle_GetStyleStatePtr)(self, index), true);
    }

    GUIStyle_Instance* GUIStyle_get_none(void*, const MethodRecord*)
    {
        GUIStyle_Statics* statics = Statics();
        if (statics->s_None == nullptr)
            statics->s_None = NewGUIStyle();
        return statics->s_None;
    }

    ManagedBool GUIStyle_get_showKeyboardFocus(void*, const MethodRecord*) { return Statics()->showKeyboardFocus; }
    void GUIStyle_set_showKeyboardFocus(void*, ManagedBool value, const MethodRecord*) { Statics()->showKeyboardFocus = value; }

    GUIStyle_Instance* NewGUIStyle()
    {
        auto* style = static_cast<GUIStyle_Instance*>(NewManagedObject(&GUIStyle_Class));
        GUIStyle_ctor(style, nullptr);
        return style;
    }

    namespace
    {
        namespace Calls = InternalCalls;

        // The state and offset properties, one pair per index.
        template<int32_t Index>
        GUIStyleState_Instance* GetStateProperty(GUIStyle_Instance* self, const MethodRecord*)
        {
            return GUIStyle_GetState(self, Index);
        }
        template<int32_t Index>
        void SetStateProperty(GUIStyle_Instance* self, GUIStyleState_Instance* value, const MethodRecord*)
        {
            GUIStyle_SetState(self, Index, value);
        }
        template<int32_t Index>
        RectOffset_Instance* GetOffsetProperty(GUIStyle_Instance* self, const MethodRecord*)
        {
            return GUIStyle_GetOffset(self, Index);
        }
        template<int32_t Index>
        void SetOffsetProperty(GUIStyle_Instance* self, RectOffset_Instance* value, const MethodRecord*)
        {
            GUIStyle_SetOffset(self, Index, value);
        }

        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_Style[] = {&GUIStyle_Class};
        ManagedClassRecord* const s_String[] = {&::String_Class};
        ManagedClassRecord* const s_State[] = {&GUIStyleState_Class};
        ManagedClassRecord* const s_Offset[] = {&RectOffset_Class};
        ManagedClassRecord* const s_Font[] = {&Font_Class};
        ManagedClassRecord* const s_ImagePosition[] = {&ImagePosition_Class};
        ManagedClassRecord* const s_Anchor[] = {&TextAnchor_Class};
        ManagedClassRecord* const s_Clipping[] = {&TextClipping_Class};
        ManagedClassRecord* const s_FontStyle[] = {&FontStyle_Class};
        ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
        ManagedClassRecord* const s_Int[] = {&::Int32_Class};
        ManagedClassRecord* const s_Float[] = {&::Single_Class};
        ManagedClassRecord* const s_Vector2[] = {&Vector2_Class};
        ManagedClassRecord* const s_DrawFlags[] = {&Rect_Class, &::Boolean_Class, &::Boolean_Class, &::Boolean_Class, &::Boolean_Class};
        ManagedClassRecord* const s_DrawText[] = {&Rect_Class, &::String_Class, &::Boolean_Class, &::Boolean_Class, &::Boolean_Class, &::Boolean_Class};
        ManagedClassRecord* const s_DrawImage[] = {&Rect_Class, &Texture_Class, &::Boolean_Class, &::Boolean_Class, &::Boolean_Class, &::Boolean_Class};
        ManagedClassRecord* const s_DrawContent[] = {&Rect_Class, &GUIContent_Class, &::Boolean_Class, &::Boolean_Class, &::Boolean_Class,
                                                      &::Boolean_Class};
        ManagedClassRecord* const s_DrawControl[] = {&Rect_Class, &GUIContent_Class, &::Int32_Class};
        ManagedClassRecord* const s_DrawControlOn[] = {&Rect_Class, &GUIContent_Class, &::Int32_Class, &::Boolean_Class};
        ManagedClassRecord* const s_DrawCursor[] = {&Rect_Class, &GUIContent_Class, &::Int32_Class, &::Int32_Class};
        ManagedClassRecord* const s_Selection[] = {&Rect_Class, &GUIContent_Class, &::Int32_Class, &::Int32_Class, &::Int32_Class, &::Boolean_Class};
        ManagedClassRecord* const s_SelectionPlain[] = {&Rect_Class, &GUIContent_Class, &::Int32_Class, &::Int32_Class, &::Int32_Class};
        ManagedClassRecord* const s_PixelPosition[] = {&Rect_Class, &GUIContent_Class, &::Int32_Class};
        ManagedClassRecord* const s_StringIndex[] = {&Rect_Class, &GUIContent_Class, &Vector2_Class};
        ManagedClassRecord* const s_FitWidth[] = {&::String_Class, &::Single_Class};
        ManagedClassRecord* const s_Content[] = {&GUIContent_Class};
        ManagedClassRecord* const s_ContentWidth[] = {&GUIContent_Class, &::Single_Class};
        ManagedClassRecord* const s_MinMax[] = {&GUIContent_Class, nullptr, nullptr};
        ManagedClassRecord* const s_Constraints[] = {&::IntPtr_Class, &GUIContent_Class, nullptr, nullptr};
        ManagedClassRecord* const s_PrefixLabel[] = {&::IntPtr_Class, &Rect_Class, &GUIContent_Class, &::Int32_Class, &::Boolean_Class};

#define VEXEL_STATE_PROPERTY(name, index)                                                            \
    MakeMethod<&GetStateProperty<index>>("get_" name, 0, &GUIStyleState_Class),                      \
        WithParameterClasses(MakeMethod<&SetStateProperty<index>>("set_" name), s_State)
#define VEXEL_OFFSET_PROPERTY(name, index)                                                           \
    MakeMethod<&GetOffsetProperty<index>>("get_" name, 0, &RectOffset_Class),                        \
        WithParameterClasses(MakeMethod<&SetOffsetProperty<index>>("set_" name), s_Offset)
#define VEXEL_VALUE_PROPERTY(name, T, returnClass, parameters)                                       \
    MakeMethod<&GUIStyle_GetValue<Calls::GUIStyle_get_##name, T>>("get_" #name, 0, returnClass),     \
        WithParameterClasses(MakeMethod<&GUIStyle_SetValue<Calls::GUIStyle_set_##name, T>>("set_" #name), parameters)

        MethodRecord s_Methods[] = {
            MakeMethod<&GUIStyle_ctor>(".ctor"),
            WithParameterClasses(MakeMethod<&GUIStyle_ctor_Copy>(".ctor"), s_Style),
            MakeMethod<&GUIStyle_get_name>("get_name", 0, &::String_Class),
            WithParameterClasses(MakeMethod<&GUIStyle_set_name>("set_name"), s_String),
            VEXEL_STATE_PROPERTY("normal", kStyleNormal),
            VEXEL_STATE_PROPERTY("hover", kStyleHover),
            VEXEL_STATE_PROPERTY("active", kStyleActive),
            VEXEL_STATE_PROPERTY("focused", kStyleFocused),
            VEXEL_STATE_PROPERTY("onNormal", kStyleOnNormal),
            VEXEL_STATE_PROPERTY("onHover", kStyleOnHover),
            VEXEL_STATE_PROPERTY("onActive", kStyleOnActive),
            VEXEL_STATE_PROPERTY("onFocused", kStyleOnFocused),
            VEXEL_OFFSET_PROPERTY("border", kStyleBorder),
            VEXEL_OFFSET_PROPERTY("margin", kStyleMargin),
            VEXEL_OFFSET_PROPERTY("padding", kStylePadding),
            VEXEL_OFFSET_PROPERTY("overflow", kStyleOverflow),
            MakeMethod<&GUIStyle_get_font>("get_font", 0, &Font_Class),
            WithParameterClasses(MakeMethod<&GUIStyle_set_font>("set_font"), s_Font),
            VEXEL_VALUE_PROPERTY(imagePosition, int32_t, &ImagePosition_Class, s_ImagePosition),
            VEXEL_VALUE_PROPERTY(alignment, int32_t, &TextAnchor_Class, s_Anchor),
            VEXEL_VALUE_PROPERTY(wordWrap, ManagedBool, &::Boolean_Class, s_Bool),
            VEXEL_VALUE_PROPERTY(clipping, int32_t, &TextClipping_Class, s_Clipping),
            VEXEL_VALUE_PROPERTY(fixedWidth, float, &::Single_Class, s_Float),
            VEXEL_VALUE_PROPERTY(fixedHeight, float, &::Single_Class, s_Float),
            VEXEL_VALUE_PROPERTY(stretchWidth, ManagedBool, &::Boolean_Class, s_Bool),
            VEXEL_VALUE_PROPERTY(stretchHeight, ManagedBool, &::Boolean_Class, s_Bool),
            VEXEL_VALUE_PROPERTY(fontSize, int32_t, &::Int32_Class, s_Int),
            VEXEL_VALUE_PROPERTY(fontStyle, int32_t, &FontStyle_Class, s_FontStyle),
            VEXEL_VALUE_PROPERTY(richText, ManagedBool, &::Boolean_Class, s_Bool),
            MakeMethod<&GUIStyle_GetVector<Calls::GUIStyle_INTERNAL_get_contentOffset>>("get_contentOffset", 0, &Vector2_Class),
            WithParameterClasses(MakeMethod<&GUIStyle_SetVector<Calls::GUIStyle_INTERNAL_set_contentOffset>>("set_contentOffset"), s_Vector2),
            MakeMethod<&GUIStyle_GetVector<Calls::GUIStyle_INTERNAL_get_Internal_clipOffset>>("get_Internal_clipOffset", 0, &Vector2_Class),
            WithParameterClasses(MakeMethod<&GUIStyle_SetVector<Calls::GUIStyle_INTERNAL_set_Internal_clipOffset>>("set_Internal_clipOffset"), s_Vector2),
            MakeMethod<&GUIStyle_GetVector<Calls::GUIStyle_INTERNAL_get_Internal_clipOffset>>("get_clipOffset", 0, &Vector2_Class),
            WithParameterClasses(MakeMethod<&GUIStyle_SetVector<Calls::GUIStyle_INTERNAL_set_Internal_clipOffset>>("set_clipOffset"), s_Vector2),
            MakeMethod<&GUIStyle_get_lineHeight>("get_lineHeight", 0, &::Single_Class),
            WithParameterClasses(MakeMethod<&GUIStyle_SetDefaultFont>("SetDefaultFont", kStatic), s_Font),
            WithParameterClasses(MakeMethod<&GUIStyle_Draw>("Draw"), s_DrawFlags),
            WithParameterClasses(MakeMethod<&GUIStyle_Draw_Text>("Draw"), s_DrawText),
            WithParameterClasses(MakeMethod<&GUIStyle_Draw_Image>("Draw"), s_DrawImage),
            WithParameterClasses(MakeMethod<&GUIStyle_Draw_Content>("Draw"), s_DrawContent),
            WithParameterClasses(MakeMethod<&GUIStyle_Draw_ControlID>("Draw"), s_DrawControl),
            WithParameterClasses(MakeMethod<&GUIStyle_Draw_ControlIDOn>("Draw"), s_DrawControlOn),
            WithParameterClasses(MakeMethod<&GUIStyle_DrawCursor>("DrawCursor"), s_DrawCursor),
            WithParameterClasses(MakeMethod<&GUIStyle_DrawWithTextSelection>("DrawWithTextSelection"), s_Selection),
            WithParameterClasses(MakeMethod<&GUIStyle_DrawWithTextSelection_Selection>("DrawWithTextSelection"), s_SelectionPlain),
            MakeMethod<&GUIStyle_CursorColorForBlink>("CursorColorForBlink", kStatic, &Color_Class),
            WithParameterClasses(MakeMethod<&GUIStyle_GetCursorPixelPosition>("GetCursorPixelPosition", 0, &Vector2_Class), s_PixelPosition),
            WithParameterClasses(MakeMethod<&GUIStyle_GetCursorStringIndex>("GetCursorStringIndex", 0, &::Int32_Class), s_StringIndex),
            WithParameterClasses(MakeMethod<&GUIStyle_GetNumCharactersThatFitWithinWidth>("GetNumCharactersThatFitWithinWidth", 0, &::Int32_Class),
                                 s_FitWidth),
            WithParameterClasses(MakeMethod<&GUIStyle_CalcSize>("CalcSize", 0, &Vector2_Class), s_Content),
            WithParameterClasses(MakeMethod<&GUIStyle_CalcHeight>("CalcHeight", 0, &::Single_Class), s_ContentWidth),
            WithParameterClasses(MakeMethod<&GUIStyle_CalcMinMaxWidth>("CalcMinMaxWidth"), s_MinMax),
            WithParameterClasses(MakeMethod<&GUIStyle_CalcOuterSize>("CalcOuterSize", 0, &Vector2_Class), s_Vector2),
            WithParameterClasses(MakeMethod<&GUIStyle_CalcSizeWithConstraints>("CalcSizeWithConstraints", kStatic), s_Constraints),
            WithParameterClasses(MakeMethod<&GUIStyle_DrawPrefixLabel>("DrawPrefixLabel", kStatic), s_PrefixLabel),
            WithParameterClasses(MakeMethod<&GUIStyle_op_Implicit>("op_Implicit", kStatic, &GUIStyle_Class), s_String),
            MakeMethod<&GUIStyle_InternalOnAfterDeserialize>("InternalOnAfterDeserialize"),
            MakeMethod<&GUIStyle_get_none>("get_none", kStatic, &GUIStyle_Class),
        };
#undef VEXEL_STATE_PROPERTY
#undef VEXEL_OFFSET_PROPERTY
#undef VEXEL_VALUE_PROPERTY
        MethodRecord s_Finalize = MakeMethod<&GUIStyle_Finalize>("Finalize");
        MethodRecord s_ToString = MakeMethod<&GUIStyle_ToString>("ToString", 0, &::String_Class);
        MethodRecord s_Cctor = MakeMethod<&GUIStyle_cctor>(".cctor", kStatic);

        const ManagedEnumMember kImagePositionMembers[] = {{"ImageLeft", 0}, {"ImageAbove", 1}, {"ImageOnly", 2}, {"TextOnly", 3}};
        const ManagedEnumMember kTextAnchorMembers[] = {{"UpperLeft", 0},  {"UpperCenter", 1}, {"UpperRight", 2},
                                                         {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                                         {"LowerLeft", 6},  {"LowerCenter", 7}, {"LowerRight", 8}};
        const ManagedEnumMember kTextClippingMembers[] = {{"Overflow", 0}, {"Clip", 1}};
        const ManagedEnumMember kFontStyleMembers[] = {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}};
    }

    void DefineGUIStyleClasses(ManagedImage* image)
    {
        DefineEngineInt32Enum(image, ImagePosition_Class, "ImagePosition", kImagePositionMembers);
        DefineEngineInt32Enum(image, TextAnchor_Class, "TextAnchor", kTextAnchorMembers);
        DefineEngineInt32Enum(image, TextClipping_Class, "TextClipping", kTextClippingMembers);
        DefineEngineInt32Enum(image, FontStyle_Class, "FontStyle", kFontStyleMembers);

        const char* ns = "VexelEngine";
        const uint16_t kPrivate = kFieldAttrPrivate;
        typedef Internal_DrawArguments Draw;
        ManagedClassBuilder(image, Internal_DrawArguments_Class, ns, "Internal_DrawArguments", &::ValueType_Class, 0)
            .ValueType(sizeof(Draw), alignof(Draw))
            .Sealed()
            .Field("target", BoxedFieldOffset(offsetof(Draw, target)), kTypeI, &::IntPtr_Class, kFieldAttrPublic)
            .Field("position", BoxedFieldOffset(offsetof(Draw, position)), kTypeValueType, &Rect_Class, kFieldAttrPublic)
            .Field("isHover", BoxedFieldOffset(offsetof(Draw, isHover)), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .Field("isActive", BoxedFieldOffset(offsetof(Draw, isActive)), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .Field("on", BoxedFieldOffset(offsetof(Draw, on)), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .Field("hasKeyboardFocus", BoxedFieldOffset(offsetof(Draw, hasKeyboardFocus)), kTypeI4, &::Int32_Class, kFieldAttrPublic);
        typedef Internal_DrawWithTextSelectionArguments Selection;
        ManagedClassBuilder(image, Internal_DrawWithTextSelectionArguments_Class, ns, "Internal_DrawWithTextSelectionArguments", &::ValueType_Class, 0)
            .ValueType(sizeof(Selection), alignof(Selection))
            .Sealed()
            .Field("target", BoxedFieldOffset(offsetof(Selection, target)), kTypeI, &::IntPtr_Class, kFieldAttrPublic)
            .Field("position", BoxedFieldOffset(offsetof(Selection, position)), kTypeValueType, &Rect_Class, kFieldAttrPublic)
            .Field("firstPos", BoxedFieldOffset(offsetof(Selection, firstPos)), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .Field("lastPos", BoxedFieldOffset(offsetof(Selection, lastPos)), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .Field("cursorColor", BoxedFieldOffset(offsetof(Selection, cursorColor)), kTypeValueType, &Color_Class, kFieldAttrPublic)
            .Field("selectionColor", BoxedFieldOffset(offsetof(Selection, selectionColor)), kTypeValueType, &Color_Class, kFieldAttrPublic)
            .Field("isHover", BoxedFieldOffset(offsetof(Selection, isHover)), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .Field("isActive", BoxedFieldOffset(offsetof(Selection, isActive)), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .Field("on", BoxedFieldOffset(offsetof(Selection, on)), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .Field("hasKeyboardFocus", BoxedFieldOffset(offsetof(Selection, hasKeyboardFocus)), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .Field("drawSelectionAsComposition", BoxedFieldOffset(offsetof(Selection, drawSelectionAsComposition)), kTypeI4, &::Int32_Class,
                   kFieldAttrPublic);

        ManagedClassBuilder builder(image, GUIStyle_Class, ns, "GUIStyle", &::Object_Class, sizeof(GUIStyle_Instance));
        builder.Sealed().TypeAttributes(kTypeAttrSerializable).Field("m_Handle", offsetof(GUIStyle_Instance, m_Handle), kTypeI, &::IntPtr_Class, kPrivate);
        const char* const stateFields[kStyleStateCount] = {"m_Normal", "m_Hover", "m_Active", "m_Focused",
                                                           "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
        for (int32_t index = 0; index < kStyleStateCount; ++index)
            builder.Field(stateFields[index], offsetof(GUIStyle_Instance, m_States) + sizeof(void*) * size_t(index), kTypeClass, &GUIStyleState_Class,
                          kPrivate);
        builder.Field("m_Border", offsetof(GUIStyle_Instance, m_Border), kTypeClass, &RectOffset_Class, kPrivate)
            .Field("m_Padding", offsetof(GUIStyle_Instance, m_Padding), kTypeClass, &RectOffset_Class, kPrivate)
            .Field("m_Margin", offsetof(GUIStyle_Instance, m_Margin), kTypeClass, &RectOffset_Class, kPrivate)
            .Field("m_Overflow", offsetof(GUIStyle_Instance, m_Overflow), kTypeClass, &RectOffset_Class, kPrivate)
            .Field("m_CachedFont", offsetof(GUIStyle_Instance, m_CachedFont), kTypeClass, &Font_Class, kPrivate)
            .StaticField("s_None", offsetof(GUIStyle_Statics, s_None), kTypeClass, &GUIStyle_Class, kPrivate)
            .StaticField("showKeyboardFocus", offsetof(GUIStyle_Statics, showKeyboardFocus), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
            .StaticSize(sizeof(GUIStyle_Statics))
            .StaticConstructor(s_Cctor);
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
        builder.Virtual(kSlotFinalize, s_Finalize).Virtual(kSlotToString, s_ToString);
    }
}
