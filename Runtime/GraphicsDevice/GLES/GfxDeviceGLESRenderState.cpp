// The render-state, matrix and program slots of GfxDeviceGLES. Every setter works out the state
// object to apply, returns when it is the current one, and otherwise issues only the GL calls
// whose values differ from the current object's.
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GlslProgramGLES.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
// Factors one, zero, one, zero: the source replaces the destination, so GL blending stays off.
bool Blends(const GfxBlendStateGLES* s)
{
    const GfxBlendStateDesc& d = s->desc;
    return !(d.srcBlend == 1 && d.dstBlend == 0 && d.srcBlendAlpha == 1 && d.dstBlendAlpha == 0);
}

}

void GfxDeviceGLES::InitDeviceState()
{
    m_State.api = &m_Api;
    GfxDepthStateDesc off;
    off.depthWrite = 0;
    off.depthFunc = 0;
    m_State.depthDisabled = m_StateSets.Depth(off);
    GfxBlendStateDesc noWrite;
    noWrite.renderTargetWriteMask = 0;
    m_State.noColorWrite = m_StateSets.Blend(noWrite);
    DeleteDeviceSamplers(m_State);
    m_State.highestRandomWrite = -1;
    for (int32_t i = 0; i < kGLESRandomWriteCount; ++i)
        m_State.randomWriteTextures[i] = m_State.randomWriteBuffers[i] = 0;
    for (uint64_t& epoch : m_State.barrierEpochs)
        epoch = 0;
    m_State.currentEpoch = 1;
    m_State.pendingBarriers = 0;
    m_State.barrierMask = 0x3C2F;  // the kinds a draw lets through
    SetCurrentGLESDeviceState(&m_State);
}

// State objects ---------------------------------------------------------------------------------

const GfxBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendStateDesc& desc) { return m_StateSets.Blend(desc); }
const GfxDepthState* GfxDeviceGLES::CreateDepthState(GfxDepthStateDesc desc) { return m_StateSets.Depth(desc); }
const GfxStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilStateDesc& desc) { return m_StateSets.Stencil(desc); }
const GfxRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterStateDesc& desc) { return m_StateSets.Raster(desc); }

void GfxDeviceGLES::SetBlendState(const GfxBlendState* state)
{
    const GfxBlendStateGLES* requested = state != nullptr ? static_cast<const GfxBlendStateGLES*>(state) : m_State.blend;
    if (requested == nullptr)
        return;
    const GfxBlendStateGLES* use = requested;
    const RenderSurface* color = GetActiveRenderColorSurface(0);
    if (color != nullptr && (color->flags & kRenderSurfaceCreationFailed))
    {
        // Nothing can be written to a colour surface without storage.
        GfxBlendStateDesc desc = requested->desc;
        desc.renderTargetWriteMask = 0;
        if (const GfxBlendStateGLES* masked = m_StateSets.Blend(desc))
            use = masked;
    }
    else if (requested->desc.renderTargetWriteMask == 0 && m_State.noColorWrite != nullptr)
        use = m_State.noColorWrite;
    ApplyBlendState(use);
}

void GfxDeviceGLES::ApplyBlendState(const GfxBlendStateGLES* next)
{
    const GfxBlendStateGLES* previous = m_State.blend;
    if (next == nullptr || next == previous)
        return;
    m_State.blend = next;
    const bool full = previous == nullptr;
    const int32_t mask = next->desc.renderTargetWriteMask;
    if (full || mask != previous->desc.renderTargetWriteMask)
        m_Api.gl.glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
    const bool wasBlending = !full && Blends(previous);
    if (Blends(next))
    {
        if (!wasBlending)
            m_Api.Enable(kGLESCapBlend);
        if (full || next->srcFactor != previous->srcFactor || next->dstFactor != previous->dstFactor ||
            next->srcFactorAlpha != previous->srcFactorAlpha || next->dstFactorAlpha != previous->dstFactorAlpha)
            m_Api.gl.glBlendFuncSeparate(next->srcFactor, next->dstFactor, next->srcFactorAlpha, next->dstFactorAlpha);
        if (!wasBlending || next->colorEquation != previous->colorEquation ||
            next->alphaEquation != previous->alphaEquation)
        {
            const GraphicsCaps& caps = GetGraphicsCaps();
            if (next->equationKind & kGLESEquationAdvanced)
            {
                if (caps.hasBlendAdvanced)
                    m_Api.gl.glBlendEquation(next->colorEquation);
            }
            else if (!(next->equationKind & kGLESEquationMinMax) || caps.hasBlendMinMax)
                m_Api.gl.glBlendEquationSeparate(next->colorEquation, next->alphaEquation);
        }
    }
    else if (wasBlending || full)
        m_Api.Disable(kGLESCapBlend);
    if (next->desc.alphaToMask)
        m_Api.Enable(kGLESCapSampleAlphaToCoverage);
    else
        m_Api.Disable(kGLESCapSampleAlphaToCoverage);
}

