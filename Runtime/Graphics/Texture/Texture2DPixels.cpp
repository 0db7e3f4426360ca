// Texture2D's pixel access and read-back: single pixels and blocks of the CPU copy, the read-back
// of the active render target, PNG encoding, the copy into an image and PNG or JPEG loading.
#include <cstdio>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/GraphicsDevice/ImageCodecs/ImageEncoders.h"
#include "Runtime/Graphics/Texture/ImageLoading.h"
#include "Runtime/Graphics/Texture/PixelAccess.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureDecompression.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{

// Formats 10-12, 28-36 and 41-59: no pixel layout, so no write view.
inline bool HasNoPixelLayout(int32_t format) { return IsCompressedTextureFormat(format) || IsASTCFormat(format); }

std::string Format(const char* format, const char* name, int32_t a = 0, int32_t b = 0)
{
    char message[512];
    std::snprintf(message, sizeof(message), format, name, a, b);
    return message;
}

const char* const kNotReadableMessage = "Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can "
                                        "make the texture readable in the Texture Import Settings.";

void ErrorWithIndex(const char* format, int32_t value, int32_t instanceID)
{
    char message[160];
    std::snprintf(message, sizeof(message), format, value);
    ErrorStringObject(message, instanceID);
}
}

bool Texture2D::CheckPixelAccess() const
{
    const bool degenerate = m_TexData != nullptr && (m_TexData->GetWidth() == 0 || m_TexData->GetHeight() == 0);
    if (m_TexData != nullptr && !degenerate && m_TexData->HoldsImages())
        return true;
    const std::string name = EscapeForLog(GetName());
    std::string message;
    if (degenerate)
        message = Format("Texture '%s' is degenerate (dimensions %dx%d)", name.c_str(), m_TexData->GetWidth(), m_TexData->GetHeight());
    else if (m_IsReadable)
        message = Format("Texture '%s' has no data", name.c_str());
    else
        message = Format(kNotReadableMessage, name.c_str());
    LogMessageOnce(message, kLogModeError, GetInstanceID());
    return false;
}

int64_t Texture2D::LevelOffset(int32_t image, int32_t mip) const
{
    if (m_TexData == nullptr || image < 0 || image >= m_TexData->GetImageCount() || mip < 0 || mip >= m_TexData->GetMipCount() ||
        mip >= 32)
        return -1;
    const int32_t format = int32_t(m_TexData->GetFormat());
    const int64_t start = CalculateMipChainSize(m_TexData->GetWidth(), m_TexData->GetHeight(), format, mip);
    const int64_t end = start + CalculateImageSize(MipLevelSize(m_TexData->GetWidth(), mip), MipLevelSize(m_TexData->GetHeight(), mip), format);
    // A block may hold fewer levels than its count says (a chain cut to the stored size).
    if (end > m_TexData->GetImageSize())
        return -1;
    return int64_t(image) * m_TexData->GetImageSize() + start;
}

bool Texture2D::GetWriteImageReference(ImageReference* out, int32_t image, int32_t mip)
{
    if (m_TexData == nullptr || m_TexData->GetData().size() == 0 || HasNoPixelLayout(int32_t(m_TexData->GetFormat())) ||
        LevelOffset(image, mip) < 0)
        return false;
    UnshareTextureData();
    return m_TexData->GetImageReference(*out, image, mip);
}

void Texture2D::SetPixel(int32_t image, int32_t x, int32_t y, const ColorRGBA& color)
{
    if (!CheckPixelAccess())
        return;
    if (image < 0 || image >= m_TexData->GetImageCount())
    {
        ErrorWithIndex("SetPixel called on an undefined image (valid values are 0 - %d", m_TexData->GetImageCount() - 1, GetInstanceID());
        return;
    }
    ImageReference level;
    if (!GetWriteImageReference(&level, image, 0))
    {
        ErrorStringObject(HasNoPixelLayout(m_Format) ? kUnsupportedSetPixelFormatMessage : "Unable to retrieve image reference",
                          GetInstanceID());
        return;
    }
    SetImagePixel(level, x, y, m_TextureSettings.m_WrapMode == 1, color);
}

namespace
{
template<class Color, class Read>
bool GetPixelBlock(const Texture2D& texture, int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, Color* colors,
                   int32_t image, int64_t offset, Read read)
{
    const SharedTextureData& data = *texture.GetTextureData();
    if (mip < 0 || mip >= texture.GetMipLevelCount() || (offset < 0 && image >= 0 && image < data.GetImageCount()))
    {
        ErrorStringObject("Invalid mip level", texture.GetInstanceID());
        return false;
    }
    if (image < 0 || image >= data.GetImageCount())
    {
        ErrorWithIndex("GetPixels called on an undefined image (valid values are 0 - %d", data.GetImageCount() - 1, texture.GetInstanceID());
        return false;
    }
    return read(data.GetData().data() + offset, MipLevelSize(data.GetWidth(), mip), MipLevelSize(data.GetHeight(), mip), int32_t(data.GetFormat()),
                x, y, width, height, colors);
}
}

bool Texture2D::GetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, ColorRGBA* colors, int32_t image) const
{
    if (width == 0 || height == 0)
        return true;
    if (!CheckPixelAccess())
        return false;
    return GetPixelBlock(*this, x, y, width, height, mip, colors, image, LevelOffset(image, mip), &GetPixelsRect);
}

bool Texture2D::GetPixels32(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, ColorRGBA32* colors, int32_t image) const
{
    if (width == 0 || height == 0)
        return true;
    if (!CheckPixelAccess())
        return false;
    return GetPixelBlock(*this, x, y, width, height, mip, colors, image, LevelOffset(image, mip), &GetPixels32Rect);
}

