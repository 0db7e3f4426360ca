// Skinned-mesh deformation against the plainest peer measured in the same run:
// - BM_SkinJobCPU: SkinJob::Deform of 16384 vertices (1, 2 or 4 bones a vertex; positions, with
//   normals, with normals and tangents) against a memcpy of the bytes it writes, back to back in
//   each iteration; vertices/s for ours and peer_ratio (the copy's time over ours).
// - BM_SkinOnGPUGLES: the OpenGL ES 3 device's transform-feedback skinning of the same vertices
//   (pose update, skinning pass, glFinish) against a buffer-to-buffer copy of the bytes it writes
//   and glFinish, back to back in each iteration; vertices/s for ours and peer_ratio (the copy's
//   time over ours). Both rows check first that both sides wrote as many vertices.
//   Timed apart from the CPU rows: it meets the GL driver, not the job record.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/SkinningKernels.h"
#include "Runtime/Graphics/Renderers/SkinJob.h"
#include "Runtime/GraphicsDevice/GLES/EnumTranslationGLES.h"
#include "Runtime/GraphicsDevice/GLES/TransformFeedbackSkinningGLES.h"
#include "Runtime/GraphicsDevice/GLES/VertexBufferGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "bench/Graphics/GraphicsBenchSupport.h"
#include "bench/PeerComparison.h"

namespace
{
const int32_t kSkinnedVertexCount = 16384;
const int32_t kBoneCount = 32;
using Clock = std::chrono::steady_clock;

int32_t StrideOf(int channels)
{
    return channels == 0 ? 12 : channels == 1 ? 24 : 40;
}
const char* LabelOf(int channels)
{
    return channels == 0 ? "P" : channels == 1 ? "PN" : "PNT";
}

// Vertices of unit normals and tangents, influences over the skeleton, and its bone matrices.
struct SkinInputs
{
    std::vector<float> vertices;
    std::vector<int32_t> influences1;
    std::vector<BoneInfluence2> influences2;
    std::vector<BoneInfluence> influences4;
    std::vector<Matrix4x4f> bones;

    explicit SkinInputs(int channels)
    {
        const int32_t floats = StrideOf(channels) / 4;
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        vertices.resize(size_t(kSkinnedVertexCount) * size_t(floats));
        for (int32_t i = 0; i < kSkinnedVertexCount; ++i)
        {
            float* v = &vertices[size_t(i) * size_t(floats)];
            v[0] = d(rng), v[1] = d(rng), v[2] = d(rng);
            if (channels >= 1)
                v[3] = 0.0f, v[4] = 0.6f, v[5] = 0.8f;
            if (channels == 2)
                v[6] = 1.0f, v[7] = 0.0f, v[8] = 0.0f, v[9] = 1.0f;
            const int32_t a = int32_t(rng() % kBoneCount), b = int32_t(rng() % kBoneCount), c = int32_t(rng() % kBoneCount),
                          e = int32_t(rng() % kBoneCount);
            influences1.push_back(a);
            influences2.push_back(BoneInfluence2{{0.6f, 0.4f}, {a, b}});
            influences4.push_back(BoneInfluence{{0.4f, 0.3f, 0.2f, 0.1f}, {a, b, c, e}});
        }
        bones.resize(kBoneCount);
        for (int32_t i = 0; i < kBoneCount; ++i)
        {
            const float angle = 0.1f * float(i);
            bones[size_t(i)].SetTR(Vector3f(float(i), 0.5f, -1.0f), Quaternionf(0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2)));
        }
    }
    const void* Influences(int bonesPerVertex) const
    {
        return bonesPerVertex == 4   ? static_cast<const void*>(influences4.data())
               : bonesPerVertex == 2 ? static_cast<const void*>(influences2.data())
                                     : static_cast<const void*>(influences1.data());
    }
    size_t InfluenceBytes(int bonesPerVertex) const
    {
        return size_t(kSkinnedVertexCount) * (bonesPerVertex == 4 ? sizeof(BoneInfluence) : bonesPerVertex == 2 ? sizeof(BoneInfluence2) : sizeof(int32_t));
    }
};

