#include "Runtime/Graphics/Shaders/PassState.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Foundation/Hash/MurmurHash.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
PropertySource MakeSource(PropertySourceKind kind, int32_t index)
{
    return uint64_t(kind) << 32 | uint32_t(index);
}

void SetSource(PropertySource* out, PropertySourceKind kind, int32_t index)
{
    if (out != nullptr)
        *out = MakeSource(kind, index);
}

bool IsBuiltinId(int32_t id) { return id != -1 && (uint32_t(id) & kBuiltinIdMask) != 0; }
int32_t BuiltinIndex(int32_t id) { return int32_t(uint32_t(id) & ~kBuiltinIdMask); }

BuiltinShaderParams* DeviceBlock()
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? &device->GetBuiltinParamValues() : nullptr;
}

// Truncated toward zero, then clamped (negative results clamp to 0).
int32_t ClampValue(float value, int32_t high)
{
    if (!(value > 0.0f))
        return 0;
    const float truncated = std::trunc(value);
    return truncated >= float(high) ? high : int32_t(truncated);
}
}

// Property lookups -------------------------------------------------------------------------------

float LookupFloatProperty(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id,
                          PropertySource* source)
{
    if (id == -1)
    {
        SetSource(source, kPropertySourceNoProperty, -1);
        return 0.0f;
    }
    if (IsBuiltinId(id))
    {
        BuiltinShaderParams* block = DeviceBlock();
        const int32_t index = BuiltinIndex(id);
        if (block != nullptr && (uint32_t(id) & kBuiltinIdMask) == kBuiltinVectorIdBit && index < kBuiltinVectorCount)
        {
            SetSource(source, kPropertySourceBuiltin, index);
            return block->GetVector(index)[0];
        }
        SetSource(source, kPropertySourceNotFound, -1);
        return 0.0f;
    }
    const ShaderPropertySheet* sheets[2] = {material, global};
    for (int i = 0; i < 2; ++i)
        if (sheets[i] != nullptr)
        {
            const int32_t offset = sheets[i]->FindFloat(id);
            if (offset >= 0)
            {
                SetSource(source, PropertySourceKind(i), offset);
                return sheets[i]->GetFloatAtOffset(offset);
            }
        }
    SetSource(source, kPropertySourceNotFound, -1);
    return 0.0f;
}

Vector4f LookupVectorProperty(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id,
                              PropertySource* source)
{
    if (id == -1)
    {
        SetSource(source, kPropertySourceNoProperty, -1);
        return Vector4f();
    }
    if (IsBuiltinId(id))
    {
        BuiltinShaderParams* block = DeviceBlock();
        const int32_t index = BuiltinIndex(id);
        if (block != nullptr && (uint32_t(id) & kBuiltinIdMask) == kBuiltinVectorIdBit && index < kBuiltinVectorCount)
        {
            SetSource(source, kPropertySourceBuiltin, index);
            const float* v = block->GetVector(index);
            return Vector4f(v[0], v[1], v[2], v[3]);
        }
        SetSource(source, kPropertySourceNotFound, -1);
        return Vector4f();
    }
    const ShaderPropertySheet* sheets[2] = {material, global};
    for (int i = 0; i < 2; ++i)
        if (sheets[i] != nullptr)
        {
            const int32_t offset = sheets[i]->FindVector(id);
            if (offset >= 0)
            {
                SetSource(source, PropertySourceKind(i), offset);
                return sheets[i]->GetVectorAtOffset(offset);
            }
        }
    SetSource(source, kPropertySourceNotFound, -1);
    return Vector4f();
}

Matrix4x4f LookupMatrixProperty(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id,
                                PropertySource* source)
{
    if (id == -1)
    {
        SetSource(source, kPropertySourceNoProperty, -1);
        return Matrix4x4f();
    }
    if (IsBuiltinId(id))
    {
        BuiltinShaderParams* block = DeviceBlock();
        const int32_t index = BuiltinIndex(id);
        if (block != nullptr && (uint32_t(id) & kBuiltinIdMask) == kBuiltinMatrixIdBit && index < kBuiltinMatrixCount)
        {
            SetSource(source, kPropertySourceBuiltin, index);
            return block->GetMatrix(index);
        }
        SetSource(source, kPropertySourceNotFound, -1);
        return Matrix4x4f();
    }
    const ShaderPropertySheet* sheets[2] = {material, global};
    for (int i = 0; i < 2; ++i)
        if (sheets[i] != nullptr)
        {
            const int32_t offset = sheets[i]->FindMatrix(id);
            if (offset >= 0)
            {
                SetSource(source, PropertySourceKind(i), offset);
                return sheets[i]->GetMatrixAtOffset(offset);
            }
        }
    SetSource(source, kPropertySourceNotFound, -1);
    return Matrix4x4f();
}

