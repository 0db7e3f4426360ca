// The mesh's device buffers: lazy upload per changed flag, draw preparation, the after-load
// conversion, and the bone data that skinning reads.
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

GfxDevice* SharedMeshRenderingData::GetDevice() const { return m_Device != nullptr ? m_Device : GetGfxDevice(); }

void SharedMeshRenderingData::ReleaseIndexBuffer()
{
    if (m_IndexBuffer != nullptr)
        if (GfxDevice* device = GetDevice())
            device->DeleteBuffer(m_IndexBuffer);
    m_IndexBuffer = nullptr;
}

void SharedMeshRenderingData::ReleaseVertexBuffer(int stream)
{
    if (m_Streams[stream].buffer != nullptr)
        if (GfxDevice* device = GetDevice())
            device->DeleteBuffer(m_Streams[stream].buffer);
    m_Streams[stream] = VertexStream();
}

void SharedMeshRenderingData::ReleaseBuffers()
{
    ReleaseIndexBuffer();
    for (int s = 0; s < kMaxVertexStreams; ++s)
        ReleaseVertexBuffer(s);
    m_VertexFormat = nullptr;
}

void SharedMeshRenderingData::CreateIndexBuffer()
{
    if (m_IndexBuffer == nullptr)
        if (GfxDevice* device = GetDevice())
            m_IndexBuffer = device->CreateIndexBuffer();
}

void SharedMeshRenderingData::MoveBuffersTo(SharedMeshRenderingData& other)
{
    other.m_Device = m_Device;
    other.m_IndexBuffer = m_IndexBuffer;
    std::copy(m_Streams, m_Streams + kMaxVertexStreams, other.m_Streams);
    other.m_VertexFormat = m_VertexFormat;
    // The handles now belong to the new record: the retired one must not delete them.
    m_IndexBuffer = nullptr;
    std::fill(m_Streams, m_Streams + kMaxVertexStreams, VertexStream());
    m_VertexFormat = nullptr;
}

void Mesh::UnshareRenderingData()
{
    if (m_RenderingData->GetRefCount() == 1)
        return;
    SharedMeshRenderingData* fresh = VEXEL_NEW(SharedMeshRenderingData, kMemVertexData);
    m_RenderingData->MoveBuffersTo(*fresh);
    m_RenderingData->Release();
    m_RenderingData = fresh;
}

void Mesh::ConvertTopologyToTriangles(std::vector<uint8_t>& indices)
{
    for (uint32_t s = 0; s < GetSubMeshCount(); ++s)
    {
        SubMesh& sm = m_SharedData->m_SubMeshes[s];
        if (sm.topology != kMeshTopologyTriangleStrip && sm.topology != kMeshTopologyQuads)
            continue;
        std::vector<uint32_t> triangles;
        if ((sm.topology == kMeshTopologyTriangleStrip && sm.indexCount > 2) || (sm.topology == kMeshTopologyQuads && sm.indexCount > 3))
            GetTriangles(triangles, s);
        sm.trianglesFirstByte = uint32_t(indices.size());
        sm.trianglesIndexCount = uint32_t(triangles.size());
        const size_t at = indices.size();
        indices.resize(at + triangles.size() * 2);
        uint16_t* out = reinterpret_cast<uint16_t*>(indices.data() + at);
        for (size_t i = 0; i < triangles.size(); ++i)
            out[i] = uint16_t(triangles[i]);
    }
}

