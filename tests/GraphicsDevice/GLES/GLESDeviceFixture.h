// Test fixture: an EAGL context of the parameter's API (3 or 2) made current, the GLES device
// created on it with a 16 x 8 display of its own, and small read-back helpers.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

class GLESFixture : public ::testing::TestWithParam<int32_t>
{
protected:
    static int32_t& API()
    {
        static int32_t api = 3;
        return api;
    }
    static int32_t QueryAPI() { return API(); }

    void SetUp() override
    {
        ASSERT_TRUE(EAGLIsAvailable()) << "EGL surfaceless platform (Mesa) cannot be initialised";
        API() = GetParam();
        m_Context = EAGLContext::Create(EAGLRenderingAPI(API()));
        ASSERT_NE(m_Context, nullptr);
        ASSERT_TRUE(EAGLContext::SetCurrentContext(m_Context));
        SetGLESSelectedRenderingAPI(API());
        SetGfxRenderingAPIQuery(&QueryAPI);
        SetGfxDeviceFactory(&CreateGfxDeviceGLES);
        m_Device = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
        ASSERT_NE(m_Device, nullptr);
        ASSERT_TRUE(m_Device->SetDefaultSurfacesOwnFramebuffer(16, 8));
    }
    void TearDown() override
    {
        EAGLContext::SetCurrentContext(m_Context);
        DestroyGfxDeviceForTests();
        SetGfxDeviceFactory(nullptr);
        SetGfxRenderingAPIQuery(nullptr);
        EAGLContext::Destroy(m_Context);
    }
    GLESApi& Api() { return m_Device->GetApi(); }
    bool IsES3() const { return GetParam() == 3; }

    // An 8-bit RGBA colour target (texture-backed when `withTexture`) of the given size.
    RenderSurface* MakeColor(int32_t width, int32_t height, bool withTexture = true, int32_t samples = 1)
    {
        const TextureHandle texture = withTexture ? m_Device->CreateTextureHandle() : 0;
        return m_Device->CreateRenderColorSurface(texture, width, height, samples, 1, 2, 0, 0);
    }
    RenderSurface* MakeDepth(int32_t width, int32_t height)
    {
        return m_Device->CreateRenderDepthSurface(0, width, height, 1, 2, 2, 0);
    }
    void SetTargets(std::initializer_list<RenderSurface*> colors, RenderSurface* depth, uint32_t flags = 0)
    {
        std::vector<RenderSurface*> list(colors);
        m_Device->SetRenderTargets(MakeRenderTargetSetup(int32_t(list.size()), list.data(), depth, 0, -1, flags));
    }
    // The RGBA pixels of a colour surface, read through a framebuffer of its own.
    std::vector<uint8_t> ReadSurface(RenderSurface* surface, int32_t width, int32_t height)
    {
        std::vector<uint8_t> pixels(size_t(width * height * 4), 7);
        const uint32_t draw = Api().GetBoundFramebuffer(0), read = Api().GetBoundFramebuffer(1);
        Api().BindFramebuffer(1, m_Device->FramebufferState().GetColorFramebuffer(surface));
        Api().gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        Api().gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        Api().BindFramebuffer(1, read);
        Api().BindFramebuffer(0, draw);
        return pixels;
    }
    static bool AllPixels(const std::vector<uint8_t>& pixels, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
    {
        for (size_t i = 0; i + 3 < pixels.size(); i += 4)
            if (pixels[i] != r || pixels[i + 1] != g || pixels[i + 2] != b || pixels[i + 3] != a)
                return false;
        return !pixels.empty();
    }

    EAGLContext* m_Context = nullptr;
    GfxDeviceGLES* m_Device = nullptr;
};