void GfxDeviceGLES::SetDepthState(const GfxDepthState* state)
{
    if (state == nullptr)
        return;
    const GfxDepthStateGLES* use = static_cast<const GfxDepthStateGLES*>(state);
    const RenderSurface* depth = GetActiveRenderDepthSurface();
    if (depth != nullptr && (depth->flags & kRenderSurfaceCreationFailed) && m_State.depthDisabled != nullptr)
        use = m_State.depthDisabled;
    ApplyDepthState(use);
}

void GfxDeviceGLES::ApplyDepthState(const GfxDepthStateGLES* next)
{
    const GfxDepthStateGLES* previous = m_State.depth;
    if (next == previous)
        return;
    m_State.depth = next;
    const bool full = previous == nullptr;
    if (next->desc.depthFunc == 0)
    {
        if (full || previous->desc.depthFunc != 0)
            m_Api.Disable(kGLESCapDepthTest);
    }
    else if (full || previous->desc.depthFunc != next->desc.depthFunc)
    {
        if (full || previous->desc.depthFunc == 0)
            m_Api.Enable(kGLESCapDepthTest);
        m_Api.gl.glDepthFunc(next->function);
    }
    if (full || previous->desc.depthWrite != next->desc.depthWrite)
        m_Api.gl.glDepthMask(next->desc.depthWrite ? GL_TRUE : GL_FALSE);
}

void GfxDeviceGLES::SetStencilState(const GfxStencilState* state, int32_t stencilRef)
{
    if (state == nullptr || (state == m_State.stencil && stencilRef == m_State.stencilReference))
        return;
    m_State.stencil = static_cast<const GfxStencilStateGLES*>(state);
    m_State.stencilReference = stencilRef;
    m_Api.SetStencilState(m_State.stencil, stencilRef);
}

// The reference alone applies to the stencil state in use (no state yet: only kept).
void GfxDeviceGLES::SetStencilRefValue(int32_t value)
{
    GfxDevice::SetStencilRefValue(value);
    SetStencilState(m_State.stencil, value);
}

void GfxDeviceGLES::SetRasterState(const GfxRasterState* state)
{
    const GfxRasterStateGLES* requested = state != nullptr ? static_cast<const GfxRasterStateGLES*>(state) : m_State.requestedRaster;
    if (requested == nullptr)
        return;
    // The object asked for is kept apart from the one applied: re-applying it (after a cull
    // override change) must add the global bias once, not to an already biased object.
    m_State.requestedRaster = requested;
    GfxRasterStateDesc desc = requested->desc;
    bool changed = false;
    if (m_GlobalDepthBias != 0.0f || m_GlobalSlopeDepthBias != 0.0f)
    {
        desc.depthBias = int32_t(float(desc.depthBias) + m_GlobalDepthBias);
        desc.slopeScaledDepthBias += m_GlobalSlopeDepthBias;
        changed = true;
    }
    if (m_CullModeOverride != -1)
    {
        desc.cullMode = m_CullModeOverride;
        changed = true;
    }
    const GfxRasterStateGLES* use = changed ? m_StateSets.Raster(desc) : requested;
    if (use != nullptr)
        ApplyRasterState(use);
}

void GfxDeviceGLES::ApplyRasterState(const GfxRasterStateGLES* next)
{
    const GfxRasterStateGLES* previous = m_State.raster;
    if (next == previous)
        return;
    m_State.raster = next;
    const GfxRasterStateDesc& d = next->desc;
    if (previous == nullptr || previous->desc.cullMode != d.cullMode)
        m_Api.SetCullMode(d.cullMode);
    if (previous == nullptr || previous->desc.depthBias != d.depthBias ||
        previous->desc.slopeScaledDepthBias != d.slopeScaledDepthBias)
    {
        m_Api.gl.glPolygonOffset(d.slopeScaledDepthBias, float(d.depthBias));
        if (d.depthBias != 0 || d.slopeScaledDepthBias != 0.0f)
            m_Api.Enable(kGLESCapPolygonOffsetFill);
        else
            m_Api.Disable(kGLESCapPolygonOffsetFill);
    }
}

void GfxDeviceGLES::SetCullModeOverride(int32_t cullMode)
{
    if (cullMode == m_CullModeOverride)
        return;
    if (cullMode < -1 || cullMode > 2)
    {
        ErrorString(FormatString("OpenGL ES: cull mode override %d is not -1, 0, 1 or 2", cullMode).c_str());
        return;
    }
    m_CullModeOverride = cullMode;
    SetRasterState(m_State.requestedRaster);
}

