// The Metal device's render-state caches and setters, programs and their constants, the
// pipeline-state and depth-stencil caches, the built-in matrices, the drawn clear and DrawBuffers.
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/ImmediateModeBuffer.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"

// The state caches compare whole descriptors as bytes: none may hold padding.
static_assert(sizeof(GfxBlendStateDesc) == 12 && sizeof(GfxDepthStateDesc) == 2 && sizeof(GfxStencilStateDesc) == 11 &&
                  sizeof(GfxRasterStateDesc) == 12,
              "render-state descriptors have no padding");

namespace
{
    uint64_t BlendOperationMetal(uint8_t op) { return op <= 4 ? op : 0; }

    uint64_t BlendFactorMetal(uint8_t factor)
    {
        static const uint8_t kTable[11] = {0, 1, 6, 2, 7, 4, 3, 8, 9, 10, 5};
        return factor < 11 ? kTable[factor] : 0;
    }

    uint64_t CompareFunctionMetal(uint8_t func)
    {
        static const uint8_t kTable[9] = {7, 0, 1, 2, 3, 4, 5, 6, 7};
        return func < 9 ? kTable[func] : 7;
    }

    uint64_t StencilOperationMetal(uint8_t op) { return op <= 7 ? op : 0; }

    MetalCullMode CullModeMetal(int32_t cull) { return cull == 1 || cull == 2 ? MetalCullMode(cull) : kMetalCullModeNone; }

    // False for a topology Metal cannot draw.
    bool PrimitiveTypeMetal(uint32_t topology, MetalPrimitiveType& type)
    {
        static const MetalPrimitiveType kTable[6] = {kMetalPrimitiveTypeTriangle, kMetalPrimitiveTypeTriangleStrip,
                                                     kMetalPrimitiveTypeTriangle, kMetalPrimitiveTypeLine,
                                                     kMetalPrimitiveTypeLineStrip, kMetalPrimitiveTypePoint};
        if (topology >= 6)
            return false;
        type = kTable[topology];
        return true;
    }

    MetalVertexFormat VertexFormatMetal(uint8_t format, uint8_t components)
    {
        switch (format)
        {
            case 0: return components >= 1 && components <= 4 ? MetalVertexFormat(27 + components) : kMetalVertexFormatInvalid;
            case 1: return components >= 2 && components <= 4 ? MetalVertexFormat(23 + components) : kMetalVertexFormatInvalid;
            case 2: return kMetalVertexFormatUChar4Normalized;
            case 3: return components >= 2 && components <= 4 ? MetalVertexFormat(components - 1) : kMetalVertexFormatInvalid;
            default: return kMetalVertexFormatInvalid;
        }
    }

    int32_t PrimitivesOf(uint32_t topology, int32_t n)
    {
        return topology == kPrimitiveQuads ? (n / 4) * 2 : GetPrimitiveCount(int32_t(topology), n);
    }

    uint64_t FormatOf(const MetalTexture* texture) { return texture != nullptr ? uint64_t(texture->pixelFormat()) : 0; }

    bool HasStorage(const RenderSurface* surface)
    {
        return surface != nullptr && (surface->flags & kRenderSurfaceCreationFailed) == 0;
    }

    bool IsPassThrough(const GfxBlendStateDesc& d)
    {
        return d.srcBlend == 1 && d.srcBlendAlpha == 1 && d.dstBlend == 0 && d.dstBlendAlpha == 0 && d.blendOp == 0 &&
               d.blendOpAlpha == 0;
    }

    template<class Desc, class State, class Map> const State* CachedState(Map& cache, const Desc& desc)
    {
        // Keys are whole descriptors compared as bytes: the copy is zero-filled first.
        Desc key;
        std::memset(static_cast<void*>(&key), 0, sizeof(key));
        std::memcpy(static_cast<void*>(&key), &desc, sizeof(key));
        auto found = cache.find(key);
        if (found != cache.end())
            return found->second;
        State* state = new State;
        std::memcpy(static_cast<void*>(&state->desc), &key, sizeof(key));
        cache.emplace(key, state);
        return state;
    }

    // The device's own clear program: a full-target quad from the vertex index, the colour from
    // fragment buffer 0.
    const char kClearProgramSource[] =
        "vertex float4 vexel_clear_vertex(uint id [[vertex_id]]) {\n"
        "    return float4((id & 1) ? 1.0 : -1.0, (id & 2) ? -1.0 : 1.0, 0.0, 1.0); }\n"
        "fragment float4 vexel_clear_fragment(constant float4& color [[buffer(0)]]) { return color; }\n";
}

