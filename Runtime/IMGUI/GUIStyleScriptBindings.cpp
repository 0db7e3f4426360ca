#include "Runtime/IMGUI/GUIStyleScriptBindings.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Utilities/UTF16String.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIBindingSupport.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Text/Font.h"

namespace
{
    GUIStyle& StyleOf(ManagedObjectHeader* self) { return ScriptingNativeRecord<GUIStyle>(self); }
    GUIStyleState& StateOf(ManagedObjectHeader* self) { return ScriptingNativeRecord<GUIStyleState>(self); }

    GUIStyleState& StyleState(GUIStyle& style, int32_t index)
    {
        if (index < 0 || index >= GUIStyle::kStateCount)
            ScriptingRaiseOutOfRangeException("Style state index %d is outside 0 to %d", index, GUIStyle::kStateCount - 1);
        return style.m_States[index];
    }

    RectOffset& StyleRectOffset(GUIStyle& style, int32_t index)
    {
        RectOffset* const offsets[] = {&style.m_Border, &style.m_Margin, &style.m_Padding, &style.m_Overflow};
        const int32_t count = int32_t(sizeof(offsets) / sizeof(offsets[0]));
        if (index < 0 || index >= count)
            ScriptingRaiseOutOfRangeException("Rect offset index %d is outside 0 to %d", index, count - 1);
        return *offsets[index];
    }

    template<class T>
    const T& Source(void* source)
    {
        if (source == nullptr)
            ScriptingRaiseNullReferenceException("GetRef");
        return *static_cast<const T*>(source);
    }

    // The record the object held before, to free once the new one is in place.
    template<class T>
    void ReplaceRecord(void*& slot, T* record)
    {
        T* previous = static_cast<T*>(slot);
        slot = record;
        VEXEL_DELETE(previous, kMemInput);
    }

    // Only what is in memory already: nothing is loaded.
    ManagedObjectHeader* WrapperIfLoaded(InstanceID id) { return id != 0 ? GetManagedWrapper(FindObjectInMemory(id)) : nullptr; }

    void DrawWithControlID(void* target, VexelEngine::Rect* position, ManagedObjectHeader* content, int32_t controlID, ManagedBool on,
                           bool prefixLabel)
    {
        GUIState& state = ScriptingCurrentGUIState();
        const GUIStyle& style = ScriptingStylePointer(target);
        style.DrawWithControlID(state, ScriptingValue<Rectf>(position), GUIContentFromManaged(content, prefixLabel), controlID, on != 0);
    }
}

namespace GUIStyleScriptBindings
{
    void Init(ManagedObjectHeader* self)
    {
        void*& slot = ScriptingNativeRecordSlot(self);
        ReplaceRecord(slot, VEXEL_NEW(GUIStyle, kMemInput));
    }

    void InitCopy(ManagedObjectHeader* self, ManagedObjectHeader* other)
    {
        void*& slot = ScriptingNativeRecordSlot(self);
        const GUIStyle& source = StyleOf(other);
        GUIStyle* copy = VEXEL_NEW(GUIStyle, kMemInput);
        *copy = source;
        ReplaceRecord(slot, copy);
    }

    void Cleanup(ManagedObjectHeader* self) { ReplaceRecord<GUIStyle>(ScriptingNativeRecordSlot(self), nullptr); }

    ManagedString* get_name(ManagedObjectHeader* self) { return ScriptingStringResult(StyleOf(self).m_Name); }
    void set_name(ManagedObjectHeader* self, ManagedString* value) { StyleOf(self).m_Name = ScriptingStringArgument(value); }

    void* GetStyleStatePtr(ManagedObjectHeader* self, int32_t index) { return &StyleState(StyleOf(self), index); }

    void AssignStyleState(ManagedObjectHeader* self, int32_t index, void* source)
    {
        GUIStyleState& state = StyleState(StyleOf(self), index);
        state = Source<GUIStyleState>(source);
    }

    void* GetRectOffsetPtr(ManagedObjectHeader* self, int32_t index) { return &StyleRectOffset(StyleOf(self), index); }

    void AssignRectOffset(ManagedObjectHeader* self, int32_t index, void* source)
    {
        RectOffset& offset = StyleRectOffset(StyleOf(self), index);
        offset = Source<RectOffset>(source);
    }

// A field read and written as it stands, and a bool field crossing as a managed bool.
#define VEXEL_GUISTYLE_FIELD(Name, Type, Field)                                          \
    Type get_##Name(ManagedObjectHeader* self) { return StyleOf(self).Field; }          \
    void set_##Name(ManagedObjectHeader* self, Type value) { StyleOf(self).Field = value; }
#define VEXEL_GUISTYLE_BOOL_FIELD(Name, Field)                                                            \
    ManagedBool get_##Name(ManagedObjectHeader* self) { return ScriptingBool(StyleOf(self).Field); }     \
    void set_##Name(ManagedObjectHeader* self, ManagedBool value) { StyleOf(self).Field = value != 0; }

