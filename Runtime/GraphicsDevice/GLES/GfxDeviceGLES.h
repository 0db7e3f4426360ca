// GfxDeviceGLES: the OpenGL ES back end. It starts on the GL context the shell made current,
// renders into framebuffer objects (the display's included) and reaches GL only through its
// call layer. Every operation of the device list is either implemented here (or by the base, where
// its behaviour is the device's) or reported once as not supported: GetGLESSlotSupport says which.
#pragma once
#include <map>
#include "Runtime/GraphicsDevice/GLES/ConstantBuffersGLES.h"
#include "Runtime/GraphicsDevice/GLES/ContextGLES.h"
#include "Runtime/GraphicsDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLESTextures.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

// The slots this device does not support (GPU skinning, VR hooks): each logs "<slot> is not
// supported by the OpenGL ES device" the first time it is called and answers a neutral value.
// X(name, result, (parameters)).
#define GLES_UNSUPPORTED_SLOTS(X) \
    X(VRHookFirst, void, (int32_t value)) \
    X(VRHookSecond, void, (int32_t value)) \
    X(VRHookThird, void, (int32_t value))

// Counters of append and counter buffers share one buffer of this many 4-byte slots while bound.
enum { kGLESCounterSlotCount = 256 };

// The inputs of the last draw of one range whose vertex set-up GL's attributes still hold (the
// attribute epoch right after it): a draw with the same declaration, channel map, program,
// streams (buffer, stride, data buffer, GL name and size), index buffer, vertex count and
// topology, with base vertex 0, is drawn without setting the attributes up again and marks the
// data buffers found here. Anything else takes the whole path, which arms it anew.
struct RepeatedDrawGLES
{
    enum { kStreams = 4 };
    const VertexDeclaration* declaration = nullptr;  // null: nothing armed
    ChannelAssigns channels;
    const GpuProgram* gpuProgram = nullptr;
    uint32_t program = 0;
    uint32_t epoch = 0;
    int32_t streamCount = 0;
    uint32_t vertexCount = 0;
    uint32_t topology = 0;
    uint32_t mode = 0;  // the GL mode of the topology with the program
    int32_t arrayPrimitives = 0;  // of the topology and vertex count, for a draw without indices
    const IndexBuffer* indices = nullptr;
    class DataBufferGLES* indexData = nullptr;
    uint32_t indexName = 0;
    VertexStream streams[kStreams];
    class DataBufferGLES* data[kStreams] = {};
    uint32_t names[kStreams] = {};
    uint64_t sizes[kStreams] = {};
};