void Texture2D::SetPixels32(int32_t mip, const ColorRGBA32* colors, int32_t count)
{
    ImageReference level;
    if (colors == nullptr || !GetWriteImageReference(&level, 0, mip) || int64_t(count) != int64_t(level.GetWidth()) * level.GetHeight())
        return;
    level.BlitImage(ImageReference(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32,
                                   const_cast<ColorRGBA32*>(colors)),
                    0);
}

void Texture2D::ReadPixels(int32_t image, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, int32_t destX, int32_t destY,
                           bool flip, bool rebuildMipLevels)
{
    if (destX < 0 || destY < 0 || destX >= m_Width || destY >= m_Height)
    {
        ErrorStringObject("Trying to read pixels out of bounds", GetInstanceID());
        return;
    }
    if (width < 0 || height < 0)
    {
        ErrorStringObject("Negative read pixels rectangle width|height", GetInstanceID());
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr && !device->IsInsideFrame())
    {
        const RenderSurface* active = device->GetActiveRenderColorSurface(0);
        if (active == nullptr || active->backBuffer || active == device->GetBackBufferColorSurface())
            ErrorStringObject("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.",
                              GetInstanceID());
    }
    const int32_t images = m_TexData != nullptr ? m_TexData->GetImageCount() : 0;
    if (image < 0 || image >= images)
    {
        char message[160];
        std::snprintf(message, sizeof(message), "ReadPixels called on undefined image %d (valid values are 0 - %d", image, images - 1);
        ErrorStringObject(message, GetInstanceID());
        return;
    }
    const int32_t renderer = device != nullptr ? device->GetRenderer() : kGfxRendererNone;
    const bool alpha8 = m_Format == kTexFormatAlpha8 &&
                        (renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererMetal);
    if (!(m_Format == kTexFormatRGB24 || m_Format == kTexFormatARGB32 || m_Format == kTexFormatARGBFloat || m_Format == kTexFormatRGBAHalf ||
          m_Format == kTexFormatRGBAFloat || alpha8))
    {
        ErrorStringObject("Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or RGBAHalf", GetInstanceID());
        return;
    }
    ImageReference level;
    if (!GetWriteImageReference(&level, image, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    if (sourceX < 0)
    {
        width += sourceX;
        sourceX = 0;
    }
    if (sourceY < 0)
    {
        height += sourceY;
        sourceY = 0;
    }
    if (int64_t(destX) + width > m_Width)
        width = m_Width - destX;
    if (int64_t(destY) + height > m_Height)
        height = m_Height - destY;
    if (device == nullptr || width <= 0 || height <= 0)
        return;
    device->ReadbackImage(&level, sourceX, sourceY, width, height, destX, destY);
    if (flip)
        FlipImageY(level.ClipImage(destX, destY, width, height));
    if (rebuildMipLevels && m_MipCount > 1)
        RegenerateMipLevels();
}

bool Texture2D::EncodeToPNG(dynamic_array<uint8_t>& output)
{
    if (HasNoPixelLayout(m_Format))
    {
        ErrorStringObject(kUnsupportedSetPixelFormatMessage, GetInstanceID());
        return false;
    }
    ImageReference level;
    if (!GetWriteImageReference(&level, 0, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return false;
    }
    if (!EncodeImageToPNG(level, output))
    {
        ErrorString("Failed to encode to PNG");
        return false;
    }
    return true;
}

bool Texture2D::ReadImageInto(const ImageReference& destination, int32_t blitMode, bool nearestMip, int32_t image) const
{
    if (m_TexData == nullptr || !m_TexData->HoldsImages())
        return Super::ReadImageInto(destination, blitMode, nearestMip, image);
    const SharedTextureData& data = *m_TexData;
    int32_t mip = 0;
    if (nearestMip)
    {
        mip = CalculateMipSkipForSize(data.GetWidth(), data.GetHeight(), destination.GetWidth(), destination.GetHeight());
        mip = mip < data.GetMipCount() - 1 ? mip : data.GetMipCount() - 1;
    }
    // A level the block does not hold falls back to the nearest larger one it does.
    while (mip > 0 && LevelOffset(image, mip) < 0)
        --mip;
    const int64_t offset = LevelOffset(image, mip);
    if (offset < 0)
        return false;
    const int32_t format = int32_t(data.GetFormat());
    const int32_t width = MipLevelSize(data.GetWidth(), mip), height = MipLevelSize(data.GetHeight(), mip);
    uint8_t* bytes = const_cast<uint8_t*>(data.GetData().data()) + offset;
    Image decoded;
    ImageReference source(width, height, GetRowBytesFromWidthAndFormat(width, format), format, bytes);
    if (HasNoPixelLayout(format))
    {
        decoded.ReformatImage((width + 3) & ~3, (height + 3) & ~3, kTexFormatRGBA32);
        if (!decoded.HasData() ||
            !DecompressNativeTextureFormat(format, width, height, bytes, decoded.GetWidth(), decoded.GetHeight(), decoded.GetImageData()))
            return false;
        source = decoded.ClipImage(0, 0, width, height);
    }
    if (blitMode != 0)
        return destination.BlitImage(source, blitMode);
    if (!destination.BlitImage(source, 0))
        return false;
    PadImageEdges(destination, width < destination.GetWidth() ? width : destination.GetWidth(),
                  height < destination.GetHeight() ? height : destination.GetHeight());
    return true;
}

bool Texture2D::LoadImage(const uint8_t* bytes, size_t size, bool compress, bool markNonReadable)
{
    if (!LoadImageIntoTexture(*this, bytes, size, compress, markNonReadable))
        return false;
    ApplyWithMipLevels();
    return true;
}
