#include "Runtime/Graphics/Mesh/Mesh.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Pools/HandleAllocator.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/GameObjects/Component.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"

const int32_t kMeshCompressionBits[4][4] = {{-1, -1, -1, -1}, {20, 8, 16, 8}, {16, 8, 10, 6}, {10, 6, 8, 4}};

namespace
{
HandleAllocator* s_MeshIdPool = nullptr; // main thread only

void CreateMeshIdPool(void*) { s_MeshIdPool = VEXEL_NEW(HandleAllocator, kMemVertexData); }
void DestroyMeshIdPool(void*)
{
    VEXEL_DELETE(s_MeshIdPool, kMemVertexData);
    s_MeshIdPool = nullptr;
}
struct MeshIdPoolRegistration
{
    MeshIdPoolRegistration() { StaticCallbackRegistry::Register(&CreateMeshIdPool, &DestroyMeshIdPool, 0, nullptr); }
} s_MeshIdPoolRegistration;

const uint32_t kPositionBit = 1u << kShaderChannelVertex;

template<class T>
void InitListHead(ListNode<T>& head)
{
    head.previous = &head;
    head.next = &head;
}

uint32_t ReadIndex(const void* indices, uint32_t i, bool is16Bit)
{
    return is16Bit ? static_cast<const uint16_t*>(indices)[i] : static_cast<const uint32_t*>(indices)[i];
}

void ExtendMinMax(const Vector3f& p, Vector3f& minimum, Vector3f& maximum)
{
    for (int i = 0; i < 3; ++i)
    {
        minimum[i] = std::min(minimum[i], p[i]);
        maximum[i] = std::max(maximum[i], p[i]);
    }
}

AABB MinMaxToAABB(const Vector3f& minimum, const Vector3f& maximum)
{
    return AABB((maximum + minimum) * 0.5f, (maximum - minimum) * 0.5f);
}

Vector3f TransformDirection3x3(const Matrix4x4f& m, const Vector3f& v)
{
    return Vector3f(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                    m[2] * v.x + m[6] * v.y + m[10] * v.z);
}

Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.00001f ? v * (1.0f / length) : Vector3f(0, 0, 0);
}
}

SharedMeshData::SharedMeshData(const SharedMeshData& source)
    : ThreadSharedObject(kMemVertexData), m_IndexBuffer(source.m_IndexBuffer), m_SubMeshes(source.m_SubMeshes),
      m_BindPose(source.m_BindPose), m_Skin(source.m_Skin), m_CachedSkin2(source.m_CachedSkin2), m_CachedSkin1(source.m_CachedSkin1)
{
    m_VertexData.CopyWithChannels(source.m_VertexData, kVertexChannelMaskAll);
}

Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_SharedData = VEXEL_NEW(SharedMeshData, kMemVertexData);
    m_SharedData->m_SubMeshes.resize(1);
    m_RenderingData = VEXEL_NEW(SharedMeshRenderingData, kMemVertexData);
    m_StateFlags = kVertexDataChanged | kIndicesChanged;
    InitListHead(m_ObjectUsers);
    InitListHead(m_RendererUsers);
}

Mesh::~Mesh()
{
    if (m_SharedData != nullptr)
        m_SharedData->Release();
    if (m_RenderingData != nullptr)
        m_RenderingData->Release();
}

void Mesh::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    DiscardCPUData(!m_IsReadable);
    if (m_InternalMeshID == 0 && s_MeshIdPool != nullptr)
        m_InternalMeshID = s_MeshIdPool->Allocate();
}

void Mesh::AwakeAfterLoadThreaded()
{
    m_CollisionData.CreateRequested(this, uint32_t(m_MeshUsageFlags));
}

void Mesh::CleanupBeforeDelete()
{
    NotifyUsers(kMsgOnDidModifyMeshDelete.messageID);
    while (m_ObjectUsers.next != &m_ObjectUsers)
        m_ObjectUsers.next->Unlink();
    NotifyMeshUsers(m_RendererUsers, kMeshUserDeleted, *this);
    while (m_RendererUsers.next != &m_RendererUsers)
        m_RendererUsers.next->Unlink();
    m_CollisionData.Release();
    if (m_RenderingData != nullptr)
        m_RenderingData->ReleaseBuffers();
    ReleaseSkinBuffers();
    m_StateFlags |= kVertexDataChanged | kIndicesChanged;
    if (m_SharedData != nullptr)
        m_SharedData->Release();
    m_SharedData = nullptr;
    if (m_RenderingData != nullptr)
        m_RenderingData->Release();
    m_RenderingData = nullptr;
    if (m_InternalMeshID != 0 && s_MeshIdPool != nullptr)
        s_MeshIdPool->Free(m_InternalMeshID);
    m_InternalMeshID = 0;
    Super::CleanupBeforeDelete();
}