namespace
{
// The built-in texture slot of a texture id: {texture id, dimension}, when it holds a texture.
bool BuiltinTexture(int32_t id, int32_t dimension, int32_t& texture)
{
    if ((uint32_t(id) & kBuiltinIdMask) != kBuiltinTexEnvIdBit || id == -1)
        return false;
    BuiltinShaderParams* block = DeviceBlock();
    const int32_t index = BuiltinIndex(id);
    if (block == nullptr || index >= kBuiltinTexEnvCount)
        return false;
    const BuiltinTexEnv& slot = block->texEnvs[index];
    if (slot.values[0] == 0 || (dimension != kTexDimAny && slot.values[1] != dimension))
        return false;
    texture = slot.values[0];
    return true;
}
}

int32_t LookupTextureProperty(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id,
                              int32_t dimension, PropertySource* source)
{
    int32_t texture = 0;
    if (BuiltinTexture(id, dimension, texture))
    {
        SetSource(source, kPropertySourceBuiltin, BuiltinIndex(id));
        return texture;
    }
    const ShaderPropertySheet* sheets[2] = {material, global};
    for (int i = 0; i < 2; ++i)
    {
        if (sheets[i] == nullptr || id == -1)
            continue;
        const int32_t offset = sheets[i]->FindTextureProperty(id);
        if (offset < 0)
            continue;
        const SheetTextureRecord record = sheets[i]->GetTextureAtOffset(offset);
        if (record.textureId != 0 && (dimension == kTexDimAny || record.dimension == dimension))
        {
            SetSource(source, PropertySourceKind(i), offset);
            return record.textureId;
        }
        if (BuiltinTexture(record.defaultName, dimension, texture))
        {
            SetSource(source, kPropertySourceBuiltin, BuiltinIndex(record.defaultName));
            return texture;
        }
    }
    // No texture: 0, for which the device binds its default texture of the dimension.
    SetSource(source, kPropertySourceNotFound, -1);
    return 0;
}

int32_t LookupBufferProperty(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id,
                             PropertySource* source)
{
    if (id == -1)
    {
        SetSource(source, kPropertySourceNoProperty, -1);
        return 0;
    }
    const ShaderPropertySheet* sheets[2] = {material, global};
    for (int i = 0; i < 2; ++i)
        if (sheets[i] != nullptr)
        {
            const int32_t offset = sheets[i]->FindBuffer(id);
            if (offset >= 0)
            {
                SetSource(source, PropertySourceKind(i), offset);
                return sheets[i]->GetBufferAtOffset(offset);
            }
        }
    SetSource(source, kPropertySourceNotFound, -1);
    return 0;
}

namespace
{
// The property lookups above as the value source of a prepared parameter stream.
class SheetValueSource : public GpuProgramValueSource
{
public:
    SheetValueSource(const ShaderPropertySheet* material, const ShaderPropertySheet* global)
        : m_Material(material), m_Global(global) {}
    int32_t LookupFloat(int32_t id, float& value, int32_t& sourceIndex) const override
    {
        PropertySource source;
        value = LookupFloatProperty(m_Material, m_Global, id, &source);
        return Split(source, sourceIndex);
    }
    int32_t LookupVector(int32_t id, Vector4f& value, int32_t& sourceIndex) const override
    {
        PropertySource source;
        value = LookupVectorProperty(m_Material, m_Global, id, &source);
        return Split(source, sourceIndex);
    }
    int32_t LookupMatrix(int32_t id, Matrix4x4f& value, int32_t& sourceIndex) const override
    {
        PropertySource source;
        value = LookupMatrixProperty(m_Material, m_Global, id, &source);
        return Split(source, sourceIndex);
    }
    int32_t LookupTexture(int32_t id, int32_t dimension, TextureHandle& texture, int32_t& sourceIndex) const override
    {
        PropertySource source;
        texture = LookupTextureProperty(m_Material, m_Global, id, dimension, &source);
        return Split(source, sourceIndex);
    }
    int32_t LookupBuffer(int32_t id, int32_t& buffer, int32_t& sourceIndex) const override
    {
        PropertySource source;
        buffer = LookupBufferProperty(m_Material, m_Global, id, &source);
        return Split(source, sourceIndex);
    }

private:
    static int32_t Split(PropertySource source, int32_t& sourceIndex)
    {
        sourceIndex = int32_t(uint32_t(source));
        return int32_t(GetPropertySourceKind(source));
    }
    const ShaderPropertySheet* m_Material;
    const ShaderPropertySheet* m_Global;
};
}

