// Sprites drawn on Mesa through their renderers with the built-in "Sprites/Default" shader (loaded
// from the built-in resources as the player loads it): a tinted sprite mirrored in x and y lands at
// its mirrored place in the colour of its tint; a sprite whose material has no texture samples its
// own texture, which reaches the shader through the renderer's property block; a batch of sprites
// of two textures draws each with its own. Each read-back equals, exactly (tolerance 0), the
// expected image of the scene's description.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tools/ContentBuilder/SpriteShaderContent.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"
#include "tests/Camera/WorkerCountTestSupport.h"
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
protected:
    // The built-in resources loaded and a new material of "Sprites/Default" (null, with a failure,
    // without the shader).
    static Vexel::Material* SpriteMaterial(BuiltinShaderResources& resources)
    {
        EXPECT_TRUE(resources.WriteAndLoad());
        Shader* shader = resources.Load(kSpritesDefaultShaderPathID);
        EXPECT_TRUE(shader != nullptr && shader->IsSupported());
        if (shader == nullptr)
            return nullptr;
        Vexel::Material* material = Vexel::Material::CreateMaterial(shader, 0);
        resources.DeleteAtEnd(material);
        return material;
    }
    // A sprite covering x0..x1 and y0..y1 of clip space (identity matrices), its corners mapped to
    // the whole of `texture`.
    static Sprite& MakeTexturedSprite(SpriteTest::SpriteObjects& objects, Texture2D& texture, float x0, float y0, float x1, float y1)
    {
        Sprite& sprite = objects.MakeSprite(Rectf(0, 0, 10, 10), {Vector3f(x0, y0, 0), Vector3f(x1, y0, 0), Vector3f(x1, y1, 0), Vector3f(x0, y1, 0)},
                                            {0, 1, 2, 0, 2, 3});
        const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
        for (int i = 0; i < 4; ++i)
            sprite.GetRenderData().vertices[size_t(i)].uv = uvs[i];
        sprite.GetSpriteRenderData().texture = texture.GetInstanceID();
        return sprite;
    }
    static SpriteRenderer& MakeRenderer(BuiltinShaderResources& resources, Sprite& sprite)
    {
        SpriteRenderer* renderer =
            static_cast<SpriteRenderer*>(Object::Produce(SpriteRenderer::kClassID, 0, kMemBaseObject, kRegisterLocking));
        resources.DeleteAtEnd(renderer);
        renderer->SetSprite(sprite.GetInstanceID());
        return *renderer;
    }
    // Identity matrices over a cleared frame, the material's pass applied.
    const ChannelAssigns* BeginSpriteFrame(Vexel::Material& material)
    {
        BeginDrawing();
        m_Device->Clear(kGfxClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);  // the shader tests depth
        Matrix4x4f identity;
        m_Device->SetWorldMatrix(identity);
        m_Device->SetViewMatrix(identity);
        m_Device->SetProjectionMatrix(identity);
        return material.SetPass(0, *GetGlobalShaderState(), 0);
    }
};

