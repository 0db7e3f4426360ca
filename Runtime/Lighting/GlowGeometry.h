// What halos and lens flares share: their vertex (camera-space position, colour bytes, one texture
// coordinate; 24 bytes, channel mask 13), the rounded colour packing, the linear-space step of
// their vertex colours, the camera a halo or flare pass draws for, and the running of their
// geometry jobs into one dynamic-geometry chunk.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class GfxDevice;
class VertexDeclaration;

struct GlowVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(GlowVertex) == 24, "halo and flare vertices are 24 bytes");

// Position, colour and the first texture coordinate.
constexpr uint32_t kGlowChannelMask = 13;
constexpr uint32_t kGlowVertexStride = sizeof(GlowVertex);

// Each channel clamped to 0..1, times 255, plus 0.5, truncated.
ColorRGBA32 PackColorRounded(const ColorRGBA& color);
// Red, green and blue bytes taken from gamma to linear space; alpha kept.
ColorRGBA32 LinearizeColor32(ColorRGBA32 color);

// The camera a halo or flare pass draws for, as the camera layer hands it in.
struct GlowCameraView
{
    InstanceID camera = 0;
    Matrix4x4f worldToCamera;  // camera space looks along -z
    uint32_t cullingMask = ~0u;
    Vector3f position;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // The camera's viewport point of a world point: x and y over its pixel rectangle, z the
    // distance in front.
    Vector3f (*worldToViewport)(const void* camera, const Vector3f& point) = nullptr;
    const void* cameraObject = nullptr;
};

// The cached vertex format of the glow channels, null without one.
VertexDeclaration* GetGlowVertexDeclaration(GfxDevice& device);

// Runs the jobs into one chunk of the device's dynamic buffer, in order, and waits for them. With
// no job system (tools) the same jobs run here. False when nothing was mapped.
bool RunGlowGeometryJobs(GfxDevice& device, GeometryJobFunc job, GeometryJobData* jobs, uint32_t count, int32_t topology,
                         DynamicVBOChunkHandle& chunk);
