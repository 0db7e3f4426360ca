#include "Runtime/Text/FontTextureWriter.h"
#include <cstring>
#include "Runtime/Foundation/Containers/ScopedTempBuffer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
    // Clear buffers up to this size live on the stack.
    const int32_t kStackClearBytes = 1984;

    bool IsRecreatingRenderer(GfxDeviceRenderer renderer)
    {
        return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererMetal ||
               renderer == kGfxRendererOpenGLCore;
    }
}

FontTextureWriter::FontTextureWriter(Texture2D& texture) : m_Texture(texture), m_CPUImage(UsesCPUImage()) {}

bool FontTextureWriter::UsesCPUImage() { return GetGraphicsCaps().updateTexturesThroughCPUImage; }

bool FontTextureWriter::Recreate(int32_t width, int32_t height, bool recreate)
{
    // The CPU image is kept in memory for its updates; otherwise the device copy is the only one,
    // which must never be unloaded since no file can restore it.
    if (m_CPUImage)
        m_Texture.SetIsReadable(true);
    GfxDevice* device = GetGfxDevice();
    const bool renderer = device != nullptr && IsRecreatingRenderer(device->GetRenderer());
    if (!(recreate || renderer || m_Texture.GetStoredWidth() != width || m_Texture.GetStoredHeight() != height || !m_Texture.IsUploaded()))
        return true;
    if (!m_Texture.InitTexture(width, height, kTexFormatAlpha8, 0, 1, 1))
        return false;
    m_Texture.Apply(false, !m_CPUImage);
    return true;
}

void FontTextureWriter::Clear()
{
    const int32_t width = m_Texture.GetStoredWidth(), height = m_Texture.GetStoredHeight();
    if (m_CPUImage)
    {
        ImageReference image;
        if (!m_Texture.GetWriteImageReference(&image, 0, 0))
            return;
        for (int32_t y = 0; y < image.GetHeight(); ++y)
            std::memset(image.GetRowPtr(y), 0, size_t(image.GetWidth()));
        ApplyCPUImage();
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || width <= 0 || height <= 0)
        return;
    const int32_t bytes = width * height;
    ScopedTempBuffer heap;
    void* zeros = bytes <= kStackClearBytes ? alloca(size_t(bytes)) : heap.Allocate(size_t(bytes));
    std::memset(zeros, 0, size_t(bytes));
    device->UploadTextureSubData2D(m_Texture.GetTextureHandle(), zeros, bytes, 0, 0, 0, width, height, kTexFormatAlpha8,
                                   m_Texture.GetActiveTextureColorSpace());
}

void FontTextureWriter::WriteGlyph(int32_t x, int32_t y, int32_t width, int32_t rows, int32_t pitch, const uint8_t* bitmap)
{
    if (m_CPUImage)
    {
        ImageReference image;
        if (!m_Texture.GetWriteImageReference(&image, 0, 0))
            return;
        image.ClipImage(x, y, width, rows).BlitImage(ImageReference(width, rows, pitch, kTexFormatAlpha8, const_cast<uint8_t*>(bitmap)));
        return;
    }
    if (GfxDevice* device = GetGfxDevice())
        device->UploadTextureSubData2D(m_Texture.GetTextureHandle(), bitmap, pitch * rows, 0, x, y, width, rows, kTexFormatAlpha8,
                                       m_Texture.GetActiveTextureColorSpace());
}

void FontTextureWriter::ApplyCPUImage()
{
    if (m_CPUImage)
        m_Texture.Apply(false, false);
}
