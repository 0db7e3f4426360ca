// GfxDevice: the abstract graphics device through which all rendering goes. The operations,
// in slot order, come from the list in GfxDeviceOperations.h; the base keeps the state every
// back end shares and implements the operations marked Base there.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/GfxDeviceOperations.h"
#include "Runtime/GraphicsDevice/GfxDeviceStats.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class ImmediateModeBuffer;

enum GfxDeviceRenderer : int32_t
{
    kGfxRendererNone = 4,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES3x = 11,
    kGfxRendererMetal = 16,
    kGfxRendererOpenGLCore = 17
};

// Slot of every operation: the destructors take slots 0 and 1.
enum GfxDeviceSlot : int32_t
{
    kGfxSlotDestructor = 0,
    kGfxSlotDeletingDestructor = 1,
#define GFX_SLOT_ENUM(name, ret, params, args, kind, cmd) kGfxSlot_##name,
    GFX_DEVICE_OPERATIONS(GFX_SLOT_ENUM)
    GFX_THREADABLE_DEVICE_OPERATIONS(GFX_SLOT_ENUM)
#undef GFX_SLOT_ENUM
    kGfxSlotCount
};

#define GFX_OP_PURE_Base
#define GFX_OP_PURE_BackEnd = 0
#define GFX_OP_PURE_BackEndState = 0
#define GFX_DECLARE_OPERATION(name, ret, params, args, kind, cmd) virtual ret name params GFX_OP_PURE_##kind;

// The dynamic-batching block of the device.
struct DynamicBatchingState
{
    bool active;
    int64_t startTicks;
    ChannelAssigns channels;
    uint32_t sourceChannels;
    uint32_t maxVertices;
    uint32_t maxIndices;
    uint32_t verticesWritten;
    uint32_t indicesWritten;
    uint32_t meshCount;
    int32_t topology;
    uint32_t stride;
    DynamicVBOChunkHandle chunk;
    uint8_t* vertexWrite;
    uint16_t* indexWrite;
    VertexDeclaration* declaration;
};

class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    GFX_DEVICE_OPERATIONS(GFX_DECLARE_OPERATION)

    DynamicVBO& GetDynamicVBO();
    // The constant stream `index` (0 or 1) with a stride of 8 bytes, long enough for the vertices.
    VertexBuffer* GetDefaultVertexBuffer(int32_t index, uint32_t vertexCount, int32_t& stride);
    void RegisterBuffer(GfxBuffer* buffer);
    void UnregisterBuffer(GfxBuffer* buffer);
    GfxBuffer* GetFirstLiveBuffer(GfxBuffer::Kind kind) const;
    void ReleaseDeviceResources();

    GfxDeviceRenderer GetRenderer() const { return m_Renderer; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    bool IsThreadable() const { return m_IsThreadable; }
    BuiltinShaderParams& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }
    ImmediateModeBuffer& GetImmediateMode() { return *m_Immediate; }
    int32_t GetStencilReferenceBits() const { return m_StencilReferenceBits; }
    // The stencil reference last given alone (SetStencilRefValue).
    int32_t GetStencilRefValue() const { return m_StencilRefValue; }
    int32_t GetAuxiliaryOption() const { return m_AuxiliaryOption; }
    float GetGlobalDepthBias() const { return m_GlobalDepthBias; }
    float GetGlobalSlopeDepthBias() const { return m_GlobalSlopeDepthBias; }
    bool GetFlipProjectionY() const { return m_FlipProjectionY; }
    // True when ReadbackImage delivers the top row first, so readers of bottom-up images flip it.
    bool GetReadbackFlipsImage() const { return m_ReadbackFlipsImage; }
    int32_t GetActiveCubeFace() const { return m_ActiveCubeFace; }
    void SetActiveCubeFace(int32_t face) { m_ActiveCubeFace = face; }
    const DynamicBatchingState& GetDynamicBatchingState() const { return m_Batching; }
    const BuiltinMatrixBinding* GetInstanceMatrixBindings(ShaderStage stage) const { return m_InstanceMatrixBindings[stage]; }
    // The geometry-job runner (the threaded worker finishes jobs on it by slot index).
    GfxGeometryJobs& GetGeometryJobs() { return m_GeometryJobs; }

protected:
    BuiltinShaderParams m_BuiltinParamValues;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame;
    bool m_RecordingDisplayList;
    bool m_IsThreadable;
    int32_t m_ActiveCubeFace;
    VertexBuffer* m_DefaultVertexBuffers[2];
    uint32_t m_DefaultVertexBufferBytes[2];  // bytes uploaded into each default stream
    const BuiltinMatrixBinding* m_InstanceMatrixBindings[kShaderStageCount];
    BuiltinMatrixBinding m_DefaultInstanceMatrixBindings[kBuiltinInstanceMatrixCount];
    float m_GlobalDepthBias;
    float m_GlobalSlopeDepthBias;
    int32_t m_StencilReferenceBits;
    int32_t m_StencilRefValue = 0;
    bool m_FlipProjectionY;
    bool m_ReadbackFlipsImage = false;  // OpenGL ES reads back bottom row first, as images store it
    bool m_UserBackfaceMode;
    int32_t m_CullModeOverride;
    GfxDeviceRenderer m_Renderer;
    int32_t m_AuxiliaryOption;
    RenderSurface* m_BackBufferColor;
    RenderSurface* m_BackBufferDepth;
    ImmediateModeBuffer* m_Immediate;
    GfxGeometryJobs m_GeometryJobs;
    dynamic_array<uint8_t> m_PerDrawScratch;
    DynamicVBO* m_DynamicVBO;
    GfxBuffer* m_LiveBuffers[2];  // sentinels of the live buffer lists
    DynamicBatchingState m_Batching;
};

// A device that may run on a render thread behind the threaded client.
class GfxThreadableDevice : public GfxDevice
{
public:
    GfxThreadableDevice();
    GFX_THREADABLE_DEVICE_OPERATIONS(GFX_DECLARE_OPERATION)

    void SetShadersMainThread(ShaderSubProgram* const* programs, const void* properties) override;
    void ReleaseDynamicVBO();
};

// Turns a bottom-origin rectangle into a top-origin one on a surface of that height.
void FlipRectVertically(RectInt& rect, int32_t surfaceHeight);

// Copies `count` indices adding baseVertex - firstVertex; a strip after the first in a batch
// is stitched to the previous one. Returns the indices written.
uint32_t CopyIndicesWithOffset(uint16_t* destination, const uint16_t* source, uint32_t count, uint32_t firstVertex,
                               uint32_t baseVertex, bool strip, bool firstInBatch);

// Writes sprite vertices (20 bytes each: position, texture coordinate) transformed, with the
// colour and, by the flags, a normal and a tangent (24, 36 or 52 bytes a vertex), and the indices
// plus the offset; both write pointers advance past what was written.
void AppendSpriteGeometry(uint8_t*& vertexWrite, uint16_t*& indexWrite, uint32_t flags, const uint8_t* spriteVertices,
                          const Matrix4x4f& transform, uint32_t vertexCount, const uint16_t* indices,
                          uint32_t indexCount, ColorRGBA32 color, uint32_t indexOffset);
