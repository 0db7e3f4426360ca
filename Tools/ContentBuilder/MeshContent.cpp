#include "Tools/ContentBuilder/MeshContent.h"
#include <cmath>
#include <map>
#include <vector>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    std::vector<Mesh*> s_Added; // the content builder's one thread

    Mesh* NewMesh(const char* name)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        if (mesh != nullptr)
        {
            mesh->SetDefaultValues();
            mesh->SetName(name);
        }
        return mesh;
    }

    void Fill(Mesh& mesh, const std::vector<Vector3f>& positions, const std::vector<Vector3f>& normals,
              const std::vector<Vector2f>& uvs, const std::vector<uint32_t>& triangles)
    {
        mesh.SetVertices(positions.data(), uint32_t(positions.size()));
        mesh.SetNormals(normals.data(), uint32_t(normals.size()));
        mesh.SetUVs(0, &uvs[0].x, 2, uint32_t(uvs.size()));
        mesh.SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
        mesh.RecalculateBounds();
    }
}

Mesh* MakeBuiltinCubeMesh()
{
    Mesh* mesh = NewMesh("Cube");
    if (mesh == nullptr)
        return nullptr;
    // Each face: its normal and two axes spanning it, so that (u, v) x (axis u, axis v) faces out.
    struct Face { Vector3f normal, u, v; };
    const Face faces[6] = {{{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
                           {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<uint32_t> triangles;
    for (const Face& face : faces)
    {
        const uint32_t first = uint32_t(positions.size());
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners)
        {
            positions.push_back(face.normal * 0.5f + face.u * (c[0] - 0.5f) + face.v * (c[1] - 0.5f));
            normals.push_back(face.normal);
            uvs.push_back(Vector2f(c[0], c[1]));
        }
        triangles.insert(triangles.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    }
    Fill(*mesh, positions, normals, uvs, triangles);
    return mesh;
}

Mesh* MakeContentMesh(const char* name, const std::vector<Vector3f>& positions, const std::vector<Vector3f>& normals,
                      const std::vector<Vector2f>& uvs, const std::vector<uint32_t>& triangles)
{
    Mesh* mesh = NewMesh(name);
    if (mesh != nullptr)
        Fill(*mesh, positions, normals, uvs, triangles);
    return mesh;
}

Mesh* MakeBuiltinQuadMesh()
{
    Mesh* mesh = NewMesh("Quad");
    if (mesh == nullptr)
        return nullptr;
    const std::vector<Vector3f> positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    const std::vector<Vector3f> normals(4, Vector3f(0, 0, -1));
    const std::vector<Vector2f> uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    Fill(*mesh, positions, normals, uvs, {0, 3, 1, 3, 0, 2});
    return mesh;
}

Mesh* MakeBuiltinSphereVolumeMesh(const char* name, int32_t subdivisions)
{
    Mesh* mesh = NewMesh(name);
    if (mesh == nullptr)
        return nullptr;
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vector3f> positions = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                       {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vector3f& p : positions)
        p = Normalize(p);
    std::vector<uint32_t> triangles = {0, 11, 5, 0, 5, 1,  0, 1, 7,   0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,  11, 10, 2, 10, 7, 6, 7, 1, 8,
                                       3, 9, 4, 3, 4, 2,  3, 2, 6,   3, 6, 8,  3, 8, 9,   4, 9, 5, 2, 4, 11, 6, 2, 10,  8, 6, 7, 9, 8, 1};
    for (int32_t level = 0; level < subdivisions; ++level)
    {
        // Each triangle into four, the new corners on the sphere; shared edges share their midpoint.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
        auto midpoint = [&](uint32_t a, uint32_t b) {
            const std::pair<uint32_t, uint32_t> key(std::min(a, b), std::max(a, b));
            const auto found = midpoints.find(key);
            if (found != midpoints.end())
                return found->second;
            positions.push_back(Normalize(positions[a] + positions[b]));
            return midpoints[key] = uint32_t(positions.size() - 1);
        };
        std::vector<uint32_t> finer;
        for (size_t i = 0; i < triangles.size(); i += 3)
        {
            const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            finer.insert(finer.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        triangles.swap(finer);
    }
    // The faces touch the unit sphere from outside: every corner is pushed out by the smallest
    // distance of a face from the centre.
    float inner = 1.0f;
    for (size_t i = 0; i < triangles.size(); i += 3)
    {
        const Vector3f centre = (positions[triangles[i]] + positions[triangles[i + 1]] + positions[triangles[i + 2]]) * (1.0f / 3.0f);
        inner = std::min(inner, Magnitude(centre));
    }
    std::vector<Vector3f> normals;
    for (Vector3f& p : positions)
    {
        normals.push_back(p);
        p = p * (1.0f / inner);
    }
    // The corner order turns the same way as the cube's faces seen from outside.
    Fill(*mesh, positions, normals, std::vector<Vector2f>(positions.size(), Vector2f(0, 0)), triangles);
    return mesh;
}

Mesh* MakeBuiltinPyramidMesh()
{
    Mesh* mesh = NewMesh("pyramid");
    if (mesh == nullptr)
        return nullptr;
    const std::vector<Vector3f> positions = {{0, 0, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    std::vector<Vector3f> normals;
    for (const Vector3f& p : positions)
        normals.push_back(Magnitude(p) > 0.0f ? Normalize(p) : Vector3f(0, 0, -1));
    // Four sides and the base, each facing out.
    const std::vector<uint32_t> triangles = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 2, 3, 1, 3, 4};
    Fill(*mesh, positions, normals, std::vector<Vector2f>(positions.size(), Vector2f(0, 0)), triangles);
    return mesh;
}

void AddBuiltinMeshes(SerializedFileWriter& writer)
{
    const std::pair<Mesh*, int64_t> volumes[] = {{MakeBuiltinSphereVolumeMesh("icosahedron", 0), kBuiltinIcosahedronMeshPathID},
                                                 {MakeBuiltinSphereVolumeMesh("icosphere", 2), kBuiltinIcosphereMeshPathID},
                                                 {MakeBuiltinPyramidMesh(), kBuiltinPyramidMeshPathID}};
    for (const auto& volume : volumes)
        if (volume.first != nullptr)
        {
            s_Added.push_back(volume.first);
            writer.AddObject(*volume.first, volume.second);
        }
    if (Mesh* cube = MakeBuiltinCubeMesh())
    {
        s_Added.push_back(cube);
        writer.AddObject(*cube, kBuiltinCubeMeshPathID);
    }
    if (Mesh* quad = MakeBuiltinQuadMesh())
    {
        s_Added.push_back(quad);
        writer.AddObject(*quad, kBuiltinQuadMeshPathID);
    }
}

void ReleaseBuiltinMeshes()
{
    for (Mesh* mesh : s_Added)
        Object::DeleteObject(mesh);
    s_Added.clear();
}
