// ImageReference: a non-owning view of one image (width, height, row bytes, TextureFormat, data),
// and BlitImage, which copies one image into another converting between uncompressed formats.
#pragma once
#include <cstdint>

class ImageReference
{
public:
    ImageReference() = default;
    ImageReference(int32_t width, int32_t height, int32_t rowBytes, int32_t format, void* data)
        : m_Width(width), m_Height(height), m_RowBytes(rowBytes), m_Format(format), m_Data(static_cast<uint8_t*>(data))
    {
    }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetRowBytes() const { return m_RowBytes; }
    int32_t GetFormat() const { return m_Format; }
    uint8_t* GetImageData() const { return m_Data; }
    uint8_t* GetRowPtr(int32_t y) const { return m_Data + int64_t(y) * m_RowBytes; }

    // Copies `source` into this image over the overlap of the two sizes (mode 0: no scaling),
    // converting the pixel format. False, with nothing written, when either format is not an
    // uncompressed format this conversion knows or a view is empty.
    bool BlitImage(const ImageReference& source, int32_t mode = 0);

    // True for the formats BlitImage reads and writes.
    static bool CanConvert(int32_t format);

private:
    int32_t m_Width = 0, m_Height = 0, m_RowBytes = 0, m_Format = 0;
    uint8_t* m_Data = nullptr;
};

// IEEE half to float (the other direction is FloatToHalf of the foundation's math).
float HalfToFloat(uint16_t half);
