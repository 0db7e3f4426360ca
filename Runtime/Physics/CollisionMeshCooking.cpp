#include "Runtime/Physics/CollisionMeshCooking.h"
#include <cmath>
#include "Platform/PhysicsKit/Meshes.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/Misc/TriangleStrips.h"
#include "Runtime/Objects/Misc/WeldVertices.h"
#include "Runtime/Objects/Transform/TransformChangeMask.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
const char* TopologyName(int32_t topology)
{
    static const char* const kNames[] = {"Triangles", "TriangleStrip", "Quads", "Lines", "LineStrip", "Points"};
    return topology >= 0 && topology <= 5 ? kNames[topology] : "Unknown type";
}

bool Finite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

std::string MeshMessageContext(const Mesh& mesh)
{
    std::string context = " ";
    if (mesh.m_InstanceOwner != 0)
        if (Object* owner = IDToPointer(mesh.m_InstanceOwner))
            context += EscapeForLog(GetSceneHierarchyPathText(owner).c_str());
    context += FormatString(", Mesh asset path \"\" Mesh name \"%s\"", EscapeForLog(mesh.GetName()).c_str());
    return context;
}

bool ExtractCollisionData(const Mesh& mesh, std::vector<Vector3f>& positions, std::vector<uint16_t>& indices)
{
    positions.clear();
    indices.clear();
    const uint32_t vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    const InstanceID id = mesh.GetInstanceID();
    if (!mesh.GetIsReadable())
    {
        ErrorStringObject(("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible." + MeshMessageContext(mesh)).c_str(), id);
        return false;
    }
    positions.resize(vertexCount);
    mesh.GetVertices(positions.data());
    for (uint32_t i = 0; i < vertexCount; ++i)
        if (!Finite(positions[i]))
        {
            const Vector3f& v = positions[i];
            WarningStringObject((FormatString("Collision mesh vertex at index %i contains a non-finite value (%f, %f, %f). This might cause a crash.", int(i),
                                              double(v.x), double(v.y), double(v.z)) +
                                 MeshMessageContext(mesh))
                                    .c_str(),
                                id);
            break;
        }

    const uint32_t indexTotal = mesh.GetSharedData().GetIndexCount();
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        // The submesh as stored: quads and strips with their own topology.
        const SubMesh& submesh = mesh.GetSharedData().m_SubMeshes[s];
        const uint16_t* data = mesh.GetSubMeshIndexData(s);
        // Index data that does not lie inside the mesh's index buffer counts as none.
        if (data == nullptr || uint64_t(submesh.firstByte / 2) + submesh.indexCount > indexTotal)
        {
            ErrorStringObject((FormatString("Failed getting triangles. Submesh %u has no indices.", s) + MeshMessageContext(mesh)).c_str(), id);
            return false;
        }
        if (submesh.topology == kMeshTopologyTriangles)
            indices.insert(indices.end(), data, data + submesh.indexCount);
        else if (submesh.topology == kMeshTopologyTriangleStrip)
        {
            const size_t start = indices.size();
            indices.resize(start + 3 * CountStripTriangles(data, submesh.indexCount));
            if (indices.size() > start)
                StripToTriangleList(data, submesh.indexCount, indices.data() + start);
        }
        else
        {
            std::string message = FormatString("Failed to extract collision data: Submesh %u uses unsupported primitive type \"%s\". Please use either \"%s\" or \"%s\".", s,
                                               TopologyName(submesh.topology), "TriangleStrip", "Triangles");
            if (submesh.topology == kMeshTopologyQuads)
                message += " Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings.";
            ErrorStringObject((message + MeshMessageContext(mesh)).c_str(), id);
            return false;
        }
    }
    std::vector<int32_t> remap;
    WeldVertices(positions, nullptr, indices, remap);
    return true;
}

bool CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& transform, int transformType, MemoryStream& stream)
{
    PhysicsKit::Cooking* cooking = PhysicsManager::GetKitCooking();
    if (cooking == nullptr)
        return false;
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    if (!ExtractCollisionData(mesh, positions, indices))
        return false;
    if (transformType != 0)
        for (Vector3f& p : positions)
            p = transform.MultiplyVector3(p);
    if (convex)
    {
        PhysicsKit::ConvexMeshDesc desc;
        desc.points = PhysicsKit::BoundedData{uint32_t(positions.size()), uint32_t(sizeof(Vector3f)), positions.data()};
        desc.flags = PhysicsKit::kConvexComputeConvex;
        desc.vertexLimit = 256;
        return cooking->cookConvexMesh(desc, stream);
    }
    PhysicsKit::TriangleMeshDesc desc;
    desc.points = PhysicsKit::BoundedData{uint32_t(positions.size()), uint32_t(sizeof(Vector3f)), positions.data()};
    desc.triangles = PhysicsKit::BoundedData{uint32_t(indices.size() / 3), 3 * uint32_t(sizeof(uint16_t)), indices.data()};
    // A mirroring transform turns the triangles inside out; flipping keeps their normals outward.
    desc.flags = PhysicsKit::kMesh16BitIndices | ((transformType & kOddNegativeScaleTransform) != 0 ? PhysicsKit::kMeshFlipNormals : 0u);
    desc.convexEdgeThreshold = 0.001f;
    return cooking->cookTriangleMesh(desc, stream);
}

void* CreateKitMesh(const Mesh& mesh, bool convex, const Matrix4x4f& transform, int transformType)
{
    PhysicsKit::Physics* physics = PhysicsManager::GetKitPhysics();
    if (physics == nullptr)
        return nullptr;
    MemoryStream stream(nullptr, 0);
    if (!CookMesh(mesh, convex, transform, transformType, stream))
        return nullptr;
    if (convex)
        return physics->createConvexMesh(stream);
    return physics->createTriangleMesh(stream);
}

void BakeCollisionMesh(const Mesh& mesh, bool convex, int targetPlatform, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    PhysicsKit::Cooking* cooking = PhysicsManager::GetKitCooking();
    if (cooking == nullptr)
        return;
    const PhysicsKit::CookingParams saved = cooking->getParams();
    PhysicsKit::CookingParams params = saved;
    params.targetPlatform = PhysicsKit::CookingPlatform(targetPlatform);
    cooking->setParams(params);
    MemoryStream stream(nullptr, 0);
    Matrix4x4f identity;
    if (CookMesh(mesh, convex, identity, 0, stream))
        bytes.assign(stream.GetBuffer(), stream.GetBuffer() + stream.GetWrittenLength());
    cooking->setParams(saved);
}

void* CreateKitMeshFromCooked(bool convex, const void* bytes, uint32_t size)
{
    PhysicsKit::Physics* physics = PhysicsManager::GetKitPhysics();
    if (physics == nullptr || bytes == nullptr || size == 0)
        return nullptr;
    // A stream over the caller's bytes only reads them.
    MemoryStream stream(const_cast<uint8_t*>(static_cast<const uint8_t*>(bytes)), size);
    if (convex)
        return physics->createConvexMesh(stream);
    return physics->createTriangleMesh(stream);
}

void ReleaseKitMesh(void* mesh, bool convex)
{
    if (mesh == nullptr)
        return;
    if (convex)
        static_cast<PhysicsKit::ConvexMesh*>(mesh)->release();
    else
        static_cast<PhysicsKit::TriangleMesh*>(mesh)->release();
}