    VEXEL_GUISTYLE_FIELD(imagePosition, int32_t, m_ImagePosition)
    VEXEL_GUISTYLE_FIELD(alignment, int32_t, m_Alignment)
    VEXEL_GUISTYLE_BOOL_FIELD(wordWrap, m_WordWrap)
    VEXEL_GUISTYLE_FIELD(clipping, int32_t, m_Clipping)
    VEXEL_GUISTYLE_FIELD(fixedWidth, float, m_FixedWidth)
    VEXEL_GUISTYLE_FIELD(fixedHeight, float, m_FixedHeight)
    VEXEL_GUISTYLE_BOOL_FIELD(stretchWidth, m_StretchWidth)
    VEXEL_GUISTYLE_BOOL_FIELD(stretchHeight, m_StretchHeight)
    VEXEL_GUISTYLE_FIELD(fontSize, int32_t, m_FontSize)
    VEXEL_GUISTYLE_FIELD(fontStyle, int32_t, m_FontStyle)
    VEXEL_GUISTYLE_BOOL_FIELD(richText, m_RichText)
#undef VEXEL_GUISTYLE_FIELD
#undef VEXEL_GUISTYLE_BOOL_FIELD

    void INTERNAL_get_contentOffset(ManagedObjectHeader* self, VexelEngine::Vector2* value)
    {
        ScriptingValue<Vector2f>(value) = StyleOf(self).m_ContentOffset;
    }
    void INTERNAL_set_contentOffset(ManagedObjectHeader* self, VexelEngine::Vector2* value)
    {
        StyleOf(self).m_ContentOffset = ScriptingValue<Vector2f>(value);
    }
    void INTERNAL_get_Internal_clipOffset(ManagedObjectHeader* self, VexelEngine::Vector2* value)
    {
        ScriptingValue<Vector2f>(value) = StyleOf(self).m_ClipOffset;
    }
    void INTERNAL_set_Internal_clipOffset(ManagedObjectHeader* self, VexelEngine::Vector2* value)
    {
        StyleOf(self).m_ClipOffset = ScriptingValue<Vector2f>(value);
    }

    void SetFontInternal(ManagedObjectHeader* self, ManagedObjectHeader* font) { StyleOf(self).m_Font = ScriptingObjectGetInstanceID(font); }
    ManagedObjectHeader* GetFontInternal(ManagedObjectHeader* self) { return ScriptingWrapperForInstanceID(StyleOf(self).m_Font, 0); }
    ManagedObjectHeader* GetFontInternalDuringLoadingThread(ManagedObjectHeader* self) { return WrapperIfLoaded(StyleOf(self).m_Font); }

    float Internal_GetLineHeight(void* target) { return ScriptingStylePointer(target).GetLineHeight(); }

    void Internal_Draw(ManagedObjectHeader* content, VexelEngine::Internal_DrawArguments* arguments)
    {
        const GUIStyleDrawArguments& a = ScriptingValue<GUIStyleDrawArguments>(arguments);
        GUIState& state = ScriptingCurrentGUIState();
        const GUIStyle& style = ScriptingStylePointer(a.target);
        style.Draw(state, a.position, GUIContentFromManaged(content), a.isHover != 0, a.isActive != 0, a.on != 0, a.hasKeyboardFocus != 0);
    }

    void INTERNAL_CALL_Internal_Draw2(void* target, VexelEngine::Rect* position, ManagedObjectHeader* content, int32_t controlID, ManagedBool on)
    {
        DrawWithControlID(target, position, content, controlID, on, false);
    }

    void INTERNAL_CALL_Internal_DrawPrefixLabel(void* target, VexelEngine::Rect* position, ManagedObjectHeader* content, int32_t controlID,
                                                ManagedBool on)
    {
        DrawWithControlID(target, position, content, controlID, on, true);
    }

    float Internal_GetCursorFlashOffset()
    {
        ScriptingCurrentGUIState();
        const GUIManager* manager = GetGUIManager();
        return manager != nullptr ? manager->GetLastInputTime(GetCurrentDisplayIndex()) : 0.0f;
    }

    void SetDefaultFont(ManagedObjectHeader* font) { SetGUIDefaultFont(dynamic_pptr_cast<Font>(ScriptingObjectGetCachedPtr(font))); }

    void INTERNAL_CALL_Internal_GetCursorPixelPosition(void* target, VexelEngine::Rect* position, ManagedObjectHeader* content, int32_t index,
                                                       VexelEngine::Vector2* value)
    {
        const GUIState& state = ScriptingCurrentGUIState();
        const GUIStyle& style = ScriptingStylePointer(target);
        ScriptingValue<Vector2f>(value) = style.GetCursorPixelPosition(state, ScriptingValue<Rectf>(position), GUIContentFromManaged(content), index);
    }

