// The textures' part of a super-sampled screenshot: sharpened mip biases and raised anisotropic
// limits for the capture, everything restored after it.
#include "tests/Graphics/Texture/TextureTestSupport.h"
#include "Runtime/Graphics/Texture/TextureSuperSampling.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
class TextureSuperSampling : public TextureTest
{
};

TEST_F(TextureSuperSampling, MipmappedTexturesSharpenForTheCaptureAndComeBack)
{
    Texture2D* mipmapped = NewTexture();
    ASSERT_TRUE(mipmapped->InitTexture(16, 16, kTexFormatRGBA32, Texture2D::kMipMapsWanted));
    Texture2D* single = NewTexture();
    ASSERT_TRUE(single->InitTexture(16, 16, kTexFormatRGBA32, 0));
    // Not the fixture's: destroyed during the capture below.
    Texture2D* destroyed = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
    ASSERT_TRUE(destroyed->InitTexture(16, 16, kTexFormatRGBA32, Texture2D::kMipMapsWanted));
    for (Texture2D* texture : {mipmapped, single, destroyed})
        texture->GetSettings().m_MipBias = 0.5f;
    int32_t minAniso = 0, maxAniso = 0;
    Texture::SetGlobalAnisoLimits(2, 9);

    BeginTextureSuperSampling(4);
    EXPECT_FLOAT_EQ(mipmapped->GetSettings().m_MipBias, 0.5f - 1.0f - 2.0f);
    EXPECT_FLOAT_EQ(single->GetSettings().m_MipBias, 0.5f);  // one level: nothing to sharpen
    Texture::GetGlobalAnisoLimits(minAniso, maxAniso);
    EXPECT_EQ(minAniso, 16);
    EXPECT_EQ(maxAniso, 16);
    // A texture destroyed during the capture is skipped at the end.
    Object::DeleteObject(destroyed);

    EndTextureSuperSampling();
    EXPECT_FLOAT_EQ(mipmapped->GetSettings().m_MipBias, 0.5f);
    EXPECT_FLOAT_EQ(single->GetSettings().m_MipBias, 0.5f);
    Texture::GetGlobalAnisoLimits(minAniso, maxAniso);
    EXPECT_EQ(minAniso, 2);
    EXPECT_EQ(maxAniso, 9);
    EndTextureSuperSampling();  // a second end changes nothing
    EXPECT_FLOAT_EQ(mipmapped->GetSettings().m_MipBias, 0.5f);
    Texture::SetGlobalAnisoLimits(1, 16);
}
}
