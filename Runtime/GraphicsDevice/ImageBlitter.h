// The CPU pixel operations under the image views: the format-converting blit with point or bilinear
// scaling, the blit at an offset, clearing by channel masks, the vertical flip, and the row
// functions behind them (converters between formats, float and half conversions, row scalers),
// each chosen once per call so inner loops never branch on the format.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"

class ImageReference;

// One row of work: destination, source, the second source row of a bilinear scaler, the pixel
// count, the 16.16 source x start and step, and the y fraction (low 16 bits of the row position).
struct ImageRow
{
    uint8_t* destination;
    const uint8_t* source;
    const uint8_t* source2;
    int32_t count;
    uint32_t xStart;
    uint32_t xStep;
    uint32_t yFraction;
};
typedef void (*ImageRowFunction)(const ImageRow& row);

// Mode 0: the direct converter from one format to the other (integer, float and half formats), null
// when the pair converts in two steps or not at all. Mode 1: the point scaler of the source format's
// pixel size. Mode 2: the bilinear scaler of the source format's family. The destination format
// matters only for mode 0.
ImageRowFunction GetRowFunction(int32_t mode, int32_t sourceFormat, int32_t destinationFormat);

// A conversion between two formats: one direct row function, or two through ARGB32 with a scratch
// row that grows with the widest row run and is freed with the conversion.
class RowConversion
{
public:
    RowConversion() = default;
    ~RowConversion();
    RowConversion(const RowConversion&) = delete;
    RowConversion& operator=(const RowConversion&) = delete;

    bool IsValid() const { return m_First != nullptr; }
    // Converts row.count pixels from row.source into row.destination.
    void Run(const ImageRow& row);

private:
    friend bool MakeRowConversion(int32_t sourceFormat, int32_t destinationFormat, RowConversion& conversion);
    void EnsureRowBuffer(int32_t count);

    bool m_TwoStep = false;
    ImageRowFunction m_First = nullptr;
    ImageRowFunction m_Second = nullptr;
    uint8_t* m_Buffer = nullptr;
    int32_t m_Capacity = 0;
    int32_t m_MiddleBytes = 0;
};
// False (and an invalid conversion) when either format has no row functions.
bool MakeRowConversion(int32_t sourceFormat, int32_t destinationFormat, RowConversion& conversion);

// Copies the source into the destination converting the format; mode 0 never scales, mode 1 scales
// by point sampling and mode 2 bilinearly when the sizes differ. Empty views do nothing (true).
// False for pairs that have no row functions (R16, Packed16 and the compressed formats).
bool BlitImagePixels(const ImageReference& source, const ImageReference& destination, int32_t mode);
// Copies the source with its top-left corner at (x, y) of the destination, clipped, not scaled.
void BlitImageAt(const ImageReference& source, const ImageReference& destination, int32_t x, int32_t y);
// The float and half part of BlitImagePixels; scaling is always bilinear and needs RGBAFloat or
// ARGBFloat on both sides (the error is logged otherwise).
bool BlitImageFloat(const ImageReference& source, const ImageReference& destination, int32_t mode);
// Bilinear scaling between two images of one 16-byte float format.
bool BlitFloatBilinear(const ImageReference& source, const ImageReference& destination);
// Writes the colour into the channels the flags select (bit 0 r, g and b; bit 1 a), keeping the
// others; float and half images are refused with an error.
void ClearImage(const ImageReference& image, ColorRGBA32 color, int32_t flags = 3);
// Mirrors the rows in place.
void FlipImageVertically(const ImageReference& image);

// The blits' half-float conversions: exact half to float through a 65536-entry table, float to half
// rounded to nearest with ties away from zero (a table over sign and exponent for the normal range,
// FloatToHalfExact for the rest).
float HalfToFloat(uint16_t half);
uint16_t FloatToHalfRounded(float value);
uint16_t FloatToHalfExact(uint32_t floatBits);
