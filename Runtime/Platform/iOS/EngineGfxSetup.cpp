// The engine side of the rendering set-up: the device factory, the OpenGL ES context glue and the
// frame entries the shell calls every display refresh.
#include "Runtime/Platform/iOS/EngineGfxSetup.h"
#include <algorithm>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Misc/TargetFrameRate.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoop.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"
#include "Runtime/Platform/iOS/SystemInfoIOS.h"
#include "Runtime/Platform/iOS/TouchInput.h"
#include "Runtime/Player/PlayerPause.h"

namespace
{
    // Main thread only.
    void* s_MasterContext = nullptr;
    void* s_MainContext = nullptr;

    int32_t SelectedAPIQuery() { return GetSelectedRenderingAPI(); }
    int32_t ProcessorCountQuery() { return ShellGetProcessorCount(); }

    // What the Metal device takes from the shell: its framework bundle, device and queue, the
    // main display's surfaces and the facts recorded at start-up.
    MetalShellInterface MetalShellForEngine()
    {
        MetalShellInterface shell;
        shell.getBundle = [] { return static_cast<const MetalBundle*>(ShellGetMetalBundle()); };
        shell.getDevice = [] { return static_cast<MetalDevice*>(ShellGetMetalDevice()); };
        shell.getCommandQueue = [] { return static_cast<MetalCommandQueue*>(ShellGetMetalCommandQueue()); };
        shell.initRendering = &ShellInitRendering;
        shell.startFrameRendering = &ShellStartFrameRendering;
        shell.getMainColorSurface = [] { return reinterpret_cast<RenderSurface*>(ShellGetMainDisplayColorSurface()); };
        shell.getMainDepthSurface = [] { return reinterpret_cast<RenderSurface*>(ShellGetMainDisplayDepthSurface()); };
        shell.notifyPresent = &NotifyFramePresented;
        shell.isAtLeast81 = [] { return gShellState.osAtLeast81; };
        shell.getPhysicalMemoryMB = [] { return uint32_t(std::max(0, GetPhysicalMemoryMB())); };
        shell.getScreenSize = [](uint32_t& width, uint32_t& height) {
            const ScreenManager* screen = GetScreenManager();
            width = screen != nullptr ? uint32_t(std::max(0, screen->GetWidth())) : 0;
            height = screen != nullptr ? uint32_t(std::max(0, screen->GetHeight())) : 0;
        };
        return shell;
    }

    // The OpenGL ES back end renders on the shell's context, current before the device starts;
    // the Metal back end on the shell's Metal device and queue.
    GfxDevice* CreateDeviceForShell(int32_t renderer)
    {
        if (renderer == kGfxRendererMetal)
        {
            SetMetalShellInterface(MetalShellForEngine());
            return CreateGfxDeviceMetal();
        }
        SetGLESSelectedRenderingAPI(GetSelectedRenderingAPI());
        if (!CreateMasterGLContext())
            return nullptr;
        return CreateGfxDeviceGLES(renderer);
    }

    void* LookUpMainContext()
    {
        void* context = ShellGetMainScreenGLContext();
        return context != nullptr ? context : ShellGetMainDisplayGLContext();
    }
}

void InstallEngineGfxSetup()
{
    SetGfxRenderingAPIQuery(&SelectedAPIQuery);
    SetGfxProcessorCountQuery(&ProcessorCountQuery);
    SetGfxDeviceFactory(&CreateDeviceForShell);
    SetGLESFramePresentedHandler(&NotifyFramePresented);
}

void ReleaseEngineGfxSetup()
{
    // The device goes before the context it renders with.
    DestroyGfxDeviceForTests();
    ReleaseMasterGLContext();
    SetGfxDeviceFactory(nullptr);
    SetGLESFramePresentedHandler(nullptr);
    SetGfxRenderingAPIQuery(nullptr);
    SetGfxProcessorCountQuery(nullptr);
}

int GetSelectedRenderingAPI() { return int(VexelSelectedRenderingAPI()); }

bool CreateMasterGLContext()
{
    s_MasterContext = ShellGetGLContext();
    ShellInitRendering();
    s_MainContext = LookUpMainContext();
    ShellMakeGLContextCurrent(s_MainContext);
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->RefreshCameras();
    // The present blit program belongs to the device's framebuffer state, which starts without one.
    return s_MasterContext != nullptr;
}

bool IsGLContextValid() { return true; }

