// CPU cost of a draw through GfxDeviceGLES::DrawBuffers on unchanged state (a program taking the
// model-view-projection matrix) against a hand-written loop of the same GL call, both drawing one
// triangle into a 1 x 1 viewport of a render texture.
//
// Every iteration times one batch of device draws and one batch of hand-written draws, the two
// taking turns at going first. llvmpipe bins draws on the calling thread and rasterizes them later
// on its own threads; the driver is drained (glFinish, untimed) before each batch, so that both
// batches start from an empty scene with the rasterizer idle and neither pays for the other's
// deferred work. peer_ratio is the median hand batch over the median device batch (goal: at
// least 0.91, the device no more than 10% slower), once both batches made as many GL draws; the
// medians keep a preempted batch on a loaded machine from moving the ratio.
// device_ns_per_draw and hand_ns_per_draw are the medians per draw.
//
// The GL calls per draw are counted through the entry-point table over a whole batch:
// gl_calls_per_draw for the device, hand_calls_per_draw for the loop, and redundant_calls_per_draw
// their difference (goal: 0).
//
// The two batches are functions of their own (DeviceDrawBatch, HandDrawBatch), so that callgrind's
// inclusive instruction counts give the same comparison without the clock (see bench/README.md).
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "tests/GraphicsDevice/GLES/EntryPointWrapGLES.h"
#include "bench/PeerComparison.h"