void Mesh::UploadToDevice(GfxDevice& device)
{
    SharedMeshData* data = AcquireSharedMeshData();
    UnshareRenderingData();
    SharedMeshRenderingData& rd = *m_RenderingData;
    if (rd.m_Device == nullptr)
        rd.m_Device = &device;
    const int32_t usage = (m_StateFlags & kDynamic) != 0 ? 1 : 0;
    const int32_t label = (m_StateFlags & kBufferLabel) != 0 ? 1 : 0;
    const VertexData& vd = data->m_VertexData;
    if ((m_StateFlags & kVertexDataChanged) != 0)
    {
        ReleaseSkinBuffers();
        for (int s = 0; s < kMaxVertexStreams; ++s)
        {
            const StreamInfo& stream = vd.GetStream(s);
            if (stream.channelMask == 0 || vd.GetVertexCount() == 0 || vd.GetDataPtr() == nullptr)
            {
                rd.ReleaseVertexBuffer(s);
                continue;
            }
            if (rd.m_Streams[s].buffer == nullptr)
                rd.m_Streams[s].buffer = device.CreateVertexBuffer();
            if (rd.m_Streams[s].buffer == nullptr)
                continue;
            device.UpdateBuffer(rd.m_Streams[s].buffer, usage, label, size_t(stream.stride) * vd.GetVertexCount(),
                                vd.GetDataPtr() + stream.offset, 1);
            device.SetBufferName(rd.m_Streams[s].buffer, GetName());
            rd.m_Streams[s].stride = stream.stride;
        }
        rd.m_VertexFormat = GetMeshVertexFormatManager().GetMeshVertexFormat(vd.GetChannels());
    }
    if ((m_StateFlags & kIndicesChanged) != 0)
    {
        if (data->m_IndexBuffer.empty())
            rd.ReleaseIndexBuffer();
        else
        {
            rd.CreateIndexBuffer();
            bool quads = false, strips = false;
            for (const SubMesh& sm : data->m_SubMeshes)
            {
                quads |= sm.topology == kMeshTopologyQuads;
                strips |= sm.topology == kMeshTopologyTriangleStrip;
            }
            if (rd.m_IndexBuffer != nullptr)
            {
                if (quads || strips)
                {
                    std::vector<uint8_t> converted = data->m_IndexBuffer;
                    ConvertTopologyToTriangles(converted);
                    device.UpdateBuffer(rd.m_IndexBuffer, usage, label, converted.size(), converted.data(), 0);
                }
                else
                    device.UpdateBuffer(rd.m_IndexBuffer, usage, label, data->m_IndexBuffer.size(), data->m_IndexBuffer.data(), 1);
                device.SetBufferName(rd.m_IndexBuffer, GetName());
            }
        }
    }
    device.ReleaseSharedMeshData(data);
    m_StateFlags &= ~(kVertexDataChanged | kIndicesChanged);
    ReleaseSkinBuffers();
}

bool Mesh::PrepareDrawBuffers(GfxDevice& device, MeshBuffers& out, uint32_t wantedChannels, Mesh* additionalStreams, uint32_t flags)
{
    if ((m_IsReadable || m_KeepVertices) && (m_StateFlags & (kVertexDataChanged | kIndicesChanged)) != 0)
        UploadToDevice(device);
    const SharedMeshRenderingData& rd = *m_RenderingData;
    if (rd.m_VertexFormat == nullptr || GetVertexCount() == 0)
    {
        out.Reset();
        return false;
    }
    if (flags == 0)
    {
        out.indexBuffer = rd.m_IndexBuffer;
        out.streamCount = 0;
    }
    for (int s = 0; s < kMaxVertexStreams && out.streamCount < kMaxVertexStreams; ++s)
        if (rd.m_Streams[s].buffer != nullptr)
            out.streams[out.streamCount++] = rd.m_Streams[s];
    uint32_t available = GetAvailableChannels();
    MeshVertexFormat* second = nullptr;
    if (additionalStreams != nullptr && additionalStreams != this)
    {
        const int before = out.streamCount;
        const SharedMeshRenderingData& extra = *additionalStreams->m_RenderingData;
        for (int s = 0; s < kMaxVertexStreams && out.streamCount < kMaxVertexStreams; ++s)
            if (extra.m_Streams[s].buffer != nullptr)
                out.streams[out.streamCount++] = extra.m_Streams[s];
        if (out.streamCount > before && extra.m_VertexFormat != nullptr)
        {
            available |= additionalStreams->GetAvailableChannels();
            second = extra.m_VertexFormat;
        }
    }
    if ((flags & 1) == 0)
    {
        AddDefaultVertexStreams(device, out, GetVertexCount(), wantedChannels, available);
        out.declaration = rd.m_VertexFormat->GetVertexDeclaration(device, wantedChannels, second);
    }
    return out.indexBuffer != nullptr || out.streamCount != 0;
}

