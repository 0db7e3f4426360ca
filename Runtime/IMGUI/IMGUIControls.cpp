#include "Runtime/IMGUI/IMGUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"

namespace
{
    bool ControlContains(const Rectf& r, const Vector2f& p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }

    // The button rules for one control id; answers whether the control was triggered.
    bool DoButtonLogic(GUIState& state, const Rectf& rect, int32_t id, const GUIContent& content, const GUIStyle& style, bool on)
    {
        InputEvent& event = state.GetEvent();
        switch (state.GetEventTypeForControl(id))
        {
            case InputEvent::kMouseDown:
                if (ControlContains(rect, event.mousePosition))
                {
                    state.SetHotControl(id);
                    event.type = InputEvent::kUsed;
                }
                return false;
            case InputEvent::kMouseUp:
                if (state.GetHotControl() != id)
                    return false;
                state.SetHotControl(0);
                event.type = InputEvent::kUsed;
                if (!ControlContains(rect, event.mousePosition))
                    return false;
                state.m_Changed = 1;
                return true;
            case InputEvent::kMouseDrag:
                if (state.GetHotControl() == id)
                    event.type = InputEvent::kUsed;
                return false;
            case InputEvent::kKeyDown:
                if (event.character == 32 && state.m_KeyboardControl == id)
                {
                    event.type = InputEvent::kUsed;
                    state.m_Changed = 1;
                    return true;
                }
                return false;
            case InputEvent::kRepaint:
                style.DrawWithControlID(state, rect, content, id, on);
                return false;
            default:
                return false;
        }
    }
}

namespace IMGUI
{
void GUILabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    if (state.GetEvent().type == InputEvent::kRepaint)
        style.Draw(state, rect, content, false, false, false, false);
}

bool GUIButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    const int32_t id = state.GetControlID(kButtonHint, kFocusNative, rect);
    return DoButtonLogic(state, rect, id, content, style, false);
}

bool GUIToggle(GUIState& state, const Rectf& rect, int32_t controlID, bool value, const GUIContent& content, const GUIStyle& style)
{
    return DoButtonLogic(state, rect, controlID, content, style, value) ? !value : value;
}
}
