// The operation list as data: slot, name and threaded command id of every device operation.
#pragma once
#include <cstdint>

struct GfxDeviceOperationInfo
{
    int32_t slot;
    const char* name;
    uint32_t commandId;   // 0: the threaded client answers or forwards it
    bool implementedByBase;
};

const GfxDeviceOperationInfo* GetGfxDeviceOperations(int32_t& count);
// The operation of a slot, or null.
const GfxDeviceOperationInfo* GetGfxDeviceOperation(int32_t slot);
