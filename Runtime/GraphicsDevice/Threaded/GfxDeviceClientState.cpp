// The client's render state: state objects and their default tables, transforms, viewport and
// scissor, the small state setters, textures' parameters, shaders and GPU programs, and
// immediate-mode geometry.
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Threaded/ClientShaderServices.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"

namespace
{
// The GpuProgram kind of a GLSL program, which holds the vertex and fragment stages together.
constexpr int32_t kGpuProgramKindGLSL = 6;
}

template<> GfxDeviceClient::StateMap<ClientBlendState, sizeof(GfxBlendStateDesc)>& GfxDeviceClient::MapFor() { return m_BlendStates; }
template<> GfxDeviceClient::StateMap<ClientDepthState, sizeof(GfxDepthStateDesc)>& GfxDeviceClient::MapFor() { return m_DepthStates; }
template<> GfxDeviceClient::StateMap<ClientStencilState, sizeof(GfxStencilStateDesc)>& GfxDeviceClient::MapFor() { return m_StencilStates; }
template<> GfxDeviceClient::StateMap<ClientRasterState, sizeof(GfxRasterStateDesc)>& GfxDeviceClient::MapFor() { return m_RasterStates; }

// The record of a descriptor from its map, made (and its real state asked for) when new.
template<class Record, class Desc>
const Record* GfxDeviceClient::FindOrCreateState(uint32_t id, const Desc& desc)
{
    StateMap<Record, sizeof(Desc)>& map = MapFor<Record, sizeof(Desc)>();
    DescriptorKey<sizeof(Desc)> key;
    std::memcpy(key.bytes, &desc, sizeof(Desc));
    auto found = map.find(key);
    if (found != map.end())
        return found->second;
    Record* record = VEXEL_NEW(Record, kMemGfxDevice);
    if (record == nullptr)
        return nullptr;
    record->desc = desc;
    map.emplace(key, record);
    if (S())
    {
        // A state made again by a replay would drop the one made first.
        MarkNotReplayable();
        RecordCommand<Record*>(id, record);
        SubmitCommands();
    }
    else if (m_Real != nullptr)
    {
        if constexpr (std::is_same_v<Desc, GfxBlendStateDesc>)
            record->real = m_Real->CreateBlendState(desc);
        else if constexpr (std::is_same_v<Desc, GfxDepthStateDesc>)
            record->real = m_Real->CreateDepthState(desc);
        else if constexpr (std::is_same_v<Desc, GfxStencilStateDesc>)
            record->real = m_Real->CreateStencilState(desc);
        else
            record->real = m_Real->CreateRasterState(desc);
    }
    return record;
}

const GfxBlendState* GfxDeviceClient::CreateBlendState(const GfxBlendStateDesc& desc)
{
    if (m_UseDefaultStateTables && desc.renderTargetWriteMask >= 0 && desc.renderTargetWriteMask < 16 &&
        desc == m_DefaultBlendStates[desc.renderTargetWriteMask].desc)
        return &m_DefaultBlendStates[desc.renderTargetWriteMask];
    return FindOrCreateState<ClientBlendState>(kGfxCommand_CreateBlendState, desc);
}

const GfxDepthState* GfxDeviceClient::CreateDepthState(GfxDepthStateDesc desc)
{
    if (m_UseDefaultStateTables && desc.depthWrite < 2 && desc.depthFunc < 9)
        return &m_DefaultDepthStates[desc.depthWrite][desc.depthFunc];
    return FindOrCreateState<ClientDepthState>(kGfxCommand_CreateDepthState, desc);
}

const GfxStencilState* GfxDeviceClient::CreateStencilState(const GfxStencilStateDesc& desc)
{
    return FindOrCreateState<ClientStencilState>(kGfxCommand_CreateStencilState, desc);
}

const GfxRasterState* GfxDeviceClient::CreateRasterState(const GfxRasterStateDesc& desc)
{
    if (m_UseDefaultStateTables && desc.depthBias == 0 && desc.slopeScaledDepthBias == 0.0f && desc.cullMode >= 0 &&
        desc.cullMode < 3)
        return &m_DefaultRasterStates[desc.cullMode];
    return FindOrCreateState<ClientRasterState>(kGfxCommand_CreateRasterState, desc);
}

