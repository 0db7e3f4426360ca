#include "Runtime/GraphicsDevice/GLES/FormatTableGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESHeaders.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
// Texture format number to row.
const uint8_t kTextureFormatRows[kTextureFormatCount] = {
    0, 13, 18, 1, 3, 9, 25, 15, 5, 14, 33, 35, 37, 17, 7, 19, 20, 21, 22, 23, 25, 0, 0, 24, 0, 0, 0, 0, 0, 0, 39,
    43, 41, 45, 49, 47, 48, 0, 0, 0, 0, 57, 58, 59, 60, 51, 53, 55, 61, 63, 65, 67, 69, 71, 61, 63, 65, 67, 69, 71,
    0, 0};
// Render-texture format number to row; the last format has no row.
const uint32_t kRenderTextureFormatRows[kRenderTextureFormatCount] = {
    3, 0, 21, 0, 15, 17, 16, 0, 11, 0, 0, 25, 23, 20, 22, 19, 12, 28, 27, 26, 7, 0xFFFFFFFFu};
const uint8_t kDepthFormatRows[3] = {0, 29, 30};

// Swizzle row and bytes (per block, as stored) of the compressed rows 33 to 60.
const uint8_t kCompressedSwizzleAndBytes[28][2] = {
    {3, 8},  {3, 8},  {4, 16}, {4, 16}, {4, 16}, {4, 16},                    // 33-38 DXT1, DXT3, DXT5
    {3, 32}, {3, 32}, {3, 32}, {3, 32}, {4, 32}, {4, 32}, {4, 32}, {4, 32},  // 39-46 PVRTC
    {3, 8},  {4, 16},                                                         // 47-48 ATC
    {3, 16}, {3, 16}, {3, 8},  {3, 8},  {4, 8},  {4, 8},  {4, 16}, {4, 16},  // 49-56 ETC1, ETC2
    {1, 8},  {1, 8},  {2, 16}, {2, 16}};                                      // 57-60 EAC
const uint32_t kCompressedFormats[] = {
    GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0,
    GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0,
    GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0x8C92 /* ATC RGB */, 0x87EE /* ATC RGBA interpolated */, 0, 0,
    GL_COMPRESSED_RGB8_ETC2, GL_COMPRESSED_SRGB8_ETC2, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2,
    GL_COMPRESSED_SRGB8_PUNCHTHROUGH_ALPHA1_ETC2, GL_COMPRESSED_RGBA8_ETC2_EAC, GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC,
    GL_COMPRESSED_R11_EAC, GL_COMPRESSED_SIGNED_R11_EAC, GL_COMPRESSED_RG11_EAC, GL_COMPRESSED_SIGNED_RG11_EAC};
}

int32_t SRGBTwinRowGLES(int32_t row)
{
    switch (row)
    {
        case 1: case 3: case 5: case 7: case 9: case 33: case 35: case 37: case 39: case 41: case 43: case 45:
        case 49: case 51: case 53: case 55: case 61: case 63: case 65: case 67: case 69: case 71:
            return row + 1;
        default:
            return row;
    }
}

