// ImageReference: a non-owning view of one image (width, height, row bytes, TextureFormat, data),
// and Image, the same view owning its pixels; the blits between them (format-converting copies,
// point and bilinear scaling through the blitter of ImageBlitter.h, filtered scaling), clipping,
// edge filling, mip chains and the copy of block-compressed levels into wider block rows.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/GraphicsDevice/ImageBlitter.h"

class ImageReference
{
public:
    ImageReference() = default;
    // The view keeps its data only for a positive size and a format; otherwise it has no data and
    // every operation on it does nothing. Pixel operations act on image formats only.
    ImageReference(int32_t width, int32_t height, int32_t rowBytes, int32_t format, void* data)
        : m_Width(width), m_Height(height), m_RowBytes(rowBytes), m_Format(format),
          m_Data(IsViewable(width, height, format) ? static_cast<uint8_t*>(data) : nullptr)
    {
    }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetRowBytes() const { return m_RowBytes; }
    int32_t GetFormat() const { return m_Format; }
    uint8_t* GetImageData() const { return m_Data; }
    uint8_t* GetRowPtr(int32_t y) const { return m_Data + int64_t(y) * m_RowBytes; }

    bool HasData() const { return m_Data != nullptr; }

    // Copies `source` into this image converting the pixel format. Mode 0 copies over the overlap
    // of the two sizes; where the sizes differ mode 1 scales by point sampling and mode 2
    // bilinearly (the mip levels' down-sampling copy and the textures' scaled copies), both through
    // BlitImagePixels; mode 3 scales with a Mitchell filter where it shrinks and a cubic B-spline
    // where it grows. False when either format is not one the blits know, the pair has no row
    // functions, a view is empty or the mode is above 3.
    bool BlitImage(const ImageReference& source, int32_t mode = 0) const;

    // The view of a sub-rectangle, clipped to the image (a negative origin moves to 0 without
    // shortening the rectangle); zero-sized and without data when nothing is left.
    ImageReference ClipImage(int32_t x, int32_t y, int32_t width, int32_t height) const;

    // True for the formats BlitImage reads and writes.
    static bool CanConvert(int32_t format);
    static bool IsViewable(int32_t width, int32_t height, int32_t format);

protected:
    int32_t m_Width = 0, m_Height = 0, m_RowBytes = 0, m_Format = 0;
    uint8_t* m_Data = nullptr;
};

// An ImageReference owning its pixels: rows of width x bytes per pixel, plus 16 spare bytes, 16-byte
// aligned, zeroed. An invalid size, a format outside the image formats or a buffer that memory
// cannot hold leaves it without one (HasData false), so callers report it instead of writing
// through null. Not copyable: use SetImage.
class Image : public ImageReference
{
public:
    Image() = default;
    Image(int32_t width, int32_t height, int32_t format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A new size and format; the buffer stays when it is large enough (and, with shrinkAllowed,
    // exactly as large), else it is replaced. The contents are not converted.
    void ReformatImage(int32_t width, int32_t height, int32_t format, bool shrinkAllowed = false);
    // This image becomes a plain copy of `source`.
    void SetImage(const ImageReference& source, bool shrinkAllowed = false);
    // Converts the contents into the new shape with the blit mode.
    void ResizeImage(int32_t width, int32_t height, int32_t format, int32_t blitMode);

    // Bytes of the pixels of an image of that shape, 0 when it is not an image or would not fit
    // in memory addresses.
    static int64_t ComputeByteSize(int64_t width, int64_t height, int32_t format);

private:
    static uint8_t* Allocate(int32_t width, int32_t height, int32_t format);
    void TakeShape(int32_t width, int32_t height, int32_t format);
    uint8_t* m_Owned = nullptr;
    int64_t m_Capacity = 0;
};

// FlipImageVertically when the image has data (ClearImage of ImageBlitter.h clears).
void FlipImageY(const ImageReference& image);
// BlitImageAt: `source` into `destination` at (x, y), converting formats, clipped to the destination.
void CopyImageAt(const ImageReference& destination, const ImageReference& source, int32_t x, int32_t y);
// Completes the rows of the top-left contentWidth x contentHeight corner to the image width by
// repeating their last pixel, and fills the rows below with copies of the last content row.
void PadImageEdges(const ImageReference& image, int32_t contentWidth, int32_t contentHeight);
// Fills levels 1 and up of a mip chain whose level 0 is in place (volume levels average the
// down-sampled slices 2u and 2u + 1).
void CreateMipMaps(uint8_t* data, int32_t width, int32_t height, int32_t depth, int32_t format);
// Copies block-compressed level data row of blocks by row of blocks into a destination with wider
// block rows; with pad, the rest of every row and the block rows below are zero-filled.
void CopyBlockImage(int32_t format, const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* destination,
                    int32_t destinationWidth, int32_t destinationHeight, bool pad);
// A two-channel normal map in 4-byte pixels (x in byte 3, y in byte 1) becomes an RGB normal.
void ConvertNormalMapToRGBA(const ImageReference& image);
