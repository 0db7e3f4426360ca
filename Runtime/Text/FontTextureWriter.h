// How a dynamic font's glyphs reach its Alpha8 Texture2D, by the graphics capabilities: rectangles
// uploaded straight to the device, or copied into the texture's CPU image, which is applied once
// after a request that added glyphs.
#pragma once
#include <cstdint>

class Texture2D;

class FontTextureWriter
{
public:
    explicit FontTextureWriter(Texture2D& texture);

    // Whether the capabilities ask for updates through the CPU image.
    static bool UsesCPUImage();

    // Re-creates the texture as a width x height Alpha8 image (no mip maps) and uploads it, when it
    // must (`recreate`, or another size, or never uploaded); false when it cannot be made.
    bool Recreate(int32_t width, int32_t height, bool recreate);
    // Writes zeros over the whole texture.
    void Clear();
    // Writes a width x rows bitmap of `pitch` bytes per row at (x, y).
    void WriteGlyph(int32_t x, int32_t y, int32_t width, int32_t rows, int32_t pitch, const uint8_t* bitmap);
    // With CPU-image updates, uploads the whole image.
    void ApplyCPUImage();

private:
    Texture2D& m_Texture;
    bool m_CPUImage;
};
