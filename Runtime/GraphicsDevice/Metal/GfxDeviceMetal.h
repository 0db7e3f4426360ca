// The Metal graphics device (renderer 16), over the Metal interface of Platform/Metal alone: its
// creation, capabilities, per-frame command buffer, render targets and lazily opened render
// passes with their load, store and clear actions, viewport and scissor, the render-state and
// pipeline caches and draw submission, GPU programs with the constant ring and the built-in
// matrices, buffers and declarations, textures and samplers, render surfaces, read-back and the
// grab, and the final blit. Slots not answered here keep the null device's neutral behaviour.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>
#include "Platform/Metal/MetalApi.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/Metal/BufferMetal.h"
#include "Runtime/GraphicsDevice/Metal/ConstantBufferRingMetal.h"
#include "Runtime/GraphicsDevice/Metal/FinalBlitMetal.h"
#include "Runtime/GraphicsDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GraphicsDevice/Metal/TextureMetal.h"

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

// The size a shell surface is registered with (the shell's surface description).
struct ShellSurfaceSizeMetal
{
    int32_t width, height, depth, samples, backBuffer;
};

// Where a frame stands: between frames, rendering (after the frame's begin), presenting (after the
// device's present, when the shell's displays prepare and present), back to none at the frame's end.
enum MetalFramePhase : int32_t
{
    kMetalFrameNone = 0,
    kMetalFrameRendering = 1,
    kMetalFramePresenting = 2
};

// The process-wide state the Metal device functions share.
struct MetalContext
{
    MetalFramePhase framePhase = kMetalFrameNone;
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
    void SetStencilRefValue(int32_t value) override;
    void SetUserBackfaceMode(bool enable) override;
    void SetCullModeOverride(int32_t cullMode) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() override { return m_Wireframe; }
    void SetNegativeScaleFlip(bool flip) override;
    void SetGlobalDepthBias(float bias, float slopeBias) override;

    // Matrices: world W, view V, the device projection P (the caller's through the device
    // projection), MV = V x W.
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() override;
    const Matrix4x4f& GetWorldMatrix() override { return m_WorldMatrix; }
    const Matrix4x4f& GetViewMatrix() override { return m_ViewMatrix; }
    const Matrix4x4f& GetProjectionMatrix() override { return m_CallerProjection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() override { return m_DeviceProjection; }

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
    DynamicVBO* CreateDynamicVBO() override;
    void DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges,
                     int32_t rangeCount, VertexDeclaration* declaration, const ChannelAssigns& channels) override;

    void ApplyGpuProgramParameters(const uint8_t* parameters) override;
    bool IsShaderActive(ShaderStage stage) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void DestroySubProgram(ShaderSubProgram* subProgram) override;

    void SetTextures(ShaderStage stage, int32_t count, const TextureBinding* textures) override;
    void SetTextureParams(TextureHandle texture, int32_t dimension, int32_t filterMode, int32_t wrapMode, int32_t anisotropy,
                          bool hasMipMaps, int32_t colorSpace, float mipBias, int32_t usage) override;
    void* GetNativeTexturePointer(TextureHandle texture) override;
    void RegisterNativeTexture(TextureHandle texture, intptr_t nativeTexture, int32_t dimension) override;
    void UnregisterNativeTexture(TextureHandle texture) override;
    bool UploadTexture2D(TextureHandle texture, int32_t dimension, const void* data, int32_t dataSize, int32_t width, int32_t height,
                         int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t imageVariant, int32_t colorSpace) override;
    void UploadTextureSubData2D(TextureHandle texture, const void* data, int32_t dataSize, int32_t mipLevel, int32_t x, int32_t y,
                                int32_t width, int32_t height, int32_t format, int32_t colorSpace) override;
    bool UploadTextureCube(TextureHandle texture, const void* data, int32_t dataSize, int32_t faceDataSize, int32_t faceWidth,
                           int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace) override;
    bool UploadTexture3D(TextureHandle texture, const void* data, int32_t dataSize, int32_t width, int32_t height, int32_t depth,
                         int32_t format, int32_t mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureHandle texture) override;
    void SetTextureName(TextureHandle texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurface* surface, const char* name) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;

