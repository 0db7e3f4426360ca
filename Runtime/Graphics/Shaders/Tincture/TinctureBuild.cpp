#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureParseContext.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Serialization/Shaders/BinaryShaderData.h"

namespace Tincture
{
namespace
{
// The names of the shaders being built right now, innermost last: a fallback or use-pass chain
// that leads back to one of them is a cycle.
std::vector<std::string> g_ShadersBeingBuilt;

bool IsUserProperty(int32_t id) { return id >= 0 && uint32_t(id) < 0x40000000u; }

void AddReferencedProperty(PropertyIdList& list, int32_t id)
{
    if (IsUserProperty(id) && std::find(list.begin(), list.end(), id) == list.end())
        list.push_back(id);
}

int32_t ParamType(int32_t parsedType, bool keepPrecision)
{
    // Half-precision values travel as floats and shorts as ints, except into the programs that
    // store constants in those precisions (Metal's).
    switch (parsedType)
    {
        case 1: return kShaderParamInt;
        case 2: return kShaderParamBool;
        case 3: return keepPrecision ? kShaderParamHalf : kShaderParamFloat;
        case 4: return keepPrecision ? kShaderParamShort : kShaderParamInt;
        default: return kShaderParamFloat;
    }
}

// Metal programs (types 23 and 24) keep their constants' half and 16-bit types.
bool KeepsConstantPrecision(int32_t programType) { return programType == 23 || programType == 24; }

void LogBlobWarning(const char* format, const ShaderSource* source)
{
    const char* name = source != nullptr ? source->GetShaderName() : "<unknown shader>";
    std::string message(format);
    const size_t at = message.find("%s");
    if (at != std::string::npos)
        message.replace(at, 2, name);
    EmitLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeScriptingWarning,
                   source != nullptr ? source->GetShaderInstanceID() : 0, 0, 0);
}

int32_t KeywordIndex(const char* name) { return ShaderKeywordMap::Create(name); }

// The binary record as a parser record (its gpuProgramIndex stays -1).
void CopyBinaryRecord(const BinaryShaderProgram& in, ParserSubProgram& out)
{
    out.programType = int32_t(in.programType);
    out.code.assign(in.code.begin(), in.code.end());
    for (const BinaryShaderProgram::ChannelPair& pair : in.channels)
        BindChannel(out.bindings, pair.source, pair.target, false, nullptr);
    out.bindings.sourceMask |= in.channelMask;
    out.keywords.words[0] = in.keywords[0];
    out.keywords.words[1] = in.keywords[1];
    for (const BinaryShaderParameter& p : in.vectors)
        out.vectorParams.push_back(ParserParameter{p.name, p.type, p.index, p.count});
    for (const BinaryShaderParameter& p : in.matrices)
        out.matrixParams.push_back(ParserParameter{p.name, p.type, p.index, p.count});
    for (const auto& t : in.textures)
        out.textureParams.push_back(ParserTextureParameter{t.name, t.index, t.sampler, t.dimension});
    for (const auto& b : in.buffers)
        out.bufferParams.push_back(ParserBufferParameter{b.name, b.index});
    for (const auto& cb : in.constantBuffers)
    {
        ParserConstantBuffer buffer;
        buffer.name = cb.name;
        buffer.size = cb.size;
        for (const BinaryShaderParameter& p : cb.vectors)
            buffer.vectors.push_back(ParserParameter{p.name, p.type, p.index, p.count});
        for (const BinaryShaderParameter& p : cb.matrices)
            buffer.matrices.push_back(ParserParameter{p.name, p.type, p.index, p.count});
        out.constantBuffers.push_back(std::move(buffer));
    }
    for (const auto& b : in.constantBufferBindings)
        out.constantBufferBindings.push_back(ParserConstantBufferBinding{b.name, b.bindIndex});
}

void AddValueParams(GpuProgramParameters& table, const std::vector<ParserParameter>& vectors,
                    const std::vector<ParserParameter>& matrices, int32_t constantBuffer, PropertyIdList& referenced,
                    bool keepPrecision)
{
    for (const ParserParameter& p : vectors)
    {
        table.AddVectorParam(p.name.c_str(), p.index, ParamType(p.valueType, keepPrecision), p.count, constantBuffer);
        AddReferencedProperty(referenced, PropertyNameToID(p.name.c_str()));
    }
    for (const ParserParameter& p : matrices)
    {
        table.AddMatrixParam(p.index, ParamType(p.valueType, keepPrecision), p.name.c_str(), p.count, 4, constantBuffer);
        AddReferencedProperty(referenced, PropertyNameToID(p.name.c_str()));
    }
}
}

