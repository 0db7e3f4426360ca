// MeshBender: bends the meshes of listed objects about the z axis of a pivot, each vertex turned
// by an angle in proportion to its x across its mesh (the whole angle over the mesh's width), and
// bends again whenever the angle differs from the one last applied. Each bent object gets a mesh
// of its own; the shared mesh's vertices are kept as the rest shape.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Math/Vector3.h"

constexpr const char* kMeshBenderNoMeshMessage = "MeshBender: no mesh to bend on object ";

struct MeshBender_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedArray* objects;       // GameObject[], scene
    ManagedArray* restVertices;  // Vector3[][]: null for objects without a mesh filter
    ManagedArray* bentVertices;  // Vector3[][]: working buffers
    VexelEngine::Transform_Instance* pivot;  // scene
    ManagedArray* filters;       // MeshFilter[]
    float angle;                 // scene: degrees over a mesh's full width
    float appliedAngle;
};

extern ManagedClassRecord MeshBender_Class;

void MeshBender_Start(MeshBender_Instance* self, const MethodRecord* method);
void MeshBender_Update(MeshBender_Instance* self, const MethodRecord* method);
// Object by object; the first without a mesh logs its index and ends the bend there. A mesh of no
// width is left unbent.
void MeshBender_ApplyBend(MeshBender_Instance* self, float angle, const MethodRecord* method);

void DefineMeshBenderClass(ManagedImage* image);
