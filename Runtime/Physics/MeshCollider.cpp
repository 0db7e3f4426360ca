#include "Runtime/Physics/MeshCollider.h"
#include <cmath>
#include "Platform/PhysicsKit/Meshes.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/CollisionMeshCooking.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
const char* const kConcaveTriggerError = "Triggers on concave MeshColliders are not supported";
const char* const kNonKinematicMessage =
    "Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Vexel 5.\n"
    "If you want to use a non-convex mesh either make the Rigidbody kinematic or remove the Rigidbody component.";
const char* const kTriggerMessage =
    "Non-convex MeshCollider cannot be used as a trigger in Vexel 5.\n"
    "If you want to use this mesh as a trigger you have to make the MeshCollider convex.";

// The kit mesh a shape's geometry holds, and whether it is the convex kind.
void* KitMeshOf(const PhysicsKit::Shape& shape, bool& convex)
{
    const PhysicsKit::Geometry& g = shape.getGeometry();
    convex = g.type == PhysicsKit::kGeometryConvexMesh;
    return convex ? static_cast<void*>(g.convexMesh) : static_cast<void*>(g.triangleMesh);
}

PhysicsKit::Geometry MeshGeometry(bool convex, void* kitMesh, const Vector3f& scale)
{
    PhysicsKit::MeshScale meshScale;
    meshScale.scale = ToKit(scale);
    if (convex)
        return PhysicsKit::Geometry::Convex(*static_cast<PhysicsKit::ConvexMesh*>(kitMesh), meshScale);
    return PhysicsKit::Geometry::Triangles(*static_cast<PhysicsKit::TriangleMesh*>(kitMesh), meshScale);
}
} // namespace

MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Convex(false), m_UsesSharedData(false), m_Mesh(0), m_BuiltMesh(0), m_Rebuild(true)
{
    m_MeshUserNode.owner = this;
    m_PendingMessage.link.owner = &m_PendingMessage;
    m_PendingMessage.collider = this;
}

MeshCollider::~MeshCollider()
{
    Cleanup();
    LeaveLists();
}

void MeshCollider::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnDidModifyMesh, &MemberMessageHandler<MeshCollider, &MeshCollider::OnDidModifyMesh>, 0);
    RegisterMessageHandler(kClassID, kMsgOnDidModifyMeshDelete, &MemberMessageHandler<MeshCollider, &MeshCollider::OnDidModifyMeshDelete>, 0);
}

void MeshCollider::LeaveLists()
{
    m_MeshUserNode.Unlink();
    m_PendingMessage.link.Unlink();
}

void MeshCollider::CleanupBeforeDelete()
{
    LeaveLists();
    Super::CleanupBeforeDelete();
}

Mesh* MeshCollider::GetSharedMeshPtr() const { return m_Mesh != 0 ? dynamic_pptr_cast<Mesh>(IDToPointer(m_Mesh)) : nullptr; }

void MeshCollider::OnDidModifyMesh(MessageData&) { m_Rebuild = true; }
void MeshCollider::OnDidModifyMeshDelete(MessageData&) { Cleanup(); }

bool MeshCollider::NeedsOwnCooking(int scaleType, const Matrix3x3f& scale)
{
    if ((scaleType & kNonUniformScaleTransform) == 0)
        return false;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const float value = scale.Get(row, column);
            if (row != column ? std::fabs(value) > 0.01f : value < 0)
                return true;
        }
    return false;
}

bool MeshCollider::PrepareMeshData(void*& kitMesh, Vector3f& kitScale)
{
    kitMesh = nullptr;
    Mesh* mesh = GetSharedMeshPtr();
    if (mesh == nullptr || mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0 || m_GameObject == nullptr)
        return false;
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return false;
    const Transform& transform = m_GameObject->GetTransform();
    Vector3f position;
    Quaternionf rotation;
    const int scaleType = transform.GetPositionRotationAndScaleType(position, rotation);
    Matrix3x3f scale;
    scale.SetIdentity();
    if (scaleType != kNoScaleTransform)
        scale = transform.GetWorldScaleMatrix3x3();
    const IPhysics::CookedShapeKind kind = m_Convex ? IPhysics::kConvexShape : IPhysics::kTriangleMeshShape;
    if (NeedsOwnCooking(scaleType, scale) || mesh->GetCollisionData().IsChanged())
    {
        if (!mesh->GetIsReadable())
        {
            ErrorStringObject("This MeshCollider requires the mesh to be marked as readable in order to be usable with the given transform.", GetInstanceID());
            return false;
        }
        kitMesh = physics->CreateCookedShape(mesh, kind, Matrix4x4f(scale), uint32_t(scaleType));
        if (kitMesh == nullptr)
            return false;
        m_UsesSharedData = false;
        kitScale = Vector3f(1, 1, 1);
        return true;
    }
    kitMesh = m_Convex ? mesh->GetCollisionData().GetConvexMesh(mesh) : mesh->GetCollisionData().GetTriangleMesh(mesh);
    if (kitMesh == nullptr)
        return false;
    m_UsesSharedData = true;
    kitScale = Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
    return true;
}

