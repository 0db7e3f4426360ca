// MeshCollider (class 64): the collider whose geometry is a Mesh, as a kit convex mesh (m_Convex)
// or triangle mesh. It uses the mesh's shared cooked data scaled by the kit's mesh scale, or data
// cooked for this collider alone with the transform's scale baked in when that scale skews or
// mirrors; refuses the concave uses the kit cannot simulate (trigger, non-kinematic rigid body)
// with a message the manager reports at its next fixed step; and follows the mesh's change and
// deletion notices.
#pragma once
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Objects/Managers/StoredReference.h"
#include "Runtime/Objects/Transform/TransformTransfer.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"

class Mesh;

class MeshCollider : public Collider
{
    VEXEL_DECLARE_OBJECT_CLASS(MeshCollider, Collider, false)
public:
    enum { kClassVersion = 2 };

    MeshCollider(MemoryLabel label, ObjectCreationMode mode);
    ~MeshCollider() override;
    static void InitializeClass();

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void SetDefaultValues() override;

    void SetIsTrigger(bool trigger) override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(int mask) override;

    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    InstanceID GetSharedMesh() const { return m_Mesh; }
    Mesh* GetSharedMeshPtr() const;
    void SetSharedMesh(InstanceID mesh);
    // Whether the shape's kit mesh is the mesh's shared cooked data.
    bool UsesSharedData() const { return m_UsesSharedData; }
    // The kit mesh (ConvexMesh or TriangleMesh) and the kit scale for the current mesh and
    // transform; false, with nothing prepared, when there is no usable mesh.
    bool PrepareMeshData(void*& kitMesh, Vector3f& kitScale);
    // Whether the transform's scale skews or mirrors the mesh, which the kit's scale cannot express.
    static bool NeedsOwnCooking(int scaleType, const Matrix3x3f& scale);
    void CreateMeshShape(void* kitMesh, Rigidbody* ignoreRigidbody, const Vector3f& kitScale);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void OnDidModifyMesh(MessageData& data);
    void OnDidModifyMeshDelete(MessageData& data);
    void LeaveLists();

    bool m_Convex;
    bool m_UsesSharedData;
    InstanceID m_Mesh;
    InstanceID m_BuiltMesh;
    ListNode<Object> m_MeshUserNode;
    PendingColliderMessage m_PendingMessage;
    bool m_Rebuild;
};

template<class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    TransferStoredReference<StoredMesh>(m_Mesh, "m_Mesh", transfer);
}