void GfxDeviceClient::SetBlendState(const GfxBlendState* state)
{
    if (S())
        RecordCommand(kGfxCommand_SetBlendState, static_cast<const ClientBlendState*>(state));
    else if (m_Real != nullptr)
        m_Real->SetBlendState(state != nullptr ? static_cast<const ClientBlendState*>(state)->real : nullptr);
}

void GfxDeviceClient::SetRasterState(const GfxRasterState* state)
{
    if (S())
        RecordCommand(kGfxCommand_SetRasterState, static_cast<const ClientRasterState*>(state));
    else if (m_Real != nullptr)
        m_Real->SetRasterState(state != nullptr ? static_cast<const ClientRasterState*>(state)->real : nullptr);
}

void GfxDeviceClient::SetDepthState(const GfxDepthState* state)
{
    if (S())
        RecordCommand(kGfxCommand_SetDepthState, static_cast<const ClientDepthState*>(state));
    else if (m_Real != nullptr)
        m_Real->SetDepthState(state != nullptr ? static_cast<const ClientDepthState*>(state)->real : nullptr);
}

void GfxDeviceClient::SetStencilState(const GfxStencilState* state, int32_t stencilRef)
{
    if (state != nullptr)
        m_LastStencilState = state;
    if (S())
    {
        RecordCommand(kGfxCommand_SetStencilState, static_cast<const ClientStencilState*>(state));
        RecordValue<int32_t>(stencilRef);
    }
    else if (m_Real != nullptr)
        m_Real->SetStencilState(state != nullptr ? static_cast<const ClientStencilState*>(state)->real : nullptr,
                                stencilRef);
}

// The reference alone travels as the last stencil state with the new reference, so the worker
// needs no command of its own for it.
void GfxDeviceClient::SetStencilRefValue(int32_t value)
{
    GfxDevice::SetStencilRefValue(value);
    if (m_LastStencilState != nullptr)
        SetStencilState(m_LastStencilState, value);
}

// Small state --------------------------------------------------------------------------------------

void GfxDeviceClient::InvalidateState()
{
    GfxDevice::InvalidateState();
    ResetTransformMirrors();
    if (S())
        RecordCommand(kGfxCommand_InvalidateState);
    else if (m_Real != nullptr)
        m_Real->InvalidateState();
}

void GfxDeviceClient::SetAuxiliaryOption(int32_t value)
{
    m_AuxiliaryOption = value;
    if (S())
        RecordCommand<int32_t>(kGfxCommand_SetAuxiliaryOption, value);
    else if (m_Real != nullptr)
        m_Real->SetAuxiliaryOption(value);
}

void GfxDeviceClient::SetUserBackfaceMode(bool enable)
{
    m_UserBackfaceMode = enable;
    if (S())
        RecordCommand<uint32_t>(kGfxCommand_SetUserBackfaceMode, enable ? 1u : 0u);
    else if (m_Real != nullptr)
        m_Real->SetUserBackfaceMode(enable);
}

void GfxDeviceClient::SetCullModeOverride(int32_t cullMode)
{
    m_CullModeOverride = cullMode;
    if (S())
        RecordCommand<int32_t>(kGfxCommand_SetCullModeOverride, cullMode);
    else if (m_Real != nullptr)
        m_Real->SetCullModeOverride(cullMode);
}

void GfxDeviceClient::SetFlipProjectionY(bool flip)
{
    if (flip == m_FlipProjectionY)
        return;
    GfxDevice::SetFlipProjectionY(flip);
    if (S())
        RecordCommand<uint32_t>(kGfxCommand_SetFlipProjectionY, flip ? 1u : 0u);
    else if (m_Real != nullptr)
        m_Real->SetFlipProjectionY(flip);
}

void GfxDeviceClient::BlendBarrier()
{
    if (S())
        RecordCommand(kGfxCommand_BlendBarrier);
    else if (m_Real != nullptr)
        m_Real->BlendBarrier();
}

void GfxDeviceClient::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable ? 1 : 0;
    if (S())
        RecordCommand<uint32_t>(kGfxCommand_SetSRGBWrite, m_SRGBWrite);
    else if (m_Real != nullptr)
        m_Real->SetSRGBWrite(enable);
}

void GfxDeviceClient::SetWireframe(bool wire)
{
    m_Wireframe = wire ? 1 : 0;
    if (S())
        RecordCommand<uint32_t>(kGfxCommand_SetWireframe, m_Wireframe);
    else if (m_Real != nullptr)
        m_Real->SetWireframe(wire);
}

