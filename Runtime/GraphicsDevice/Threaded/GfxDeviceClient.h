// GfxDeviceClient: the device callers talk to when the back end (the real device) sits behind
// the threaded device. Threaded, every operation is written as a command into an 8 MiB ring that
// the worker's render thread replays; direct, operations go straight to the real device. In both
// modes the client can record operations into a display list. It answers on the calling thread
// what callers read back without waiting (matrices, viewport, scissor, render targets, flags) and
// hands out proxies for the objects the real device creates (ClientDeviceObjects.h).
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <type_traits>
#include "Runtime/Foundation/Concurrency/CommandStreamBuffer.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/Threaded/ClientDeviceObjects.h"
#include "Runtime/GraphicsDevice/Threaded/ClientRecordingLevel.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommands.h"

class GfxDeviceWorker;
class ThreadedDisplayList;

// Creates a client for the creation flags of GfxDeviceCreation.h (without kGfxCreateDirect): its
// worker creates the real device and, when threaded, starts the render thread. Null when the
// real device cannot be made.
GfxDevice* CreateGfxDeviceClient(int32_t renderer, int32_t flags);

class GfxDeviceClient : public GfxDevice
{
public:
    enum : uint32_t { kMainStreamSize = 8u * 1024u * 1024u };

    GfxDeviceClient(bool threaded, int32_t flags);
    ~GfxDeviceClient() override;

    // Attaches the real device (null detaches it).
    void SetRealDevice(GfxDevice* device);
    GfxDevice* GetRealDevice() const { return m_Real; }
    GfxDeviceWorker* GetWorker() const { return m_Worker; }
    bool IsThreaded() const { return m_Threaded; }
    bool IsSerializing() const { return m_Serializing; }
    bool IsRecording() const { return m_RecordingDepth > 0; }
    int32_t GetCreationFlags() const { return m_CreationFlags; }
    // The stream operations are written to now, and the level it belongs to.
    CommandStreamBuffer& GetCurrentStream() { return *m_CurrentStream; }
    ClientRecordingLevel& GetCurrentLevel() { return *m_CurrentLevel; }
    CommandStreamBuffer* GetMainStream() { return m_Levels[0]->GetStream().GetMode() == CommandStreamBuffer::kModeThreaded ? &m_Levels[0]->GetStream() : nullptr; }
    uint32_t GetPresentsIssued() const { return m_PresentsIssued; }
    bool IsPresentPending() const { return m_PresentPending; }
    // Render-target usage tracking: surface states follow clears, draws and switches while set.
    void SetRenderTargetUsageTracking(bool on) { m_TrackRenderTargets = on; }
    bool GetRenderTargetUsageTracking() const { return m_TrackRenderTargets; }
    // The default state tables are consulted before the state maps while set.
    void SetUseDefaultStateTables(bool use) { m_UseDefaultStateTables = use; }

    // Display lists: opens a recording (always true) / closes it; the list is null and the result
    // false when the recording holds work that cannot be repeated. The recording runs once either way.
    virtual bool BeginRecording();
    virtual bool EndRecording(GfxDisplayList** outList, const void* properties);

    // Publishes the current stream, and, for a synchronous command, waits until the render thread ran it.
    void SubmitCommands();
    void WaitForRenderThread();

