// Cooking: hulls through the rigid-body library's convex hull computer, triangle meshes cleaned of
// degenerate triangles, both written in the kit's cooked format (CookedFormat.h).
#include <LinearMath/btConvexHullComputer.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Platform/PhysicsKit/CookedFormat.h"
#include "Platform/PhysicsKit/KitMath.h"
#include "Platform/PhysicsKit/Meshes.h"

namespace PhysicsKit
{
namespace
{
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vec3 PointAt(const BoundedData& points, uint32_t i)
{
    const uint8_t* p = static_cast<const uint8_t*>(points.data) + size_t(i) * points.stride;
    Vec3 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

bool ValidPoints(const BoundedData& points, const char* operation)
{
    if (points.data == nullptr || points.count == 0 || points.stride < sizeof(Vec3))
    {
        ReportError(kErrorInvalidParameter, operation, __FILE__, __LINE__);
        return false;
    }
    return true;
}

bool Write(OutputStream& stream, const void* data, size_t count) { return count == 0 || stream.write(data, uint32_t(count)) == uint32_t(count); }

bool WriteMesh(OutputStream& stream, CookedFormat::Kind kind, const std::vector<Vec3>& vertices, const std::vector<uint16_t>& triangles,
               const std::vector<uint32_t>* remap)
{
    CookedFormat::Header header;
    std::memcpy(header.magic, CookedFormat::kMagic, 4);
    header.version = CookedFormat::kVersion;
    header.kind = kind;
    header.vertexCount = uint32_t(vertices.size());
    header.triangleCount = uint32_t(triangles.size() / 3);
    header.flags = remap != nullptr ? uint32_t(CookedFormat::kHasRemap) : 0u;
    const uint16_t padding = 0;
    bool ok = Write(stream, &header, sizeof(header)) && Write(stream, vertices.data(), vertices.size() * sizeof(Vec3)) &&
              Write(stream, triangles.data(), triangles.size() * sizeof(uint16_t)) &&
              ((header.triangleCount & 1) == 0 || Write(stream, &padding, sizeof(padding)));
    if (ok && remap != nullptr)
        ok = Write(stream, remap->data(), remap->size() * sizeof(uint32_t));
    if (!ok)
        ReportError(kErrorOutOfMemory, "Cooking: the output stream took fewer bytes than written", __FILE__, __LINE__);
    return ok;
}

// At most limit of the points, chosen far apart (each the farthest from those already chosen),
// starting from the one farthest along +x: the extremes that shape the hull come first.
std::vector<Vec3> FarthestPoints(const std::vector<Vec3>& points, size_t limit)
{
    std::vector<Vec3> chosen;
    std::vector<float> distance(points.size(), INFINITY);
    size_t next = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].x > points[next].x)
            next = i;
    while (chosen.size() < limit)
    {
        chosen.push_back(points[next]);
        size_t farthest = next;
        float best = -1;
        for (size_t i = 0; i < points.size(); ++i)
        {
            const Vec3 d = Sub(points[i], chosen.back());
            distance[i] = std::min(distance[i], Dot(d, d));
            if (distance[i] > best)
            {
                best = distance[i];
                farthest = i;
            }
        }
        if (!(best > 0))
            break;
        next = farthest;
    }
    return chosen;
}

// The hull's vertices and outward triangles (faces fanned from their first vertex).
void HullOf(const std::vector<Vec3>& points, std::vector<Vec3>& vertices, std::vector<uint16_t>& triangles)
{
    btConvexHullComputer hull;
    hull.compute(&points[0].x, int(sizeof(Vec3)), int(points.size()), 0, 0);
    vertices.clear();
    triangles.clear();
    for (int i = 0; i < hull.vertices.size(); ++i)
        vertices.push_back(Vec3{float(hull.vertices[i].x()), float(hull.vertices[i].y()), float(hull.vertices[i].z())});
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        std::vector<uint16_t> polygon;
        const btConvexHullComputer::Edge* edge = first;
        do
        {
            polygon.push_back(uint16_t(edge->getSourceVertex()));
            edge = edge->getNextEdgeOfFace();
        } while (edge != first && polygon.size() <= size_t(hull.vertices.size()));
        for (size_t k = 1; k + 1 < polygon.size(); ++k)
            triangles.insert(triangles.end(), {polygon[0], polygon[k], polygon[k + 1]});
    }
}
} // namespace

Cooking* CreateCooking(uint32_t version, Foundation& foundation, const CookingParams& params)
{
    (void)foundation;
    if (version != kKitVersion)
        return nullptr;
    return new Cooking(params);
}

