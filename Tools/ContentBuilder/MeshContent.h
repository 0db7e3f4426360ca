// The built-in meshes the render loops draw, made through the class registry: "Cube.fbx" (path id
// 10202: 24 vertices with normals and uv, 12 triangles), "Quad.fbx" (10210: a unit quad in the xy
// plane facing -z, 4 vertices with normals and uv, 2 triangles) and the deferred lights' volumes,
// each enclosing the shape it stands for so that no lit pixel is missed: "icosahedron.fbx" (10212,
// 20 faces around the unit sphere), "icosphere.fbx" (10211, 320 faces around it) and "pyramid.fbx"
// (10213, a spot cone: apex at the origin, a square base from (-1, -1, 1) to (1, 1, 1)).
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"

class Mesh;
class SerializedFileWriter;

enum : int64_t
{
    kBuiltinCubeMeshPathID = 10202,
    kBuiltinQuadMeshPathID = 10210,
    kBuiltinIcosphereMeshPathID = 10211,
    kBuiltinIcosahedronMeshPathID = 10212,
    kBuiltinPyramidMeshPathID = 10213
};

// New meshes of the built-in shapes; the caller deletes them (Object::DeleteObject).
Mesh* MakeBuiltinCubeMesh();
Mesh* MakeBuiltinQuadMesh();
// subdivisions 0: the icosahedron; 2: the icosphere.
Mesh* MakeBuiltinSphereVolumeMesh(const char* name, int32_t subdivisions);
Mesh* MakeBuiltinPyramidMesh();
// A mesh of the content's own (one sub-mesh, the triangles' corners as indices); the caller
// deletes it. Null when the mesh class is not registered.
Mesh* MakeContentMesh(const char* name, const std::vector<Vector3f>& positions, const std::vector<Vector3f>& normals,
                      const std::vector<Vector2f>& uvs, const std::vector<uint32_t>& triangles);

// Adds the meshes to the built-in resources file at their path ids; they stay alive until
// ReleaseBuiltinMeshes, after the file is written.
void AddBuiltinMeshes(SerializedFileWriter& writer);
void ReleaseBuiltinMeshes();
