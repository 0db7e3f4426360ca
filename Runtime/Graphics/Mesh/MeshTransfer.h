// The serialized form of Mesh and its nested records, shared by every transfer backend. Readers
// fill a fresh copy of the mesh's data and keep it only when it holds together, so a malformed
// record leaves the mesh as it was.
#pragma once
#include <algorithm>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/BaseClasses/TransferSource.h"

template<class TransferFunction>
void SubMesh::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(firstByte, "firstByte");
    transfer.Transfer(indexCount, "indexCount");
    transfer.Transfer(topology, "topology");
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(localAABB, "localAABB");
    if constexpr (TransferFunction::IsReading())
        if (transfer.IsOldVersion(1))
        {
            uint32_t isTriStrip = 0;
            transfer.Transfer(isTriStrip, "isTriStrip");
            topology = isTriStrip != 0 ? kMeshTopologyTriangleStrip : kMeshTopologyTriangles;
        }
}

template<class TransferFunction>
void BoneInfluence::Transfer(TransferFunction& transfer)
{
    static const char* const kWeights[4] = {"weight[0]", "weight[1]", "weight[2]", "weight[3]"};
    static const char* const kBones[4] = {"boneIndex[0]", "boneIndex[1]", "boneIndex[2]", "boneIndex[3]"};
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(weight[i], kWeights[i]);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(boneIndex[i], kBones[i]);
}

template<class TransferFunction>
void BlendShapeVertex::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(vertex, "vertex", TransferFunction::kMetaFlowMappingStyle);
    transfer.Transfer(normal, "normal", TransferFunction::kMetaFlowMappingStyle);
    transfer.Transfer(tangent, "tangent", TransferFunction::kMetaFlowMappingStyle);
    transfer.Transfer(index, "index");
}

template<class TransferFunction>
void MeshBlendShape::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(hasNormals, "hasNormals");
    transfer.Transfer(hasTangents, "hasTangents", kTransferMetaAlignBytes);
}

template<class TransferFunction>
void MeshBlendShapeChannel::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name", kTransferMetaAlignBytes);
    transfer.Transfer(nameHash, "nameHash");
    transfer.Transfer(frameIndex, "frameIndex");
    transfer.Transfer(frameCount, "frameCount");
}

template<class TransferFunction>
void BlendShapeData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(vertices, "vertices");
    transfer.Transfer(shapes, "shapes");
    transfer.Transfer(channels, "channels");
    transfer.Transfer(fullWeights, "fullWeights");
}

// Reads the arrays of a mesh stored before vertex data had channels (version 5 and older).
template<class TransferFunction>
void TransferLegacyVertexArrays(TransferFunction& transfer, VertexData& vd)
{
    std::vector<Vector3f> vertices, normals;
    std::vector<Vector2f> uv0, uv1;
    std::vector<Vector4f> tangents;
    std::vector<ColorRGBA32> colors;
    transfer.Transfer(vertices, "m_Vertices", kTransferMetaHidden);
    transfer.Transfer(uv0, "m_UV", kTransferMetaHidden);
    transfer.Transfer(uv1, "m_UV1", kTransferMetaHidden);
    transfer.Transfer(tangents, "m_Tangents", kTransferMetaHidden);
    transfer.Transfer(normals, "m_Normals", kTransferMetaHidden);
    transfer.Transfer(colors, "m_Colors", kTransferMetaHidden);
    uint32_t mask = 0;
    mask |= vertices.empty() ? 0 : 1u << kShaderChannelVertex;
    mask |= normals.empty() ? 0 : 1u << kShaderChannelNormal;
    mask |= colors.empty() ? 0 : 1u << kShaderChannelColor;
    mask |= uv0.empty() ? 0 : 1u << kShaderChannelTexCoord0;
    mask |= uv1.empty() ? 0 : 1u << kShaderChannelTexCoord1;
    mask |= tangents.empty() ? 0 : 1u << kShaderChannelTangent;
    const uint32_t count = uint32_t(std::min<size_t>(vertices.size(), Mesh::kMaxVertexCount + 1u));
    if (count != vd.GetVertexCount() || mask != vd.GetChannelMask())
        vd.Resize(count, mask & ~vd.GetChannelMask(), vd.GetChannelMask() & ~mask, kDefaultStreamMasks, kDefaultChannelFormats);
    auto copy = [&](ShaderChannel channel, const void* source, size_t size, uint8_t format, uint8_t dimension) {
        if (size == 0 || vd.GetDataPtr() == nullptr)
            return;
        VertexData view;
        view.InitExternal(const_cast<void*>(source), uint32_t(std::min<size_t>(size, count)), channel, format, dimension);
        CopyChannels(view.GetVertexCount(), 1u << channel, view, vd);
    };
    copy(kShaderChannelVertex, vertices.data(), vertices.size(), kChannelFormatFloat, 3);
    copy(kShaderChannelNormal, normals.data(), normals.size(), kChannelFormatFloat, 3);
    copy(kShaderChannelColor, colors.data(), colors.size(), kChannelFormatColor, 4);
    copy(kShaderChannelTexCoord0, uv0.data(), uv0.size(), kChannelFormatFloat, 2);
    copy(kShaderChannelTexCoord1, uv1.data(), uv1.size(), kChannelFormatFloat, 2);
    copy(kShaderChannelTangent, tangents.data(), tangents.size(), kChannelFormatFloat, 4);
}

