#include "Runtime/Objects/Misc/MeshCollisionData.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"

namespace
{
void* Cook(Mesh* mesh, IPhysics::CookedShapeKind kind)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr || mesh == nullptr)
        return nullptr;
    Matrix4x4f identity;
    identity.SetIdentity();
    return physics->CreateCookedShape(mesh, kind, identity, 0);
}
}

void* MeshCollisionData::GetTriangleMesh(Mesh* mesh)
{
    if (m_TriangleMesh == nullptr)
        m_TriangleMesh = Cook(mesh, IPhysics::kTriangleMeshShape);
    return m_TriangleMesh;
}

void* MeshCollisionData::GetConvexMesh(Mesh* mesh)
{
    if (m_ConvexMesh == nullptr)
        m_ConvexMesh = Cook(mesh, IPhysics::kConvexShape);
    return m_ConvexMesh;
}

void MeshCollisionData::CreateRequested(Mesh* mesh, uint32_t meshFlags)
{
    if ((meshFlags & kMeshRequestsTriangleMesh) != 0 && m_TriangleMesh == nullptr)
        GetTriangleMesh(mesh);
    if ((meshFlags & kMeshRequestsConvex) != 0 && m_ConvexMesh == nullptr)
        GetConvexMesh(mesh);
}

void MeshCollisionData::MarkChanged()
{
    if (m_TriangleMesh != nullptr || m_ConvexMesh != nullptr)
        m_Changed = 1;
}

void MeshCollisionData::Release()
{
    IPhysics* physics = GetIPhysics();
    // Without the module nothing could have been cooked; the handles are only forgotten.
    if (m_TriangleMesh != nullptr && physics != nullptr)
        physics->ReleaseTriangleMeshShape(m_TriangleMesh);
    if (m_ConvexMesh != nullptr && physics != nullptr)
        physics->ReleaseConvexShape(m_ConvexMesh);
    m_TriangleMesh = nullptr;
    m_ConvexMesh = nullptr;
}

void MeshCollisionData::AdoptBaked(void* convex, void* triangleMesh)
{
    IPhysics* physics = GetIPhysics();
    if (convex != nullptr)
    {
        if (m_ConvexMesh != nullptr && physics != nullptr)
            physics->ReleaseConvexShape(m_ConvexMesh);
        m_ConvexMesh = convex;
    }
    if (triangleMesh != nullptr)
    {
        if (m_TriangleMesh != nullptr && physics != nullptr)
            physics->ReleaseTriangleMeshShape(m_TriangleMesh);
        m_TriangleMesh = triangleMesh;
    }
}