// ---- Render state ------------------------------------------------------------------------------

const GfxBlendState* GfxDeviceMetal::CreateBlendState(const GfxBlendStateDesc& desc)
{
    return CachedState<GfxBlendStateDesc, GfxBlendState>(m_BlendCache, desc);
}

const GfxDepthState* GfxDeviceMetal::CreateDepthState(GfxDepthStateDesc desc)
{
    return CachedState<GfxDepthStateDesc, GfxDepthState>(m_DepthCache, desc);
}

const GfxStencilState* GfxDeviceMetal::CreateStencilState(const GfxStencilStateDesc& desc)
{
    return CachedState<GfxStencilStateDesc, GfxStencilState>(m_StencilCache, desc);
}

const GfxRasterState* GfxDeviceMetal::CreateRasterState(const GfxRasterStateDesc& desc)
{
    return CachedState<GfxRasterStateDesc, GfxRasterState>(m_RasterCache, desc);
}

void GfxDeviceMetal::SetBlendState(const GfxBlendState* state) { m_CurrentBlend = state; }

void GfxDeviceMetal::SetRasterState(const GfxRasterState* state)
{
    if (state == m_CurrentRaster)
        return;
    m_CurrentRaster = state;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetDepthState(const GfxDepthState* state)
{
    if (state == m_CurrentDepth)
        return;
    m_CurrentDepth = state;
    m_DepthStencilDirty = true;
}

void GfxDeviceMetal::SetStencilState(const GfxStencilState* state, int32_t stencilRef)
{
    if (state == m_CurrentStencil && stencilRef == m_StencilRef)
        return;
    m_CurrentStencil = state;
    m_StencilRef = stencilRef;
    m_DepthStencilDirty = true;
}

// The reference alone joins the depth-stencil set-up of the next draw.
void GfxDeviceMetal::SetStencilRefValue(int32_t value)
{
    GfxDevice::SetStencilRefValue(value);
    if (value == m_StencilRef)
        return;
    m_StencilRef = value;
    m_DepthStencilDirty = true;
}

void GfxDeviceMetal::SetUserBackfaceMode(bool enable)
{
    if (enable != m_UserBackfaceMode)
        m_RasterDirty = true;
    m_UserBackfaceMode = enable;
}

void GfxDeviceMetal::SetCullModeOverride(int32_t cullMode)
{
    if (cullMode != m_CullModeOverride)
        m_RasterDirty = true;
    m_CullModeOverride = cullMode;
}

void GfxDeviceMetal::SetWireframe(bool wire)
{
    if (wire != m_Wireframe)
        m_RasterDirty = true;
    m_Wireframe = wire;
}

void GfxDeviceMetal::SetNegativeScaleFlip(bool flip)
{
    if (int32_t(flip) != m_NegativeScaleFlip)
        m_RasterDirty = true;
    m_NegativeScaleFlip = flip ? 1 : 0;
}

void GfxDeviceMetal::SetGlobalDepthBias(float bias, float slopeBias)
{
    m_GlobalDepthBias = bias;
    m_GlobalSlopeDepthBias = slopeBias;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                          const uint8_t* const* parameterBlocks)
{
    EnsureRenderPassMetal();
    ConstantBufferRing& ring = *m_Ring;
    ring.BeginArea();
    // Only Metal programs can feed a Metal pipeline; anything else binds nothing at its stage.
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        GpuProgram* program = programs != nullptr ? programs[stage] : nullptr;
        m_Programs[stage] = program != nullptr && program->GetKind() == kGpuProgramKindMetal ? static_cast<GpuProgramMetal*>(program)
                                                                                            : nullptr;
        m_Layouts[stage] = m_Programs[stage] != nullptr && parameters != nullptr ? parameters[stage] : nullptr;
        const GpuProgramParameters* layout = m_Layouts[stage];
        if (m_Programs[stage] != nullptr && layout != nullptr && !layout->GetConstantBuffers().empty())
            ring.ReserveStage(stage, uint32_t(std::max(0, layout->GetConstantBuffers()[0].size)));
    }
    m_ConstantsRefused = !ring.FinishLayout();
    if (m_ConstantsRefused)
    {
        // A buffer of 512 KB holds every draw's constants; these programs draw nothing.
        ErrorString("Metal: the programs' constants do not fit a constant buffer of 512 KB; their draws are skipped");
        return;
    }
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
        if (m_Programs[stage] != nullptr && m_Layouts[stage] != nullptr && parameterBlocks != nullptr && parameterBlocks[stage] != nullptr)
            ApplyConstantsMetal(*m_Layouts[stage], parameterBlocks[stage], ring.GetStageBlock(stage), ring.GetStageSize(stage), *this,
                                ShaderStage(stage));
}

