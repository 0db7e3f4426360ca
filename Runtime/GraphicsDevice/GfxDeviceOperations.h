// The device operations in slot order, written once. Each entry:
//   GFX_OP(name, result, (parameters), (arguments), kind, command id)
// kind: Base (the base class implements it), BackEnd (each device implements it; the null
// device answers with a neutral value), BackEndState (each device implements it; the null
// device keeps real state for it). Command id: the id of the threaded command that replays
// the operation, 0 when the threaded client answers it itself or forwards it.
// Slots 0 and 1 are the destructors; the first operation is slot 2.
// The slots follow the device interface's order and the command ids the command stream's, so a few
// ids run out of step with their neighbours. Three compute commands also carry payloads in the
// order the threaded client writes them rather than the operation's parameter order: 10131
// (CopyComputeBufferCount: source, destination, offset, each 32 bits), 10140 (CreateComputeBuffer:
// the id, then the count and stride widened to 64 bits, then the flags) and 10142
// (UpdateComputeConstantBuffers: the count and dirty mask first, then one record per buffer of its
// cell, size, offset and bind point, then the streamed data), because the render thread reads each
// as one block in that order (Threaded/GfxCommands.h).
#pragma once

#define GFX_DEVICE_OPERATIONS(GFX_OP) \
    GFX_OP(InvalidateState, void, (), (), Base, 10001) \
    GFX_OP(BeforePluginRender, void, (), (), Base, 0) \
    GFX_OP(AfterPluginRender, void, (), (), Base, 0) \
    GFX_OP(GetDeviceLevel, int32_t, (), (), Base, 0) \
    GFX_OP(SetAuxiliaryOption, void, (int32_t value), (value), Base, 10003) \
    GFX_OP(Clear, void, (uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil), (clearFlags, color, depth, stencil), BackEnd, 10004) \
    GFX_OP(SetFlipProjectionY, void, (bool flip), (flip), Base, 10007) \
    GFX_OP(BlendBarrier, void, (), (), Base, 10008) \
    GFX_OP(CreateBlendState, const GfxBlendState*, (const GfxBlendStateDesc& desc), (desc), BackEndState, 10009) \
    GFX_OP(CreateDepthState, const GfxDepthState*, (GfxDepthStateDesc desc), (desc), BackEndState, 10010) \
    GFX_OP(CreateStencilState, const GfxStencilState*, (const GfxStencilStateDesc& desc), (desc), BackEndState, 10011) \
    GFX_OP(CreateRasterState, const GfxRasterState*, (const GfxRasterStateDesc& desc), (desc), BackEndState, 10012) \
    GFX_OP(SetBlendState, void, (const GfxBlendState* state), (state), BackEnd, 10013) \
    GFX_OP(SetRasterState, void, (const GfxRasterState* state), (state), BackEnd, 10016) \
    GFX_OP(SetDepthState, void, (const GfxDepthState* state), (state), BackEnd, 10014) \
    GFX_OP(SetStencilState, void, (const GfxStencilState* state, int32_t stencilRef), (state, stencilRef), BackEnd, 10015) \
    GFX_OP(SetStencilReferenceBits, void, (int32_t value), (value), Base, 0) \
    GFX_OP(SetStencilRefValue, void, (int32_t value), (value), Base, 0) \
    GFX_OP(SetSRGBWrite, void, (bool enable), (enable), BackEndState, 10017) \
    GFX_OP(GetSRGBWrite, bool, (), (), BackEndState, 0) \
    GFX_OP(SetUserBackfaceMode, void, (bool enable), (enable), BackEndState, 10005) \
    GFX_OP(SetCullModeOverride, void, (int32_t cullMode), (cullMode), BackEndState, 10006) \
    GFX_OP(SetWireframe, void, (bool wire), (wire), BackEndState, 10093) \
    GFX_OP(GetWireframe, bool, (), (), BackEndState, 0) \
    GFX_OP(SetWorldMatrixAndType, void, (const Matrix4x4f& matrix, int32_t transformType), (matrix, transformType), Base, 0) \
    GFX_OP(SetWorldMatrix, void, (const Matrix4x4f& matrix), (matrix), BackEndState, 10018) \
    GFX_OP(SetViewMatrix, void, (const Matrix4x4f& matrix), (matrix), BackEndState, 10019) \
    GFX_OP(SetProjectionMatrix, void, (const Matrix4x4f& matrix), (matrix), BackEndState, 10020) \
    GFX_OP(GetWorldViewMatrix, const Matrix4x4f&, (), (), BackEndState, 0) \
    GFX_OP(GetWorldMatrix, const Matrix4x4f&, (), (), BackEndState, 0) \
    GFX_OP(GetViewMatrix, const Matrix4x4f&, (), (), BackEndState, 0) \
    GFX_OP(GetProjectionMatrix, const Matrix4x4f&, (), (), BackEndState, 0) \
    GFX_OP(GetDeviceProjectionMatrix, const Matrix4x4f&, (), (), BackEndState, 0) \
    GFX_OP(CalculateDeviceProjectionMatrix, void, (Matrix4x4f& matrix, bool openGLClipSpace, bool invertY), (matrix, openGLClipSpace, invertY), Base, 0) \
    GFX_OP(SetFadeValue, void, (float fade), (fade), Base, 10021) \
    GFX_OP(SetNegativeScaleFlip, void, (bool flip), (flip), BackEndState, 10022) \
    GFX_OP(PrepareViewportRect, void, (const RectInt& rect), (rect), Base, 0) \
    GFX_OP(SetViewport, void, (const RectInt& rect), (rect), BackEndState, 10023) \
    GFX_OP(GetViewport, RectInt, (), (), BackEndState, 0) \
    GFX_OP(SetScissorRect, void, (const RectInt& rect), (rect), BackEndState, 10024) \
    GFX_OP(DisableScissor, void, (), (), BackEndState, 10025) \
    GFX_OP(IsScissorEnabled, bool, (), (), BackEndState, 0) \
    GFX_OP(GetScissorRect, RectInt, (), (), BackEndState, 0) \
    GFX_OP(SetTextures, void, (ShaderStage stage, int32_t count, const TextureBinding* textures), (stage, count, textures), BackEnd, 10026) \
    GFX_OP(SetTextureParams, void, (TextureHandle texture, int32_t dimension, int32_t filterMode, int32_t wrapMode, int32_t anisotropy, bool hasMipMaps, int32_t colorSpace, float mipBias, int32_t usage), (texture, dimension, filterMode, wrapMode, anisotropy, hasMipMaps, colorSpace, mipBias, usage), BackEnd, 10027) \
    GFX_OP(ApplyGpuProgramParameters, void, (const uint8_t* parameters), (parameters), BackEnd, 10028) \
    GFX_OP(ApplyGpuProgramParametersShared, void, (const uint8_t* parameters), (parameters), Base, 10029) \
    GFX_OP(CreateGpuProgram, GpuProgram*, (int32_t programType, const char* source, CreateGpuProgramOutput& output), (programType, source, output), Base, 10030) \
    GFX_OP(SetShadersMainThread, void, (ShaderSubProgram* const* programs, const void* properties), (programs, properties), BackEnd, 10031) \
    GFX_OP(IsShaderActive, bool, (ShaderStage stage), (stage), BackEnd, 0) \
    GFX_OP(DestroySubProgram, void, (ShaderSubProgram* subProgram), (subProgram), BackEnd, 10032) \
    GFX_OP(DestroyGpuProgram, void, (GpuProgram* program), (program), Base, 10149) \
    GFX_OP(CreateConstantBuffer, void, (int32_t nameId, int32_t size), (nameId, size), Base, 10033) \
    GFX_OP(CreateIndexBuffer, IndexBuffer*, (), (), Base, 10095) \
    GFX_OP(CreateVertexBuffer, VertexBuffer*, (), (), Base, 10096) \
    GFX_OP(UpdateBuffer, void, (GfxBuffer* buffer, int32_t usage, int32_t mode, size_t size, const void* data, uint32_t flags), (buffer, usage, mode, size, data, flags), Base, 10098) \
    GFX_OP(BeginBufferWrite, void*, (GfxBuffer* buffer, size_t offset, size_t size), (buffer, offset, size), Base, 0) \
    GFX_OP(EndBufferWrite, void, (GfxBuffer* buffer, size_t bytesWritten), (buffer, bytesWritten), Base, 10099) \
    GFX_OP(DeleteBuffer, void, (GfxBuffer* buffer), (buffer), Base, 10097) \
    GFX_OP(GetVertexDeclaration, VertexDeclaration*, (const VertexChannelLayout& layout), (layout), Base, 10100) \
    GFX_OP(DrawBuffers, void, (IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges, int32_t rangeCount, VertexDeclaration* declaration, const ChannelAssigns& channels), (indices, streams, streamCount, ranges, rangeCount, declaration, channels), Base, 10101) \
    GFX_OP(ScheduleGeometryJobs, void, (GeometryJobFunc job, const GeometryJobData* jobs, uint32_t count), (job, jobs, count), Base, 10036) \
    GFX_OP(ScheduleDynamicVBOGeometryJobs, void, (GeometryJobFunc job, const GeometryJobData* jobs, uint32_t count, int32_t topology, DynamicVBOChunkHandle* chunk), (job, jobs, count, topology, chunk), Base, 10037) \
    GFX_OP(WaitGeometryJob, void, (uint32_t handle), (handle), Base, 10035) \
    GFX_OP(EndGeometryJobFrame, void, (), (), Base, 10034) \
    GFX_OP(AddBatchStats, void, (int32_t primitives, int32_t vertices, int32_t drawCalls), (primitives, vertices, drawCalls), Base, 10039) \
    GFX_OP(BeginDynamicBatching, void, (const ChannelAssigns& channels, uint32_t sourceChannels, uint32_t stride, VertexDeclaration* declaration, uint32_t maxVertices, uint32_t maxIndices, int32_t topology), (channels, sourceChannels, stride, declaration, maxVertices, maxIndices, topology), Base, 10038) \
    GFX_OP(DynamicBatchMesh, void, (const Matrix4x4f& matrix, const BatchVertexData& vertices, uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, int32_t transformType), (matrix, vertices, firstVertex, vertexCount, indices, indexCount, transformType), Base, 10040) \
    GFX_OP(EndDynamicBatching, void, (int32_t transformType), (transformType), Base, 10041) \
    GFX_OP(AddDrawStats, void, (int32_t primitives, int32_t vertices, int32_t drawCalls), (primitives, vertices, drawCalls), Base, 10042) \
    GFX_OP(IncrementStatCounter, void, (), (), Base, 10043) \
    GFX_OP(ReleaseSharedMeshData, void, (GfxSharedData* data), (data), Base, 10044) \
    GFX_OP(ReleaseSharedTextureData, void, (GfxSharedData* data), (data), Base, 10045) \
    GFX_OP(ReleaseSharedRenderData, void, (GfxSharedData* data), (data), Base, 10046) \
    GFX_OP(CreateGPUSkinPoseBuffer, GPUSkinPoseBuffer*, (), (), Base, 10047) \
    GFX_OP(DeleteGPUSkinPoseBuffer, void, (GPUSkinPoseBuffer* buffer), (buffer), Base, 10048) \
    GFX_OP(UpdateSkinPoseBuffer, void, (GPUSkinPoseBuffer* buffer, const Matrix4x4f* bones, int32_t boneCount), (buffer, bones, boneCount), Base, 10049) \
    GFX_OP(SkinOnGPU, void, (const VertexStream& source, VertexBuffer* skinStream, GPUSkinPoseBuffer* pose, VertexBuffer* destination, int32_t vertexCount, int32_t bonesPerVertex, uint32_t channelMask, bool flush), (source, skinStream, pose, destination, vertexCount, bonesPerVertex, channelMask, flush), Base, 10050) \
    GFX_OP(SetRenderTargets, void, (const RenderTargetSetup& setup), (setup), BackEndState, 10055) \
    GFX_OP(CreateRenderColorSurface, RenderSurface*, (TextureHandle texture, int32_t width, int32_t height, int32_t samples, int32_t depth, int32_t dimension, int32_t format, uint32_t createFlags), (texture, width, height, samples, depth, dimension, format, createFlags), Base, 0) \
    GFX_OP(CreateRenderDepthSurface, RenderSurface*, (TextureHandle texture, int32_t width, int32_t height, int32_t samples, int32_t dimension, int32_t depthFormat, uint32_t createFlags), (texture, width, height, samples, dimension, depthFormat, createFlags), Base, 0) \
    GFX_OP(DestroyRenderSurface, void, (RenderSurface*& surface), (surface), Base, 0) \
    GFX_OP(ResolveColorSurface, void, (RenderSurface* source, RenderSurface* destination), (source, destination), BackEnd, 10056) \
    GFX_OP(ResolveDepthIntoTexture, void, (RenderSurface* color, RenderSurface* depth), (color, depth), Base, 10057) \
    GFX_OP(DiscardContents, void, (RenderSurface*& surface), (surface), BackEnd, 10054) \
    GFX_OP(ResetActiveRenderTargetFlags, void, (), (), Base, 0) \
    GFX_OP(ResetRenderSurfaceFlags, void, (RenderSurface* surface), (surface), Base, 0) \
    GFX_OP(HintRenderSurface, void, (RenderSurface* surface, int32_t first, int32_t second), (surface, first, second), Base, 0) \
    GFX_OP(GetActiveRenderColorSurface, RenderSurface*, (int32_t index), (index), BackEndState, 0) \
    GFX_OP(GetActiveRenderDepthSurface, RenderSurface*, (), (), BackEndState, 0) \
    GFX_OP(GetActiveRenderSurfaceCount, int32_t, (), (), BackEndState, 0) \
    GFX_OP(GetActiveRenderTargetWidth, int32_t, (), (), Base, 0) \
    GFX_OP(GetActiveRenderTargetHeight, int32_t, (), (), Base, 0) \
    GFX_OP(GetBackBufferColorSurface, RenderSurface*, (), (), Base, 0) \
    GFX_OP(GetBackBufferDepthSurface, RenderSurface*, (), (), Base, 0) \
    GFX_OP(SetBackBufferColorDepthSurface, void, (RenderSurface* color, RenderSurface* depth), (color, depth), Base, 10163) \
    GFX_OP(GetRenderSurfaceStructSize, int32_t, (), (), BackEndState, 0) \
    GFX_OP(AllocRenderSurface, RenderSurface*, (bool color), (color), Base, 10113) \
    GFX_OP(DeallocRenderSurface, void, (RenderSurface* surface), (surface), Base, 10115) \
    GFX_OP(CreateColorSurface, bool, (RenderSurface* surface, int32_t format), (surface, format), BackEndState, 10051) \
    GFX_OP(CreateDepthSurface, bool, (RenderSurface* surface, int32_t format), (surface, format), BackEndState, 10052) \
    GFX_OP(ReleaseRenderSurface, void, (RenderSurface* surface), (surface), BackEndState, 10053) \
    GFX_OP(CopyRenderSurfaceDesc, void, (RenderSurface* destination, const RenderSurface* source), (destination, source), Base, 10114) \
    GFX_OP(CheckRenderTargetSize, bool, (int32_t width, int32_t height, int32_t colorFormat, int32_t depthFormat), (width, height, colorFormat, depthFormat), Base, 0) \
    GFX_OP(SetRenderSurfaceFlagBits, void, (RenderSurface* surface, int32_t value, int32_t mask), (surface, value, mask), BackEnd, 10058) \
    GFX_OP(CreateTextureHandle, TextureHandle, (), (), Base, 0) \
    GFX_OP(FreeTextureHandle, void, (TextureHandle texture), (texture), Base, 0) \
    GFX_OP(RegisterNativeTexture, void, (TextureHandle texture, intptr_t nativeTexture, int32_t dimension), (texture, nativeTexture, dimension), Base, 10059) \
    GFX_OP(UnregisterNativeTexture, void, (TextureHandle texture), (texture), Base, 10060) \
    GFX_OP(UploadTexture2D, bool, (TextureHandle texture, int32_t dimension, const void* data, int32_t dataSize, int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t imageVariant, int32_t colorSpace), (texture, dimension, data, dataSize, width, height, format, mipCount, uploadFlags, imageVariant, colorSpace), BackEndState, 10061) \
    GFX_OP(UploadTextureSubData2D, void, (TextureHandle texture, const void* data, int32_t dataSize, int32_t mipLevel, int32_t x, int32_t y, int32_t width, int32_t height, int32_t format, int32_t colorSpace), (texture, data, dataSize, mipLevel, x, y, width, height, format, colorSpace), BackEnd, 10062) \
    GFX_OP(UploadTextureCube, bool, (TextureHandle texture, const void* data, int32_t dataSize, int32_t faceDataSize, int32_t faceWidth, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace), (texture, data, dataSize, faceDataSize, faceWidth, format, mipCount, uploadFlags, colorSpace), BackEndState, 10063) \
    GFX_OP(UploadTexture3D, bool, (TextureHandle texture, const void* data, int32_t dataSize, int32_t width, int32_t height, int32_t depth, int32_t format, int32_t mipCount, uint32_t uploadFlags), (texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags), BackEnd, 10064) \
    GFX_OP(DeleteTexture, void, (TextureHandle texture), (texture), BackEnd, 10065) \
    GFX_OP(CreateSparseTexture, SparseTextureInfo, (TextureHandle texture, int32_t width, int32_t height, int32_t format, int32_t mipCount, int32_t colorSpace), (texture, width, height, format, mipCount, colorSpace), Base, 10066) \
    GFX_OP(UploadSparseTextureTile, void, (TextureHandle texture, int32_t tileX, int32_t tileY, int32_t mipLevel, const void* data, int32_t dataSize, int32_t rowPitch), (texture, tileX, tileY, mipLevel, data, dataSize, rowPitch), Base, 10067) \
    GFX_OP(QueryFrameStatsMode, bool, (), (), BackEndState, 0) \
    GFX_OP(BeginFrame, void, (), (), BackEndState, 10068) \
    GFX_OP(EndFrame, void, (), (), BackEndState, 10069) \
    GFX_OP(PresentFrame, void, (), (), BackEnd, 0) \
    GFX_OP(PresentFrameWithStats, void, (const void* statistics), (statistics), Base, 10070) \
    GFX_OP(AdvanceFrame, void, (uint16_t frameIndex), (frameIndex), Base, 10104) \
    GFX_OP(IsValidState, bool, (), (), BackEndState, 0) \
    GFX_OP(HandleInvalidState, bool, (), (), Base, 10071) \
    GFX_OP(FrameBoundaryHook, void, (), (), Base, 0) \
    GFX_OP(FlushCommands, void, (), (), BackEnd, 10072) \
    GFX_OP(InsertCPUFence, uint32_t, (), (), Base, 10073) \
    GFX_OP(GetNextCPUFence, uint32_t, (), (), Base, 0) \
    GFX_OP(WaitOnCPUFence, void, (uint32_t fence), (fence), Base, 0) \
    GFX_OP(AcquireThreadOwnership, void, (), (), Base, 10116) \
    GFX_OP(ReleaseThreadOwnership, void, (), (), Base, 10117) \
    GFX_OP(DrawImmediateShape, void, (int32_t shape, float x, float y, float z, float size), (shape, x, y, z, size), Base, 0) \
    GFX_OP(ImmediateVertex, void, (float x, float y, float z), (x, y, z), Base, 10074) \
    GFX_OP(ImmediateNormal, void, (float x, float y, float z), (x, y, z), Base, 10075) \
    GFX_OP(ImmediateColor, void, (float r, float g, float b, float a), (r, g, b, a), Base, 10076) \
    GFX_OP(ImmediateTexCoordAll, void, (float x, float y, float z), (x, y, z), Base, 10077) \
    GFX_OP(ImmediateTexCoord, void, (int32_t unit, float x, float y, float z), (unit, x, y, z), Base, 10078) \
    GFX_OP(ImmediateBegin, void, (int32_t primitive, const ChannelAssigns* channels), (primitive, channels), Base, 10079) \
    GFX_OP(ImmediateEnd, void, (), (), Base, 10080) \
    GFX_OP(ReadPixels, bool, (int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination), (x, y, width, height, destination), BackEnd, 10081) \
    GFX_OP(ReadbackImage, bool, (void* image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX, int32_t destY), (image, x, y, width, height, destX, destY), BackEnd, 10082) \
    GFX_OP(GrabIntoRenderTexture, void, (RenderSurface* surface, RenderSurface* resolveSurface, int32_t x, int32_t y, int32_t width, int32_t height), (surface, resolveSurface, x, y, width, height), BackEnd, 10083) \
    GFX_OP(BeforeDrawCall, void, (), (), BackEnd, 0) \
    GFX_OP(DrawCallHook, void, (), (), Base, 0) \
    GFX_OP(ResetContextState, void, (const void* stateData), (stateData), Base, 10084) \
    GFX_OP(ResetFrameStats, void, (), (), Base, 10085) \
    GFX_OP(BeginStats, void, (), (), Base, 10086) \
    GFX_OP(EndStats, void, (), (), Base, 10087) \
    GFX_OP(SaveStats, void, (), (), Base, 10088) \
    GFX_OP(RestoreStats, void, (), (), Base, 10089) \
    GFX_OP(SynchronizeStats, void, (), (), Base, 10090) \
    GFX_OP(SetGlobalDepthBias, void, (float bias, float slopeBias), (bias, slopeBias), Base, 10091) \
    GFX_OP(SetTextureName, void, (TextureHandle texture, const char* name), (texture, name), Base, 10156) \
    GFX_OP(SetRenderSurfaceName, void, (RenderSurface* surface, const char* name), (surface, name), Base, 10157) \
    GFX_OP(SetBufferName, void, (GfxBuffer* buffer, const char* name), (buffer, name), Base, 10158) \
    GFX_OP(SetGpuProgramName, void, (GpuProgram* program, const char* name), (program, name), Base, 10159) \
    GFX_OP(RestoreDeviceResources, void, (), (), BackEnd, 0) \
    GFX_OP(DeviceResourceHook, void, (), (), Base, 0) \
    GFX_OP(GetDefaultRenderTextureFormat, int32_t, (), (), Base, 0) \
    GFX_OP(GetDefaultHDRRenderTextureFormat, int32_t, (), (), Base, 0) \
    GFX_OP(GetNativeDevicePointer, void*, (), (), Base, 0) \
    GFX_OP(GetNativeTexturePointer, void*, (TextureHandle texture), (texture), Base, 0) \
    GFX_OP(InvokePluginEvent, void, (int32_t eventId), (eventId), Base, 10127) \
    GFX_OP(InvokePluginCallback, void, (GfxPluginCallback callback, int32_t eventId), (callback, eventId), Base, 10128) \
    GFX_OP(CreateComputeBufferID, ComputeBufferID, (), (), Base, 0) \
    GFX_OP(FreeComputeBufferID, void, (ComputeBufferID id), (id), Base, 0) \
    GFX_OP(SetComputeBufferData, void, (ComputeBufferID id, const void* data, size_t size), (id, data, size), Base, 10129) \
    GFX_OP(GetComputeBufferData, void, (ComputeBufferID id, void* destination, size_t size), (id, destination, size), Base, 10130) \
    GFX_OP(CopyComputeBufferCount, void, (ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset), (source, destination, destinationOffset), Base, 10131) \
    GFX_OP(SetRandomWriteTargetTexture, void, (int32_t index, TextureHandle texture), (index, texture), Base, 10132) \
    GFX_OP(SetRandomWriteTargetBuffer, void, (int32_t index, ComputeBufferID buffer), (index, buffer), Base, 10133) \
    GFX_OP(ClearRandomWriteTargets, void, (), (), Base, 10134) \
    GFX_OP(HasRandomWriteTargets, bool, (), (), Base, 0) \
    GFX_OP(CreateComputeProgram, ComputeProgramHandle, (const uint8_t* source, size_t length), (source, length), Base, 10135) \
    GFX_OP(DestroyComputeProgram, void, (ComputeProgramHandle& program), (program), Base, 10136) \
    GFX_OP(ResolveComputeProgramResources, void, (ComputeProgramHandle program, void* kernel, void* constantBufferLayouts, void* globalValues, bool flags), (program, kernel, constantBufferLayouts, globalValues, flags), Base, 10137) \
    GFX_OP(CreateComputeConstantBuffers, void, (int32_t count, const uint32_t* sizes, ComputeBufferID* outIds), (count, sizes, outIds), Base, 10138) \
    GFX_OP(DestroyComputeConstantBuffers, void, (int32_t count, ComputeBufferID* ids), (count, ids), Base, 10139) \
    GFX_OP(CreateComputeBuffer, void, (ComputeBufferID id, size_t count, size_t stride, uint32_t flags), (id, count, stride, flags), Base, 10140) \
    GFX_OP(DestroyComputeBuffer, void, (ComputeBufferID id), (id), Base, 10141) \
    GFX_OP(SetComputeUniform, void, (ComputeProgramHandle program, const void* parameter, size_t count, const void* data), (program, parameter, count, data), Base, 0) \
    GFX_OP(UpdateComputeConstantBuffers, void, (int32_t count, const ComputeBufferID* ids, uint32_t dirtyMask, const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets, const int32_t* bindPoints), (count, ids, dirtyMask, data, sizes, offsets, bindPoints), Base, 10142) \
    GFX_OP(BindComputeResources, void, (const ComputeResourceBindings& bindings), (bindings), Base, 10144) \
    GFX_OP(ComputeProgramHook, void, (ComputeProgramHandle& program), (program), Base, 10143) \
    GFX_OP(DispatchComputeProgram, void, (ComputeProgramHandle& program, int32_t x, int32_t y, int32_t z), (program, x, y, z), Base, 10145) \
    GFX_OP(DrawNullGeometry, void, (int32_t topology, int32_t vertexCount, int32_t instanceCount), (topology, vertexCount, instanceCount), Base, 10146) \
    GFX_OP(DrawNullGeometryIndirect, void, (int32_t topology, ComputeBufferID arguments, uint32_t byteOffset), (topology, arguments, byteOffset), Base, 10147) \
    GFX_OP(SetStereoTarget, void, (int32_t eye), (eye), Base, 10150) \
    GFX_OP(VRHookFirst, void, (int32_t value), (value), Base, 10151) \
    GFX_OP(VRHookSecond, void, (int32_t value), (value), Base, 10152) \
    GFX_OP(VRHookThird, void, (int32_t value), (value), Base, 10153) \
    GFX_OP(QueryDeviceFlag, bool, (), (), Base, 0) \
    GFX_OP(GetRenderTextureKeyBits, int64_t, (const void* description), (description), Base, 0) \
    GFX_OP(QueryDeviceValue, int32_t, (), (), Base, 0) \
    GFX_OP(SetActiveDisplay, bool, (int32_t displayIndex), (displayIndex), Base, 10160) \
    GFX_OP(SetAsyncUploadLimits, void, (int32_t timeSliceMs, int32_t bufferSizeMB), (timeSliceMs, bufferSizeMB), Base, 10161) \
    GFX_OP(WaitForAsyncUpload, bool, (TextureHandle texture, AsyncUploadRecord* record, int32_t fence, int32_t bufferSizeMB), (texture, record, fence, bufferSizeMB), Base, 10162) \
    GFX_OP(SetBuiltinParamsBlock, void, (const BuiltinShaderParams* block), (block), Base, 0) \
    GFX_OP(ExecuteAsync, void, (GfxAsyncCallback callback, void* userData, JobFence& fence), (callback, userData, fence), Base, 0) \
    GFX_OP(CreateDynamicVBO, DynamicVBO*, (), (), BackEndState, 0)

// The operations a device that may run on a render thread adds after the main list.
#define GFX_THREADABLE_DEVICE_OPERATIONS(GFX_OP) \
    GFX_OP(OnRenderThreadStart, void, (bool onRenderThread), (onRenderThread), Base, 0) \
    GFX_OP(SetShadersThreadable, void, (GpuProgram* const* programs, const GpuProgramParameters* const* parameters, const uint8_t* const* parameterBlocks), (programs, parameters, parameterBlocks), BackEnd, 0) \
    GFX_OP(Init, bool, (int32_t contextLevel), (contextLevel), BackEnd, 0) \
    GFX_OP(GetDefaultFramebuffer, uint32_t, (), (), BackEnd, 0) \
    GFX_OP(SetLineSmoothing, void, (bool on), (on), Base, 0)
