// The skinned mesh renderer on a recording null device whose buffers live in plain memory: the
// blend-shape weights and their curve binding, the per-frame pass's deformation by bones and blend
// shapes (checked against the bone transforms, the same with and without job workers), where it
// chooses the GPU, its placement and bounds, its failures and its serialized form.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Renderers/BlendshapePropertyBinding.h"
#include "Runtime/Graphics/Renderers/RendererTransfer.h"
#include "Runtime/Graphics/Renderers/SkinJob.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "tests/Camera/WorkerCountTestSupport.h"
#include "tests/Common/StandInClass.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/Renderers/SkinnedMeshTestSupport.h"

namespace
{
using SkinTest::SkinnedMeshData;
using SkinTest::SkinnedObjects;

class FakePoseBuffer : public GPUSkinPoseBuffer
{
public:
    int32_t GetBoneCount() const override { return bones; }
    int32_t bones = 0;
};

struct GPUSkinRequest
{
    int32_t vertexCount;
    int32_t bonesPerVertex;
    uint32_t channelMask;
    bool flush;
    VertexBuffer* destination;
};

// The recording device as the current one, with pose buffers, the GPU skinning requests it was
// asked for, the usage of every buffer update and the stream-0 buffer of every draw.
class SkinTestDevice : public GfxDeviceRecording
{
public:
    explicit SkinTestDevice(GfxDeviceRenderer renderer) : GfxDeviceRecording(renderer), m_Previous(GetGfxDevice()) { SetGfxDevice(this); }
    ~SkinTestDevice() override
    {
        GetMeshVertexFormatManager().ClearDeclarationCaches();
        SetGfxDevice(m_Previous);
    }
    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout& layout) override
    {
        GfxDeviceRecording::GetVertexDeclaration(layout);
        static VertexDeclaration declaration;
        return &declaration;
    }
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override
    {
        GfxDeviceRecording::CreateGPUSkinPoseBuffer();
        return new FakePoseBuffer;
    }
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer) override
    {
        GfxDeviceRecording::DeleteGPUSkinPoseBuffer(buffer);
        delete static_cast<FakePoseBuffer*>(buffer);
    }
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* bones, int32_t boneCount) override
    {
        GfxDeviceRecording::UpdateSkinPoseBuffer(buffer, bones, boneCount);
        static_cast<FakePoseBuffer*>(buffer)->bones = boneCount;
    }
    void SkinOnGPU(const VertexStream& source, VertexBuffer* skinStream, GPUSkinPoseBuffer* pose, VertexBuffer* destination,
                   int32_t vertexCount, int32_t bonesPerVertex, uint32_t channelMask, bool flush) override
    {
        GfxDeviceRecording::SkinOnGPU(source, skinStream, pose, destination, vertexCount, bonesPerVertex, channelMask, flush);
        gpuSkins.push_back(GPUSkinRequest{vertexCount, bonesPerVertex, channelMask, flush, destination});
    }
    void UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, size_t size, const void* data, uint32_t flags) override
    {
        GfxDeviceRecording::UpdateBuffer(buffer, usage, mode, size, data, flags);
        usages[buffer] = usage;
    }
    void DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration, const ChannelAssigns& channels) override
    {
        GfxDeviceRecording::DrawBuffers(indices, streams, streamCount, ranges, rangeCount, declaration, channels);
        drawnStreams.push_back(streamCount > 0 ? streams[0].buffer : nullptr);
    }

    std::vector<GPUSkinRequest> gpuSkins;
    // The usage each buffer was last given.
    std::map<const GfxBuffer*, int32_t> usages;
    std::vector<VertexBuffer*> drawnStreams;

private:
    GfxDevice* m_Previous;
};

class SkinnedMeshRendererTest : public testing::Test
{
protected:
    explicit SkinnedMeshRendererTest(GfxDeviceRenderer renderer = kGfxRendererOpenGLES3x) : m_Device(renderer) {}
    void SetUp() override
    {
        Renderer::UpdatePendingRenderers(true);
        m_SavedCaps = GetGraphicsCaps();
    }
    void TearDown() override
    {
        m_Objects.Clear();
        GetGraphicsCaps() = m_SavedCaps;
    }

