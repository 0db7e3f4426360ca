// The GPU texture adapters the GI kit writes a system's output through: an updater describing
// where in an atlas texture's pixel memory the system's rectangle lies, the texture owning it,
// and the allocator the kit asks for dynamic cubemaps (it answers none).
#pragma once
#include <cstdint>
#include "Platform/GIKit/GIKit.h"

class VexelGPUTextureUpdater : public GIKit::IGpuTextureUpdater
{
public:
    VexelGPUTextureUpdater(int32_t kitFormat, int32_t rowBytes, uint8_t* startAddress, int32_t width, int32_t height, int32_t colorSpace,
                           int32_t value, int32_t outputIndex);
    void Release() override;
    ~VexelGPUTextureUpdater() override {}
    uint8_t* GetTargetAddress() override { return m_StartAddress; }
    int32_t GetRowBytes() override { return m_RowBytes; }
    int32_t QueryA() override { return 0; }
    int32_t QueryB() override { return 1; }
    void FinishWrite() override {}
    void Unused1() override {}
    void Unused2() override {}
    void Unused3() override {}
    bool HasFormat(int32_t format) override { return m_KitFormat == format; }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetColorSpace() const { return m_ColorSpace; }
    int32_t GetOutputIndex() const { return m_OutputIndex; }

private:
    int32_t m_KitFormat;
    int32_t m_RowBytes;
    int32_t m_Width;
    int32_t m_Height;
    uint8_t* m_StartAddress;
    int32_t m_ColorSpace;
    int32_t m_Value;
    int32_t m_OutputIndex;
};

class VexelGPUTexture : public GIKit::IGpuTexture
{
public:
    explicit VexelGPUTexture(VexelGPUTextureUpdater* updater) : m_Updater(updater) {}
    void Release() override;
    ~VexelGPUTexture() override {}
    GIKit::IGpuTextureUpdater* GetUpdater() override { return m_Updater; }

private:
    VexelGPUTextureUpdater* m_Updater;
};

class VexelGPUTextureAllocator : public GIKit::IGpuTextureAllocator
{
public:
    GIKit::IGpuTexture* Allocate2D(int32_t, int32_t) override { return nullptr; }
    GIKit::IGpuTexture* Allocate3D(int32_t, int32_t, int32_t) override { return nullptr; }
    // Makes the GI cubemap of that side (logging "Error allocating texture for dynamic cubemap."
    // when it cannot) and hands the kit none.
    GIKit::IGpuTexture* AllocateDynamicCubemap(int32_t resolution) override;
    GIKit::IGpuTexture* AllocateOther() override { return nullptr; }
};

// Both through the kit allocator; null when it fails. A null updater makes no texture.
VexelGPUTextureUpdater* MakeGPUTextureUpdater(int32_t kitFormat, int32_t rowBytes, uint8_t* startAddress, int32_t width, int32_t height,
                                              int32_t colorSpace, int32_t value, int32_t outputIndex);
VexelGPUTexture* MakeGPUTexture(VexelGPUTextureUpdater* updater);
