#include "Runtime/Particles/ParticleSystemRenderer.h"
#include <algorithm>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Misc/TriangleStrips.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleSystem.h"

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererType, label, mode)
{
    for (ListNode<Object>& node : m_MeshUserNodes)
        node.owner = this;
    // Not drawn until a ParticleSystem is found beside it.
    m_IsRenderable = 0;
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
    UnlinkMeshUsers();
}

void ParticleSystemRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnDidModifyMeshDelete, &MemberMessageHandler<ParticleSystemRenderer, &ParticleSystemRenderer::OnMeshDeleted>,
                           kClassID_Mesh);
    GetEngineEventCallbacks().rendererTypeDraw[kRendererType].Register(&PrepareParticleRenderers);
}

void ParticleSystemRenderer::CleanupClass() { GetEngineEventCallbacks().rendererTypeDraw[kRendererType].Unregister(&PrepareParticleRenderers); }

void ParticleSystemRenderer::UnlinkMeshUsers()
{
    for (ListNode<Object>& node : m_MeshUserNodes)
        node.Unlink();
}

void ParticleSystemRenderer::CleanupBeforeDelete()
{
    UnlinkMeshUsers();
    Super::CleanupBeforeDelete();
}

void ParticleSystemRenderer::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    UpdateCachedMeshes();
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    m_MinParticleSize = m_MinParticleSize > 0.0f ? m_MinParticleSize : 0.0f;
    if (!(m_MinParticleSize < m_MaxParticleSize))
        m_MaxParticleSize = m_MinParticleSize;
    // NaN becomes 0 too: clamp does not order it.
    m_NormalDirection = m_NormalDirection >= 0.0f ? std::min(m_NormalDirection, 1.0f) : 0.0f;
}

void ParticleSystemRenderer::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_RenderMode = uint16_t(ParticleSystemRenderMode::Billboard);
    m_SortMode = uint16_t(ParticleSystemSortMode::None);
    m_MinParticleSize = 0.0f;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    m_RenderAlignment = int32_t(ParticleRenderAlignment::View);
    m_Pivot = Vector3f(0.0f, 0.0f, 0.0f);
    for (InstanceID& mesh : m_Meshes)
        mesh = 0;
    m_MeshBoundsRadius = 0.0f;
    m_ParticleBounds = AABB::zero;
}

bool ParticleSystemRenderer::IsMeshUser(const Mesh& mesh) const
{
    for (int i = 0; i < kMaxMeshes; ++i)
        if (m_CachedMeshes[i] == &mesh && m_MeshUserNodes[i].IsLinked())
            return true;
    return false;
}

void ParticleSystemRenderer::UpdateCachedMeshes()
{
    m_MeshBoundsRadius = 0.0f;
    int next = 0;
    for (int j = 0; j < kMaxMeshes; ++j)
    {
        m_CachedMeshes[j] = nullptr;
        m_MeshUserNodes[j].Unlink();
    }
    for (int j = 0; j < kMaxMeshes; ++j)
    {
        Mesh* mesh = PPtr<Mesh>(m_Meshes[j]).Get();
        if (mesh == nullptr)
            continue;
        if (mesh->GetSubMeshCount() != 1)
        {
            m_MeshTriangles[j].resize_uninitialized(0);
            continue;
        }
        dynamic_array<uint16_t>& triangles = m_MeshTriangles[next];
        triangles.resize_uninitialized(0);
        // The stored sub-mesh as it is: only lists and strips give triangles.
        const SharedMeshData& shared = mesh->GetSharedData();
        const SubMesh& subMesh = shared.m_SubMeshes[0];
        const uint16_t* indices = shared.GetIndices();
        const uint32_t available = shared.GetIndexCount();
        const uint32_t first = subMesh.firstByte / 2;
        // Indices the sub-mesh claims beyond the index buffer are not read.
        const uint32_t count = first <= available ? std::min(subMesh.indexCount, available - first) : 0;
        if (indices != nullptr && subMesh.topology == kMeshTopologyTriangles)
            triangles.assign(indices + first, indices + first + count);
        else if (indices != nullptr && subMesh.topology == kMeshTopologyTriangleStrip)
        {
            triangles.resize_uninitialized(CountStripTriangles(indices + first, count) * 3);
            StripToTriangleList(indices + first, count, triangles.data());
        }
        // The renderer stands once in the user list of a mesh named twice.
        if (!IsMeshUser(*mesh))
            mesh->AddObjectUser(m_MeshUserNodes[next]);
        m_CachedMeshes[next] = mesh;
        m_MeshBoundsRadius = std::max(m_MeshBoundsRadius, Magnitude(mesh->GetBounds().m_Extent));
        ++next;
    }
}

void ParticleSystemRenderer::OnMeshDeleted(MessageData& data)
{
    const Mesh* mesh = data.GetObject<Mesh>();
    for (int i = 0; i < kMaxMeshes; ++i)
        if (m_CachedMeshes[i] != nullptr && m_CachedMeshes[i] == mesh)
        {
            m_CachedMeshes[i] = nullptr;
            m_MeshUserNodes[i].Unlink();
        }
}

ParticleSystem* ParticleSystemRenderer::GetParticleSystem() const
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    Component* component = gameObject->FindComponentByClassID(kClassID_ParticleSystem);
    return component != nullptr ? static_cast<ParticleSystem*>(component) : nullptr;
}

void ParticleSystemRenderer::UpdateSceneRegistration()
{
    if (GetParticleSystem() != nullptr)
    {
        m_IsRenderable = 1;
        SetBoundsDirty();
    }
    else
    {
        m_IsRenderable = 0;
        SetPendingRegistration(false);
    }
    Super::UpdateSceneRegistration();
}

void ParticleSystemRenderer::RendererBecameVisible()
{
    Super::RendererBecameVisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->BecameVisible();
}

void ParticleSystemRenderer::RendererBecameInvisible()
{
    Super::RendererBecameInvisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->BecameInvisible();
}

void ParticleSystemRenderer::GetLocalAABB(AABB& out) const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetTransformPtr() : nullptr;
    if (transform == nullptr)
    {
        out = m_ParticleBounds;
        return;
    }
    TransformAABBSlow(m_ParticleBounds, transform->GetWorldToLocalMatrix(), out);
}

void ParticleSystemRenderer::UpdateLocalAABB() { GetLocalAABB(m_TransformInfo.localAABB); }

void ParticleSystemRenderer::UpdateTransformInfo()
{
    if (m_TransformDirty)
        UpdateWorldMatrix();
    if (m_BoundsDirty)
        UpdateLocalAABB();
    // The world bounds are the system's own, not the local bounds carried back out.
    m_TransformInfo.worldAABB = m_ParticleBounds;
}

void ParticleSystemRenderer::SetWorldBounds(const AABB& bounds)
{
    m_ParticleBounds = bounds;
    SetPendingRegistration(true);
}