    // The renderer's deformed vertices as the device holds them.
    template<class Vertex>
    std::vector<Vertex> SkinnedVertices(SkinnedMeshRenderer& renderer)
    {
        renderer.WaitForSkinJob();
        const VertexBuffer* buffer = renderer.GetSkinnedVertexBuffer();
        const size_t bytes = buffer != nullptr ? GfxDeviceNull::GetBufferSize(buffer) : 0;
        std::vector<Vertex> out(bytes / sizeof(Vertex));
        if (bytes != 0)
            std::memcpy(out.data(), GfxDeviceNull::GetBufferData(buffer), out.size() * sizeof(Vertex));
        return out;
    }
    static ChannelAssigns PositionChannels()
    {
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, 0);
        return channels;
    }

    SkinTestDevice m_Device;
    JobWorkerScope m_Workers{0};
    SkinnedObjects m_Objects;
    GraphicsCaps m_SavedCaps;
};

struct SkinnedPNT
{
    Vector3f position, normal;
    Vector4f tangent;
};

void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Blend-shape weights and their binding --------------------------------------------------------------

TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsGrowToTheChannelCountAndRefuseIndicesBeyondIt)
{
    SkinnedMeshData data = SkinTest::MakeBarData(false, false);
    Mesh& mesh = m_Objects.MakeMesh(data);
    SkinTest::GiveMeshExtras(mesh, SkinTest::MakeChannels({"smile", "blink"}), {});
    ASSERT_EQ(mesh.GetBlendShapeChannelCount(), 2u);
    SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh);
    renderer.SetBlendShapeWeight(1, 50);
    EXPECT_EQ(std::vector<float>(renderer.GetBlendShapeWeights().begin(), renderer.GetBlendShapeWeights().end()), (std::vector<float>{0, 50}));
    {
        LogCapture log;
        renderer.SetBlendShapeWeight(2, 10);
        renderer.SetBlendShapeWeight(0xFFFFFFFFu, 10);
        const std::vector<LogCapture::Message> messages = log.Messages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].message, "Array index (2) is out of bounds (size=2)");
        EXPECT_EQ(messages[0].type, kLogTypeError);
        EXPECT_EQ(messages[1].message, "Array index (-1) is out of bounds (size=2)");
    }
    EXPECT_EQ(renderer.GetBlendShapeWeights().size(), 2u) << "nothing stored";
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 50.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(5), 0.0f);
    // A mesh with fewer channels hides the weights beyond them, which stay stored.
    Mesh& smaller = m_Objects.MakeMesh(data);
    SkinTest::GiveMeshExtras(smaller, SkinTest::MakeChannels({"smile"}), {});
    renderer.SetMesh(&smaller);
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 0.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeights().size(), 2u);
}

TEST_F(SkinnedMeshRendererTest, BlendShapeCurvesBindToChannelsByNameHash)
{
    SkinnedMeshData data = SkinTest::MakeBarData(false, false);
    Mesh& mesh = m_Objects.MakeMesh(data);
    SkinTest::GiveMeshExtras(mesh, SkinTest::MakeChannels({"smile", "blink"}), {});
    SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh);
    const BlendshapePropertyBinding binding;

    GenericBinding blink;
    EXPECT_TRUE(binding.GenerateBinding("blendShape.blink", false, blink));
    EXPECT_EQ(blink.attribute, SkinTest::NameHash("blink"));
    BoundValue bound;
    bound.targetObject = &renderer;
    EXPECT_EQ(binding.GetValueType(renderer, blink, bound), int32_t(kAnimationValueFloat));
    EXPECT_EQ(bound.target, 1u);
    GenericBinding frown;
    ASSERT_TRUE(binding.GenerateBinding("blendShape.frown", false, frown));
    BoundValue unbound;
    EXPECT_EQ(binding.GetValueType(renderer, frown, unbound), int32_t(kAnimationValueNotBound));
    GenericBinding ignored;
    EXPECT_FALSE(binding.GenerateBinding("blendShape.blink", true, ignored)) << "object-reference curves";
    EXPECT_FALSE(binding.GenerateBinding("material._Color", false, ignored));

    // Values go through the renderer's weights, re-checked against its channels.
    binding.SetFloatValue(bound, 42.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 42.0f);
    EXPECT_EQ(binding.GetFloatValue(bound), 42.0f);
    BoundValue stale = bound;
    stale.target = 5;
    {
        LogCapture log;
        binding.SetFloatValue(stale, 1.0f);
        EXPECT_TRUE(log.Messages().empty());
    }
    EXPECT_EQ(binding.GetFloatValue(stale), 0.0f);

    EXPECT_EQ(binding.PropertyPathToCurveAttribute(renderer, "m_BlendShapeWeights.Array.data[1]"), "blendShape.blink");
    EXPECT_EQ(binding.PropertyPathToCurveAttribute(renderer, "m_BlendShapeWeights.Array.data[7]"), "");
    EXPECT_EQ(binding.PropertyPathToCurveAttribute(renderer, "m_BlendShapeWeights.Array.data[x]"), "");
    EXPECT_EQ(binding.PropertyPathToCurveAttribute(renderer, "m_Materials.Array.data[0]"), "");
    EXPECT_EQ(binding.PropertyPathToCurveAttribute(*renderer.GetGameObjectPtr(), "m_BlendShapeWeights.Array.data[0]"), "")
        << "not a skinned mesh renderer";
    EXPECT_EQ(binding.CurveAttributeToPropertyPath(blink), "m_BlendShapeWeights.Array.data[" + std::to_string(blink.attribute) + "]");
}