bool BlobShaderSource::GetSubProgramBlobEntry(int32_t index, const uint8_t*& data, size_t& size) const
{
    if (m_Blob == nullptr || m_Size < 4 || index < 0)
        return false;
    uint32_t count;
    std::memcpy(&count, m_Blob, 4);
    if (uint32_t(index) >= count || 4 + (uint64_t(index) + 1) * 8 > m_Size)
        return false;
    uint32_t offset, length;
    std::memcpy(&offset, m_Blob + 4 + size_t(index) * 8, 4);
    std::memcpy(&length, m_Blob + 8 + size_t(index) * 8, 4);
    if (uint64_t(offset) + length > m_Size)
        return false;
    data = m_Blob + offset;
    size = length;
    return true;
}

bool IsOtherPlatform(int32_t renderer, const char* platform)
{
    const char* wanted = nullptr;
    switch (renderer)
    {
        case 0: wanted = "opengl"; break;
        case 1: wanted = "d3d9"; break;
        case 2: wanted = "d3d11"; break;
        case 3: wanted = "ps3"; break;
        case 6: wanted = "xbox360"; break;
        case 12: wanted = "psp2"; break;
        case 13: wanted = "ps4"; break;
        case 14: wanted = "xboxone"; break;
        case 8:
        case 11:
        case 17:
        {
            const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
            for (int32_t i = 0; i < gles.shaderLanguageCount && i < 10; ++i)
                if (gles.shaderLanguages[i] != nullptr && std::strstr(platform, gles.shaderLanguages[i]) != nullptr)
                    return false;
            return true;
        }
        default: return false;
    }
    return std::strstr(platform, wanted) == nullptr;
}

bool IsProgramTypeUsable(int32_t programType) { return !IsUnsupportedGpuProgramType(programType); }

// Render state ------------------------------------------------------------------------------------

void ConvertPassState(PassState& out, const ParserState& parsed, PropertyIdList& referencedProperties)
{
    const ParserRenderState& s = parsed.state;
    out.cullMode = s.cull;
    out.depthBias = s.offsetUnits;
    out.slopeDepthBias = s.offsetFactor;
    out.blend[PassState::kSrcColor] = s.srcBlend;
    out.blend[PassState::kDstColor] = s.dstBlend;
    out.blend[PassState::kSrcAlpha] = s.srcBlendAlpha;
    out.blend[PassState::kDstAlpha] = s.dstBlendAlpha;
    out.blend[PassState::kWriteMask] = s.colorMask;
    out.blend[PassState::kAlphaToMask] = s.alphaToMask;
    out.blend[PassState::kColorOp] = s.blendOp;
    out.blend[PassState::kAlphaOp] = s.blendOpAlpha;
    out.depthWrite = s.zWrite;
    out.depthCompare = s.zTest;
    out.stencilRef = s.stencilRef;
    out.stencilReadMask = s.stencilReadMask;
    out.stencilWriteMask = s.stencilWriteMask;
    const StencilRecord* records[3] = {&s.stencil, &s.stencilFront, &s.stencilBack};
    StencilFaceValues* faces[3] = {&out.stencilBoth, &out.stencilFront, &out.stencilBack};
    for (int i = 0; i < 3; ++i)
    {
        faces[i]->compare = records[i]->compare;
        faces[i]->pass = records[i]->pass;
        faces[i]->fail = records[i]->fail;
        faces[i]->depthFail = records[i]->depthFail;
    }
    // A shadow caster's "Offset 1, 1" is the old default bias, which the device's own bias replaces.
    const auto lightMode = parsed.tags.find(GetShaderTagID("LIGHTMODE"));
    if (s.offsetFactor == FloatOrProperty(1.0f) && s.offsetUnits == FloatOrProperty(1.0f) && lightMode != parsed.tags.end() &&
        lightMode->second == GetShaderTagID("SHADOWCASTER"))
        out.depthBias = out.slopeDepthBias = FloatOrProperty(0.0f);
    if (IsUserProperty(s.stencilRef.property))
        AddReferencedProperty(referencedProperties, s.stencilRef.property);
    out.FindOrCreateDeviceStates(0, nullptr, nullptr);
}