namespace
{
int32_t QueryDrawES3() { return 3; }

// Counts every call through the entry-point table while installed.
enum CountedEntry : int
{
#define GLES_ENTRY_INDEX(name, type, core) kEntry_##name,
    GLES_ENTRY_POINTS(GLES_ENTRY_INDEX)
#undef GLES_ENTRY_INDEX
    kEntryCount
};
int64_t g_Calls = 0, g_Draws = 0;
struct CountCall
{
    static void Before(int entry)
    {
        ++g_Calls;
        g_Draws += entry == kEntry_glDrawArrays || entry == kEntry_glDrawElements ? 1 : 0;
    }
    static void After(int) {}
};
void InstallCounters(EntryPointsGLES& gl)
{
#define GLES_ENTRY_INSTALL(name, type, core) EntryPointWrapGLES<CountCall, kEntry_##name, type>::Install(gl.name);
    GLES_ENTRY_POINTS(GLES_ENTRY_INSTALL)
#undef GLES_ENTRY_INSTALL
}

struct Vertex
{
    float x, y;
    uint8_t rgba[4];
};

constexpr int kBatch = 64;

struct DrawInputs
{
    VertexStream stream;
    DrawRange range;
    VertexDeclaration* declaration;
    ChannelAssigns channels;
};

[[gnu::noinline]] void DeviceDrawBatch(GfxDeviceGLES& device, const DrawInputs& in)
{
    for (int i = 0; i < kBatch; ++i)
        device.DrawBuffers(nullptr, &in.stream, 1, &in.range, 1, in.declaration, in.channels);
}

[[gnu::noinline]] void HandDrawBatch(const EntryPointsGLES& gl)
{
    for (int i = 0; i < kBatch; ++i)
        gl.glDrawArrays(GL_TRIANGLES, 0, 3);
}

double Median(std::vector<double>& values)
{
    if (values.empty())
        return 0.0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(middle), values.end());
    return values[middle];
}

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
    SetGfxRenderingAPIQuery(&QueryDrawES3);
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
                                          "uniform mat4 glstate_matrix_mvp;\n"
                                          "void main() { v = col; gl_Position = glstate_matrix_mvp * vec4(pos, 0.0, 1.0); }\n");
        uint32_t fs = api.CreateShader(4, "precision mediump float; varying vec4 v; void main() { gl_FragColor = v; }\n");
        const uint32_t program = api.gl.glCreateProgram();
        api.gl.glAttachShader(program, vs);
        api.gl.glAttachShader(program, fs);
        api.gl.glBindAttribLocation(program, 0, "pos");
        api.gl.glBindAttribLocation(program, 1, "col");
        api.gl.glLinkProgram(program);
        api.DeleteShader(vs);
        api.DeleteShader(fs);
        // The program takes the model-view-projection matrix, as every scene shader does: with the
        // matrices unchanged, the device's draw must still make no more GL calls than the loop's.
        GLESBuiltinMatrixSlot slots[kGLESBuiltinMatrixCount];
        slots[kGLESMatrixMVP].location = api.gl.glGetUniformLocation(program, "glstate_matrix_mvp");
        device->SetProgramForDevice(program, nullptr, 1u << kShaderVertex | 1u << kShaderFragment, slots);
        device->SetProjectionMatrix(Matrix4x4f());
        device->SetViewMatrix(Matrix4x4f());

        const Vertex vertices[3] = {{-1, -1, {255, 0, 0, 255}}, {3, -1, {255, 0, 0, 255}}, {-1, 3, {255, 0, 0, 255}}};
        VertexBuffer* buffer = device->CreateVertexBuffer();
        device->UpdateBuffer(buffer, 0, 0, sizeof(vertices), vertices, 0);
        VertexChannelLayout layout;
        layout.channels[0] = {0, 0, 0, 2};
        layout.channels[1] = {0, 8, 2, 4};
        DrawInputs in;
        in.channels.Bind(0, 0);
        in.channels.Bind(1, 1);
        in.declaration = device->GetVertexDeclaration(layout);
        in.stream = VertexStream{buffer, sizeof(Vertex)};
        in.range.topology = kPrimitiveTriangles;
        in.range.vertexCount = 3;
        device->DrawBuffers(nullptr, &in.stream, 1, &in.range, 1, in.declaration, in.channels);  // state reaches GL once
        api.gl.glFinish();

        const EntryPointsGLES saved = api.gl;
        InstallCounters(api.gl);
        g_Calls = g_Draws = 0;
        DeviceDrawBatch(*device, in);
        const int64_t deviceCalls = g_Calls, deviceDraws = g_Draws;
        g_Calls = g_Draws = 0;
        HandDrawBatch(api.gl);
        const int64_t handCalls = g_Calls, handDraws = g_Draws;
        api.gl = saved;
        api.gl.glFinish();

        typedef std::chrono::steady_clock Clock;
        std::vector<double> deviceTimes, handTimes;
        deviceTimes.reserve(1u << 16);
        handTimes.reserve(1u << 16);
        bool deviceFirst = true;
        for (auto _ : state)
        {
            for (int half = 0; half < 2; ++half)
            {
                const bool deviceTurn = (half == 0) == deviceFirst;
                api.gl.glFinish();
                const Clock::time_point start = Clock::now();
                if (deviceTurn)
                    DeviceDrawBatch(*device, in);
                else
                    HandDrawBatch(api.gl);
                const double nanoseconds = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
                (deviceTurn ? deviceTimes : handTimes).push_back(nanoseconds);
            }
            deviceFirst = !deviceFirst;
        }
        api.gl.glFinish();
        const double deviceMedian = Median(deviceTimes), handMedian = Median(handTimes);
        state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
        // The draws of one batch of each, counted through the entry-point table above.
        const std::string mismatch = vexelbench::DifferentWork("GL draws per batch", uint64_t(deviceDraws), uint64_t(handDraws));
        if (slots[kGLESMatrixMVP].location < 0)
            state.SkipWithError("the program takes no model-view-projection matrix");
        else if (!mismatch.empty())
            state.SkipWithError(mismatch.c_str());
        else
            state.counters["peer_ratio"] = vexelbench::PeerRatio(handMedian, deviceMedian);
        state.counters["device_ns_per_draw"] = deviceMedian / kBatch;
        state.counters["hand_ns_per_draw"] = handMedian / kBatch;
        state.counters["gl_calls_per_draw"] = double(deviceCalls) / kBatch;
        state.counters["hand_calls_per_draw"] = double(handCalls) / kBatch;
        state.counters["redundant_calls_per_draw"] = double(deviceCalls - handCalls) / kBatch;

        device->DeleteBuffer(buffer);
        uint32_t deleted = program;
        api.DeleteProgram(deleted);
        RenderSurface* back = device->GetBackBufferColorSurface();
        device->SetRenderTargets(MakeRenderTargetSetup(1, &back, device->GetBackBufferDepthSurface(), 0, -1, 0));
        device->DestroyRenderSurface(target);
    }
    DestroyGfxDeviceForTests();
    SetGfxDeviceFactory(nullptr);
    SetGfxRenderingAPIQuery(nullptr);
    EAGLContext::Destroy(context);
}
VEXEL_PEER_BENCHMARK(BM_GLESDrawBuffersAgainstHandWrittenLoop)->MinTime(2.0);
}
