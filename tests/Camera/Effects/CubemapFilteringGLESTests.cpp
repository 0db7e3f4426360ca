// GPU cube-map filtering on Mesa with the content builder's cube shaders: a copy through the blend
// shader keeps every face in its orientation and reads level 0 into a target without mip levels;
// the probes' two blur steps spread a lit face into its neighbours on the smaller levels and report
// the finished chain only for face 5; a one-texel cube is left alone. The resample levels against
// their formula.
#include <cmath>
#include "Runtime/Camera/Effects/CubemapFiltering.h"
#include "tests/Camera/Effects/CubeRenderTestSupport.h"

namespace
{
const ColorRGBA kFaceColors[6] = {ColorRGBA(1, 0, 0, 1), ColorRGBA(0, 1, 0, 1), ColorRGBA(0, 0, 1, 1),
                                  ColorRGBA(1, 1, 0, 1), ColorRGBA(0, 1, 1, 1), ColorRGBA(1, 0, 1, 1)};
const ColorRGBA kWhite(1, 1, 1, 1), kBlack(0, 0, 0, 1);

uint8_t Byte(float c) { return uint8_t(c * 255.0f + 0.5f); }

class CubemapFilteringGLES : public CubeRenderTest
{
};

TEST_P(CubemapFilteringGLES, BlendCopiesEveryFaceInPlaceAndLevelZeroIntoATargetWithoutMips)
{
    if (!HasRenderToMipLevels())
        GTEST_SKIP() << "the driver cannot render into mip levels";
    RenderTexture* source = NewCube(8, true);
    RenderTexture* target = NewCube(8, false);
    // Level 0 of each face its colour with a white quarter at its first texels; the smaller levels
    // black, so that a copy reading a level other than 0 into the target shows.
    for (int32_t face = 0; face < 6; ++face)
    {
        PaintFace(source, 0, face, kFaceColors[face], kWhite);
        for (int32_t mip = 1; mip < source->GetMipLevelCount(); ++mip)
            PaintFace(source, mip, face, kBlack, kBlack);
    }
    ASSERT_GT(source->GetMipLevelCount(), 1);
    source->SetFilterMode(0);
    ASSERT_TRUE(BlendCubemaps(source, source, target, 1.0f));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);