namespace
{
thread_local const GpuProgramParameters* t_AppliedParameters = nullptr;

// The one sheet's own values: anything the lookups find elsewhere counts as not found.
class OwnValuesSource : public GpuProgramValueSource
{
public:
    explicit OwnValuesSource(const ShaderPropertySheet& sheet) : m_Sheet(&sheet, nullptr) {}
    int32_t LookupFloat(int32_t id, float& value, int32_t& sourceIndex) const override
    {
        return Own(m_Sheet.LookupFloat(id, value, sourceIndex));
    }
    int32_t LookupVector(int32_t id, Vector4f& value, int32_t& sourceIndex) const override
    {
        return Own(m_Sheet.LookupVector(id, value, sourceIndex));
    }
    int32_t LookupMatrix(int32_t id, Matrix4x4f& value, int32_t& sourceIndex) const override
    {
        return Own(m_Sheet.LookupMatrix(id, value, sourceIndex));
    }
    int32_t LookupTexture(int32_t id, int32_t dimension, TextureHandle& texture, int32_t& sourceIndex) const override
    {
        return Own(m_Sheet.LookupTexture(id, dimension, texture, sourceIndex));
    }
    int32_t LookupBuffer(int32_t id, int32_t& buffer, int32_t& sourceIndex) const override
    {
        return Own(m_Sheet.LookupBuffer(id, buffer, sourceIndex));
    }
    int32_t GetFoundCount() const { return m_Found; }

private:
    int32_t Own(int32_t kind) const
    {
        if (kind != kSourceMaterial)
            return kSourceNotFound;
        ++m_Found;
        return kind;
    }
    SheetValueSource m_Sheet;
    mutable int32_t m_Found = 0;
};
}

const GpuProgramParameters* GetAppliedPassParameters() { return t_AppliedParameters; }
void SetAppliedPassParameters(const GpuProgramParameters* parameters) { t_AppliedParameters = parameters; }

void ForgetAppliedPassParameters(const GpuProgramParameters* parameters)
{
    if (t_AppliedParameters == parameters)
        t_AppliedParameters = nullptr;
}

bool PrepareAppliedPassValues(const ShaderPropertySheet& sheet, dynamic_array<uint8_t>& out)
{
    out.clear();
    if (t_AppliedParameters == nullptr)
        return false;
    const OwnValuesSource source(sheet);
    t_AppliedParameters->PrepareValuesForDevice(source, out);
    if (source.GetFoundCount() == 0)
        out.clear();
    return !out.empty();
}

void PrepareStageValues(const GpuProgramParameters& parameters, const ShaderPropertySheet* material,
                        const ShaderPropertySheet* global, dynamic_array<uint8_t>& out,
                        dynamic_array<GpuProgramParameterPatch>* patches, int32_t baseOffset, bool& hasMissingTexture)
{
    const SheetValueSource source(material, global);
    parameters.PrepareValues(source, out, patches, baseOffset, hasMissingTexture);
}

uint32_t ComputeStatePropertiesHash(const PropertyIdList& ids, const ShaderPropertySheet* material,
                                    const ShaderPropertySheet* global)
{
    if (ids.empty())
        return 0;
    float values[64];
    std::vector<float> large;
    float* data = values;
    if (ids.size() > 64)
    {
        large.resize(ids.size());
        data = large.data();
    }
    for (size_t i = 0; i < ids.size(); ++i)
        data[i] = LookupFloatProperty(material, global, ids[i]);
    return MurmurHash2A(data, uint32_t(ids.size() * sizeof(float)), kMurmurSeedShader);
}

