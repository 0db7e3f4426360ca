#include "Runtime/GraphicsDevice/GLES/BlitGLES.h"
#include <string>
#include "tests/GraphicsDevice/GLES/GLESDeviceFixture.h"

namespace
{
class GLESBlit : public GLESFixture
{
protected:
    // A 2 x 2 RGBA texture: red, green (bottom row), blue, white (top row).
    TextureHandle MakeSource()
    {
        const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
        const TextureHandle handle = m_Device->CreateTextureHandle();
        EXPECT_TRUE(m_Device->UploadTexture2D(handle, 2, texels, sizeof(texels), 2, 2, 4, 1, 0, 0, 0));
        return handle;
    }
};

TEST_P(GLESBlit, CopiesATextureIntoATarget)
{
    const TextureHandle source = MakeSource();
    RenderSurface* target = MakeColor(2, 2);
    SetTargets({target}, nullptr);
    BlitProgramGLES& blit = m_Device->FramebufferState().GetBlitProgram();
    ASSERT_TRUE(blit.Create(*m_Device, 1, false));
    const uint32_t program = blit.program;
    EXPECT_TRUE(blit.Create(*m_Device, 0, true));  // a second call keeps the first program
    EXPECT_EQ(blit.program, program);
    blit.Draw(*m_Device, source);
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<uint8_t> pixels = ReadSurface(target, 2, 2);
    const uint8_t expected[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(pixels[size_t(i)], expected[i]) << "byte " << i;

    // A region of the source (the top-right texel) stretched over a 1 x 1 viewport corner.
    const RectInt viewportBefore = m_Device->GetViewport();
    blit.DrawRegion(*m_Device, 2, 2, source, 1, 1, 1, 1, RectInt{0, 0, 1, 1});
    const std::vector<uint8_t> region = ReadSurface(target, 2, 2);
    EXPECT_EQ(region[0], 255);
    EXPECT_EQ(region[1], 255);
    EXPECT_EQ(region[2], 255);
    EXPECT_EQ(region[3], 128);
    EXPECT_EQ(region[4], 0);  // the rest is untouched
    EXPECT_EQ(m_Device->GetViewport(), viewportBefore);

    blit.Destroy(*m_Device);
    EXPECT_EQ(blit.program, 0u);
    EXPECT_EQ(blit.vertexBuffer, 0u);
    m_Device->DestroyRenderSurface(target);
    m_Device->DeleteTexture(source);
}

TEST_P(GLESBlit, OpaqueModeWritesAlphaOne)
{
    const TextureHandle source = MakeSource();
    RenderSurface* target = MakeColor(2, 2);
    SetTargets({target}, nullptr);
    BlitProgramGLES blit;
    ASSERT_TRUE(blit.Create(*m_Device, 0, false));
    blit.Draw(*m_Device, source);
    EXPECT_EQ(ReadSurface(target, 2, 2)[15], 255);
    blit.Destroy(*m_Device);
    m_Device->DestroyRenderSurface(target);
    m_Device->DeleteTexture(source);
}

TEST(GLESBlitSources, VersionLineAndColourExpressionFollowTheLevelAndMode)
{
    char vs[1024], fs[1536];
    MakeBlitShaderSourcesGLES(1, 0, false, vs, sizeof(vs), fs, sizeof(fs));
    EXPECT_EQ(std::string(vs).rfind("\n#define ATTRIBUTE_IN attribute\n", 0), 0u);
    EXPECT_NE(std::string(fs).find("FRAG_COLOR = vec4(c.rgb, 1.0);"), std::string::npos);
    EXPECT_EQ(std::string(fs).find("LinearToSRGB"), std::string::npos);
    MakeBlitShaderSourcesGLES(2, 1, true, vs, sizeof(vs), fs, sizeof(fs));
    EXPECT_EQ(std::string(vs).rfind("#version 300 es\n#define ATTRIBUTE_IN in\n", 0), 0u);
    EXPECT_NE(std::string(fs).find("vec3 LinearToSRGB(vec3 c)"), std::string::npos);
    EXPECT_NE(std::string(fs).find("FRAG_COLOR = vec4(LinearToSRGB(c.rgb), c.a);"), std::string::npos);
    MakeBlitShaderSourcesGLES(13, 1, false, vs, sizeof(vs), fs, sizeof(fs));
    EXPECT_EQ(std::string(fs).rfind("#version 150\n", 0), 0u);
    EXPECT_NE(std::string(fs).find("FRAG_COLOR = c;"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(API, GLESBlit, ::testing::Values(3, 2));
}
