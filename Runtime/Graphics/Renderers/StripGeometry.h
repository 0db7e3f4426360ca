// Camera-facing strips: the flat ribbon that line and trail renderers draw through their points.
// The ribbon is rebuilt on the CPU for every camera that draws it, by geometry jobs writing into
// the device's per-frame dynamic vertex buffer, and drawn from there; all strips prepared together
// share one chunk, each at its own byte offset.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"

class BaseRenderer;
class Camera;
class DynamicVBO;
class ShaderPropertySheet;
struct ChannelAssigns;

// The vertex of a strip chunk: position, colour and first texture coordinate (channel mask 0x0D).
// u runs from 0 at the first point to 1 at the last; v is 1 on the first vertex of a pair, 0 on
// the second.
struct StripVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(StripVertex) == 24, "24 bytes a strip vertex");

constexpr uint32_t kStripVertexChannels = 0x0D;
constexpr uint32_t kStripVertexStride = sizeof(StripVertex);

// What the strip builder works from. Lines store the widths and colours; trails use the five colour
// keys instead of the two colours.
struct LineParameters
{
    StripVertex* output = nullptr;
    ColorRGBA32 colorKeys[5];
    ColorRGBA32 startColor;
    ColorRGBA32 endColor;
    Matrix4x4f worldToCamera;
    Matrix4x4f cameraToWorld;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    bool useColorKeys = false;

    // A line renderer stores the widths and colours only, as a node of type "LineParameters".
    static const char* GetTypeString() { return "LineParameters"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(startWidth, "startWidth");
        transfer.Transfer(endWidth, "endWidth");
        transfer.Transfer(startColor, "m_StartColor");
        transfer.Transfer(endColor, "m_EndColor");
    }
};

// Writes 2 * count vertices for the world-space points into parameters.output; count is at least 2.
void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, uint32_t count);
// The colour at an 18-bit position (0 ... 262143) of five evenly spaced keys, mixed with 8-bit weights.
ColorRGBA32 EvaluatePackedColorKeys(const ColorRGBA32* keys, uint32_t position);
// Each channel saturated to 0 ... 1 and rounded to the nearest of 255 steps.
ColorRGBA32 PackStripColor(float r, float g, float b, float a);

// The camera a strip is built for.
struct StripCamera
{
    Matrix4x4f worldToCamera;
    Matrix4x4f worldToClip;
    Matrix4x4f cameraToWorld;
    uint32_t cullingMask = 0xFFFFFFFFu;

    static StripCamera FromCamera(const Camera& camera);
};

// The strip a renderer last built: its chunk, where its vertices start in it, and the camera it
// was built for.
struct StripGeometryCache
{
    DynamicVBOChunkHandle chunk;
    uint32_t firstVertexOffset = 0;
    Matrix4x4f worldToClip;
    uint32_t cullingMask = 0;

    // True when the chunk is of the dynamic buffer's current frame and was built for this camera.
    bool IsCurrentFor(const DynamicVBO& buffer, const StripCamera& camera) const;
};

// The start of every strip job's data: the device fills the header before the job runs.
struct StripJobHeader
{
    GeometryJobOutput output;
};

// One renderer to rebuild: its cache, how many strip points its job builds and its job data (a
// TempJobAlloc block beginning with a StripJobHeader, freed by the job).
struct StripBuild
{
    StripGeometryCache* cache;
    uint32_t stripPoints;
    void* jobData;
};

// Job data of `bytes` (at least the header) under TempJobAlloc, aligned to 16; null on exhaustion.
void* AllocateStripJobData(size_t bytes);
void FreeStripJobData(void* data);
// Schedules every build in one chunk of the current device's dynamic buffer (triangle strip),
// records in each cache its offset, the chunk and the camera, and waits for the jobs. Without a
// device the job data is freed and nothing is built.
void ScheduleStripBuilds(StripBuild* builds, uint32_t count, const StripCamera& camera, GeometryJobFunc job);

// Runs the batch callbacks of the renderer's type for it alone and the render manager's current
// camera, so that its strip exists for that camera (nothing without a current camera).
void PrepareStripForCurrentCamera(BaseRenderer& renderer);

// One strip to draw: its cache, how many of its vertices to draw and its renderer's property
// block (null without one).
struct StripRange
{
    const StripGeometryCache* cache;
    uint32_t drawVertices;
    const ShaderPropertySheet* properties;
};
// Draws the strips with the identity world matrix (their vertices are in world space), a range
// each, in as few draws as their chunks and property blocks allow: strips of one chunk whose
// blocks hold the same values are one draw, with that block set over the caller's pass.
void DrawStripRanges(const StripRange* strips, uint32_t count, const ChannelAssigns& channels);

// The current device's dynamic buffer, or null without a device.
const DynamicVBO* GetCurrentDynamicVBO();

// What the strip renderers share. T (LineRenderer, TrailRenderer) provides GetStripCache(),
// GetStripPointCount() (the points its job builds; below 2 nothing is built), GetDrawVertexCount(),
// MakeStripJobData(camera) and the static GeometryJob.
template<class T>
void PrepareStripBatch(T* const* renderers, uint32_t count, const StripCamera& camera)
{
    const DynamicVBO* buffer = GetCurrentDynamicVBO();
    if (buffer == nullptr || count == 0)
        return;
    dynamic_array<StripBuild> builds(kMemTempAlloc);
    builds.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        T& renderer = *renderers[i];
        const uint32_t points = renderer.GetStripPointCount();
        if (points < 2 || renderer.GetStripCache().IsCurrentFor(*buffer, camera))
            continue;
        builds.push_back(StripBuild{&renderer.GetStripCache(), points, renderer.MakeStripJobData(camera)});
    }
    ScheduleStripBuilds(builds.data(), uint32_t(builds.size()), camera, &T::GeometryJob);
}

// The render-batch callback form: the visible renderers of T's type and the camera drawing them.
template<class T>
void PrepareStripBatch(RenderNodeData* nodes, int32_t count, Camera* camera)
{
    if (camera == nullptr || count <= 0)
        return;
    dynamic_array<T*> renderers(kMemTempAlloc);
    renderers.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        renderers.push_back(static_cast<T*>(nodes[i].renderer));
    PrepareStripBatch(renderers.data(), uint32_t(renderers.size()), StripCamera::FromCamera(*camera));
}

// One renderer: its strip made for the current camera, then drawn.
template<class T>
void RenderStrip(T& renderer, const ChannelAssigns& channels)
{
    if (renderer.GetDrawVertexCount() == 0)
        return;
    PrepareStripForCurrentCamera(renderer);
    const StripRange strip{&renderer.GetStripCache(), renderer.GetDrawVertexCount(), renderer.m_CustomProperties};
    DrawStripRanges(&strip, 1, channels);
}

// A run of renderers of one type: a range each, the ones without a strip left out.
template<class T>
void RenderStripBatch(const BatchDesc& batch, const ChannelAssigns& channels)
{
    dynamic_array<StripRange> strips(kMemTempAlloc);
    strips.reserve(size_t(batch.count));
    for (int32_t i = 0; i < batch.count; ++i)
    {
        T& renderer = *static_cast<T*>(batch.items[i].renderer);
        if (renderer.GetDrawVertexCount() != 0)
            strips.push_back(StripRange{&renderer.GetStripCache(), renderer.GetDrawVertexCount(), renderer.m_CustomProperties});
    }
    DrawStripRanges(strips.data(), uint32_t(strips.size()), channels);
}