void Mesh::UnshareMeshData()
{
    if (m_SharedData->GetRefCount() == 1)
        return;
    SharedMeshData* copy = VEXEL_NEW(SharedMeshData, kMemVertexData, *m_SharedData);
    m_SharedData->Release();
    m_SharedData = copy;
}

SharedMeshData* Mesh::AcquireSharedMeshData()
{
    m_SharedData->Retain();
    return m_SharedData;
}

SharedMeshRenderingData* Mesh::AcquireSharedMeshRenderingData()
{
    m_RenderingData->Retain();
    return m_RenderingData;
}

void Mesh::GetVertexDataForBatching(BatchVertexData& out) const
{
    const VertexData& vd = m_SharedData->m_VertexData;
    out.data = vd.GetDataPtr();
    out.stride = vd.GetStream(0).stride;
    out.channelMask = vd.GetStream(0).channelMask;
    out.vertexCount = vd.GetVertexCount();
}

void Mesh::AdoptBakedCollisionMeshes(const std::vector<uint8_t>& convex, const std::vector<uint8_t>& triangles)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr || (convex.empty() && triangles.empty()))
        return;
    void* convexMesh = convex.empty() ? nullptr : physics->CreateMeshFromBakedBytes(true, convex.data(), uint32_t(convex.size()));
    void* triangleMesh = triangles.empty() ? nullptr : physics->CreateMeshFromBakedBytes(false, triangles.data(), uint32_t(triangles.size()));
    m_CollisionData.AdoptBaked(convexMesh, triangleMesh);
}

void Mesh::AddObjectUser(ListNode<Object>& node) { node.InsertBefore(m_ObjectUsers); }
void Mesh::AddRendererUser(MeshRendererUser& user)
{
    user.m_MeshUserNode.owner = &user;
    user.m_MeshUserNode.InsertBefore(m_RendererUsers);
}

void Mesh::NotifyUsers(int message)
{
    if (m_ObjectUsers.next == &m_ObjectUsers || message < 0 || message >= GetMessageCount())
        return;
    const MessageIdentifier& identifier = GetMessageByID(message);
    for (ListNode<Object>* node = m_ObjectUsers.next; node != &m_ObjectUsers;)
    {
        ListNode<Object>* next = node->next;
        Object* user = node->owner;
        if (user != nullptr && user->IsDerivedFrom(kClassID_Component))
        {
            MessageData data(identifier.parameterType, reinterpret_cast<intptr_t>(this));
            SendMessageToComponent(*static_cast<Component*>(user), identifier, data);
        }
        node = next;
    }
}

void Mesh::NotifyBoundsChanged()
{
    NotifyUsers(kMsgOnDidModifyMeshBounds.messageID);
    NotifyMeshUsers(m_RendererUsers, kMeshUserChanged, *this);
}

void NotifyMeshUsers(ListNode<MeshRendererUser>& users, int32_t kind, Mesh& mesh)
{
    if (kind != kMeshUserDeleted && kind != kMeshUserChanged)
        return;
    // A hook may unlink its own node; the next one is taken first.
    for (ListNode<MeshRendererUser>* node = users.next; node != &users;)
    {
        ListNode<MeshRendererUser>* next = node->next;
        if (kind == kMeshUserChanged)
            node->owner->OnMeshBoundsChanged(mesh);
        else
            node->owner->OnMeshDeleted(mesh);
        node = next;
    }
}

void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    NotifyBoundsChanged();
}

void Mesh::GetStreamLayout(StreamMasks out) const
{
    if (!m_SharedData->m_Skin.empty() || !m_Shapes.channels.empty())
    {
        std::copy(kSkinnedStreamMasks, kSkinnedStreamMasks + kMaxVertexStreams, out);
        return;
    }
    m_SharedData->m_VertexData.GetStreamMasks(out);
    out[0] |= kVertexChannelMaskAll & ~(out[1] | out[2] | out[3]);
}

void Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channels, uint32_t redefineChannels, const ChannelFormats formats)
{
    VertexData& current = m_SharedData->m_VertexData;
    if (vertexCount == current.GetVertexCount() && channels == current.GetChannelMask() && redefineChannels == 0)
        return;
    UnshareMeshData();
    VertexData& vd = m_SharedData->m_VertexData;
    StreamMasks streams;
    GetStreamLayout(streams);
    const uint32_t had = vd.GetChannelMask();
    const uint32_t add = redefineChannels | (channels & ~had);
    vd.Resize(vertexCount, add, had & ~channels, streams, formats);
    if (!m_SharedData->m_Skin.empty())
        m_SharedData->m_Skin.resize(vertexCount);
    m_StateFlags |= kVertexDataChanged;
}

void Mesh::RemoveChannel(ShaderChannel channel)
{
    const VertexData& vd = m_SharedData->m_VertexData;
    if (!vd.HasChannel(channel))
        return;
    ResizeVertices(vd.GetVertexCount(), vd.GetChannelMask() & ~(1u << channel), 0, kDefaultChannelFormats);
}

void Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    if (positions == nullptr)
        count = 0;
    if (count > kMaxVertexCount)
    {
        ErrorStringObject("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", GetInstanceID());
        return;
    }
    const uint32_t oldCount = GetVertexCount();
    if (count < oldCount)
    {
        const uint16_t* indices = m_SharedData->GetIndices();
        for (uint32_t i = 0, n = m_SharedData->GetIndexCount(); i < n; ++i)
            if (indices[i] >= count)
            {
                ErrorStringObject("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.",
                                  GetInstanceID());
                return;
            }
    }
    UnshareMeshData();
    if (count != oldCount)
    {
        const uint32_t others = GetAvailableChannels() & ~kPositionBit;
        ResizeVertices(count, GetAvailableChannels() | kPositionBit, 0, kDefaultChannelFormats);
        if (oldCount != 0 && count > oldCount && others != 0)
            m_SharedData->m_VertexData.InitDefaultValues(oldCount, count - oldCount, others);
    }
    const ChannelInfo& position = m_SharedData->m_VertexData.GetChannel(kShaderChannelVertex);
    if (count != 0 && (position.format != kChannelFormatFloat || position.dimension != 3))
        ResizeVertices(count, GetAvailableChannels() | kPositionBit, kPositionBit, kDefaultChannelFormats);
    StrideIterator<Vector3f> out = m_SharedData->m_VertexData.GetChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    if (!out.IsNull())
        for (uint32_t i = 0; i < count; ++i)
            out[i] = positions[i];
    SetChannelsDirty(kPositionBit, false);
    if (count != oldCount)
    {
        RecalculateBoundsInternal();
        NotifyBoundsChanged();
    }
}

bool Mesh::SetVectorChannel(ShaderChannel channel, const void* data, uint32_t count, uint8_t format, uint8_t dimension,
                            const char* name)
{
    UnshareMeshData();
    const uint32_t bit = 1u << channel;
    const uint32_t vertexCount = GetVertexCount();
    if (data != nullptr && count != 0)
    {
        if (count != vertexCount)
        {
            ErrorStringObject(FormatString("Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", name).c_str(),
                              GetInstanceID());
            return false;
        }
        const ChannelInfo& info = m_SharedData->m_VertexData.GetChannel(channel);
        if (info.format != format || info.dimension != dimension)
        {
            ChannelFormats formats;
            std::copy(kDefaultChannelFormats, kDefaultChannelFormats + kShaderChannelCount, formats);
            formats[channel] = {format, dimension};
            ResizeVertices(vertexCount, GetAvailableChannels() | bit, bit, formats);
        }
        VertexData& vd = m_SharedData->m_VertexData;
        uint8_t* out = vd.GetChannelPointer(channel);
        const uint32_t stride = vd.GetChannelStride(channel);
        const uint32_t bytes = dimension * GetChannelFormatSize(format);
        const uint8_t* in = static_cast<const uint8_t*>(data);
        if (out != nullptr)
            for (uint32_t i = 0; i < count; ++i)
                std::memcpy(out + size_t(i) * stride, in + size_t(i) * bytes, bytes);
    }
    else
        ResizeVertices(vertexCount, GetAvailableChannels() & ~bit, 0, kDefaultChannelFormats);
    m_StateFlags |= kVertexDataChanged;
    return true;
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    if (SetVectorChannel(kShaderChannelNormal, normals, count, kChannelFormatFloat, 3, "normals"))
        NotifyUsers(kMsgOnDidModifyMesh.messageID);
}

void Mesh::SetTangents(const Vector4f* tangents, uint32_t count)
{
    if (SetVectorChannel(kShaderChannelTangent, tangents, count, kChannelFormatFloat, 4, "tangents"))
        NotifyUsers(kMsgOnDidModifyMesh.messageID);
}

