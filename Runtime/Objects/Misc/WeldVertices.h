// Removal of duplicate vertices from an indexed mesh: vertices at the same position (and, when
// given, with the same attributes) become one, and the 16-bit indices are rewritten to match.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Vector3.h"

// Per-vertex attributes compared alongside the position: the four floats within 1e-6, the four
// other values bit for bit.
struct WeldVertexAttributes
{
    float values[4];
    uint32_t bits[4];
};
static_assert(sizeof(WeldVertexAttributes) == 32, "one attribute record per vertex");

// attributes may be null; otherwise it holds one record per vertex and is welded alongside.
// remap receives, for every original vertex, the index of the vertex it became. Returns true
// when at least one vertex was removed; otherwise vertices, attributes and indices are unchanged.
// An index that names no vertex is left as it is; attribute records of another count than the
// vertices weld nothing.
bool WeldVertices(std::vector<Vector3f>& vertices, std::vector<WeldVertexAttributes>* attributes,
                  std::vector<uint16_t>& indices, std::vector<int32_t>& remap);