void GfxDeviceMetal::ApplyProgramConstants(GpuProgramMetal& program, const GpuProgramParameters& parameters, const uint8_t* stream)
{
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
        if (m_Programs[stage] == &program && m_Layouts[stage] == &parameters)
        {
            ApplyConstantsMetal(parameters, stream, m_Ring->GetStageBlock(stage), m_Ring->GetStageSize(stage), *this, ShaderStage(stage));
            return;
        }
}

void GfxDeviceMetal::ApplyGpuProgramParameters(const uint8_t* parameters)
{
    // The stream belongs to the bound program (the vertex stage's, else the fragment's), as on the
    // other devices; it rewrites the current area, which no draw has used yet.
    if (parameters == nullptr)
        return;
    for (int32_t stage : {int32_t(kShaderVertex), int32_t(kShaderFragment)})
        if (m_Programs[stage] != nullptr && m_Layouts[stage] != nullptr)
        {
            ApplyConstantsMetal(*m_Layouts[stage], parameters, m_Ring->GetStageBlock(stage), m_Ring->GetStageSize(stage), *this,
                                ShaderStage(stage));
            return;
        }
}

bool GfxDeviceMetal::IsShaderActive(ShaderStage stage)
{
    return stage >= 0 && stage < kShaderStageCount && m_Programs[stage] != nullptr;
}

void GfxDeviceMetal::ForgetProgram(const GpuProgram* program)
{
    if (program == nullptr)
        return;
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
        if (m_Programs[stage] == program)
        {
            m_Programs[stage] = nullptr;
            m_Layouts[stage] = nullptr;
        }
}

void GfxDeviceMetal::DestroyGpuProgram(GpuProgram* program)
{
    ForgetProgram(program);
    GfxDevice::DestroyGpuProgram(program);
}

void GfxDeviceMetal::DestroySubProgram(ShaderSubProgram*)
{
    // The sub-program's owner frees it right after; its GPU program goes through DestroyGpuProgram.
}

void GfxDeviceMetal::SetGpuProgramName(GpuProgram* program, const char* name)
{
    if (program != nullptr && program->GetKind() == kGpuProgramKindMetal)
        static_cast<GpuProgramMetal*>(program)->SetDebugName(name);
}

// ---- Pipeline and depth-stencil caches ---------------------------------------------------------

