// Mesh (class 43): the geometry asset. Vertex data, 16-bit indices in submeshes, bind poses, bone
// weights and blend shapes live in a reference-counted SharedMeshData that every edit makes private
// first (copy-on-write), so jobs and the render thread keep reading a consistent snapshot; the
// device buffers live in a second record, SharedMeshRenderingData. Users hear of changes through
// the mesh messages.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/SkinningKernels.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/Misc/MeshCollisionData.h"

class MeshVertexFormat;
class GfxDevice;
struct BatchVertexData;

enum MeshTopology : int32_t
{
    kMeshTopologyTriangles = 0,
    kMeshTopologyTriangleStrip = 1,
    kMeshTopologyQuads = 2,
    kMeshTopologyLines = 3,
    kMeshTopologyLineStrip = 4,
    kMeshTopologyPoints = 5
};

struct SubMesh
{
    int32_t topology = kMeshTopologyTriangles;
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // The triangle-list form of strip and quad submeshes in the uploaded index buffer.
    uint32_t trianglesFirstByte = 0;
    uint32_t trianglesIndexCount = 0;
    AABB localAABB;

    static const char* GetTypeString() { return "SubMesh"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct BlendShapeVertex
{
    Vector3f vertex;
    Vector3f normal;
    Vector3f tangent;
    uint32_t index = 0;

    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct MeshBlendShape
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct MeshBlendShapeChannel
{
    std::string name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;

    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct BlendShapeData
{
    std::vector<BlendShapeVertex> vertices;
    std::vector<MeshBlendShape> shapes;
    std::vector<MeshBlendShapeChannel> channels;
    std::vector<float> fullWeights;

    bool empty() const { return vertices.empty() && shapes.empty() && channels.empty() && fullWeights.empty(); }
    void clear() { *this = BlendShapeData(); }
    // Channel lookups of the blend-shape weight bindings: the name of a channel (empty for an index
    // outside the list), and the first channel whose name, or stored name hash, matches (-1: none).
    std::string GetChannelName(int32_t index) const;
    int32_t FindChannelByName(const std::string& name) const;
    int32_t FindChannelByNameHash(uint32_t hash) const;
    static const char* GetTypeString() { return "BlendShapeData"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

class SharedMeshData : public ThreadSharedObject
{
public:
    SharedMeshData() : ThreadSharedObject(kMemVertexData) {}
    // A copy of every field (the vertex data with all its channels).
    explicit SharedMeshData(const SharedMeshData& source);

    VertexData m_VertexData;
    std::vector<uint8_t> m_IndexBuffer;
    std::vector<SubMesh> m_SubMeshes;
    std::vector<Matrix4x4f> m_BindPose;
    std::vector<BoneInfluence> m_Skin;
    std::vector<BoneInfluence2> m_CachedSkin2;
    std::vector<int32_t> m_CachedSkin1;

    uint32_t GetIndexCount() const { return uint32_t(m_IndexBuffer.size() / 2); }
    const uint16_t* GetIndices() const { return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data()); }
};

class SharedMeshRenderingData : public ThreadSharedObject
{
public:
    SharedMeshRenderingData() : ThreadSharedObject(kMemVertexData) {}
    ~SharedMeshRenderingData() override { ReleaseBuffers(); }

    // Deletes every buffer through the current device and forgets the vertex format.
    void ReleaseBuffers();
    void ReleaseIndexBuffer();
    void ReleaseVertexBuffer(int stream);
    void CreateIndexBuffer();
    // Moves every buffer and the format into other, leaving this record without any.
    void MoveBuffersTo(SharedMeshRenderingData& other);

    // The device that made the buffers (the current one when none was made yet).
    GfxDevice* GetDevice() const;

    GfxDevice* m_Device = nullptr;
    IndexBuffer* m_IndexBuffer = nullptr;
    VertexStream m_Streams[kMaxVertexStreams];
    MeshVertexFormat* m_VertexFormat = nullptr;
};

// A renderer that draws a mesh directly and hears of its bounds changes and deletion.
class MeshRendererUser
{
public:
    virtual ~MeshRendererUser() {}
    virtual void OnMeshBoundsChanged(class Mesh& mesh) = 0;
    virtual void OnMeshDeleted(class Mesh& mesh) = 0;
    ListNode<MeshRendererUser> m_MeshUserNode;
};

// What a mesh tells its renderer users: 0 it is going away (its clean-up then unlinks every user),
// 1 it changed.
enum MeshUserNotification : int32_t { kMeshUserDeleted = 0, kMeshUserChanged = 1 };
// Kind 1 calls every user's change hook, kind 0 every user's deletion hook, in list order; any
// other kind, or an empty list, calls nothing.
void NotifyMeshUsers(ListNode<MeshRendererUser>& users, int32_t kind, class Mesh& mesh);

class Mesh : public NamedObject
{
    VEXEL_DECLARE_OBJECT_CLASS(Mesh, NamedObject, false)
public:
    enum StateFlags : uint8_t
    {
        kVertexDataChanged = 1 << 0,
        kIndicesChanged = 1 << 1,
        kDynamic = 1 << 2,
        kBufferLabel = 1 << 3,
        kColorsInDeviceOrder = 1 << 4
    };
    enum SetIndicesFlags : uint32_t
    {
        kIndices16Bit = 1,
        kMarkCollisionChanged = 4,
        kSizeOnly = 8,
        kWholeMeshRange = 0x10,
        kNoSubMeshBounds = 0x20
    };
    enum { kMaxVertexCount = 65535 };

    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    void AwakeAfterLoad(int mode) override;
    void AwakeAfterLoadThreaded() override;
    void CleanupBeforeDelete() override;
    bool IsLeafAsset() const override { return true; }

    // Shared data.
    void UnshareMeshData();
    SharedMeshData* AcquireSharedMeshData();
    SharedMeshRenderingData* AcquireSharedMeshRenderingData();
    const SharedMeshData& GetSharedData() const { return *m_SharedData; }
    const SharedMeshRenderingData& GetRenderingData() const { return *m_RenderingData; }
    const VertexData& GetVertexData() const { return m_SharedData->m_VertexData; }
    // The shared data made private first, for the readers that rebuild it whole.
    SharedMeshData& GetWritableSharedData()
    {
        UnshareMeshData();
        return *m_SharedData;
    }
    void ClearColorOrderFlag() { m_StateFlags &= ~kColorsInDeviceOrder; }
    void GetVertexDataForBatching(BatchVertexData& out) const;

    // Vertex channels.
    void SetVertices(const Vector3f* positions, uint32_t count);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    void SetColors32(const ColorRGBA32* colors, uint32_t count);
    void SetUVs(int set, const float* uvs, int components, uint32_t count);
    void GetVertices(Vector3f* out) const;
    void GetNormals(Vector3f* out) const;
    void GetColors32(ColorRGBA32* out) const;
    void GetColors(ColorRGBA* out) const;
    void GetUVs(int set, float* out, int components) const;
    void ResizeVertices(uint32_t vertexCount, uint32_t channels, uint32_t redefineChannels, const ChannelFormats formats);
    void RemoveChannel(ShaderChannel channel);
    void GetStreamLayout(StreamMasks out) const;
    uint32_t GetVertexCount() const { return m_SharedData->m_VertexData.GetVertexCount(); }
    uint32_t GetAvailableChannels() const { return m_SharedData->m_VertexData.GetChannelMask(); }

    // Indices and submeshes.
    bool SetIndices(const void* indices, uint32_t count, uint32_t submesh, MeshTopology topology, uint32_t flags);
    bool SetTriangles(const uint32_t* indices, uint32_t count, uint32_t submesh);
    void GetTriangles(std::vector<uint32_t>& out, uint32_t submesh) const;
    void SetSubMeshCount(uint32_t count, bool recalculateBounds);
    uint32_t GetSubMeshCount() const { return uint32_t(m_SharedData->m_SubMeshes.size()); }
    SubMesh GetSubMesh(uint32_t index, bool stripsAsTriangles) const;
    const uint16_t* GetSubMeshIndexData(uint32_t index) const;
    void SwapIndexBytes();
    uint32_t GetPrimitiveCount() const;

    // Bounds, state, lifetime.
    void RecalculateBounds();
    void RecalculateBoundsInternal();
    void RecalculateSubMeshBounds(uint32_t submesh);
    void SetChannelsDirty(uint32_t changedChannels, bool indicesChanged);
    void Clear(bool keepVertexLayout);
    void MarkDynamic() { m_StateFlags |= kDynamic; }
    bool GetIsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    const AABB& GetBounds() const { return m_LocalAABB; }
    // Bounds that the mesh's maker computed (generated meshes whose layout knows them).
    void SetBounds(const AABB& bounds);
    uint8_t GetStateFlags() const { return m_StateFlags; }
    void SetBufferLabel(bool set) { m_StateFlags = set ? (m_StateFlags | kBufferLabel) : (m_StateFlags & ~kBufferLabel); }
    void SetColorsInDeviceOrder(bool convert);
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);
    uint32_t GetInternalMeshID() const { return m_InternalMeshID; }
    // The owner's own copy of mesh (the mesh filter's per-object mesh): mesh itself when the owner
    // already has it, else a new mesh with mesh's serialized state, named after it.
    static Mesh* GetInstantiatedMesh(Mesh* mesh, Object& owner);

    // Bind poses and bone weights.
    void SetBindPoses(const Matrix4x4f* poses, uint32_t count);
    const std::vector<Matrix4x4f>& GetBindPoses() const { return m_SharedData->m_BindPose; }
    // One influence per vertex, or none (count 0); other counts are refused.
    bool SetBoneWeights(const BoneInfluence* weights, uint32_t count);
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    uint32_t GetBlendShapeChannelCount() const { return uint32_t(m_Shapes.channels.size()); }
    // The CRC-32 of each bone's path, one per bind pose in a sound mesh, and of the root bone's.
    const std::vector<uint32_t>& GetBoneNameHashes() const { return m_BoneNameHashes; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    // Replaces the bones' path hashes (one per bind pose) and the root bone's.
    void SetBoneNameHashes(std::vector<uint32_t> hashes, uint32_t rootHash)
    {
        m_BoneNameHashes = std::move(hashes);
        m_RootBoneNameHash = rootHash;
    }

    // Device buffers.
    bool PrepareDrawBuffers(GfxDevice& device, MeshBuffers& out, uint32_t wantedChannels, Mesh* additionalStreams = nullptr,
                            uint32_t flags = 0);
    void UploadToDevice(GfxDevice& device);
    void UnshareRenderingData();
    void ConvertTopologyToTriangles(std::vector<uint8_t>& indices);
    void DiscardCPUData(bool discard);
    void ConvertFormatsForDevice();
    const void* GetBoneWeights(int bonesPerVertex);
    VertexBuffer* GetGPUSkinBoneBuffer(GfxDevice& device, int bonesPerVertex);
    const std::vector<MinMaxAABB>& GetCachedBoneBounds();
    bool VerifyBoneIndices(uint32_t boneCount);
    void ReleaseSkinBuffers();
    void ClearSkinCaches();

    // The shared cooked physics shapes (convex and triangle mesh), cooked on first request.
    MeshCollisionData& GetCollisionData() { return m_CollisionData; }
    const MeshCollisionData& GetCollisionData() const { return m_CollisionData; }

    // Users.
    void AddObjectUser(ListNode<Object>& node);
    void AddRendererUser(MeshRendererUser& user);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    uint8_t m_MeshCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    int32_t m_MeshUsageFlags = 0;
    InstanceID m_InstanceOwner = 0;

private:
    void NotifyUsers(int message);
    void NotifyBoundsChanged();
    // Lays out the channel set with the mesh's stream masks.
    void SetChannelFormat(ShaderChannel channel, uint8_t format, uint8_t dimension);
    bool SetVectorChannel(ShaderChannel channel, const void* data, uint32_t count, uint8_t format, uint8_t dimension,
                          const char* name);
    void SetIndexData(uint32_t submesh, const void* indices, uint32_t count, MeshTopology topology, uint32_t flags);
    void UpdateSubMeshVertexRange(uint32_t submesh);
    void CopyChannelOut(ShaderChannel channel, void* out, uint8_t format, uint8_t dimension) const;
    // Baked collision bytes a reader found become the collision data's shapes, through the
    // physics module when there is one.
    void AdoptBakedCollisionMeshes(const std::vector<uint8_t>& convex, const std::vector<uint8_t>& triangles);
    // Checks loaded data against what it describes; logs and answers false on a mismatch.
    static bool ValidateLoadedData(const SharedMeshData& data, const char* meshName, const char* source);
    // "Corrupt mesh '<name>' in '<source>': <reason>; the mesh keeps its previous data" (no "in"
    // part without a source).
    static void ReportCorruptMesh(const char* meshName, const char* source, const char* reason);

    SharedMeshData* m_SharedData;
    SharedMeshRenderingData* m_RenderingData;
    uint8_t m_StateFlags;
    AABB m_LocalAABB;
    BlendShapeData m_Shapes;
    std::vector<uint32_t> m_BoneNameHashes;
    std::vector<MinMaxAABB> m_CachedBoneBounds;
    uint32_t m_RootBoneNameHash = 0;
    int32_t m_MaxBoneIndex = -1;
    VertexBuffer* m_BoneWeightBuffers[3] = {nullptr, nullptr, nullptr};
    MeshCollisionData m_CollisionData;
    uint32_t m_InternalMeshID = 0;
    ListNode<Object> m_ObjectUsers;
    ListNode<MeshRendererUser> m_RendererUsers;

    template<class TransferFunction> friend struct MeshTransferAccess;
};

// Rows of bit counts per compression level: position, normal and tangent, texture coordinate, colour.
extern const int32_t kMeshCompressionBits[4][4];
