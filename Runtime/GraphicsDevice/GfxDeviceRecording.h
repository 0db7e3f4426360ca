// A null device that records every operation called on it, in call order, into a command
// stream (slot and command id per call), for tests that check what callers ask of a device.
#pragma once
#include "Runtime/Foundation/Concurrency/CommandStreamBuffer.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"

class GfxDeviceRecording : public GfxDeviceNull
{
public:
    explicit GfxDeviceRecording(GfxDeviceRenderer renderer = kGfxRendererOpenGLES3x);

#define GFX_RECORD_OPERATION(name, ret, params, args, kind, cmd) \
    ret name params override { Record(kGfxSlot_##name, cmd); return GfxDeviceNull::name args; }
    GFX_DEVICE_OPERATIONS(GFX_RECORD_OPERATION)
    GFX_THREADABLE_DEVICE_OPERATIONS(GFX_RECORD_OPERATION)
#undef GFX_RECORD_OPERATION

    // The slots recorded since the last Reset, read back from the stream.
    dynamic_array<int32_t> GetRecordedSlots();
    // How many times a slot was called.
    int32_t CountCalls(int32_t slot);
    void Reset();

private:
    void Record(int32_t slot, uint32_t commandId);

    CommandStreamBuffer m_Stream;
    uint32_t m_Count;
};
