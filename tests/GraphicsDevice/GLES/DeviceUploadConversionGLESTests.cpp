// The device's texture uploads through the conversion path, on the real driver: compressed
// fixtures made by real encoders (Data/make-texture-fixtures.sh) decoded on the CPU when the
// context lacks the format, and ARGB uploads swizzled into RGBA.
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "Runtime/GraphicsDevice/GLES/BlitGLES.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/GraphicsDevice/GLES/ExpectedImageGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::BackEndTest;

// The fixtures' source image (see the fixture script): 8 x 8, four blocks of two flat halves.
std::vector<uint8_t> SourceImage()
{
    static const uint8_t kHalves[2][2][2][3] = {
        {{{220, 40, 20}, {30, 200, 60}}, {{40, 60, 210}, {240, 230, 90}}},
        {{{250, 250, 250}, {10, 10, 10}}, {{128, 0, 128}, {0, 128, 128}}}};
    std::vector<uint8_t> rgba;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
        {
            const uint8_t* c = kHalves[y / 4][x / 4][(x % 4) / 2];
            rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
        }
    return rgba;
}

std::vector<uint8_t> ReadFixture(const char* name)
{
    std::vector<uint8_t> bytes;
    if (std::FILE* file = std::fopen(glestest::TestDataPath(name).c_str(), "rb"))
    {
        uint8_t buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(file);
    }
    return bytes;
}

class DeviceUploadConversionGLES : public BackEndTest
{
protected:
    // The texture drawn by the blit program into an 8 x 8 target, read back.
    std::vector<uint8_t> DrawTexture(TextureHandle texture)
    {
        RenderSurface* target = MakeColor(8, 8);
        SetTargets({target}, nullptr);
        BlitProgramGLES& blit = m_Device->FramebufferState().GetBlitProgram();
        EXPECT_TRUE(blit.Create(*m_Device, 1, false));
        blit.Draw(*m_Device, texture);
        std::vector<uint8_t> pixels = ReadSurface(target, 8, 8);
        SetTargets({m_Device->GetBackBufferColorSurface()}, m_Device->GetBackBufferDepthSurface());
        m_Device->DestroyRenderSurface(target);
        return pixels;
    }
    static int32_t LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        int32_t largest = a.size() == b.size() ? 0 : 256;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            largest = std::max(largest, std::abs(int32_t(a[i]) - int32_t(b[i])));
        return largest;
    }
};

TEST_P(DeviceUploadConversionGLES, CompressedFixturesDecodeWithinTheirCodecsToleranceWhenTheContextLacksThem)
{
    struct Case
    {
        const char* fixture;
        int32_t format;
        int32_t tolerance;  // the codec's error on the fixture's flat halves
    };
    const Case cases[] = {
        {"quadrants-etc2.bin", kTexFormatETC2_RGB, 12},
        {"quadrants-astc4x4.bin", kTexFormatASTC_RGB_4x4, 6},
        {"quadrants-dxt1.bin", kTexFormatDXT1, 8},
    };
    const std::vector<uint8_t> source = SourceImage();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fixture);
        const std::vector<uint8_t> data = ReadFixture(c.fixture);
        ASSERT_EQ(int64_t(data.size()), CalculateImageSize(8, 8, c.format));
        GetGraphicsCaps().supportsTextureFormat[c.format] = false;
        const TextureHandle texture = m_Device->CreateTextureHandle();
        ASSERT_TRUE(m_Device->UploadTexture2D(texture, 2, data.data(), int32_t(data.size()), 8, 8, c.format, 1, 0, 0, 0));
        EXPECT_LE(LargestDifference(DrawTexture(texture), source), c.tolerance);
        // A sub-rectangle (the top-right block) goes through the decoder as well.
        std::vector<uint8_t> block(data.end() - int64_t(CalculateImageSize(4, 4, c.format)), data.end());
        m_Device->UploadTextureSubData2D(texture, block.data(), int32_t(block.size()), 0, 0, 0, 4, 4, c.format, 0);
        const std::vector<uint8_t> patched = DrawTexture(texture);
        EXPECT_LE(std::abs(int32_t(patched[0]) - 128), c.tolerance);  // the bottom-left texel now purple
        EXPECT_LE(std::abs(int32_t(patched[2]) - 128), c.tolerance);
        m_Device->DeleteTexture(texture);
        GetGraphicsCaps() = m_SavedCaps;
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(DeviceUploadConversionGLES, AstcDecoderAgreesWithTheDriver)
{
    if (!GetGraphicsCaps().supportsTextureFormat[kTexFormatASTC_RGB_4x4])
        GTEST_SKIP() << "the driver has no ASTC";
    const std::vector<uint8_t> data = ReadFixture("quadrants-astc4x4.bin");
    const TextureHandle native = m_Device->CreateTextureHandle();
    ASSERT_TRUE(m_Device->UploadTexture2D(native, 2, data.data(), int32_t(data.size()), 8, 8, kTexFormatASTC_RGB_4x4, 1, 0, 0, 0));
    const std::vector<uint8_t> byDriver = DrawTexture(native);
    GetGraphicsCaps().supportsTextureFormat[kTexFormatASTC_RGB_4x4] = false;
    const TextureHandle decoded = m_Device->CreateTextureHandle();
    ASSERT_TRUE(m_Device->UploadTexture2D(decoded, 2, data.data(), int32_t(data.size()), 8, 8, kTexFormatASTC_RGB_4x4, 1, 0, 0, 0));
    EXPECT_LE(LargestDifference(DrawTexture(decoded), byDriver), 1);
    m_Device->DeleteTexture(native);
    m_Device->DeleteTexture(decoded);
}