void GfxDeviceGLES::SetUserBackfaceMode(bool enable)
{
    if (m_UserBackfaceMode == enable)
        return;
    m_UserBackfaceMode = enable;
    m_Api.gl.glFrontFace(m_UserBackfaceMode == (m_State.negativeScaleFlip != 0) ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetNegativeScaleFlip(bool flip)
{
    if ((m_State.negativeScaleFlip != 0) == flip)
        return;
    m_State.negativeScaleFlip = flip ? 1 : 0;
    m_Api.gl.glFrontFace(m_UserBackfaceMode == flip ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetSRGBWrite(bool enable)
{
    m_State.srgbWriteRequested = enable ? 1 : 0;
    ApplySRGBWrite();
}

void GfxDeviceGLES::ApplySRGBWrite()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasSRGBReadWrite)
        return;
    bool wanted = m_State.srgbWriteRequested != 0;
    if (caps.hasSRGBBlitEncode && m_State.targetIsLinear == 1)
        wanted = false;
    if (int32_t(wanted) != m_State.srgbWriteApplied && caps.gles.hasSRGBWriteControl)
    {
        if (wanted)
            m_Api.Enable(kGLESCapFramebufferSRGB);
        else
            m_Api.Disable(kGLESCapFramebufferSRGB);
    }
    m_State.srgbWriteApplied = wanted ? 1 : 0;
}

bool GfxDeviceGLES::GetSRGBWrite()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasSRGBReadWrite && caps.gles.hasSRGBWriteControl && m_State.srgbWriteRequested != 0;
}

void GfxDeviceGLES::BlendBarrier()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.hasBlendAdvanced && !caps.hasBlendAdvancedCoherent && m_Api.gl.glBlendBarrier != nullptr)
        m_Api.gl.glBlendBarrier();
}

// Matrices ----------------------------------------------------------------------------------------

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_State.world = matrix;
    m_State.matrixDirty |= kGLESWorldDirty;
}

void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_State.matrixDirty |= kGLESWorldDirty | kGLESViewDirty;
    m_View = matrix;
    m_BuiltinParamValues.matrices[kShaderMatView] = matrix;
    m_State.world.SetIdentity();
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_State.projection = matrix;
    m_BuiltinParamValues.matrices[kShaderMatProj] = matrix;
    m_State.matrixDirty |= kGLESProjectionDirty;
}

const Matrix4x4f& GfxDeviceGLES::GetWorldViewMatrix()
{
    // The dirty bits stay: they tell the next draw which built-in matrices to upload, and a caller
    // reading the product in between must not make that draw skip them.
    if (m_State.matrixDirty & (kGLESWorldDirty | kGLESViewDirty))
    {
        m_State.worldView = m_View;
        m_State.worldView *= m_State.world;
    }
    return m_State.worldView;
}

// Scissor -----------------------------------------------------------------------------------------

void GfxDeviceGLES::DisableScissor()
{
    if (!m_State.scissorEnabled)
        return;
    m_Api.Disable(kGLESCapScissorTest);
    m_State.scissorEnabled = 0;
}

// Programs ----------------------------------------------------------------------------------------

void GfxDeviceGLES::SetProgramForDevice(uint32_t program, GpuProgram* owner, uint32_t stages,
                                        const GLESBuiltinMatrixSlot (&slots)[kGLESBuiltinMatrixCount],
                                        bool hasTessellation, int32_t patchVertices)
{
    UseProgramForDevice(m_State, program, hasTessellation, patchVertices);
    m_State.gpuProgram = owner;
    m_State.programStages = program != 0 ? stages : 0;
    m_State.matrixSlotMask = 0;
    for (int32_t i = 0; i < kGLESBuiltinMatrixCount; ++i)
    {
        m_State.matrixSlots[i] = slots[i];
        if (slots[i].location >= 0)
            m_State.matrixSlotMask |= 1u << i;
    }
}

void GfxDeviceGLES::SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                         const uint8_t* const* parameterBlocks)
{
    GpuProgram* program = programs != nullptr ? programs[0] : nullptr;
    if (program != nullptr && program->GetKind() == kGLESKindGlslProgram)
    {
        // The GLSL program makes itself current through SetProgramForDevice and applies its values.
        program->ApplyGpuProgram(parameters != nullptr ? parameters[0] : nullptr,
                                 parameterBlocks != nullptr ? parameterBlocks[0] : nullptr);
        return;
    }
    m_State.program = 0;
    m_State.gpuProgram = nullptr;
    m_State.programStages = 0;
    for (GLESBuiltinMatrixSlot& slot : m_State.matrixSlots)
        slot = GLESBuiltinMatrixSlot{};
    m_State.matrixSlotMask = 0;
}

void GfxDeviceGLES::ApplyGpuProgramParameters(const uint8_t* parameters)
{
    if (m_State.gpuProgram != nullptr && parameters != nullptr)
        m_State.gpuProgram->ApplyGpuProgram(nullptr, parameters);
}

bool GfxDeviceGLES::IsShaderActive(ShaderStage stage)
{
    return m_State.program != 0 && stage >= 0 && stage < kShaderStageCount && ((m_State.programStages >> stage) & 1u);
}

void GfxDeviceGLES::DestroyGpuProgram(GpuProgram* program)
{
    if (program != nullptr && program == m_State.gpuProgram)
    {
        m_State.program = 0;
        m_State.gpuProgram = nullptr;
        m_State.programStages = 0;
    }
    GfxDevice::DestroyGpuProgram(program);
}