MetalRenderPipelineState* GfxDeviceMetal::GetPipelineStateMetal(const PipelineKeyMetal& key)
{
    auto found = m_Pipelines.find(key);
    if (found != m_Pipelines.end())
        return found->second;
    MetalRenderPipelineDescriptor* d = NewDescriptor<MetalRenderPipelineDescriptor>();
    d->setDepthAttachmentPixelFormat(MetalPixelFormat(key.formats[8]));
    d->setStencilAttachmentPixelFormat(MetalPixelFormat(key.formats[9]));
    d->setSampleCount(uint64_t(key.sampleCount));
    const GfxBlendStateDesc* blend = key.blendState != nullptr ? &key.blendState->desc : nullptr;
    for (int32_t i = 0; i < m_Context.activeSetup.colorCount; ++i)
    {
        MetalRenderPipelineColorAttachmentDescriptor* c = NewDescriptor<MetalRenderPipelineColorAttachmentDescriptor>();
        c->setPixelFormat(MetalPixelFormat(key.formats[i]));
        // The write mask is sent only with blending, so a pass-through state with a narrower mask blends.
        const bool enabled = blend != nullptr && key.formats[i] != 0 &&
                             !(IsPassThrough(*blend) && blend->renderTargetWriteMask == 15);
        c->setBlendingEnabled(enabled);
        if (enabled)
        {
            c->setRgbBlendOperation(BlendOperationMetal(blend->blendOp));
            c->setAlphaBlendOperation(BlendOperationMetal(blend->blendOpAlpha));
            c->setSourceRGBBlendFactor(BlendFactorMetal(blend->srcBlend));
            c->setSourceAlphaBlendFactor(BlendFactorMetal(blend->srcBlendAlpha));
            c->setDestinationRGBBlendFactor(BlendFactorMetal(blend->dstBlend));
            c->setDestinationAlphaBlendFactor(BlendFactorMetal(blend->dstBlendAlpha));
            c->setWriteMask(uint64_t(blend->renderTargetWriteMask) & 15);
        }
        d->colorAttachments().setObject(c, uint64_t(i));
        c->release();
    }
    const GpuProgramMetal* vertex = m_Programs[kShaderVertex];
    const GpuProgramMetal* fragment = m_Programs[kShaderFragment];
    d->setVertexFunction(vertex != nullptr ? vertex->GetFunction() : nullptr);
    d->setFragmentFunction(fragment != nullptr ? fragment->GetFunction() : nullptr);
    if (fragment != nullptr && !fragment->GetDebugName().empty())
        d->setLabel(fragment->GetDebugName().c_str());

    MetalVertexDescriptor* vd = NewDescriptor<MetalVertexDescriptor>();
    bool streamUsed[5] = {};
    const VertexChannelLayout::Channel* channels = key.declaration != nullptr ? key.declaration->GetLayout().channels : nullptr;
    for (int32_t input = 0; input < 16; ++input)
    {
        if ((key.channels.targetMask & (1u << (12 + input))) == 0)
            continue;
        const int32_t source = key.channels.sources[12 + input];
        VertexChannelLayout::Channel channel = m_DefaultChannel;
        if (channels != nullptr && source >= 0 && source < 8 && channels[source].dimension != 0)
            channel = channels[source];
        // A channel of a stream beyond the four the device binds reads the default stream.
        if (channel.stream > 4)
            channel = m_DefaultChannel;
        MetalVertexAttributeDescriptor* a = NewDescriptor<MetalVertexAttributeDescriptor>();
        a->setFormat(VertexFormatMetal(channel.format, channel.dimension));
        a->setOffset(channel.offset);
        a->setBufferIndex(uint64_t(channel.stream) + 1);
        vd->attributes().setObject(a, uint64_t(input));
        a->release();
        streamUsed[channel.stream] = true;
    }
    for (int32_t s = 0; s < 4; ++s)
        if (key.strides[s] != 0 && streamUsed[s])
        {
            MetalVertexBufferLayoutDescriptor* l = NewDescriptor<MetalVertexBufferLayoutDescriptor>();
            l->setStride(key.strides[s]);
            l->setStepFunction(kMetalVertexStepFunctionPerVertex);
            l->setStepRate(1);
            vd->layouts().setObject(l, uint64_t(s) + 1);
            l->release();
        }
    if (streamUsed[4])
    {
        MetalVertexBufferLayoutDescriptor* l = NewDescriptor<MetalVertexBufferLayoutDescriptor>();
        l->setStride(16);
        l->setStepFunction(kMetalVertexStepFunctionConstant);
        l->setStepRate(0);
        vd->layouts().setObject(l, 5);
        l->release();
    }
    d->setVertexDescriptor(vd);
    vd->release();

    MetalError* error = nullptr;
    MetalRenderPipelineState* state = m_Context.device->newRenderPipelineStateWithDescriptor(d, &error);
    if (error != nullptr)
    {
        ConsolePrintf("Metal: Error creating pipeline state: %s\n%s\n", error->localizedDescription().c_str(),
                       error->localizedFailureReason().c_str());
        error->release();
    }
    d->release();
    m_Pipelines.emplace(key, state);
    return state;
}

MetalDepthStencilState* GfxDeviceMetal::GetDepthStencilStateMetal(const DepthStencilKeyMetal& key)
{
    auto found = m_DepthStencils.find(key);
    if (found != m_DepthStencils.end())
        return found->second;
    MetalStencilDescriptor* faces[2] = {nullptr, nullptr};
    if (key.stencilState != nullptr && key.hasStencil)
    {
        const GfxStencilStateDesc& s = key.stencilState->desc;
        const uint8_t compare[2] = {s.stencilFuncFront, s.stencilFuncBack};
        const uint8_t fail[2] = {s.stencilFailOpFront, s.stencilFailOpBack};
        const uint8_t depthFail[2] = {s.stencilZFailOpFront, s.stencilZFailOpBack};
        const uint8_t pass[2] = {s.stencilPassOpFront, s.stencilPassOpBack};
        for (int face = 0; face < 2; ++face)
        {
            if (compare[face] == 0)
                continue;
            MetalStencilDescriptor* f = NewDescriptor<MetalStencilDescriptor>();
            f->setStencilCompareFunction(CompareFunctionMetal(compare[face]));
            f->setStencilFailureOperation(StencilOperationMetal(fail[face]));
            f->setDepthFailureOperation(StencilOperationMetal(depthFail[face]));
            f->setDepthStencilPassOperation(StencilOperationMetal(pass[face]));
            f->setReadMask(s.readMask);
            f->setWriteMask(s.writeMask);
            faces[face] = f;
        }
    }
    MetalDepthStencilDescriptor* d = NewDescriptor<MetalDepthStencilDescriptor>();
    const GfxDepthStateDesc depth = key.depthState != nullptr ? key.depthState->desc : GfxDepthStateDesc{0, 0};
    d->setDepthCompareFunction(CompareFunctionMetal(depth.depthFunc));
    d->setDepthWriteEnabled(depth.depthWrite != 0 && key.hasDepth);
    // Systems before 8.1 take the faces the other way round under a flipped projection.
    const MetalShellInterface& shell = GetMetalShellInterface();
    const bool swap = key.flipProjection && shell.isAtLeast81 != nullptr && !shell.isAtLeast81();
    d->setFrontFaceStencil(faces[swap ? 1 : 0]);
    d->setBackFaceStencil(faces[swap ? 0 : 1]);
    MetalRelease(faces[0]);
    MetalRelease(faces[1]);
    d->setLabel(FormatString("DepthState_#%i", int32_t(m_DepthStencils.size())).c_str());
    MetalDepthStencilState* state = m_Context.device->newDepthStencilStateWithDescriptor(d);
    d->release();
    m_DepthStencils.emplace(key, state);
    return state;
}

