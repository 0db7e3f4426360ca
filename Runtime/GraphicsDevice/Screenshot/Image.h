// An uncompressed image in memory (RGBA32 or RGB24, rows bottom-up as the device reads them
// back), with PNG encoding through libpng. The least the screenshot needs until the texture
// code brings its own image type.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum ImageFormat : int32_t
{
    kImageFormatRGB24 = 3,
    kImageFormatRGBA32 = 4
};

class Image
{
public:
    // The pixels are zeroed. Fails quietly (IsValid false) when the size overflows or the
    // memory is not to be had, so that callers report it instead of writing through null.
    Image(int32_t width, int32_t height, ImageFormat format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool IsValid() const { return m_Data != nullptr; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    ImageFormat GetFormat() const { return m_Format; }
    int32_t GetBytesPerPixel() const { return m_Format == kImageFormatRGBA32 ? 4 : 3; }
    size_t GetRowBytes() const { return size_t(m_Width) * size_t(GetBytesPerPixel()); }
    uint8_t* GetData() { return m_Data; }
    const uint8_t* GetData() const { return m_Data; }
    uint8_t* GetPixel(int32_t x, int32_t y) { return m_Data + size_t(y) * GetRowBytes() + size_t(x) * GetBytesPerPixel(); }

    // Converts in place to the format at the same size (RGBA32 to RGB24 drops alpha, the other
    // way adds an opaque one); false when the new memory is not to be had.
    bool Reformat(ImageFormat format);
    // PNG bytes of the image, top row first.
    bool EncodePNG(std::vector<uint8_t>& out) const;
    // Replaces the file whole (a temporary file beside it, renamed over it), so an interrupted
    // write leaves the previous file; on failure error, when not null, gets the reason.
    bool WritePNG(const std::string& path, std::string* error = nullptr) const;

    // Bytes of an image of that size, 0 when it does not fit in memory addresses.
    static size_t ComputeByteSize(int64_t width, int64_t height, ImageFormat format);

private:
    int32_t m_Width;
    int32_t m_Height;
    ImageFormat m_Format;
    uint8_t* m_Data;
};
