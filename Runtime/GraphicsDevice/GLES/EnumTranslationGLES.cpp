#include "Runtime/GraphicsDevice/GLES/EnumTranslationGLES.h"
#include <atomic>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/FormatTableGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESHeaders.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

// Desktop and extension values the tables name that the GL ES headers may lack.
namespace
{
constexpr uint32_t kU = kGLESUnsupported;
constexpr uint32_t kGLParameterBuffer = 0x80EE, kGLQueryBuffer = 0x9192;
constexpr uint32_t kGLColorLogicOp = 0x0BF2, kGLDepthClamp = 0x864F, kGLFramebufferSRGB = 0x8DB9;
constexpr uint32_t kGLLineSmooth = 0x0B20, kGLMultisample = 0x809D, kGLPolygonOffsetLine = 0x2A02;
constexpr uint32_t kGLPolygonOffsetPoint = 0x2A01, kGLPolygonSmooth = 0x0B41, kGLPrimitiveRestart = 0x8F9D;
constexpr uint32_t kGLSampleAlphaToOne = 0x809F, kGLTextureCubeMapSeamless = 0x884F, kGLProgramPointSize = 0x8642;
constexpr uint32_t kGLDebugOutputSynchronous = 0x8242;

const uint32_t kBufferTargets[kGLESBufferTargetTableSize] = {
    GL_ELEMENT_ARRAY_BUFFER, GL_ARRAY_BUFFER, GL_COPY_WRITE_BUFFER, GL_COPY_READ_BUFFER, GL_PIXEL_PACK_BUFFER,
    GL_PIXEL_UNPACK_BUFFER, GL_DISPATCH_INDIRECT_BUFFER, GL_DRAW_INDIRECT_BUFFER, kGLParameterBuffer, kGLQueryBuffer,
    GL_UNIFORM_BUFFER, GL_TRANSFORM_FEEDBACK_BUFFER, GL_SHADER_STORAGE_BUFFER, GL_ATOMIC_COUNTER_BUFFER};

// Index 0 means the test is disabled; it maps to "always" so a set function never rejects.
const uint32_t kCompareFunctions[kGLESCompareFunctionCount] = {
    GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};

const uint32_t kStencilOperations[kGLESStencilOpCount] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                                          GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};

const uint32_t kBlendFactors[kGLESBlendFactorCount] = {
    GL_ZERO,      GL_ONE,           GL_DST_COLOR,           GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA};

// 5 to 20 are the logical operations, which GL ES cannot blend with.
const uint32_t kBlendEquations[kGLESBlendEquationCount] = {
    GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX,
    kU, kU, kU, kU, kU, kU, kU, kU, kU, kU, kU, kU, kU, kU, kU, kU,
    GL_MULTIPLY_KHR, GL_SCREEN_KHR, GL_OVERLAY_KHR, GL_DARKEN_KHR, GL_LIGHTEN_KHR, GL_COLORDODGE_KHR,
    GL_COLORBURN_KHR, GL_HARDLIGHT_KHR, GL_SOFTLIGHT_KHR, GL_DIFFERENCE_KHR, GL_EXCLUSION_KHR, GL_HSL_HUE_KHR,
    GL_HSL_SATURATION_KHR, GL_HSL_COLOR_KHR, GL_HSL_LUMINOSITY_KHR};

const uint32_t kTopologies[kGLESTopologyCount] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, kU, GL_LINES, GL_LINE_STRIP,
                                                  GL_POINTS};

const uint32_t kCapabilities[kGLESCapCount] = {
    GL_BLEND, kGLColorLogicOp, GL_CULL_FACE, GL_DEBUG_OUTPUT, kGLDebugOutputSynchronous, kGLDepthClamp,
    GL_DEPTH_TEST, GL_DITHER, kGLFramebufferSRGB, kGLLineSmooth, kGLMultisample, GL_POLYGON_OFFSET_FILL,
    kGLPolygonOffsetLine, kGLPolygonOffsetPoint, kGLPolygonSmooth, kGLPrimitiveRestart,
    GL_PRIMITIVE_RESTART_FIXED_INDEX, GL_RASTERIZER_DISCARD, GL_SAMPLE_ALPHA_TO_COVERAGE, kGLSampleAlphaToOne,
    GL_SAMPLE_COVERAGE, GL_SAMPLE_SHADING, GL_SAMPLE_MASK, GL_SCISSOR_TEST, GL_STENCIL_TEST,
    kGLTextureCubeMapSeamless, kGLProgramPointSize};