// ---- Draws -------------------------------------------------------------------------------------

void GfxDeviceMetal::BuildPipelineKey(PipelineKeyMetal& key, const VertexStream* streams, int32_t streamCount,
                                      const VertexDeclarationMetal& declaration, const ChannelAssigns& channels) const
{
    std::memset(static_cast<void*>(&key), 0, sizeof(key));
    key.vertexProgram = m_Programs[kShaderVertex] != nullptr ? m_Programs[kShaderVertex]->GetProgramId() : 0;
    key.fragmentProgram = m_Programs[kShaderFragment] != nullptr ? m_Programs[kShaderFragment]->GetProgramId() : 0;
    key.declaration = &declaration;
    key.blendState = m_CurrentBlend;
    std::memcpy(static_cast<void*>(&key.channels), &channels, sizeof(key.channels));
    for (int32_t s = 0; s < std::min(streamCount, 4); ++s)
        key.strides[s] = uint8_t(std::min<uint32_t>(streams[s].stride, 255));
    const RenderTargetSetup& setup = m_Context.activeSetup;
    for (int32_t i = 0; i < setup.colorCount; ++i)
        if (HasStorage(setup.color[i]))
            key.formats[i] = FormatOf(static_cast<const RenderSurfaceMetal*>(setup.color[i])->metalTexture);
    const RenderSurfaceMetal* depth = static_cast<const RenderSurfaceMetal*>(setup.depth);
    if (HasStorage(depth) && !depth->colorSurface)
    {
        key.formats[8] = FormatOf(depth->metalTexture);
        key.formats[9] = FormatOf(depth->stencilTexture);
    }
    const RenderSurface* color0 = setup.colorCount > 0 ? setup.color[0] : nullptr;
    key.sampleCount = color0 != nullptr ? std::max(1, color0->samples) : depth != nullptr ? std::max(1, depth->samples) : 1;
    key.depthWrite = key.formats[8] != 0 && m_CurrentDepth != nullptr ? m_CurrentDepth->desc.depthWrite : 0;
    key.hasStencil = key.formats[9] != 0 ? 1 : 0;
    const VertexChannelLayout::Channel* layout = declaration.GetLayout().channels;
    for (int32_t input = 0; input < 16; ++input)
    {
        if ((channels.targetMask & (1u << (12 + input))) == 0)
            continue;
        const int32_t source = channels.sources[12 + input];
        if (source < 0 || source >= 8 || layout[source].dimension == 0 || layout[source].stream > 4)
            key.defaultStream = 1;
    }
}

