// The kit's cooked mesh bytes, written by Cooking and read by Physics, in the byte order of the
// machine (little-endian on every platform the kit runs on):
//   header: magic "VXCK", format version, kind (1 convex, 2 triangle mesh), vertex count,
//           triangle count, flags (bit 0: a triangle remap table follows), each 32 bits;
//   vertex count x three floats; triangle count x three 16-bit indices, padded to 4 bytes;
//   with flag bit 0, triangle count x a 32-bit source triangle index.
#pragma once
#include <cstdint>

namespace PhysicsKit
{
namespace CookedFormat
{
inline constexpr char kMagic[4] = {'V', 'X', 'C', 'K'};
inline constexpr uint32_t kVersion = 1;
enum Kind : uint32_t { kConvex = 1, kTriangles = 2 };
enum : uint32_t { kHasRemap = 1 };
// 16-bit indices bound the vertices; the triangles are bounded by what a reader will take.
inline constexpr uint32_t kMaxVertices = 65535;
inline constexpr uint32_t kMaxTriangles = 1u << 24;

struct Header
{
    char magic[4];
    uint32_t version;
    uint32_t kind;
    uint32_t vertexCount;
    uint32_t triangleCount;
    uint32_t flags;
};
static_assert(sizeof(Header) == 24, "the header is six 32-bit words");
} // namespace CookedFormat
} // namespace PhysicsKit
