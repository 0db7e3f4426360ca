#include "Runtime/GraphicsDevice/GLES/DeviceStateGLES.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
GLESDeviceState* g_CurrentDeviceState = nullptr;

template<class Map>
void DeleteAll(Map& map)
{
    for (auto& entry : map)
        VEXEL_DELETE(entry.second, kMemGfxDevice);
    map.clear();
}

int32_t UnitLimit()
{
    const int32_t units = GetGraphicsCaps().maxTextureUnits;
    return units > 0 && units < kGLESTextureUnitCount ? units : int32_t(kGLESTextureUnitCount);
}
}

GLESDeviceState* GetCurrentGLESDeviceState() { return g_CurrentDeviceState; }
void SetCurrentGLESDeviceState(GLESDeviceState* state) { g_CurrentDeviceState = state; }

GLESStateObjectSets::~GLESStateObjectSets()
{
    DeleteAll(m_Blend);
    DeleteAll(m_Depth);
    DeleteAll(m_Stencil);
    DeleteAll(m_Raster);
}

template<class Desc>
GLESStateObjectSets::Key<Desc> GLESStateObjectSets::MakeKey(const Desc& desc)
{
    Key<Desc> key;
    std::memcpy(key.data(), &desc, sizeof(Desc));
    return key;
}

const GfxBlendStateGLES* GLESStateObjectSets::Blend(const GfxBlendStateDesc& desc)
{
    const auto key = MakeKey(desc);
    if (auto found = m_Blend.find(key); found != m_Blend.end())
        return found->second;
    GfxBlendStateGLES made{};
    if (!MakeBlendStateGLES(desc, made))
        return nullptr;
    GfxBlendStateGLES* state = VEXEL_NEW(GfxBlendStateGLES, kMemGfxDevice, made);
    m_Blend.emplace(key, state);
    return state;
}

const GfxDepthStateGLES* GLESStateObjectSets::Depth(const GfxDepthStateDesc& desc)
{
    const auto key = MakeKey(desc);
    if (auto found = m_Depth.find(key); found != m_Depth.end())
        return found->second;
    const uint32_t function = desc.depthFunc == 0 ? GL_ALWAYS : GLESCompareFunction(desc.depthFunc);
    if (function == kGLESUnsupported || function == kGLESOutOfTable)
    {
        ErrorString(FormatString("OpenGL ES: depth compare function %d has no GL value", desc.depthFunc).c_str());
        return nullptr;
    }
    GfxDepthStateGLES* state = VEXEL_NEW(GfxDepthStateGLES, kMemGfxDevice);
    state->desc = desc;
    state->function = uint16_t(function);
    m_Depth.emplace(key, state);
    return state;
}

const GfxStencilStateGLES* GLESStateObjectSets::Stencil(const GfxStencilStateDesc& desc)
{
    const auto key = MakeKey(desc);
    if (auto found = m_Stencil.find(key); found != m_Stencil.end())
        return found->second;
    GfxStencilStateGLES made{};
    if (!MakeStencilStateGLES(desc, made))
        return nullptr;
    GfxStencilStateGLES* state = VEXEL_NEW(GfxStencilStateGLES, kMemGfxDevice, made);
    m_Stencil.emplace(key, state);
    return state;
}

const GfxRasterStateGLES* GLESStateObjectSets::Raster(const GfxRasterStateDesc& desc)
{
    const auto key = MakeKey(desc);
    if (auto found = m_Raster.find(key); found != m_Raster.end())
        return found->second;
    if (desc.cullMode < 0 || desc.cullMode > 2)
    {
        ErrorString(FormatString("OpenGL ES: cull mode %d is not 0 (off), 1 (front) or 2 (back)", desc.cullMode).c_str());
        return nullptr;
    }
    GfxRasterStateGLES* state = VEXEL_NEW(GfxRasterStateGLES, kMemGfxDevice);
    state->desc = desc;
    m_Raster.emplace(key, state);
    return state;
}

void UseProgramForDevice(GLESDeviceState& state, uint32_t program, bool hasTessellation, int32_t patchVertices)
{
    GLESApi& api = *state.api;
    if (program != api.GetCurrentProgram() || !api.IsCacheValid())
        api.UseProgram(program, hasTessellation);
    state.program = program;
    if (hasTessellation && GetGraphicsCaps().gles.hasTessellation)
        api.SetPatchVertices(patchVertices);
    state.matrixDirty |= kGLESAllMatricesDirty;
}