void GfxDeviceMetal::WriteBuiltinMatrices()
{
    if (m_WorldChanged || m_ViewChanged)
        GetWorldViewMatrix();
    const Matrix4x4f& mv = m_WorldViewMatrix;
    // Inverses and transposes are made only for the programs that read them.
    Matrix4x4f values[kBuiltinInstanceMatrixCount];
    bool made[kBuiltinInstanceMatrixCount] = {};
    auto value = [&](int32_t which) -> const Matrix4x4f& {
        if (!made[which])
        {
            made[which] = true;
            Matrix4x4f& m = values[which];
            switch (which)
            {
                case 0: m = m_DeviceProjection * mv; break;
                case 1: m = mv; break;
                case 2: m = m_WorldMatrix; break;
                case 3: InvertMatrix3D(m_WorldMatrix, m); break;
                case 4:
                    m = mv;
                    m.Transpose();
                    break;
                default:
                    InvertMatrix3D(mv, m);
                    m.Transpose();
                    break;
            }
        }
        return values[which];
    };
    MetalRenderCommandEncoder* encoder = m_Context.renderEncoder;
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (m_Programs[stage] == nullptr)
            continue;
        const GpuProgramParameters* layout = m_Layouts[stage];
        const BuiltinMatrixBinding* bindings = layout != nullptr ? layout->GetBuiltinMatrixBindings() : nullptr;
        m_InstanceMatrixBindings[stage] = bindings != nullptr ? bindings : m_DefaultInstanceMatrixBindings;
        uint8_t* block = m_Ring->GetStageBlock(stage);
        const uint32_t blockSize = m_Ring->GetStageSize(stage);
        if (block != nullptr && bindings != nullptr)
            for (int32_t which = 0; which < kBuiltinInstanceMatrixCount; ++which)
            {
                const int32_t offset = bindings[which].index;
                if (offset >= 0 && uint64_t(offset) + sizeof(Matrix4x4f) <= blockSize)
                    std::memcpy(block + offset, value(which).m_Data, sizeof(Matrix4x4f));
            }
        if (encoder == nullptr || blockSize == 0)
            continue;
        if (stage == kShaderVertex)
            encoder->setVertexBuffer(m_Ring->GetBuffer(), m_Ring->GetStageOffset(stage), 0);
        else
            encoder->setFragmentBuffer(m_Ring->GetBuffer(), m_Ring->GetStageOffset(stage), 0);
    }
}

void GfxDeviceMetal::BeforeDrawCall()
{
    EnsureRenderPassMetal();
    WriteBuiltinMatrices();
    // The area just bound stays as it is; the next draw works on a copy.
    m_Ring->CopyForward();
}

