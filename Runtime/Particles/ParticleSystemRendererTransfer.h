// The stored form of ParticleSystemRenderer, one body for every transfer backend: the Renderer
// fields, then the drawing settings and the four meshes.
#pragma once
#include "Runtime/Graphics/Renderers/RendererTransfer.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

template<class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_SortMode, "m_SortMode");
    transfer.Transfer(m_MinParticleSize, "m_MinParticleSize");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_NormalDirection, "m_NormalDirection");
    transfer.Transfer(m_RenderAlignment, "m_RenderAlignment");
    transfer.Transfer(m_Pivot, "m_Pivot", TransferMetaFlags(0x200000));
    TransferStoredReference<StoredMesh>(m_Meshes[0], "m_Mesh", transfer);
    TransferStoredReference<StoredMesh>(m_Meshes[1], "m_Mesh1", transfer);
    TransferStoredReference<StoredMesh>(m_Meshes[2], "m_Mesh2", transfer);
    TransferStoredReference<StoredMesh>(m_Meshes[3], "m_Mesh3", transfer);
}
