// The GLES format table: engine texture, render-texture and depth formats to GL internal format,
// format, type and flags. Rebuilt from the capabilities whenever a call layer starts.
#pragma once
#include <cstdint>

struct GraphicsCaps;

enum GLESFormatFlags : uint32_t
{
    kGLESFormatCompressed = 0x1,
    kGLESFormatBlock4x4 = 0x2,
    kGLESFormatImmutable = 0x4,
    kGLESFormatDepth = 0x8,
    kGLESFormatStencil = 0x10,
    kGLESFormatFloat32 = 0x20,
    kGLESFormatFloat16 = 0x40,
    kGLESFormatInteger = 0x80
};

struct FormatRowGLES
{
    uint32_t internalFormat, format, type, flags, swizzle, bytes;
};

enum { kGLESFormatRowCount = 73 };
constexpr uint32_t kGLESUnsupported = 0xBEEFBEEFu;
constexpr uint32_t kGLESOutOfTable = 0xDEADDEADu;

class FormatTableGLES
{
public:
    void Build(const GraphicsCaps& caps, int32_t level);
    // Row 0 (all zero) for an out-of-range row.
    const FormatRowGLES& Row(int32_t row) const;
    // Texture format number to row (through the sRGB twin when asked); 0 for a format without GL format.
    int32_t TextureFormatRow(int32_t textureFormat, bool sRGB) const;
    int32_t RenderTextureFormatRow(int32_t renderTextureFormat, bool sRGB) const;
    int32_t DepthFormatRow(int32_t depthFormat) const;
    // The internal format a level-0 image is created with (the row's format on ES 2).
    uint32_t ImageInternalFormat(int32_t row) const;

private:
    FormatRowGLES m_Rows[kGLESFormatRowCount] = {};
    int32_t m_Level = 0;
};

int32_t SRGBTwinRowGLES(int32_t row);