void GfxDeviceMetal::DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount,
                                 const DrawRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                                 const ChannelAssigns& channels)
{
    if (declaration == nullptr || rangeCount <= 0 || ranges == nullptr || streamCount < 0 ||
        (streamCount > 0 && streams == nullptr))
        return;
    if (m_ConstantsRefused)
    {
        ++m_SkippedDraws;
        LogMessageOnce("Metal: draw skipped, its programs' constants do not fit a constant buffer", kLogModeError, 0);
        return;
    }
    const VertexDeclarationMetal& decl = *static_cast<const VertexDeclarationMetal*>(declaration);
    PipelineKeyMetal key;
    BuildPipelineKey(key, streams, streamCount, decl, channels);
    // Draws in a row mostly repeat the key: the last one is checked before the cache.
    MetalRenderPipelineState* pipeline;
    if (m_HaveLastPipelineKey && std::memcmp(&key, &m_LastPipelineKey, sizeof(key)) == 0)
        pipeline = m_LastPipeline;
    else
    {
        pipeline = GetPipelineStateMetal(key);
        std::memcpy(static_cast<void*>(&m_LastPipelineKey), &key, sizeof(key));
        m_LastPipeline = pipeline;
        m_HaveLastPipelineKey = true;
    }
    if (pipeline == nullptr)
    {
        // Metal refused this combination (reported when it was built): never encode a nil pipeline.
        ++m_SkippedDraws;
        LogMessageOnce("Metal: draw skipped, its pipeline state could not be created", kLogModeError, 0);
        return;
    }
    BeforeDrawCall();
    MetalRenderCommandEncoder* encoder = m_Context.renderEncoder;
    if (encoder == nullptr)
        return;
    if (pipeline != m_BoundPipeline)
    {
        encoder->setRenderPipelineState(pipeline);
        m_BoundPipeline = pipeline;
    }
    const bool hasDepth = key.formats[8] != 0;
    if (m_DepthStencilDirty)
    {
        m_DepthStencilDirty = false;
        DepthStencilKeyMetal dsKey;
        std::memset(static_cast<void*>(&dsKey), 0, sizeof(dsKey));
        dsKey.depthState = m_CurrentDepth;
        dsKey.stencilState = m_CurrentStencil;
        dsKey.flipProjection = m_FlipProjectionY ? 1 : 0;
        dsKey.hasDepth = hasDepth ? 1 : 0;
        dsKey.hasStencil = key.hasStencil;
        MetalDepthStencilState* ds = GetDepthStencilStateMetal(dsKey);
        if (hasDepth)
            encoder->setDepthStencilState(ds);
        encoder->setStencilReferenceValue(uint32_t(m_StencilRef));
    }
    if (m_RasterDirty && m_CurrentRaster != nullptr)
    {
        m_RasterDirty = false;
        const GfxRasterStateDesc& r = m_CurrentRaster->desc;
        const int32_t cull = m_CullModeOverride != -1 ? m_CullModeOverride : r.cullMode;
        encoder->setCullMode(CullModeMetal(cull));
        const bool counterClockwise = cull != 0 && ((m_NegativeScaleFlip == int32_t(m_UserBackfaceMode)) == m_FlipProjectionY);
        encoder->setFrontFacingWinding(counterClockwise ? kMetalWindingCounterClockwise : kMetalWindingClockwise);
        encoder->setDepthBias(float(r.depthBias) + m_GlobalDepthBias, r.slopeScaledDepthBias + m_GlobalSlopeDepthBias, 0.0f);
        encoder->setTriangleFillMode(m_Wireframe ? kMetalTriangleFillModeLines : kMetalTriangleFillModeFill);
    }
    if (m_TexturesDirty)
        RebindTextures();

    // The buffers this draw reads are in use until the GPU finishes this frame.
    const uint32_t frame = m_Context.frameCounter.load(std::memory_order_relaxed);
    BufferMetalImpl* indexImpl = GetBufferMetalImpl(indices);
    if (indexImpl != nullptr)
        indexImpl->MarkUsed(frame);
    for (int32_t k = 0; k < std::min(streamCount, 4); ++k)
        if (BufferMetalImpl* impl = GetBufferMetalImpl(streams[k].buffer))
            impl->MarkUsed(frame);
    for (int32_t j = 0; j < rangeCount; ++j)
    {
        const DrawRange& range = ranges[j];
        MetalPrimitiveType type;
        if (!PrimitiveTypeMetal(range.topology, type))
            continue;
        if (j == 0 || range.baseVertex != ranges[j - 1].baseVertex)
            for (int32_t k = 0; k < std::min(streamCount, 4); ++k)
            {
                const BufferMetalImpl* impl = GetBufferMetalImpl(streams[k].buffer);
                MetalBuffer* buffer = impl != nullptr ? impl->GetCurrent() : nullptr;
                const int64_t offset = int64_t(range.baseVertex) * int64_t(streams[k].stride);
                if (buffer != m_BoundVertexBuffers[k] || offset != m_BoundVertexOffsets[k])
                {
                    encoder->setVertexBuffer(buffer, uint64_t(offset), uint64_t(k) + 1);
                    m_BoundVertexBuffers[k] = buffer;
                    m_BoundVertexOffsets[k] = offset;
                }
            }
        if (key.defaultStream)
            encoder->setVertexBuffer(m_DefaultStream, 0, 5);
        int32_t n;
        if (indexImpl != nullptr)
        {
            encoder->drawIndexedPrimitives(type, range.indexCount, kMetalIndexTypeUInt16, indexImpl->GetCurrent(),
                                           range.firstIndexByte);
            n = int32_t(range.indexCount);
        }
        else
        {
            encoder->drawPrimitives(type, range.firstVertex, range.vertexCount);
            n = int32_t(range.vertexCount);
        }
        const int32_t primitives = PrimitivesOf(range.topology, n);
        if (j == 0)
            m_Stats.drawBufferCalls += 1;
        m_Stats.drawRanges += 1;
        m_Stats.rangePrimitives += primitives;
        m_Stats.rangePrimitives2 += primitives;
        m_Stats.rangeVertices += int32_t(range.vertexCount);
    }
}

// ---- The drawn clear ---------------------------------------------------------------------------

