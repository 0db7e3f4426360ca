#include "Runtime/GraphicsDevice/GfxDeviceOperationTable.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

namespace
{
#define GFX_KIND_IS_BASE_Base true
#define GFX_KIND_IS_BASE_BackEnd false
#define GFX_KIND_IS_BASE_BackEndState false
#define GFX_OPERATION_INFO(name, ret, params, args, kind, cmd) {kGfxSlot_##name, #name, cmd, GFX_KIND_IS_BASE_##kind},
const GfxDeviceOperationInfo kOperations[] = {
    GFX_DEVICE_OPERATIONS(GFX_OPERATION_INFO)
    GFX_THREADABLE_DEVICE_OPERATIONS(GFX_OPERATION_INFO)
};
#undef GFX_OPERATION_INFO
}

const GfxDeviceOperationInfo* GetGfxDeviceOperations(int32_t& count)
{
    count = int32_t(sizeof(kOperations) / sizeof(kOperations[0]));
    return kOperations;
}

const GfxDeviceOperationInfo* GetGfxDeviceOperation(int32_t slot)
{
    const int32_t index = slot - kGfxSlot_InvalidateState;
    if (index < 0 || index >= int32_t(sizeof(kOperations) / sizeof(kOperations[0])))
        return nullptr;
    return &kOperations[index];
}