void Mesh::ConvertFormatsForDevice()
{
    const VertexData& vd = m_SharedData->m_VertexData;
    const bool halfSupported = GetGraphicsCaps().hasHalfVertexFormat;
    uint32_t redefine = 0;
    ChannelFormats formats;
    vd.GetChannelFormats(formats);
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& channel = vd.GetChannel(c);
        // Byte channels are read by every device of this system; half floats only where supported.
        if (channel.IsValid() && channel.format == kChannelFormatFloat16 && !halfSupported)
        {
            redefine |= 1u << c;
            formats[c] = {kChannelFormatFloat, uint8_t(c == kShaderChannelNormal ? 3 : channel.dimension)};
        }
    }
    if (redefine != 0)
        ResizeVertices(vd.GetVertexCount(), vd.GetChannelMask(), redefine, formats);
    SetColorsInDeviceOrder(true);
}

void Mesh::DiscardCPUData(bool discard)
{
    ClearSkinCaches();
    ConvertFormatsForDevice();
    if ((m_StateFlags & (kVertexDataChanged | kIndicesChanged)) != 0)
        if (GfxDevice* device = GetGfxDevice())
            UploadToDevice(*device);
    if (!discard || m_IsReadable || !m_SharedData->m_Skin.empty())
        return;
    UnshareMeshData();
    if (!m_KeepVertices)
    {
        // Channels and vertex count stay; only the block goes.
        VertexData& vd = m_SharedData->m_VertexData;
        VertexData kept;
        StreamMasks streams;
        ChannelFormats formats;
        vd.GetStreamMasks(streams);
        vd.GetChannelFormats(formats);
        kept.ComputeLayout(vd.GetVertexCount(), vd.GetChannelMask(), 0, streams, formats);
        vd.Swap(kept);
    }
    if (!m_KeepIndices)
        std::vector<uint8_t>().swap(m_SharedData->m_IndexBuffer);
}

const void* Mesh::GetBoneWeights(int bonesPerVertex)
{
    SharedMeshData& data = *m_SharedData;
    if (data.m_Skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
    case 4:
        return data.m_Skin.data();
    case 2:
        if (data.m_CachedSkin2.size() != data.m_Skin.size())
        {
            data.m_CachedSkin2.resize(data.m_Skin.size());
            for (size_t i = 0; i < data.m_Skin.size(); ++i)
            {
                const BoneInfluence& b = data.m_Skin[i];
                const float sum = b.weight[0] + b.weight[1];
                const float scale = sum > 0.0f ? 1.0f / sum : 0.0f;
                data.m_CachedSkin2[i] = {{b.weight[0] * scale, b.weight[1] * scale}, {b.boneIndex[0], b.boneIndex[1]}};
            }
        }
        return data.m_CachedSkin2.data();
    case 1:
        if (data.m_CachedSkin1.size() != data.m_Skin.size())
        {
            data.m_CachedSkin1.resize(data.m_Skin.size());
            for (size_t i = 0; i < data.m_Skin.size(); ++i)
                data.m_CachedSkin1[i] = data.m_Skin[i].boneIndex[0];
        }
        return data.m_CachedSkin1.data();
    default:
        return nullptr;
    }
}

VertexBuffer* Mesh::GetGPUSkinBoneBuffer(GfxDevice& device, int bonesPerVertex)
{
    const int slot = bonesPerVertex == 4 ? 0 : bonesPerVertex == 2 ? 1 : bonesPerVertex == 1 ? 2 : -1;
    if (slot < 0 || m_SharedData->m_Skin.empty())
        return nullptr;
    MeshBuffers buffers;
    if (!PrepareDrawBuffers(device, buffers, GetAvailableChannels()) || buffers.indexBuffer == nullptr)
        return nullptr;
    if (m_BoneWeightBuffers[slot] == nullptr)
    {
        static const uint32_t kBytes[3] = {32, 16, 4};
        VertexBuffer* buffer = device.CreateVertexBuffer();
        if (buffer == nullptr)
            return nullptr;
        device.UpdateBuffer(buffer, 0, 0, size_t(kBytes[slot]) * GetVertexCount(), GetBoneWeights(bonesPerVertex), 0);
        m_BoneWeightBuffers[slot] = buffer;
        if (m_RenderingData->m_Device == nullptr)
            m_RenderingData->m_Device = &device;
    }
    return m_BoneWeightBuffers[slot];
}

