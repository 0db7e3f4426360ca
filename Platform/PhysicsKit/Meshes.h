// The kit's collision meshes and their cooking. Cooking turns vertices (and, for a triangle mesh,
// triangles) into bytes of the kit's own format; Physics::createConvexMesh / createTriangleMesh read
// them back. A convex mesh is the hull of its points, at most the description's vertex limit of
// them; a triangle mesh keeps 16-bit triangles without degenerate ones and the remap table from
// each kept triangle to the index of its source triangle. Meshes are reference counted: the
// creator holds one reference and every shape using the mesh holds one. A scene keeps its own
// acceleration structure per triangle mesh while shapes of it are in the scene, so no library
// object outlives the scene.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>
#include "Platform/PhysicsKit/PhysicsKit.h"

namespace PhysicsKit
{
class OutputStream
{
public:
    virtual ~OutputStream() {}
    // The number of bytes taken: all of them, or fewer when the stream cannot grow.
    virtual uint32_t write(const void* source, uint32_t count) = 0;
};

class InputStream
{
public:
    virtual ~InputStream() {}
    // The number of bytes read: fewer than asked at the end of the data.
    virtual uint32_t read(void* destination, uint32_t count) = 0;
};

// The world bounds of mesh vertices under a mesh scale and a pose.
void MeshWorldBounds(const Vec3* vertices, uint32_t count, const MeshScale& scale, const Pose& pose, Vec3& minimum, Vec3& maximum);
// A vertex under a mesh scale: scaled along the axes of the scale's rotation.
Vec3 ApplyMeshScale(const MeshScale& scale, const Vec3& v);

class ConvexMesh
{
public:
    uint32_t getNbVertices() const { return uint32_t(m_Vertices.size()); }
    const Vec3* getVertices() const { return m_Vertices.data(); }
    // The hull's faces as triangles, wound outward, three 16-bit indices each.
    uint32_t getNbTriangles() const { return uint32_t(m_Triangles.size() / 3); }
    const uint16_t* getTriangles() const { return m_Triangles.data(); }
    uint32_t getReferenceCount() const { return m_References.load(std::memory_order_acquire); }
    void acquireReference() { m_References.fetch_add(1, std::memory_order_acq_rel); }
    // Drops a reference; the last one frees the mesh.
    void release();

private:
    friend class Physics;
    ConvexMesh() = default;
    ~ConvexMesh() = default;
    std::vector<Vec3> m_Vertices;
    std::vector<uint16_t> m_Triangles;
    std::atomic<uint32_t> m_References{1};
};

class TriangleMesh
{
public:
    uint32_t getNbVertices() const { return uint32_t(m_Vertices.size()); }
    const Vec3* getVertices() const { return m_Vertices.data(); }
    uint32_t getNbTriangles() const { return uint32_t(m_Triangles.size() / 3); }
    const uint16_t* getTriangles() const { return m_Triangles.data(); }
    // For each triangle the index of the source triangle it was cooked from; null when the
    // cooking parameters suppressed the table.
    const uint32_t* getTrianglesRemap() const { return m_Remap.empty() ? nullptr : m_Remap.data(); }
    uint32_t getReferenceCount() const { return m_References.load(std::memory_order_acquire); }
    void acquireReference() { m_References.fetch_add(1, std::memory_order_acq_rel); }
    void release();

private:
    friend class Physics;
    TriangleMesh() = default;
    ~TriangleMesh() = default;
    std::vector<Vec3> m_Vertices;
    std::vector<uint16_t> m_Triangles;
    std::vector<uint32_t> m_Remap;
    std::atomic<uint32_t> m_References{1};
};

// The platform cooked bytes are meant for; the kit writes one format for all of them.
enum CookingPlatform : int32_t
{
    kCookingPlatformPC = 0,
    kCookingPlatformXenon = 1,
    kCookingPlatformPlaystation3 = 2,
    kCookingPlatformARM = 3,
    kCookingPlatformWiiU = 4
};

struct CookingParams
{
    TolerancesScale scale;
    CookingPlatform targetPlatform = kCookingPlatformPC;
    float skinWidth = 0.025f;
    float areaTestEpsilon = 0.06f;
    float meshSizePerformanceTradeOff = 0.55f;
    uint32_t meshPreprocessParams = 0;
    float meshWeldTolerance = 0;
    bool suppressTriangleMeshRemapTable = false;
    bool buildTriangleAdjacencies = false;
};

struct BoundedData
{
    uint32_t count = 0;
    uint32_t stride = 0;
    const void* data = nullptr;
};

enum ConvexFlag : uint32_t
{
    kConvexComputeConvex = 4 // the points are any cloud: the hull is computed
};

struct ConvexMeshDesc
{
    BoundedData points; // float triples
    uint32_t flags = 0;
    uint16_t vertexLimit = 256;
};

enum MeshFlag : uint32_t
{
    kMeshFlipNormals = 1,
    kMesh16BitIndices = 2
};

struct TriangleMeshDesc
{
    BoundedData points;    // float triples
    BoundedData triangles; // index triples, 16-bit with kMesh16BitIndices, else 32-bit
    uint32_t flags = 0;
    float convexEdgeThreshold = 0.001f;
};

class Cooking
{
public:
    const CookingParams& getParams() const { return m_Params; }
    void setParams(const CookingParams& params) { m_Params = params; }
    // False, with a report, when the description holds no usable geometry.
    bool cookConvexMesh(const ConvexMeshDesc& desc, OutputStream& stream) const;
    bool cookTriangleMesh(const TriangleMeshDesc& desc, OutputStream& stream) const;
    void release() { delete this; }

private:
    friend Cooking* CreateCooking(uint32_t, Foundation&, const CookingParams&);
    explicit Cooking(const CookingParams& params) : m_Params(params) {}
    CookingParams m_Params;
};

// Null when the version word differs.
Cooking* CreateCooking(uint32_t version, Foundation& foundation, const CookingParams& params);
} // namespace PhysicsKit
