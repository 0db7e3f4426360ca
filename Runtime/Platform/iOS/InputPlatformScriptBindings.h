// The engine side of the script class VexelEngine.Input's platform calls, its rows of the iOS
// layer's binding block: the touches of this frame from the touch table's snapshot
// (TouchInput.h) and the names of the connected game controllers (MotionInput.h).
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace InputPlatformScriptBindings
{
    int32_t get_touchCount();
    // Copies the 68-byte touch record of the index into the script's Touch, whose layout is the
    // record's; an index outside this frame's touches raises ArgumentException "Index out of bounds.".
    void INTERNAL_CALL_GetTouch(int32_t index, VexelEngine::Touch* value);
    // Asked of the touch layer once, then kept.
    ManagedBool get_touchPressureSupported();
    // A new string[] with one name per connected controller; empty without controllers.
    ManagedArray* GetJoystickNames();
}
