// Mesh combining: one mesh built from several source meshes, each placed by its own matrix. The
// vertices of every input are concatenated into the destination's vertex data and their triangles
// go into one submesh or into one submesh per input. Problems are logged, never thrown: a bad input
// is skipped with a warning, a bad destination stops with an error and is left as it was.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Matrix4x4.h"

class Mesh;

struct CombineInstance
{
    Mesh* mesh = nullptr;          // null when the script's instance id did not resolve
    int32_t subMeshIndex = 0;      // the submesh of the source whose triangles are taken
    Matrix4x4f transform;          // places the source in the destination's space
};

// The destination's vertices, indices, submeshes, bounds and (for skinned inputs) bone data are
// replaced. Indices are 16 bits wide, so a combination of 65536 or more vertices is refused with an
// error and the destination keeps what it had. Main thread only.
void CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& destination, bool mergeSubMeshes, bool useMatrices);