namespace Tincture
{
namespace
{
float Resolve(const FloatOrProperty& v, const ShaderPropertySheet* material, const ShaderPropertySheet* global)
{
    return v.property == -1 ? v.value : LookupFloatProperty(material, global, v.property);
}
}

PassState::PassState()
{
    for (FloatOrProperty& value : blend)
        value = FloatOrProperty();
}

PassState::~PassState()
{
    for (Program*& program : m_Programs)
        if (program != nullptr)
        {
            program->Release();
            program = nullptr;
        }
}

GfxBlendStateDesc PassState::ResolveBlendState(const ShaderPropertySheet* m, const ShaderPropertySheet* g) const
{
    GfxBlendStateDesc desc;
    desc.renderTargetWriteMask = ClampValue(Resolve(blend[kWriteMask], m, g), 15);
    desc.srcBlend = uint8_t(ClampValue(Resolve(blend[kSrcColor], m, g), 10));
    desc.dstBlend = uint8_t(ClampValue(Resolve(blend[kDstColor], m, g), 10));
    desc.srcBlendAlpha = uint8_t(ClampValue(Resolve(blend[kSrcAlpha], m, g), 10));
    desc.dstBlendAlpha = uint8_t(ClampValue(Resolve(blend[kDstAlpha], m, g), 10));
    desc.blendOp = uint8_t(ClampValue(Resolve(blend[kColorOp], m, g), 35));
    desc.blendOpAlpha = uint8_t(ClampValue(Resolve(blend[kAlphaOp], m, g), 35));
    desc.alphaToMask = Resolve(blend[kAlphaToMask], m, g) != 0.0f ? 1 : 0;
    return desc;
}

GfxDepthStateDesc PassState::ResolveDepthState(const ShaderPropertySheet* m, const ShaderPropertySheet* g) const
{
    GfxDepthStateDesc desc;
    desc.depthWrite = Resolve(depthWrite, m, g) != 0.0f ? 1 : 0;
    desc.depthFunc = uint8_t(ClampValue(Resolve(depthCompare, m, g), 8));
    return desc;
}

GfxRasterStateDesc PassState::ResolveRasterState(const ShaderPropertySheet* m, const ShaderPropertySheet* g) const
{
    GfxRasterStateDesc desc;
    desc.cullMode = ClampValue(Resolve(cullMode, m, g), 2);
    desc.depthBias = int32_t(Resolve(depthBias, m, g));
    desc.slopeScaledDepthBias = Resolve(slopeDepthBias, m, g);
    return desc;
}

GfxStencilStateDesc PassState::ResolveStencilState(int32_t cull, const ShaderPropertySheet* m,
                                                   const ShaderPropertySheet* g) const
{
    GfxStencilStateDesc desc;
    desc.readMask = uint8_t(int32_t(Resolve(stencilReadMask, m, g)));
    desc.writeMask = uint8_t(int32_t(Resolve(stencilWriteMask, m, g)));
    const StencilFaceValues* front = &stencilFront;
    const StencilFaceValues* back = &stencilBack;
    if (!stencilBoth.IsDefault())
    {
        if (cull == 0)
            front = back = &stencilBoth;
        else if (cull == 1)
            back = &stencilBoth;
        else
            front = &stencilBoth;
    }
    auto resolveFace = [&](const StencilFaceValues& face, uint8_t& func, uint8_t& pass, uint8_t& fail, uint8_t& zfail) {
        if (face.IsDefault())
            return;
        func = uint8_t(ClampValue(Resolve(face.compare, m, g), 8));
        pass = uint8_t(ClampValue(Resolve(face.pass, m, g), 7));
        fail = uint8_t(ClampValue(Resolve(face.fail, m, g), 7));
        zfail = uint8_t(ClampValue(Resolve(face.depthFail, m, g), 7));
        desc.stencilEnable = 1;
    };
    resolveFace(*front, desc.stencilFuncFront, desc.stencilPassOpFront, desc.stencilFailOpFront, desc.stencilZFailOpFront);
    resolveFace(*back, desc.stencilFuncBack, desc.stencilPassOpBack, desc.stencilFailOpBack, desc.stencilZFailOpBack);
    return desc;
}

void PassState::FindOrCreateDeviceStates(uint32_t hash, const ShaderPropertySheet* material,
                                         const ShaderPropertySheet* global)
{
    for (const DeviceStateSet& set : m_DeviceStates)
        if (set.hash == hash)
            return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    DeviceStateSet set;
    set.hash = hash;
    const GfxBlendStateDesc blendDesc = ResolveBlendState(material, global);
    const GfxDepthStateDesc depthDesc = ResolveDepthState(material, global);
    const GfxRasterStateDesc rasterDesc = ResolveRasterState(material, global);
    const GfxStencilStateDesc stencilDesc = ResolveStencilState(rasterDesc.cullMode, material, global);
    set.blend = device->CreateBlendState(blendDesc);
    set.depth = device->CreateDepthState(depthDesc);
    set.raster = device->CreateRasterState(rasterDesc);
    set.stencil = device->CreateStencilState(stencilDesc);
    m_DeviceStates.push_back(set);
}

void PassState::CollectPropertyIDs(const ShaderPropertySheet& defaults, PropertyIdList& shaderIds)
{
    const FloatOrProperty* values[] = {
        &blend[kSrcColor], &blend[kDstColor], &blend[kSrcAlpha], &blend[kDstAlpha], &blend[kWriteMask],
        &blend[kAlphaToMask], &blend[kColorOp], &blend[kAlphaOp], &depthWrite, &depthCompare, &cullMode, &depthBias,
        &slopeDepthBias, &stencilReadMask, &stencilWriteMask,
        &stencilBoth.compare, &stencilBoth.pass, &stencilBoth.fail, &stencilBoth.depthFail,
        &stencilFront.compare, &stencilFront.pass, &stencilFront.fail, &stencilFront.depthFail,
        &stencilBack.compare, &stencilBack.pass, &stencilBack.fail, &stencilBack.depthFail};
    for (const FloatOrProperty* value : values)
    {
        const int32_t id = value->property;
        if (id == -1 || (uint32_t(id) & kBuiltinIdMask) != 0)
            continue;
        if (std::find(m_StatePropertyIds.begin(), m_StatePropertyIds.end(), id) == m_StatePropertyIds.end())
            m_StatePropertyIds.push_back(id);
        if (defaults.FindFloat(id) < 0)
            m_UsesUndeclaredProperties = true;
    }
    for (int32_t id : m_StatePropertyIds)
        if (std::find(shaderIds.begin(), shaderIds.end(), id) == shaderIds.end())
            shaderIds.push_back(id);
}

bool PassState::IsSupportedByDevice() const
{
    if (m_ProgramMissing)
        return false;
    const GraphicsCaps& caps = GetGraphicsCaps();
    GfxBlendStateDesc desc;
    if (!m_DeviceStates.empty() && m_DeviceStates[0].blend != nullptr)
        desc = m_DeviceStates[0].blend->desc;
    else
        desc = ResolveBlendState(nullptr, nullptr);
    if ((desc.dstBlend == 4 || desc.dstBlend == 2 || desc.srcBlend == 3 || desc.srcBlend == 6) && !caps.hasColorFactorBlend)
        return false;
    if (!caps.hasSeparateAlphaBlend &&
        (desc.srcBlend != desc.srcBlendAlpha || desc.dstBlend != desc.dstBlendAlpha || desc.blendOp != desc.blendOpAlpha))
        return false;
    const int32_t op = desc.blendOp, alphaOp = desc.blendOpAlpha;
    auto in = [](int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; };
    if ((in(op, 1, 2) || in(alphaOp, 1, 2)) && !caps.hasBlendSubtract)
        return false;
    if ((in(op, 3, 4) || in(alphaOp, 3, 4)) && !caps.hasBlendMinMax)
        return false;
    if (in(op, 5, 20) && !caps.hasBlendAdvanced)
        return false;
    if (in(op, 21, 35) && (!caps.hasBlendAdvancedCoherent || alphaOp != op))
        return false;
    if (in(alphaOp, 21, 35) && alphaOp != op)
        return false;
    return true;
}

// Programs ----------------------------------------------------------------------------------------

void PassState::SetProgram(int32_t stage, Program* program)
{
    if (program == nullptr || !program->HasSubPrograms())
    {
        m_ProgramMissing = true;
        return;
    }
    for (const ShaderKeywordSet& set : program->GetUnsupportedKeywords())
        if (std::find(m_UnsupportedKeywordSets.begin(), m_UnsupportedKeywordSets.end(), set) == m_UnsupportedKeywordSets.end())
            m_UnsupportedKeywordSets.push_back(set);
    program->Retain();
    if (m_Programs[stage] != nullptr)
        m_Programs[stage]->Release();
    m_Programs[stage] = program;
    program->UpdateShadowVariantFlag();
}

void PassState::RemoveUnsupportedVariants()
{
    if (m_UnsupportedKeywordSets.empty())
        return;
    for (Program* program : m_Programs)
    {
        if (program == nullptr)
            continue;
        program->RemoveSubProgramsMatching(m_UnsupportedKeywordSets);
        if (program->GetSubProgramCount() == 0)
            m_ProgramMissing = true;
    }
}

bool PassState::HasShadowVariants() const
{
    for (Program* program : m_Programs)
        if (program != nullptr && program->HasShadowVariants())
            return true;
    return false;
}

void PassState::SelectSubPrograms(ParsedShader* shader, const ShaderKeywordSet& keywords,
                                  SubProgram* (&out)[kProgramStageCount])
{
    int32_t failures = 0;
    bool error = false;
    for (int32_t stage = 0; stage < kProgramStageCount; ++stage)
    {
        out[stage] = nullptr;
        if (m_Programs[stage] == nullptr)
            continue;
        ShaderKeywordSet actual;
        int32_t status = Program::kStatusOk;
        out[stage] = m_Programs[stage]->GetSubProgram(keywords, actual, status);
        if (status != Program::kStatusFailed)
            continue;
        for (Program* program : m_Programs)
            if (program != nullptr)
            {
                program->AddUnsupportedKeywords(keywords);
                program->AddUnsupportedKeywords(actual);
            }
        // The failed variants leave every stage before the next attempt, so no sub-program that a
        // later attempt picks is destroyed behind it.
        for (Program* program : m_Programs)
            if (program != nullptr)
                for (const ShaderKeywordSet& set : program->GetUnsupportedKeywords())
                    if (std::find(m_UnsupportedKeywordSets.begin(), m_UnsupportedKeywordSets.end(), set) ==
                        m_UnsupportedKeywordSets.end())
                        m_UnsupportedKeywordSets.push_back(set);
        RemoveUnsupportedVariants();
        for (SubProgram*& slot : out)
            slot = nullptr;
        if (++failures < 10)
            stage = -1;  // start again at the first stage
        else
            error = true;
    }
    const SubProgram* fragment = out[kProgramStageFragment];
    const bool glslWithoutVertex = out[kProgramStageVertex] == nullptr && fragment != nullptr &&
                                   fragment->GetGpuProgram() != nullptr &&
                                   fragment->GetGpuProgram()->GetKind() == kGpuProgramClassGLSL;
    if (!error && !(failures > 0 && m_ProgramMissing) && !glslWithoutVertex)
        return;
    // Nothing usable: bind the built-in error shader's programs and report the shader.
    const ShaderAssetServices& services = GetShaderAssetServices();
    for (SubProgram*& slot : out)
        slot = nullptr;
    ParsedShader* errorShader = services.getErrorShader != nullptr ? services.getErrorShader() : nullptr;
    SubShader* errorSubShader = errorShader != nullptr ? errorShader->GetActiveSubShader() : nullptr;
    if (errorSubShader != nullptr && errorSubShader->GetPassCount() > 0)
    {
        PassState& errorState = errorSubShader->GetPass(0)->GetState();
        for (int32_t stage = 0; stage < kProgramStageCount; ++stage)
        {
            Program* program = errorState.GetProgram(stage);
            if (program != nullptr && program->GetSubProgramCount() > 0)
            {
                out[stage] = program->GetSubProgramAt(0);
                out[stage]->CreateGpuProgram();
            }
        }
    }
    Shader* owner = shader != nullptr ? shader->GetOwner() : nullptr;
    if (failures > 0 && services.queueForRecheck != nullptr)
        services.queueForRecheck(owner);
    else if (failures == 0 && services.queueForErrorShader != nullptr)
        services.queueForErrorShader(owner);
}

const ChannelAssigns* PassState::Apply(uint32_t stateHash, const ShaderPropertySheet* material,
                                       ShaderStateContext& context, ParsedShader* shader)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return nullptr;
    SubProgram* programs[kProgramStageCount];
    SelectSubPrograms(shader, context.keywords, programs);
    // The stages in the device's order: vertex, fragment, hull, domain, geometry, compute.
    static const int32_t kDeviceOrder[kShaderStageCount] = {kProgramStageVertex, kProgramStageFragment,
                                                            kProgramStageHull, kProgramStageDomain,
                                                            kProgramStageGeometry, kProgramStageNone};
    SubProgram* deviceOrder[kShaderStageCount] = {};
    for (int32_t i = 0; i < kShaderStageCount; ++i)
        deviceOrder[i] = kDeviceOrder[i] != kProgramStageNone ? programs[kDeviceOrder[i]] : nullptr;
    SetAppliedPassParameters(deviceOrder[0] != nullptr   ? &deviceOrder[0]->GetParameters()
                             : deviceOrder[1] != nullptr ? &deviceOrder[1]->GetParameters()
                                                         : nullptr);
    if (device->IsThreadable())
    {
        GpuProgram* gpuPrograms[kShaderStageCount] = {};
        const GpuProgramParameters* parameters[kShaderStageCount] = {};
        const uint8_t* values[kShaderStageCount] = {};
        // Each stage's current values, prepared for the device; it applies them before this returns.
        dynamic_array<uint8_t> streams[kShaderStageCount];
        for (int32_t i = 0; i < kShaderStageCount; ++i)
        {
            SubProgram* subProgram = deviceOrder[i];
            if (subProgram == nullptr)
                continue;
            gpuPrograms[i] = subProgram->GetGpuProgram();
            parameters[i] = &subProgram->GetParameters();
            bool missingTexture = false;
            PrepareStageValues(*parameters[i], material, &context.properties, streams[i], nullptr, 0, missingTexture);
            values[i] = streams[i].data();
        }
        static_cast<GfxThreadableDevice*>(device)->SetShadersThreadable(gpuPrograms, parameters, values);
    }
    else
        // A device that prepares values itself (the threaded client) takes the sub-programs in its
        // stage order as well.
        device->SetShadersMainThread(deviceOrder, material);

