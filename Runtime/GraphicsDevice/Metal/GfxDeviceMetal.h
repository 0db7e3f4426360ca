// The Metal graphics device (renderer 16), over the Metal interface of Platform/Metal alone: its
// creation, capabilities, per-frame command buffer, render targets and lazily opened render
// passes with their load, store and clear actions, viewport and scissor, the render-state and
// pipeline caches and draw submission. Slots not answered here keep the null device's neutral
// behaviour until their parts (programs, buffers, textures, final blit) are built.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>
#include "Platform/Metal/MetalApi.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"

// What the device asks of the shell. The shell installs it before the device is created.
struct MetalShellInterface
{
    const MetalBundle* (*getBundle)() = nullptr;
    MetalDevice* (*getDevice)() = nullptr;
    // The main display's command queue, fetched whenever a command buffer is needed.
    MetalCommandQueue* (*getCommandQueue)() = nullptr;
    void (*initRendering)() = nullptr;
    void (*startFrameRendering)() = nullptr;
    // The main display's system colour and depth surfaces (null when there are none).
    RenderSurface* (*getMainColorSurface)() = nullptr;
    RenderSurface* (*getMainDepthSurface)() = nullptr;
    void (*notifyPresent)() = nullptr;
    bool (*isAtLeast81)() = nullptr;
    uint32_t (*getPhysicalMemoryMB)() = nullptr;
    void (*getScreenSize)(uint32_t& width, uint32_t& height) = nullptr;
};
void SetMetalShellInterface(const MetalShellInterface& shell);
const MetalShellInterface& GetMetalShellInterface();

// A render surface of the Metal device: the base record, then its Metal textures (held strongly).
struct RenderSurfaceMetal : RenderSurface
{
    MetalTexture* metalTexture;     // colour or depth
    MetalTexture* stencilTexture;   // depth surfaces with stencil
    MetalTexture* resolveTexture;   // multisampled colour surfaces
};

enum RenderSurfaceMetalFlags : uint32_t
{
    kRenderSurfaceMipMapped = 0x02,
    kRenderSurfaceAutoMips = 0x80
};

enum { kGpuProgramKindMetal = 23 };

// A GPU program of one stage: its function and a process-unique id (which, unlike the
// program's address, is never reused, so caches keyed by it cannot meet a later program).
class GpuProgramMetal : public GpuProgram
{
public:
    GpuProgramMetal(MetalFunction* function, const char* debugName);
    ~GpuProgramMetal() override;
    void ApplyGpuProgram(const GpuProgramParameters*, const uint8_t*) override {}
    MetalFunction* GetFunction() const { return m_Function; }
    uint64_t GetProgramId() const { return m_ProgramId; }
    const std::string& GetDebugName() const { return m_DebugName; }

private:
    MetalFunction* m_Function;
    uint64_t m_ProgramId;
    std::string m_DebugName;
};

// The Metal buffer a vertex or index buffer currently uses.
struct BufferMetalImpl
{
    MetalBuffer* current = nullptr;
    uint64_t size = 0;
};
class VertexBufferMetal : public VertexBuffer, public BufferMetalImpl {};
class IndexBufferMetal : public IndexBuffer, public BufferMetalImpl {};

// A vertex declaration: the channel layout it was made from.
class VertexDeclarationMetal : public VertexDeclaration
{
public:
    explicit VertexDeclarationMetal(const VertexChannelLayout& layout) : m_Layout(layout) {}
    const VertexChannelLayout& GetLayout() const { return m_Layout; }

private:
    VertexChannelLayout m_Layout;
};

// Keys compared as raw bytes: always zero-filled as a whole before their fields are set, copied
// with memcpy, and sized without hidden padding.
struct PipelineKeyMetal
{
    uint64_t vertexProgram;         // program ids, 0 for none
    uint64_t fragmentProgram;
    const VertexDeclarationMetal* declaration;
    const GfxBlendState* blendState;
    ChannelAssigns channels;
    uint8_t strides[4];
    uint64_t formats[10];           // colour 0-7, depth, stencil
    int32_t sampleCount;
    uint8_t depthWrite;
    uint8_t hasStencil;
    uint8_t defaultStream;
    uint8_t padding;
};
static_assert(sizeof(PipelineKeyMetal) == 160, "the pipeline key has no hidden padding");

struct DepthStencilKeyMetal
{
    const GfxDepthState* depthState;
    const GfxStencilState* stencilState;
    uint8_t flipProjection;
    uint8_t hasDepth;
    uint8_t hasStencil;
    uint8_t padding[5];
};
static_assert(sizeof(DepthStencilKeyMetal) == 24, "the depth-stencil key has no hidden padding");

