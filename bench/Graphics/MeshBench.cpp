// The mesh's heavy paths against the plainest peer measured in the same run:
// - BM_CompressedMeshDecode: CompressedMesh::DecodeInto of 65000 vertices (positions, normals, uv,
//   colours) against a memcpy of the vertex bytes it produces.
// - BM_CopyChannels: CopyChannels of 65000 vertices between equal three-channel layouts against a
//   memcpy of the block.
// - BM_MeshUploadGLES: the upload of a 65000-vertex mesh (vertex stream and indices) through the
//   GLES device against glBufferData of the same bytes into two buffers.
// Each reports peer_ratio, the peer's time over ours, once both sides moved as many bytes.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/GraphicsDevice/GLES/EnumTranslationGLES.h"
#include "bench/Graphics/GraphicsBenchSupport.h"
#include "bench/PeerComparison.h"

namespace
{
const uint32_t kVertexCount = 65000;
using Clock = std::chrono::steady_clock;

Mesh* MakeGrid(bool colours)
{
    EnsureGraphicsBenchClasses();
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
    std::vector<Vector3f> positions(kVertexCount), normals(kVertexCount);
    std::vector<Vector2f> uvs(kVertexCount);
    std::vector<ColorRGBA32> colors(kVertexCount);
    std::vector<uint32_t> triangles;
    for (uint32_t i = 0; i < kVertexCount; ++i)
    {
        const float x = float(i % 256), y = float(i / 256);
        positions[i] = Vector3f(x, y, (x * y) * 0.001f);
        normals[i] = Vector3f(0.6f, 0.0f, 0.8f);
        uvs[i] = Vector2f(x / 256.0f, y / 256.0f);
        colors[i] = ColorRGBA32(uint8_t(i), uint8_t(i >> 8), 128, 255);
        if (i + 257 < kVertexCount && i % 256 != 255)
            triangles.insert(triangles.end(), {i, i + 1, i + 256, i + 1, i + 257, i + 256});
    }
    mesh->SetVertices(positions.data(), kVertexCount);
    mesh->SetNormals(normals.data(), kVertexCount);
    mesh->SetUVs(0, &uvs[0].x, 2, kVertexCount);
    if (colours)
        mesh->SetColors32(colors.data(), kVertexCount);
    mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
    return mesh;
}

void BM_CompressedMeshDecode(benchmark::State& state)
{
    Mesh* source = MakeGrid(true);
    CompressedMesh compressed;
    compressed.Encode(*source, kMeshCompressionBits[1]);
    Mesh* target = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
    compressed.DecodeInto(*target);
    const VertexData& decoded = target->GetVertexData();
    std::vector<uint8_t> copy(decoded.GetDataSize());
    Clock::duration decodeTime{}, copyTime{};
    uint64_t decodedBytes = 0, copiedBytes = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        compressed.DecodeInto(*target);
        const Clock::time_point middle = Clock::now();
        std::memcpy(copy.data(), target->GetVertexData().GetDataPtr(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        const Clock::time_point end = Clock::now();
        decodeTime += middle - start;
        copyTime += end - middle;
        decodedBytes += target->GetVertexData().GetDataSize();
        copiedBytes += copy.size();
    }
    const std::string mismatch = vexelbench::DifferentWork("vertex bytes", decodedBytes, copiedBytes);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(std::chrono::duration<double>(copyTime).count(),
                                                             std::chrono::duration<double>(decodeTime).count());
    Object::DeleteObject(target);
    Object::DeleteObject(source);
}
VEXEL_PEER_BENCHMARK(BM_CompressedMeshDecode)->Unit(benchmark::kMillisecond);

void BM_CopyChannels(benchmark::State& state)
{
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);
    VertexData from, to;
    from.Resize(kVertexCount, mask, 0, kDefaultStreamMasks, kDefaultChannelFormats);
    to.Resize(kVertexCount, mask, 0, kDefaultStreamMasks, kDefaultChannelFormats);
    std::memset(from.GetDataPtr(), 0x3F, from.GetDataSize());
    Clock::duration copyChannelsTime{}, memcpyTime{};
    // Bytes of a destination that matches the source after each side's copy, checked untimed.
    uint64_t oursBytes = 0, peerBytes = 0;
    auto matching = [&] {
        const bool same = std::memcmp(to.GetDataPtr(), from.GetDataPtr(), from.GetDataSize()) == 0;
        std::memset(to.GetDataPtr(), 0, to.GetDataSize());
        return same ? uint64_t(from.GetDataSize()) : 0;
    };
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        CopyChannels(kVertexCount, mask, from, to);
        benchmark::DoNotOptimize(to.GetDataPtr());
        const Clock::time_point middle = Clock::now();
        state.PauseTiming();
        oursBytes += matching();
        state.ResumeTiming();
        const Clock::time_point peerStart = Clock::now();
        std::memcpy(to.GetDataPtr(), from.GetDataPtr(), from.GetDataSize());
        benchmark::DoNotOptimize(to.GetDataPtr());
        const Clock::time_point end = Clock::now();
        copyChannelsTime += middle - start;
        memcpyTime += end - peerStart;
        state.PauseTiming();
        peerBytes += matching();
        state.ResumeTiming();
    }
    const std::string mismatch = vexelbench::DifferentWork("bytes copied", oursBytes, peerBytes);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(std::chrono::duration<double>(memcpyTime).count(),
                                                             std::chrono::duration<double>(copyChannelsTime).count());
}
VEXEL_PEER_BENCHMARK(BM_CopyChannels)->Unit(benchmark::kMicrosecond);

