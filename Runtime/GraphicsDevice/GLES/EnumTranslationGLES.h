// EnumTranslationGLES: the fixed tables that turn engine values (compare functions, stencil
// operations, blend factors and equations, topologies, buffer targets and usages, capabilities,
// memory barriers, vertex component types) into GL values, and the GL forms of the state objects.
#pragma once
#include <cstdint>
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

// Buffer targets, by index of the buffer-target table.
enum GLESBufferTarget : int32_t
{
    kGLESTargetElementArray = 0,
    kGLESTargetArray = 1,
    kGLESTargetCopyWrite = 2,
    kGLESTargetCopyRead = 3,
    kGLESTargetPixelPack = 4,
    kGLESTargetPixelUnpack = 5,
    kGLESTargetDispatchIndirect = 6,
    kGLESTargetDrawIndirect = 7,
    kGLESTargetParameter = 8,
    kGLESTargetQuery = 9,
    kGLESTargetUniform = 10,
    kGLESTargetTransformFeedback = 11,
    kGLESTargetShaderStorage = 12,
    kGLESTargetAtomicCounter = 13,
    kGLESBufferTargetTableSize = 14
};

// Capabilities, by index of the capability table; the call layer caches their enable state.
enum GLESCapability : int32_t
{
    kGLESCapBlend, kGLESCapColorLogicOp, kGLESCapCullFace, kGLESCapDebugOutput, kGLESCapDebugOutputSynchronous,
    kGLESCapDepthClamp, kGLESCapDepthTest, kGLESCapDither, kGLESCapFramebufferSRGB, kGLESCapLineSmooth,
    kGLESCapMultisample, kGLESCapPolygonOffsetFill, kGLESCapPolygonOffsetLine, kGLESCapPolygonOffsetPoint,
    kGLESCapPolygonSmooth, kGLESCapPrimitiveRestart, kGLESCapPrimitiveRestartFixedIndex, kGLESCapRasterizerDiscard,
    kGLESCapSampleAlphaToCoverage, kGLESCapSampleAlphaToOne, kGLESCapSampleCoverage, kGLESCapSampleShading,
    kGLESCapSampleMask, kGLESCapScissorTest, kGLESCapStencilTest, kGLESCapTextureCubeMapSeamless,
    kGLESCapProgramPointSize, kGLESCapCount
};

// Memory barrier kinds, by index of the barrier table.
enum GLESBarrierKind : int32_t
{
    kGLESBarrierVertexAttribArray, kGLESBarrierElementArray, kGLESBarrierUniform, kGLESBarrierTextureFetch,
    kGLESBarrierShaderImageAccess, kGLESBarrierCommand, kGLESBarrierPixelBuffer, kGLESBarrierTextureUpdate,
    kGLESBarrierBufferUpdate, kGLESBarrierFramebuffer, kGLESBarrierTransformFeedback, kGLESBarrierAtomicCounter,
    kGLESBarrierShaderStorage, kGLESBarrierKindCount
};

enum
{
    kGLESCompareFunctionCount = 9,
    kGLESStencilOpCount = 8,
    kGLESBlendFactorCount = 11,
    kGLESBlendEquationCount = 36,
    kGLESTopologyCount = 6,
    kGLESDataBufferUsageCount = 11,
    kGLESVertexFormatCount = 5
};

// Each returns the GL value of an engine value: kGLESUnsupported (0xBEEFBEEF) for a value without a
// GL equivalent, kGLESOutOfTable (0xDEADDEAD) for an index outside the table.
uint32_t GLESBufferTargetValue(int32_t target);
uint32_t GLESCompareFunction(int32_t function);
uint32_t GLESStencilOperation(int32_t operation);
uint32_t GLESBlendFactor(int32_t factor);
uint32_t GLESBlendEquation(int32_t equation);
uint32_t GLESTopology(int32_t topology);
uint32_t GLESCapabilityValue(int32_t capability);
uint32_t GLESBarrierBit(int32_t kind);
// The GL usage hint of a data-buffer usage (0 to 10).
uint32_t GLESBufferUsageHint(int32_t usage);
// The buffer target (table index) through which a buffer of the usage is filled.
uint32_t GLESBufferUploadTarget(int32_t usage);

// Vertex component types by vertex channel format; made once per process by the first call layer
// that starts, from its context level (ES 2.0 takes the OES half-float type).
void InitGLESVertexComponentTypes(int32_t level);
uint32_t GLESVertexComponentType(int32_t format);

// GL forms of the cached state objects. Each begins with the engine object, so the device can hand
// them out through the interface's state types.
struct GfxBlendStateGLES : GfxBlendState
{
    uint16_t srcFactor, dstFactor, srcFactorAlpha, dstFactorAlpha;  // in the descriptor's order
    uint16_t colorEquation, alphaEquation;
    uint8_t equationKind;  // bit 0: a min or max equation; bit 1: an advanced equation
};

struct GfxStencilStateGLES : GfxStencilState
{
    uint16_t frontFunction, frontPass, frontFail, frontDepthFail;
    uint16_t backFunction, backPass, backFail, backDepthFail;
};

enum { kGLESEquationMinMax = 1, kGLESEquationAdvanced = 2 };

// Fill the GL fields from the descriptor; false, with an error logged, when a value lies outside
// its table (the object is then not usable).
bool MakeBlendStateGLES(const GfxBlendStateDesc& desc, GfxBlendStateGLES& out);
bool MakeStencilStateGLES(const GfxStencilStateDesc& desc, GfxStencilStateGLES& out);
