// Shared by the camera benchmarks: the recording device with GPU programs that apply, so that
// shaders made from text can set passes, and a 1000 x 500 back buffer for cameras to render into;
// and the one-pass shader text they make their materials from.
#pragma once
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"

class BenchGpuProgram : public GpuProgram
{
public:
    BenchGpuProgram() { m_Kind = kGpuProgramClassGLSL; }
    void ApplyGpuProgram(const GpuProgramParameters*, const uint8_t*) override {}
};

class BenchRecordingDevice : public GfxDeviceRecording
{
public:
    BenchRecordingDevice() : GfxDeviceRecording(kGfxRendererNone)
    {
        m_Color.width = m_Depth.width = 1000;
        m_Color.height = m_Depth.height = 500;
        m_Color.colorSurface = 1;
        m_Color.backBuffer = m_Depth.backBuffer = 1;
        SetBackBufferColorDepthSurface(&m_Color, &m_Depth);
    }
    GpuProgram* CreateGpuProgram(int32_t, const char*, CreateGpuProgramOutput&) override { return VEXEL_NEW(BenchGpuProgram, kMemGfxDevice); }

private:
    RenderSurface m_Color{}, m_Depth{};
};

inline const char kBenchShaderText[] = "Shader \"Bench/Unlit\" {\n  SubShader {\n    Pass {\n"
                                       "      Program \"vp\" { SubProgram \"gles3 \" { \"vertex\" } }\n"
                                       "      Program \"fp\" { SubProgram \"gles3 \" { \"fragment\" } }\n"
                                       "    }\n  }\n}\n";