bool SetTextureForDevice(GLESDeviceState& state, uint32_t texture, int32_t dimension, int32_t unit, int32_t samplerIndex)
{
    if (unit < 0 || unit >= UnitLimit() || samplerIndex < 0 || samplerIndex > kGLESSamplerStateNone ||
        dimension < 2 || dimension > 4)
    {
        ErrorString(FormatString("OpenGL ES: texture bind refused (unit %d of %d, sampler state %d, dimension %d)", unit,
                                 UnitLimit(), samplerIndex, dimension).c_str());
        return false;
    }
    GLESApi& api = *state.api;
    if (state.activeUnit != unit)
    {
        api.SetActiveTextureUnit(unit);
        state.activeUnit = unit;
    }
    GLESTextureUnitRecord& record = state.units[unit];
    if (record.samplerIndex != uint32_t(samplerIndex) && GetGraphicsCaps().hasComputeShaders)
    {
        uint32_t sampler = 0;
        if (samplerIndex < kGLESSamplerStateCount && api.gl.glGenSamplers != nullptr)
        {
            uint32_t& made = state.samplers[samplerIndex];
            if (made == 0)
            {
                // Bit 0 of the index selects bilinear filtering, bit 1 repeat wrapping.
                api.gl.glGenSamplers(1, &made);
                const GLint filter = (samplerIndex & 1) ? GL_LINEAR : GL_NEAREST;
                const GLint wrap = (samplerIndex & 2) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
                api.gl.glSamplerParameteri(made, GL_TEXTURE_MIN_FILTER, filter);
                api.gl.glSamplerParameteri(made, GL_TEXTURE_MAG_FILTER, filter);
                api.gl.glSamplerParameteri(made, GL_TEXTURE_WRAP_S, wrap);
                api.gl.glSamplerParameteri(made, GL_TEXTURE_WRAP_T, wrap);
            }
            sampler = made;
        }
        api.BindSampler(unit, sampler);
        record.samplerIndex = uint32_t(samplerIndex);
    }
    if (unit >= state.unitsInUse)
        state.unitsInUse = unit + 1;
    else if (record.texture == texture && record.dimension == uint32_t(dimension))
        return true;
    api.BindTexture(texture, dimension);
    record.texture = texture;
    record.dimension = uint32_t(dimension);
    return true;
}

void ResetDeviceState(GLESDeviceState& state, GLESStateObjectSets& sets)
{
    state.api->ResetContextState();
    state.depth = state.depthDisabled;
    state.blend = sets.Blend(GfxBlendStateDesc{});
    state.stencil = sets.Stencil(GfxStencilStateDesc{});
    state.raster = state.requestedRaster = sets.Raster(GfxRasterStateDesc{});
    // The context reset put GL to exactly these defaults (scissor test off included).
    state.scissorEnabled = 0;
}

void InvalidateDeviceState(GLESDeviceState& state, GLESStateObjectSets& sets)
{
    for (GLESTextureUnitRecord& unit : state.units)
        unit = GLESTextureUnitRecord{};
    state.unitsInUse = 0;
    state.activeUnit = -1;
    state.program = 0;
    state.gpuProgram = nullptr;
    state.programStages = 0;
    for (GLESBuiltinMatrixSlot& slot : state.matrixSlots)
        slot = GLESBuiltinMatrixSlot{};
    state.matrixSlotMask = 0;
    state.stencilReference = -1;
    state.negativeScaleFlip = 0;
    state.srgbWriteRequested = 0;
    state.srgbWriteApplied = -1;
    state.targetIsLinear = -1;
    state.matrixDirty = kGLESAllMatricesDirty;
    ResetDeviceState(state, sets);
}

void DeleteDeviceSamplers(GLESDeviceState& state)
{
    for (uint32_t& sampler : state.samplers)
    {
        if (sampler != 0 && state.api != nullptr && state.api->gl.glDeleteSamplers != nullptr)
            state.api->gl.glDeleteSamplers(1, &sampler);
        sampler = 0;
    }
}