void SetVerticesPerSecond(benchmark::State& state)
{
    state.counters["vertices/s"] = benchmark::Counter(double(state.iterations()) * kSkinnedVertexCount, benchmark::Counter::kIsRate);
}

void BM_SkinJobCPU(benchmark::State& state)
{
    const int bonesPerVertex = int(state.range(0));
    const int channels = int(state.range(1));
    const int32_t stride = StrideOf(channels);
    SkinInputs inputs(channels);
    std::vector<uint8_t> output(size_t(kSkinnedVertexCount) * size_t(stride)), copy(output.size());

    SkinJob job = {};
    job.bonesPerVertex = bonesPerVertex;
    job.influences = inputs.Influences(bonesPerVertex);
    job.boneCount = kBoneCount;
    job.source = reinterpret_cast<const uint8_t*>(inputs.vertices.data());
    job.output = output.data();
    job.sourceStride = job.outputStride = stride;
    job.hasNormal = channels >= 1;
    job.hasTangent = channels == 2;
    job.normalOffset = job.hasNormal ? 12 : 0;
    job.tangentOffset = job.hasTangent ? 24 : 0;
    job.vertexCount = kSkinnedVertexCount;
    job.skinMatrices = inputs.bones.data();

    Clock::duration skinTime{}, copyTime{};
    // Vertices each side wrote (a vertex whose bytes are no longer the cleared zeros), counted untimed.
    uint64_t skinned = 0, copied = 0;
    auto written = [stride](std::vector<uint8_t>& bytes) {
        uint64_t vertices = 0;
        for (size_t v = 0; v < bytes.size(); v += size_t(stride))
            vertices += std::any_of(bytes.begin() + ptrdiff_t(v), bytes.begin() + ptrdiff_t(v + size_t(stride)), [](uint8_t b) { return b != 0; }) ? 1 : 0;
        std::fill(bytes.begin(), bytes.end(), uint8_t(0));
        return vertices;
    };
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        SkinJob::Deform(job);
        benchmark::ClobberMemory();
        const Clock::time_point middle = Clock::now();
        std::memcpy(copy.data(), job.source, copy.size());
        benchmark::ClobberMemory();
        const Clock::time_point end = Clock::now();
        skinTime += middle - start;
        copyTime += end - middle;
        state.PauseTiming();
        skinned += written(output);
        copied += written(copy);
        state.ResumeTiming();
    }
    state.SetLabel(LabelOf(channels));
    SetVerticesPerSecond(state);
    const std::string mismatch = vexelbench::DifferentWork("vertices written", skinned, copied);
    if (!mismatch.empty())
        state.SkipWithError(mismatch.c_str());
    else
        state.counters["peer_ratio"] = vexelbench::PeerRatio(std::chrono::duration<double>(copyTime).count(),
                                                             std::chrono::duration<double>(skinTime).count());
}
VEXEL_PEER_BENCHMARK(BM_SkinJobCPU)->ArgsProduct({{1, 2, 4}, {0, 1, 2}})->ArgNames({"bones", "channels"})->Unit(benchmark::kMicrosecond);

