// Texture2D on the real driver (Mesa): textures made and applied through their own API, drawn by
// the device's blit program on an axis-aligned quad into a target of their size and read back. The
// RGBA32 pattern must equal its expected image (a PNG rendered from the pattern's description);
// with master texture limit 1 the quad shows level 1, the pattern at half size. The compressed
// fixtures (ETC2 colour blocks behind opaque alpha blocks, and DXT1) decode within their codecs'
// error of their source. A non-power-of-two texture on a device that restricts such textures draws
// its bilinear scaled copy.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/GLES/BlitGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/Common/BilinearScaleExpected.h"
#include "tests/GraphicsDevice/GLES/ExpectedImageGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::BackEndTest;
using glestest::ExpectedScene;

// 64 x 32: a red left half, a blue top right and a green bottom right quarter, a white 16 x 8
// square in the bottom-left corner. Every edge lies on a multiple of 4, so level 1 (its 2 x 2
// averages) is the same scene at half size.
ExpectedScene PatternScene(int32_t scale)
{
    ExpectedScene scene{64 / scale, 32 / scale, {255, 0, 0, 255}, {}};
    scene.rects.push_back({32 / scale, 16 / scale, 64 / scale, 32 / scale, {0, 0, 255, 255}});
    scene.rects.push_back({32 / scale, 0, 64 / scale, 16 / scale, {0, 255, 0, 255}});
    scene.rects.push_back({0, 0, 16 / scale, 8 / scale, {255, 255, 255, 255}});
    return scene;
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

// The fixtures' 8 x 8 source (Data/make-texture-fixtures.sh): four blocks of two flat halves.
std::vector<uint8_t> FixtureSource()
{
    static const uint8_t kHalves[2][2][2][3] = {{{{220, 40, 20}, {30, 200, 60}}, {{40, 60, 210}, {240, 230, 90}}},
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

class Texture2DDrawGLES : public BackEndTest
{
protected:
    void TearDown() override
    {
        for (Texture2D* texture : m_Textures)
            Object::DeleteObject(texture);
        m_Textures.clear();
        Texture::SetMasterTextureLimit(0, false);
        BackEndTest::TearDown();
    }

    Texture2D* NewTexture()
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
        m_Textures.push_back(texture);
        return texture;
    }

    std::vector<uint8_t> Draw(const Texture2D& texture, int32_t width, int32_t height)
    {
        RenderSurface* target = MakeColor(width, height);
        SetTargets({target}, nullptr);
        BlitProgramGLES& blit = m_Device->FramebufferState().GetBlitProgram();
        EXPECT_TRUE(blit.Create(*m_Device, 1, false));
        blit.Draw(*m_Device, texture.GetTextureHandle());
        std::vector<uint8_t> pixels = ReadSurface(target, width, height);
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

    std::vector<Texture2D*> m_Textures;
};

TEST_P(Texture2DDrawGLES, PatternWithMipsDrawsItselfAndLevelOneUnderTheLimit)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(64, 32, kTexFormatRGBA32, Texture2D::kMipMapsWanted));
    texture->SetFilterMode(0);
    // Level data holds the bottom row first, as the read-back does.
    const std::vector<uint8_t> level0 = glestest::RenderScene(PatternScene(1));
    std::memcpy(texture->GetTextureData()->GetData().data(), level0.data(), level0.size());
    texture->Apply(true, false);
    glestest::ExpectImage("texture2d-pattern", PatternScene(1), Draw(*texture, 64, 32));

    Texture::SetMasterTextureLimit(1, true);
    glestest::ExpectImage("texture2d-pattern-level1", PatternScene(2), Draw(*texture, 32, 16));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(Texture2DDrawGLES, CompressedFixturesDrawWithinTheirCodecsError)
{
    const std::vector<uint8_t> source = FixtureSource();
    // ETC2_RGBA8: each 4 x 4 block is an 8-byte alpha block (base 255, multiplier 0: opaque
    // everywhere) followed by the ETC2 colour block of the fixture.
    const std::vector<uint8_t> etc2 = ReadFixture("quadrants-etc2.bin");
    ASSERT_EQ(etc2.size(), 32u);
    std::vector<uint8_t> etc2Alpha;
    for (size_t block = 0; block < 4; ++block)
    {
        etc2Alpha.insert(etc2Alpha.end(), {255, 0, 0, 0, 0, 0, 0, 0});
        etc2Alpha.insert(etc2Alpha.end(), etc2.begin() + int64_t(block * 8), etc2.begin() + int64_t(block * 8 + 8));
    }
    struct Case
    {
        const char* name;
        int32_t format;
        std::vector<uint8_t> data;
        int32_t tolerance;
    };
    const Case cases[] = {
        {"ETC2_RGBA8", kTexFormatETC2_RGBA8, etc2Alpha, 12},
        {"DXT1", kTexFormatDXT1, ReadFixture("quadrants-dxt1.bin"), 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture2D* texture = NewTexture();
        ASSERT_TRUE(texture->InitTexture(8, 8, c.format, 0));
        ASSERT_EQ(int64_t(c.data.size()), texture->GetTextureData()->GetImagesByteSize());
        std::memcpy(texture->GetTextureData()->GetData().data(), c.data.data(), c.data.size());
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        EXPECT_LE(LargestDifference(Draw(*texture, 8, 8), source), c.tolerance);
    }
}

// On a device that restricts non-power-of-two textures (the iOS ES 2 profile's level 1), a 100 x
// 60 texture with mip levels goes to the driver as 128 x 64, scaled bilinearly with corners
// aligned (tests/Common/BilinearScaleExpected.h).
TEST_P(Texture2DDrawGLES, ANonPowerOfTwoTextureIsScaledBilinearlyOnARestrictingDevice)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.npotSupport = caps.npotRenderTextureSupport = 1;
    const int32_t sw = 100, sh = 60, dw = 128, dh = 64;
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(sw, sh, kTexFormatRGBA32, Texture2D::kMipMapsWanted));
    ASSERT_EQ(texture->GetGLWidth(), dw);
    ASSERT_EQ(texture->GetGLHeight(), dh);
    std::vector<uint8_t> source(size_t(sw) * sh * 4);
    for (int32_t y = 0; y < sh; ++y)
        for (int32_t x = 0; x < sw; ++x)
        {
            uint8_t* p = &source[(size_t(y) * sw + x) * 4];
            p[0] = uint8_t(x * 255 / (sw - 1));
            p[1] = uint8_t(y * 255 / (sh - 1));
            p[2] = uint8_t((x * 7 + y * 13) * 3);
            p[3] = 255;
        }
    std::memcpy(texture->GetTextureData()->GetData().data(), source.data(), source.size());
    texture->SetFilterMode(0);
    texture->Apply(true, false);

    const std::vector<uint8_t> expected = ExpectedBilinearScaleRGBA32(source, sw, sh, dw, dh);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(LargestDifference(Draw(*texture, dw, dh), expected), 0);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(API, Texture2DDrawGLES, ::testing::Values(3));
}