bool Cooking::cookConvexMesh(const ConvexMeshDesc& desc, OutputStream& stream) const
{
    if (!ValidPoints(desc.points, "Cooking::cookConvexMesh: the description has no points"))
        return false;
    std::vector<Vec3> points;
    for (uint32_t i = 0; i < desc.points.count; ++i)
    {
        const Vec3 v = PointAt(desc.points, i);
        if (Finite(v))
            points.push_back(v);
    }
    if (points.size() < 3)
    {
        ReportError(kErrorInvalidParameter, "Cooking::cookConvexMesh: fewer than three finite points", __FILE__, __LINE__);
        return false;
    }
    std::vector<Vec3> vertices;
    std::vector<uint16_t> triangles;
    HullOf(points, vertices, triangles);
    const size_t limit = std::clamp<size_t>(desc.vertexLimit, 4, 256);
    if (vertices.size() > limit)
        HullOf(FarthestPoints(vertices, limit), vertices, triangles);
    if (vertices.size() < 3)
    {
        ReportError(kErrorInvalidParameter, "Cooking::cookConvexMesh: the points span no hull", __FILE__, __LINE__);
        return false;
    }
    return WriteMesh(stream, CookedFormat::kConvex, vertices, triangles, nullptr);
}

bool Cooking::cookTriangleMesh(const TriangleMeshDesc& desc, OutputStream& stream) const
{
    if (!ValidPoints(desc.points, "Cooking::cookTriangleMesh: the description has no points"))
        return false;
    const bool sixteen = (desc.flags & kMesh16BitIndices) != 0;
    const uint32_t indexSize = sixteen ? 2 : 4;
    if (desc.triangles.data == nullptr || desc.triangles.count == 0 || desc.triangles.stride < 3 * indexSize)
    {
        ReportError(kErrorInvalidParameter, "Cooking::cookTriangleMesh: the description has no triangles", __FILE__, __LINE__);
        return false;
    }
    if (desc.points.count > CookedFormat::kMaxVertices || desc.triangles.count > CookedFormat::kMaxTriangles)
    {
        ReportError(kErrorInvalidParameter, "Cooking::cookTriangleMesh: too many vertices or triangles for 16-bit indices", __FILE__, __LINE__);
        return false;
    }
    // A vertex that is not finite is kept as the origin, and the triangles using it are dropped.
    std::vector<Vec3> vertices(desc.points.count);
    std::vector<bool> usable(desc.points.count);
    for (uint32_t i = 0; i < desc.points.count; ++i)
    {
        const Vec3 v = PointAt(desc.points, i);
        usable[i] = Finite(v);
        vertices[i] = usable[i] ? v : Vec3();
    }
    std::vector<uint16_t> triangles;
    std::vector<uint32_t> remap;
    for (uint32_t t = 0; t < desc.triangles.count; ++t)
    {
        const uint8_t* p = static_cast<const uint8_t*>(desc.triangles.data) + size_t(t) * desc.triangles.stride;
        uint32_t index[3];
        for (int k = 0; k < 3; ++k)
        {
            if (sixteen)
            {
                uint16_t value;
                std::memcpy(&value, p + 2 * k, 2);
                index[k] = value;
            }
            else
                std::memcpy(&index[k], p + 4 * k, 4);
            if (index[k] >= desc.points.count)
            {
                ReportError(kErrorInvalidParameter, "Cooking::cookTriangleMesh: a triangle names a vertex past the points", __FILE__, __LINE__);
                return false;
            }
        }
        if (index[0] == index[1] || index[1] == index[2] || index[0] == index[2] || !usable[index[0]] || !usable[index[1]] || !usable[index[2]])
            continue;
        const Vec3 normal = Cross(Sub(vertices[index[1]], vertices[index[0]]), Sub(vertices[index[2]], vertices[index[0]]));
        if (!(Dot(normal, normal) > 0))
            continue;
        if ((desc.flags & kMeshFlipNormals) != 0)
            std::swap(index[1], index[2]);
        triangles.insert(triangles.end(), {uint16_t(index[0]), uint16_t(index[1]), uint16_t(index[2])});
        remap.push_back(t);
    }
    if (triangles.empty())
    {
        ReportError(kErrorInvalidParameter, "Cooking::cookTriangleMesh: every triangle is degenerate", __FILE__, __LINE__);
        return false;
    }
    return WriteMesh(stream, CookedFormat::kTriangles, vertices, triangles, m_Params.suppressTriangleMeshRemapTable ? nullptr : &remap);
}
} // namespace PhysicsKit
