// The argument block of work handed to GfxDevice::ExecuteAsync (shadow maps, depth and replacement
// passes): reference counted, so the caller gives its reference to GfxDevice::ReleaseSharedRenderData
// once it has scheduled the work and the device drops the last one after drawing.
#pragma once
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"

struct GfxDeviceAsyncCommand
{
    // Made with VEXEL_NEW under `label`; one reference at creation.
    class Arg : public ThreadSharedObject
    {
    public:
        explicit Arg(MemoryLabel label) : ThreadSharedObject(label) {}

    protected:
        ~Arg() override = default;
    };
};
