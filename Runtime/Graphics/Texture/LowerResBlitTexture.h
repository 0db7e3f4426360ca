// LowerResBlitTexture: the 2D texture through which the display code presents a render surface.
// Its device texture is the surface's, bound and sized by the display code; it keeps no pixels, so
// sampler settings, uploads and read-back do nothing. The screen manager makes one on first use.
#pragma once
#include <cstdint>
#include "Runtime/Graphics/Texture/Texture.h"

class LowerResBlitTexture : public Texture
{
    VEXEL_DECLARE_OBJECT_CLASS(LowerResBlitTexture, Texture, false)
public:
    LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

    // The device texture belongs to the surface: only its entry in the texture map goes.
    void CleanupBeforeDelete() override;

    int32_t GetDimension() const override { return 2; }
    int32_t GetStoredWidth() const override { return m_Width; }
    int32_t GetStoredHeight() const override { return m_Height; }
    void ApplySamplerState() override {}
    void UnloadDeviceCopy(bool) override {}
    void ReloadDeviceCopy() override {}
    bool ReadImageInto(const ImageReference&, int32_t, bool, int32_t) const override { return false; }

    // What the display code binds: the surface's device texture and its size.
    void SetDeviceTexture(TextureHandle handle, int32_t width, int32_t height);

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};