TEST_F(SkinnedMeshRendererTest, TheActiveBlendCountEndsAtTheLastWeightAboveTheThreshold)
{
    SkinnedMeshData data = SkinTest::MakeBarData(false, false);
    Mesh& mesh = m_Objects.MakeMesh(data);
    SkinTest::GiveMeshExtras(mesh, SkinTest::MakeChannels({"a", "b", "c", "d"}), {});
    SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh);
    struct Case
    {
        std::vector<float> weights;
        int32_t blendCount;
    };
    const Case cases[] = {{{0, 0, 30, 0}, 3}, {{0.0001f, 0, 0.00005f, 0}, 0}, {{5, 0, 0, 0.001f}, 4}, {{}, 0}};
    for (const Case& c : cases)
    {
        for (uint32_t i = 0; i < 4; ++i)
            renderer.SetBlendShapeWeight(i, i < c.weights.size() ? c.weights[i] : 0.0f);
        SkinJob* job = renderer.PrepareSkin(SkinnedMeshRenderer::kSkinKeepVertexBuffer, nullptr);
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->blendCount, c.blendCount);
        for (int32_t i = 0; i < job->blendCount; ++i)
            EXPECT_EQ(job->blendWeights[i], c.weights[size_t(i)]) << "leading zeros are copied";
        FreeSkinJob(job);
    }
}

// Deformation ------------------------------------------------------------------------------------

// Poses the bar: the root moved and turned, bone 1 turned about z and moved.
void PoseBar(Transform& root, const std::vector<Transform*>& bones)
{
    const float a = 0.4f, b = 0.9f;
    root.SetPosition(Vector3f(3, -1, 2));
    root.SetRotation(Quaternionf(0, std::sin(a / 2), 0, std::cos(a / 2)));
    bones[1]->SetLocalRotation(Quaternionf(0, 0, std::sin(b / 2), std::cos(b / 2)));
    bones[1]->SetLocalPosition(Vector3f(1.2f, 0.3f, 0));
}

TEST_F(SkinnedMeshRendererTest, ThePassDeformsByTheBonesForEveryQuality)
{
    SkinnedMeshData data = SkinTest::MakeBarData(true, true);
    // The middle column of four stored weights: the two-bone form renormalises 0.5 and 0.3.
    for (size_t i : {size_t(2), size_t(3)})
    {
        BoneInfluence& b = data.influences[i];
        b.weight[0] = 0.5f, b.weight[1] = 0.3f, b.weight[2] = 0.2f, b.weight[3] = 0.0f;
        b.boneIndex[0] = 0, b.boneIndex[1] = 1, b.boneIndex[2] = 0, b.boneIndex[3] = 1;
    }
    Mesh& mesh = m_Objects.MakeMesh(data);
    std::vector<Transform*> bones;
    SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh, &bones);
    Transform& root = renderer.GetGameObject().GetTransform();
    PoseBar(root, bones);
    renderer.RendererBecameVisible();
    ASSERT_TRUE(renderer.IsOnSkinList());
    struct Case
    {
        int32_t quality, bonesPerVertex;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{4, 4}, Case{3, 2}})
    {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality);
        renderer.SetQuality(c.quality);
        EXPECT_EQ(renderer.GetBonesPerVertex(), c.bonesPerVertex);
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
        const std::vector<SkinnedPNT> out = SkinnedVertices<SkinnedPNT>(renderer);
        ASSERT_EQ(out.size(), data.positions.size());
        for (size_t i = 0; i < out.size(); ++i)
        {
            const SkinTest::ExpectedVertex expected = SkinTest::ExpectedSkin(data, i, bones, root, c.bonesPerVertex);
            ExpectNear(out[i].position, expected.position, 1e-5f, "position");
            ExpectNear(out[i].normal, expected.normal, 1e-5f, "normal");
            ExpectNear(Vector3f(out[i].tangent.x, out[i].tangent.y, out[i].tangent.z),
                       Vector3f(expected.tangent.x, expected.tangent.y, expected.tangent.z), 1e-5f, "tangent");
            EXPECT_EQ(out[i].tangent.w, data.tangents[i].w);
        }
    }
    EXPECT_TRUE(m_Device.gpuSkins.empty()) << "GPU skinning is off in the player settings";
    EXPECT_EQ(m_Device.usages[renderer.GetSkinnedVertexBuffer()], 1) << "a CPU-written buffer";
}