void FormatTableGLES::Build(const GraphicsCaps& caps, int32_t level)
{
    const GraphicsCapsGLES& g = caps.gles;
    m_Level = level;
    const uint32_t S = g.hasTextureStorage ? uint32_t(kGLESFormatImmutable) : 0u;
    const bool sized = level != 1 || g.hasTextureStorage;
    const uint32_t half = level == 1 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT;
    const bool core = level >= 6;
    auto set = [this](int32_t row, uint32_t internal, uint32_t format, uint32_t type, uint32_t flags, uint32_t swizzle,
                      uint32_t bytes) { m_Rows[row] = FormatRowGLES{internal, format, type, flags, swizzle, bytes}; };

    uint32_t srgb, srgbFormat, srgbA, srgbAFormat;
    if (g.hasSRGB)
    {
        srgb = sized ? GL_SRGB8 : GL_SRGB_EXT;
        srgbFormat = sized ? GL_RGB : GL_SRGB_EXT;
        srgbA = sized ? GL_SRGB8_ALPHA8 : GL_SRGB_ALPHA_EXT;
        srgbAFormat = sized ? GL_RGBA : GL_SRGB_ALPHA_EXT;
    }
    else
    {
        srgb = sized ? GL_RGB8 : GL_RGB;
        srgbA = sized ? GL_RGBA8 : GL_RGBA;
        srgbFormat = GL_RGB;
        srgbAFormat = GL_RGBA;
    }
    uint32_t bgraFormat = GL_RGBA, bgraInternal = sized ? GL_RGBA8 : GL_RGBA;
    if (g.textureSwizzleMode == 1)
    {
        bgraFormat = GL_BGRA_EXT;
        bgraInternal = core ? GL_RGBA8 : (g.hasTextureStorage ? GL_BGRA8_EXT : GL_BGRA_EXT);
    }
    const bool swizzled = g.textureSwizzleMode == 2;

    set(0, 0, 0, 0, 0, 0, 0);
    set(1, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, S, 3, 3);
    set(2, srgb, srgbFormat, GL_UNSIGNED_BYTE, S, 3, 3);
    set(3, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, S, 4, 4);
    set(4, srgbA, srgbAFormat, GL_UNSIGNED_BYTE, S, 4, 4);
    set(5, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, S, 5, 3);
    set(6, srgb, srgbFormat, GL_UNSIGNED_BYTE, S, 5, 3);
    set(7, bgraInternal, bgraFormat, GL_UNSIGNED_BYTE, S, 6, 4);
    set(8, srgbA, bgraFormat, GL_UNSIGNED_BYTE, S, 6, 4);
    set(9, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, S, 8, 4);
    set(10, sized ? GL_SRGB8_ALPHA8 : GL_SRGB_ALPHA_EXT, GL_RGBA, GL_UNSIGNED_BYTE, S, 8, 4);
    set(11, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, S, 4, 4);
    set(12, GL_R8, GL_RED, GL_UNSIGNED_BYTE, S, 1, 1);
    set(13, swizzled ? GL_R8 : GL_ALPHA, swizzled ? GL_RED : GL_ALPHA, GL_UNSIGNED_BYTE,
        (level != 1 && g.hasTextureStorage && g.textureSwizzleMode != 0) ? uint32_t(kGLESFormatImmutable) : 0u, 7, 1);
    set(14, GL_R16_EXT, GL_RED, GL_UNSIGNED_SHORT, S, 7, 2);
    set(15, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, S, 3, 2);
    set(16, GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, S, 4, 2);
    set(17, GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, S, 4, 2);
    set(18, GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, S, 6, 2);
    set(19, GL_R16F, GL_RED, half, S | kGLESFormatFloat16, 1, 2);
    set(20, GL_RG16F, GL_RG, half, S | kGLESFormatFloat16, 2, 4);
    set(21, GL_RGBA16F, GL_RGBA, half, S | kGLESFormatFloat16, 4, 8);
    set(22, GL_R32F, GL_RED, GL_FLOAT, S | kGLESFormatFloat32, 1, 4);
    set(23, GL_RG32F, GL_RG, GL_FLOAT, S | kGLESFormatFloat32, 2, 8);
    set(24, GL_RGB32F, GL_RGB, GL_FLOAT, S | kGLESFormatFloat32, 3, 12);
    set(25, GL_RGBA32F, GL_RGBA, GL_FLOAT, S | kGLESFormatFloat32, 4, 16);
    set(26, GL_R32I, GL_RED_INTEGER, GL_INT, S | kGLESFormatInteger, 1, 4);
    set(27, GL_RG32I, GL_RG_INTEGER, GL_INT, S | kGLESFormatInteger, 2, 8);
    set(28, GL_RGBA32I, GL_RGBA_INTEGER, GL_INT, S | kGLESFormatInteger, 4, 16);
    set(29, g.hasNVDepthNonlinear ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT,
        GL_UNSIGNED_SHORT, S | kGLESFormatDepth, 4, 2);
    const uint32_t stencil = caps.hasStencil ? uint32_t(kGLESFormatStencil) : 0u;
    if (g.hasPackedDepthStencil)
        set(30, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, S | kGLESFormatDepth | stencil, 4, 3);
    else if (g.hasDepth24)
        set(30, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, S | kGLESFormatDepth | stencil, 4, 3);
    else
        set(30, m_Rows[29].internalFormat, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, S | kGLESFormatDepth | stencil, 4, 3);
    set(31, GL_STENCIL_INDEX8, 0, 0, S | stencil, 4, 1);
    set(32, 0x8ED0 /* GL_COVERAGE_COMPONENT4_NV */, 0, 0, S, 4, 0);

    // Compressed rows: the sRGB forms fall back to the linear format without their extension.
    const uint32_t V = g.vivanteFormatVariant ? 1 : S + 1;
    for (int32_t row = 33; row <= 60; ++row)
    {
        uint32_t internal = kCompressedFormats[row - 33];
        if (internal == 0)
            internal = m_Rows[row - 1].internalFormat;
        uint32_t flags = row <= 38 ? V : (row >= 49 ? S + 3 : S + 1);
        m_Rows[row] = FormatRowGLES{internal, 0, 0, flags, kCompressedSwizzleAndBytes[row - 33][0],
                                    kCompressedSwizzleAndBytes[row - 33][1]};
    }
    if (g.hasS3TCSRGB)
    {
        m_Rows[34].internalFormat = GL_COMPRESSED_SRGB_S3TC_DXT1_EXT;
        m_Rows[36].internalFormat = GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT;
        m_Rows[38].internalFormat = GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT;
    }
    if (g.hasPVRTCSRGB)
    {
        m_Rows[40].internalFormat = GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT;
        m_Rows[42].internalFormat = GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT;
        m_Rows[44].internalFormat = GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT;
        m_Rows[46].internalFormat = GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT;
    }
    // ETC1 data is valid ETC2: above ES 2 it goes to the ETC2 formats.
    if (level == 1)
        m_Rows[49].internalFormat = m_Rows[50].internalFormat = GL_ETC1_RGB8_OES;
    else
    {
        m_Rows[49].internalFormat = GL_COMPRESSED_RGB8_ETC2;
        m_Rows[50].internalFormat = GL_COMPRESSED_SRGB8_ETC2;
    }
    static const uint32_t kASTC[6][2] = {
        {GL_COMPRESSED_RGBA_ASTC_4x4_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR},
        {GL_COMPRESSED_RGBA_ASTC_5x5_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_5x5_KHR},
        {GL_COMPRESSED_RGBA_ASTC_6x6_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_6x6_KHR},
        {GL_COMPRESSED_RGBA_ASTC_8x8_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_8x8_KHR},
        {GL_COMPRESSED_RGBA_ASTC_10x10_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_10x10_KHR},
        {GL_COMPRESSED_RGBA_ASTC_12x12_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR}};
    for (int32_t i = 0; i < 12; ++i)
        m_Rows[61 + i] = FormatRowGLES{kASTC[i / 2][i % 2], 0, 0, S + 1, 4, 16};
}