// Programs ----------------------------------------------------------------------------------------

SubProgram* CreateVariant(const ParserSubProgram& record, PropertyIdList& referencedProperties, const ShaderSource* source,
                          int32_t renderer)
{
    if (record.gpuProgramIndex != -1)
    {
        const uint8_t* data = nullptr;
        size_t size = 0;
        if (source != nullptr && source->GetSubProgramBlobEntry(record.gpuProgramIndex, data, size))
        {
            const uint32_t type = GetBinaryShaderProgramType(data, data + size);
            if (type != 0 && !IsProgramTypeUsable(int32_t(type)))
                return nullptr;
            const BinaryShaderProgramPtr binary = ParseBinaryShaderData(data, data + size, &KeywordIndex);
            if (binary != nullptr)
            {
                ParserSubProgram decoded;
                CopyBinaryRecord(*binary, decoded);
                return CreateVariant(decoded, referencedProperties, source, renderer);
            }
            LogBlobWarning("Failed to load GpuProgram from binary shader data in '%s'.", source);
        }
        else
            LogBlobWarning("Failed to find expected binary shader data in '%s'.", source);
    }
    if (!IsProgramTypeUsable(record.programType))
        return nullptr;
    SubProgram* sub = VEXEL_NEW(SubProgram, kMemShader, record.programType, record.code.data(), record.code.size(),
                                &referencedProperties);
    sub->SetKeywords(record.keywords);
    if (renderer == 15)
        return sub;
    ChannelAssigns& channels = sub->GetChannels();
    channels = record.bindings;
    if (channels.targetMask == 0)
        BindChannel(channels, 0, 0, false, nullptr);
    GpuProgramParameters& table = sub->GetParameters();
    const bool keepPrecision = KeepsConstantPrecision(record.programType);
    AddValueParams(table, record.vectorParams, record.matrixParams, -1, referencedProperties, keepPrecision);
    for (size_t i = 0; i < record.constantBuffers.size(); ++i)
    {
        const ParserConstantBuffer& buffer = record.constantBuffers[i];
        int32_t bindIndex = -1;
        for (const ParserConstantBufferBinding& binding : record.constantBufferBindings)
            if (binding.name == buffer.name)
            {
                bindIndex = binding.bindIndex;
                break;
            }
        const int32_t size = int32_t((int64_t(std::max(buffer.size, 0)) + 15) & ~int64_t(15));
        const int32_t index = table.AddConstantBuffer(buffer.name.c_str(), bindIndex, size);
        if (GfxDevice* device = GetGfxDevice())
            device->CreateConstantBuffer(PropertyNameToID(buffer.name.c_str()), size);
        AddValueParams(table, buffer.vectors, buffer.matrices, index, referencedProperties, keepPrecision);
    }
    table.MakeReady();
    for (const ParserTextureParameter& t : record.textureParams)
    {
        table.AddTextureParam(t.name.c_str(), t.unit, t.sampler, t.dimension);
        AddReferencedProperty(referencedProperties, PropertyNameToID(t.name.c_str()));
    }
    for (const ParserBufferParameter& b : record.bufferParams)
    {
        table.AddBufferParam(b.name.c_str(), b.index, -1, -1);
        AddReferencedProperty(referencedProperties, PropertyNameToID(b.name.c_str()));
    }
    return sub;
}

