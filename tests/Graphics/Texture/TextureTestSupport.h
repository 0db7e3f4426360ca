// The texture tests' device and set-up: a recording device that also keeps what each 2D upload and
// each sampler-parameter call was given, installed as the current device with a chosen capability
// record, and the texture classes registered once for the binary.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

class TextureRecordingDevice : public GfxDeviceRecording
{
public:
    struct Upload
    {
        TextureHandle texture;
        int32_t width, height, format, mipCount;
        uint32_t flags;
        std::vector<uint8_t> bytes;
    };
    struct Params
    {
        TextureHandle texture;
        int32_t filterMode, wrapMode, anisotropy;
        bool hasMipMaps;
        int32_t colorSpace;
    };
    bool UploadTexture2D(TextureHandle texture, int32_t dimension, const void* data, int32_t dataSize, int32_t width, int32_t height,
                         int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t imageVariant, int32_t colorSpace) override;
    void SetTextureParams(TextureHandle texture, int32_t dimension, int32_t filterMode, int32_t wrapMode, int32_t anisotropy,
                          bool hasMipMaps, int32_t colorSpace, float mipBias, int32_t usage) override;
    void DeleteTexture(TextureHandle texture) override;
    void HintRenderSurface(RenderSurface* surface, int32_t first, int32_t second) override
    {
        hints.push_back(Hint{surface, first, second});
        GfxDeviceRecording::HintRenderSurface(surface, first, second);
    }

    struct Hint
    {
        RenderSurface* surface;
        int32_t first, second;
    };
    std::vector<Hint> hints;
    std::vector<Upload> uploads;
    std::vector<Params> params;
    std::vector<TextureHandle> deleted;
};

// Installs the device and a capability record for one test; both are put back afterwards.
class TextureTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The capability record of a profile, with non-power-of-two support and maximum size set.
    void UseCaps(GraphicsCapsProfile profile, int32_t npotSupport, int32_t maxTextureSize = 4096);
    // A new texture object, destroyed at the end of the test.
    Texture2D* NewTexture();
    // The same for a texture of any class (a cube map, a volume).
    template<class T>
    T* NewTextureOfClass(int classID)
    {
        return static_cast<T*>(NewTextureObject(classID));
    }

    TextureRecordingDevice m_Device;

private:
    Texture* NewTextureObject(int classID);

    GraphicsCaps m_SavedCaps;
    std::vector<Texture*> m_Textures;
};