class GfxDeviceGLES : public GfxThreadableDevice
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    // Starts on the current EAGL context at the given context level; false when GL cannot be
    // driven (no context or no driver strings), with the reason logged.
    bool Init(int32_t level) override;

    GLESApi& GetApi() { return m_Api; }
    int32_t GetDeviceLevel() override;
    void InvalidateState() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void FlushCommands() override;
    void Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil) override;
    bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination) override;
    int32_t GetRenderSurfaceStructSize() override;
    bool CreateColorSurface(RenderSurface* surface, int32_t format) override;
    bool CreateDepthSurface(RenderSurface* surface, int32_t format) override;

    // Render state, matrices and programs (GfxDeviceGLESRenderState.cpp) -------------------------
    const GfxBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override;
    const GfxDepthState* CreateDepthState(GfxDepthStateDesc desc) override;
    const GfxStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override;
    const GfxRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override;
    void SetBlendState(const GfxBlendState* state) override;
    void SetRasterState(const GfxRasterState* state) override;
    void SetDepthState(const GfxDepthState* state) override;
    void SetStencilState(const GfxStencilState* state, int32_t stencilRef) override;
    void SetStencilRefValue(int32_t value) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetUserBackfaceMode(bool enable) override;
    void SetCullModeOverride(int32_t cullMode) override;
    void SetNegativeScaleFlip(bool flip) override;
    // Wireframe needs the polygon modes of desktop levels; on ES levels a request is reported once.
    void SetWireframe(bool wire) override;
    bool GetWireframe() override { return m_Wireframe; }
    void BlendBarrier() override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() override;
    const Matrix4x4f& GetWorldMatrix() override { return m_State.world; }
    const Matrix4x4f& GetViewMatrix() override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() override { return m_State.projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() override { return m_State.projection; }
    void DisableScissor() override;
    bool IsScissorEnabled() override { return m_State.scissorEnabled != 0; }
    RectInt GetScissorRect() override { return m_State.scissor; }
    RectInt GetViewport() override { return m_Viewport; }
    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterBlocks) override;
    void ApplyGpuProgramParameters(const uint8_t* parameters) override;
    bool IsShaderActive(ShaderStage stage) override;
    void DestroySubProgram(ShaderSubProgram* subProgram) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    // A program made current by GL code of the back end (a GLSL program's apply, a test's program):
    // its GL name, the stages it has (bit per ShaderStage) and where it takes the built-in matrices.
    void SetProgramForDevice(uint32_t program, GpuProgram* owner, uint32_t stages,
                             const GLESBuiltinMatrixSlot (&slots)[kGLESBuiltinMatrixCount], bool hasTessellation = false,
                             int32_t patchVertices = 0);
    GLESDeviceState& GetDeviceState() { return m_State; }
    size_t GetStateObjectCount() const { return m_StateSets.Count(); }

    // Drawing (GfxDeviceGLESDrawBuffers.cpp) -----------------------------------------------------
    void BeforeDrawCall() override;
    void DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges,
                     int32_t rangeCount, VertexDeclaration* declaration, const ChannelAssigns& channels) override;
    void DrawNullGeometry(int32_t topology, int32_t vertexCount, int32_t instanceCount) override;

    // Compute programs, compute buffers, random writes and barriers (GfxDeviceGLESCompute.cpp) ----
    ComputeProgramHandle CreateComputeProgram(const uint8_t* source, size_t length) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags) override;
    void DestroyComputeBuffer(ComputeBufferID id) override;
    void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size) override;
    void GetComputeBufferData(ComputeBufferID id, void* destination, size_t size) override;
    void BindComputeResources(const ComputeResourceBindings& bindings) override;
    void DispatchComputeProgram(ComputeProgramHandle& program, int32_t x, int32_t y, int32_t z) override;
    void SetRandomWriteTargetTexture(int32_t index, TextureHandle texture) override;
    void SetRandomWriteTargetBuffer(int32_t index, ComputeBufferID buffer) override;
    void ClearRandomWriteTargets() override;
    bool HasRandomWriteTargets() override { return m_State.highestRandomWrite != -1; }
    void DrawNullGeometryIndirect(int32_t topology, ComputeBufferID arguments, uint32_t byteOffset) override;
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset) override;
    // Fills a ComputeKernelResources, ComputeConstantBufferLayouts and ComputeGlobalValues
    // (ComputeProgramResources.h) from the program; with `flags` (refresh) the kernel's lists keep
    // their entries and take the program's new places.
    void ResolveComputeProgramResources(ComputeProgramHandle program, void* kernel, void* constantBufferLayouts,
                                        void* globalValues, bool flags) override;
    void CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, ComputeBufferID* outIds) override;
    void DestroyComputeConstantBuffers(int32_t count, ComputeBufferID* ids) override;
    void UpdateComputeConstantBuffers(int32_t count, const ComputeBufferID* ids, uint32_t dirtyMask, const uint8_t* data,
                                      const uint32_t* sizes, const uint32_t* offsets, const int32_t* bindPoints) override;
    // `parameter` is a ComputeParameterDesc; `count` the bytes of `data`.
    void SetComputeUniform(ComputeProgramHandle program, const void* parameter, size_t count, const void* data) override;
    // The GL buffer of a compute buffer; 0 for an unknown ID.
    uint32_t GetComputeBufferGLName(ComputeBufferID id) const;

    // Textures (GfxDeviceGLESTextures.cpp) -------------------------------------------------------
    void SetTextures(ShaderStage stage, int32_t count, const TextureBinding* textures) override;
    void SetTextureParams(TextureHandle texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                          int32_t anisotropy, bool hasMipMaps, int32_t colorSpace, float mipBias, int32_t usage) override;
    bool UploadTexture2D(TextureHandle texture, int32_t dimension, const void* data, int32_t dataSize, int32_t width,
                         int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t imageVariant,
                         int32_t colorSpace) override;
    void UploadTextureSubData2D(TextureHandle texture, const void* data, int32_t dataSize, int32_t mipLevel, int32_t x,
                                int32_t y, int32_t width, int32_t height, int32_t format, int32_t colorSpace) override;
    bool UploadTextureCube(TextureHandle texture, const void* data, int32_t dataSize, int32_t faceDataSize,
                           int32_t faceWidth, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                           int32_t colorSpace) override;
    bool UploadTexture3D(TextureHandle texture, const void* data, int32_t dataSize, int32_t width, int32_t height,
                         int32_t depth, int32_t format, int32_t mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureHandle texture) override;
    SparseTextureInfo CreateSparseTexture(TextureHandle texture, int32_t width, int32_t height, int32_t format,
                                          int32_t mipCount, int32_t colorSpace) override;
    void UploadSparseTextureTile(TextureHandle texture, int32_t tileX, int32_t tileY, int32_t mipLevel, const void* data,
                                 int32_t dataSize, int32_t rowPitch) override;
    void RegisterNativeTexture(TextureHandle texture, intptr_t nativeTexture, int32_t dimension) override;
    void UnregisterNativeTexture(TextureHandle texture) override;
    void* GetNativeTexturePointer(TextureHandle texture) override;
    void SetTextureName(TextureHandle texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurface* surface, const char* name) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    uint32_t GetGLTexture(TextureHandle texture) const;

    // Render targets, contexts and framebuffers (FramebuffersGLES, ContextGLES) -----------------
    void SetViewport(const RectInt& rect) override;
    void SetScissorRect(const RectInt& rect) override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    RenderSurface* GetActiveRenderColorSurface(int32_t index) override;
    RenderSurface* GetActiveRenderDepthSurface() override;
    int32_t GetActiveRenderSurfaceCount() override;
    void ReleaseRenderSurface(RenderSurface* surface) override;
    void DiscardContents(RenderSurface*& surface) override;
    void SetRenderSurfaceFlagBits(RenderSurface*, int32_t, int32_t) override {}
    void SetStereoTarget(int32_t eye) override;
    void ResolveColorSurface(RenderSurface* source, RenderSurface* destination) override;
    // Copies out of the framebuffer (FramebufferCopyGLES.cpp). ReadbackImage's image is an ImageReference.
    void ResolveDepthIntoTexture(RenderSurface* color, RenderSurface* depth) override;
    void GrabIntoRenderTexture(RenderSurface* surface, RenderSurface* resolveSurface, int32_t x, int32_t y, int32_t width,
                               int32_t height) override;
    bool ReadbackImage(void* image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                       int32_t destY) override;
    void ResetContextState(const void* nativeContext) override;
    void BeforePluginRender() override;
    void AfterPluginRender() override;
    uint32_t GetDefaultFramebuffer() override;
    // The display's buffers: a framebuffer of its own with colour and depth-stencil renderbuffers.
    bool SetDefaultSurfacesOwnFramebuffer(int32_t width, int32_t height);
    // The framebuffer of the set-up in the current context (cached by attachments).
    uint32_t GetFramebuffer(const RenderTargetSetup& setup);
    uint32_t GetCurrentFramebuffer();
    // Puts the pending render-target set-up into GL (first-use clears included) before GL work.
    void PrepareFramebuffer();
    GLESFramebufferState& FramebufferState() { return m_Contexts->CurrentFramebufferState(); }
    GLESContext& Contexts() { return *m_Contexts; }
    void CreateConstantBuffer(int32_t nameId, int32_t size) override { m_ConstantBuffers.Create(nameId, size); }
    ConstantBufferStoreGLES& GetConstantBuffers() { return m_ConstantBuffers; }

    // Index and vertex buffers, vertex declarations (VertexBufferGLES.cpp) -----------------------
    IndexBuffer* CreateIndexBuffer() override;
    VertexBuffer* CreateVertexBuffer() override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    void UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, size_t size, const void* data, uint32_t flags) override;
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout& layout) override;
    DynamicVBO* CreateDynamicVBO() override;

    // GPU skinning by transform feedback (TransformFeedbackSkinningGLES.h); without transform
    // feedback no pose buffer is made and the engine skins on the CPU.
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer) override;
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* bones, int32_t boneCount) override;
    void SkinOnGPU(const VertexStream& source, VertexBuffer* skinStream, GPUSkinPoseBuffer* pose, VertexBuffer* destination,
                   int32_t vertexCount, int32_t bonesPerVertex, uint32_t channelMask, bool flush) override;
    // Deletes the skinning programs and shaders and drops queued requests (the context is current).
    void ReleaseSkinningResources();
    // The program cache and queue, null before the first skinning request.
    class TransformFeedbackSkinningGLES* GetSkinning() const { return m_Skinning; }

    // Frame, thread ownership, loss and the small query slots (GfxDeviceGLESSlots.cpp) ------------
    bool QueryFrameStatsMode() override { return true; }
    bool IsValidState() override { return true; }
    bool HandleInvalidState() override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    void RestoreDeviceResources() override;
    int32_t GetDefaultRenderTextureFormat() override;
    int32_t GetDefaultHDRRenderTextureFormat() override;
    int32_t QueryDeviceValue() override { return 0; }
    bool SetActiveDisplay(int32_t) override { return false; }
    void SetLineSmoothing(bool on) override;