// Orders keys by their bytes.
template<class Key> struct MetalKeyLess
{
    bool operator()(const Key& a, const Key& b) const { return std::memcmp(&a, &b, sizeof(Key)) < 0; }
};

// The process-wide state the Metal device functions share.
struct MetalContext
{
    MetalDevice* device = nullptr;
    MetalCommandQueue* commandQueue = nullptr;
    MetalCommandBuffer* commandBuffer = nullptr;
    MetalRenderCommandEncoder* renderEncoder = nullptr;
    bool passOpen = false;
    std::atomic<uint32_t> frameCounter{0};
    // Written by completion handlers on the platform's thread.
    std::atomic<uint32_t> completedFrame{0};
    const MetalClass* classes[MetalClass::kKindCount] = {};
    RenderTargetSetup activeSetup;
    RectInt activeViewport, activeScissor;
    uint32_t sampleCountMask = 0;
};
MetalContext& GetMetalContext();

class GfxDeviceMetal : public GfxDeviceNull
{
public:
    GfxDeviceMetal();
    ~GfxDeviceMetal() override;

    void InvalidateState() override;
    void Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil) override;
    void SetFlipProjectionY(bool flip) override;

    const GfxBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override;
    const GfxDepthState* CreateDepthState(GfxDepthStateDesc desc) override;
    const GfxStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override;
    const GfxRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override;
    void SetBlendState(const GfxBlendState* state) override;
    void SetRasterState(const GfxRasterState* state) override;
    void SetDepthState(const GfxDepthState* state) override;
    void SetStencilState(const GfxStencilState* state, int32_t stencilRef) override;
    void SetUserBackfaceMode(bool enable) override;
    void SetCullModeOverride(int32_t cullMode) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() override { return m_Wireframe; }
    void SetNegativeScaleFlip(bool flip) override;
    void SetGlobalDepthBias(float bias, float slopeBias) override;

    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() override { return m_Viewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() override { return false; }
    RectInt GetScissorRect() override { return m_Scissor; }

    IndexBuffer* CreateIndexBuffer() override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, size_t size, const void* data, uint32_t flags) override;
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout& layout) override;
    void DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges,
                     int32_t rangeCount, VertexDeclaration* declaration, const ChannelAssigns& channels) override;

    void SetTextures(ShaderStage stage, int32_t count, const TextureBinding* textures) override;
    void* GetNativeTexturePointer(TextureHandle texture) override;

    void SetRenderTargets(const RenderTargetSetup& setup) override;
    RenderSurface* GetActiveRenderColorSurface(int32_t index) override;
    RenderSurface* GetActiveRenderDepthSurface() override;
    int32_t GetActiveRenderSurfaceCount() override;
    int32_t GetRenderSurfaceStructSize() override { return int32_t(sizeof(RenderSurfaceMetal)); }
    void ReleaseRenderSurface(RenderSurface* surface) override;
    void CopyRenderSurfaceDesc(RenderSurface* destination, const RenderSurface* source) override;

    bool QueryFrameStatsMode() override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    void BeforeDrawCall() override;
    void* GetNativeDevicePointer() override { return GetMetalContext().device; }

    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterBlocks) override;
    bool Init(int32_t) override { return false; }
    uint32_t GetDefaultFramebuffer() override { return 0; }
    int32_t MetalHook204() { return 0; }

    // Frames and passes, shared with the shell's frame entries.
    void BeginFrameMetal(RenderSurface* color, RenderSurface* depth);
    MetalCommandBuffer* EndFrameMetal();
    void ApplyRenderTargetsMetal(const RenderTargetSetup& setup);
    void EnsureRenderPassMetal();
    void BeginRenderPassMetal(uint32_t clearFlags, const ColorRGBA& color, int32_t stencil, float depth);
    void EndRenderPassMetal();
    void AcquireCommandBufferMetal();

    // Draws skipped because Metal refused their pipeline state.
    int32_t GetSkippedDrawCount() const { return m_SkippedDraws; }
    size_t GetPipelineCacheSize() const { return m_Pipelines.size(); }
    size_t GetDepthStencilCacheSize() const { return m_DepthStencils.size(); }
    MetalBuffer* GetDefaultStreamBuffer() const { return m_DefaultStream; }
    const RenderSurfaceMetal& GetBackBufferColorMetal() const { return m_BackColor; }

    MetalRenderPipelineState* GetPipelineStateMetal(const PipelineKeyMetal& key);
    MetalDepthStencilState* GetDepthStencilStateMetal(const DepthStencilKeyMetal& key);