    uint32_t hash = stateHash;
    if (m_UsesUndeclaredProperties)
    {
        hash = ComputeStatePropertiesHash(m_StatePropertyIds, material, &context.properties);
        FindOrCreateDeviceStates(hash, material, &context.properties);
    }
    if (m_DeviceStates.empty())
        FindOrCreateDeviceStates(0, nullptr, &context.properties);
    const DeviceStateSet* set = &m_DeviceStates[0];
    for (const DeviceStateSet& candidate : m_DeviceStates)
        if (candidate.hash == hash)
        {
            set = &candidate;
            break;
        }
    device->SetBlendState(set->blend);
    device->SetDepthState(set->depth);
    device->SetRasterState(set->raster);
    const int32_t reference = int32_t(Resolve(stencilRef, material, &context.properties));
    // While stencil is not allowed the pass leaves the stencil state as it is; the device has no
    // operation that takes the reference alone.
    if (context.stencilAllowed)
        device->SetStencilState(set->stencil, reference);
    const SubProgram* vertex = programs[kProgramStageVertex];
    return vertex != nullptr ? &vertex->GetChannels() : nullptr;
}

uint32_t Pass::ComputeProgramsHash(const ShaderKeywordSet& keywords, const ShaderPropertySheet* material,
                                   const ShaderPropertySheet* global)
{
    std::vector<uint8_t> buffer;
    auto append = [&buffer](const void* bytes, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(bytes);
        buffer.insert(buffer.end(), p, p + size);
    };
    const Pass* self = this;
    append(&self, sizeof(self));
    append(keywords.words, sizeof(keywords.words));
    for (int32_t stage = 0; stage < kProgramStageCount; ++stage)
    {
        Program* program = m_State.GetProgram(stage);
        if (program == nullptr)
            continue;
        ShaderKeywordSet actual;
        int32_t status;
        SubProgram* subProgram = program->GetSubProgram(keywords, actual, status);
        if (subProgram == nullptr)
            continue;
        // The current values of everything the sub-program reads.
        const GpuProgramParameters& parameters = subProgram->GetParameters();
        for (const GpuProgramParameters::ValueParameter& value : parameters.GetValueParams())
        {
            if (value.isMatrix)
            {
                const Matrix4x4f m = LookupMatrixProperty(material, global, value.nameId);
                append(&m, sizeof(float) * 16);
            }
            else
            {
                const Vector4f v = LookupVectorProperty(material, global, value.nameId);
                append(&v, sizeof(float) * std::min<size_t>(4, value.columnCount));
            }
        }
        for (const GpuProgramParameters::TextureParameter& texture : parameters.GetTextureParams())
        {
            const int32_t id = LookupTextureProperty(material, global, texture.nameId, texture.dimension);
            append(&id, sizeof(id));
        }
    }
    return MurmurHash2A(buffer.data(), uint32_t(buffer.size()), kMurmurSeedShader);
}
}
