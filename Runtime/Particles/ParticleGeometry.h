// Particle geometry per camera: after a camera culled, PrepareParticleRenderers gives every visible
// particle renderer a geometry job that writes its quads into the frame's dynamic vertex buffer,
// reusing the geometry of a renderer already built for an identical camera; the renderers then
// draw from there in sub-draws of at most 16384 quads over one shared quad index list.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/Particles/ParticleGeometryParams.h"

class Camera;
class ColorModule;
class ColorBySpeedModule;
class InitialModule;
class ParticleBuffer;
class ParticleSystem;
class ParticleSystemRenderer;
class RotationModule;
class RotationBySpeedModule;
class SizeModule;
class SizeBySpeedModule;
class UVModule;
struct RenderNodeData;

// The modules a geometry job reads, in this order.
struct ParticleRenderModules
{
    const ColorModule* color = nullptr;
    const ColorBySpeedModule* colorBySpeed = nullptr;
    const InitialModule* initial = nullptr;
    const RotationModule* rotation = nullptr;
    const RotationBySpeedModule* rotationBySpeed = nullptr;
    const SizeModule* size = nullptr;
    const SizeBySpeedModule* sizeBySpeed = nullptr;
    const UVModule* uv = nullptr;
};

// One renderer's job for one camera, freed by the job itself. The device fills the output
// header before the job runs; a job with neither pointer writes nothing.
struct ParticleGeometryJob
{
    GeometryJobOutput output;
    ParticleGeometryParams params;
    uint32_t meshCount = 0;
    ParticleRenderData renderData;
    ParticleRenderSettings settings;
    ParticleBuffer* particles = nullptr;
    ParticleRenderModules modules;
};

// The most quads one draw covers: the shared index list holds 16384 quads (98304 indices).
constexpr uint32_t kMaxParticlesPerDraw = 16384;

// What the preparation reads of the camera.
struct ParticleCamera
{
    Matrix4x4f worldToCamera;
    Matrix4x4f worldToClip;
    Vector3f velocity = Vector3f(0.0f, 0.0f, 0.0f);
    uint32_t cullingMask = 0xFFFFFFFFu;
    // The world distance across the pixel viewport at the far clip distance.
    float farPlaneWidth = 1.0f;
    float farClip = 1000.0f;
    bool orthographic = false;

    static ParticleCamera FromCamera(const Camera& camera);
};

// The callback of renderer type 8.
void PrepareParticleRenderers(RenderNodeData* nodes, int32_t count, Camera* camera);
// The same for renderers and a camera given by its terms.
void PrepareParticleRenderers(ParticleSystemRenderer* const* renderers, uint32_t count, const ParticleCamera& camera);
// The job function.
void GenerateParticleGeometry(void* job);
// Writes the six indices 4k, 4k+1, 4k+2, 4k, 4k+2, 4k+3 of each whole quad the count holds.
void WriteQuadIndices(uint16_t* out, uint32_t indexCount);

// The terms the main thread sets up for a renderer and a camera.
void SetupParticleGeometryParams(ParticleGeometryParams& params, const ParticleSystemRenderer& renderer, ParticleSystem& system,
                                 const ParticleCamera& camera);
// The job's frame of work before the vertices: its matrices, the sort, the render-time modules,
// the sheet terms, axes, normal terms and the same-rotation test.
void PrepareParticleGeometryFrame(ParticleGeometryJob& job);

// The sub-draws of count quads whose vertices start at vertexOffset in their chunk.
void AppendQuadSubDraws(dynamic_array<DynamicVBODrawRange>& draws, uint32_t vertexOffset, uint32_t count);

// Geometry jobs started since start-up and the visible particle renderers handed to the
// preparation; vexel-player's exit report prints both.
struct ParticleGeometryCounters
{
    static uint64_t GetJobCount();
    static uint64_t GetVisibleRendererCount();
};