    void SetRenderTargets(const RenderTargetSetup& setup) override;
    RenderSurface* GetActiveRenderColorSurface(int32_t index) override;
    RenderSurface* GetActiveRenderDepthSurface() override;
    int32_t GetActiveRenderSurfaceCount() override;
    int32_t GetRenderSurfaceStructSize() override { return int32_t(sizeof(RenderSurfaceMetal)); }
    bool CreateColorSurface(RenderSurface* surface, int32_t format) override;
    bool CreateDepthSurface(RenderSurface* surface, int32_t format) override;
    void ReleaseRenderSurface(RenderSurface* surface) override;
    void CopyRenderSurfaceDesc(RenderSurface* destination, const RenderSurface* source) override;
    void ResolveColorSurface(RenderSurface* source, RenderSurface* destination) override;
    void DiscardContents(RenderSurface*& surface) override;
    bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination) override;
    bool ReadbackImage(void* image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX, int32_t destY) override;
    void GrabIntoRenderTexture(RenderSurface* surface, RenderSurface* resolveSurface, int32_t x, int32_t y, int32_t width,
                               int32_t height) override;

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
    // False, with an error naming `what`, unless the frame stands where `phase` says.
    bool CheckFramePhaseMetal(MetalFramePhase phase, const char* what);

    // Writes a program's constants into its stage's block and binds its textures.
    void ApplyProgramConstants(GpuProgramMetal& program, const GpuProgramParameters& parameters, const uint8_t* stream);

    // Texture records: a handle's texture (registered strongly) and its removal.
    void RegisterMetalTexture(TextureHandle handle, MetalTexture* texture);
    void UnregisterMetalTexture(TextureHandle handle);
    MetalTexture* GetTextureMetal(TextureHandle handle) const;
    const TextureRecordMetal* GetTextureRecordMetal(TextureHandle handle) const;
    bool BindTextureMetal(ShaderStage stage, int32_t unit, int32_t samplerIndex, TextureHandle handle);
    MetalSamplerState* GetSamplerMetal(const SamplerKeyMetal& key);

    // The shell's surfaces: records without storage of their own and the textures they name.
    RenderSurfaceMetal* CreateShellSurfaceMetal(bool color, const ShellSurfaceSizeMetal& size);
    TextureHandle AttachShellTextureMetal(RenderSurfaceMetal* surface, MetalTexture* texture);
    RenderSurfaceMetal* FillShellSurfaceMetal(RenderSurfaceMetal* surface, bool color, int32_t dimension, TextureHandle handle,
                                              uint32_t flags, const ShellSurfaceSizeMetal& size);
    // The texture a surface holds is read back: width x height at (x, y) from the bottom left, in
    // the read-back format of its pixel format (rows top first); the frame's command buffer is
    // committed and waited for. False when it has no texture or the region is outside it.
    bool ReadbackSurfaceMetal(RenderSurfaceMetal* surface, int32_t x, int32_t y, int32_t width, int32_t height,
                              dynamic_array<uint8_t>& pixels, int32_t& format, int32_t& rowBytes);
    FinalBlitMetal& GetFinalBlitMetal() { return m_FinalBlit; }
    // A surface record about to be freed: the targets fall back to the back buffer when they hold it.
    void ForgetRenderSurfaceMetal(const RenderSurface* surface);

    // Draws skipped because Metal refused their pipeline state or their constants.
    int32_t GetSkippedDrawCount() const { return m_SkippedDraws; }
    size_t GetPipelineCacheSize() const { return m_Pipelines.size(); }
    size_t GetDepthStencilCacheSize() const { return m_DepthStencils.size(); }
    size_t GetSamplerCacheSize() const { return m_Samplers.GetCount(); }
    size_t GetTextureRecordCount() const { return m_TextureRecords.size(); }
    MetalBuffer* GetDefaultStreamBuffer() const { return m_DefaultStream; }
    const RenderSurfaceMetal& GetBackBufferColorMetal() const { return m_BackColor; }
    ConstantBufferRing& GetConstantRing() { return *m_Ring; }

    MetalRenderPipelineState* GetPipelineStateMetal(const PipelineKeyMetal& key);
    MetalDepthStencilState* GetDepthStencilStateMetal(const DepthStencilKeyMetal& key);

    // A new descriptor through the class looked up in the framework bundle.
    template<class T> T* NewDescriptor() const
    {
        const MetalClass* c = m_Context.classes[MetalClassKindOf<T>::value];
        return c != nullptr ? c->newAs<T>() : nullptr;
    }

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
    bool EnsureClearProgram();
    void ReleaseSurfaceTextures(RenderSurfaceMetal& surface);
    void WriteBuiltinMatrices();
    bool UploadTextureMetal(TextureHandle handle, int32_t dimension, int32_t format, const uint8_t* data, int64_t dataSize,
                            int64_t sliceStride, int32_t width, int32_t height, int32_t depth, int32_t mipCount, int32_t colorSpace);
    MetalTexture* NewSurfaceTexture(RenderSurfaceMetal& surface, MetalPixelFormat format, MetalTextureDescriptor** descriptor);
    void FinishReadback();
    void ForgetProgram(const GpuProgram* program);
    void ForgetTextureBindings(TextureHandle handle);

    MetalContext& m_Context;
    std::map<GfxBlendStateDesc, GfxBlendState*, MetalKeyLess<GfxBlendStateDesc>> m_BlendCache;
    std::map<GfxDepthStateDesc, GfxDepthState*, MetalKeyLess<GfxDepthStateDesc>> m_DepthCache;
    std::map<GfxStencilStateDesc, GfxStencilState*, MetalKeyLess<GfxStencilStateDesc>> m_StencilCache;
    std::map<GfxRasterStateDesc, GfxRasterState*, MetalKeyLess<GfxRasterStateDesc>> m_RasterCache;
    std::map<PipelineKeyMetal, MetalRenderPipelineState*, MetalKeyLess<PipelineKeyMetal>> m_Pipelines;
    std::map<DepthStencilKeyMetal, MetalDepthStencilState*, MetalKeyLess<DepthStencilKeyMetal>> m_DepthStencils;
    VertexDeclarationCacheMetal m_Declarations;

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
    const GpuProgramParameters* m_Layouts[kShaderStageCount] = {};
    // The bound programs' constants did not fit a constant buffer: their draws are skipped.
    bool m_ConstantsRefused = false;
    TextureSlot m_Textures[kShaderStageCount][32];

    Matrix4x4f m_WorldMatrix, m_ViewMatrix, m_DeviceProjection, m_CallerProjection, m_WorldViewMatrix, m_ViewProjection;
    bool m_WorldChanged = true, m_ViewChanged = true, m_ProjectionChanged = true;
    std::unique_ptr<ConstantBufferRing> m_Ring;

    std::map<TextureHandle, TextureRecordMetal*> m_TextureRecords;
    TextureRecordPool m_RecordPool;
    SamplerCacheMetal m_Samplers;
    FinalBlitMetal m_FinalBlit;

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

    RenderSurfaceMetal m_BackColor;
    RenderSurfaceMetal m_BackDepth;
};

// The free functions the shell's frame entries call.
GfxDevice* CreateGfxDeviceMetal();
void BeginFrameMetal(RenderSurface* color, RenderSurface* depth);
MetalCommandBuffer* EndFrameMetal();
MetalCommandBuffer* GetMetalFrameCommandBuffer();
void ResizeBackBufferMetal(RenderSurface* color, RenderSurface* depth);
void ApplyRenderTargetsMetal(const RenderTargetSetup& setup);
// The Metal device when it is the current device, else null.
GfxDeviceMetal* GetGfxDeviceMetal();
// A shared-storage Metal buffer on the context's device, with the bytes or (null) of that length.
MetalBuffer* CreateMetalBuffer(const void* bytes, uint64_t length);