void MeshCollider::Create(Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    m_BuiltMesh = m_Mesh;
    void* kitMesh = nullptr;
    Vector3f kitScale;
    if (!PrepareMeshData(kitMesh, kitScale))
        return;
    GetSharedMeshPtr()->AddObjectUser(m_MeshUserNode);
    CreateMeshShape(kitMesh, ignoreRigidbody, kitScale);
    m_Rebuild = false;
}

void MeshCollider::CreateMeshShape(void* kitMesh, Rigidbody* ignoreRigidbody, const Vector3f& kitScale)
{
    m_PendingMessage.link.Unlink();
    const char* refused = nullptr;
    if (m_Convex)
        CreateShape(MeshGeometry(true, kitMesh, kitScale), ignoreRigidbody);
    else
    {
        Rigidbody* body = FindNewAttachedRigidbody(ignoreRigidbody);
        if (body != nullptr && !body->GetIsKinematic())
            refused = kNonKinematicMessage;
        else if (m_IsTrigger)
            refused = kTriggerMessage;
        else
            CreateShape(MeshGeometry(false, kitMesh, kitScale), ignoreRigidbody);
    }
    if (refused != nullptr)
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
        {
            m_PendingMessage.text = refused;
            manager->QueueColliderMessage(m_PendingMessage);
        }
    // Data cooked for this collider that no shape took is given back now.
    if (m_Shape == nullptr && !m_UsesSharedData)
        ReleaseKitMesh(kitMesh, m_Convex);
}

void MeshCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    const bool usedShared = m_UsesSharedData;
    bool oldConvex = false;
    void* oldMesh = KitMeshOf(*m_Shape, oldConvex);
    void* kitMesh = nullptr;
    Vector3f kitScale;
    if (!PrepareMeshData(kitMesh, kitScale))
    {
        WarningStringObject("Setting scale failed, ignoring request. Please check all scaling axes are non-zero.", GetInstanceID());
        return;
    }
    m_Shape->setGeometry(MeshGeometry(m_Convex, kitMesh, kitScale));
    // The shape took its own reference on the new data; data cooked for the old scale goes.
    if (!usedShared && oldMesh != kitMesh)
        ReleaseKitMesh(oldMesh, oldConvex);
}

void MeshCollider::Cleanup()
{
    LeaveLists();
    if (m_Shape != nullptr)
    {
        bool convex = false;
        void* kitMesh = KitMeshOf(*m_Shape, convex);
        Collider::Cleanup();
        if (!m_UsesSharedData)
            ReleaseKitMesh(kitMesh, convex);
    }
    m_Rebuild = false;
}

void MeshCollider::SetIsTrigger(bool trigger)
{
    if (trigger && !m_Convex)
    {
        ErrorStringObject(kConcaveTriggerError, GetInstanceID());
        return;
    }
    Collider::SetIsTrigger(trigger);
}

void MeshCollider::SetConvex(bool convex)
{
    if (!convex && GetIsTrigger())
    {
        ErrorStringObject(kConcaveTriggerError, GetInstanceID());
        return;
    }
    m_Convex = convex;
    if (IsActiveAndEnabled())
        Create(nullptr);
}

void MeshCollider::SetSharedMesh(InstanceID mesh)
{
    if (mesh == m_BuiltMesh && !m_Rebuild)
        return;
    m_Mesh = mesh;
    if (IsActiveAndEnabled())
        Create(nullptr);
}

void MeshCollider::AwakeAfterLoad(int mode)
{
    if (m_Shape != nullptr && m_Convex != (m_Shape->getGeometry().type == PhysicsKit::kGeometryConvexMesh))
        SetConvex(m_Convex);
    if (m_Shape != nullptr)
        SetSharedMesh(m_Mesh);
    Collider::AwakeAfterLoad(mode);
}

// A new collider takes the mesh of its game object's mesh filter and builds its shape at once
// when it is live.
void MeshCollider::SetDefaultValues()
{
    if (m_GameObject != nullptr && m_Mesh == 0)
    {
        const MeshFilter* filter = static_cast<const MeshFilter*>(m_GameObject->FindComponentByClassID(MeshFilter::kClassID));
        if (filter != nullptr && filter->GetMeshReference() != 0)
        {
            m_Mesh = filter->GetMeshReference();
            if (IsActiveAndEnabled())
                Create(nullptr);
        }
    }
    m_Convex = false;
    m_Rebuild = true;
}

void MeshCollider::TransformChanged(int mask)
{
    // A build that found no usable data tries again.
    if (m_Shape == nullptr)
    {
        if (IsActiveAndEnabled())
            Create(nullptr);
        return;
    }
    ApplyTransformChange(mask, false, Vector3f(0, 0, 0), kChangeScale);
}