template<class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(8);
    // The mesh holds no object references.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    constexpr bool kReading = TransferFunction::IsReading();
    UnshareMeshData();
    const bool deviceOrder = (m_StateFlags & kColorsInDeviceOrder) != 0;
    SetColorsInDeviceOrder(false);

    // Readers fill a copy (fields the stored tree lacks keep their current values).
    SharedMeshData* target = kReading ? VEXEL_NEW(SharedMeshData, kMemVertexData, *m_SharedData) : m_SharedData;
    BlendShapeData shapes = m_Shapes;
    std::vector<uint32_t> boneNameHashes = m_BoneNameHashes;
    uint32_t rootBoneNameHash = m_RootBoneNameHash;
    uint8_t compression = m_MeshCompression;
    bool readable = m_IsReadable, keepVertices = m_KeepVertices, keepIndices = m_KeepIndices;
    AABB localAABB = m_LocalAABB;
    int32_t usageFlags = m_MeshUsageFlags;

    transfer.Transfer(target->m_SubMeshes, "m_SubMeshes", kTransferMetaHidden);
    transfer.Transfer(shapes, "m_Shapes", kTransferMetaHidden);
    transfer.Transfer(target->m_BindPose, "m_BindPose", kTransferMetaHidden);
    transfer.Transfer(boneNameHashes, "m_BoneNameHashes", kTransferMetaHidden);
    transfer.Transfer(rootBoneNameHash, "m_RootBoneNameHash", kTransferMetaHidden);
    transfer.Transfer(compression, "m_MeshCompression", kTransferMetaHidden);
    transfer.Transfer(readable, "m_IsReadable", kTransferMetaHidden);
    transfer.Transfer(keepVertices, "m_KeepVertices", kTransferMetaHidden);
    transfer.Transfer(keepIndices, "m_KeepIndices", kTransferMetaHidden | kTransferMetaAlignBytes);

    const bool compressedPath = compression != 0 && !transfer.IsCloningObject();
    std::vector<uint8_t> emptyIndices;
    std::vector<BoneInfluence> emptySkin;
    VertexData emptyVertexData;
    std::vector<uint8_t>& indexBuffer = compressedPath ? emptyIndices : target->m_IndexBuffer;
    std::vector<BoneInfluence>& skin = compressedPath ? emptySkin : target->m_Skin;
    VertexData& vertexData = compressedPath ? emptyVertexData : target->m_VertexData;
    transfer.Transfer(indexBuffer, "m_IndexBuffer", kTransferMetaHidden | kTransferMetaAlignBytes);
    if (kReading && transfer.ConvertEndianess() && !compressedPath)
        for (size_t i = 0; i + 1 < indexBuffer.size(); i += 2)
            std::swap(indexBuffer[i], indexBuffer[i + 1]);
    transfer.Transfer(skin, "m_Skin", kTransferMetaHidden);
    bool vertexDataFailed = false;
    if (kReading && transfer.IsVersionSmallerOrEqual(5))
    {
        if (!compressedPath)
            TransferLegacyVertexArrays(transfer, vertexData);
    }
    else
    {
        transfer.Transfer(vertexData, "m_VertexData", kTransferMetaHidden | kTransferMetaAlignBytes);
        vertexDataFailed = kReading && vertexData.ReadFailed();
        if (kReading && transfer.ConvertEndianess() && !compressedPath)
            vertexData.SwapEndianness();
    }
    transfer.Align();

    CompressedMesh compressed;
    if constexpr (TransferFunction::IsWriting())
        if (compressedPath && compression < 4)
            compressed.Encode(*this, kMeshCompressionBits[compression]);
    transfer.Transfer(compressed, "m_CompressedMesh", kTransferMetaHidden);
    const bool compressedStored = TransferReadLastField(transfer);

    transfer.Transfer(localAABB, "m_LocalAABB", kTransferMetaHidden);
    transfer.Transfer(usageFlags, "m_MeshUsageFlags", kTransferMetaHidden);
    // Baked collision shapes are written empty; read ones become the physics module's shapes
    // (dropped without the module, or when it cannot read them).
    std::vector<uint8_t> bakedConvex, bakedTriangles;
    transfer.Transfer(bakedConvex, "m_BakedConvexCollisionMesh", kTransferMetaHidden | kTransferMetaAlignBytes);
    transfer.Transfer(bakedTriangles, "m_BakedTriangleCollisionMesh", kTransferMetaHidden | kTransferMetaAlignBytes);

    if constexpr (kReading)
    {
        const uint8_t savedFlags = m_StateFlags;
        std::swap(m_SharedData, target);
        const std::string source = TransferSourceForLog(transfer);
        const bool outOfBounds = TransferIsOutOfBounds(transfer);
        bool ok = !vertexDataFailed && !outOfBounds;
        if (!ok)
            ReportCorruptMesh(GetName(), source.c_str(), outOfBounds ? "its stored data runs past its bytes" : "its vertex data does not describe its bytes");
        if (ok && compressedPath && compressedStored)
            ok = compressed.DecodeInto(*this, source.c_str());
        if (ok)
            ok = ValidateLoadedData(*m_SharedData, GetName(), source.c_str());
        if (!ok)
        {
            // The mesh keeps what it had.
            std::swap(m_SharedData, target);
            m_StateFlags = savedFlags;
            target->Release();
            SetColorsInDeviceOrder(deviceOrder);
            return;
        }
        target->Release();
        m_Shapes = std::move(shapes);
        m_BoneNameHashes.swap(boneNameHashes);
        m_RootBoneNameHash = rootBoneNameHash;
        m_MeshCompression = compression;
        m_IsReadable = readable;
        m_KeepVertices = keepVertices;
        m_KeepIndices = keepIndices;
        m_LocalAABB = localAABB;
        m_MeshUsageFlags = usageFlags;
        AdoptBakedCollisionMeshes(bakedConvex, bakedTriangles);
        ClearSkinCaches();
        m_StateFlags |= kVertexDataChanged | kIndicesChanged;
    }
    if (deviceOrder)
        SetColorsInDeviceOrder(true);
}
