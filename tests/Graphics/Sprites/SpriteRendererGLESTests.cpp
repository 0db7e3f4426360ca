// A sprite drawn on Mesa through its renderer with the built-in "Sprites/Default" shader (loaded
// from the built-in resources as the player loads it): a tinted sprite mirrored in x and y lands at
// its mirrored place in the colour of its tint. The read-back equals, exactly (tolerance 0), the
// expected image of the scene's description.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/Camera/Services/SharedTextureData.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tools/ContentBuilder/SpriteShaderContent.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"
#include "tests/Graphics/Sprites/SpriteTestSupport.h"
#include "tests/GraphicsDevice/GLES/ExpectedImageGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
// The sprite covers x 0..0.5 and y 0..0.5 right and up of its pivot; mirrored in both it covers
// -0.5..0 of the 16 x 8 target: pixels x 4..7 and y 2..3, in the tint (1, 0.5, 0.25) over black.
glestest::ExpectedScene FlippedSpriteScene()
{
    return glestest::ExpectedScene{16, 8, {0, 0, 0, 255}, {glestest::PixelRect{4, 2, 8, 4, {255, 128, 64, 255}}}};
}

TEST(SpriteRendererImage, SceneDescriptionCoversTheMirroredQuadOnly)
{
    const std::vector<uint8_t> pixels = glestest::RenderScene(FlippedSpriteScene());
    size_t tinted = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        tinted += pixels[i] == 255 && pixels[i + 1] == 128 ? 1 : 0;
    EXPECT_EQ(tinted, 4u * 2u);
    EXPECT_EQ(pixels[(2 * 16 + 4) * 4], 255);  // the quad's bottom-left pixel
    EXPECT_EQ(pixels[(4 * 16 + 8) * 4], 0);    // just outside its top-right corner
}

class SpriteRendererGLES : public glestest::BackEndTest
{
};

TEST_P(SpriteRendererGLES, ATintedFlippedSpriteMatchesItsExpectedImage)
{
    BuiltinShaderResources resources;
    ASSERT_TRUE(resources.WriteAndLoad());
    Shader* shader = resources.Load(kSpritesDefaultShaderPathID);
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(shader->IsSupported());

    // A white texture: the tint alone colours the sprite.
    Texture2D* white = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
    resources.DeleteAtEnd(white);
    ASSERT_TRUE(white->InitTexture(1, 1, kTexFormatRGBA32, 0));
    std::memset(white->GetTextureData()->GetData().data(), 255, 4);
    white->Apply(false, false);
    // The renderer's property block does not reach the device yet: the material carries the texture.
    Vexel::Material* material = Vexel::Material::CreateMaterial(shader, 0);
    resources.DeleteAtEnd(material);
    material->SetTexture(PropertyNameToID("_MainTex"), white);

    SpriteTest::SpriteObjects sprites;
    Sprite& sprite = sprites.MakeSprite(Rectf(0, 0, 50, 50), {Vector3f(0, 0, 0), Vector3f(0.5f, 0, 0), Vector3f(0.5f, 0.5f, 0), Vector3f(0, 0.5f, 0)},
                                        {0, 1, 2, 0, 2, 3});
    SpriteRenderer* renderer =
        static_cast<SpriteRenderer*>(Object::Produce(SpriteRenderer::kClassID, 0, kMemBaseObject, kRegisterLocking));
    resources.DeleteAtEnd(renderer);
    renderer->SetSprite(sprite.GetInstanceID());
    renderer->SetColor(ColorRGBA(1.0f, 0.5f, 0.25f, 1.0f));
    renderer->SetFlipX(true);
    renderer->SetFlipY(true);

    BeginDrawing();
    m_Device->Clear(kGfxClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);  // the shader tests depth
    Matrix4x4f identity;
    m_Device->SetWorldMatrix(identity);
    m_Device->SetViewMatrix(identity);
    m_Device->SetProjectionMatrix(identity);
    const ChannelAssigns* channels = material->SetPass(0, *GetGlobalShaderState(), 0);
    ASSERT_NE(channels, nullptr);
    renderer->Render(0, *channels);
    Api().gl.glFinish();

    std::vector<uint8_t> readBack(16 * 8 * 4);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x)
        {
            const uint32_t rgba = Pixel(x, y);
            const uint8_t bytes[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
            std::memcpy(&readBack[size_t(y * 16 + x) * 4], bytes, 4);
        }
    glestest::ExpectImage("sprite-tinted-flipped", FlippedSpriteScene(), readBack);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(ES, SpriteRendererGLES, ::testing::Values(3, 2), [](const auto& info) {
    return std::string("ES") + std::to_string(info.param);
});
}