void BM_MeshUploadGLES(benchmark::State& state)
{
    BenchDeviceGLES gles(state);
    GfxDeviceGLES* device = gles.Get();
    if (device == nullptr)
        return;
    {
        Mesh* mesh = MakeGrid(false);
        MeshBuffers buffers;
        mesh->PrepareDrawBuffers(*device, buffers, 0xFF);
        GLESApi& api = device->GetApi();
        const VertexData& vd = mesh->GetVertexData();
        const std::vector<uint8_t>& indices = mesh->GetSharedData().m_IndexBuffer;
        // The peer goes through the call layer's own buffer calls, so the device's cached binds stay true.
        uint32_t raw[2] = {api.CreateBuffer(kGLESTargetArray, intptr_t(vd.GetDataSize()), vd.GetDataPtr(), GL_STATIC_DRAW),
                           api.CreateBuffer(kGLESTargetElementArray, intptr_t(indices.size()), indices.data(), GL_STATIC_DRAW)};
        Clock::duration meshTime{}, rawTime{};
        // Bytes each side uploaded: the mesh's vertex and index bytes once its buffers are prepared.
        uint64_t meshBytes = 0, rawBytes = 0;
        for (auto _ : state)
        {
            mesh->SetChannelsDirty(1u << kShaderChannelVertex, true);
            api.gl.glFinish();
            const Clock::time_point start = Clock::now();
            const bool prepared = mesh->PrepareDrawBuffers(*device, buffers, 0xFF);
            api.gl.glFinish();
            const Clock::time_point middle = Clock::now();
            meshBytes += prepared ? vd.GetDataSize() + indices.size() : 0;
            rawBytes += vd.GetDataSize() + indices.size();
            api.BufferData(raw[0], kGLESTargetArray, intptr_t(vd.GetDataSize()), vd.GetDataPtr(), GL_STATIC_DRAW);
            api.BufferData(raw[1], kGLESTargetElementArray, intptr_t(indices.size()), indices.data(), GL_STATIC_DRAW);
            api.gl.glFinish();
            const Clock::time_point end = Clock::now();
            meshTime += middle - start;
            rawTime += end - middle;
        }
        const std::string mismatch = vexelbench::DifferentWork("buffer bytes uploaded", meshBytes, rawBytes);
        if (!mismatch.empty())
            state.SkipWithError(mismatch.c_str());
        else
            state.counters["peer_ratio"] = vexelbench::PeerRatio(std::chrono::duration<double>(rawTime).count(),
                                                                 std::chrono::duration<double>(meshTime).count());
        api.DeleteBuffer(raw[0]);
        api.DeleteBuffer(raw[1]);
        Object::DeleteObject(mesh);
    }
}
VEXEL_PEER_BENCHMARK(BM_MeshUploadGLES)->Unit(benchmark::kMillisecond);
}
