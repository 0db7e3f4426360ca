// The mesh's heavy paths against the plainest peer measured in the same run:
// - BM_CompressedMeshDecode: CompressedMesh::DecodeInto of 65000 vertices (positions, normals, uv,
//   colours) against a memcpy of the vertex bytes it produces (ratio_vs_memcpy).
// - BM_CopyChannels: CopyChannels of 65000 vertices between equal three-channel layouts against a
//   memcpy of the block (ratio_vs_memcpy).
// - BM_MeshUploadGLES: the upload of a 65000-vertex mesh (vertex stream and indices) through the
//   GLES device against glBufferData of the same bytes into two buffers (ratio_vs_buffer_data).
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/GraphicsDevice/GLES/EnumTranslationGLES.h"
#include "bench/Graphics/GraphicsBenchSupport.h"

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
    }
    state.counters["ratio_vs_memcpy"] = copyTime.count() > 0 ? double(decodeTime.count()) / double(copyTime.count()) : 0.0;
    Object::DeleteObject(target);
    Object::DeleteObject(source);
}
BENCHMARK(BM_CompressedMeshDecode)->Unit(benchmark::kMillisecond);

void BM_CopyChannels(benchmark::State& state)
{
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);
    VertexData from, to;
    from.Resize(kVertexCount, mask, 0, kDefaultStreamMasks, kDefaultChannelFormats);
    to.Resize(kVertexCount, mask, 0, kDefaultStreamMasks, kDefaultChannelFormats);
    std::memset(from.GetDataPtr(), 0x3F, from.GetDataSize());
    Clock::duration copyChannelsTime{}, memcpyTime{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        CopyChannels(kVertexCount, mask, from, to);
        benchmark::DoNotOptimize(to.GetDataPtr());
        const Clock::time_point middle = Clock::now();
        std::memcpy(to.GetDataPtr(), from.GetDataPtr(), from.GetDataSize());
        benchmark::DoNotOptimize(to.GetDataPtr());
        const Clock::time_point end = Clock::now();
        copyChannelsTime += middle - start;
        memcpyTime += end - middle;
    }
    state.counters["ratio_vs_memcpy"] = memcpyTime.count() > 0 ? double(copyChannelsTime.count()) / double(memcpyTime.count()) : 0.0;
}
BENCHMARK(BM_CopyChannels)->Unit(benchmark::kMicrosecond);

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
        for (auto _ : state)
        {
            mesh->SetChannelsDirty(1u << kShaderChannelVertex, true);
            api.gl.glFinish();
            const Clock::time_point start = Clock::now();
            mesh->PrepareDrawBuffers(*device, buffers, 0xFF);
            api.gl.glFinish();
            const Clock::time_point middle = Clock::now();
            api.BufferData(raw[0], kGLESTargetArray, intptr_t(vd.GetDataSize()), vd.GetDataPtr(), GL_STATIC_DRAW);
            api.BufferData(raw[1], kGLESTargetElementArray, intptr_t(indices.size()), indices.data(), GL_STATIC_DRAW);
            api.gl.glFinish();
            const Clock::time_point end = Clock::now();
            meshTime += middle - start;
            rawTime += end - middle;
        }
        state.counters["ratio_vs_buffer_data"] = rawTime.count() > 0 ? double(meshTime.count()) / double(rawTime.count()) : 0.0;
        api.DeleteBuffer(raw[0]);
        api.DeleteBuffer(raw[1]);
        Object::DeleteObject(mesh);
    }
}
BENCHMARK(BM_MeshUploadGLES)->Unit(benchmark::kMillisecond);
}
