// Cost per command of the threaded device on a realistic frame (per draw a world matrix, a blend
// and a depth state, two textures and a draw; per frame the begin, viewport, camera matrices,
// clear, end and present), recorded by the client and replayed by its render thread onto the null
// back end, against a decode-only reader of the same stream: the worker replaying the frame's
// recorded bytes on the calling thread onto the same back end, with no writer and no hand-over.
// Each iteration runs the frames both ways back to back, after a warm-up frame of both. Counters:
// ns_per_command (threaded, the render thread's work included), decode_ns_per_command, peer_ratio
// (the decode-only reader's time over ours, below 1 by the cost of recording and hand-over), and per frame the
// writer's waits for room in the ring (writer_waits_per_frame) and the render thread's wake-ups
// after it slept for commands (wakeups_per_frame).
#include <benchmark/benchmark.h>
#include <chrono>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommands.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"
#include "bench/PeerComparison.h"

namespace
{
constexpr int32_t kDrawsPerFrame = 300;
constexpr int32_t kFramesPerIteration = 8;
// Commands one frame writes.
constexpr int32_t kCommandsPerFrame = 7 + kDrawsPerFrame * 5;

GfxDevice* CreateNullDevice(int32_t renderer) { return VEXEL_NEW(GfxDeviceNull, kMemGfxDevice, GfxDeviceRenderer(renderer)); }

struct Scene
{
    const GfxBlendState* blend[2];
    const GfxDepthState* depth;
    VertexBuffer* vertices;
    IndexBuffer* indices;
    VertexDeclaration* declaration;
};

Scene MakeScene(GfxDevice& device)
{
    Scene scene;
    GfxBlendStateDesc opaque, additive;
    additive.srcBlend = 1;
    additive.dstBlend = 1;
    scene.blend[0] = device.CreateBlendState(opaque);
    scene.blend[1] = device.CreateBlendState(additive);
    scene.depth = device.CreateDepthState(GfxDepthStateDesc());
    const float positions[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    scene.vertices = device.CreateVertexBuffer();
    device.UpdateBuffer(scene.vertices, 0, 0, sizeof(positions), positions, 0);
    scene.indices = device.CreateIndexBuffer();
    device.UpdateBuffer(scene.indices, 0, 0, sizeof(indices), indices, 0);
    VertexChannelLayout layout;
    layout.channels[0] = VertexChannelLayout::Channel{0, 0, 0, 3};
    scene.declaration = device.GetVertexDeclaration(layout);
    return scene;
}

void DrawFrame(GfxDevice& device, const Scene& scene, int32_t frame)
{
    device.BeginFrame();
    device.SetViewport(RectInt{0, 0, 1280, 720});
    Matrix4x4f view, projection, world;
    view.Get(2, 3) = -10.0f;
    projection.Get(2, 2) = -1.0f;
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);
    device.Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    VertexStream stream;
    stream.buffer = scene.vertices;
    stream.stride = 12;
    DrawRange range;
    range.indexCount = 6;
    range.vertexCount = 4;
    ChannelAssigns channels;
    channels.Bind(0, 0);
    for (int32_t draw = 0; draw < kDrawsPerFrame; ++draw)
    {
        world.Get(0, 3) = float(draw + frame);
        device.SetWorldMatrix(world);
        device.SetBlendState(scene.blend[draw & 1]);
        device.SetDepthState(scene.depth);
        const TextureBinding textures[2] = {{0, 1, 11 + (draw & 7)}, {1, 1, 40}};
        device.SetTextures(kShaderFragment, 2, textures);
        device.DrawBuffers(scene.indices, &stream, 1, &range, 1, scene.declaration, channels);
    }
    device.EndFrame();
    device.PresentFrame();
}

uint32_t WritePosition(GfxDeviceClient& client)
{
    CommandStreamBuffer& ring = *client.GetMainStream();
    return uint32_t(static_cast<const uint8_t*>(ring.GetWriteDataPointer(0, 4)) - static_cast<const uint8_t*>(ring.GetBuffer()));
}

void BM_ThreadedDeviceFrameAgainstDecodeOnly(benchmark::State& state)
{
    SetGfxDeviceFactory(&CreateNullDevice);
    GfxDeviceClient* client =
        static_cast<GfxDeviceClient*>(CreateThreadedOrDirectGfxDevice(kGfxRendererOpenGLES3x, kGfxCreateThreaded));
    if (client == nullptr)
    {
        state.SkipWithError("no threaded client");
        return;
    }
    const Scene scene = MakeScene(*client);

    // The same frame recorded by a client without a worker: its ring holds the bytes.
    GfxDeviceClient* recorder = static_cast<GfxDeviceClient*>(
        CreateThreadedOrDirectGfxDevice(kGfxRendererOpenGLES3x, kGfxCreateThreaded | kGfxCreateNoWorker));
    const Scene recordedScene = MakeScene(*recorder);
    const uint32_t frameStart = WritePosition(*recorder);
    DrawFrame(*recorder, recordedScene, 0);
    const uint32_t frameEnd = WritePosition(*recorder);
    const void* frameBytes = recorder->GetMainStream()->GetBuffer();
    GfxDeviceWorker decoder(4, nullptr);
    decoder.Startup(kGfxRendererOpenGLES3x, false, 0);

    auto decodeFrame = [&] {
        CommandStreamBuffer view;
        view.CreateReadOnly(frameBytes, frameEnd);
        ReadCommandArray<uint32_t>(view, frameStart / 4);
        for (int32_t command = 0; command < kCommandsPerFrame; ++command)
            decoder.DispatchCommand(view);
    };
    DrawFrame(*client, scene, 0);
    client->FlushCommands();
    decodeFrame();

    CommandStreamBuffer& ring = *client->GetMainStream();
    const uint32_t writerSleeps = ring.GetWriterSleepCount(), readerSleeps = ring.GetReaderSleepCount();
    typedef std::chrono::steady_clock Clock;
    Clock::duration threadedTime{}, decodeTime{};
    int64_t frames = 0;
    // Draws the back end behind each side made (read once the render thread has run the frames).
    uint64_t threadedDraws = 0, decodedDraws = 0;
    GfxDevice& threadedBackEnd = *client->GetRealDevice();
    GfxDevice& decodeBackEnd = *decoder.GetRealDevice();
    for (auto _ : state)
    {
        const int32_t threadedBefore = threadedBackEnd.GetFrameStats().drawBufferCalls;
        const int32_t decodedBefore = decodeBackEnd.GetFrameStats().drawBufferCalls;
        const Clock::time_point start = Clock::now();
        for (int32_t frame = 0; frame < kFramesPerIteration; ++frame)
            DrawFrame(*client, scene, frame);
        // The frames count once the render thread has run them.
        client->FlushCommands();
        const Clock::time_point threadedEnd = Clock::now();
        for (int32_t frame = 0; frame < kFramesPerIteration; ++frame)
            decodeFrame();
        const Clock::time_point decodeEnd = Clock::now();
        threadedDraws += uint64_t(threadedBackEnd.GetFrameStats().drawBufferCalls - threadedBefore);
        decodedDraws += uint64_t(decodeBackEnd.GetFrameStats().drawBufferCalls - decodedBefore);
        threadedTime += threadedEnd - start;
        decodeTime += decodeEnd - threadedEnd;
        frames += kFramesPerIteration;
    }
    const double commands = double(frames) * kCommandsPerFrame;
    const double threadedNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(threadedTime).count());
    const double decodeNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(decodeTime).count());
    state.SetItemsProcessed(int64_t(commands));
    state.counters["ns_per_command"] = commands > 0 ? threadedNs / commands : 0.0;
    state.counters["decode_ns_per_command"] = commands > 0 ? decodeNs / commands : 0.0;
    const std::string mismatch = vexelbench::DifferentWork("draws run", threadedDraws, decodedDraws);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(decodeNs, threadedNs);
    state.counters["writer_waits_per_frame"] = frames > 0 ? double(ring.GetWriterSleepCount() - writerSleeps) / double(frames) : 0.0;
    state.counters["wakeups_per_frame"] = frames > 0 ? double(ring.GetReaderSleepCount() - readerSleeps) / double(frames) : 0.0;

    for (GfxDeviceClient* device : {client, recorder})
    {
        const Scene& made = device == client ? scene : recordedScene;
        device->DeleteBuffer(made.vertices);
        device->DeleteBuffer(made.indices);
        VEXEL_DELETE(device, kMemGfxDevice);
    }
    SetGfxDeviceFactory(nullptr);
}
VEXEL_PEER_BENCHMARK(BM_ThreadedDeviceFrameAgainstDecodeOnly)->Unit(benchmark::kMicrosecond);
}
