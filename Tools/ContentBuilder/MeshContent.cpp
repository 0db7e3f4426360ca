#include "Tools/ContentBuilder/MeshContent.h"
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

void AddBuiltinMeshes(SerializedFileWriter& writer)
{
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
