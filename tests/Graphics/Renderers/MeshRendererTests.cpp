// The mesh filter and mesh renderer: the filter's mesh reaching the renderer, the cached mesh and
// its change messages, local bounds (statically batched ones too), the serialized forms, the
// render node, and drawing a mesh at once on the recording device.
#include <string>
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/MeshDrawing.h"
#include "Runtime/Graphics/Renderers/RenderNodeQueue.h"
#include "Runtime/Graphics/Renderers/RendererScriptBindings.h"
#include "Runtime/Graphics/Renderers/RendererTransfer.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Graphics/Renderers/RendererTestSupport.h"

namespace
{
using RendererTest::RendererFixture;

// The recording device as the current one while it lives.
class CurrentRecordingDevice : public GfxDeviceRecording
{
public:
    CurrentRecordingDevice() : m_Previous(GetGfxDevice()) { SetGfxDevice(this); }
    ~CurrentRecordingDevice() override { SetGfxDevice(m_Previous); }
    void DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration, const ChannelAssigns& channels) override
    {
        GfxDeviceRecording::DrawBuffers(indices, streams, streamCount, ranges, rangeCount, declaration, channels);
        for (int32_t i = 0; i < rangeCount; ++i)
            draws.push_back(ranges[i]);
        worlds.push_back(GetWorldMatrix());
    }

    std::vector<DrawRange> draws;
    std::vector<Matrix4x4f> worlds;

private:
    GfxDevice* m_Previous;
};

ManagedObjectHeader* Script(Object& object) { return static_cast<ManagedObjectHeader*>(GetManagedWrapper(&object)); }

void ExpectBox(const AABB& box, const Vector3f& centre, const Vector3f& extent)
{
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(box.m_Center[i], centre[i]) << i;
        EXPECT_FLOAT_EQ(box.m_Extent[i], extent[i]) << i;
    }
}

ChannelAssigns PositionChannels()
{
    ChannelAssigns channels;
    channels.Bind(0, 0);
    return channels;
}

TEST_F(RendererFixture, RendererAddedBesideAFilterDrawsItsMeshFromTheNextFrame)
{
    GameObject& gameObject = Make({"MeshFilter"});
    Mesh& mesh = MakeMesh();
    FilterOf(gameObject).SetSharedMesh(mesh.GetInstanceID());
    gameObject.GetTransform().SetPosition(Vector3f(10, 0, 0));

    MeshRenderer& renderer = *static_cast<MeshRenderer*>(AddComponent(gameObject, MeshRenderer::kClassID, nullptr, nullptr));
    EXPECT_EQ(renderer.GetCachedMesh(), &mesh);
    EXPECT_FALSE(renderer.IsInScene());
    Renderer::UpdatePendingRenderers(true);
    ASSERT_TRUE(renderer.IsInScene());
    ExpectBox(SceneBounds(renderer), Vector3f(10.5f, 0.5f, 0), Vector3f(0.5f, 0.5f, 0));

    // The transform and the mesh move the scene's bounds through the dirty-bounds queue.
    gameObject.GetTransform().SetPosition(Vector3f(20, 0, 0));
    GetRendererScene().UpdateDirtyBounds();
    ExpectBox(SceneBounds(renderer), Vector3f(20.5f, 0.5f, 0), Vector3f(0.5f, 0.5f, 0));
    const Vector3f bigger[4] = {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {0, 1, 0}};
    mesh.SetVertices(bigger, 4);
    mesh.RecalculateBounds();
    GetRendererScene().UpdateDirtyBounds();
    ExpectBox(SceneBounds(renderer), Vector3f(21.5f, 0.5f, 0), Vector3f(1.5f, 0.5f, 0));
}