void Mesh::SetColors32(const ColorRGBA32* colors, uint32_t count)
{
    m_StateFlags &= ~kColorsInDeviceOrder;
    if (!SetVectorChannel(kShaderChannelColor, colors, count, kChannelFormatColor, 4, "colors"))
        return;
    if (colors != nullptr && count != 0)
        SetColorsInDeviceOrder(true);
    NotifyUsers(kMsgOnDidModifyMesh.messageID);
}

void Mesh::SetUVs(int set, const float* uvs, int components, uint32_t count)
{
    if (set < 0 || set > 3 || components < 1 || components > 4)
        return;
    static const char* const kNames[4] = {"uv", "uv2", "uv3", "uv4"};
    const ShaderChannel channel = ShaderChannel(kShaderChannelTexCoord0 + set);
    if (SetVectorChannel(channel, uvs, count, kChannelFormatFloat, uint8_t(components), kNames[set]))
        SetChannelsDirty(1u << channel, false);
}

void Mesh::CopyChannelOut(ShaderChannel channel, void* out, uint8_t format, uint8_t dimension) const
{
    const VertexData& vd = m_SharedData->m_VertexData;
    if (!vd.HasChannel(channel) || vd.GetDataPtr() == nullptr)
        return;
    VertexData external;
    external.InitExternal(out, vd.GetVertexCount(), channel, format, dimension);
    ::CopyChannels(vd.GetVertexCount(), 1u << channel, vd, external);
}

void Mesh::GetVertices(Vector3f* out) const { CopyChannelOut(kShaderChannelVertex, out, kChannelFormatFloat, 3); }
void Mesh::GetNormals(Vector3f* out) const { CopyChannelOut(kShaderChannelNormal, out, kChannelFormatFloat, 3); }
void Mesh::GetColors32(ColorRGBA32* out) const { CopyChannelOut(kShaderChannelColor, out, kChannelFormatColor, 4); }
void Mesh::GetColors(ColorRGBA* out) const { CopyChannelOut(kShaderChannelColor, out, kChannelFormatFloat, 4); }
void Mesh::GetUVs(int set, float* out, int components) const
{
    if (set < 0 || set > 3 || components < 1 || components > 4)
        return;
    CopyChannelOut(ShaderChannel(kShaderChannelTexCoord0 + set), out, kChannelFormatFloat, uint8_t(components));
}

void Mesh::SetColorsInDeviceOrder(bool convert)
{
    const ChannelInfo& color = m_SharedData->m_VertexData.GetChannel(kShaderChannelColor);
    if (!color.IsValid() || color.format != kChannelFormatColor)
    {
        m_StateFlags &= ~kColorsInDeviceOrder;
        return;
    }
    // The devices of this system take colour bytes in script order: only the flag changes.
    if (convert)
        m_StateFlags |= kColorsInDeviceOrder;
    else
        m_StateFlags &= ~kColorsInDeviceOrder;
}

