// The serialized forms of the renderer classes, shared by every transfer backend: the Renderer
// fields every renderer stores, MeshFilter's mesh, MeshRenderer's additional vertex streams, and
// the line and trail renderers' points, widths and colours, and the skinned mesh renderer's mesh,
// bones, blend-shape weights and bounds.
#pragma once
#include "Runtime/Graphics/Renderers/LineRenderer.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Renderers/TrailRenderer.h"
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"
#include "Runtime/Objects/Managers/StoredReference.h"

namespace renderer_transfer
{
    constexpr TransferMetaFlags kHidden = kTransferMetaHidden;
    constexpr TransferMetaFlags kAlign = kTransferMetaAlignBytes;
    // Lightmap fields: hidden and not animated.
    constexpr TransferMetaFlags kLightmapField = TransferMetaFlags(0x800001);
    constexpr TransferMetaFlags kMeshField = TransferMetaFlags(0x800);
    // The line and trail renderers' shape fields carry the same flag as the mesh reference.
    constexpr TransferMetaFlags kStripField = TransferMetaFlags(0x800);

    // A one-byte flag stored as "bool"; a read that fails leaves it as it was.
    template<class TransferFunction>
    void TransferFlag(uint8_t& flag, const char* name, TransferFunction& transfer, TransferMetaFlags metaFlags)
    {
        bool value = flag != 0;
        transfer.Transfer(value, name, metaFlags);
        if constexpr (TransferFunction::IsReading())
            if (!SceneGraphTransfer::ReadFailed(transfer))
                flag = value ? 1 : 0;
    }
}

template<class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    using namespace renderer_transfer;
    Super::Transfer(transfer);
    TransferFlag(m_Enabled, "m_Enabled", transfer, kHidden | kAlign);
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    TransferFlag(m_ReceiveShadows, "m_ReceiveShadows", transfer, kAlign);
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", kLightmapField);
    transfer.Transfer(m_LightmapIndexDynamic, "m_LightmapIndexDynamic", kLightmapField);
    transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset", kLightmapField | kTransferMetaFlowMappingStyle);
    transfer.Transfer(m_LightmapTilingOffsetDynamic, "m_LightmapTilingOffsetDynamic", kLightmapField | kTransferMetaFlowMappingStyle);
    TransferStoredReferenceArray<StoredMaterial>(m_Materials, "m_Materials", transfer);
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", kHidden);
    TransferStoredReference<StoredTransform>(m_StaticBatchRoot, "m_StaticBatchRoot", transfer, kHidden);
    // Only blend-probe use is stored: the bool reads back as usage 1 or 0.
    uint8_t useLightProbes = m_LightProbeUsage == kLightProbeUsageBlendProbes ? 1 : 0;
    TransferFlag(useLightProbes, "m_UseLightProbes", transfer, kAlign);
    if constexpr (TransferFunction::IsReading())
        m_LightProbeUsage = useLightProbes != 0 ? kLightProbeUsageBlendProbes : kLightProbeUsageOff;
    transfer.Transfer(m_ReflectionProbeUsage, "m_ReflectionProbeUsage");
    TransferStoredReference<StoredTransform>(m_ProbeAnchor, "m_ProbeAnchor", transfer, kAlign);
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kHidden);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kHidden | kAlign);
}

template<class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferStoredReference<StoredMesh>(m_Mesh, "m_Mesh", transfer, renderer_transfer::kMeshField);
}

template<class TransferFunction>
void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferStoredReference<StoredMesh>(m_AdditionalVertexStreams, "m_AdditionalVertexStreams", transfer, renderer_transfer::kHidden);
}

template<class TransferFunction>
void LineRenderer::Transfer(TransferFunction& transfer)
{
    using namespace renderer_transfer;
    Super::Transfer(transfer);
    transfer.Transfer(m_Positions, "m_Positions", kStripField);
    transfer.Transfer(m_Parameters, "m_Parameters", kStripField);
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
}

template<class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer)
{
    using namespace renderer_transfer;
    Super::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time", kStripField);
    transfer.Transfer(m_Parameters.startWidth, "m_StartWidth", kStripField);
    transfer.Transfer(m_Parameters.endWidth, "m_EndWidth", kStripField);
    transfer.Transfer(m_Colors, "m_Colors", kStripField);
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    transfer.Transfer(m_Autodestruct, "m_Autodestruct");
    // A trail that does not destroy its object starts unshown after every load.
    if constexpr (TransferFunction::IsReading())
        if (!m_Autodestruct)
            m_Shown = false;
}

template<class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    using namespace renderer_transfer;
    transfer.SetVersion(2);
    Super::Transfer(transfer);
    transfer.Transfer(m_Quality, "m_Quality", kMeshField);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", kMeshField | kAlign);
    TransferStoredReference<StoredMesh>(m_Mesh, "m_Mesh", transfer);
    TransferStoredReferenceArray<StoredTransform>(m_Bones, "m_Bones", transfer, kHidden | kAlign);
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    TransferStoredReference<StoredTransform>(m_RootBone, "m_RootBone", transfer);
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", kHidden | kAlign);
}