const uint32_t kBarrierBits[kGLESBarrierKindCount] = {
    GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT, GL_ELEMENT_ARRAY_BARRIER_BIT, GL_UNIFORM_BARRIER_BIT,
    GL_TEXTURE_FETCH_BARRIER_BIT, GL_SHADER_IMAGE_ACCESS_BARRIER_BIT, GL_COMMAND_BARRIER_BIT,
    GL_PIXEL_BUFFER_BARRIER_BIT, GL_TEXTURE_UPDATE_BARRIER_BIT, GL_BUFFER_UPDATE_BARRIER_BIT,
    GL_FRAMEBUFFER_BARRIER_BIT, GL_TRANSFORM_FEEDBACK_BARRIER_BIT, GL_ATOMIC_COUNTER_BARRIER_BIT,
    GL_SHADER_STORAGE_BARRIER_BIT};

const uint32_t kUsageHints[kGLESDataBufferUsageCount] = {
    GL_STATIC_DRAW, GL_DYNAMIC_DRAW, GL_STREAM_DRAW, GL_STATIC_COPY, GL_STATIC_DRAW, GL_DYNAMIC_DRAW,
    GL_STREAM_DRAW, GL_STATIC_DRAW, GL_DYNAMIC_DRAW, GL_DYNAMIC_DRAW, GL_DYNAMIC_DRAW};

// Written once by the first call layer that starts, then only read.
std::atomic<uint32_t> g_VertexComponentTypes[kGLESVertexFormatCount] = {
    {GL_FLOAT}, {GL_HALF_FLOAT}, {GL_UNSIGNED_BYTE}, {GL_BYTE}, {GL_UNSIGNED_INT}};
std::atomic<bool> g_VertexComponentTypesMade{false};

template<size_t N>
uint32_t Lookup(const uint32_t (&table)[N], int32_t index)
{
    return index >= 0 && size_t(index) < N ? table[index] : kGLESOutOfTable;
}
}

uint32_t GLESBufferTargetValue(int32_t target) { return Lookup(kBufferTargets, target); }
uint32_t GLESCompareFunction(int32_t function) { return Lookup(kCompareFunctions, function); }
uint32_t GLESStencilOperation(int32_t operation) { return Lookup(kStencilOperations, operation); }
uint32_t GLESBlendFactor(int32_t factor) { return Lookup(kBlendFactors, factor); }
uint32_t GLESBlendEquation(int32_t equation) { return Lookup(kBlendEquations, equation); }
uint32_t GLESTopology(int32_t topology) { return Lookup(kTopologies, topology); }
uint32_t GLESCapabilityValue(int32_t capability) { return Lookup(kCapabilities, capability); }
uint32_t GLESBarrierBit(int32_t kind) { return Lookup(kBarrierBits, kind); }
uint32_t GLESBufferUsageHint(int32_t usage) { return Lookup(kUsageHints, usage); }

uint32_t GLESBufferUploadTarget(int32_t usage)
{
    const GraphicsCapsGLES& g = GetGraphicsCaps().gles;
    const uint32_t generic = g.hasCopyBuffer ? kGLESTargetCopyWrite : kGLESTargetArray;
    if (usage == 3 || (usage >= 7 && usage <= 10))
        return generic;
    if (usage >= 0 && usage <= 2)
        return g.bindBuffersToOwnTarget ? uint32_t(kGLESTargetArray) : generic;
    if (usage >= 4 && usage <= 6)
        return g.bindBuffersToOwnTarget ? kGLESTargetElementArray
                                        : (g.hasCopyBuffer ? kGLESTargetCopyWrite : kGLESTargetElementArray);
    return kGLESOutOfTable;
}