    // The operations, in slot order; those that keep the base behaviour are left out.
    void InvalidateState() override;
    void BeforePluginRender() override;
    void AfterPluginRender() override;
    int32_t GetDeviceLevel() override;
    void SetAuxiliaryOption(int32_t value) override;
    void Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil) override;
    void SetFlipProjectionY(bool flip) override;
    void BlendBarrier() override;
    const GfxBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override;
    const GfxDepthState* CreateDepthState(GfxDepthStateDesc desc) override;
    const GfxStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override;
    const GfxRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override;
    void SetBlendState(const GfxBlendState* state) override;
    void SetRasterState(const GfxRasterState* state) override;
    void SetDepthState(const GfxDepthState* state) override;
    void SetStencilState(const GfxStencilState* state, int32_t stencilRef) override;
    void SetStencilReferenceBits(int32_t value) override;
    void SetStencilRefValue(int32_t value) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetUserBackfaceMode(bool enable) override;
    void SetCullModeOverride(int32_t cullMode) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() override;
    const Matrix4x4f& GetWorldMatrix() override;
    const Matrix4x4f& GetViewMatrix() override;
    const Matrix4x4f& GetProjectionMatrix() override;
    const Matrix4x4f& GetDeviceProjectionMatrix() override;
    void SetFadeValue(float fade) override;
    void SetNegativeScaleFlip(bool flip) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() override;
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() override;
    RectInt GetScissorRect() override;
    void SetTextures(ShaderStage stage, int32_t count, const TextureBinding* textures) override;
    void SetTextureParams(TextureHandle texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                          int32_t anisotropy, bool hasMipMaps, int32_t colorSpace, float mipBias, int32_t usage) override;
    void ApplyGpuProgramParameters(const uint8_t* parameters) override;
    void ApplyGpuProgramParametersShared(const uint8_t* parameters) override;
    GpuProgram* CreateGpuProgram(int32_t programType, const char* source, CreateGpuProgramOutput& output) override;
    void SetShadersMainThread(ShaderSubProgram* const* programs, const void* properties) override;
    bool IsShaderActive(ShaderStage stage) override;
    void DestroySubProgram(ShaderSubProgram* subProgram) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void CreateConstantBuffer(int32_t nameId, int32_t size) override;
    IndexBuffer* CreateIndexBuffer() override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, size_t size, const void* data, uint32_t flags) override;
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout& layout) override;
    void DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges,
                     int32_t rangeCount, VertexDeclaration* declaration, const ChannelAssigns& channels) override;
    void ScheduleGeometryJobs(GeometryJobFunc job, const GeometryJobData* jobs, uint32_t count) override;
    void ScheduleDynamicVBOGeometryJobs(GeometryJobFunc job, const GeometryJobData* jobs, uint32_t count, int32_t topology,
                                        DynamicVBOChunkHandle* chunk) override;
    void WaitGeometryJob(uint32_t handle) override;
    void EndGeometryJobFrame() override;
    void AddBatchStats(int32_t primitives, int32_t vertices, int32_t drawCalls) override;
    void BeginDynamicBatching(const ChannelAssigns& channels, uint32_t sourceChannels, uint32_t stride,
                              VertexDeclaration* declaration, uint32_t maxVertices, uint32_t maxIndices,
                              int32_t topology) override;
    void DynamicBatchMesh(const Matrix4x4f& matrix, const BatchVertexData& vertices, uint32_t firstVertex,
                          uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, int32_t transformType) override;
    void EndDynamicBatching(int32_t transformType) override;
    void AddDrawStats(int32_t primitives, int32_t vertices, int32_t drawCalls) override;
    void IncrementStatCounter() override;
    void ReleaseSharedMeshData(GfxSharedData* data) override;
    void ReleaseSharedTextureData(GfxSharedData* data) override;
    void ReleaseSharedRenderData(GfxSharedData* data) override;
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer) override;
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* bones, int32_t boneCount) override;
    void SkinOnGPU(const VertexStream& source, VertexBuffer* skinStream, GPUSkinPoseBuffer* pose,
                   VertexBuffer* destination, int32_t vertexCount, int32_t bonesPerVertex, uint32_t channelMask,
                   bool flush) override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurface* source, RenderSurface* destination) override;
    void ResolveDepthIntoTexture(RenderSurface* color, RenderSurface* depth) override;
    void DiscardContents(RenderSurface*& surface) override;
    void ResetActiveRenderTargetFlags() override;
    void ResetRenderSurfaceFlags(RenderSurface* surface) override;
    RenderSurface* GetActiveRenderColorSurface(int32_t index) override;
    RenderSurface* GetActiveRenderDepthSurface() override;
    int32_t GetActiveRenderSurfaceCount() override;
    int32_t GetActiveRenderTargetWidth() override;
    int32_t GetActiveRenderTargetHeight() override;
    void SetBackBufferColorDepthSurface(RenderSurface* color, RenderSurface* depth) override;
    int32_t GetRenderSurfaceStructSize() override;
    RenderSurface* AllocRenderSurface(bool color) override;
    void DeallocRenderSurface(RenderSurface* surface) override;
    bool CreateColorSurface(RenderSurface* surface, int32_t format) override;
    bool CreateDepthSurface(RenderSurface* surface, int32_t format) override;
    void ReleaseRenderSurface(RenderSurface* surface) override;
    void CopyRenderSurfaceDesc(RenderSurface* destination, const RenderSurface* source) override;
    bool CheckRenderTargetSize(int32_t width, int32_t height, int32_t colorFormat, int32_t depthFormat) override;
    void SetRenderSurfaceFlagBits(RenderSurface* surface, int32_t value, int32_t mask) override;
    void RegisterNativeTexture(TextureHandle texture, intptr_t nativeTexture, int32_t dimension) override;
    void UnregisterNativeTexture(TextureHandle texture) override;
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
    void UploadSparseTextureTile(TextureHandle texture, int32_t tileX, int32_t tileY, int32_t mipLevel,
                                 const void* data, int32_t dataSize, int32_t rowPitch) override;
    bool QueryFrameStatsMode() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void PresentFrameWithStats(const void* statistics) override;
    void AdvanceFrame(uint16_t frameIndex) override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void FrameBoundaryHook() override;
    void FlushCommands() override;
    uint32_t InsertCPUFence() override;
    uint32_t GetNextCPUFence() override;
    void WaitOnCPUFence(uint32_t fence) override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int32_t unit, float x, float y, float z) override;
    void ImmediateBegin(int32_t primitive, const ChannelAssigns* channels) override;
    void ImmediateEnd() override;
    bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination) override;
    bool ReadbackImage(void* image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                       int32_t destY) override;
    void GrabIntoRenderTexture(RenderSurface* surface, RenderSurface* resolveSurface, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;
    void BeforeDrawCall() override;
    void ResetContextState(const void* stateData) override;
    void ResetFrameStats() override;
    void BeginStats() override;
    void EndStats() override;
    void SaveStats() override;
    void RestoreStats() override;
    void SynchronizeStats() override;
    void SetGlobalDepthBias(float bias, float slopeBias) override;
    void SetTextureName(TextureHandle texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurface* surface, const char* name) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void RestoreDeviceResources() override;
    void DeviceResourceHook() override;
    int32_t GetDefaultRenderTextureFormat() override;
    int32_t GetDefaultHDRRenderTextureFormat() override;
    void* GetNativeDevicePointer() override;
    void* GetNativeTexturePointer(TextureHandle texture) override;
    void InvokePluginEvent(int32_t eventId) override;
    void InvokePluginCallback(GfxPluginCallback callback, int32_t eventId) override;
    void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size) override;
    void GetComputeBufferData(ComputeBufferID id, void* destination, size_t size) override;
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset) override;
    void SetRandomWriteTargetTexture(int32_t index, TextureHandle texture) override;
    void SetRandomWriteTargetBuffer(int32_t index, ComputeBufferID buffer) override;
    void ClearRandomWriteTargets() override;
    bool HasRandomWriteTargets() override;
    ComputeProgramHandle CreateComputeProgram(const uint8_t* source, size_t length) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void ResolveComputeProgramResources(ComputeProgramHandle program, void* kernel, void* constantBufferLayouts,
                                        void* globalValues, bool flags) override;
    void CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, ComputeBufferID* outIds) override;
    void DestroyComputeConstantBuffers(int32_t count, ComputeBufferID* ids) override;
    void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags) override;
    void DestroyComputeBuffer(ComputeBufferID id) override;
    void UpdateComputeConstantBuffers(int32_t count, const ComputeBufferID* ids, uint32_t dirtyMask, const uint8_t* data,
                                      const uint32_t* sizes, const uint32_t* offsets, const int32_t* bindPoints) override;
    void BindComputeResources(const ComputeResourceBindings& bindings) override;
    void ComputeProgramHook(ComputeProgramHandle& program) override;
    void DispatchComputeProgram(ComputeProgramHandle& program, int32_t x, int32_t y, int32_t z) override;
    void DrawNullGeometry(int32_t topology, int32_t vertexCount, int32_t instanceCount) override;
    void DrawNullGeometryIndirect(int32_t topology, ComputeBufferID arguments, uint32_t byteOffset) override;
    void SetStereoTarget(int32_t eye) override;
    void VRHookFirst(int32_t value) override;
    void VRHookSecond(int32_t value) override;
    void VRHookThird(int32_t value) override;
    bool QueryDeviceFlag() override;
    int64_t GetRenderTextureKeyBits(const void* description) override;
    bool SetActiveDisplay(int32_t displayIndex) override;
    void SetAsyncUploadLimits(int32_t timeSliceMs, int32_t bufferSizeMB) override;
    bool WaitForAsyncUpload(TextureHandle texture, AsyncUploadRecord* record, int32_t fence, int32_t bufferSizeMB) override;
    void SetBuiltinParamsBlock(const BuiltinShaderParams* block) override;
    DynamicVBO* CreateDynamicVBO() override;