TEST_F(SkinnedMeshRendererTest, BlendShapesApplyBeforeTheBones)
{
    SkinnedMeshData data = SkinTest::MakeBarData(false, false);
    Mesh& mesh = m_Objects.MakeMesh(data);
    // Channel "lift" raises vertex 5 (column 2, top) by 1 at full weight.
    SkinTest::GiveMeshExtras(mesh, SkinTest::MakeChannels({"lift"}, 5, {Vector3f(0, 1, 0)}), {});
    ASSERT_EQ(mesh.GetBlendShapeData().vertices.size(), 1u) << "a read mesh keeps its blend-shape vertices";
    std::vector<Transform*> bones;
    SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh, &bones);
    bones[1]->SetLocalPosition(Vector3f(1, 0, 4));
    renderer.SetQuality(1);
    renderer.SetBlendShapeWeight(0, 50);
    renderer.RendererBecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
    const std::vector<Vector3f> out = SkinnedVertices<Vector3f>(renderer);
    ASSERT_EQ(out.size(), 6u);
    ExpectNear(out[5], Vector3f(2, 1.0f, 4), 1e-6f, "lifted half way, then moved by bone 1");
    ExpectNear(out[4], Vector3f(2, 0, 4), 1e-6f, "moved by bone 1 only");
    ExpectNear(out[1], Vector3f(0, 0.5f, 0), 1e-6f, "bone 0 at rest");
}

TEST_F(SkinnedMeshRendererTest, TheDeformationIsTheSameWithAndWithoutJobWorkers)
{
    SkinnedMeshData data = SkinTest::MakeBarData(true, true);
    std::vector<SkinnedMeshRenderer*> renderers;
    std::vector<std::vector<Transform*>> bones(6);
    for (size_t r = 0; r < 6; ++r)
    {
        Mesh& mesh = m_Objects.MakeMesh(data);
        SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh, &bones[r]);
        const float angle = 0.3f * float(r);
        bones[r][1]->SetLocalRotation(Quaternionf(0, 0, std::sin(angle / 2), std::cos(angle / 2)));
        bones[r][0]->SetLocalPosition(Vector3f(0.1f * float(r), 0, 0));
        renderer.SetQuality(r % 2 ? 4 : 2);
        renderer.RendererBecameVisible();
        renderers.push_back(&renderer);
    }
    auto skinAll = [&](uint32_t workers) {
        JobWorkerScope scope(workers);
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
        std::vector<std::vector<SkinnedPNT>> out;
        for (SkinnedMeshRenderer* renderer : renderers)
            out.push_back(SkinnedVertices<SkinnedPNT>(*renderer));
        return out;
    };
    const std::vector<std::vector<SkinnedPNT>> serial = skinAll(0);
    const std::vector<std::vector<SkinnedPNT>> parallel = skinAll(4);
    ASSERT_EQ(serial.size(), parallel.size());
    for (size_t r = 0; r < serial.size(); ++r)
    {
        ASSERT_EQ(serial[r].size(), data.positions.size());
        ASSERT_EQ(parallel[r].size(), serial[r].size());
        EXPECT_EQ(std::memcmp(serial[r].data(), parallel[r].data(), serial[r].size() * sizeof(SkinnedPNT)), 0) << "renderer " << r;
    }
}