    // Each face drawn from the directions of its own texels: the white quarter stays where it was,
    // neither mirrored nor turned.
    for (int32_t face = 0; face < 6; ++face)
    {
        const std::vector<uint8_t> pixels = ReadFace(target, 0, face);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
            {
                const ColorRGBA& expected = x < 4 && y < 4 ? kWhite : kFaceColors[face];
                const uint8_t* p = &pixels[size_t(y * 8 + x) * 4];
                ASSERT_NEAR(p[0], Byte(expected.r), 2) << "face " << face << " texel " << x << ", " << y;
                ASSERT_NEAR(p[1], Byte(expected.g), 2) << "face " << face << " texel " << x << ", " << y;
                ASSERT_NEAR(p[2], Byte(expected.b), 2) << "face " << face << " texel " << x << ", " << y;
            }
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(CubemapFilteringGLES, ProbeBlurStepsSpreadALitFaceAndFinishOnlyWithFaceFive)
{
    if (!HasRenderToMipLevels())
        GTEST_SKIP() << "the driver cannot render into mip levels";
    // OpenGL ES 2 samples a chosen level only with the texture-LOD extension; without it the probes
    // make no mip chains.
    if (!IsES3() && !GetGraphicsCaps().gles.hasShaderTextureLod)
        GTEST_SKIP() << "no texture-LOD lookups on this OpenGL ES 2 driver";
    RenderTexture* source = NewCube(16, true);
    RenderTexture* scratch = NewCube(16, true);
    const int32_t last = source->GetMipLevelCount() - 1;
    ASSERT_EQ(last, 4);
    for (int32_t face = 0; face < 6; ++face)
        PaintFace(source, 0, face, face == 0 ? kWhite : kBlack, face == 0 ? kWhite : kBlack);

    // The probes' two steps: level 1 through the scratch cube and back, then the rest with the
    // resampling. Without face 5 neither reports a finished chain.
    EXPECT_EQ(ConvolveCubemap(source, scratch, 1, 31, 1, 1, false), 0);
    EXPECT_EQ(ConvolveCubemap(source, scratch, 1, 63, 1, 1, false), 0);
    EXPECT_EQ(ConvolveCubemap(source, scratch, 1, 63, 2, -1, true), 1);
    EXPECT_EQ(source->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);

    // Level 0 is untouched; the 1 x 1 level of the lit face is dimmer than white, and the faces
    // beside it (+Y is one) have taken some of its light while the opposite face (-X) stays darker.
    EXPECT_EQ(ReadFace(source, 0, 0)[0], 255);
    EXPECT_EQ(ReadFace(source, 0, 2)[0], 0);
    const uint8_t lit = ReadFace(source, last, 0)[0];
    const uint8_t beside = ReadFace(source, last, 2)[0];
    const uint8_t opposite = ReadFace(source, last, 1)[0];
    EXPECT_LT(lit, 255);
    EXPECT_GT(lit, beside);
    EXPECT_GT(beside, 0);
    EXPECT_GE(beside, opposite);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(CubemapFilteringGLES, AOneTexelCubeIsNotBlurredAndBlendsItsOneLevel)
{
    RenderTexture* source = NewCube(1, true);
    RenderTexture* scratch = NewCube(1, true);
    RenderTexture* target = NewCube(1, true);
    for (int32_t face = 0; face < 6; ++face)
        PaintFace(source, 0, face, kFaceColors[face], kFaceColors[face]);
    EXPECT_EQ(ConvolveCubemap(source, scratch, 1, 63, 2, -1, true), 0);
    EXPECT_EQ(source->GetSettings().m_FilterMode, 0);
    ASSERT_TRUE(BlendCubemaps(source, source, target, 1.0f));
    for (int32_t face = 0; face < 6; ++face)
    {
        const std::vector<uint8_t> pixels = ReadFace(target, 0, face);
        EXPECT_EQ(pixels[0], Byte(kFaceColors[face].r)) << face;
        EXPECT_EQ(pixels[1], Byte(kFaceColors[face].g)) << face;
        EXPECT_EQ(pixels[2], Byte(kFaceColors[face].b)) << face;
    }
    // Missing textures draw nothing.
    EXPECT_EQ(ConvolveCubemap(nullptr, scratch, 1, 63, 2, -1, true), -1);
    EXPECT_FALSE(BlendCubemaps(source, nullptr, target, 1.0f));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(CubemapFilteringGLES, WithoutTheShadersNothingIsDrawn)
{
    SetManagerInContext(kScriptMapper, nullptr);
    RenderTexture* source = NewCube(8, true);
    RenderTexture* scratch = NewCube(8, true);
    EXPECT_EQ(GetCubeFilterMaterial(kCubeFilterBlur), nullptr);
    EXPECT_EQ(ConvolveCubemap(source, scratch, 1, 63, 1, 1, false), -1);
    EXPECT_FALSE(BlendCubemaps(source, source, scratch, 1.0f));
}

INSTANTIATE_TEST_SUITE_P(API, CubemapFilteringGLES, ::testing::Values(3, 2));

TEST(CubeResampleLevel, FollowsThePowerCurveBetweenTheOctaves)
{
    struct Case
    {
        int32_t level, width;
        float expected;
    };
    // (1/6)^1.9 x 256 = 8.51 lies in the octave from 8: 2 + 0.51 / 8.
    const Case cases[] = {{1, 128, float(2.0 + (std::pow(1.0 / 6.0, 1.9) * 256.0 - 8.0) / 8.0)},
                          {6, 128, 7.0f},
                          {6, 256, 8.0f},
                          {3, 128, float(5.0 + (std::pow(0.5, 1.9) * 256.0 - 64.0) / 64.0)},
                          {1, 4, -1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(CubeResampleLevel(c.level, c.width), c.expected, 1e-4) << c.level << " of " << c.width;
    EXPECT_NEAR(CubeResampleLevel(1, 128), 2.06f, 0.01f);
}
}