void GfxDeviceMetal::ClearByDrawing(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil)
{
    MetalRenderCommandEncoder* encoder = m_Context.renderEncoder;
    if (!EnsureClearProgram() || encoder == nullptr)
        return;
    // The clear pipeline: the active formats, blending off, colour written only when asked.
    PipelineKeyMetal key;
    std::memset(static_cast<void*>(&key), 0, sizeof(key));
    key.vertexProgram = m_ClearVertex->GetProgramId();
    key.fragmentProgram = m_ClearFragment->GetProgramId();
    key.blendState = (clearFlags & kGfxClearColor) ? nullptr : m_NoColorWrite;
    const RenderTargetSetup& setup = m_Context.activeSetup;
    for (int32_t i = 0; i < setup.colorCount; ++i)
        if (HasStorage(setup.color[i]))
            key.formats[i] = FormatOf(static_cast<const RenderSurfaceMetal*>(setup.color[i])->metalTexture);
    const RenderSurfaceMetal* depthSurface = static_cast<const RenderSurfaceMetal*>(setup.depth);
    if (HasStorage(depthSurface))
    {
        key.formats[8] = FormatOf(depthSurface->metalTexture);
        key.formats[9] = FormatOf(depthSurface->stencilTexture);
    }
    const RenderSurface* sized = setup.colorCount > 0 && setup.color[0] != nullptr ? setup.color[0] : setup.depth;
    key.sampleCount = sized != nullptr ? std::max(1, sized->samples) : 1;
    GpuProgramMetal* saved[2] = {m_Programs[kShaderVertex], m_Programs[kShaderFragment]};
    m_Programs[kShaderVertex] = m_ClearVertex;
    m_Programs[kShaderFragment] = m_ClearFragment;
    MetalRenderPipelineState* pipeline = GetPipelineStateMetal(key);
    m_Programs[kShaderVertex] = saved[0];
    m_Programs[kShaderFragment] = saved[1];
    if (pipeline == nullptr)
        return;
    DepthStencilKeyMetal dsKey;
    std::memset(static_cast<void*>(&dsKey), 0, sizeof(dsKey));
    GfxDepthStateDesc depthDesc;
    depthDesc.depthWrite = (clearFlags & kGfxClearDepth) ? 1 : 0;
    depthDesc.depthFunc = 8;
    dsKey.depthState = CreateDepthState(depthDesc);
    if (clearFlags & kGfxClearStencil)
    {
        GfxStencilStateDesc stencilDesc;
        stencilDesc.stencilEnable = 1;
        stencilDesc.stencilPassOpFront = stencilDesc.stencilPassOpBack = 2;
        dsKey.stencilState = CreateStencilState(stencilDesc);
    }
    dsKey.hasDepth = key.formats[8] != 0;
    dsKey.hasStencil = key.formats[9] != 0;
    MetalDepthStencilState* ds = GetDepthStencilStateMetal(dsKey);

    // The quad covers the whole target whatever the caller's viewport and scissor.
    RectInt full;
    FullTargetRect(full);
    encoder->setViewport({0.0, 0.0, double(full.width), double(full.height), double(depth), double(depth)});
    encoder->setScissorRect({0, 0, uint64_t(full.width), uint64_t(full.height)});
    encoder->setRenderPipelineState(pipeline);
    if (dsKey.hasDepth)
        encoder->setDepthStencilState(ds);
    encoder->setStencilReferenceValue(uint32_t(stencil));
    encoder->setCullMode(kMetalCullModeNone);
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    MetalBuffer* colorBuffer = m_Context.device->newBufferWithBytes(rgba, sizeof(rgba), 0);
    encoder->setFragmentBuffer(colorBuffer, 0, 0);
    colorBuffer->release();
    encoder->drawPrimitives(kMetalPrimitiveTypeTriangleStrip, 0, 4);
    // What the quad changed is sent again before the next draw.
    m_BoundPipeline = nullptr;
    m_DepthStencilDirty = m_RasterDirty = true;
    SendViewportAndScissor();
}

bool GfxDeviceMetal::EnsureClearProgram()
{
    if (m_ClearVertex != nullptr)
        return true;
    MetalError* error = nullptr;
    MetalLibrary* library = m_Context.device->newLibraryWithSource(kClearProgramSource, &error);
    if (library == nullptr)
    {
        if (!m_ClearProgramFailed)
            ConsolePrintf("Metal: the clear program failed to compile: %s\n",
                           error != nullptr ? error->localizedFailureReason().c_str() : "");
        m_ClearProgramFailed = true;
        MetalRelease(error);
        return false;
    }
    MetalFunction* vertex = library->newFunctionWithName("vexel_clear_vertex");
    MetalFunction* fragment = library->newFunctionWithName("vexel_clear_fragment");
    library->release();
    if (vertex != nullptr && fragment != nullptr)
    {
        m_ClearVertex = VEXEL_NEW(GpuProgramMetal, kMemGfxDevice, vertex, "Clear", kShaderVertex);
        m_ClearFragment = VEXEL_NEW(GpuProgramMetal, kMemGfxDevice, fragment, "Clear", kShaderFragment);
        GfxBlendStateDesc noColor;
        noColor.renderTargetWriteMask = 0;
        m_NoColorWrite = CreateBlendState(noColor);
    }
    MetalRelease(vertex);
    MetalRelease(fragment);
    return m_ClearVertex != nullptr;
}