TEST_F(RendererFixture, ScriptMeshIsTheFiltersInstanceCopyWhichTheRendererDraws)
{
    GameObject& gameObject = MakeMeshObject();
    Mesh& mesh = MakeMesh();
    MeshFilter& filter = FilterOf(gameObject);
    MeshFilterScriptBindings::set_sharedMesh(Script(filter), Script(mesh));
    EXPECT_EQ(RendererOf(gameObject).GetCachedMesh(), &mesh);

    ManagedObjectHeader* copy = MeshFilterScriptBindings::get_mesh(Script(filter));
    ASSERT_NE(copy, nullptr);
    Mesh* native = dynamic_pptr_cast<Mesh>(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(copy)));
    ASSERT_NE(native, nullptr);
    EXPECT_NE(native, &mesh);
    EXPECT_EQ(std::string(native->GetName()), "Quads Instance");
    EXPECT_EQ(MeshFilterScriptBindings::get_sharedMesh(Script(filter)), copy);
    EXPECT_EQ(RendererOf(gameObject).GetCachedMesh(), native);
    EXPECT_EQ(MeshFilterScriptBindings::get_mesh(Script(filter)), copy) << "the filter's own copy is not copied again";
    MeshFilterScriptBindings::set_mesh(Script(filter), nullptr);
    EXPECT_EQ(RendererOf(gameObject).GetCachedMesh(), nullptr);
    Object::DeleteObject(native);
}

