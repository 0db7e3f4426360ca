// Vertex transform kernels for batching meshes and sprites on the CPU: one kernel per fixed
// vertex layout, so the inner loop tests nothing per vertex. Output is tightly packed.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Matrix4x4.h"

// Arguments: first vertex (its position), end (first + count·stride), extra source (the
// first vertex's bytes copied unchanged; unused when there are none), matrix, output, stride in
// bytes, tangent source (the first vertex's tangent; used by the PNT kernels only).
typedef void (*VertexTransformKernel)(const uint8_t* first, const uint8_t* end, const uint8_t* extra,
                                      const Matrix4x4f& m, uint8_t* out, int stride, const uint8_t* tangent);

// Position (12 bytes), then E extra bytes.
template<int E>
void TransformVerticesP(const uint8_t* first, const uint8_t* end, const uint8_t* extra, const Matrix4x4f& m,
                        uint8_t* out, int stride, const uint8_t* tangent);
// Position, normal (12 bytes, read right after the position), then E extra bytes.
template<int E>
void TransformVerticesPN(const uint8_t* first, const uint8_t* end, const uint8_t* extra, const Matrix4x4f& m,
                         uint8_t* out, int stride, const uint8_t* tangent);
// Position, normal, E extra bytes, then the tangent (16 bytes, w copied unchanged).
template<int E>
void TransformVerticesPNT(const uint8_t* first, const uint8_t* end, const uint8_t* extra, const Matrix4x4f& m,
                          uint8_t* out, int stride, const uint8_t* tangent);

enum
{
    kVertexTransformKernelsPerGroup = 6, // E = 0, 4, … 20
    kVertexTransformKernelCount = 18     // groups P, PN, PNT
};

// Entry group·6 + E/4, groups: 0 without normal, 1 with normal, 2 with normal and tangent.
extern const VertexTransformKernel VertexTransformKernelTable[kVertexTransformKernelCount];

// The table kernel for a layout, or null when the general routine must do the work: more than
// 20 extra bytes or a count that is not a multiple of 4, extra bytes in another stream, any
// option flag, or a tangent without a normal.
VertexTransformKernel SelectVertexTransformKernel(bool hasNormal, bool hasTangent, uint32_t extraBytes,
                                                  bool extraSharesPositionStream, uint32_t optionFlags);

// Sprite vertices are 20 bytes: position and texture coordinate. The normal written is minus
// the matrix's Z axis, the tangent its X axis with w = −1, the colour a packed ColorRGBA32.
typedef void (*SpriteTransformKernel)(const uint8_t* first, const uint8_t* end, const Matrix4x4f& m, uint8_t* out,
                                      uint32_t color);

// Position, colour, texture coordinate: 24 bytes per vertex.
void TransformSpriteVertices(const uint8_t* first, const uint8_t* end, const Matrix4x4f& m, uint8_t* out, uint32_t color);
// Position, normal, colour, texture coordinate: 36 bytes.
void TransformSpriteVerticesN(const uint8_t* first, const uint8_t* end, const Matrix4x4f& m, uint8_t* out, uint32_t color);
// Position, normal, colour, texture coordinate, tangent: 52 bytes.
void TransformSpriteVerticesNT(const uint8_t* first, const uint8_t* end, const Matrix4x4f& m, uint8_t* out, uint32_t color);

enum
{
    kSpriteChannelNormalBit = 1 << 1,
    kSpriteChannelTangentBit = 1 << 7
};

// Normal and tangent bits: the 52-byte kernel; the normal bit alone: 36 bytes; otherwise 24.
SpriteTransformKernel SelectSpriteTransformKernel(uint32_t channelMask);