void GfxDeviceClient::SetFadeValue(float fade)
{
    GfxDevice::SetFadeValue(fade);
    if (S())
        RecordCommand<float>(kGfxCommand_SetFadeValue, fade);
    else if (m_Real != nullptr)
        m_Real->SetFadeValue(fade);
}

void GfxDeviceClient::SetNegativeScaleFlip(bool flip)
{
    if (S())
        RecordCommand(kGfxCommand_SetNegativeScaleFlip, GfxCmdByteFlag{uint8_t(flip ? 1 : 0), {0, 0, 0}});
    else if (m_Real != nullptr)
        m_Real->SetNegativeScaleFlip(flip);
}

void GfxDeviceClient::SetGlobalDepthBias(float bias, float slopeBias)
{
    GfxDevice::SetGlobalDepthBias(bias, slopeBias);
    if (S())
    {
        RecordCommand<float>(kGfxCommand_SetGlobalDepthBias, bias);
        RecordValue<float>(slopeBias);
    }
    else if (m_Real != nullptr)
        m_Real->SetGlobalDepthBias(bias, slopeBias);
}

// Transforms, viewport, scissor ---------------------------------------------------------------------

void GfxDeviceClient::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    m_TransformDirty |= 1;
    if (S())
        RecordCommand(kGfxCommand_SetWorldMatrix, matrix);
    else if (m_Real != nullptr)
        m_Real->SetWorldMatrix(matrix);
}

void GfxDeviceClient::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    m_ViewProjection = m_DeviceProjection * m_View;
    m_World.SetIdentity();
    m_BuiltinParamValues.matrices[kShaderMatView] = matrix;
    m_TransformDirty |= 3;
    if (S())
        RecordCommand(kGfxCommand_SetViewMatrix, matrix);
    else if (m_Real != nullptr)
        m_Real->SetViewMatrix(matrix);
}

void GfxDeviceClient::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    m_DeviceProjection = matrix;
    // The base calculation, on this thread: no back end replaces it.
    CalculateDeviceProjectionMatrix(m_DeviceProjection, GetGraphicsCaps().usesOpenGLES, m_FlipProjectionY);
    m_BuiltinParamValues.matrices[kShaderMatProj] = matrix;
    m_TransformDirty |= 4;
    if (S())
        RecordCommand(kGfxCommand_SetProjectionMatrix, matrix);
    else if (m_Real != nullptr)
        m_Real->SetProjectionMatrix(matrix);
}

const Matrix4x4f& GfxDeviceClient::GetWorldViewMatrix()
{
    if ((m_TransformDirty & 3) != 0)
    {
        m_WorldView = m_View * m_World;
        m_TransformDirty &= ~3u;
    }
    return m_WorldView;
}

const Matrix4x4f& GfxDeviceClient::GetWorldMatrix() { return m_World; }
const Matrix4x4f& GfxDeviceClient::GetViewMatrix() { return m_View; }
const Matrix4x4f& GfxDeviceClient::GetProjectionMatrix() { return m_Projection; }
const Matrix4x4f& GfxDeviceClient::GetDeviceProjectionMatrix() { return m_DeviceProjection; }

void GfxDeviceClient::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
    if (S())
        RecordCommand(kGfxCommand_SetViewport, rect);
    else if (m_Real != nullptr)
        m_Real->SetViewport(rect);
}

RectInt GfxDeviceClient::GetViewport() { return m_Viewport; }

void GfxDeviceClient::SetScissorRect(const RectInt& rect)
{
    m_Scissor = rect;
    m_ScissorState = 1;
    if (S())
        RecordCommand(kGfxCommand_SetScissorRect, rect);
    else if (m_Real != nullptr)
        m_Real->SetScissorRect(rect);
}

void GfxDeviceClient::DisableScissor()
{
    m_ScissorState = 0;
    if (S())
        RecordCommand(kGfxCommand_DisableScissor);
    else if (m_Real != nullptr)
        m_Real->DisableScissor();
}

bool GfxDeviceClient::IsScissorEnabled() { return m_ScissorState == 1; }
RectInt GfxDeviceClient::GetScissorRect() { return m_Scissor; }

// Clears and textures -------------------------------------------------------------------------------

