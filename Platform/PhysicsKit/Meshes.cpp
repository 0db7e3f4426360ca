#include "Platform/PhysicsKit/Meshes.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Platform/PhysicsKit/CookedFormat.h"
#include "Platform/PhysicsKit/KitMath.h"

namespace PhysicsKit
{
namespace
{
const char* const kCutShort = "the cooked mesh data ends early";

// Reads exactly count bytes; false when the stream ends first.
bool ReadAll(InputStream& stream, void* destination, size_t count)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (count > 0)
    {
        const uint32_t chunk = uint32_t(std::min<size_t>(count, 1u << 16));
        const uint32_t got = stream.read(out, chunk);
        if (got != chunk)
            return false;
        out += chunk;
        count -= chunk;
    }
    return true;
}

// Reads count elements in bounded chunks, so that a header claiming more than the stream holds
// costs no more memory than the bytes that are there.
template<class T>
bool ReadArray(InputStream& stream, std::vector<T>& out, size_t count)
{
    out.clear();
    const size_t chunk = (size_t(1) << 16) / sizeof(T);
    while (out.size() < count)
    {
        const size_t n = std::min(chunk, count - out.size());
        const size_t start = out.size();
        out.resize(start + n);
        if (!ReadAll(stream, out.data() + start, n * sizeof(T)))
            return false;
    }
    return true;
}

// The header of the expected kind; false (reported) for foreign or cut bytes.
bool ReadHeader(InputStream& stream, uint32_t kind, CookedFormat::Header& header)
{
    if (!ReadAll(stream, &header, sizeof(header)))
    {
        ReportError(kErrorInvalidParameter, kCutShort, __FILE__, __LINE__);
        return false;
    }
    if (std::memcmp(header.magic, CookedFormat::kMagic, 4) != 0 || header.version != CookedFormat::kVersion || header.kind != kind)
    {
        // Bytes of another kit or kind: the caller cooks the mesh again.
        ReportError(kErrorDebugInfo, "the bytes are not a cooked mesh of this kind and format", __FILE__, __LINE__);
        return false;
    }
    if (header.vertexCount > CookedFormat::kMaxVertices || header.triangleCount > CookedFormat::kMaxTriangles)
    {
        ReportError(kErrorInvalidParameter, "the cooked mesh data holds more vertices or triangles than a mesh can", __FILE__, __LINE__);
        return false;
    }
    return true;
}

bool ReadGeometry(InputStream& stream, const CookedFormat::Header& header, std::vector<Vec3>& vertices, std::vector<uint16_t>& triangles)
{
    if (!ReadArray(stream, vertices, header.vertexCount) || !ReadArray(stream, triangles, size_t(header.triangleCount) * 3))
    {
        ReportError(kErrorInvalidParameter, kCutShort, __FILE__, __LINE__);
        return false;
    }
    uint16_t padding = 0;
    if ((header.triangleCount & 1) != 0 && !ReadAll(stream, &padding, sizeof(padding)))
    {
        ReportError(kErrorInvalidParameter, kCutShort, __FILE__, __LINE__);
        return false;
    }
    for (const Vec3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        {
            ReportError(kErrorInvalidParameter, "the cooked mesh data holds a vertex that is not finite", __FILE__, __LINE__);
            return false;
        }
    for (uint16_t index : triangles)
        if (index >= header.vertexCount)
        {
            ReportError(kErrorInvalidParameter, "the cooked mesh data holds an index past its vertices", __FILE__, __LINE__);
            return false;
        }
    return true;
}
} // namespace

Vec3 ApplyMeshScale(const MeshScale& scale, const Vec3& v)
{
    const Quat inverse{-scale.rotation.x, -scale.rotation.y, -scale.rotation.z, scale.rotation.w};
    Vec3 local = Rotate(scale.rotation, v);
    local = Vec3{local.x * scale.scale.x, local.y * scale.scale.y, local.z * scale.scale.z};
    return Rotate(inverse, local);
}

void MeshWorldBounds(const Vec3* vertices, uint32_t count, const MeshScale& scale, const Pose& pose, Vec3& minimum, Vec3& maximum)
{
    if (count == 0)
    {
        minimum = maximum = pose.p;
        return;
    }
    minimum = Vec3{INFINITY, INFINITY, INFINITY};
    maximum = Vec3{-INFINITY, -INFINITY, -INFINITY};
    for (uint32_t i = 0; i < count; ++i)
    {
        const Vec3 w = Add(pose.p, Rotate(pose.q, ApplyMeshScale(scale, vertices[i])));
        minimum = Vec3{std::min(minimum.x, w.x), std::min(minimum.y, w.y), std::min(minimum.z, w.z)};
        maximum = Vec3{std::max(maximum.x, w.x), std::max(maximum.y, w.y), std::max(maximum.z, w.z)};
    }
}

void ConvexMesh::release()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void TriangleMesh::release()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

ConvexMesh* Physics::createConvexMesh(InputStream& stream)
{
    CookedFormat::Header header;
    if (!ReadHeader(stream, CookedFormat::kConvex, header))
        return nullptr;
    ConvexMesh* mesh = new ConvexMesh();
    if (!ReadGeometry(stream, header, mesh->m_Vertices, mesh->m_Triangles) || mesh->m_Vertices.size() < 3)
    {
        if (mesh->m_Vertices.size() < 3)
            ReportError(kErrorInvalidParameter, "the cooked convex mesh has fewer than three vertices", __FILE__, __LINE__);
        delete mesh;
        return nullptr;
    }
    return mesh;
}

TriangleMesh* Physics::createTriangleMesh(InputStream& stream)
{
    CookedFormat::Header header;
    if (!ReadHeader(stream, CookedFormat::kTriangles, header))
        return nullptr;
    TriangleMesh* mesh = new TriangleMesh();
    bool ok = ReadGeometry(stream, header, mesh->m_Vertices, mesh->m_Triangles);
    if (ok && (header.flags & CookedFormat::kHasRemap) != 0 && !ReadArray(stream, mesh->m_Remap, header.triangleCount))
    {
        ReportError(kErrorInvalidParameter, kCutShort, __FILE__, __LINE__);
        ok = false;
    }
    if (ok && header.triangleCount == 0)
    {
        ReportError(kErrorInvalidParameter, "the cooked triangle mesh has no triangles", __FILE__, __LINE__);
        ok = false;
    }
    if (!ok)
    {
        delete mesh;
        return nullptr;
    }
    return mesh;
}
} // namespace PhysicsKit
