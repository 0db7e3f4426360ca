// VexelEngine.iOS.Device: the device facts scripts read on iOS. `generation` is the device
// profile's generation code (an int32 enumeration value), read through the iOS layer's binding.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine::iOS
{
    extern ManagedClassRecord Device_Class;

    // "VexelEngine.iOS.Device::get_generation()"
    int32_t Device_get_generation(void*, const MethodRecord* method);

    void DefineDeviceClass(ManagedImage* image);
}
