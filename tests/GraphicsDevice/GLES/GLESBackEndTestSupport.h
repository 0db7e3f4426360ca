// Test support for the GLES back end's own layers: the device fixture with an error counter on the
// engine log, the capabilities restored after each test, and a small program that draws coloured vertices.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/BufferPoolGLES.h"
#include "tests/GraphicsDevice/GLES/GLESDeviceFixture.h"

namespace glestest
{
inline int g_Errors = 0;
inline std::string g_LastError;
inline int CountErrors(std::string& message, std::string&, std::string&, int32_t, std::string&, int32_t*, int32_t mode,
                       int32_t)
{
    if (mode == 1)
    {
        ++g_Errors;
        g_LastError = message;
    }
    return 0;
}

class BackEndTest : public GLESFixture
{
protected:
    void SetUp() override
    {
        GLESFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_SavedCaps = GetGraphicsCaps();
        g_Errors = 0;
        SetPreLogHook(&CountErrors);
    }
    void TearDown() override
    {
        SetPreLogHook(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        if (m_Program != 0)
            Api().DeleteProgram(m_Program);
        GLESFixture::TearDown();
    }

    // Links a program from GLSL sources with attribute 0 "pos" and 1 "col", and makes it current.
    uint32_t MakeProgram(const char* vertex, const char* fragment)
    {
        GLESApi& api = Api();
        uint32_t vs = api.CreateShader(0, vertex), fs = api.CreateShader(4, fragment);
        EXPECT_TRUE(api.CheckShader(vs));
        EXPECT_TRUE(api.CheckShader(fs));
        m_Program = api.gl.glCreateProgram();
        api.gl.glAttachShader(m_Program, vs);
        api.gl.glAttachShader(m_Program, fs);
        api.gl.glBindAttribLocation(m_Program, 0, "pos");
        api.gl.glBindAttribLocation(m_Program, 1, "col");
        api.gl.glLinkProgram(m_Program);
        EXPECT_TRUE(api.CheckProgram(m_Program));
        api.DeleteShader(vs);
        api.DeleteShader(fs);
        api.UseProgram(m_Program, false);
        return m_Program;
    }
    uint32_t MakeColorProgram()
    {
        return MakeProgram("attribute vec2 pos; attribute vec4 col; varying vec4 v;\n"
                           "void main() { v = col; gl_Position = vec4(pos, 0.0, 1.0); }\n",
                           "precision mediump float; varying vec4 v; void main() { gl_FragColor = v; }\n");
    }
    // Starts a frame on the display's framebuffer, cleared to black, with culling off.
    void BeginDrawing()
    {
        m_Device->BeginFrame();
        m_Device->Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        Api().SetCullMode(0);
        Api().SetViewport(0, 0, 16, 8);
    }
    // The RGBA pixels of the display's framebuffer, rows bottom-up.
    std::vector<uint8_t> DisplayPixels()
    {
        std::vector<uint8_t> rgba(16 * 8 * 4);
        EXPECT_TRUE(m_Device->ReadPixels(0, 0, 16, 8, rgba.data()));
        return rgba;
    }
    // RGBA of the pixel at (x, y) of the display's framebuffer.
    uint32_t Pixel(int32_t x, int32_t y)
    {
        uint8_t rgba[16 * 8 * 4] = {};
        EXPECT_TRUE(m_Device->ReadPixels(0, 0, 16, 8, rgba));
        const uint8_t* p = rgba + (y * 16 + x) * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }

    GraphicsCaps m_SavedCaps;
    uint32_t m_Program = 0;
};
}
