// The cooked physics shapes a mesh carries: a triangle mesh and a convex mesh, cooked by the
// physics module on first request and returned to it on release.
#pragma once
#include <cstdint>

class Mesh;

class MeshCollisionData
{
public:
    // Bits of the mesh's flags word that ask for shapes to be cooked up front.
    enum { kMeshRequestsConvex = 2, kMeshRequestsTriangleMesh = 4 };

    MeshCollisionData() = default;
    ~MeshCollisionData() { Release(); }
    MeshCollisionData(const MeshCollisionData&) = delete;
    MeshCollisionData& operator=(const MeshCollisionData&) = delete;

    // The stored shape, cooked now (identity transform, no flags) when there is none; null
    // without a physics module or when cooking fails.
    void* GetTriangleMesh(Mesh* mesh);
    void* GetConvexMesh(Mesh* mesh);
    // Cooks the shapes that the mesh's flags ask for and that are missing.
    void CreateRequested(Mesh* mesh, uint32_t meshFlags);
    // The mesh's data changed: flags the shapes for re-cooking when there are any.
    void MarkChanged();
    // Returns every shape to the physics module.
    void Release();
    // Keeps the shapes a mesh reader made from baked bytes, giving back those held before; a null
    // shape leaves that kind as it is.
    void AdoptBaked(void* convex, void* triangleMesh);

    void* GetStoredTriangleMesh() const { return m_TriangleMesh; }
    void* GetStoredConvexMesh() const { return m_ConvexMesh; }
    bool IsChanged() const { return m_Changed != 0; }

private:
    void* m_ConvexMesh = nullptr;
    void* m_TriangleMesh = nullptr;
    uint8_t m_Changed = 0;
};