Program* CreateProgramForStage(const ParserProgram& program, int32_t stage, int32_t gpuProgramId,
                               PropertyIdList& referencedProperties, const ShaderSource* source, int32_t renderer)
{
    Program* result = VEXEL_NEW(Program, kMemShader, int32_t(program.subPrograms.size()), stage);
    result->SetGpuProgramId(gpuProgramId);
    const int32_t nativeShadows = ShaderKeywordMap::Create("SHADOWS_NATIVE");
    const bool keepNativeShadows = renderer == kGfxRendererNone || GetGraphicsCaps().hasNativeShadowMaps;
    for (size_t i = 0; i < program.subPrograms.size(); ++i)
    {
        const ParserSubProgram& record = *program.subPrograms[i];
        if (record.keywords.IsEnabled(nativeShadows) && !keepNativeShadows)
            continue;
        SubProgram* sub = CreateVariant(record, referencedProperties, source, renderer);
        if (sub == nullptr)
            continue;
        if (i == 0)
            sub->CreateGpuProgram();
        result->AddSubProgram(sub);
    }
    return result;
}

// Parsing -----------------------------------------------------------------------------------------

ParserShader* ParseShader(const char* text, size_t length, int32_t renderer, ShaderErrorList& errors)
{
    if (length > 2 && static_cast<uint8_t>(text[0]) == 0xEF && static_cast<uint8_t>(text[1]) == 0xBB &&
        static_cast<uint8_t>(text[2]) == 0xBF)
    {
        text += 3;
        length -= 3;
    }
    ParseContext context(errors, renderer);
    if (length > size_t(INT32_MAX) - 2)
    {
        context.ReportParseError("shader text too long");
        return nullptr;
    }
    context.scopes.push_back(new ParserState);
    InitBaseState(*context.scopes.back());
    ClearCurrentShaderName();
    context.shader = new ParserShader;
    int result = 2;
    if (BeginScan(context, text, length))
        result = RunParser(context);
    EndScan(context);
    if (result != 0 || context.scannerFailed)
        return nullptr;
    ParserShader* tree = context.shader;
    context.shader = nullptr;
    return tree;
}

void DestroyParserShader(ParserShader* tree) { delete tree; }