void InitGLESVertexComponentTypes(int32_t level)
{
    bool expected = false;
    if (!g_VertexComponentTypesMade.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
        return;
    g_VertexComponentTypes[1].store(level == 1 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT, std::memory_order_release);
}

uint32_t GLESVertexComponentType(int32_t format)
{
    if (format < 0 || format >= kGLESVertexFormatCount)
        return kGLESOutOfTable;
    return g_VertexComponentTypes[format].load(std::memory_order_acquire);
}

namespace
{
bool Fits16(uint32_t value, const char* what, int32_t index)
{
    if (value == kGLESOutOfTable || value == kGLESUnsupported)
    {
        ErrorString(FormatString("OpenGL ES: %s %d has no GL value", what, index).c_str());
        return false;
    }
    return true;
}
}

bool MakeBlendStateGLES(const GfxBlendStateDesc& desc, GfxBlendStateGLES& out)
{
    out.desc = desc;
    const uint32_t src = GLESBlendFactor(desc.srcBlend), dst = GLESBlendFactor(desc.dstBlend);
    const uint32_t srcA = GLESBlendFactor(desc.srcBlendAlpha), dstA = GLESBlendFactor(desc.dstBlendAlpha);
    const uint32_t color = GLESBlendEquation(desc.blendOp), alpha = GLESBlendEquation(desc.blendOpAlpha);
    if (!Fits16(src, "blend factor", desc.srcBlend) || !Fits16(dst, "blend factor", desc.dstBlend) ||
        !Fits16(srcA, "blend factor", desc.srcBlendAlpha) || !Fits16(dstA, "blend factor", desc.dstBlendAlpha) ||
        !Fits16(color, "blend equation", desc.blendOp) || !Fits16(alpha, "blend equation", desc.blendOpAlpha))
        return false;
    out.srcFactor = uint16_t(src);
    out.dstFactor = uint16_t(dst);
    out.srcFactorAlpha = uint16_t(srcA);
    out.dstFactorAlpha = uint16_t(dstA);
    out.colorEquation = uint16_t(color);
    out.alphaEquation = uint16_t(alpha);
    auto minMax = [](int32_t e) { return e == 3 || e == 4; };
    auto advanced = [](int32_t e) { return e >= 21 && e <= 35; };
    out.equationKind = uint8_t((minMax(desc.blendOp) || minMax(desc.blendOpAlpha) ? kGLESEquationMinMax : 0) |
                               (advanced(desc.blendOp) || advanced(desc.blendOpAlpha) ? kGLESEquationAdvanced : 0));
    return true;
}

bool MakeStencilStateGLES(const GfxStencilStateDesc& desc, GfxStencilStateGLES& out)
{
    out.desc = desc;
    const uint32_t values[8] = {GLESCompareFunction(desc.stencilFuncFront),   GLESStencilOperation(desc.stencilPassOpFront),
                                GLESStencilOperation(desc.stencilFailOpFront), GLESStencilOperation(desc.stencilZFailOpFront),
                                GLESCompareFunction(desc.stencilFuncBack),    GLESStencilOperation(desc.stencilPassOpBack),
                                GLESStencilOperation(desc.stencilFailOpBack),  GLESStencilOperation(desc.stencilZFailOpBack)};
    const uint8_t engine[8] = {desc.stencilFuncFront,   desc.stencilPassOpFront, desc.stencilFailOpFront,
                               desc.stencilZFailOpFront, desc.stencilFuncBack,   desc.stencilPassOpBack,
                               desc.stencilFailOpBack,  desc.stencilZFailOpBack};
    for (int32_t i = 0; i < 8; ++i)
        if (!Fits16(values[i], (i & 3) == 0 ? "stencil compare function" : "stencil operation", engine[i]))
            return false;
    out.frontFunction = uint16_t(values[0]);
    out.frontPass = uint16_t(values[1]);
    out.frontFail = uint16_t(values[2]);
    out.frontDepthFail = uint16_t(values[3]);
    out.backFunction = uint16_t(values[4]);
    out.backPass = uint16_t(values[5]);
    out.backFail = uint16_t(values[6]);
    out.backDepthFail = uint16_t(values[7]);
    return true;
}
