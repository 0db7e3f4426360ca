#include "Runtime/Lighting/GI/GITextureAdapters.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Lighting/GI/GIOutputTextures.h"
#include "Runtime/Objects/BaseClasses/Object.h"

VexelGPUTextureUpdater::VexelGPUTextureUpdater(int32_t kitFormat, int32_t rowBytes, uint8_t* startAddress, int32_t width, int32_t height,
                                               int32_t colorSpace, int32_t value, int32_t outputIndex)
    : m_KitFormat(kitFormat), m_RowBytes(rowBytes), m_Width(width), m_Height(height), m_StartAddress(startAddress), m_ColorSpace(colorSpace),
      m_Value(value), m_OutputIndex(outputIndex)
{
    (void)m_Value;
}

void VexelGPUTextureUpdater::Release()
{
    this->~VexelGPUTextureUpdater();
    GIKit::KitFree(this);
}

void VexelGPUTexture::Release()
{
    if (m_Updater != nullptr)
        m_Updater->Release();
    m_Updater = nullptr;
    this->~VexelGPUTexture();
    GIKit::KitFree(this);
}

VexelGPUTextureUpdater* MakeGPUTextureUpdater(int32_t kitFormat, int32_t rowBytes, uint8_t* startAddress, int32_t width, int32_t height,
                                              int32_t colorSpace, int32_t value, int32_t outputIndex)
{
    void* memory = GIKit::KitAllocate(sizeof(VexelGPUTextureUpdater), 16, "VexelGPUTextureUpdater");
    return memory != nullptr ? new (memory) VexelGPUTextureUpdater(kitFormat, rowBytes, startAddress, width, height, colorSpace, value, outputIndex)
                             : nullptr;
}

VexelGPUTexture* MakeGPUTexture(VexelGPUTextureUpdater* updater)
{
    if (updater == nullptr)
        return nullptr;
    void* memory = GIKit::KitAllocate(sizeof(VexelGPUTexture), 16, "VexelGPUTexture");
    if (memory == nullptr)
    {
        updater->Release();
        return nullptr;
    }
    return new (memory) VexelGPUTexture(updater);
}

GIKit::IGpuTexture* VexelGPUTextureAllocator::AllocateDynamicCubemap(int32_t resolution)
{
    // The cubemap is made as the kit asked, but the kit is given none: it is not kept.
    Cubemap* cubemap = MakeGICubemap(resolution, true);
    if (cubemap == nullptr)
        ErrorString("Error allocating texture for dynamic cubemap.");
    else
        Object::DeleteObject(cubemap);
    return nullptr;
}