TEST_P(DeviceUploadConversionGLES, ArgbUploadsReadBackSwizzledIntoRgba)
{
    // ARGB bytes of four texels; the cube's faces take the same texels.
    const uint8_t argb[16] = {255, 10, 20, 30, 128, 200, 100, 0, 255, 0, 0, 255, 64, 255, 255, 255};
    const uint8_t rgba[16] = {10, 20, 30, 255, 200, 100, 0, 128, 0, 0, 255, 255, 255, 255, 255, 64};
    const TextureHandle texture = m_Device->CreateTextureHandle();
    ASSERT_TRUE(m_Device->UploadTexture2D(texture, 2, argb, sizeof(argb), 2, 2, kTexFormatARGB32, 1, 0, 0, 0));
    RenderSurface* target = MakeColor(2, 2);
    SetTargets({target}, nullptr);
    BlitProgramGLES& blit = m_Device->FramebufferState().GetBlitProgram();
    ASSERT_TRUE(blit.Create(*m_Device, 1, false));
    blit.Draw(*m_Device, texture);
    EXPECT_EQ(ReadSurface(target, 2, 2), std::vector<uint8_t>(rgba, rgba + 16));
    // The sub-rectangle path converts the same way.
    const uint8_t one[4] = {255, 1, 2, 3};
    m_Device->UploadTextureSubData2D(texture, one, 4, 0, 1, 1, 1, 1, kTexFormatARGB32, 0);
    blit.Draw(*m_Device, texture);
    const std::vector<uint8_t> patched = ReadSurface(target, 2, 2);
    EXPECT_EQ(std::vector<uint8_t>(patched.begin() + 12, patched.end()), (std::vector<uint8_t>{1, 2, 3, 255}));
    // Cube faces, laid out face after face, go through the conversion as well.
    std::vector<uint8_t> faces;
    for (int32_t f = 0; f < 6; ++f)
        faces.insert(faces.end(), argb, argb + 16);
    const TextureHandle cube = m_Device->CreateTextureHandle();
    EXPECT_TRUE(m_Device->UploadTextureCube(cube, faces.data(), int32_t(faces.size()), 16, 2, kTexFormatARGB32, 1, 0, 0));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    SetTargets({m_Device->GetBackBufferColorSurface()}, m_Device->GetBackBufferDepthSurface());
    m_Device->DestroyRenderSurface(target);
    m_Device->DeleteTexture(texture);
    m_Device->DeleteTexture(cube);
}

INSTANTIATE_TEST_SUITE_P(API, DeviceUploadConversionGLES, ::testing::Values(3, 2));
}
