// The built-in meshes the render loops draw, made through the class registry: "Cube.fbx" (path id
// 10202: 24 vertices with normals and uv, 12 triangles) and "Quad.fbx" (10210: a unit quad in the xy
// plane facing -z, 4 vertices with normals and uv, 2 triangles).
#pragma once
#include <cstdint>

class Mesh;
class SerializedFileWriter;

enum : int64_t
{
    kBuiltinCubeMeshPathID = 10202,
    kBuiltinQuadMeshPathID = 10210
};

// New meshes of the built-in shapes; the caller deletes them (Object::DeleteObject).
Mesh* MakeBuiltinCubeMesh();
Mesh* MakeBuiltinQuadMesh();

// Adds both meshes to the built-in resources file at their path ids; they stay alive until
// ReleaseBuiltinMeshes, after the file is written.
void AddBuiltinMeshes(SerializedFileWriter& writer);
void ReleaseBuiltinMeshes();