void GfxDeviceClient::Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil)
{
    if (m_TrackRenderTargets)
        SetActiveSurfaceStates(kClientSurfaceCleared, (clearFlags & kGfxClearColor) != 0,
                               (clearFlags & (kGfxClearDepth | kGfxClearStencil)) != 0);
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->Clear(clearFlags, color, depth, stencil);
        return;
    }
    BeginCommand(kGfxCommand_Clear);
    GfxCmdClear* r = Record<GfxCmdClear>();
    r->clearFlags = clearFlags;
    r->color[0] = color.r;
    r->color[1] = color.g;
    r->color[2] = color.b;
    r->color[3] = color.a;
    r->depth = depth;
    r->stencil = stencil;
    SubmitCommands();
}

void GfxDeviceClient::SetTextures(ShaderStage stage, int32_t count, const TextureBinding* textures)
{
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->SetTextures(stage, count, textures);
        return;
    }
    const uint32_t n = count > 0 && textures != nullptr ? uint32_t(count) : 0u;
    BeginCommand(kGfxCommand_SetTextures);
    *Record<GfxCmdSetTextures>() = GfxCmdSetTextures{int32_t(stage), int32_t(n)};
    if (n != 0)
        std::memcpy(WriteCommandArray<TextureBinding>(*m_CurrentStream, n), textures, n * sizeof(TextureBinding));
}

void GfxDeviceClient::SetTextureParams(TextureHandle texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                                       int32_t anisotropy, bool hasMipMaps, int32_t colorSpace, float mipBias,
                                       int32_t usage)
{
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->SetTextureParams(texture, dimension, filterMode, wrapMode, anisotropy, hasMipMaps, colorSpace,
                                     mipBias, usage);
        return;
    }
    BeginCommand(kGfxCommand_SetTextureParams);
    GfxCmdSetTextureParams* r = Record<GfxCmdSetTextureParams>();
    *r = GfxCmdSetTextureParams{texture, dimension, filterMode, wrapMode, anisotropy, mipBias,
                                uint8_t(hasMipMaps ? 1 : 0), {0, 0, 0}, colorSpace, usage};
    SubmitCommands();
}

// Shaders and GPU programs ----------------------------------------------------------------------------

void GfxDeviceClient::ApplyGpuProgramParameters(const uint8_t* parameters)
{
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->ApplyGpuProgramParameters(parameters);
        return;
    }
    // The block is a prepared stream of the bound program; its length follows from that
    // program's parameters. Without a bound program nothing is applied.
    uint64_t size = 0;
    if (parameters != nullptr && m_BoundParameters != nullptr)
    {
        PreparedParameterLayout layout;
        std::string error;
        if (m_BoundParameters->ReadPreparedValues(parameters, m_CurrentStream->GetHalfSize() != 0 ? m_CurrentStream->GetHalfSize() : 0xFFFFFFu,
                                                  false, layout, error))
            size = layout.endOffset;
        else
            ErrorString(FormatString("ApplyGpuProgramParameters: %s", error.c_str()).c_str());
    }
    RecordCommand<uint64_t>(kGfxCommand_ApplyGpuProgramParameters, size);
    if (size != 0)
        std::memcpy(m_CurrentStream->GetWriteDataPointer(uint32_t(size), 4), parameters, size_t(size));
}

void GfxDeviceClient::ApplyGpuProgramParametersShared(const uint8_t* parameters)
{
    // Shared parameters are a plain prepared stream here, with no reference a command could
    // hold: they travel by value, as ApplyGpuProgramParameters.
    ApplyGpuProgramParameters(parameters);
}

GpuProgram* GfxDeviceClient::CreateGpuProgram(int32_t programType, const char* source, CreateGpuProgramOutput& output)
{
    if (!T())
        return m_Real != nullptr ? m_Real->CreateGpuProgram(programType, source, output) : nullptr;
    GpuProgram* program = nullptr;
    const bool switched = BeginResultCommand(kGfxCommand_CreateGpuProgram);
    GfxCmdCreateGpuProgram* r = Record<GfxCmdCreateGpuProgram>();
    r->programType = programType;
    r->padding0 = r->padding1 = 0;
    r->source = source;
    r->sourceLength = source != nullptr ? uint32_t(std::strlen(source)) : 0u;
    r->output = &output;
    r->result = &program;
    EndResultCommand(switched);
    return program;
}