namespace
{
struct BuildContext
{
    std::vector<int32_t>& dependencies;
    bool onlyDependencies;
    ShaderErrorList& errors;
    const ShaderSource* source;
    int32_t renderer;
};

Pass* BuildPass(const ParserPass& node, BuildContext& build)
{
    const auto lightMode = node.state.tags.find(GetShaderTagID("LIGHTMODE"));
    // "Deferred" passes are kept only where the device can draw them: the deferred shading loop is
    // their only user, and without it the objects fall back to their forward passes.
    if (lightMode != node.state.tags.end() && lightMode->second == GetShaderTagID("Deferred") && !GetGraphicsCaps().hasDeferredShading)
        return nullptr;
    Pass* pass = VEXEL_NEW(Pass, kMemShader, kPassNormal);
    pass->GetReferencedProperties().clear();
    ConvertPassState(pass->GetState(), node.state, pass->GetReferencedProperties());
    pass->SetGpuProgramId(node.state.state.gpuProgramId);
    for (const auto& tag : node.state.tags)
        pass->GetTags().insert(tag);
    if (node.state.state.lighting != 0 && lightMode == node.state.tags.end())
        pass->GetTags()[kShaderTagLightMode] = kShaderTagVertex;
    pass->GetName() = node.state.name;
    for (int32_t stage = 0; stage < kProgramStageCount; ++stage)
    {
        if (node.programs[stage] == nullptr)
            continue;
        Program* program = CreateProgramForStage(*node.programs[stage], stage, node.state.state.gpuProgramId,
                                                 pass->GetReferencedProperties(), build.source, build.renderer);
        pass->GetState().SetProgram(stage, program);
        program->Release();
    }
    pass->GetState().RemoveUnsupportedVariants();
    return pass;
}

Pass* BuildGrabPass(const ParserGrabPass& node)
{
    Pass* pass = VEXEL_NEW(Pass, kMemShader, kPassGrab);
    pass->GetName() = node.name;
    for (const auto& tag : node.tags)
        pass->GetTags().insert(tag);
    if (!node.textureName.empty())
        pass->SetGrabTextureName(PropertyNameToID(node.textureName.c_str()));
    return pass;
}

bool AddUsePass(SubShader& subShader, const std::string& reference, BuildContext& build)
{
    const size_t slash = reference.rfind('/');
    if (slash == std::string::npos || slash == 0)
    {
        build.errors.AddError("UsePass: unable to separate shader/passname part in '" + reference + "'", -1, false, false);
        return false;
    }
    const std::string shaderName = reference.substr(0, slash);
    const std::string passName = reference.substr(slash + 1);
    const ShaderAssetServices& services = GetShaderAssetServices();
    if (services.findShaderForReference == nullptr || shaderName.size() > 255)
        return false;
    const std::string saved = GetCurrentShaderName();
    bool found = false;
    ParsedShader* other = services.findShaderForReference(shaderName.c_str(), build.dependencies, build.onlyDependencies, found);
    SetCurrentShaderName(saved);
    if (other == nullptr || other->GetSubShaderCount() == 0)
        return false;
    const SubShader& first = *other->GetSubShader(0);
    std::vector<Pass*> passes;
    for (int32_t i = 0; i < first.GetPassCount(); ++i)
        passes.push_back(first.GetPass(i));
    const int32_t before = subShader.GetPassCount();
    subShader.AddPassesNamed(passes, passName);
    return subShader.GetPassCount() > before;
}

SubShader* BuildSubShader(const ParserSubShader& node, BuildContext& build)
{
    SubShader* subShader = VEXEL_NEW(SubShader, kMemShader);
    for (const ParserBasePass* base : node.passes)
    {
        switch (base->GetKind())
        {
            case ParserBasePass::kNormal:
                if (Pass* pass = BuildPass(static_cast<const ParserPass&>(*base), build))
                    subShader->AddPass(pass);
                break;
            case ParserBasePass::kUse:
                if (!AddUsePass(*subShader, static_cast<const ParserUsePass&>(*base).name, build))
                {
                    VEXEL_DELETE(subShader, kMemShader);
                    return nullptr;
                }
                break;
            default: subShader->AddPass(BuildGrabPass(static_cast<const ParserGrabPass&>(*base))); break;
        }
    }
    for (const auto& tag : node.tags)
        subShader->GetTags().insert(tag);
    subShader->SetLOD(node.lod);
    return subShader;
}

ParsedShader* BuildParsedShader(const ParserShader& tree, BuildContext& build, uint32_t dependencyFlags)
{
    if ((dependencyFlags & 1u) == 0)
        build.dependencies.clear();
    ParsedShader* shader = VEXEL_NEW(ParsedShader, kMemShader);
    if (!tree.fallbackName.empty() && tree.fallbackName == tree.name)
        build.errors.AddError("can't fallback to the same shader name '" + tree.name + "'", 0, true, false);
    else
        shader->GetFallbackName() = tree.fallbackName;
    shader->GetCustomEditorName() = tree.customEditor;
    shader->GetDependencies() = tree.dependencies;
    ShaderPropertySheet& defaults = shader->GetDefaultProperties();
    for (const ParserProperty& p : tree.properties)
    {
        const int32_t id = PropertyNameToID(p.name.c_str());
        const bool gamma = (p.flags & ParserProperty::kGamma) != 0;
        const Vector4f value(p.defaultValue[0], p.defaultValue[1], p.defaultValue[2], p.defaultValue[3]);
        switch (p.type)
        {
            case ParserProperty::kColor: defaults.SetVector(id, value, true); break;
            case ParserProperty::kVector: defaults.SetVector(id, value, gamma); break;
            case ParserProperty::kFloat:
            case ParserProperty::kRange: defaults.SetFloat(id, p.defaultValue[0], gamma); break;
            default:
            {
                TexturePropertyDeclaration declaration;
                declaration.defaultTextureName = p.textureDefault.empty() ? nullptr : p.textureDefault.c_str();
                declaration.dimension = p.textureDimension;
                defaults.AddTexture(id, &declaration);
                break;
            }
        }
    }
    for (const ParserSubShader* node : tree.subShaders)
        if (SubShader* subShader = BuildSubShader(*node, build))
            shader->AddSubShader(subShader);
    shader->AddFallback(build.dependencies, build.onlyDependencies);
    shader->PostParse(build.dependencies, build.onlyDependencies, build.errors);
    return shader;
}
}