bool Mesh::SetIndices(const void* indices, uint32_t count, uint32_t submesh, MeshTopology topology, uint32_t flags)
{
    UnshareMeshData();
    if (indices == nullptr && count != 0 && (flags & kSizeOnly) == 0)
    {
        ErrorStringObject("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (submesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    if (topology == kMeshTopologyTriangles && count % 3 != 0)
    {
        ErrorStringObject("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", GetInstanceID());
        return false;
    }
    const bool is16Bit = (flags & kIndices16Bit) != 0;
    if ((flags & kSizeOnly) == 0)
    {
        const uint32_t vertexCount = GetVertexCount();
        for (uint32_t i = 0; i < count; ++i)
            if (ReadIndex(indices, i, is16Bit) >= vertexCount)
            {
                ErrorStringObject(FormatString("Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: %d, VertexCount: %d",
                                               int(count), int(vertexCount)).c_str(),
                                  GetInstanceID());
                return false;
            }
    }
    SetIndexData(submesh, (flags & kSizeOnly) != 0 ? nullptr : indices, count, topology, flags);
    SubMesh& sm = m_SharedData->m_SubMeshes[submesh];
    if ((flags & kWholeMeshRange) != 0)
    {
        sm.firstVertex = 0;
        sm.vertexCount = GetVertexCount();
        sm.localAABB = m_LocalAABB;
    }
    else
    {
        UpdateSubMeshVertexRange(submesh);
        if ((flags & kNoSubMeshBounds) == 0)
        {
            RecalculateSubMeshBounds(submesh);
            NotifyBoundsChanged();
        }
    }
    if ((flags & kMarkCollisionChanged) != 0)
        m_CollisionData.MarkChanged();
    SetChannelsDirty(0, true);
    return true;
}

bool Mesh::SetTriangles(const uint32_t* indices, uint32_t count, uint32_t submesh)
{
    return SetIndices(indices, count, submesh, kMeshTopologyTriangles, kMarkCollisionChanged);
}

void Mesh::SetIndexData(uint32_t submesh, const void* indices, uint32_t count, MeshTopology topology, uint32_t flags)
{
    std::vector<uint8_t>& buffer = m_SharedData->m_IndexBuffer;
    std::vector<SubMesh>& subMeshes = m_SharedData->m_SubMeshes;
    SubMesh& sm = subMeshes[submesh];
    const size_t first = std::min<size_t>(sm.firstByte, buffer.size());
    const size_t oldEnd = std::min<size_t>(first + size_t(sm.indexCount) * 2, buffer.size());
    const size_t newBytes = size_t(count) * 2;
    if (newBytes > oldEnd - first)
        buffer.insert(buffer.begin() + oldEnd, newBytes - (oldEnd - first), uint8_t(0));
    else
        buffer.erase(buffer.begin() + first + newBytes, buffer.begin() + oldEnd);
    sm.firstByte = uint32_t(first);
    sm.indexCount = count;
    sm.topology = topology;
    for (size_t i = submesh + 1; i < subMeshes.size(); ++i)
        subMeshes[i].firstByte = subMeshes[i - 1].firstByte + 2 * subMeshes[i - 1].indexCount;
    if (indices == nullptr)
        return;
    uint16_t* out = reinterpret_cast<uint16_t*>(buffer.data() + first);
    if ((flags & kIndices16Bit) != 0)
        std::memcpy(out, indices, newBytes);
    else
        for (uint32_t i = 0; i < count; ++i)
            out[i] = uint16_t(static_cast<const uint32_t*>(indices)[i]);
}

const uint16_t* Mesh::GetSubMeshIndexData(uint32_t index) const
{
    const std::vector<uint8_t>& buffer = m_SharedData->m_IndexBuffer;
    if (index >= GetSubMeshCount() || buffer.empty() || m_SharedData->m_SubMeshes[index].firstByte >= buffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(buffer.data() + m_SharedData->m_SubMeshes[index].firstByte);
}

void Mesh::UpdateSubMeshVertexRange(uint32_t submesh)
{
    SubMesh& sm = m_SharedData->m_SubMeshes[submesh];
    const uint16_t* indices = GetSubMeshIndexData(submesh);
    if (indices == nullptr || sm.indexCount == 0)
    {
        sm.firstVertex = 0;
        sm.vertexCount = 0;
        return;
    }
    uint32_t lo = 0xFFFF, hi = 0;
    for (uint32_t i = 0; i < sm.indexCount; ++i)
    {
        lo = std::min<uint32_t>(lo, indices[i]);
        hi = std::max<uint32_t>(hi, indices[i]);
    }
    sm.firstVertex = lo;
    sm.vertexCount = hi - lo + 1;
}

void Mesh::RecalculateSubMeshBounds(uint32_t submesh)
{
    SubMesh& sm = m_SharedData->m_SubMeshes[submesh];
    const uint16_t* indices = GetSubMeshIndexData(submesh);
    const VertexData& vd = m_SharedData->m_VertexData;
    StrideIterator<Vector3f> positions = vd.GetChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    const size_t available = indices != nullptr ? (m_SharedData->m_IndexBuffer.size() - sm.firstByte) / 2 : 0;
    const uint32_t count = uint32_t(std::min<size_t>(sm.indexCount, available));
    Vector3f lo(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
    Vector3f hi = -lo;
    bool any = false;
    if (!positions.IsNull())
        for (uint32_t i = 0; i < count; ++i)
        {
            // Loaded indices may name vertices that do not exist: those are not read.
            if (indices[i] >= vd.GetVertexCount())
                continue;
            ExtendMinMax(positions[indices[i]], lo, hi);
            any = true;
        }
    sm.localAABB = any ? MinMaxToAABB(lo, hi) : AABB::zero;
}

void Mesh::RecalculateBoundsInternal()
{
    UnshareMeshData();
    const VertexData& vd = m_SharedData->m_VertexData;
    StrideIterator<Vector3f> positions = vd.GetChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    const uint32_t vertexCount = vd.GetVertexCount();
    if (positions.IsNull() || vertexCount == 0)
        m_LocalAABB = AABB::zero;
    else
    {
        Vector3f lo = positions[0], hi = positions[0];
        for (uint32_t i = 1; i < vertexCount; ++i)
            ExtendMinMax(positions[i], lo, hi);
        for (const BlendShapeVertex& v : m_Shapes.vertices)
            if (v.index < vertexCount)
                ExtendMinMax(positions[v.index] + v.vertex, lo, hi);
        m_LocalAABB = MinMaxToAABB(lo, hi);
    }
    for (uint32_t i = 0; i < GetSubMeshCount(); ++i)
        RecalculateSubMeshBounds(i);
}

void Mesh::RecalculateBounds()
{
    RecalculateBoundsInternal();
    NotifyBoundsChanged();
}

void Mesh::SetSubMeshCount(uint32_t count, bool recalculateBounds)
{
    UnshareMeshData();
    std::vector<SubMesh>& subMeshes = m_SharedData->m_SubMeshes;
    std::vector<uint8_t>& buffer = m_SharedData->m_IndexBuffer;
    if (count == 0)
    {
        buffer.clear();
        subMeshes.clear();
        return;
    }
    if (count < subMeshes.size())
    {
        buffer.resize(std::min<size_t>(subMeshes[count].firstByte, buffer.size()));
        subMeshes.resize(count);
        return;
    }
    if (count == subMeshes.size())
        return;
    SubMesh added;
    added.firstByte = uint32_t(buffer.size());
    subMeshes.resize(count, added);
    if (recalculateBounds)
    {
        RecalculateBoundsInternal();
        NotifyBoundsChanged();
    }
}

SubMesh Mesh::GetSubMesh(uint32_t index, bool stripsAsTriangles) const
{
    SubMesh copy = m_SharedData->m_SubMeshes[index];
    if ((copy.topology == kMeshTopologyTriangleStrip && stripsAsTriangles) ||
        (copy.topology == kMeshTopologyQuads && !stripsAsTriangles))
    {
        copy.topology = kMeshTopologyTriangles;
        copy.firstByte = copy.trianglesFirstByte;
        copy.indexCount = copy.trianglesIndexCount;
    }
    return copy;
}

void Mesh::GetTriangles(std::vector<uint32_t>& out, uint32_t submesh) const
{
    out.clear();
    if (submesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const SubMesh& sm = m_SharedData->m_SubMeshes[submesh];
    if (sm.topology == kMeshTopologyLines || sm.topology == kMeshTopologyLineStrip || sm.topology == kMeshTopologyPoints)
    {
        ErrorStringObject("Failed getting triangles. Submesh topology is lines or points.", GetInstanceID());
        return;
    }
    const uint16_t* indices = GetSubMeshIndexData(submesh);
    if (indices == nullptr)
        return;
    const uint32_t count = uint32_t(std::min<size_t>(sm.indexCount, (m_SharedData->m_IndexBuffer.size() - sm.firstByte) / 2));
    if (sm.topology == kMeshTopologyQuads)
    {
        for (uint32_t q = 0; q + 4 <= count; q += 4)
        {
            const uint32_t a = indices[q], b = indices[q + 1], c = indices[q + 2], d = indices[q + 3];
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    }
    else if (sm.topology == kMeshTopologyTriangleStrip)
    {
        for (uint32_t k = 0; k + 2 < count; ++k)
        {
            const uint32_t i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
            if (i0 == i1 || i0 == i2 || i1 == i2)
                continue;
            if ((k & 1) == 0)
                out.insert(out.end(), {i0, i1, i2});
            else
                out.insert(out.end(), {i1, i0, i2});
        }
    }
    else
        out.assign(indices, indices + count);
}

void Mesh::SwapIndexBytes()
{
    std::vector<uint8_t>& buffer = m_SharedData->m_IndexBuffer;
    for (size_t i = 0; i + 1 < buffer.size(); i += 2)
        std::swap(buffer[i], buffer[i + 1]);
}

uint32_t Mesh::GetPrimitiveCount() const
{
    uint32_t total = 0;
    for (const SubMesh& sm : m_SharedData->m_SubMeshes)
    {
        const uint32_t n = sm.indexCount;
        switch (sm.topology)
        {
        case kMeshTopologyTriangles: total += n / 3; break;
        case kMeshTopologyTriangleStrip: total += n >= 2 ? n - 2 : 0; break;
        case kMeshTopologyQuads: total += (n / 4) * 2; break;
        case kMeshTopologyLines: total += n / 2; break;
        case kMeshTopologyLineStrip: total += n >= 1 ? n - 1 : 0; break;
        case kMeshTopologyPoints: total += n; break;
        default: break;
        }
    }
    return total;
}

void Mesh::SetChannelsDirty(uint32_t changedChannels, bool indicesChanged)
{
    if (changedChannels != 0)
        m_StateFlags |= kVertexDataChanged;
    if (indicesChanged)
        m_StateFlags |= kIndicesChanged;
    if ((changedChannels & kPositionBit) != 0 || indicesChanged)
    {
        m_CollisionData.MarkChanged();
        m_CachedBoneBounds.clear();
    }
    NotifyUsers(kMsgOnDidModifyMesh.messageID);
}

void Mesh::Clear(bool keepVertexLayout)
{
    UnshareMeshData();
    const uint32_t oldChannels = GetAvailableChannels();
    m_SharedData->m_SubMeshes.assign(1, SubMesh());
    m_Shapes.clear();
    m_SharedData->m_IndexBuffer.clear();
    VertexData& vd = m_SharedData->m_VertexData;
    if (vd.GetVertexCount() != 0)
    {
        if (keepVertexLayout)
        {
            StreamMasks streams;
            vd.GetStreamMasks(streams);
            ChannelFormats formats;
            vd.GetChannelFormats(formats);
            vd.Resize(0, 0, 0, streams, formats);
        }
        else
        {
            VertexData empty;
            vd.Swap(empty);
            m_StateFlags |= kVertexDataChanged;
        }
    }
    m_SharedData->m_Skin.clear();
    m_StateFlags &= ~kColorsInDeviceOrder;
    ClearSkinCaches();
    SetChannelsDirty(oldChannels, true);
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    UnshareMeshData();
    const VertexData& src = source.m_SharedData->m_VertexData;
    const uint32_t n = src.GetVertexCount();
    if (source.m_SharedData != m_SharedData)
    {
        VertexData copy;
        copy.CopyWithChannels(src, kVertexChannelMaskAll);
        m_SharedData->m_VertexData.Swap(copy);
        m_SharedData->m_IndexBuffer = source.m_SharedData->m_IndexBuffer;
        m_SharedData->m_SubMeshes = source.m_SharedData->m_SubMeshes;
        m_SharedData->m_Skin = source.m_SharedData->m_Skin;
    }
    VertexData& vd = m_SharedData->m_VertexData;
    Matrix4x4f normalMatrix = matrix;
    normalMatrix.m_Data[12] = normalMatrix.m_Data[13] = normalMatrix.m_Data[14] = 0.0f;
    Matrix4x4f inverse;
    if (InvertMatrix4x4Full(normalMatrix, inverse))
        normalMatrix = inverse.Transpose();
    StrideIterator<Vector3f> positions = vd.GetChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    StrideIterator<Vector3f> normals = vd.GetChannelIterator<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
    StrideIterator<Vector4f> tangents = vd.GetChannelIterator<Vector4f>(kShaderChannelTangent, kChannelFormatFloat, 4);
    for (uint32_t i = 0; i < n; ++i)
    {
        if (!positions.IsNull())
            positions[i] = matrix.MultiplyPoint3(positions[i]);
        if (!normals.IsNull())
            normals[i] = NormalizeOrZero(TransformDirection3x3(normalMatrix, normals[i]));
        if (!tangents.IsNull())
        {
            Vector4f& t = tangents[i];
            const Vector3f xyz = NormalizeOrZero(TransformDirection3x3(matrix, Vector3f(t.x, t.y, t.z)));
            t.x = xyz.x;
            t.y = xyz.y;
            t.z = xyz.z;
        }
    }
    m_StateFlags = uint8_t((m_StateFlags & ~kColorsInDeviceOrder) | (source.m_StateFlags & kColorsInDeviceOrder));
    m_LocalAABB = source.m_LocalAABB;
    m_CollisionData.MarkChanged();
    SetChannelsDirty(vd.GetChannelMask(), true);
    ClearSkinCaches();
}

std::string BlendShapeData::GetChannelName(int32_t index) const
{
    return index >= 0 && size_t(index) < channels.size() ? channels[size_t(index)].name : std::string();
}

int32_t BlendShapeData::FindChannelByName(const std::string& name) const
{
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].name == name)
            return int32_t(i);
    return -1;
}

int32_t BlendShapeData::FindChannelByNameHash(uint32_t hash) const
{
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].nameHash == hash)
            return int32_t(i);
    return -1;
}

void Mesh::SetBindPoses(const Matrix4x4f* poses, uint32_t count)
{
    UnshareMeshData();
    m_SharedData->m_BindPose.assign(poses, poses + count);
    m_CachedBoneBounds.clear();
}

bool Mesh::SetBoneWeights(const BoneInfluence* weights, uint32_t count)
{
    if (count != 0 && count != GetVertexCount())
    {
        ErrorStringObject("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
                          GetInstanceID());
        return false;
    }
    UnshareMeshData();
    m_SharedData->m_Skin.assign(weights, weights + count);
    ClearSkinCaches();
    SetChannelsDirty(0, false);
    return true;
}

void Mesh::ClearSkinCaches()
{
    m_CachedBoneBounds.clear();
    m_SharedData->m_CachedSkin1.clear();
    m_SharedData->m_CachedSkin2.clear();
    m_MaxBoneIndex = -1;
    ReleaseSkinBuffers();
}

void Mesh::ReportCorruptMesh(const char* meshName, const char* source, const char* reason)
{
    const std::string in = source != nullptr && source[0] != '\0' ? FormatString(" in '%s'", source) : std::string();
    ErrorString(FormatString("Corrupt mesh '%s'%s: %s; the mesh keeps its previous data", EscapeForLog(meshName != nullptr ? meshName : "").c_str(),
                             in.c_str(), reason).c_str());
}

bool Mesh::ValidateLoadedData(const SharedMeshData& data, const char* meshName, const char* source)
{
    const uint32_t vertexCount = data.m_VertexData.GetVertexCount();
    const size_t indexBytes = data.m_IndexBuffer.size();
    const char* fault = nullptr;
    if (vertexCount > kMaxVertexCount)
        fault = "it has more than 65535 vertices";
    else if (vertexCount != 0 && data.m_VertexData.GetDataPtr() == nullptr && data.m_VertexData.GetDataSize() != 0)
        fault = "its vertex data has no bytes";
    else if ((indexBytes & 1) != 0)
        fault = "its index buffer holds an odd number of bytes";
    else if (!data.m_Skin.empty() && data.m_Skin.size() != vertexCount)
        fault = "its bone weights do not match its vertex count";
    for (size_t i = 0; fault == nullptr && i < data.m_SubMeshes.size(); ++i)
    {
        const SubMesh& sm = data.m_SubMeshes[i];
        if (sm.topology < kMeshTopologyTriangles || sm.topology > kMeshTopologyPoints)
            fault = "a submesh has an unknown topology";
        else if ((sm.firstByte & 1) != 0 || uint64_t(sm.firstByte) + uint64_t(sm.indexCount) * 2 > indexBytes)
            fault = "a submesh lies outside the index buffer";
    }
    if (fault == nullptr)
    {
        const uint16_t* indices = data.GetIndices();
        for (uint32_t i = 0, n = data.GetIndexCount(); i < n; ++i)
            if (indices[i] >= vertexCount)
            {
                fault = "an index names a vertex that does not exist";
                break;
            }
    }
    if (fault == nullptr)
        return true;
    ReportCorruptMesh(meshName, source, fault);
    return false;
}

Mesh* Mesh::GetInstantiatedMesh(Mesh* mesh, Object& owner)
{
    if (mesh != nullptr && mesh->m_InstanceOwner == owner.GetInstanceID())
        return mesh;
    if (!IsWorldPlaying)
        ErrorStringObject("Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. Please use MeshFilter.sharedMesh instead.",
                          owner.GetInstanceID());
    if (mesh != nullptr && mesh->GetVertexCount() != 0)
    {
        Mesh* instance = static_cast<Mesh*>(Object::Produce(kClassID, 0, kMemBaseObject, kRegisterLocking));
        if (instance == nullptr)
            return nullptr;
        // A serialized copy (cloning) carries the exact data even of a compressed mesh.
        CopySerializedData(*mesh, *instance);
        instance->SetName((std::string(mesh->GetName()) + " Instance").c_str());
        instance->m_InstanceOwner = owner.GetInstanceID();
        return instance;
    }
    if (mesh == nullptr)
        mesh = static_cast<Mesh*>(Object::Produce(kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (mesh == nullptr)
        return nullptr;
    mesh->SetDefaultValues();
    mesh->SetName(owner.GetName());
    mesh->m_InstanceOwner = owner.GetInstanceID();
    mesh->AwakeAfterLoad(4);
    return mesh;
}
