#include "Runtime/IMGUI/GUIUtilityScriptBindings.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/IMGUI/GUIDefaultSkin.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUISystemCopyBuffer.h"
#include "Runtime/IMGUI/IMGUIBindingSupport.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/Input/InputManager.h"

namespace
{
    GUIState& State() { return ScriptingCurrentGUIState(); }
}

namespace GUIUtilityScriptBindings
{
    float Internal_GetPixelsPerPoint() { return State().m_PixelsPerPoint; }
    int32_t GetControlID(int32_t hint, int32_t focusType) { return State().GetControlID(hint, focusType); }

    int32_t INTERNAL_CALL_Internal_GetNextControlID2(int32_t hint, int32_t focusType, VexelEngine::Rect* rect)
    {
        return State().GetControlID(hint, focusType, ScriptingValue<Rectf>(rect));
    }

    int32_t Internal_GetHotControl() { return State().GetHotControl(); }
    void Internal_SetHotControl(int32_t value) { State().SetHotControl(value); }
    int32_t get_keyboardControl() { return State().m_KeyboardControl; }
    void set_keyboardControl(int32_t value) { State().m_KeyboardControl = value; }
    ManagedString* get_systemCopyBuffer() { return ScriptingStringResult(GetGUISystemCopyBuffer()); }
    void set_systemCopyBuffer(ManagedString* value) { SetGUISystemCopyBuffer(ScriptingStringArgument(value)); }
    void Internal_ExitGUI() {}
    int32_t Internal_GetGUIDepth() { return State().m_OnGUINesting; }
    void set_mouseUsed(ManagedBool value) { State().m_MouseUsed = value != 0 ? 1 : 0; }

    void set_textFieldInput(ManagedBool value)
    {
        if (InputManager* input = GetInputManagerPtr())
            input->SetTextFieldInput(value != 0);
    }

    ManagedObjectHeader* Internal_GetDefaultSkin(int32_t skinMode)
    {
        (void)skinMode;
        MonoBehaviour* skin = GetGUIDefaultSkin();
        return skin != nullptr ? skin->GetInstance() : nullptr;
    }
}

namespace GUIClipScriptBindings
{
    void INTERNAL_CALL_Push(VexelEngine::Rect* screenRect, VexelEngine::Vector2* scrollOffset, VexelEngine::Vector2* renderOffset,
                            ManagedBool resetOffset)
    {
        GUIState& state = State();
        const Vector2f scroll = ScriptingValue<Vector2f>(scrollOffset);
        state.m_ClipState.Push(state, state.GetEvent(), ScriptingValue<Rectf>(screenRect), scroll, ScriptingValue<Vector2f>(renderOffset),
                               resetOffset != 0);
    }

    void Pop()
    {
        GUIState& state = State();
        state.m_ClipState.Pop(state, state.GetEvent());
    }
}