TEST_F(SkinnedMeshRendererTest, ThePassSkinsOnlyVisibleEnabledActiveRenderersOldestFirst)
{
    SkinnedMeshData data = SkinTest::MakeBarData(false, false);
    Mesh& mesh = m_Objects.MakeMesh(data);
    SkinnedMeshRenderer& first = m_Objects.MakeRenderer(&mesh);
    SkinnedMeshRenderer& second = m_Objects.MakeRenderer(&mesh);
    SkinnedMeshRenderer& third = m_Objects.MakeRenderer(&mesh);
    second.RendererBecameVisible();
    first.RendererBecameVisible();
    third.RendererBecameVisible();
    dynamic_array<SkinnedMeshRenderer*> skinned(kMemTempAlloc);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, &skinned);
    EXPECT_EQ(std::vector<SkinnedMeshRenderer*>(skinned.begin(), skinned.end()),
              (std::vector<SkinnedMeshRenderer*>{&second, &first, &third}));
    third.SetEnabled(false);
    first.GetGameObject().SetActive(false);
    second.RendererBecameInvisible();
    Renderer::UpdatePendingRenderers(true);
    EXPECT_FALSE(first.IsOnSkinList());
    EXPECT_FALSE(second.IsOnSkinList());
    EXPECT_FALSE(third.IsOnSkinList());
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, &skinned);
    EXPECT_TRUE(skinned.empty());
    // The pass for cloth-driven renderers finds none.
    second.RendererBecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(false, &skinned);
    EXPECT_TRUE(skinned.empty());
}

TEST_F(SkinnedMeshRendererTest, AOneVertexMeshGetsABufferOfOneVertex)
{
    SkinnedMeshData data;
    data.positions = {Vector3f(1, 2, 3)};
    data.normals = {Vector3f(0, 0, 1)};
    data.influences = {SkinTest::Influence(0)};
    data.triangles = {0, 0, 0};
    data.bindPoses.resize(1);
    Mesh& mesh = m_Objects.MakeMesh(data);
    std::vector<Transform*> bones;
    SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh, &bones);
    bones[0]->SetLocalPosition(Vector3f(0, 0, 5));
    renderer.SetQuality(1);
    renderer.RendererBecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
    renderer.WaitForSkinJob();
    ASSERT_NE(renderer.GetSkinnedVertexBuffer(), nullptr);
    EXPECT_EQ(GfxDeviceNull::GetBufferSize(renderer.GetSkinnedVertexBuffer()), 24u);
    const std::vector<Vector3f> out = SkinnedVertices<Vector3f>(renderer);
    ExpectNear(out[0], Vector3f(1, 2, 8), 1e-6f, "position");
}

TEST_F(SkinnedMeshRendererTest, AnEditedMeshIsSkinnedAgainBeforeItDraws)
{
    SkinnedMeshData data = SkinTest::MakeBarData(false, false);
    Mesh& mesh = m_Objects.MakeMesh(data);
    std::vector<Transform*> bones;
    SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh, &bones);
    bones[1]->SetLocalPosition(Vector3f(1, 2, 0));
    renderer.SetQuality(1);
    renderer.RendererBecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
    EXPECT_FALSE(renderer.IsSkinDirty());
    // The edit reaches the renderer as a mesh user; the next draw must not show the old buffer.
    for (Vector3f& p : data.positions)
        p.z += 3.0f;
    mesh.SetVertices(data.positions.data(), uint32_t(data.positions.size()));
    EXPECT_TRUE(renderer.IsSkinDirty());
    renderer.Render(0, PositionChannels());
    const std::vector<Vector3f> out = SkinnedVertices<Vector3f>(renderer);
    ASSERT_EQ(out.size(), data.positions.size());
    for (size_t i = 0; i < out.size(); ++i)
        ExpectNear(out[i], SkinTest::ExpectedSkin(data, i, bones, renderer.GetGameObject().GetTransform(), 1).position, 1e-5f,
                   "position");
}

// Where skinning runs --------------------------------------------------------------------------------

struct PathCase
{
    const char* what;
    GfxDeviceRenderer renderer;
    bool gpuSetting, capability, blendShape, throughPass;
    bool expectGPU;
};

class SkinnedMeshPathTest : public SkinnedMeshRendererTest, public testing::WithParamInterface<PathCase>
{
protected:
    SkinnedMeshPathTest() : SkinnedMeshRendererTest(GetParam().renderer) {}
};

