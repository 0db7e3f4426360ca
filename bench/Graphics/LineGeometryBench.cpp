// 1,000 lines of 8 points a frame on OpenGL ES 3 (the device's dynamic buffer in mode 1): the line
// renderers' batch preparation (geometry jobs writing every strip into one chunk) and one range
// draw of the chunk, against a plain loop in the same run that builds the same strips on the CPU
// into one vertex buffer and draws each with a DrawBuffers of its own. Each iteration is one frame
// of each, back to back; peer_ratio is the loop's time over the renderers', once both drew as many
// vertices. Per frame and
// for each side: buffer storage reallocations (glBufferData), maps (glMapBufferRange) and draw calls.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <vector>
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Renderers/LineRenderer.h"
#include "Runtime/Graphics/Renderers/RendererClassList.h"
#include "bench/Graphics/GraphicsBenchSupport.h"
#include "bench/PeerComparison.h"

namespace
{
typedef std::chrono::steady_clock Clock;
constexpr int kLineRenderers = 1000;
constexpr int kPoints = 8;

int64_t g_Reallocations = 0, g_Maps = 0;
decltype(EntryPointsGLES::glBufferData) g_RealBufferData = nullptr;
decltype(EntryPointsGLES::glMapBufferRange) g_RealMapBufferRange = nullptr;
void CountBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    ++g_Reallocations;
    g_RealBufferData(target, size, data, usage);
}
void* CountMapBufferRange(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access)
{
    ++g_Maps;
    return g_RealMapBufferRange(target, offset, length, access);
}

void EnsureLineBenchClasses()
{
    static const bool registered = [] {
        EnsureGraphicsBenchClasses();
        VEXEL_RENDERER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        Object::InitializeAllClasses();
        return true;
    }();
    (void)registered;
}

StripCamera BenchCamera()
{
    StripCamera camera;
    camera.worldToCamera.SetTranslate(Vector3f(0, 0, -50));
    camera.cameraToWorld.SetTranslate(Vector3f(0, 0, 50));
    camera.worldToClip = camera.worldToCamera;
    return camera;
}

std::vector<Vector3f> LinePoints(int line)
{
    std::vector<Vector3f> points;
    for (int p = 0; p < kPoints; ++p)
        points.push_back(Vector3f(float(p) - 4.0f, std::sin(float(line) * 0.1f + float(p)), float(line % 10)));
    return points;
}