private:
    friend class ThreadedDisplayList;

    // Recording helpers: the command id, then items by the stream rule.
    void BeginCommand(uint32_t id) { WriteCommandValue<uint32_t>(*m_CurrentStream, id); }
    template<class T> T* Record() { return WriteCommandItem<T>(*m_CurrentStream); }
    template<class T> void RecordValue(const T& value) { WriteCommandValue<T>(*m_CurrentStream, value); }
    // A command with no payload, or with one value.
    void RecordCommand(uint32_t id) { BeginCommand(id); }
    template<class T> void RecordCommand(uint32_t id, const T& value) { BeginCommand(id); RecordValue(value); }
    // The data-block rule: by reference, inline, or streamed when larger than half the stream
    // outside a recording.
    void WriteBufferData(const void* data, size_t size, bool byReference);
    void WriteName(const char* name);
    // Synchronous commands that write a result into the caller's frame run at once, on the main
    // stream or the real device, also while a list is recorded: a list replayed later would
    // write into a frame that is gone.
    bool BeginResultCommand(uint32_t id);
    void EndResultCommand(bool switched);
    void MarkNotReplayable() { m_CurrentLevel->notReplayable = true; }
    // A question for the real device from this thread: while the render thread drives it, inside
    // an ownership bracket, so that the two threads never touch it at once.
    template<class F> auto AskRealDevice(F question)
    {
        AcquireThreadOwnership();
        if constexpr (std::is_void_v<decltype(question())>)
        {
            question();
            ReleaseThreadOwnership();
        }
        else
        {
            auto answer = question();
            ReleaseThreadOwnership();
            return answer;
        }
    }
    // Tests of the operation tables: recorded when serializing (S), when threaded (T).
    bool S() const { return m_Serializing; }
    bool T() const { return m_Threaded && m_Serializing; }
    // The state of every active surface, when tracking.
    void SetActiveSurfaceStates(int32_t state, bool colors, bool depth);
    RenderTargetSetup ToRealSetup(const RenderTargetSetup& setup) const;
    bool CreateSurface(RenderSurface* surface, int32_t format, bool color);
    void FillDefaultStateTables();
    void ResetTransformMirrors();
    void UpdateStageFlags(ShaderSubProgram* const* programs);
    void WriteShaderBlocks(GpuProgram* const* programs, const GpuProgramParameters* const* parameters, const void* properties);
    template<class Record, class Desc> const Record* FindOrCreateState(uint32_t id, const Desc& desc);
    GeometryJobData* TranslateJobs(const GeometryJobData* jobs, uint32_t count, dynamic_array<GeometryJobData>& out) const;
    ComputeConstantBufferCell* FindConstantBufferCell(ComputeBufferID id) const;

    ClientBlendState m_DefaultBlendStates[16];
    ClientDepthState m_DefaultDepthStates[2][9];
    ClientRasterState m_DefaultRasterStates[3];
    int32_t m_CreationFlags;
    GfxDeviceWorker* m_Worker = nullptr;
    GfxDevice* m_Real = nullptr;
    bool m_Threaded;
    bool m_Serializing;
    int32_t m_RecordingDepth = 0;
    bool m_UseDefaultStateTables = true;
    CommandStreamBuffer* m_CurrentStream = nullptr;
    ClientRecordingLevel* m_Levels[2] = {};
    ClientRecordingLevel* m_CurrentLevel = nullptr;

    template<size_t N> struct DescriptorKey
    {
        uint8_t bytes[N];
        bool operator<(const DescriptorKey& o) const { return std::memcmp(bytes, o.bytes, N) < 0; }
    };
    template<class Record, size_t N>
    using StateMap = std::map<DescriptorKey<N>, Record*, std::less<DescriptorKey<N>>,
                              StlLabelAllocator<std::pair<const DescriptorKey<N>, Record*>, kMemGfxDevice>>;
    StateMap<ClientBlendState, sizeof(GfxBlendStateDesc)> m_BlendStates;
    StateMap<ClientDepthState, sizeof(GfxDepthStateDesc)> m_DepthStates;
    StateMap<ClientStencilState, sizeof(GfxStencilStateDesc)> m_StencilStates;
    StateMap<ClientRasterState, sizeof(GfxRasterStateDesc)> m_RasterStates;
    template<class Record, size_t N> StateMap<Record, N>& MapFor();

    Matrix4x4f m_World, m_View, m_Projection, m_DeviceProjection, m_ViewProjection, m_WorldView;
    uint32_t m_TransformDirty = 7;
    RectInt m_Viewport, m_Scissor;
    int32_t m_ScissorState = -1;
    const GfxStencilState* m_LastStencilState = nullptr;  // the reference alone re-sends it
    ClientRenderSurface* m_ActiveColor[kMaxSupportedRenderTargets] = {};
    ClientRenderSurface* m_ActiveDepth = nullptr;
    int32_t m_ActiveColorCount = 1;
    bool m_TrackRenderTargets = false;
    bool m_RandomWriteTargets = false;
    int32_t m_CPUFenceCounter = 0;
    int32_t m_OwnershipDepth = 0;
    bool m_PresentPending = false;
    uint32_t m_PresentsIssued = 0;
    int64_t m_RenderTextureKeyBits = 0;
    uint8_t m_Wireframe = 0;
    uint8_t m_SRGBWrite = 0;
    double m_WriterWaitAtBeginStats = 0.0;
    // The parameters of the bound program, for the size of ApplyGpuProgramParameters blocks.
    const GpuProgramParameters* m_BoundParameters = nullptr;
    ThreadedVertexDeclarationCache m_VertexDeclarations;
    // Compute constant buffers by the ids handed to callers.
    std::map<ComputeBufferID, ComputeConstantBufferCell*, std::less<ComputeBufferID>,
             StlLabelAllocator<std::pair<const ComputeBufferID, ComputeConstantBufferCell*>, kMemGfxDevice>>
        m_ConstantBufferCells;
};
