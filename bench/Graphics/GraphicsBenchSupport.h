// Shared by the graphics benchmarks: the classes they produce, registered once per process on the
// recorded main thread, and an OpenGL ES 3 device on a surfaceless context for one benchmark.
#pragma once
#include <benchmark/benchmark.h>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Graphics/Materials/MaterialClassList.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Graphics/Renderers/RendererClassList.h"
#include "Runtime/Graphics/Shaders/ShaderClassList.h"
#include "Runtime/Graphics/Sprites/SpriteClassList.h"
#include "Runtime/Graphics/Texture/TextureClassList.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "tests/Common/ObjectClassRegistration.h"

// The object library's classes, the mesh, texture, text asset, shader, material, renderer and
// sprite classes.
inline void EnsureGraphicsBenchClasses()
{
    static const bool registered = [] {
        CurrentThread::RecordAsMainThread();
        StaticCallbackRegistry::RunInitCallbacks();
        RegisterObjectClassesWithTransfers();
        VEXEL_REGISTER_CLASS_WITH_TRANSFERS(Mesh, nullptr, nullptr, nullptr)
        VEXEL_TEXTURE_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_REGISTER_CLASS_WITH_TRANSFERS(TextAsset, nullptr, nullptr, nullptr)
        VEXEL_SHADER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_MATERIAL_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_RENDERER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_SPRITE_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        Object::InitializeAllClasses();
        return true;
    }();
    (void)registered;
}

// The GLES 3 device of one benchmark, made current; Get() is null (and the benchmark skipped with
// the reason) when EGL, the context or the device is missing.
class BenchDeviceGLES
{
public:
    explicit BenchDeviceGLES(benchmark::State& state)
    {
        if (!EAGLIsAvailable())
        {
            state.SkipWithError("no EGL");
            return;
        }
        m_Context = EAGLContext::Create(EAGLRenderingAPI(3));
        if (m_Context == nullptr || !EAGLContext::SetCurrentContext(m_Context))
        {
            state.SkipWithError("no GL ES 3 context");
            return;
        }
        SetGLESSelectedRenderingAPI(3);
        SetGfxRenderingAPIQuery(&QueryES3);
        SetGfxDeviceFactory(&CreateGfxDeviceGLES);
        m_Device = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
        if (m_Device == nullptr)
            state.SkipWithError("no GLES device");
    }
    ~BenchDeviceGLES()
    {
        if (m_Device != nullptr)
            DestroyGfxDeviceForTests();
        SetGfxDeviceFactory(nullptr);
        SetGfxRenderingAPIQuery(nullptr);
        if (m_Context != nullptr)
            EAGLContext::Destroy(m_Context);
    }
    BenchDeviceGLES(const BenchDeviceGLES&) = delete;
    BenchDeviceGLES& operator=(const BenchDeviceGLES&) = delete;

    GfxDeviceGLES* Get() const { return m_Device; }

private:
    static int32_t QueryES3() { return 3; }
    EAGLContext* m_Context = nullptr;
    GfxDeviceGLES* m_Device = nullptr;
};
