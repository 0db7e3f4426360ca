// QuadMeshBuilder and TriangleMeshBuilder: build and cache a grid of screen-covering primitives,
// one small quad (or triangle) per grid cell, split over as many meshes as keep each below 65000
// indices. The vertices of a primitive share its cell position (texture coordinate set 1) and
// differ only in their corner coordinates (set 0), so the drawing shader places the corners.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Rendering/Renderer.h"

struct MeshBuilder_Statics
{
    ManagedArray* cachedMeshes;  // VexelEngine.Mesh[], or null
    int32_t cachedCount;         // cells (width x height) the cache was built for
    int32_t cachedWidth;         // and its width: a grid of the same count but another shape rebuilds
};

// Primitives per mesh: 65000 indices of six per quad or three per triangle.
enum : int32_t { kQuadsPerMesh = 10833, kTrianglesPerMesh = 21666 };

extern ManagedClassRecord QuadMeshBuilder_Class;
extern ManagedClassRecord TriangleMeshBuilder_Class;

MeshBuilder_Statics* QuadMeshBuilderStatics();
MeshBuilder_Statics* TriangleMeshBuilderStatics();

ManagedBool QuadMeshBuilder_HasLiveMeshes(void*, const MethodRecord* method);
void QuadMeshBuilder_ReleaseMeshes(void*, const MethodRecord* method);
ManagedArray* QuadMeshBuilder_MeshesForGrid(void*, int32_t width, int32_t height, const MethodRecord* method);
VexelEngine::Mesh_Instance* QuadMeshBuilder_BuildMesh(void*, int32_t count, int32_t offset, int32_t width, int32_t height, const MethodRecord* method);

ManagedBool TriangleMeshBuilder_HasLiveMeshes(void*, const MethodRecord* method);
void TriangleMeshBuilder_ReleaseMeshes(void*, const MethodRecord* method);
ManagedArray* TriangleMeshBuilder_MeshesForGrid(void*, int32_t width, int32_t height, const MethodRecord* method);
VexelEngine::Mesh_Instance* TriangleMeshBuilder_BuildMesh(void*, int32_t count, int32_t offset, int32_t width, int32_t height,
                                                          const MethodRecord* method);

void DefineFullScreenMeshBuilderClasses(ManagedImage* image);
