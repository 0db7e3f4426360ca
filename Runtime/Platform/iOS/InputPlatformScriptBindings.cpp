#include "Runtime/Platform/iOS/InputPlatformScriptBindings.h"
#include <atomic>
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Platform/iOS/MotionInput.h"
#include "Runtime/Platform/iOS/TouchInput.h"

namespace InputPlatformScriptBindings
{
    int32_t get_touchCount() { return GetTouchCount(); }

    void INTERNAL_CALL_GetTouch(int32_t index, VexelEngine::Touch* value)
    {
        if (index < 0 || index >= GetTouchCount())
            ScriptingRaiseArgumentException("Index out of bounds.");
        // The script's Touch is the record, field for field (68 bytes, pinned on both sides).
        if (!GetTouch(index, reinterpret_cast<TouchRecord*>(ScriptingCheckNotNull(value))))
            ScriptingRaiseEngineException("Internal error.");
    }

    ManagedBool get_touchPressureSupported()
    {
        // -1 until asked; the platform's answer does not change while the application runs.
        static std::atomic<int> s_Supported{-1};
        int supported = s_Supported.load(std::memory_order_acquire);
        if (supported < 0)
        {
            supported = IsTouchPressureSupported() ? 1 : 0;
            s_Supported.store(supported, std::memory_order_release);
        }
        return ScriptingBool(supported != 0);
    }

    ManagedArray* GetJoystickNames()
    {
        JoystickNames names;
        ::GetJoystickNames(names);
        return ScriptingStringArrayResult(names);
    }
}