bool QueryGLContextLost(bool* lost)
{
    if (lost != nullptr)
        *lost = false;
    return true;
}

bool MakeMainGLContextCurrent()
{
    if (s_MainContext == nullptr)
        s_MainContext = LookUpMainContext();
    ShellMakeGLContextCurrent(s_MainContext);
    return true;
}

void ClearCurrentGLContext() { ShellMakeGLContextCurrent(nullptr); }
void* GetCurrentGLContext() { return ShellGetCurrentGLContext(); }

void ReleaseMasterGLContext()
{
    s_MasterContext = nullptr;
    s_MainContext = nullptr;
}

void* EngineGetMainGLContext() { return s_MasterContext; }

void NotifyFramePresented()
{
    VexelFrameStats stats = {};
    const PlayerLoopTimings& timings = GetPlayerLoopTimings();
    stats.timings[0] = timings.fixedBehaviourTicks;
    stats.timings[1] = timings.physicsTicks;
    stats.timings[2] = timings.behaviourUpdateTicks;
    stats.timings[3] = timings.delayedCallTicks;
    stats.timings[4] = timings.skinningTicks;
    stats.timings[5] = timings.animationTicks;
    stats.timings[6] = timings.renderingTicks;
    stats.counts[0] = int32_t(timings.fixedStepCount);
    ShellNotifyPresent(&stats);
}

bool EngineGLESHasExtension(const char* name)
{
    const GLESApi* api = GetCurrentGLESApi();
    return api != nullptr && name != nullptr && api->HasExtension(name);
}

void EngineGLESBindFramebuffer(int kind, uint32_t framebuffer)
{
    if (GLESApi* api = GetCurrentGLESApi())
        api->BindFramebuffer(kind == 1 ? 1 : 0, framebuffer);
}

void EnginePlayerLoopStep()
{
    PlayerLoop(0, true, nullptr);
    // A script asked to quit: the step has finished, so the engine can go.
    const InputManager* input = GetInputManagerPtr();
    if (input != nullptr && input->GetQuitRequested())
    {
        EngineCleanup();
        ShellQuitApplication();
    }
}

// Commands recorded for the old orientation reach the device before the view turns.
void EngineBeforeOrientationChange()
{
    if (GfxDevice* device = GetGfxDevice())
        device->FlushCommands();
}

void EngineUpdateInput()
{
    if (GetPlayerPauseState() != kPlayerRunning)
        return;
    ShellProcessMotionInput();
    // Ends with the mouse emulation and the game controllers.
    UpdateTouches();
}

int EngineGetRenderingAPIs(int capacity, int* apis)
{
    // The list is never empty: without room for it (no array, a capacity below 1) it is OpenGL ES 2
    // alone, counted but not written.
    if (apis == nullptr || capacity < 1)
        return 1;
    int count = 0;
    if (const BuildSettings* build = GetBuildSettingsPtr())
    {
        const size_t considered = std::min(build->m_GraphicsAPIs.size(), size_t(capacity));
        for (size_t i = 0; i < considered; ++i)
        {
            switch (build->m_GraphicsAPIs[i])
            {
                case kGfxRendererMetal: apis[count++] = apiMetal; break;
                case kGfxRendererOpenGLES3x: apis[count++] = apiOpenGLES3; break;
                case kGfxRendererOpenGLES20: apis[count++] = apiOpenGLES2; break;
                default: break;
            }
        }
    }
    if (count == 0)
        apis[count++] = apiOpenGLES2;
    return count;
}

int EngineGetTargetFrameRate()
{
    const int rate = GetTargetFrameRate();
    if (rate < 1)
        return 30;
    return rate > 60 ? 60 : rate;
}

int EngineGetSurfaceCreationSetting()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->GetDisableDepthAndStencilBuffers() ? 1 : 0;
}

int EngineGetQualityAntiAliasing(int defaultSamples)
{
    int samples = defaultSamples;
    if (const QualitySettings* quality = GetQualitySettingsPtr(); quality != nullptr && !quality->GetLevels().empty())
        samples = quality->GetCurrent().antiAliasing;
    return samples < 0 ? 0 : (samples > 4 ? 4 : samples);
}

bool EngineIsLinearColorSpace() { return GetActiveColorSpace() == PlayerSettings::kLinearColorSpace; }

bool EngineUseAnimatedAutorotation()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->GetUseOSAutorotation();
}

int EngineGetAccelerometerFrequency()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetAccelerometerFrequency() : 0;
}
