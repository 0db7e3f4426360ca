// The compressed rows of the GLES format table: each carries its own swizzle row and block bytes.
#include <gtest/gtest.h>
#include "Runtime/GraphicsDevice/GLES/FormatTableGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESHeaders.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
TEST(FormatTableGLES, CompressedRowsCarryTheirOwnSwizzleAndBlockBytes)
{
    GraphicsCaps caps;
    FormatTableGLES table;
    table.Build(caps, 2);
    struct Row
    {
        int32_t row;
        uint32_t internalFormat, swizzle, bytes;
    };
    const Row rows[] = {
        {33, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 3, 8},
        {34, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 3, 8},  // no sRGB DXT: the linear format
        {35, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 4, 16},
        {37, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 4, 16},
        {39, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 3, 32},
        {45, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 4, 32},
        {47, 0x8C92, 3, 8},
        {48, 0x87EE, 4, 16},
        {51, GL_COMPRESSED_RGB8_ETC2, 3, 8},
        {53, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 4, 8},
        {55, GL_COMPRESSED_RGBA8_ETC2_EAC, 4, 16},
        {57, GL_COMPRESSED_R11_EAC, 1, 8},
        {59, GL_COMPRESSED_RG11_EAC, 2, 16},
        {61, GL_COMPRESSED_RGBA_ASTC_4x4_KHR, 4, 16},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.row);
        const FormatRowGLES& row = table.Row(r.row);
        EXPECT_EQ(row.internalFormat, r.internalFormat);
        EXPECT_EQ(row.swizzle, r.swizzle);
        EXPECT_EQ(row.bytes, r.bytes);
        EXPECT_NE(row.flags & kGLESFormatCompressed, 0u);
    }
}
}
