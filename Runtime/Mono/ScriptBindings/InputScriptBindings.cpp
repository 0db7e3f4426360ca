#include "Runtime/Mono/ScriptBindings/InputScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Objects/Input/InputManager.h"

namespace InputScriptBindings
{
    namespace
    {
        enum { kLastKeyCode = 569, kMouseButtonKeyCode = 323, kMouseButtonCount = 7 };

        int CheckedKey(int32_t code)
        {
            if (code < 0 || code > kLastKeyCode)
                ScriptingRaiseArgumentException("Invalid KeyCode enum.");
            return code;
        }

        int CheckedMouseButton(int32_t button)
        {
            // Compared unsigned, so negative buttons are out of range too.
            if (static_cast<uint32_t>(button) >= kMouseButtonCount)
                ScriptingRaiseArgumentException("Invalid mouse button index.");
            return kMouseButtonKeyCode + button;
        }
    }

    ManagedBool GetKeyInt(int32_t value) { return ScriptingBool(GetInputManager().GetKey(CheckedKey(value))); }
    ManagedBool GetKeyUpInt(int32_t value) { return ScriptingBool(GetInputManager().GetKeyUp(CheckedKey(value))); }
    ManagedBool GetKeyDownInt(int32_t value) { return ScriptingBool(GetInputManager().GetKeyDown(CheckedKey(value))); }
    float GetAxis(ManagedString* axisName) { return GetInputManager().GetAxis(ScriptingStringArgument(axisName).c_str()); }
    float GetAxisRaw(ManagedString* axisName) { return GetInputManager().GetAxisRaw(ScriptingStringArgument(axisName).c_str()); }
    ManagedBool GetButton(ManagedString* buttonName) { return ScriptingBool(GetInputManager().GetButton(ScriptingStringArgument(buttonName).c_str())); }
    ManagedBool GetMouseButton(int32_t value) { return ScriptingBool(GetInputManager().GetKey(CheckedMouseButton(value))); }
    ManagedBool GetMouseButtonDown(int32_t value) { return ScriptingBool(GetInputManager().GetKeyDown(CheckedMouseButton(value))); }
    ManagedBool GetMouseButtonUp(int32_t value) { return ScriptingBool(GetInputManager().GetKeyUp(CheckedMouseButton(value))); }

    void INTERNAL_get_mousePosition(VexelEngine::Vector3* value)
    {
        const float* mouse = GetInputManager().GetMousePosition();
        ScriptingValue<Vector3f>(value) = Vector3f(mouse[0], mouse[1], 0.0f);
    }

    ManagedBool get_anyKeyDown() { return ScriptingBool(GetInputManager().GetAnyKeyDown()); }
    ManagedString* get_inputString() { return ScriptingStringResult(GetInputManager().GetInputString()); }

    void set_imeCompositionMode(int32_t mode) { GetInputManager().SetIMECompositionMode(mode); }
    ManagedString* get_compositionString() { return ScriptingStringResult(GetInputManager().GetCompositionString()); }

    void INTERNAL_set_compositionCursorPos(VexelEngine::Vector2* value)
    {
        const Vector2f& position = ScriptingValue<Vector2f>(ScriptingCheckNotNull(value));
        GetInputManager().SetCompositionCursorPos(position.x, position.y);
    }
}