#define GLES_DECLARE_UNSUPPORTED(name, ret, params) ret name params override;
    GLES_UNSUPPORTED_SLOTS(GLES_DECLARE_UNSUPPORTED)
#undef GLES_DECLARE_UNSUPPORTED

private:
    // Applies a blend, depth or raster object, issuing only the GL calls whose values differ from
    // the current object's.
    void ApplyBlendState(const GfxBlendStateGLES* state);
    void ApplyDepthState(const GfxDepthStateGLES* state);
    void ApplyRasterState(const GfxRasterStateGLES* state);
    void ApplySRGBWrite();
    void UploadBuiltinMatrices(uint32_t dirty);
    // BeforeDrawCall's steps: the render target, then the rest (PrepareDrawState) when any of it
    // has something to do.
    void PrepareForDraw();
    void PrepareDrawState();
    // A draw of one range whose inputs repeat the armed draw (RepeatedDrawGLES; its declaration is
    // compared by the caller) skips the vertex set-up and the lookups of the buffers to mark.
    bool RepeatsArmedDraw(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount,
                          const DrawRange& range, const ChannelAssigns& channels) const;
    void DrawArmedRange(IndexBuffer* indices, int32_t streamCount, const DrawRange& range);
    // The whole draw: checks, vertex set-up, preparation, the ranges, the buffers marked; it arms
    // the repeat of a draw of one range.
    void DrawBuffersWithSetUp(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount,
                              const DrawRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                              const ChannelAssigns& channels);
    // Arms the repeat of a draw of one range whose set-up at first vertex 0 GL's attributes hold
    // since `epoch`.
    void ArmRepeatedDraw(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount,
                         const DrawRange& range, VertexDeclaration* declaration, const ChannelAssigns& channels,
                         uint32_t epoch);
    void InitDeviceState();
    GLESTextureRecord* GetTextureRecord(TextureHandle texture) const;
    GLESTextureRecord* GetOrCreateTextureRecord(TextureHandle texture);
    // The record's GL texture, generated (and recorded with the kind) when it has none yet.
    uint32_t EnsureGLTexture(GLESTextureRecord& record, int32_t kind);
    void ForgetTextureOnUnits(uint32_t name);
    // The GL name of the texture an upload of that kind goes to, bound on unit 0; 0 (with the
    // reason logged) when the handle, the size or the texture's kind refuses it.
    uint32_t PrepareUploadTexture(TextureHandle texture, int32_t kind, int32_t width, int32_t height, int32_t maxSize,
                                  const char* what);

    GLESApi m_Api;
    GLESContext* m_Contexts = nullptr;
    Matrix4x4f m_View;
    void* m_MainContext = nullptr;  // the EAGL context the device started on
    bool m_Wireframe = false;
    RectInt m_Viewport{};
    GLESStateObjectSets m_StateSets;
    GLESDeviceState m_State;
    // Every texture record this device made, so that the device can delete them with itself.
    std::map<TextureHandle, GLESTextureRecord*> m_TextureRecords;
    uint32_t m_OwnDefaultRenderbuffers[2] = {};
    ConstantBufferStoreGLES m_ConstantBuffers;
    RepeatedDrawGLES m_ArmedDraw;
    // Deletes every live buffer and the declaration cache while the buffer pool still exists.
    void DestroyBuffersAndDeclarations();
    class VertexDeclarationCacheGLES* m_VertexDeclarations = nullptr;
    class TransformFeedbackSkinningGLES* m_Skinning = nullptr;

    // Barrier bookkeeping: mark a use of kind `kind` of a resource stamped `epoch`, issue that
    // kind's barrier at once when the resource needs it, and issue the pending ones (masked).
    void MarkBarrier(int32_t kind, uint64_t epoch);
    void ImmediateBarrier(int32_t kind, uint64_t epoch);
    void FlushBarriers();
    struct ComputeBufferGLES* FindComputeBuffer(ComputeBufferID id) const;
    // Binds a compute buffer as a storage buffer (binding 0x7FFFFFFF: only its counter) and puts
    // its counter, when it has one and a placement, into the shared counter buffer's slot
    // offset / 4 at the atomic-counter binding, reset to 0 when asked.
    void BindStorageBuffer(ComputeBufferID id, int32_t binding, int32_t counterBinding, int32_t counterOffset,
                           bool resetCounter, bool written);
    void PlaceCounter(struct ComputeBufferGLES& buffer, int32_t binding, int32_t offset, bool reset);
    // Binds the texture of a colour surface the device gave storage as a write-only image.
    void BindImage(TextureHandle texture, int32_t unit);
    void BindRandomWriteTargets();
    // Every compute buffer, compute constant buffer and the shared counter buffer.
    void DestroyComputeBuffers();
    std::map<ComputeBufferID, struct ComputeBufferGLES*> m_ComputeBuffers;
    std::map<ComputeBufferID, class DataBufferGLES*> m_ComputeConstantBuffers;
    class DataBufferGLES* m_CounterBuffer = nullptr;
    struct ComputeBufferGLES* m_CounterSlots[kGLESCounterSlotCount] = {};
};