TEST_F(RendererFixture, DeletedMeshStopsTheRendererAndAChangedMeshEndsStaticBatching)
{
    GameObject& gameObject = MakeMeshObject();
    MeshRenderer& renderer = RendererOf(gameObject);
    Mesh& first = MakeMesh(6);
    FilterOf(gameObject).SetSharedMesh(first.GetInstanceID());
    renderer.SetMaterialCount(2);
    renderer.SetSubsetIndex(0, 3);
    renderer.SetSubsetIndex(1, 5);
    // Statically batched on submeshes 3 and 5: the bounds just enclose those two.
    ExpectBox(renderer.GetLocalAABB(), Vector3f(8.5f, 0.5f, 0), Vector3f(2.5f, 0.5f, 0));
    // The static-batch id names the combined mesh object; the batch key is its mesh id pool id.
    ASSERT_NE(first.GetInstanceID(), int32_t(first.GetInternalMeshID()));
    EXPECT_EQ(renderer.GetStaticBatchMeshID(), first.GetInstanceID());
    EXPECT_EQ(renderer.GetMeshBatchKey(), int32_t(first.GetInternalMeshID()));
    renderer.SetMaterialCount(1);
    ExpectBox(renderer.GetLocalAABB(), Vector3f(6.5f, 0.5f, 0), Vector3f(0.5f, 0.5f, 0));

    Mesh& second = MakeMesh(2);
    FilterOf(gameObject).SetSharedMesh(second.GetInstanceID());
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
    EXPECT_EQ(renderer.GetStaticBatchMeshID(), 0) << "no longer statically batched";
    EXPECT_EQ(renderer.GetMeshBatchKey(), int32_t(second.GetInternalMeshID())) << "still keyed by its mesh";
    ExpectBox(renderer.GetLocalAABB(), Vector3f(1.5f, 0.5f, 0), Vector3f(1.5f, 0.5f, 0));

    Object::DeleteObject(&second);
    EXPECT_EQ(renderer.GetCachedMesh(), nullptr);
    ExpectBox(renderer.GetLocalAABB(), Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    RenderNodeQueue queue;
    EXPECT_EQ(renderer.AddAsRenderNode(queue, 0, 0, -1), -1);
    EXPECT_EQ(queue.size(), 0u);
}

TEST_F(RendererFixture, SerializedFormsRoundTripAndKeepTheirFieldOrder)
{
    GameObject& gameObject = MakeMeshObject();
    MeshRenderer& source = RendererOf(gameObject);
    Mesh& mesh = MakeMesh();
    source.SetMaterialCount(2);
    source.SetSubsetIndex(1, 4);
    source.SetAdditionalVertexStreams(mesh.GetInstanceID());
    source.SetSortingOrder(-7);
    source.m_CastShadows = 2;
    source.m_LightmapIndex = 3;
    source.m_LightmapTilingOffset = Vector4f(2, 3, 4, 5);
    source.m_LightProbeUsage = kLightProbeUsageOff;

    TypeTree tree;
    GenerateTypeTree(source, tree);
    std::vector<std::string> fields;
    for (TypeTreeIterator it = tree.Root().Children().Next(); it; it = it.Next())
        fields.push_back(std::string(it.Name()) + ":" + it.Type() + ":" + std::to_string(it.GetNode().m_MetaFlag & ~0x4000u));
    EXPECT_EQ(fields, (std::vector<std::string>{
                          "m_Enabled:bool:1", "m_CastShadows:UInt8:0", "m_ReceiveShadows:bool:0",
                          "m_LightmapIndex:UInt16:8388609", "m_LightmapIndexDynamic:UInt16:8388609",
                          "m_LightmapTilingOffset:Vector4f:10485761", "m_LightmapTilingOffsetDynamic:Vector4f:10485761",
                          "m_Materials:vector:0", "m_SubsetIndices:vector:1", "m_StaticBatchRoot:PPtr<Transform>:1",
                          "m_UseLightProbes:bool:0", "m_ReflectionProbeUsage:int:0", "m_ProbeAnchor:PPtr<Transform>:0",
                          "m_SortingLayerID:int:1", "m_SortingOrder:SInt16:1", "m_AdditionalVertexStreams:PPtr<Mesh>:1"}));

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(source, bytes);
    MeshRenderer& copy = RendererOf(MakeMeshObject());
    ReadObjectFromVector(copy, bytes);
    EXPECT_EQ(copy.GetMaterialCount(), 2);
    EXPECT_EQ(copy.GetSubMeshIndex(1), 4);
    EXPECT_EQ(copy.GetSortingOrder(), -7);
    EXPECT_EQ(copy.m_CastShadows, 2);
    EXPECT_EQ(copy.m_LightmapIndex, 3);
    EXPECT_EQ(copy.m_LightmapTilingOffset.z, 4.0f);
    EXPECT_EQ(copy.m_LightProbeUsage, kLightProbeUsageOff);
    EXPECT_EQ(copy.GetAdditionalVertexStreamsReference(), mesh.GetInstanceID());
    // A second-set probe usage is stored as not blending, which reads back as off; blend reads as 1.
    source.m_LightProbeUsage = kLightProbeUsageBlendProbes;
    WriteObjectToVector(source, bytes);
    ReadObjectFromVector(copy, bytes);
    EXPECT_EQ(copy.m_LightProbeUsage, kLightProbeUsageBlendProbes);

    TypeTree filterTree;
    GenerateTypeTree(FilterOf(gameObject), filterTree);
    TypeTreeIterator meshField = filterTree.Root().Children().Next();
    EXPECT_EQ(std::string(meshField.Name()) + ":" + meshField.Type(), "m_Mesh:PPtr<Mesh>");
    EXPECT_EQ(meshField.GetNode().m_MetaFlag & 0x800u, 0x800u);
}

TEST_F(RendererFixture, RenderNodeCarriesMaterialsSubsetsAndTheMeshRecordsUntilCleared)
{
    GameObject& gameObject = MakeMeshObject();
    MeshRenderer& renderer = RendererOf(gameObject);
    Mesh& mesh = MakeMesh(2);
    FilterOf(gameObject).SetSharedMesh(mesh.GetInstanceID());
    gameObject.GetTransform().SetPosition(Vector3f(0, 5, 0));
    Vexel::Material* material = Vexel::Material::CreateMaterial(nullptr, 0);
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(material->GetInstanceID(), 1);
    renderer.m_CastShadows = kShadowCastingTwoSided;
    renderer.m_ReceiveShadows = 0;
    renderer.SetSubsetIndex(0, 1);
    renderer.SetSubsetIndex(1, 0);

    CurrentRecordingDevice device;
    const int32_t meshReferences = mesh.GetSharedData().GetRefCount();
    SharedMaterialData& materialData = material->GetSharedMaterialData();
    const int32_t materialReferences = materialData.GetRefCount();
    {
        RenderNodeQueue queue;
        ASSERT_EQ(renderer.AddAsRenderNode(queue, 1, 7, -1), 0);
        const RenderNode& node = queue[0];
        EXPECT_EQ(node.listIndex, 1);
        EXPECT_EQ(node.rendererIndex, 7);
        EXPECT_EQ(node.rendererType, 1);
        EXPECT_EQ(node.materialCount, 2);
        EXPECT_EQ(node.flags, kRenderNodeCanBatch | kRenderNodeTwoSidedShadows);
        ASSERT_NE(mesh.GetInstanceID(), int32_t(mesh.GetInternalMeshID()));
        EXPECT_EQ(node.meshBatchKey, int32_t(mesh.GetInternalMeshID()));
        EXPECT_EQ(node.staticBatchMeshID, mesh.GetInstanceID());
        EXPECT_EQ(node.reflectionProbes[0], -1);
        // Statically batched: placed by the default static-batch root, not by its own transform.
        EXPECT_FLOAT_EQ(node.worldMatrix.Get(1, 3), 0.0f);
        EXPECT_EQ(node.renderer, static_cast<BaseRenderer*>(&renderer));
        const RenderNodeMaterial* materials = queue.GetMaterials(node);
        EXPECT_EQ(materials[0].material, &Vexel::Material::GetDefault()->GetSharedMaterialData()) << "an empty slot draws with the default";
        EXPECT_EQ(materials[1].material, &materialData);
        EXPECT_EQ(materials[1].tagValue, -1);
        EXPECT_EQ(queue.GetSubsetIndices(node)[0], 1);
        EXPECT_EQ(queue.GetSubsetIndices(node)[1], 0);
        EXPECT_EQ(materialData.GetRefCount(), materialReferences + 1);
        EXPECT_EQ(mesh.GetSharedData().GetRefCount(), meshReferences + 1);

        // The node draws the clamped submesh at its own matrix.
        const ChannelAssigns channels = PositionChannels();
        node.draw(queue, 0, channels, 9);
        ASSERT_EQ(device.draws.size(), 1u);
        EXPECT_EQ(device.draws[0].firstIndexByte, mesh.GetSubMesh(1, false).firstByte);
        EXPECT_FLOAT_EQ(device.worlds[0].Get(1, 3), 0.0f);
        renderer.ClearSubsetIndices();
        EXPECT_FLOAT_EQ(queue[size_t(renderer.AddAsRenderNode(queue, 1, 8, -1))].worldMatrix.Get(1, 3), 5.0f);
    }
    EXPECT_EQ(materialData.GetRefCount(), materialReferences);
    EXPECT_EQ(mesh.GetSharedData().GetRefCount(), meshReferences);
    Object::DeleteObject(material);
}

TEST_F(RendererFixture, DrawMeshNowDrawsEverySubmeshAndRestoresTheMatrices)
{
    CurrentRecordingDevice device;
    Mesh& mesh = MakeMesh(3);
    Matrix4x4f view, world, placed;
    view.SetTranslate(Vector3f(0, 0, -10));
    world.SetTranslate(Vector3f(1, 2, 3));
    placed.SetTranslate(Vector3f(4, 0, 0));
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);

    const ChannelAssigns channels = PositionChannels();
    DrawMeshNow(channels, mesh, placed, -1);
    ASSERT_EQ(device.draws.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(device.draws[i].firstIndexByte, mesh.GetSubMesh(i, false).firstByte) << i;
        EXPECT_EQ(device.draws[i].indexCount, 6u);
        EXPECT_FLOAT_EQ(device.worlds[i].Get(0, 3), 4.0f);
    }
    EXPECT_EQ(std::memcmp(&device.GetViewMatrix(), &view, sizeof(view)), 0);
    EXPECT_EQ(std::memcmp(&device.GetWorldMatrix(), &world, sizeof(world)), 0);

    // One subset, and an index past the last draws the last.
    device.draws.clear();
    DrawMeshNow(channels, mesh, placed, 7);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].firstIndexByte, mesh.GetSubMesh(2, false).firstByte);
    // A renderer without a mesh draws nothing.
    GameObject& empty = MakeMeshObject();
    device.draws.clear();
    RendererOf(empty).Render(0, channels);
    EXPECT_TRUE(device.draws.empty());
}
}