TEST_P(SkinnedMeshPathTest, GPUSkinningOnlyWhereAllowed)
{
    const PathCase& c = GetParam();
    SkinTest::GPUSkinningSettingScope setting(c.gpuSetting);
    GetGraphicsCaps().hasGPUSkinning = c.capability;
    SkinnedMeshData data = SkinTest::MakeBarData(true, false);
    Mesh& mesh = m_Objects.MakeMesh(data);
    if (c.blendShape)
        SkinTest::GiveMeshExtras(mesh, SkinTest::MakeChannels({"lift"}, 0, {Vector3f(0, 1, 0)}), {});
    SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh);
    ASSERT_NE(renderer.GetPoseBuffer(), nullptr);
    renderer.SetQuality(2);
    if (c.blendShape)
        renderer.SetBlendShapeWeight(0, 100);
    if (c.throughPass)
    {
        renderer.RendererBecameVisible();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
    }
    else
        EXPECT_TRUE(renderer.SkinNow());
    renderer.WaitForSkinJob();
    ASSERT_EQ(m_Device.gpuSkins.size(), c.expectGPU ? 1u : 0u);
    if (c.expectGPU)
    {
        const GPUSkinRequest& request = m_Device.gpuSkins[0];
        EXPECT_EQ(request.vertexCount, 6);
        EXPECT_EQ(request.bonesPerVertex, 2);
        EXPECT_EQ(request.channelMask, 0x3u) << "position and normal";
        EXPECT_TRUE(request.flush) << "the last GPU job of its pass";
        EXPECT_EQ(request.destination, renderer.GetSkinnedVertexBuffer());
        EXPECT_EQ(renderer.GetPoseBuffer()->GetBoneCount(), 2);
        EXPECT_EQ(m_Device.usages[renderer.GetSkinnedVertexBuffer()], 3) << "a GPU-written buffer";
        EXPECT_EQ(renderer.GetPendingGeometryJob(), 0u);
    }
    else
        EXPECT_EQ(m_Device.usages[renderer.GetSkinnedVertexBuffer()], 1);
    // Whatever skinned it, the draw reads the renderer's buffer as stream 0.
    m_Device.drawnStreams.clear();
    renderer.Render(0, PositionChannels());
    ASSERT_EQ(m_Device.drawnStreams.size(), 1u);
    EXPECT_EQ(m_Device.drawnStreams[0], renderer.GetSkinnedVertexBuffer());
}

const PathCase kPathCases[] = {
    {"the pass on OpenGL ES 3", kGfxRendererOpenGLES3x, true, true, false, true, true},
    {"drawing at once on OpenGL ES 3 stays on the CPU", kGfxRendererOpenGLES3x, true, true, false, false, false},
    {"drawing at once on Metal", kGfxRendererMetal, true, true, false, false, true},
    {"the player setting off", kGfxRendererOpenGLES3x, false, true, false, true, false},
    {"no device support", kGfxRendererOpenGLES3x, true, false, false, true, false},
    {"an active blend shape", kGfxRendererOpenGLES3x, true, true, true, true, false},
};
INSTANTIATE_TEST_SUITE_P(Paths, SkinnedMeshPathTest, testing::ValuesIn(kPathCases));

// Placement and bounds -------------------------------------------------------------------------------

