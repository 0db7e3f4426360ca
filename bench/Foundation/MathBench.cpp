// Throughput of the math hot paths: vertices per second for every vertex transform, sprite and
// skinning kernel, and 4x4 matrix products per second.
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/SkinningKernels.h"
#include "Runtime/Foundation/Math/VertexTransformKernels.h"

namespace
{
const int kVertexCount = 4096;

Matrix4x4f BenchMatrix()
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)), Vector3f(1.5f, 1.5f, 1.5f));
    return m;
}

std::vector<float> RandomFloats(size_t count)
{
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<float> v(count);
    for (float& f : v)
        f = d(rng);
    return v;
}

void SetVerticesProcessed(benchmark::State& state)
{
    state.counters["vertices/s"] =
        benchmark::Counter(double(state.iterations()) * kVertexCount, benchmark::Counter::kIsRate);
}

// Table entry group·6 + E/4 over a stride holding position, normal (groups 1 and 2) and E bytes.
void BM_VertexTransformKernel(benchmark::State& state)
{
    const int group = int(state.range(0));
    const int e = int(state.range(1));
    const int stride = 12 + (group >= 1 ? 12 : 0) + e;
    std::vector<float> in = RandomFloats(size_t(kVertexCount) * stride / 4);
    std::vector<float> tangents = RandomFloats(size_t(kVertexCount) * stride / 4 + 4);
    std::vector<uint8_t> out(size_t(kVertexCount) * (stride + 16));
    const Matrix4x4f m = BenchMatrix();
    VertexTransformKernel kernel = VertexTransformKernelTable[group * kVertexTransformKernelsPerGroup + e / 4];
    const uint8_t* first = reinterpret_cast<const uint8_t*>(in.data());
    for (auto _ : state)
    {
        kernel(first, first + size_t(kVertexCount) * stride, first + 12 + (group >= 1 ? 12 : 0), m, out.data(), stride,
               reinterpret_cast<const uint8_t*>(tangents.data()));
        benchmark::ClobberMemory();
    }
    state.SetLabel(group == 0 ? "P" : group == 1 ? "PN" : "PNT");
    SetVerticesProcessed(state);
}
BENCHMARK(BM_VertexTransformKernel)->ArgsProduct({{0, 1, 2}, {0, 4, 8, 12, 16, 20}})->ArgNames({"group", "extra"});

void BM_SpriteKernel(benchmark::State& state)
{
    const uint32_t masks[3] = {0, kSpriteChannelNormalBit, kSpriteChannelNormalBit | kSpriteChannelTangentBit};
    SpriteTransformKernel kernel = SelectSpriteTransformKernel(masks[state.range(0)]);
    std::vector<float> in = RandomFloats(size_t(kVertexCount) * 5);
    std::vector<uint8_t> out(size_t(kVertexCount) * 52);
    const Matrix4x4f m = BenchMatrix();
    const uint8_t* first = reinterpret_cast<const uint8_t*>(in.data());
    for (auto _ : state)
    {
        kernel(first, first + size_t(kVertexCount) * 20, m, out.data(), 0xffffffffu);
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) == 0 ? "24 bytes" : state.range(0) == 1 ? "N, 36 bytes" : "NT, 52 bytes");
    SetVerticesProcessed(state);
}
BENCHMARK(BM_SpriteKernel)->DenseRange(0, 2)->ArgName("variant");

void BM_SkinningKernel(benchmark::State& state)
{
    const int bones = int(state.range(0));
    const int channels = int(state.range(1));
    const bool normals = channels >= 1, tangents = channels == 2;
    const int floats = 3 + (normals ? 3 : 0) + (tangents ? 4 : 0);
    const int kBoneCount = 32;
    std::vector<Matrix4x4f> boneMatrices(kBoneCount, BenchMatrix());
    std::vector<float> in = RandomFloats(size_t(kVertexCount) * floats);
    std::vector<float> out(in.size());
    std::vector<BoneInfluence> influences4(kVertexCount);
    std::vector<BoneInfluence2> influences2(kVertexCount);
    std::vector<int32_t> influences1(kVertexCount);
    std::mt19937 rng(3);
    for (int i = 0; i < kVertexCount; ++i)
    {
        BoneInfluence b = {{0.4f, 0.3f, 0.2f, 0.1f},
                           {int32_t(rng() % kBoneCount), int32_t(rng() % kBoneCount), int32_t(rng() % kBoneCount),
                            int32_t(rng() % kBoneCount)}};
        influences4[i] = b;
        influences2[i] = BoneInfluence2{{0.6f, 0.4f}, {b.boneIndex[0], b.boneIndex[1]}};
        influences1[i] = b.boneIndex[0];
    }
    const void* influences = bones == 4 ? static_cast<const void*>(influences4.data())
                             : bones == 2 ? static_cast<const void*>(influences2.data())
                                          : static_cast<const void*>(influences1.data());
    SkinningKernel kernel = SelectSkinningKernel(bones, normals, tangents);
    const uint8_t* first = reinterpret_cast<const uint8_t*>(in.data());
    for (auto _ : state)
    {
        kernel(boneMatrices.data(), first, first + in.size() * sizeof(float), influences,
               reinterpret_cast<uint8_t*>(out.data()));
        benchmark::ClobberMemory();
    }
    state.SetLabel(channels == 0 ? "P" : channels == 1 ? "PN" : "PNT");
    SetVerticesProcessed(state);
}
BENCHMARK(BM_SkinningKernel)->ArgsProduct({{1, 2, 4}, {0, 1, 2}})->ArgNames({"bones", "channels"});

void BM_Matrix4x4Product(benchmark::State& state)
{
    Matrix4x4f a = BenchMatrix(), b = BenchMatrix(), out;
    for (auto _ : state)
    {
        Matrix4x4Product(a, b, out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.counters["products/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Matrix4x4Product);

void BM_Matrix4x4ProductArrayWithBase(benchmark::State& state)
{
    const int kCount = 64; // a typical skeleton
    std::vector<Matrix4x4f> a(kCount, BenchMatrix()), b(kCount, BenchMatrix());
    Matrix4x4f base = BenchMatrix();
    for (auto _ : state)
    {
        Matrix4x4ProductArrayWithBase(base, a.data(), b.data(), a.data(), kCount);
        benchmark::ClobberMemory();
    }
    state.counters["products/s"] = benchmark::Counter(double(state.iterations()) * kCount * 2, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Matrix4x4ProductArrayWithBase);
} // namespace