void GfxDeviceClient::UpdateStageFlags(ShaderSubProgram* const* programs)
{
    const ClientShaderServices& services = GetClientShaderServices();
    ClientRecordingLevel& level = *m_CurrentLevel;
    std::memset(level.stageFlags, 0, sizeof(level.stageFlags));
    m_BoundParameters = nullptr;
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        ShaderSubProgram* subProgram = programs != nullptr ? programs[stage] : nullptr;
        GpuProgram* program = subProgram != nullptr && services.getGpuProgram != nullptr ? services.getGpuProgram(subProgram) : nullptr;
        if (program == nullptr)
            continue;
        GpuProgramParameters* parameters = services.getParameters != nullptr ? services.getParameters(subProgram) : nullptr;
        if (parameters != nullptr && parameters->GetStatus() != GpuProgramParameters::kStatusReady)
            parameters->MakeReady();
        level.stageFlags[stage] = 1;
        if (program->GetKind() == kGpuProgramKindGLSL)
            level.stageFlags[kShaderFragment] = 1;
        if (m_BoundParameters == nullptr && (stage == kShaderVertex || stage == kShaderFragment))
            m_BoundParameters = parameters;
    }
    level.stageFlagsValid = true;
}

void GfxDeviceClient::SetShadersMainThread(ShaderSubProgram* const* programs, const void* properties)
{
    UpdateStageFlags(programs);
    const ClientShaderServices& services = GetClientShaderServices();
    GpuProgram* gpuPrograms[kShaderStageCount] = {};
    const GpuProgramParameters* parameters[kShaderStageCount] = {};
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        ShaderSubProgram* subProgram = programs != nullptr ? programs[stage] : nullptr;
        if (subProgram == nullptr || services.getGpuProgram == nullptr)
            continue;
        gpuPrograms[stage] = services.getGpuProgram(subProgram);
        parameters[stage] = gpuPrograms[stage] != nullptr && services.getParameters != nullptr ? services.getParameters(subProgram) : nullptr;
    }
    if (S())
    {
        BeginCommand(kGfxCommand_SetShadersMainThread);
        GfxCmdSetShaders* r = Record<GfxCmdSetShaders>();
        std::memcpy(r->programs, gpuPrograms, sizeof(gpuPrograms));
        std::memcpy(r->parameters, parameters, sizeof(parameters));
        WriteShaderBlocks(gpuPrograms, parameters, properties);
        return;
    }
    if (m_Real == nullptr)
        return;
    if (!m_Real->IsThreadable())
    {
        m_Real->SetShadersMainThread(programs, properties);
        return;
    }
    dynamic_array<uint8_t> blocks[kShaderStageCount];
    const uint8_t* values[kShaderStageCount] = {};
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (gpuPrograms[stage] == nullptr || parameters[stage] == nullptr || services.prepareValues == nullptr)
            continue;
        bool missing = false;
        services.prepareValues(*parameters[stage], properties, blocks[stage], nullptr, 0, missing);
        values[stage] = blocks[stage].data();
    }
    static_cast<GfxThreadableDevice*>(m_Real)->SetShadersThreadable(gpuPrograms, parameters, values);
}

void GfxDeviceClient::WriteShaderBlocks(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                        const void* properties)
{
    const ClientShaderServices& services = GetClientShaderServices();
    const bool recording = m_RecordingDepth > 0;
    ClientRecordingLevel& level = *m_CurrentLevel;
    dynamic_array<GpuProgramParameterPatch> patches(kMemTempAlloc);
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (programs[stage] == nullptr)
            continue;
        dynamic_array<uint8_t>& block = m_PerDrawScratch;
        block.clear();
        patches.clear();
        // The block starts right behind its size item.
        const int32_t base = recording ? int32_t(m_CurrentStream->GetCurrentSize()) + 4 : 0;
        bool missing = false;
        if (parameters[stage] != nullptr && services.prepareValues != nullptr)
            services.prepareValues(*parameters[stage], properties, block, recording ? &patches : nullptr, base, missing);
        if (block.size() > m_CurrentStream->GetHalfSize() && !recording)
        {
            ErrorString("SetShadersMainThread: a parameter block larger than half the command stream is dropped");
            block.clear();
        }
        RecordValue<uint32_t>(uint32_t(block.size()));
        if (!block.empty())
            std::memcpy(m_CurrentStream->GetWriteDataPointer(uint32_t(block.size()), 4), block.data(), block.size());
        if (!recording)
            continue;
        // A value the builder could not leave a patch for would stay as it is now.
        if (missing)
            MarkNotReplayable();
        for (const GpuProgramParameterPatch& patch : patches)
        {
            if (patch.kind < 0 || patch.kind >= kPatchKindCount)
                continue;
            DisplayListPatch entry{patch.sourceIndex, patch.nameId, uint64_t(uint32_t(patch.offset)), 0, 0};
            if (patch.kind == kPatchTexture)
            {
                // The binding's unit and sampler stay; the texture id is refreshed.
                const size_t at = size_t(patch.offset - base);
                if (at + sizeof(TextureBinding) <= block.size())
                {
                    TextureBinding binding;
                    std::memcpy(&binding, block.data() + at, sizeof(binding));
                    entry.textureA = uint32_t(binding.unit);
                    entry.textureB = uint32_t(binding.sampler);
                }
            }
            level.GetPatches(patch.kind).push_back(entry);
        }
    }
}