TEST_F(SkinnedMeshRendererTest, TheRootBonePlacesTheRendererWithoutItsScale)
{
    SkinnedMeshData data = SkinTest::MakeBarData(false, false);
    Mesh& skinnedMesh = m_Objects.MakeMesh(data);
    struct Case
    {
        const char* what;
        Vector3f scale;
        int32_t quality;
        int32_t transformType;
    };
    const Case cases[] = {
        {"uniform scale, one bone", Vector3f(2, 2, 2), 1, 0},
        {"uniform scale, four bones", Vector3f(2, 2, 2), 4, 2},
        {"mirrored, one bone", Vector3f(-2, 2, 2), 1, 4},
        {"mirrored, two bones", Vector3f(-2, 2, 2), 2, 6},
        {"unscaled, four bones", Vector3f(1, 1, 1), 4, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&skinnedMesh);
        Transform& root = renderer.GetGameObject().GetTransform();
        root.SetLocalScale(c.scale);
        root.SetPosition(Vector3f(5, 0, 0));
        renderer.SetQuality(c.quality);
        renderer.UpdateTransformInfo();
        const TransformInfo& info = renderer.GetTransformInfo();
        EXPECT_EQ(info.transformType, c.transformType);
        Matrix4x4f placed;
        placed.SetTR(Vector3f(5, 0, 0), Quaternionf::identity());
        for (int e = 0; e < 16; ++e)
            EXPECT_NEAR(info.worldMatrix.m_Data[e], placed.m_Data[e], 1e-6f) << "element " << e;
        // The stored bounds are in the root's scaled space: the bar's own size (x 0 to 2).
        const AABB& stored = renderer.GetStoredBounds();
        EXPECT_FALSE(renderer.IsStoredBoundsDirty());
        EXPECT_NEAR(stored.m_Extent.x, 1.0f, 1e-5f);
        const float s = std::fabs(c.scale.y);
        EXPECT_NEAR(info.worldAABB.m_Extent.x, s * stored.m_Extent.x, 1e-5f);
        EXPECT_NEAR(info.worldAABB.m_Extent.y, s * stored.m_Extent.y, 1e-5f);
        EXPECT_NEAR(info.localAABB.m_Extent.x, s * stored.m_Extent.x, 1e-5f) << "in the unscaled root frame";
        EXPECT_NEAR(info.localAABB.m_Extent.y, s * stored.m_Extent.y, 1e-5f);
    }
    // A mesh without bone influences draws with the root's full matrix and its classification.
    SkinnedMeshData rigid = data;
    rigid.influences.clear();
    Mesh& rigidMesh = m_Objects.MakeMesh(rigid);
    SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&rigidMesh);
    renderer.GetGameObject().GetTransform().SetLocalScale(Vector3f(1, 3, 1));
    renderer.SetQuality(1);
    renderer.UpdateTransformInfo();
    EXPECT_EQ(renderer.GetTransformInfo().transformType, 2);
    EXPECT_NEAR(renderer.GetTransformInfo().worldMatrix.Get(1, 1), 3.0f, 1e-6f);
    EXPECT_NEAR(renderer.GetTransformInfo().worldAABB.m_Extent.y, 0.75f, 1e-5f) << "the mesh's own bounds, scaled";
}

TEST_F(SkinnedMeshRendererTest, BoundsFollowTheBonesOnlyWhenAskedOrPlacedByARootBone)
{
    SkinnedMeshData data = SkinTest::MakeBarData(false, false);
    Mesh& mesh = m_Objects.MakeMesh(data);
    struct Case
    {
        const char* what;
        bool updateWhenOffscreen, rootBone;
        float expectedMaxX;  // after bone 1 (or the root bone, bone 0) moves by 10 along x
    };
    const Case cases[] = {
        {"neither: the bounds stay", false, false, 2.0f},
        {"off-screen updating: bone bounds every frame", true, false, 12.0f},
        {"a root bone: placed by it every frame", false, true, 12.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<Transform*> bones;
        SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh, &bones);
        renderer.SetQuality(1);
        if (c.updateWhenOffscreen)
            renderer.SetUpdateWhenOffscreen(true);
        if (c.rootBone)
            renderer.SetRootBone(bones[0]->GetInstanceID());
        Renderer::UpdatePendingRenderers(true);
        Renderer::UpdatePendingRenderers(true);
        ASSERT_TRUE(renderer.IsInScene());
        const AABB before = GetRendererScene().GetBounds()[size_t(renderer.GetSceneHandle())];
        EXPECT_NEAR(before.GetMax().x, 2.0f, 1e-5f);
        // The bones move without telling the renderer (they are not its transform).
        bones[c.rootBone ? 0 : 1]->SetLocalPosition(bones[c.rootBone ? 0 : 1]->GetLocalPosition() + Vector3f(10, 0, 0));
        Renderer::UpdatePendingRenderers(true);
        const AABB after = GetRendererScene().GetBounds()[size_t(renderer.GetSceneHandle())];
        EXPECT_NEAR(after.GetMax().x, c.expectedMaxX, 1e-4f);
        EXPECT_FALSE(renderer.IsVisibleInScene()) << "none of this needed the renderer to be visible";
    }
}

// Failures ---------------------------------------------------------------------------------------

