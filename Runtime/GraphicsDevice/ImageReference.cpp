#include "Runtime/GraphicsDevice/ImageReference.h"
#include <cstring>
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

bool ImageReference::CanConvert(int32_t format)
{
    return (format >= 1 && format <= 20 && format != 10 && format != 11 && format != 12) || format == kTexFormatRGBFloat ||
           format == kTexFormatABGR32;
}

bool ImageReference::IsViewable(int32_t width, int32_t height, int32_t format)
{
    // Compressed formats keep their pointer too: the upload's block views address levels by it.
    return width > 0 && height > 0 && format > 0;
}

bool ScaleImageWithFilter(const ImageReference& destination, const ImageReference& source);

bool ImageReference::BlitImage(const ImageReference& source, int32_t mode) const
{
    if (!CanConvert(m_Format) || !CanConvert(source.m_Format) || m_Data == nullptr || source.m_Data == nullptr || mode > 3 ||
        mode < 0)
        return false;
    if (mode == 3)
        return ScaleImageWithFilter(*this, source);
    return BlitImagePixels(source, *this, mode);
}

ImageReference ImageReference::ClipImage(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    if (m_Data == nullptr)
        return ImageReference(0, 0, m_RowBytes, m_Format, nullptr);
    const int32_t cx = x >= 0 ? (x < m_Width ? x : m_Width) : 0;
    const int32_t cy = y >= 0 ? (y < m_Height ? y : m_Height) : 0;
    int32_t w = (int64_t(width) + cx < m_Width ? width + cx : m_Width) - cx;
    int32_t h = (int64_t(height) + cy < m_Height ? height + cy : m_Height) - cy;
    w = w > 0 ? w : 0;
    h = h > 0 ? h : 0;
    return ImageReference(w, h, m_RowBytes, m_Format,
                          m_Data + int64_t(cy) * m_RowBytes + int64_t(cx) * GetBytesFromTextureFormat(m_Format));
}
