// Geometry built by jobs into the dynamic vertex buffer, drawn through the threaded device on Mesa:
// a batch of sprites of two textures (their blocks set over "Sprites/Default") and a line (the
// vertex-colour pass of "Hidden/Internal-Clear"), once on the OpenGL ES device directly and once
// through a threaded client whose render thread drives that device, read back pixel for pixel.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Renderers/LineRenderer.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Tools/ContentBuilder/SpriteShaderContent.h"
#include "tests/Camera/WorkerCountTestSupport.h"
#include "tests/Graphics/Renderers/StripTestSupport.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"
#include "tests/Graphics/Shaders/ThreadedGLESTestSupport.h"
#include "tests/Graphics/Sprites/SpriteTestSupport.h"

namespace
{
constexpr int32_t kTargetWidth = 16, kTargetHeight = 8;

class ThreadedDynamicGeometryGLES : public glestest::ThreadedOrDirectTest
{
protected:
    // The sprites (red, green and red again, side by side in the top half, one run) and the line
    // (yellow, across the bottom half) of one frame, read back.
    std::vector<uint8_t> DrawScene(bool threaded)
    {
        std::vector<uint8_t> pixels(size_t(kTargetWidth * kTargetHeight * 4), 7);
        if (GfxDevice* device = BeginScene(threaded, kTargetWidth, kTargetHeight))
        {
            BuiltinShaderResources resources;
            EXPECT_TRUE(resources.WriteAndLoad());
            Shader* spriteShader = resources.Load(kSpritesDefaultShaderPathID);
            Shader* colourShader = resources.Load(kInternalClearShaderPathID);
            EXPECT_TRUE(spriteShader != nullptr && colourShader != nullptr);
            if (spriteShader != nullptr && colourShader != nullptr)
                DrawObjects(*device, resources, *spriteShader, *colourShader, pixels);
        }
        EndScene();
        return pixels;
    }

    static void DrawObjects(GfxDevice& device, BuiltinShaderResources& resources, Shader& spriteShader, Shader& colourShader,
                            std::vector<uint8_t>& pixels)
    {
        Vexel::Material* spriteMaterial = Vexel::Material::CreateMaterial(&spriteShader, 0);
        Vexel::Material* colourMaterial = Vexel::Material::CreateMaterial(&colourShader, 0);
        resources.DeleteAtEnd(spriteMaterial);
        resources.DeleteAtEnd(colourMaterial);
        SpriteTest::SpriteObjects objects;
        Texture2D& red = objects.MakeUploadedTexture(1, 1, {0xFF0000FFu});
        Texture2D& green = objects.MakeUploadedTexture(1, 1, {0x00FF00FFu});
        // World x -8 ... 8 and y -4 ... 4 are the target's pixels.
        Texture2D* textures[3] = {&red, &green, &red};
        std::vector<BatchItem> items;
        for (int i = 0; i < 3; ++i)
        {
            const float x0 = -8.0f + 4.0f * float(i), x1 = x0 + 4.0f;
            Sprite& sprite = objects.MakeSprite(Rectf(0, 0, 10, 10),
                                                {Vector3f(x0, 0, 0), Vector3f(x1, 0, 0), Vector3f(x1, 4, 0), Vector3f(x0, 4, 0)},
                                                {0, 1, 2, 0, 2, 3});
            sprite.GetSpriteRenderData().texture = textures[i]->GetInstanceID();
            SpriteRenderer* renderer =
                static_cast<SpriteRenderer*>(Object::Produce(SpriteRenderer::kClassID, 0, kMemBaseObject, kRegisterLocking));
            resources.DeleteAtEnd(renderer);
            renderer->SetSprite(sprite.GetInstanceID());
            items.push_back(BatchItem{Matrix4x4f(), renderer, -1, 0, 0});
        }
        LineRenderer* line = static_cast<LineRenderer*>(Object::Produce(LineRenderer::kClassID, 0, kMemBaseObject, kRegisterLocking));
        resources.DeleteAtEnd(line);
        line->SetDefaultValues();
        const Vector3f points[2] = {{-6, -2, 0}, {6, -2, 0}};
        line->SetPositions(points, 2);
        line->SetWidth(2.0f, 2.0f);
        line->SetColors(ColorRGBA32(255, 255, 0, 255), ColorRGBA32(255, 255, 0, 255));

        JobWorkerScope workers(2);
        const StripCamera camera = StripTest::CameraAt(Vector3f(0, 0, 10));
        device.BeginFrame();
        device.SetViewport(RectInt{0, 0, kTargetWidth, kTargetHeight});
        device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        device.SetViewMatrix(camera.worldToCamera);
        Matrix4x4f projection;
        projection.SetOrtho(-8.0f, 8.0f, -4.0f, 4.0f, 0.1f, 100.0f);
        device.SetProjectionMatrix(projection);
        const ChannelAssigns* channels = spriteMaterial->SetPass(0, *GetGlobalShaderState(), 0);
        EXPECT_NE(channels, nullptr);
        if (channels != nullptr)
            items[0].renderer->RenderMultiple(BatchDesc{items.data(), int32_t(items.size()), 1}, *channels);
        LineRenderer* lines[1] = {line};
        LineRenderer::PrepareGeometryBatch(lines, 1, camera);
        channels = colourMaterial->SetPass(1, *GetGlobalShaderState(), 0);
        EXPECT_NE(channels, nullptr);
        if (channels != nullptr)
            line->Render(0, *channels);
        EXPECT_TRUE(device.ReadPixels(0, 0, kTargetWidth, kTargetHeight, pixels.data()));
        device.PresentFrame();
        device.EndFrame();
    }
};

::testing::AssertionResult PixelIs(const std::vector<uint8_t>& pixels, int32_t x, int32_t y, const uint8_t (&rgba)[4])
{
    const uint8_t* p = &pixels[size_t(y * kTargetWidth + x) * 4];
    if (std::memcmp(p, rgba, 4) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << ","
                                         << int(p[2]) << "," << int(p[3]);
}

TEST_P(ThreadedDynamicGeometryGLES, SpritesAndALineDrawnThreadedMatchThemDrawnDirectly)
{
    const std::vector<uint8_t> direct = DrawScene(false);
    const std::vector<uint8_t> threaded = DrawScene(true);
    // What the frame is: each sprite in its own texture's colour, the line, the clear around them.
    EXPECT_TRUE(PixelIs(direct, 1, 5, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(direct, 5, 5, {0, 255, 0, 255}));
    EXPECT_TRUE(PixelIs(direct, 9, 5, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(direct, 13, 5, {0, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(direct, 7, 2, {255, 255, 0, 255}));
    EXPECT_TRUE(PixelIs(direct, 7, 0, {0, 0, 0, 255}));
    EXPECT_TRUE(threaded == direct) << "the threaded frame differs from the direct one";
}

INSTANTIATE_TEST_SUITE_P(API, ThreadedDynamicGeometryGLES, ::testing::Values(3, 2));
}
