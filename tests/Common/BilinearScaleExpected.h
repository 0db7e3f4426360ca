// The image the blitter's bilinear scaler makes of an RGBA32 image, worked out texel by texel, for
// tests that compare a scaled copy (uploaded, drawn, read back) with it: corners aligned, the 16.16
// step (size - 1) / (new size - 1), each channel weighted by the top 8 bits of the fraction, first
// along the row, then between the two rows, each step rounded down.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> ExpectedBilinearScaleRGBA32(const std::vector<uint8_t>& source, int32_t sw, int32_t sh, int32_t dw, int32_t dh)
{
    if (sw <= 0 || sh <= 0 || dw <= 1 || dh <= 1 || source.size() < size_t(sw) * size_t(sh) * 4)
        return {};
    std::vector<uint8_t> expected(size_t(dw) * size_t(dh) * 4);
    const uint32_t stepX = uint32_t((uint64_t(sw - 1) << 16) / uint64_t(dw - 1));
    const uint32_t stepY = uint32_t((uint64_t(sh - 1) << 16) / uint64_t(dh - 1));
    for (int32_t i = 0; i < dh; ++i)
    {
        const uint32_t y = uint32_t(i) * stepY, fy = (y >> 8) & 0xFF;
        const int32_t r0 = int32_t(y >> 16), r1 = r0 + 1 < sh ? r0 + 1 : r0;
        for (int32_t j = 0; j < dw; ++j)
        {
            const uint32_t x = uint32_t(j) * stepX, fx = (x >> 8) & 0xFF;
            const int32_t c0 = int32_t(x >> 16), c1 = c0 + 1 < sw ? c0 + 1 : c0;
            for (int32_t k = 0; k < 4; ++k)
            {
                auto at = [&](int32_t row, int32_t column) { return uint32_t(source[(size_t(row) * sw + column) * 4 + k]); };
                const uint32_t top = (at(r0, c0) * (256 - fx) + at(r0, c1) * fx) >> 8;
                const uint32_t bottom = (at(r1, c0) * (256 - fx) + at(r1, c1) * fx) >> 8;
                expected[(size_t(i) * dw + j) * 4 + k] = uint8_t((top * (256 - fy) + bottom * fy) >> 8);
            }
        }
    }
    return expected;
}
