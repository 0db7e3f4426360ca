// The enumerations of the input classes: VexelEngine.KeyCode, IMECompositionMode, TouchPhase,
// TouchType and TouchScreenKeyboardType (int32 each). Their values pass to and from the engine
// unchanged; only the touch codes, which the platform's touch table fills, are named here.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord KeyCode_Class;
    extern ManagedClassRecord IMECompositionMode_Class;
    extern ManagedClassRecord TouchPhase_Class;
    extern ManagedClassRecord TouchType_Class;
    extern ManagedClassRecord TouchScreenKeyboardType_Class;

    // UIKit's touch phase values.
    enum TouchPhase : int32_t
    {
        kTouchPhaseBegan = 0,
        kTouchPhaseMoved = 1,
        kTouchPhaseStationary = 2,
        kTouchPhaseEnded = 3,
        kTouchPhaseCanceled = 4
    };

    // UIKit's touch type values.
    enum TouchType : int32_t
    {
        kTouchTypeDirect = 0,
        kTouchTypeIndirect = 1,
        kTouchTypeStylus = 2
    };

    void DefineInputEnumClasses(ManagedImage* image);
}