namespace
{
ParsedShader* ParseAndBuild(const char* text, size_t length, std::vector<int32_t>& dependencies, uint32_t dependencyFlags,
                            ParserShader*& outTree, ShaderErrorList& errors, int32_t renderer, const ShaderSource* source)
{
    errors.ClearNonProgramErrors();
    outTree = ParseShader(text, length, renderer, errors);
    if (outTree == nullptr || errors.HasErrors())
        return nullptr;
    const std::string name = outTree->name;
    if (std::find(g_ShadersBeingBuilt.begin(), g_ShadersBeingBuilt.end(), name) != g_ShadersBeingBuilt.end())
    {
        std::string chain;
        for (const std::string& link : g_ShadersBeingBuilt)
            chain += "'" + link + "' -> ";
        errors.AddError("Shader '" + name + "' refers back to itself through fallbacks or UsePass: " + chain + "'" + name + "'",
                        -1, false, false);
        return nullptr;
    }
    g_ShadersBeingBuilt.push_back(name);
    BuildContext build{dependencies, (dependencyFlags & 1u) != 0, errors, source, renderer};
    ParsedShader* shader = BuildParsedShader(*outTree, build, dependencyFlags);
    g_ShadersBeingBuilt.pop_back();
    SetCurrentShaderName(name);
    if (shader->GetSubShaderCount() > 0)
        return shader;
    if (outTree->fallbackOff == 0)
        errors.AddError(source == nullptr || source->IsPersistentShader()
                            ? "Shader is not supported on this GPU (none of subshaders/fallbacks are suitable)"
                            : "Shader is not supported. Are you creating a fixed function shader using Material(string) constructor?",
                        -1, true, false);
    VEXEL_DELETE(shader, kMemShader);
    return nullptr;
}
}

ParsedShader* ParseAndBuildShader(const char* text, size_t length, std::vector<int32_t>& dependencies, uint32_t dependencyFlags,
                                  ParserShader*& outTree, ShaderErrorList& errors, int32_t renderer, const ShaderSource* source)
{
    // A shader built for a fallback or use-pass of another hands the name back to that shader's
    // messages when it is done.
    const bool nested = !g_ShadersBeingBuilt.empty();
    const std::string caller = nested ? GetCurrentShaderName() : std::string();
    ParsedShader* shader = ParseAndBuild(text, length, dependencies, dependencyFlags, outTree, errors, renderer, source);
    if (nested)
        SetCurrentShaderName(caller);
    return shader;
}
}