private:
    struct TextureSlot
    {
        TextureHandle texture;
        int32_t sampler;
    };

    RectInt ToAttachmentRect(const RectInt& rect) const;
    void FullTargetRect(RectInt& rect) const;
    void SendViewportAndScissor();
    void ClearByDrawing(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil);
    void BuildPipelineKey(PipelineKeyMetal& key, const VertexStream* streams, int32_t streamCount,
                          const VertexDeclarationMetal& declaration, const ChannelAssigns& channels) const;
    void RebindTextures();
    void BindTexture(int32_t stage, int32_t unit);
    bool EnsureClearProgram();
    void ReleaseSurfaceTextures(RenderSurfaceMetal& surface);
    // A new descriptor through the class looked up in the framework bundle.
    template<class T> T* NewDescriptor() const
    {
        const MetalClass* c = m_Context.classes[MetalClassKindOf<T>::value];
        return c != nullptr ? c->newAs<T>() : nullptr;
    }

    MetalContext& m_Context;
    std::map<GfxBlendStateDesc, GfxBlendState*, MetalKeyLess<GfxBlendStateDesc>> m_BlendCache;
    std::map<GfxDepthStateDesc, GfxDepthState*, MetalKeyLess<GfxDepthStateDesc>> m_DepthCache;
    std::map<GfxStencilStateDesc, GfxStencilState*, MetalKeyLess<GfxStencilStateDesc>> m_StencilCache;
    std::map<GfxRasterStateDesc, GfxRasterState*, MetalKeyLess<GfxRasterStateDesc>> m_RasterCache;
    std::map<PipelineKeyMetal, MetalRenderPipelineState*, MetalKeyLess<PipelineKeyMetal>> m_Pipelines;
    std::map<DepthStencilKeyMetal, MetalDepthStencilState*, MetalKeyLess<DepthStencilKeyMetal>> m_DepthStencils;
    std::map<VertexChannelLayout, VertexDeclarationMetal*> m_Declarations;

    const GfxBlendState* m_CurrentBlend = nullptr;
    const GfxRasterState* m_CurrentRaster = nullptr;
    const GfxDepthState* m_CurrentDepth = nullptr;
    const GfxStencilState* m_CurrentStencil = nullptr;
    int32_t m_StencilRef = 0;
    bool m_RasterDirty = true;
    bool m_DepthStencilDirty = true;
    bool m_TexturesDirty = true;
    int32_t m_NegativeScaleFlip = 0;

    GpuProgramMetal* m_Programs[kShaderStageCount] = {};
    TextureSlot m_Textures[kShaderStageCount][32];

    MetalBuffer* m_BoundVertexBuffers[4] = {};
    int64_t m_BoundVertexOffsets[4] = {-1, -1, -1, -1};
    MetalRenderPipelineState* m_BoundPipeline = nullptr;
    // The last key looked up and its (cached, never evicted) result.
    PipelineKeyMetal m_LastPipelineKey;
    MetalRenderPipelineState* m_LastPipeline = nullptr;
    bool m_HaveLastPipelineKey = false;

    MetalBuffer* m_DefaultStream = nullptr;
    VertexChannelLayout::Channel m_DefaultChannel = {4, 0, 0, 4};
    int32_t m_LastRefreshedFrame = -1;
    int32_t m_SkippedDraws = 0;

    // The drawn clear's programs and its blend state that writes no colour.
    GpuProgramMetal* m_ClearVertex = nullptr;
    GpuProgramMetal* m_ClearFragment = nullptr;
    const GfxBlendState* m_NoColorWrite = nullptr;
    bool m_ClearProgramFailed = false;
    MetalSamplerState* m_DefaultSampler = nullptr;

    RenderSurfaceMetal m_BackColor;
    RenderSurfaceMetal m_BackDepth;
};

// The free functions the shell's frame entries call.
GfxDevice* CreateGfxDeviceMetal();
void BeginFrameMetal(RenderSurface* color, RenderSurface* depth);
MetalCommandBuffer* EndFrameMetal();
MetalCommandBuffer* EngineGetMetalCommandBuffer();
void ResizeBackBufferMetal(RenderSurface* color, RenderSurface* depth);
void ApplyRenderTargetsMetal(const RenderTargetSetup& setup);
// The Metal device when it is the current device, else null.
GfxDeviceMetal* GetGfxDeviceMetal();