    int32_t INTERNAL_CALL_Internal_GetCursorStringIndex(void* target, VexelEngine::Rect* position, ManagedObjectHeader* content,
                                                        VexelEngine::Vector2* cursorPixelPosition)
    {
        const GUIState& state = ScriptingCurrentGUIState();
        const GUIStyle& style = ScriptingStylePointer(target);
        return style.GetCursorStringIndex(state, ScriptingValue<Rectf>(position), GUIContentFromManaged(content),
                                          ScriptingValue<Vector2f>(cursorPixelPosition));
    }

    int32_t Internal_GetNumCharactersThatFitWithinWidth(void* target, ManagedString* text, float width)
    {
        const GUIStyle& style = ScriptingStylePointer(target);
        // Managed strings are UTF-16 already: the characters are borrowed for the call.
        UTF16String units;
        if (text != nullptr)
            units.Borrow(reinterpret_cast<const uint16_t*>(text->chars), text->length);
        return style.GetNumCharactersThatFitWithinWidth(units, width);
    }

    void Internal_CalcSize(void* target, ManagedObjectHeader* content, VexelEngine::Vector2* value)
    {
        const GUIState& state = ScriptingCurrentGUIState();
        const GUIStyle& style = ScriptingStylePointer(target);
        ScriptingValue<Vector2f>(value) = style.GetContentSize(state, GUIContentFromManaged(content));
    }

    void INTERNAL_CALL_Internal_CalcSizeWithConstraints(void* target, ManagedObjectHeader* content, VexelEngine::Vector2* maxSize,
                                                        VexelEngine::Vector2* value)
    {
        const GUIState& state = ScriptingCurrentGUIState();
        const GUIStyle& style = ScriptingStylePointer(target);
        ScriptingValue<Vector2f>(value) = style.GetContentSize(state, GUIContentFromManaged(content), ScriptingValue<Vector2f>(maxSize));
    }

    void Internal_CalcMinMaxWidth(void* target, ManagedObjectHeader* content, float* minWidth, float* maxWidth)
    {
        const GUIState& state = ScriptingCurrentGUIState();
        ScriptingStylePointer(target).GetContentMinMaxWidth(state, GUIContentFromManaged(content), *minWidth, *maxWidth);
    }

    float Internal_CalcHeight(void* target, ManagedObjectHeader* content, float width)
    {
        const GUIState& state = ScriptingCurrentGUIState();
        return ScriptingStylePointer(target).GetContentHeight(state, GUIContentFromManaged(content), width);
    }
}

namespace GUIStyleStateScriptBindings
{
    void Init(ManagedObjectHeader* self)
    {
        void*& slot = ScriptingNativeRecordSlot(self);
        ReplaceRecord(slot, VEXEL_NEW(GUIStyleState, kMemInput));
    }

    void Cleanup(ManagedObjectHeader* self) { ReplaceRecord<GUIStyleState>(ScriptingNativeRecordSlot(self), nullptr); }

    ManagedObjectHeader* GetBackgroundInternal(ManagedObjectHeader* self) { return ScriptingWrapperForInstanceID(StateOf(self).background, 0); }
    ManagedObjectHeader* GetBackgroundInternalFromDeserialization(ManagedObjectHeader* self) { return WrapperIfLoaded(StateOf(self).background); }

    void INTERNAL_set_textColor(ManagedObjectHeader* self, VexelEngine::Color* value) { StateOf(self).textColor = ScriptingValue<ColorRGBA>(value); }
}

namespace GUIStyleScriptBindings
{
    void INTERNAL_CALL_Internal_DrawCursor(void* target, VexelEngine::Rect* position, ManagedObjectHeader* content, int32_t index,
                                           VexelEngine::Color* cursorColor)
    {
        GUIState& state = ScriptingCurrentGUIState();
        ScriptingStylePointer(target).DrawCursor(state, ScriptingValue<Rectf>(position), GUIContentFromManaged(content), index,
                                                 ScriptingValue<ColorRGBA>(cursorColor));
    }

    void Internal_DrawWithTextSelection(ManagedObjectHeader* content, VexelEngine::Internal_DrawWithTextSelectionArguments* arguments)
    {
        GUIState& state = ScriptingCurrentGUIState();
        const GUIStyleTextSelectionArguments& a = ScriptingValue<GUIStyleTextSelectionArguments>(arguments);
        ScriptingStylePointer(a.target).DrawWithTextSelection(state, a.position, GUIContentFromManaged(content), a.isHover != 0,
                                                              a.isActive != 0, a.on != 0, a.hasKeyboardFocus != 0,
                                                              a.drawSelectionAsComposition != 0, a.firstPos, a.lastPos, a.cursorColor,
                                                              a.selectionColor);
    }
}
