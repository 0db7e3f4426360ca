// ParticleSystemRenderer (class 199, renderer type 8): draws the particles of the ParticleSystem
// beside it. It holds the drawing settings, a render-ready copy of up to four meshes, the world
// bounds the system hands it, and the geometry record of the camera it was last prepared for
// (ParticleGeometry.h builds that geometry and draws it).
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class Mesh;
class ParticleSystem;
struct MessageData;

enum class ParticleSystemRenderMode : uint16_t
{
    Billboard = 0,
    Stretch = 1,
    HorizontalBillboard = 2,
    VerticalBillboard = 3,
    Mesh = 4
};

enum class ParticleSystemSortMode : uint16_t
{
    None = 0,
    Distance = 1,
    OldestInFront = 2,
    YoungestInFront = 3
};

enum class ParticleRenderAlignment : int32_t
{
    View = 0,
    World = 1,
    Local = 2
};

// The per-camera geometry of one renderer: where its vertices lie in the frame's dynamic buffer
// and which camera they were built for.
struct ParticleGeometryRecord
{
    DynamicVBOChunkHandle chunk;
    uint32_t vertexOffset = 0;
    uint32_t indexOffset = 0;
    uint32_t particleCount = 0;
    Matrix4x4f drawMatrix;
    // The reuse key: the camera's world-to-clip matrix and culling mask.
    float worldToClip[16] = {};
    uint32_t cullingMask = 0;
};

class ParticleSystemRenderer : public Renderer
{
    VEXEL_DECLARE_OBJECT_CLASS(ParticleSystemRenderer, Renderer, false)
public:
    enum : uint8_t { kRendererType = 8 };
    enum { kMaxMeshes = 4 };

    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    // The geometry preparation of renderer type 8 and the mesh-deletion message.
    static void InitializeClass();
    static void CleanupClass();

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    // Clamps the size limits and the normal direction.
    void CheckConsistency() override;
    void SetDefaultValues() override;

    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    // Renderable only with a ParticleSystem beside it.
    void UpdateSceneRegistration() override;

    // BaseRenderer drawing (ParticleGeometry.cpp).
    void Render(int32_t subSet, const ChannelAssigns& channels) override;
    bool CanRenderMultiple() const override { return true; }
    void RenderMultiple(const BatchDesc& batch, const ChannelAssigns& channels) override;
    float GetSortingFudge() const override { return m_SortingFudge; }

    using BaseRenderer::GetLocalAABB;
    using BaseRenderer::GetWorldAABB;
    // The particle bounds, in world space and in the transform's frame.
    void GetWorldAABB(AABB& out) const { out = m_ParticleBounds; }
    void GetLocalAABB(AABB& out) const;

    // From the particle system: its world bounds; the scene registration is updated.
    void SetWorldBounds(const AABB& bounds);

    // Rebuilds the mesh cache from m_Mesh .. m_Mesh3: usable meshes packed in field order.
    void UpdateCachedMeshes();
    void OnMeshDeleted(MessageData& data);

    // The ParticleSystem of the game object, or null.
    ParticleSystem* GetParticleSystem() const;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    ParticleSystemRenderMode GetRenderMode() const { return ParticleSystemRenderMode(m_RenderMode); }
    ParticleSystemSortMode GetSortMode() const { return ParticleSystemSortMode(m_SortMode); }
    void SetRenderMode(ParticleSystemRenderMode mode) { m_RenderMode = uint16_t(mode); }
    void SetSortMode(ParticleSystemSortMode mode) { m_SortMode = uint16_t(mode); }
    void SetMesh(int index, InstanceID mesh) { m_Meshes[index] = mesh; }
    Mesh* GetCachedMesh(int index) const { return m_CachedMeshes[index]; }
    const dynamic_array<uint16_t>& GetMeshTriangles(int index) const { return m_MeshTriangles[index]; }
    float GetMeshBoundsRadius() const { return m_MeshBoundsRadius; }
    bool IsMeshUser(const Mesh& mesh) const;

    ParticleGeometryRecord& GetGeometry() { return m_Geometry; }
    const ParticleGeometryRecord& GetGeometry() const { return m_Geometry; }

    // Serialized settings, in stored order.
    uint16_t m_RenderMode = 0;
    uint16_t m_SortMode = 0;
    float m_MinParticleSize = 0.0f;
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;
    int32_t m_RenderAlignment = 0;
    Vector3f m_Pivot = Vector3f(0.0f, 0.0f, 0.0f);
    InstanceID m_Meshes[kMaxMeshes] = {};

private:
    void UnlinkMeshUsers();

    float m_MeshBoundsRadius = 0.0f;
    Mesh* m_CachedMeshes[kMaxMeshes] = {};
    ListNode<Object> m_MeshUserNodes[kMaxMeshes];
    dynamic_array<uint16_t> m_MeshTriangles[kMaxMeshes];
    AABB m_ParticleBounds = AABB::zero;
    ParticleGeometryRecord m_Geometry;
};
