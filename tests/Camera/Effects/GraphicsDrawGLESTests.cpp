// The procedural draws check the device's capabilities first (instancing, then compute shaders,
// then the buffer) and count what they draw; the render-buffer check reports the first misuse in
// its fixed words, looks at eight colour buffers at most, and setting buffers takes the surfaces'
// pending load and store actions even when it falls back to the back buffer.
#include <string>
#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include "tests/Camera/Effects/EffectsGLESTestSupport.h"

namespace
{
class GraphicsDrawGLES : public effectstest::EffectsGLES
{
protected:
    int32_t Draws() const { return m_Device->GetFrameStats().drawCalls; }
    void Expect(const char* error)
    {
        if (error == nullptr)
            EXPECT_EQ(glestest::g_LastError.find("Graphics.DrawProcedural"), std::string::npos) << glestest::g_LastError;
        else
            EXPECT_EQ(glestest::g_LastError, error);
        glestest::g_LastError.clear();
    }
};

TEST_P(GraphicsDrawGLES, ProceduralDrawsCheckCapabilitiesFirst)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasInstancing = false;
    int32_t draws = Draws();
    Graphics::DrawProcedural(0, 3, 1);
    Expect(nullptr);
    EXPECT_EQ(Draws(), draws + 1);
    Graphics::DrawProcedural(0, 3, 2);
    Expect("Can't do instanced Graphics.DrawProcedural");
    EXPECT_EQ(Draws(), draws + 1);

    // Capabilities before the buffer: a zero handle on a device without compute shaders.
    caps.hasInstancing = true;
    caps.hasComputeShaders = false;
    draws = Draws();
    Graphics::DrawProceduralIndirect(0, 0, 0);
    Expect("Can't do indirect Graphics.DrawProcedural");
    caps.hasComputeShaders = true;
    Graphics::DrawProceduralIndirect(0, 0, 0);
    Expect("Graphics.DrawProcedural with invalid buffer");
    EXPECT_EQ(Draws(), draws);
    // The script call without a buffer.
    GraphicsBindings::DrawProceduralIndirect(0, nullptr, 0);
    Expect("Graphics.DrawProceduralIndirect with null buffer");
}

TEST_P(GraphicsDrawGLES, RenderBufferChecksReportTheFirstMisuse)
{
    RenderTexture* texture = PooledTexture(24);
    ASSERT_NE(texture, nullptr);
    const GraphicsRenderBuffer screenColor{0, m_Device->GetBackBufferColorSurface()};
    const GraphicsRenderBuffer screenDepth{0, m_Device->GetBackBufferDepthSurface()};
    const GraphicsRenderBuffer textureColor{texture->GetInstanceID(), texture->GetColorSurface()};
    const GraphicsRenderBuffer textureDepth{texture->GetInstanceID(), texture->GetDepthSurface()};
    const GraphicsRenderBuffer bad{0, nullptr};
    ASSERT_NE(textureDepth.surface, nullptr);

    struct Case
    {
        std::vector<GraphicsRenderBuffer> colors;
        GraphicsRenderBuffer depth;
        const char* message;
    };
    const Case cases[] = {
        {{}, screenDepth, "Graphics.SetRenderTarget called with empty (or null) color RenderBuffer array."},
        {{screenColor}, bad, "Graphics.SetRenderTarget called with bad depth RenderBuffer."},
        {{bad}, screenDepth, "Graphics.SetRenderTarget called with bad color RenderBuffer."},
        {{screenColor, textureColor}, screenDepth,
         "Graphics.SetRenderTarget called with the color RenderBuffer array having both from-RT and from-Screen RenderBuffers."},
        {{screenColor}, textureDepth,
         "Graphics.SetRenderTarget called with color RenderBuffer from screen and depth RenderBuffer from RenderTexture"},
        {{textureColor}, screenDepth,
         "Graphics.SetRenderTarget called with depth RenderBuffer from screen and color RenderBuffer from RenderTexture"},
        {{screenColor}, screenDepth, nullptr},
        {{textureColor}, textureDepth, nullptr},
        // Only the first eight colour buffers are looked at.
        {{textureColor, textureColor, textureColor, textureColor, textureColor, textureColor, textureColor, textureColor, bad},
         textureDepth, nullptr},
    };
    for (const Case& c : cases)
    {
        const char* message = Graphics::CheckRenderTargetBuffers(int32_t(c.colors.size()), c.colors.empty() ? nullptr : c.colors.data(),
                                                                 &c.depth);
        EXPECT_STREQ(message, c.message);
    }
}

TEST_P(GraphicsDrawGLES, SettingBuffersTakesPendingActionsAlsoOnTheBackBufferFallback)
{
    RenderTexture* texture = PooledTexture(24);
    GraphicsRenderBuffer color{texture->GetInstanceID(), texture->GetColorSurface()};
    GraphicsRenderBuffer depth{texture->GetInstanceID(), texture->GetDepthSurface()};
    Graphics::SetRenderTargetBuffers(1, &color, depth, 0, -1);
    EXPECT_EQ(RenderTexture::GetActive(), texture);

    // A buffer without render texture: the back buffer, and the pending actions are gone.
    color.renderTextureID = 0;
    color.surface->loadAction = 2;
    color.surface->storeAction = 1;
    depth.surface->loadAction = 2;
    Graphics::SetRenderTargetBuffers(1, &color, depth, 0, -1);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(color.surface->loadAction, 0);
    EXPECT_EQ(color.surface->storeAction, 0);
    EXPECT_EQ(depth.surface->loadAction, 0);
}

INSTANTIATE_TEST_SUITE_P(API, GraphicsDrawGLES, testing::Values(3));
}
