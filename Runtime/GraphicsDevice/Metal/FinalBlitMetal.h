// The copy of a display's offscreen target onto its drawable: a full-target quad of the device's own
// embedded program, sampling the source with linear filtering and clamping, in a render pass of its
// own on the frame's command buffer. Its pipeline is rebuilt only when the target's pixel format
// changes.
#pragma once
#include <cstdint>
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class GfxDeviceMetal;
class MetalBuffer;
class MetalFunction;
class MetalRenderPipelineState;
class MetalVertexDescriptor;
struct RenderSurfaceMetal;

class FinalBlitMetal
{
public:
    FinalBlitMetal() = default;
    ~FinalBlitMetal();
    FinalBlitMetal(const FinalBlitMetal&) = delete;
    FinalBlitMetal& operator=(const FinalBlitMetal&) = delete;

    // Makes the program and quad once and a pipeline for the target's format; whether the vertex
    // function exists.
    bool Prepare(GfxDeviceMetal& device, RenderSurfaceMetal* target);
    // Draws the texture under the handle over the whole prepared target.
    void Draw(GfxDeviceMetal& device, TextureHandle source);

    MetalRenderPipelineState* GetPipeline() const { return m_Pipeline; }
    int32_t GetPipelinesBuilt() const { return m_PipelinesBuilt; }
    MetalBuffer* GetQuadVertices() const { return m_QuadVertices; }

private:
    MetalFunction* m_VertexFunction = nullptr;
    MetalFunction* m_FragmentFunction = nullptr;
    MetalBuffer* m_QuadVertices = nullptr;
    MetalBuffer* m_QuadIndices = nullptr;
    MetalVertexDescriptor* m_VertexDescriptor = nullptr;
    MetalRenderPipelineState* m_Pipeline = nullptr;
    RenderSurfaceMetal* m_Target = nullptr;
    uint64_t m_TargetFormat = 0;
    int32_t m_PipelinesBuilt = 0;
    bool m_CompileFailed = false;
};

// The embedded program's source: "vprog" and "fshader".
extern const char kFinalBlitMetalSource[];