TEST_F(SkinnedMeshRendererTest, InfluencesBeyondTheBindPosesAreReportedAndNotDrawn)
{
    SkinnedMeshData data = SkinTest::MakeBarData(false, false);
    data.bindPoses.resize(20);
    for (size_t i = 2; i < 20; ++i)
        data.bindPoses[i].SetIdentity();
    data.influences[5] = SkinTest::Influence(20);
    Mesh& mesh = m_Objects.MakeMesh(data);
    SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh);
    renderer.RendererBecameVisible();
    LogCapture log;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
    renderer.Render(0, PositionChannels());
    int reported = 0;
    for (const LogCapture::Message& message : log.Messages())
        reported += message.message == "Bone influences do not match bones." && message.type == kLogTypeError;
    EXPECT_EQ(reported, 2) << "every attempt reports it";
    EXPECT_TRUE(m_Device.drawnStreams.empty());
    EXPECT_EQ(renderer.GetSkinnedVertexBuffer(), nullptr);
}

TEST_F(SkinnedMeshRendererTest, WithoutBonesOrAnAnimatorSkeletonTheVerticesAreCopied)
{
    SkinnedMeshData data = SkinTest::MakeBarData(false, false);
    Mesh& mesh = m_Objects.MakeMesh(data);
    SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh);
    renderer.SetBones(dynamic_array<InstanceID>(kMemTempAlloc));
    // Bone name hashes that do not match the bind poses.
    SkinTest::GiveMeshExtras(mesh, BlendShapeData(), {SkinTest::NameHash("only one")});
    renderer.SetMesh(&mesh);
    renderer.RendererBecameVisible();
    {
        LogCapture log;
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
        const std::vector<LogCapture::Message> messages = log.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, "Bones do not match bindpose.");
    }
    const std::vector<Vector3f> out = SkinnedVertices<Vector3f>(renderer);
    EXPECT_EQ(out, data.positions);
}

TEST_F(SkinnedMeshRendererTest, EmptyBonesKeepTheAnimatorBindingAndNewBonesDropIt)
{
    SkinnedMeshData data = SkinTest::MakeBarData(false, false);
    Mesh& mesh = m_Objects.MakeMesh(data);
    SkinTest::GiveMeshExtras(mesh, BlendShapeData(), {SkinTest::NameHash("a"), SkinTest::NameHash("b")});
    GameObject& parent = m_Objects.MakeObject("Character", {"Animator"});
    SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh);
    renderer.GetGameObject().GetTransform().SetParent(&parent.GetTransform(), Transform::kNoSetParentOptions);
    const dynamic_array<InstanceID> bones = renderer.GetBones();
    renderer.SetBones(dynamic_array<InstanceID>(kMemTempAlloc));
    renderer.BindAnimatorSkeleton();
    ASSERT_NE(renderer.GetCachedAnimator(), 0);
    EXPECT_EQ(renderer.GetCachedAnimator(), parent.QueryComponent<StandInClass<kClassID_Animator>>()->GetInstanceID());
    renderer.SetBones(dynamic_array<InstanceID>(kMemTempAlloc));
    EXPECT_NE(renderer.GetCachedAnimator(), 0);
    renderer.SetBones(bones);
    EXPECT_EQ(renderer.GetCachedAnimator(), 0);
}

// Serialized form ------------------------------------------------------------------------------------

TEST_F(SkinnedMeshRendererTest, TheSerializedFieldsFollowTheRendererFields)
{
    SkinnedMeshData data = SkinTest::MakeBarData(false, false);
    Mesh& mesh = m_Objects.MakeMesh(data);
    SkinnedMeshRenderer& renderer = m_Objects.MakeRenderer(&mesh);
    TypeTree tree;
    GenerateTypeTree(renderer, tree, 0);
    std::vector<std::string> fields;
    bool afterRenderer = false;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
    {
        if (std::string(child.Name()) == "m_Quality")
            afterRenderer = true;
        if (afterRenderer)
            fields.push_back(std::string(child.Name()) + ":" + child.Type());
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Quality:int", "m_UpdateWhenOffscreen:bool", "m_Mesh:PPtr<Mesh>", "m_Bones:vector",
                                                "m_BlendShapeWeights:vector", "m_RootBone:PPtr<Transform>", "m_AABB:AABB",
                                                "m_DirtyAABB:bool"}));
    EXPECT_EQ(tree.Root().GetNode().m_Version, 2);
}
}