TEST_P(SpriteRendererGLES, ATintedFlippedSpriteMatchesItsExpectedImage)
{
    BuiltinShaderResources resources;
    Vexel::Material* material = SpriteMaterial(resources);
    ASSERT_NE(material, nullptr);
    SpriteTest::SpriteObjects sprites;
    // A white texture: the tint alone colours the sprite.
    Texture2D& white = sprites.MakeUploadedTexture(1, 1, {0xFFFFFFFFu});
    Sprite& sprite = sprites.MakeSprite(Rectf(0, 0, 50, 50), {Vector3f(0, 0, 0), Vector3f(0.5f, 0, 0), Vector3f(0.5f, 0.5f, 0), Vector3f(0, 0.5f, 0)},
                                        {0, 1, 2, 0, 2, 3});
    sprite.GetSpriteRenderData().texture = white.GetInstanceID();
    SpriteRenderer* renderer = &MakeRenderer(resources, sprite);
    renderer->SetColor(ColorRGBA(1.0f, 0.5f, 0.25f, 1.0f));
    renderer->SetFlipX(true);
    renderer->SetFlipY(true);

    const ChannelAssigns* channels = BeginSpriteFrame(*material);
    ASSERT_NE(channels, nullptr);
    renderer->Render(0, *channels);
    glestest::ExpectImage("sprite-tinted-flipped", FlippedSpriteScene(), DisplayPixels());
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

// The material has no texture of its own: the quadrants of the sprite's 2 x 2 texture land on the
// left half of the target, 4 x 4 pixels each. A magenta texture uploaded after it is what unit 0
// holds unless the sprite's block binds its own.
TEST_P(SpriteRendererGLES, ASpriteWhoseMaterialHasNoTextureDrawsItsOwnTexture)
{
    BuiltinShaderResources resources;
    Vexel::Material* material = SpriteMaterial(resources);
    ASSERT_NE(material, nullptr);
    SpriteTest::SpriteObjects objects;
    Texture2D& texture = objects.MakeUploadedTexture(2, 2, {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFFFFFFu});
    objects.MakeUploadedTexture(1, 1, {0xFF00FFFFu});
    SpriteRenderer& renderer = MakeRenderer(resources, MakeTexturedSprite(objects, texture, -1, -1, 0, 1));

    const ChannelAssigns* channels = BeginSpriteFrame(*material);
    ASSERT_NE(channels, nullptr);
    renderer.Render(0, *channels);
    const glestest::ExpectedScene scene{16, 8, {0, 0, 0, 255},
                                        {glestest::PixelRect{0, 0, 4, 4, {255, 0, 0, 255}}, glestest::PixelRect{4, 0, 8, 4, {0, 255, 0, 255}},
                                         glestest::PixelRect{0, 4, 4, 8, {0, 0, 255, 255}},
                                         glestest::PixelRect{4, 4, 8, 8, {255, 255, 255, 255}}}};
    glestest::ExpectImage("sprite-own-texture", scene, DisplayPixels());
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

// Three sprites of one material in one run, of a red, a green and again the red texture: the green
// one may not take the red one's block, nor the last red one the green one's.
TEST_P(SpriteRendererGLES, ABatchOfSpritesOfTwoTexturesDrawsEachWithItsOwn)
{
    BuiltinShaderResources resources;
    Vexel::Material* material = SpriteMaterial(resources);
    ASSERT_NE(material, nullptr);
    SpriteTest::SpriteObjects objects;
    Texture2D& red = objects.MakeUploadedTexture(1, 1, {0xFF0000FFu});
    Texture2D& green = objects.MakeUploadedTexture(1, 1, {0x00FF00FFu});
    SpriteRenderer* run[3] = {&MakeRenderer(resources, MakeTexturedSprite(objects, red, -1.0f, -1, -0.5f, 1)),
                              &MakeRenderer(resources, MakeTexturedSprite(objects, green, -0.5f, -1, 0.0f, 1)),
                              &MakeRenderer(resources, MakeTexturedSprite(objects, red, 0.0f, -1, 0.5f, 1))};
    std::vector<BatchItem> items;
    for (SpriteRenderer* renderer : run)
        items.push_back(BatchItem{Matrix4x4f(), renderer, -1, 0, 0});

    JobWorkerScope workers(2);
    const ChannelAssigns* channels = BeginSpriteFrame(*material);
    ASSERT_NE(channels, nullptr);
    const int32_t drawsBefore = m_Device->GetFrameStats().drawBufferCalls;
    run[0]->RenderMultiple(BatchDesc{items.data(), int32_t(items.size()), 1}, *channels);
    EXPECT_EQ(m_Device->GetFrameStats().drawBufferCalls - drawsBefore, 3);
    const glestest::ExpectedScene scene{16, 8, {0, 0, 0, 255},
                                        {glestest::PixelRect{0, 0, 4, 8, {255, 0, 0, 255}}, glestest::PixelRect{4, 0, 8, 8, {0, 255, 0, 255}},
                                         glestest::PixelRect{8, 0, 12, 8, {255, 0, 0, 255}}}};
    glestest::ExpectImage("sprite-batch-two-textures", scene, DisplayPixels());
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

// The keyword variant: with an alpha texture the renderer switches "ETC1_EXTERNAL_ALPHA" on and the
// shader takes the alpha from that texture's red channel; switched to a sprite without one, the
// same renderer's material draws with the main texture's own alpha again. The two alphas differ in
// every quadrant, so drawing with the wrong variant shows. Premultiplied over black, a quadrant of
// alpha a shows its colour times a.
TEST_P(SpriteRendererGLES, TheExternalAlphaTextureGivesTheAlphaOnlyWhileTheSpriteHasOne)
{
    BuiltinShaderResources resources;
    Vexel::Material* material = SpriteMaterial(resources);
    ASSERT_NE(material, nullptr);
    SpriteTest::SpriteObjects objects;
    // Red opaque, green clear, blue opaque, white opaque; the alpha texture's reds 0, 255, 255, 128
    // (its own alpha whole, which the shader must not read).
    Texture2D& texture = objects.MakeUploadedTexture(2, 2, {0xFF0000FFu, 0x00FF0000u, 0x0000FFFFu, 0xFFFFFFFFu});
    Texture2D& alpha = objects.MakeUploadedTexture(2, 2, {0x000000FFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x808080FFu});
    Sprite& withAlpha = MakeTexturedSprite(objects, texture, -1, -1, 0, 1);
    withAlpha.GetSpriteRenderData().alphaTexture = alpha.GetInstanceID();
    Sprite& without = MakeTexturedSprite(objects, texture, -1, -1, 0, 1);

    SpriteRenderer* renderer = static_cast<SpriteRenderer*>(Object::Produce(SpriteRenderer::kClassID, 0, kMemBaseObject, kRegisterLocking));
    resources.DeleteAtEnd(renderer);
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(material->GetInstanceID(), 0);
    struct Case
    {
        const char* name;
        Sprite* sprite;
        bool keyword;
        uint8_t quadrants[4][4];  // bottom left, bottom right, top left, top right
    };
    const Case cases[] = {
        {"sprite-external-alpha", &withAlpha, true, {{0, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {128, 128, 128, 255}}},
        {"sprite-own-alpha", &without, false, {{255, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}},
    };
    for (const Case& c : cases)
    {
        renderer->SetSprite(c.sprite->GetInstanceID());
        const std::vector<std::string> keywords = material->GetShaderKeywords();
        EXPECT_EQ(std::count(keywords.begin(), keywords.end(), "ETC1_EXTERNAL_ALPHA"), c.keyword ? 1 : 0) << c.name;
        const ChannelAssigns* channels = BeginSpriteFrame(*material);
        ASSERT_NE(channels, nullptr) << c.name;
        renderer->Render(0, *channels);
        glestest::ExpectedScene scene{16, 8, {0, 0, 0, 255}, {}};
        for (int q = 0; q < 4; ++q)
        {
            glestest::PixelRect rect{(q % 2) * 4, (q / 2) * 4, (q % 2) * 4 + 4, (q / 2) * 4 + 4, {}};
            std::copy(c.quadrants[q], c.quadrants[q] + 4, rect.rgba);
            scene.rects.push_back(rect);
        }
        glestest::ExpectImage(c.name, scene, DisplayPixels());
    }
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(ES, SpriteRendererGLES, ::testing::Values(3, 2), [](const auto& info) {
    return std::string("ES") + std::to_string(info.param);
});
}