bool GfxDeviceClient::IsShaderActive(ShaderStage stage)
{
    return stage >= 0 && stage < kShaderStageCount && m_CurrentLevel->stageFlags[stage] != 0;
}

void GfxDeviceClient::DestroySubProgram(ShaderSubProgram* subProgram)
{
    MarkNotReplayable();
    if (S())
        RecordCommand(kGfxCommand_DestroySubProgram, subProgram);
    else if (m_Real != nullptr)
        m_Real->DestroySubProgram(subProgram);
}

void GfxDeviceClient::DestroyGpuProgram(GpuProgram* program)
{
    if (T() && !IsRenderThread())
        RecordCommand(kGfxCommand_DestroyGpuProgram, program);
    else if (m_Real != nullptr)
        m_Real->DestroyGpuProgram(program);
}

void GfxDeviceClient::CreateConstantBuffer(int32_t nameId, int32_t size)
{
    if (S())
    {
        RecordCommand<int32_t>(kGfxCommand_CreateConstantBuffer, nameId);
        RecordValue<int32_t>(size);
    }
    else if (m_Real != nullptr)
        m_Real->CreateConstantBuffer(nameId, size);
}

// Immediate geometry -----------------------------------------------------------------------------

void GfxDeviceClient::ImmediateVertex(float x, float y, float z)
{
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->ImmediateVertex(x, y, z);
        return;
    }
    RecordCommand(kGfxCommand_ImmediateVertex, GfxCmdVector3{x, y, z});
    SubmitCommands();
}

void GfxDeviceClient::ImmediateNormal(float x, float y, float z)
{
    if (S())
        RecordCommand(kGfxCommand_ImmediateNormal, GfxCmdVector3{x, y, z});
    else if (m_Real != nullptr)
        m_Real->ImmediateNormal(x, y, z);
}

void GfxDeviceClient::ImmediateColor(float r, float g, float b, float a)
{
    if (S())
        RecordCommand(kGfxCommand_ImmediateColor, GfxCmdVector4{r, g, b, a});
    else if (m_Real != nullptr)
        m_Real->ImmediateColor(r, g, b, a);
}

void GfxDeviceClient::ImmediateTexCoordAll(float x, float y, float z)
{
    if (S())
        RecordCommand(kGfxCommand_ImmediateTexCoordAll, GfxCmdVector3{x, y, z});
    else if (m_Real != nullptr)
        m_Real->ImmediateTexCoordAll(x, y, z);
}

void GfxDeviceClient::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    if (S())
        RecordCommand(kGfxCommand_ImmediateTexCoord, GfxCmdTexCoord{unit, x, y, z});
    else if (m_Real != nullptr)
        m_Real->ImmediateTexCoord(unit, x, y, z);
}

void GfxDeviceClient::ImmediateBegin(int32_t primitive, const ChannelAssigns* channels)
{
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->ImmediateBegin(primitive, channels);
        return;
    }
    RecordCommand(kGfxCommand_ImmediateBegin, GfxCmdImmediateBegin{primitive, channels != nullptr ? 1u : 0u});
    if (channels != nullptr)
        RecordValue(*channels);
    SubmitCommands();
}

void GfxDeviceClient::ImmediateEnd()
{
    BeforeDrawCall();
    if (!S())
    {
        if (m_Real != nullptr)
            m_Real->ImmediateEnd();
        return;
    }
    RecordCommand(kGfxCommand_ImmediateEnd);
    SubmitCommands();
}