void BM_LineRenderersAgainstPlainStripLoop(benchmark::State& state)
{
    EnsureLineBenchClasses();
    BenchDeviceGLES bench(state);
    GfxDeviceGLES* device = bench.Get();
    if (device == nullptr)
        return;
    if (!device->SetDefaultSurfacesOwnFramebuffer(16, 8))
    {
        state.SkipWithError("no default surfaces");
        return;
    }
    const bool ownJobs = !JobSystemExists();
    if (ownJobs)
        InitJobSystem();
    EntryPointsGLES& gl = device->GetApi().gl;
    g_RealBufferData = gl.glBufferData;
    g_RealMapBufferRange = gl.glMapBufferRange;
    gl.glBufferData = &CountBufferData;
    if (gl.glMapBufferRange != nullptr)
        gl.glMapBufferRange = &CountMapBufferRange;

    std::vector<LineRenderer*> lines;
    std::vector<BatchItem> items;
    for (int i = 0; i < kLineRenderers; ++i)
    {
        LineRenderer* line = static_cast<LineRenderer*>(Object::Produce(LineRenderer::kClassID, 0, kMemBaseObject, kRegisterLocking));
        line->SetDefaultValues();
        const std::vector<Vector3f> points = LinePoints(i);
        line->SetPositions(points.data(), kPoints);
        line->SetWidth(0.2f, 0.05f);
        lines.push_back(line);
        items.push_back(BatchItem{Matrix4x4f(), line, -1, 0, 0});
    }
    const StripCamera camera = BenchCamera();
    ChannelAssigns channels;
    channels.Bind(0, 0);
    channels.Bind(2, 1);
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormatForChannels(kStripVertexChannels);
    VertexDeclaration* declaration = format->GetVertexDeclaration(*device, kStripVertexChannels);

    // The plain loop's storage: the strips on the CPU and one vertex buffer they are uploaded into.
    std::vector<StripVertex> cpu(size_t(kLineRenderers) * 2 * kPoints);
    VertexBuffer* plainBuffer = device->CreateVertexBuffer();
    const std::vector<std::vector<Vector3f>> plainPoints = [] {
        std::vector<std::vector<Vector3f>> all;
        for (int i = 0; i < kLineRenderers; ++i)
            all.push_back(LinePoints(i));
        return all;
    }();

    double engineSeconds = 0.0, plainSeconds = 0.0;
    int64_t engineReallocs = 0, engineMaps = 0, plainReallocs = 0, plainMaps = 0, engineDraws = 0, plainDraws = 0;
    uint64_t engineVertices = 0, plainVertices = 0;
    int64_t frames = 0;
    uint16_t frame = 0;
    for (auto _ : state)
    {
        device->BeginFrame();
        // The renderers: a new frame of the dynamic buffer makes every strip stale.
        device->AdvanceFrame(++frame);
        g_Reallocations = g_Maps = 0;
        int32_t drawsBefore = device->GetFrameStats().drawBufferCalls;
        int32_t verticesBefore = device->GetFrameStats().rangeVertices;
        const Clock::time_point e0 = Clock::now();
        LineRenderer::PrepareGeometryBatch(lines.data(), uint32_t(lines.size()), camera);
        lines[0]->RenderMultiple(BatchDesc{items.data(), int32_t(items.size()), 0}, channels);
        device->FlushCommands();
        engineSeconds += std::chrono::duration<double>(Clock::now() - e0).count();
        engineReallocs += g_Reallocations;
        engineMaps += g_Maps;
        engineDraws += device->GetFrameStats().drawBufferCalls - drawsBefore;
        engineVertices += uint64_t(device->GetFrameStats().rangeVertices - verticesBefore);

        // The plain loop.
        g_Reallocations = g_Maps = 0;
        drawsBefore = device->GetFrameStats().drawBufferCalls;
        verticesBefore = device->GetFrameStats().rangeVertices;
        const Clock::time_point p0 = Clock::now();
        LineParameters parameters = lines[0]->GetParameters();
        parameters.worldToCamera = camera.worldToCamera;
        parameters.cameraToWorld = camera.cameraToWorld;
        for (int i = 0; i < kLineRenderers; ++i)
        {
            parameters.output = cpu.data() + size_t(i) * 2 * kPoints;
            BuildLineStrip(parameters, plainPoints[size_t(i)].data(), kPoints);
        }
        device->UpdateBuffer(plainBuffer, 1, 1, cpu.size() * sizeof(StripVertex), cpu.data(), 0);
        const VertexStream stream{plainBuffer, kStripVertexStride};
        device->SetWorldMatrixAndType(Matrix4x4f::identity, 0);
        for (int i = 0; i < kLineRenderers; ++i)
        {
            DrawRange range;
            range.topology = kPrimitiveTriangleStrip;
            range.firstVertex = uint32_t(i * 2 * kPoints);
            range.vertexCount = 2 * kPoints;
            device->DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
        }
        device->FlushCommands();
        plainSeconds += std::chrono::duration<double>(Clock::now() - p0).count();
        plainReallocs += g_Reallocations;
        plainMaps += g_Maps;
        plainDraws += device->GetFrameStats().drawBufferCalls - drawsBefore;
        plainVertices += uint64_t(device->GetFrameStats().rangeVertices - verticesBefore);
        device->EndFrame();
        ++frames;
    }
    const double n = double(std::max<int64_t>(frames, 1));
    const std::string mismatch = vexelbench::DifferentWork("strip vertices drawn", engineVertices, plainVertices);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(plainSeconds, engineSeconds);
    state.counters["renderer_ms_per_frame"] = 1000.0 * engineSeconds / n;
    state.counters["plain_ms_per_frame"] = 1000.0 * plainSeconds / n;
    state.counters["renderer_reallocations_per_frame"] = double(engineReallocs) / n;
    state.counters["renderer_maps_per_frame"] = double(engineMaps) / n;
    state.counters["renderer_draw_calls_per_frame"] = double(engineDraws) / n;
    state.counters["plain_reallocations_per_frame"] = double(plainReallocs) / n;
    state.counters["plain_maps_per_frame"] = double(plainMaps) / n;
    state.counters["plain_draw_calls_per_frame"] = double(plainDraws) / n;

    gl.glBufferData = g_RealBufferData;
    gl.glMapBufferRange = g_RealMapBufferRange;
    device->DeleteBuffer(plainBuffer);
    for (LineRenderer* line : lines)
        Object::DeleteObject(line);
    if (ownJobs)
        DestroyJobSystem();
}
VEXEL_PEER_BENCHMARK(BM_LineRenderersAgainstPlainStripLoop)->Unit(benchmark::kMillisecond)->Iterations(30);
}
