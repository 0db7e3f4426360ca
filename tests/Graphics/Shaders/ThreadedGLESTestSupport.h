// Test support for frames drawn on Mesa once on the OpenGL ES device directly and once through a
// threaded client whose render thread drives that device: the fixture (the parameter is the API,
// 3 or 2) with the shader layer's services to the client installed, and one scene's device on a
// context of its own with a display of the scene's size.
#pragma once
#include <gtest/gtest.h>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Graphics/Shaders/ClientShaderServicesInstall.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/Threaded/ClientShaderServices.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"

namespace glestest
{
class ThreadedOrDirectTest : public ::testing::TestWithParam<int32_t>
{
protected:
    static int32_t& SelectedAPI()
    {
        static int32_t api = 3;
        return api;
    }
    static int32_t QuerySelectedAPI() { return SelectedAPI(); }

    void SetUp() override
    {
        ASSERT_TRUE(EAGLIsAvailable()) << "EGL surfaceless platform (Mesa) cannot be initialised";
        SelectedAPI() = GetParam();
        m_Saved = GetClientShaderServices();
        InstallClientShaderServices();
        SetGLESSelectedRenderingAPI(GetParam());
        SetGfxRenderingAPIQuery(&QuerySelectedAPI);
        SetGfxDeviceFactory(&CreateGfxDeviceGLES);
    }
    void TearDown() override
    {
        SetGfxDeviceFactory(nullptr);
        SetGfxRenderingAPIQuery(nullptr);
        SetClientShaderServices(m_Saved);
    }

    // The current device of one scene, threaded or direct, with a width x height display; null
    // (with a failure) when it cannot be made. EndScene destroys it with its context.
    GfxDevice* BeginScene(bool threaded, int32_t width, int32_t height)
    {
        m_Context = EAGLContext::Create(EAGLRenderingAPI(GetParam()));
        EXPECT_NE(m_Context, nullptr);
        EXPECT_TRUE(EAGLContext::SetCurrentContext(m_Context));
        const int32_t renderer = GetParam() == 3 ? kGfxRendererOpenGLES3x : kGfxRendererOpenGLES20;
        GfxDevice* device = CreateThreadedOrDirectGfxDevice(renderer, threaded ? kGfxCreateThreaded : kGfxCreateDirect);
        if (device == nullptr)
        {
            ADD_FAILURE() << "no device";
            return nullptr;
        }
        GfxDeviceClient* client = threaded ? static_cast<GfxDeviceClient*>(device) : nullptr;
        GfxDeviceGLES& gles = static_cast<GfxDeviceGLES&>(client != nullptr ? *client->GetRealDevice() : *device);
        // The display's framebuffer is the GL device's own business: set it up while this thread
        // holds the context.
        if (client != nullptr)
            client->AcquireThreadOwnership();
        EXPECT_TRUE(gles.SetDefaultSurfacesOwnFramebuffer(width, height));
        if (client != nullptr)
            client->ReleaseThreadOwnership();
        SetGfxDevice(device);
        return device;
    }
    void EndScene()
    {
        if (IsGfxDeviceCreated())
            DestroyGfxDeviceForTests();
        EAGLContext::SetCurrentContext(m_Context);
        EAGLContext::Destroy(m_Context);
        m_Context = nullptr;
    }

private:
    ClientShaderServices m_Saved;
    EAGLContext* m_Context = nullptr;
};
}