void Mesh::ReleaseSkinBuffers()
{
    for (VertexBuffer*& buffer : m_BoneWeightBuffers)
    {
        if (buffer != nullptr && m_RenderingData != nullptr)
            if (GfxDevice* device = m_RenderingData->GetDevice())
                device->DeleteBuffer(buffer);
        buffer = nullptr;
    }
}

bool Mesh::VerifyBoneIndices(uint32_t boneCount)
{
    if (m_MaxBoneIndex == -1)
    {
        int32_t largest = 0;
        for (const BoneInfluence& b : m_SharedData->m_Skin)
            for (int i = 0; i < 4; ++i)
            {
                if (b.boneIndex[i] < 0)
                {
                    largest = -2;
                    break;
                }
                largest = std::max(largest, b.boneIndex[i]);
            }
        m_MaxBoneIndex = largest;
    }
    return m_MaxBoneIndex >= 0 && uint32_t(m_MaxBoneIndex) < boneCount;
}

const std::vector<MinMaxAABB>& Mesh::GetCachedBoneBounds()
{
    const std::vector<Matrix4x4f>& poses = m_SharedData->m_BindPose;
    if (m_CachedBoneBounds.size() == poses.size() && !poses.empty())
        return m_CachedBoneBounds;
    m_CachedBoneBounds.clear();
    const std::vector<BoneInfluence>& skin = m_SharedData->m_Skin;
    if (skin.empty())
        return m_CachedBoneBounds;
    if (!VerifyBoneIndices(uint32_t(poses.size())))
    {
        ErrorStringObject("Bone influences index is not within the number of bones.", GetInstanceID());
        return m_CachedBoneBounds;
    }
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<MinMaxAABB> bounds(poses.size(), MinMaxAABB(Vector3f(inf, inf, inf), Vector3f(-inf, -inf, -inf)));
    const VertexData& vd = m_SharedData->m_VertexData;
    StrideIterator<Vector3f> positions = vd.GetChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    const uint32_t n = std::min<uint32_t>(vd.GetVertexCount(), uint32_t(skin.size()));
    std::vector<Vector3f> lo, hi;
    if (!positions.IsNull())
    {
        lo.resize(n);
        hi.resize(n);
        for (uint32_t v = 0; v < n; ++v)
            lo[v] = hi[v] = positions[v];
        for (const BlendShapeVertex& b : m_Shapes.vertices)
            if (b.index < n)
            {
                const Vector3f p = positions[b.index] + b.vertex;
                for (int k = 0; k < 3; ++k)
                {
                    lo[b.index][k] = std::min(lo[b.index][k], p[k]);
                    hi[b.index][k] = std::max(hi[b.index][k], p[k]);
                }
            }
    }
    for (uint32_t v = 0; v < lo.size(); ++v)
        for (int i = 0; i < 4; ++i)
        {
            if (!(skin[v].weight[i] > 0.0f))
                continue;
            MinMaxAABB& box = bounds[size_t(skin[v].boneIndex[i])];
            const Matrix4x4f& pose = poses[size_t(skin[v].boneIndex[i])];
            for (const Vector3f& corner : {lo[v], hi[v]})
            {
                const Vector3f p = pose.MultiplyPoint3(corner);
                for (int k = 0; k < 3; ++k)
                {
                    box.m_Min[k] = std::min(box.m_Min[k], p[k]);
                    box.m_Max[k] = std::max(box.m_Max[k], p[k]);
                }
            }
        }
    m_CachedBoneBounds.swap(bounds);
    return m_CachedBoneBounds;
}
