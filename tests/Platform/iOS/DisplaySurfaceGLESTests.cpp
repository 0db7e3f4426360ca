// The display-surface GL operations the shell's display code calls, over the real OpenGL ES back
// end: framebuffers of the shell's own storage come out complete, bad requests are refused without
// a GL error, and no operations exist without an OpenGL ES device.
#include <gtest/gtest.h>
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/DisplaySurfaceGL.h"
#include "tests/GraphicsDevice/GLES/GLESDeviceFixture.h"

namespace
{
    constexpr uint32_t kRGBA4 = 0x8056;  // renderable on ES 2 and ES 3 without an extension

    class DisplaySurfaceGLESTest : public GLESFixture
    {
    protected:
        DisplaySurfaceGL& Ops()
        {
            DisplaySurfaceGL* ops = EngineGetDisplaySurfaceGL();
            EXPECT_NE(ops, nullptr);
            return *ops;
        }
        GLenum Status() { return Api().gl.glCheckFramebufferStatus(GL_FRAMEBUFFER); }
    };

    TEST_P(DisplaySurfaceGLESTest, RenderbufferAndTextureTargetsAreComplete)
    {
        DisplaySurfaceGL& gl = Ops();
        const uint32_t framebuffer = gl.GenFramebuffer();
        const uint32_t renderbuffer = gl.GenRenderbuffer();
        ASSERT_NE(framebuffer, 0u);
        ASSERT_NE(renderbuffer, 0u);
        gl.BindRenderbuffer(renderbuffer);
        gl.RenderbufferStorage(kRGBA4, 8, 4);
        EngineGLESBindFramebuffer(kDisplayDrawFramebuffer, framebuffer);
        gl.AttachRenderbuffer(DisplayAttachment::kColor, renderbuffer);
        EXPECT_EQ(Status(), GLenum(GL_FRAMEBUFFER_COMPLETE));

        // A texture target replaces the renderbuffer; the previous 2D binding comes back.
        const uint32_t before = gl.GetBoundTexture();
        const uint32_t texture = gl.GenTexture();
        ASSERT_NE(texture, 0u);
        gl.BindTexture(texture);
        EXPECT_EQ(gl.GetBoundTexture(), texture);
        gl.SetLinearClampSampling();
        gl.AllocateTexture(8, 4);
        gl.AttachTexture(texture);
        EXPECT_EQ(Status(), GLenum(GL_FRAMEBUFFER_COMPLETE));
        gl.BindTexture(before);
        EXPECT_EQ(gl.GetBoundTexture(), before);
        EXPECT_EQ(gl.GetError(), 0u);

        EngineGLESBindFramebuffer(kDisplayDrawFramebuffer, 0);
        gl.DeleteTexture(texture);
        gl.DeleteRenderbuffer(renderbuffer);
        gl.DeleteFramebuffer(framebuffer);
        EXPECT_EQ(gl.GetError(), 0u);
    }

    TEST_P(DisplaySurfaceGLESTest, InvalidationRefusesBadListsWithoutAGLError)
    {
        DisplaySurfaceGL& gl = Ops();
        EXPECT_FALSE(gl.InvalidateFramebuffer(kDisplayDrawFramebuffer, -1, nullptr));
        EXPECT_FALSE(gl.InvalidateFramebuffer(kDisplayReadFramebuffer, 2, nullptr));
        EXPECT_EQ(gl.GetError(), 0u);
        if (IsES3())
        {
            // Attachment names address a framebuffer object, so the colour target is one of ours.
            const uint32_t framebuffer = gl.GenFramebuffer(), renderbuffer = gl.GenRenderbuffer();
            gl.BindRenderbuffer(renderbuffer);
            gl.RenderbufferStorage(kRGBA4, 8, 4);
            EngineGLESBindFramebuffer(kDisplayDrawFramebuffer, framebuffer);
            gl.AttachRenderbuffer(DisplayAttachment::kColor, renderbuffer);
            const DisplayAttachment color[] = {DisplayAttachment::kColor};
            EXPECT_TRUE(gl.InvalidateFramebuffer(kDisplayDrawFramebuffer, 1, color));
            EXPECT_EQ(gl.GetError(), 0u);
            EngineGLESBindFramebuffer(kDisplayDrawFramebuffer, 0);
            gl.DeleteRenderbuffer(renderbuffer);
            gl.DeleteFramebuffer(framebuffer);
        }
    }

    INSTANTIATE_TEST_SUITE_P(API, DisplaySurfaceGLESTest, ::testing::Values(3, 2));

    TEST(DisplaySurfaceGLES, NoOperationsWithoutADevice)
    {
        DestroyGfxDeviceForTests();
        EXPECT_EQ(EngineGetDisplaySurfaceGL(), nullptr);
    }
}
