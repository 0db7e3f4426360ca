// The skinning record on its own: blend-shape frames by weight (single and two-frame channels,
// clamping, weights beyond the last frame, malformed data), the generic skinning against the
// optimised kernels, layouts the kernels do not take, and what a deformation writes.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/SkinJob.h"

namespace
{
// One vertex of the packed position-normal-tangent layout.
struct PNT
{
    Vector3f position, normal;
    Vector4f tangent;
};
static_assert(sizeof(PNT) == 40, "the packed skinned layout");

// A job record on the stack over caller-owned vertices (no allocation, nothing to free).
SkinJob MakeJob(const void* source, void* output, int32_t vertexCount, int32_t stride, bool normals, bool tangents)
{
    SkinJob job;
    std::memset(static_cast<void*>(&job), 0, sizeof(job));
    job.source = static_cast<const uint8_t*>(source);
    job.output = static_cast<uint8_t*>(output);
    job.vertexCount = vertexCount;
    job.sourceStride = job.outputStride = stride;
    job.hasNormal = normals;
    job.normalOffset = normals ? 12 : 0;
    job.hasTangent = tangents;
    job.tangentOffset = tangents ? 24 : 0;
    return job;
}

// One channel whose frames each move vertex 0 along their own axis (x, y, z...) by 1 and its
// normal by 1 along z.
BlendShapeData MakeChannel(const std::vector<float>& fullWeights)
{
    BlendShapeData data;
    for (size_t f = 0; f < fullWeights.size(); ++f)
    {
        BlendShapeVertex v;
        v.vertex = Vector3f(f == 0 ? 1.0f : 0.0f, f == 1 ? 1.0f : 0.0f, f == 2 ? 1.0f : 0.0f);
        v.normal = Vector3f(0, 0, 1);
        v.tangent = Vector3f(0, 0, 0);
        v.index = 0;
        data.vertices.push_back(v);
        MeshBlendShape shape;
        shape.firstVertex = uint32_t(f);
        shape.vertexCount = 1;
        shape.hasNormals = true;
        data.shapes.push_back(shape);
        data.fullWeights.push_back(fullWeights[f]);
    }
    MeshBlendShapeChannel channel;
    channel.name = "smile";
    channel.frameIndex = 0;
    channel.frameCount = int32_t(fullWeights.size());
    data.channels.push_back(channel);
    return data;
}

struct BlendCase
{
    const char* what;
    std::vector<float> fullWeights;
    float weight;
    Vector3f position;  // of vertex 0 (from the origin), frame i along axis i
};

TEST(SkinJobBlendShapes, FramesApplyByWeight)
{
    const BlendCase cases[] = {
        {"single frame at half its weight", {100}, 50, Vector3f(0.5f, 0, 0)},
        {"single frame above its weight: clamped to 1", {100}, 150, Vector3f(1, 0, 0)},
        {"at or below 0.0001: nothing", {100}, 0.0001f, Vector3f(0, 0, 0)},
        {"below the first frame: that frame scaled", {50, 100}, 25, Vector3f(0.5f, 0, 0)},
        {"between two frames: both halves", {50, 100}, 75, Vector3f(0.5f, 0.5f, 0)},
        {"at the second frame: the second alone", {50, 100}, 100, Vector3f(0, 1, 0)},
        {"beyond the last frame: the last applies fully", {50, 100}, 400, Vector3f(0, 1, 0)},
        {"beyond the last of three", {10, 20, 30}, 35, Vector3f(0, 0, 1)},
        {"equal full weights: no division by zero, the later frame", {50, 50}, 50, Vector3f(0, 1, 0)},
    };
    for (const BlendCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const BlendShapeData data = MakeChannel(c.fullWeights);
        const PNT source{Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector4f(0, 0, 0, 1)};
        PNT out{};
        SkinJob job = MakeJob(&source, &out, 1, sizeof(PNT), true, true);
        float weights[1] = {c.weight};
        job.blendWeights = weights;
        job.blendCount = 1;
        job.blendShapes = &data;
        ApplyBlendShapes(job, reinterpret_cast<uint8_t*>(&out));
        EXPECT_NEAR(out.position.x, c.position.x, 1e-6f);
        EXPECT_NEAR(out.position.y, c.position.y, 1e-6f);
        EXPECT_NEAR(out.position.z, c.position.z, 1e-6f);
        // The normals move with the same weights; the tangents have no deltas.
        EXPECT_NEAR(out.normal.z, c.position.x + c.position.y + c.position.z, 1e-6f);
        EXPECT_EQ(out.tangent.w, 1.0f);
    }
}

TEST(SkinJobBlendShapes, MalformedDataAddsNothingAndReadsNothingOutside)
{
    struct Broken
    {
        const char* what;
        void (*breakIt)(BlendShapeData& data);
    };
    const Broken cases[] = {
        {"frames beyond the shape list", [](BlendShapeData& d) { d.channels[0].frameCount = 5; }},
        {"negative first frame", [](BlendShapeData& d) { d.channels[0].frameIndex = -1; }},
        {"no full weights", [](BlendShapeData& d) { d.fullWeights.clear(); }},
        {"a shape's vertices beyond the list", [](BlendShapeData& d) { d.shapes[0].vertexCount = 9; }},
        {"a delta for a vertex the mesh lacks", [](BlendShapeData& d) { d.vertices[0].index = 7; }},
    };
    for (const Broken& c : cases)
    {
        SCOPED_TRACE(c.what);
        BlendShapeData data = MakeChannel({100});
        c.breakIt(data);
        const PNT source{Vector3f(2, 3, 4), Vector3f(0, 1, 0), Vector4f(1, 0, 0, -1)};
        PNT out{};
        SkinJob job = MakeJob(&source, &out, 1, sizeof(PNT), true, true);
        float weights[1] = {100};
        job.blendWeights = weights;
        job.blendCount = 1;
        job.blendShapes = &data;
        ApplyBlendShapes(job, reinterpret_cast<uint8_t*>(&out));
        EXPECT_EQ(std::memcmp(&out, &source, sizeof(PNT)), 0) << "the source copied unchanged";
    }
}

TEST(SkinJobBlendShapes, WithoutJobNormalsOnlyPositionsMove)
{
    const BlendShapeData data = MakeChannel({100});
    const Vector3f source[2] = {Vector3f(0, 0, 0), Vector3f(9, 9, 9)};
    Vector3f out[2];
    SkinJob job = MakeJob(source, out, 1, 24, false, false);
    float weights[1] = {100};
    job.blendWeights = weights;
    job.blendCount = 1;
    job.blendShapes = &data;
    ApplyBlendShapes(job, reinterpret_cast<uint8_t*>(out));
    EXPECT_EQ(out[0].x, 1.0f);
    EXPECT_EQ(out[1].z, 9.0f) << "the normal bytes are only copied";
}

// Bones: a rotation about z by 90 degrees with a translation, a uniform scale, and a shear.
std::vector<Matrix4x4f> MakeBones()
{
    std::vector<Matrix4x4f> bones(3);
    const float h = std::sqrt(0.5f);
    bones[0].SetTR(Vector3f(1, 2, 3), Quaternionf(0, 0, h, h));
    bones[1].SetScale(Vector3f(2, 2, 2));
    bones[2].SetIdentity();
    bones[2].Get(0, 1) = 0.5f;
    bones[2].Get(1, 3) = -1.0f;
    return bones;
}

TEST(SkinJobBones, GenericSkinningMatchesTheOptimisedKernels)
{
    const std::vector<Matrix4x4f> bones = MakeBones();
    const int32_t kVertices = 5;
    std::vector<PNT> source(kVertices);
    for (int32_t i = 0; i < kVertices; ++i)
        source[size_t(i)] = PNT{Vector3f(float(i), 1.0f - float(i), 0.5f * float(i)), Vector3f(0.6f, 0.8f, 0),
                                Vector4f(0, 0.6f, 0.8f, i % 2 ? 1.0f : -1.0f)};
    std::vector<int32_t> one(kVertices);
    std::vector<BoneInfluence2> two(kVertices);
    std::vector<BoneInfluence> four(kVertices);
    for (int32_t i = 0; i < kVertices; ++i)
    {
        one[size_t(i)] = i % 3;
        two[size_t(i)] = BoneInfluence2{{0.75f, 0.25f}, {i % 3, (i + 1) % 3}};
        BoneInfluence b;
        b.weight[0] = 0.4f, b.weight[1] = 0.3f, b.weight[2] = 0.2f, b.weight[3] = 0.1f;
        b.boneIndex[0] = i % 3, b.boneIndex[1] = (i + 1) % 3, b.boneIndex[2] = (i + 2) % 3, b.boneIndex[3] = 0;
        four[size_t(i)] = b;
    }
    const void* influences[] = {nullptr, one.data(), two.data(), nullptr, four.data()};
    struct Layout
    {
        bool normals, tangents;
        int32_t stride;
    };
    const Layout layouts[] = {{false, false, 12}, {true, false, 24}, {true, true, 40}};
    for (int32_t bonesPerVertex : {1, 2, 4})
        for (const Layout& layout : layouts)
        {
            SCOPED_TRACE(testing::Message() << bonesPerVertex << " bones, stride " << layout.stride);
            // The packed source of this layout.
            std::vector<uint8_t> packed(size_t(kVertices * layout.stride));
            for (int32_t i = 0; i < kVertices; ++i)
                std::memcpy(&packed[size_t(i * layout.stride)], &source[size_t(i)], size_t(layout.stride));
            std::vector<uint8_t> fast(packed.size(), 0xCD), generic(packed.size(), 0xCD);
            SkinJob job = MakeJob(packed.data(), fast.data(), kVertices, layout.stride, layout.normals, layout.tangents);
            job.bonesPerVertex = bonesPerVertex;
            job.boneCount = 3;
            job.influences = influences[bonesPerVertex];
            job.skinMatrices = const_cast<Matrix4x4f*>(bones.data());
            ASSERT_TRUE(SkinVerticesOptimized(job, packed.data()));
            job.output = generic.data();
            SkinVertices(job, packed.data());
            for (size_t f = 0; f < packed.size() / 4; ++f)
            {
                float a, b;
                std::memcpy(&a, &fast[f * 4], 4);
                std::memcpy(&b, &generic[f * 4], 4);
                ASSERT_NEAR(a, b, 1e-5f) << "float " << f;
            }
        }
}

TEST(SkinJobBones, LayoutsTheKernelsDoNotTakeSkinOnlyTheirChannels)
{
    const std::vector<Matrix4x4f> bones = MakeBones();
    // Position, tangent and a colour in 32 bytes; no normal.
    struct Vertex
    {
        Vector3f position;
        Vector4f tangent;
        uint32_t color;
    };
    static_assert(sizeof(Vertex) == 32);
    const Vertex source[2] = {{Vector3f(1, 0, 0), Vector4f(1, 0, 0, 1), 0xAABBCCDDu}, {Vector3f(0, 1, 0), Vector4f(0, 1, 0, -1), 0x11223344u}};
    Vertex out[2] = {};
    SkinJob job = MakeJob(source, out, 2, sizeof(Vertex), false, true);
    job.tangentOffset = 12;
    const int32_t one[2] = {0, 0};
    job.bonesPerVertex = 1;
    job.boneCount = 1;
    job.influences = one;
    job.skinMatrices = const_cast<Matrix4x4f*>(bones.data());
    EXPECT_FALSE(SkinVerticesOptimized(job, reinterpret_cast<const uint8_t*>(source))) << "tangents without normals";
    SkinJob::Deform(job);
    const Vector3f moved = bones[0].MultiplyPoint3(source[1].position);
    EXPECT_NEAR(out[1].position.x, moved.x, 1e-6f);
    EXPECT_NEAR(out[1].position.y, moved.y, 1e-6f);
    EXPECT_NEAR(out[1].position.z, moved.z, 1e-6f);
    EXPECT_EQ(std::memcmp(&out[1].tangent, &source[1].tangent, sizeof(Vector4f)), 0) << "the tangent is not transformed";
    EXPECT_EQ(out[0].color, 0xAABBCCDDu) << "the other bytes of a vertex are copied";
    EXPECT_EQ(out[1].color, 0x11223344u);
}

TEST(SkinJobBones, OneVertexWritesExactlyOneStride)
{
    const std::vector<Matrix4x4f> bones = MakeBones();
    const BoneInfluence2 two{{0.5f, 0.5f}, {0, 1}};
    BoneInfluence four;
    four.weight[0] = 1.0f;
    const int32_t one = 2;
    const void* influences[] = {nullptr, &one, &two, nullptr, &four};
    for (int32_t stride : {12, 24, 40})
        for (int32_t bonesPerVertex : {1, 2, 4})
        {
            SCOPED_TRACE(testing::Message() << bonesPerVertex << " bones, stride " << stride);
            // The one vertex at the very end of its buffers, guard bytes after the output.
            alignas(16) uint8_t source[40];
            for (int i = 0; i < 10; ++i)
            {
                const float v = 0.25f * float(i + 1);
                std::memcpy(source + i * 4, &v, 4);
            }
            std::vector<uint8_t> output(size_t(stride) + 32, 0xEE);
            SkinJob job = MakeJob(source, output.data(), 1, stride, stride >= 24, stride == 40);
            job.bonesPerVertex = bonesPerVertex;
            job.boneCount = 3;
            job.influences = influences[bonesPerVertex];
            job.skinMatrices = const_cast<Matrix4x4f*>(bones.data());
            SkinJob::Deform(job);
            for (size_t i = size_t(stride); i < output.size(); ++i)
                ASSERT_EQ(output[i], 0xEE) << "byte " << i << " after the vertex";
            EXPECT_NE(output[0], 0xEE);
        }
}

TEST(SkinJobRun, AMappingSmallerThanTheVerticesIsLeftAlone)
{
    const Vector3f source[3] = {Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9)};
    SkinJob* job = AllocateSkinJob(0, 0);
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(job->freeAfterRun);
    EXPECT_NE(job->skinMatrices, nullptr) << "room for one matrix without bones or weights";
    EXPECT_EQ(job->blendWeights, nullptr);
    job->source = reinterpret_cast<const uint8_t*>(source);
    job->vertexCount = 3;
    job->sourceStride = job->outputStride = 12;
    job->freeAfterRun = false;
    std::vector<uint8_t> mapped(36, 0xAB);
    job->mapped.vertexData = mapped.data();
    job->mapped.vertexSizeOrCount = 24;
    SkinJob::Run(job);
    EXPECT_EQ(mapped, std::vector<uint8_t>(36, 0xAB));
    // A mapping that fits takes the unchanged vertices (no bones, no weights).
    job->mapped.vertexSizeOrCount = 36;
    job->freeAfterRun = true;
    SkinJob::Run(job);
    EXPECT_EQ(std::memcmp(mapped.data(), source, 36), 0);
}

TEST(SkinJobAllocation, MatricesAndWeightsFollowTheRecordInOneAlignedBlock)
{
    SkinJob* job = AllocateSkinJob(3, 2);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(job) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(job->skinMatrices) % 64, 0u);
    EXPECT_GT(reinterpret_cast<uint8_t*>(job->skinMatrices), reinterpret_cast<uint8_t*>(job));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(job->blendWeights), reinterpret_cast<uint8_t*>(job->skinMatrices + 3));
    EXPECT_EQ(job->blendWeights[1], 0.0f);
    FreeSkinJob(job);
    FreeSkinJob(nullptr);
}
}