void BM_SkinOnGPUGLES(benchmark::State& state)
{
    const int bonesPerVertex = int(state.range(0));
    const int channels = int(state.range(1));
    const int32_t stride = StrideOf(channels);
    BenchDeviceGLES gles(state);
    GfxDeviceGLES* device = gles.Get();
    if (device == nullptr)
        return;
    if (!GetGraphicsCaps().hasGPUSkinning)
    {
        state.SkipWithError("no GPU skinning");
        return;
    }
    // The pass draws (with rasterisation off), which needs a complete framebuffer.
    if (!device->SetDefaultSurfacesOwnFramebuffer(16, 8))
    {
        state.SkipWithError("no default surfaces");
        return;
    }
    {
        SkinInputs inputs(channels);
        const size_t bytes = size_t(kSkinnedVertexCount) * size_t(stride);
        VertexBuffer* source = device->CreateVertexBuffer();
        VertexBuffer* influences = device->CreateVertexBuffer();
        VertexBuffer* destination = device->CreateVertexBuffer();
        VertexBuffer* copy = device->CreateVertexBuffer();
        device->UpdateBuffer(source, 0, 0, bytes, inputs.vertices.data(), 0);
        device->UpdateBuffer(influences, 0, 0, inputs.InfluenceBytes(bonesPerVertex), inputs.Influences(bonesPerVertex), 0);
        device->UpdateBuffer(destination, 3, 0, bytes, nullptr, 0);
        device->UpdateBuffer(copy, 3, 0, bytes, nullptr, 0);
        GPUSkinPoseBuffer* pose = device->CreateGPUSkinPoseBuffer();
        const uint32_t mask = kTFSkinPosition | (channels >= 1 ? kTFSkinNormal : 0u) | (channels == 2 ? kTFSkinTangent : 0u);
        VertexStream stream;
        stream.buffer = source;
        stream.stride = uint32_t(stride);
        GLESApi& api = device->GetApi();
        const uint32_t sourceName = GetDrawBufferDataGLES(source)->GetGLBuffer();
        const uint32_t copyName = GetDrawBufferDataGLES(copy)->GetGLBuffer();

        // Builds the program before the clock starts; a pass GL refuses would time nothing.
        device->BeginFrame();
        device->UpdateSkinPoseBuffer(pose, inputs.bones.data(), kBoneCount);
        device->SkinOnGPU(stream, influences, pose, destination, kSkinnedVertexCount, bonesPerVertex, mask, true);
        api.gl.glFinish();
        if (api.gl.glGetError() != GL_NO_ERROR || device->GetSkinning() == nullptr || device->GetSkinning()->GetProgramCount() == 0)
            state.SkipWithError("the skinning pass did not run");
        Clock::duration skinTime{}, copyTime{};
        // Vertices each side wrote without a GL error (checked after each side, untimed).
        uint64_t skinned = 0, copied = 0;
        for (auto _ : state)
        {
            const Clock::time_point start = Clock::now();
            device->UpdateSkinPoseBuffer(pose, inputs.bones.data(), kBoneCount);
            device->SkinOnGPU(stream, influences, pose, destination, kSkinnedVertexCount, bonesPerVertex, mask, true);
            api.gl.glFinish();
            const Clock::time_point middle = Clock::now();
            skinned += api.gl.glGetError() == GL_NO_ERROR ? uint64_t(kSkinnedVertexCount) : 0;
            const Clock::time_point copyStart = Clock::now();
            api.CopyBuffer(sourceName, copyName, 0, 0, intptr_t(bytes));
            api.gl.glFinish();
            const Clock::time_point end = Clock::now();
            copied += api.gl.glGetError() == GL_NO_ERROR ? uint64_t(bytes / size_t(stride)) : 0;
            skinTime += middle - start;
            copyTime += end - copyStart;
        }
        state.SetLabel(LabelOf(channels));
        SetVerticesPerSecond(state);
        const std::string mismatch = vexelbench::DifferentWork("vertices written", skinned, copied);
        if (!mismatch.empty())
            state.SkipWithError(mismatch.c_str());
        else
            state.counters["peer_ratio"] = vexelbench::PeerRatio(std::chrono::duration<double>(copyTime).count(),
                                                                 std::chrono::duration<double>(skinTime).count());
        device->DeleteGPUSkinPoseBuffer(pose);
        device->DeleteBuffer(copy);
        device->DeleteBuffer(destination);
        device->DeleteBuffer(influences);
        device->DeleteBuffer(source);
        device->ReleaseSkinningResources();
        device->EndFrame();
    }
}
VEXEL_PEER_BENCHMARK(BM_SkinOnGPUGLES)->ArgsProduct({{1, 2, 4}, {0, 1, 2}})->ArgNames({"bones", "channels"})->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace
