#include "Runtime/IMGUI/GUIStyleScriptBindings.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"

namespace GUIStyleScriptBindings
{
    void Internal_CalcMinMaxWidth(void* style, ManagedObjectHeader* content, float* minWidth, float* maxWidth)
    {
        const GUIState* state = GetGUIState(GetCurrentDisplayIndex());
        if (state == nullptr)
            return;
        static_cast<const GUIStyle*>(style)->GetContentMinMaxWidth(*state, GUIContentFromManaged(content), *minWidth, *maxWidth);
    }

    float Internal_CalcHeight(void* style, ManagedObjectHeader* content, float width)
    {
        const GUIState* state = GetGUIState(GetCurrentDisplayIndex());
        if (state == nullptr)
            return 0.0f;
        return static_cast<const GUIStyle*>(style)->GetContentHeight(*state, GUIContentFromManaged(content), width);
    }
}

namespace GUIStyleScriptBindings
{
    void INTERNAL_CALL_Internal_DrawCursor(void* style, VexelEngine::Rect* position, ManagedObjectHeader* content, int32_t index,
                                           VexelEngine::Color* cursorColor)
    {
        if (GUIState* state = GetGUIState(GetCurrentDisplayIndex()))
            static_cast<const GUIStyle*>(style)->DrawCursor(*state, ScriptingValue<Rectf>(position), GUIContentFromManaged(content), index,
                                                            ScriptingValue<ColorRGBA>(cursorColor));
    }

    void Internal_DrawWithTextSelection(ManagedObjectHeader* content, VexelEngine::Internal_DrawWithTextSelectionArguments* arguments)
    {
        GUIState* state = GetGUIState(GetCurrentDisplayIndex());
        if (state == nullptr)
            return;
        const VexelEngine::Internal_DrawWithTextSelectionArguments& a = *arguments;
        static_cast<const GUIStyle*>(a.target)->DrawWithTextSelection(
            *state, a.position, GUIContentFromManaged(content), a.isHover != 0, a.isActive != 0, a.on != 0,
            a.hasKeyboardFocus != 0, a.drawSelectionAsComposition != 0, a.firstPos, a.lastPos, a.cursorColor, a.selectionColor);
    }
}
