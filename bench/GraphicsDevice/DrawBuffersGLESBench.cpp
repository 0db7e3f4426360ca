// CPU cost of a draw through GfxDeviceGLES::DrawBuffers on unchanged state against a hand-written
// loop of the same GL calls, both drawing one triangle into a 1 x 1 viewport of a render texture.
// Each iteration times a batch of device draws and a batch of hand-written draws back to back, the
// two taking turns at going first; ratio_vs_hand_loop is the device's time over the loop's (goal: at most 1.10). The GL calls per
// draw are counted through the entry-point table: gl_calls_per_draw for the device,
// hand_calls_per_draw for the loop, and redundant_calls_per_draw is their difference (goal: 0).
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"

namespace
{
int32_t QueryES3() { return 3; }

// Counts every call through the entry-point table while installed.
enum CountedEntry : int
{
#define GLES_ENTRY_INDEX(name, type, core) kEntry_##name,
    GLES_ENTRY_POINTS(GLES_ENTRY_INDEX)
#undef GLES_ENTRY_INDEX
    kEntryCount
};
int64_t g_Calls = 0;
template<int Index, class F> struct CountingEntry;
template<int Index, class R, class... A> struct CountingEntry<Index, R (*)(A...)>
{
    static inline R (*real)(A...) = nullptr;
    static R Call(A... a)
    {
        ++g_Calls;
        return real(a...);
    }
    static void Install(R (*&entry)(A...))
    {
        real = entry;
        if (entry != nullptr)
            entry = &Call;
    }
};
void InstallCounters(EntryPointsGLES& gl)
{
#define GLES_ENTRY_INSTALL(name, type, core) CountingEntry<kEntry_##name, type>::Install(gl.name);
    GLES_ENTRY_POINTS(GLES_ENTRY_INSTALL)
#undef GLES_ENTRY_INSTALL
}

struct Vertex
{
    float x, y;
    uint8_t rgba[4];
};

void BM_GLESDrawBuffersAgainstHandWrittenLoop(benchmark::State& state)
{
    if (!EAGLIsAvailable())
    {
        state.SkipWithError("no EGL");
        return;
    }
    EAGLContext* context = EAGLContext::Create(EAGLRenderingAPI(3));
    if (context == nullptr || !EAGLContext::SetCurrentContext(context))
    {
        state.SkipWithError("no GL ES 3 context");
        return;
    }
    SetGLESSelectedRenderingAPI(3);
    SetGfxRenderingAPIQuery(&QueryES3);
    SetGfxDeviceFactory(&CreateGfxDeviceGLES);
    GfxDeviceGLES* device = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
    if (device == nullptr)
    {
        state.SkipWithError("no GLES device");
        EAGLContext::Destroy(context);
        return;
    }
    GLESApi& api = device->GetApi();
    {
        RenderSurface* target = device->CreateRenderColorSurface(device->CreateTextureHandle(), 1, 1, 1, 1, 2, 0, 0);
        RenderSurface* colors[1] = {target};
        device->SetRenderTargets(MakeRenderTargetSetup(1, colors, nullptr, 0, -1, 0));
        device->SetViewport(RectInt{0, 0, 1, 1});

        uint32_t vs = api.CreateShader(0, "attribute vec2 pos; attribute vec4 col; varying vec4 v;\n"
                                                "void main() { v = col; gl_Position = vec4(pos, 0.0, 1.0); }\n");
        uint32_t fs = api.CreateShader(4, "precision mediump float; varying vec4 v; void main() { gl_FragColor = v; }\n");
        const uint32_t program = api.gl.glCreateProgram();
        api.gl.glAttachShader(program, vs);
        api.gl.glAttachShader(program, fs);
        api.gl.glBindAttribLocation(program, 0, "pos");
        api.gl.glBindAttribLocation(program, 1, "col");
        api.gl.glLinkProgram(program);
        api.DeleteShader(vs);
        api.DeleteShader(fs);
        const GLESBuiltinMatrixSlot none[kGLESBuiltinMatrixCount];
        device->SetProgramForDevice(program, nullptr, 1u << kShaderVertex | 1u << kShaderFragment, none);

        const Vertex vertices[3] = {{-1, -1, {255, 0, 0, 255}}, {3, -1, {255, 0, 0, 255}}, {-1, 3, {255, 0, 0, 255}}};
        VertexBuffer* buffer = device->CreateVertexBuffer();
        device->UpdateBuffer(buffer, 0, 0, sizeof(vertices), vertices, 0);
        VertexChannelLayout layout;
        layout.channels[0] = {0, 0, 0, 2};
        layout.channels[1] = {0, 8, 2, 4};
        ChannelAssigns channels;
        channels.Bind(0, 0);
        channels.Bind(1, 1);
        VertexDeclaration* declaration = device->GetVertexDeclaration(layout);
        const VertexStream stream{buffer, sizeof(Vertex)};
        DrawRange range;
        range.topology = kPrimitiveTriangles;
        range.vertexCount = 3;
        device->DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);  // state reaches GL once
        api.gl.glFinish();

        const EntryPointsGLES saved = api.gl;
        InstallCounters(api.gl);
        g_Calls = 0;
        device->DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
        const int64_t deviceCalls = g_Calls;
        g_Calls = 0;
        api.gl.glDrawArrays(GL_TRIANGLES, 0, 3);
        const int64_t handCalls = g_Calls;
        api.gl = saved;

        const int kBatch = 64;
        typedef std::chrono::steady_clock Clock;
        Clock::duration deviceTime{0}, handTime{0};
        // The batch that runs second meets the driver's deferred work of both (llvmpipe bins the
        // draws and rasterizes them in bursts), so the two take turns at going first.
        bool deviceFirst = true;
        for (auto _ : state)
        {
            Clock::time_point marks[3];
            marks[0] = Clock::now();
            for (int half = 0; half < 2; ++half)
            {
                if ((half == 0) == deviceFirst)
                    for (int i = 0; i < kBatch; ++i)
                        device->DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
                else
                    for (int i = 0; i < kBatch; ++i)
                        api.gl.glDrawArrays(GL_TRIANGLES, 0, 3);
                marks[half + 1] = Clock::now();
            }
            deviceTime += deviceFirst ? marks[1] - marks[0] : marks[2] - marks[1];
            handTime += deviceFirst ? marks[2] - marks[1] : marks[1] - marks[0];
            deviceFirst = !deviceFirst;
        }
        api.gl.glFinish();
        state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
        state.counters["ratio_vs_hand_loop"] = handTime.count() > 0 ? double(deviceTime.count()) / double(handTime.count()) : 0.0;
        state.counters["gl_calls_per_draw"] = double(deviceCalls);
        state.counters["hand_calls_per_draw"] = double(handCalls);
        state.counters["redundant_calls_per_draw"] = double(deviceCalls - handCalls);

        device->DeleteBuffer(buffer);
        api.gl.glDeleteProgram(program);
        RenderSurface* back = device->GetBackBufferColorSurface();
        device->SetRenderTargets(MakeRenderTargetSetup(1, &back, device->GetBackBufferDepthSurface(), 0, -1, 0));
        device->DestroyRenderSurface(target);
    }
    DestroyGfxDeviceForTests();
    SetGfxDeviceFactory(nullptr);
    SetGfxRenderingAPIQuery(nullptr);
    EAGLContext::Destroy(context);
}
BENCHMARK(BM_GLESDrawBuffersAgainstHandWrittenLoop);
}
