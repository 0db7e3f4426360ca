// Shared by the camera benchmarks: the player's classes registered once per process; a job system
// of a chosen number of workers; the recording device with GPU programs that apply, so that shaders
// made from text can set passes, and a 1000 x 500 back buffer for cameras to render into, with a
// screen of that size; and the one-pass shader text they make their materials from.
#pragma once
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Graphics/Shaders/ShaderProgram.h"
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/Objects/Screen/ScreenManager.h"

inline void RegisterCameraBenchClassesOnce()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterPlayerClasses();
    Object::CallInitializeClassCallbacks();
    Object::CallPostInitializeClassCallbacks();
    ManagerTable::InitializeClassIDs(GetManagerTable());
}

// A job system of `workers` workers beside the calling thread, in place of the current one.
inline void UseBenchJobWorkers(uint32_t workers)
{
    DestroyJobSystem();
    DeviceProfile profile = GetDefaultDeviceProfile();
    profile.processorCount = int32_t(workers) + 1;
    SetDeviceProfile(profile);
    InitJobSystem();
}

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

// The screen the benchmarks' cameras render to: the recording device's back buffer's size.
class BenchScreen : public ScreenManager
{
public:
    int GetWidth() const override { return 1000; }
    int GetHeight() const override { return 500; }
};

inline const char kBenchShaderText[] = "Shader \"Bench/Unlit\" {\n  SubShader {\n    Pass {\n"
                                       "      Program \"vp\" { SubProgram \"gles3 \" { \"vertex\" } }\n"
                                       "      Program \"fp\" { SubProgram \"gles3 \" { \"fragment\" } }\n"
                                       "    }\n  }\n}\n";