// The GLES branch of device creation for renderers 8, 11 and 17; null when the device cannot start.
GfxDevice* CreateGfxDeviceGLES(int32_t renderer);
// The shell's selected rendering API (2 or 3), from which renderer 11 takes its context level.
void SetGLESSelectedRenderingAPI(int32_t api);
// The platform's answer to a presented frame: the shell presents its display surfaces itself.
// Without one the device only flushes its commands.
typedef void (*GLESFramePresentedHandler)();
void SetGLESFramePresentedHandler(GLESFramePresentedHandler handler);
// The platform's context operations the device uses for thread ownership and loss. Without them
// the device makes the context it started on current itself and never sees a loss.
struct GLESPlatformContextHooks
{
    bool (*makeMainContextCurrent)();
    void (*clearCurrentContext)();
    bool (*queryContextLost)(bool* lost);
};
void SetGLESPlatformContextHooks(const GLESPlatformContextHooks* hooks);

// How the OpenGL ES device answers each slot of the device list.
enum GLESSlotSupport : int32_t
{
    kGLESSlotDevice,       // implemented by the device
    kGLESSlotBase,         // the base's behaviour is the device's (shared bookkeeping, statistics, jobs)
    kGLESSlotUnsupported   // reported once as not supported, answers a neutral value
};
// The answer for a slot (kGfxSlot_*); -1 for a slot outside the list.
int32_t GetGLESSlotSupport(int32_t slot);
// Logs once per slot that the device does not support it; the reset is for tests.
void ReportUnsupportedSlotGLES(int32_t slot);
void ResetUnsupportedSlotReportsGLES();
