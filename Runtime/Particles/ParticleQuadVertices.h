// The four vertices of a quad particle in world space: billboard, stretched, horizontal and
// vertical quads, their screen-size limits, corner normals and texture-sheet coordinates.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Particles/ParticleGeometryParams.h"

class ParticleBuffer;

// Vertex 0 top left, 1 top right, 2 bottom right, 3 bottom left; triangles (0, 1, 2), (0, 2, 3).
struct ParticleBillboardVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
    // The next sheet frame's u and v, the blend between the frames, 0.
    float nextFrame[4];
};
static_assert(sizeof(ParticleBillboardVertex) == 52, "52 bytes a vertex");

constexpr uint32_t kParticleVertexChannels = 0x8F;
constexpr uint32_t kParticleVertexStride = sizeof(ParticleBillboardVertex);
constexpr uint32_t kParticleQuadBytes = 4 * kParticleVertexStride;

// The camera-space axes of the horizontal and vertical modes and the normal terms, from the
// params' worldToCamera and the settings.
void ComputeQuadAxesAndNormalTerms(ParticleGeometryParams& params, const ParticleRenderSettings& settings);
// The half size of a particle of size s at camera-space depth z under the params' limits.
float ParticleHalfSize(const ParticleGeometryParams& params, float s, float z);
// Writes at most maxParticles quads (the count the job reserved) of the buffer's first
// data.count particles into out; returns the quads written.
uint32_t WriteParticleQuads(const ParticleGeometryParams& params, const ParticleRenderSettings& settings, const ParticleBuffer& particles,
                            const ParticleRenderData& data, ParticleBillboardVertex* out, uint32_t maxParticles);
