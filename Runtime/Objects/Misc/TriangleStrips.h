// Conversion of 16-bit triangle strips into triangle lists of one winding, dropping the
// degenerate triangles that join strips.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

size_t CountStripTriangles(const uint16_t* indices, size_t count);
// out holds 3 x CountStripTriangles entries.
void StripToTriangleList(const uint16_t* indices, size_t count, uint16_t* out);
void StripToTriangleList32(const uint16_t* indices, size_t count, uint32_t* out);
void AppendStripAsTriangleList(const uint16_t* indices, size_t count, std::vector<uint32_t>& out);