const FormatRowGLES& FormatTableGLES::Row(int32_t row) const
{
    return (row >= 0 && row < kGLESFormatRowCount) ? m_Rows[row] : m_Rows[0];
}

int32_t FormatTableGLES::TextureFormatRow(int32_t textureFormat, bool sRGB) const
{
    if (textureFormat < 0 || textureFormat >= kTextureFormatCount)
        return 0;
    const int32_t row = kTextureFormatRows[textureFormat];
    return sRGB ? SRGBTwinRowGLES(row) : row;
}

int32_t FormatTableGLES::RenderTextureFormatRow(int32_t renderTextureFormat, bool sRGB) const
{
    if (renderTextureFormat < 0 || renderTextureFormat >= kRenderTextureFormatCount)
        return 0;
    const uint32_t row = kRenderTextureFormatRows[renderTextureFormat];
    if (row == 0xFFFFFFFFu)
        return 0;
    return sRGB ? SRGBTwinRowGLES(int32_t(row)) : int32_t(row);
}

int32_t FormatTableGLES::DepthFormatRow(int32_t depthFormat) const
{
    return (depthFormat >= 0 && depthFormat < 3) ? kDepthFormatRows[depthFormat] : 0;
}

uint32_t FormatTableGLES::ImageInternalFormat(int32_t row) const
{
    const FormatRowGLES& r = Row(row);
    return m_Level == 1 ? r.format : r.internalFormat;
}
