#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

void InitGrabPassTextures();

namespace Tincture
{
namespace
{
std::string g_CurrentShaderName;
int32_t g_GlobalMaximumLOD = 2147483647;

int32_t FindTag(const ShaderTagMap& tags, int32_t tag)
{
    auto found = tags.find(tag);
    return found != tags.end() ? found->second : -1;
}

void InitTinctureCallback(void*) { InitTincture(); }
void CleanupTinctureCallback(void*) { CleanupTincture(); }
// After the property-name map (order 0): the grab texture name is registered here.
StaticCallbackRegistrar g_TinctureRegistrar(&InitTinctureCallback, &CleanupTinctureCallback, 1);
}

const std::string& GetCurrentShaderName() { return g_CurrentShaderName; }
void SetCurrentShaderName(const std::string& name) { g_CurrentShaderName = name; }
void ClearCurrentShaderName() { g_CurrentShaderName.clear(); }

void InitGlobalMaximumLOD() { g_GlobalMaximumLOD = 2147483647; }
int32_t GetGlobalMaximumLOD() { return g_GlobalMaximumLOD; }
void SetGlobalMaximumLOD(int32_t lod) { g_GlobalMaximumLOD = lod; }

void InitTincture()
{
    ShaderKeywordMap::Initialize();
    InitShaderTagIDs();
    InitGrabPassTextures();
}

void CleanupTincture()
{
    ForgetGrabTextures();
    ShaderKeywordMap::Cleanup();
    CleanupShaderTagIDs();
}

// Passes ----------------------------------------------------------------------------------------

Pass::Pass(PassType type) : m_Type(type) {}

void Pass::Release()
{
    if (--m_RefCount == 0)
        VEXEL_DELETE(this, kMemShader);
}

void Pass::ResolveLightMode()
{
    m_LightMode = kLightModeAlways;
    const int32_t value = FindTag(m_Tags, kShaderTagLightMode);
    if (value != -1)
    {
        const char* text = GetShaderTagName(value);
        int32_t mode = 0;
        while (mode < kLightModeCount && !EqualsIgnoreCaseAscii(text, GetLightModeName(mode)))
            ++mode;
        if (mode == kLightModeCount)
        {
            ErrorString((std::string("Invalid lightMode: ") + text).c_str());
            mode = kLightModeAlways;
        }
        m_LightMode = mode;
    }
    m_SoftVegetation = false;
    const int32_t options = FindTag(m_Tags, kShaderTagRequireOptions);
    if (options != -1)
    {
        std::string upper = GetShaderTagName(options);
        for (char& c : upper)
            c = ToUpperAscii(c);
        m_SoftVegetation = upper.find("SOFTVEGETATION") != std::string::npos;
    }
}

bool Pass::IsSupported() const
{
    switch (m_Type)
    {
        case kPassUse:
            return false;
        case kPassGrab:
        {
            // The image-effect test; the capability record has no separate image-effect value, so
            // render-texture support stands for it.
            const GraphicsCaps& caps = GetGraphicsCaps();
            return caps.hasRenderTextures;
        }
        default:
            break;
    }
    const char* shaderName = GetCurrentShaderName().c_str();
    if (m_State.GetProgram(kProgramStageVertex) == nullptr)
    {
        ConsolePrintf("WARNING: Shader Unsupported: '%s' - Pass '%s' has no vertex shader\n", EscapeForLog(shaderName).c_str(), EscapeForLog(m_Name).c_str());
        return false;
    }
    if (m_State.GetProgram(kProgramStageFragment) == nullptr)
    {
        ConsolePrintf("WARNING: Shader Unsupported: '%s' - Pass '%s' has no fragment shader\n", shaderName,
                      m_Name.c_str());
        return false;
    }
    return m_State.IsSupportedByDevice();
}

const ChannelAssigns* Pass::ApplyPass(uint32_t stateHash, const ShaderPropertySheet* material,
                                      ShaderStateContext& context, ParsedShader* shader, int32_t)
{
    switch (m_Type)
    {
        case kPassNormal: return m_State.Apply(stateHash, material, context, shader);
        case kPassGrab: ApplyGrab(context); return nullptr;
        default: return nullptr;
    }
}

// Subshaders -------------------------------------------------------------------------------------

SubShader::~SubShader()
{
    for (Pass* pass : m_Passes)
        pass->Release();
}

void SubShader::AddPass(Pass* pass)
{
    m_Passes.push_back(pass);
    m_ValidPassCount = int32_t(m_Passes.size());
}

void SubShader::Clone(const SubShader& other)
{
    for (Pass* pass : other.m_Passes)
    {
        pass->Retain();
        m_Passes.push_back(pass);
    }
    m_ValidPassCount = other.m_ValidPassCount;
    m_Tags = other.m_Tags;
    m_LOD = other.m_LOD;
    m_CastsShadows = other.m_CastsShadows;
    m_ShadowCasterPass = other.m_ShadowCasterPass;
    m_RenderPathMask = 0;
    m_HasForwardAdd = m_ForwardAddShadows = m_HasLitPasses = false;
    m_RenderQueue = -1;
}

void SubShader::AddPassesNamed(const std::vector<Pass*>& passes, const std::string& name)
{
    for (Pass* pass : passes)
        if (pass->GetName() == name)
        {
            pass->Retain();
            AddPass(pass);
        }
}

int32_t SubShader::FindShadowCasterPass() const
{
    for (int32_t i = 0; i < m_ValidPassCount && size_t(i) < m_Passes.size(); ++i)
    {
        const int32_t value = FindTag(m_Passes[size_t(i)]->GetTags(), kShaderTagLightMode);
        if (value != -1 && EqualsIgnoreCaseAscii(GetShaderTagName(value), "SHADOWCASTER"))
            return i;
    }
    return -1;
}

void SubShader::UpdateFromPasses()
{
    m_RenderPathMask = 0;
    m_HasLitPasses = false;
    m_ForwardAddShadows = false;
    bool hasAlways = false;
    const uint32_t litBits = (1u << kRenderPathVertex) | (1u << kRenderPathForward) | (1u << kRenderPathPrepass);
    for (Pass* pass : m_Passes)
    {
        const int32_t mode = pass->GetLightMode();
        if ((mode >= kLightModeVertex && mode <= kLightModePrepassFinal) || mode == kLightModeDeferred)
            m_RenderPathMask |= 1u << GetRenderPathGroup(mode);
        if (m_RenderPathMask & litBits)
            m_HasLitPasses = true;
        if (mode == kLightModeAlways)
            hasAlways = true;
        if (mode == kLightModeForwardAdd)
        {
            m_HasForwardAdd = true;
            if (pass->GetState().HasShadowVariants() || FindTag(pass->GetTags(), kShaderTagShadowSupport) != -1)
                m_ForwardAddShadows = true;
        }
    }
    if (m_RenderPathMask == 0 && hasAlways)
        m_RenderPathMask = (1u << kRenderPathVertex) | (1u << kRenderPathForward);
    m_ShadowCasterPass = FindShadowCasterPass();
    if (FindTag(m_Tags, kShaderTagForceNoShadowCasting) == kShaderTagTrue)
        m_CastsShadows = false;
    m_RenderQueue = -1;
    const int32_t queue = FindTag(m_Tags, kShaderTagQueue);
    if (queue != -1 && !ParseRenderQueue(GetShaderTagName(queue), m_RenderQueue))
    {
        m_RenderQueue = -1;
        ErrorString((std::string("Undefined Queue: '") + GetShaderTagName(queue) + "'").c_str());
    }
}

void SubShader::RemovePassAt(size_t index)
{
    m_Passes[index]->Release();
    m_Passes.erase(m_Passes.begin() + std::ptrdiff_t(index));
    --m_ValidPassCount;
}

bool SubShader::RemoveUnsupportedPasses()
{
    uint32_t removedGroups = 0;
    bool removed = false;
    for (size_t i = 0; i < m_Passes.size();)
    {
        Pass* pass = m_Passes[i];
        pass->ResolveLightMode();
        if (pass->IsSupported())
        {
            ++i;
            continue;
        }
        const int32_t value = FindTag(pass->GetTags(), kShaderTagLightMode);
        if (value == -1 || value == kShaderTagVertex || value == kShaderTagVertexLM || value == kShaderTagVertexLMRGBM)
            return false;
        removedGroups |= 1u << GetRenderPathGroup(pass->GetLightMode());
        RemovePassAt(i);
        removed = true;
    }
    if (removedGroups != 0)
        for (size_t i = 0; i < m_Passes.size();)
        {
            if (removedGroups & (1u << GetRenderPathGroup(m_Passes[i]->GetLightMode())))
                RemovePassAt(i);
            else
                ++i;
        }
    if (m_ShadowCasterPass >= 0 && removed)
        m_ShadowCasterPass = FindShadowCasterPass();
    if (!m_Passes.empty())
        return true;
    ConsolePrintf("WARNING: Shader Unsupported: '%s' - All passes removed\n", GetCurrentShaderName().c_str());
    return false;
}

// Parsed shaders ---------------------------------------------------------------------------------

ParsedShader::ParsedShader() : m_DefaultProperties(VEXEL_NEW(ShaderPropertySheet, kMemShader, kMemShader))
{
    for (int32_t& choice : m_PathChoice)
        choice = -1;
}

ParsedShader::~ParsedShader()
{
    m_DefaultProperties->Release();
    for (SubShader* subShader : m_SubShaders)
        VEXEL_DELETE(subShader, kMemShader);
}

SubShader* ParsedShader::GetActiveSubShader() const
{
    return m_ActiveSubShader >= 0 && size_t(m_ActiveSubShader) < m_SubShaders.size()
               ? m_SubShaders[size_t(m_ActiveSubShader)]
               : nullptr;
}

int32_t ParsedShader::GetTag(int32_t tagId, bool activeOnly) const
{
    if (activeOnly)
    {
        const SubShader* active = GetActiveSubShader();
        return active != nullptr ? FindTag(active->GetTags(), tagId) : -1;
    }
    for (const SubShader* subShader : m_SubShaders)
    {
        const int32_t value = FindTag(subShader->GetTags(), tagId);
        if (value != -1)
            return value;
    }
    return -1;
}

int32_t ParsedShader::GetSubShaderQueue(int32_t index) const
{
    const int32_t queue = index >= 0 && size_t(index) < m_SubShaders.size() ? m_SubShaders[size_t(index)]->GetRenderQueue() : -1;
    return queue != -1 ? queue : m_RenderQueue;
}

ShaderPropertySheet* ParsedShader::CreatePropertySheet() const
{
    return VEXEL_NEW(ShaderPropertySheet, kMemShader, kMemShader, *m_DefaultProperties);
}

void ParsedShader::SetMaximumLOD(int32_t lod)
{
    if (lod == m_MaximumLOD)
        return;
    m_MaximumLOD = lod;
    SelectActiveSubShader();
}

void ParsedShader::SelectActiveSubShader()
{
    m_HasLitPasses = false;
    for (SubShader* subShader : m_SubShaders)
    {
        subShader->UpdateFromPasses();
        m_HasLitPasses = m_HasLitPasses || subShader->HasLitPasses();
    }
    const int32_t limit = m_MaximumLOD != -1 ? m_MaximumLOD : GetGlobalMaximumLOD();
    int32_t active = -1;
    for (int32_t g = 0; g < kRenderPathGroupCount; ++g)
    {
        m_PathChoice[g] = -1;
        for (size_t i = 0; i < m_SubShaders.size(); ++i)
        {
            const SubShader& s = *m_SubShaders[i];
            if (s.GetValidPassCount() < 1 || s.GetLOD() > limit)
                continue;
            if (active == -1)
                active = int32_t(i);
            if (s.GetRenderPathMask() & (1u << g))
            {
                m_PathChoice[g] = int32_t(i);
                break;
            }
        }
    }
    for (int32_t g = kRenderPathForward; g < kRenderPathGroupCount; ++g)
    {
        if (m_PathChoice[g] == -1)
            continue;
        for (int32_t k = 0; k < g; ++k)
            if (m_PathChoice[k] != -1 && m_PathChoice[k] < m_PathChoice[g])
            {
                m_PathChoice[g] = -1;
                break;
            }
    }
    m_ActiveSubShader = active != -1 ? active : 0;
    m_RenderQueue = 2000;
    const SubShader* subShader = GetActiveSubShader();
    if (subShader == nullptr)
        return;
    const int32_t queue = FindTag(subShader->GetTags(), kShaderTagQueue);
    if (queue != -1 && !ParseRenderQueue(GetShaderTagName(queue), m_RenderQueue))
    {
        m_RenderQueue = 2000;
        ErrorString((std::string("Undefined Queue: '") + GetShaderTagName(queue) + "'").c_str());
    }
    m_IgnoreProjector = FindTag(subShader->GetTags(), kShaderTagIgnoreProjector) == kShaderTagTrue;
    static const int32_t disableBatching = GetShaderTagID("DisableBatching");
    static const int32_t lodFading = GetShaderTagID("LodFading");
    const int32_t batching = FindTag(subShader->GetTags(), disableBatching);
    m_BatchingMode = batching == kShaderTagTrue ? 1 : batching == lodFading && batching != -1 ? 2 : 0;
}

void ParsedShader::AddFallback(std::vector<int32_t>& dependencies, bool onlyDependencies)
{
    if (m_FallbackName.empty())
        return;
    const ShaderAssetServices& services = GetShaderAssetServices();
    bool found = false;
    ParsedShader* fallback = services.findShaderForReference != nullptr
                                 ? services.findShaderForReference(m_FallbackName.c_str(), dependencies, onlyDependencies, found)
                                 : nullptr;
    const char* shaderName = GetCurrentShaderName().c_str();
    if (!found)
    {
        ConsolePrintf("Shader '%s': fallback shader '%s' not found\n", EscapeForLog(shaderName).c_str(), EscapeForLog(m_FallbackName).c_str());
        return;
    }
    if (fallback == nullptr)
    {
        ConsolePrintf("Shader '%s': failed to set fallback shader '%s'\n", EscapeForLog(shaderName).c_str(), EscapeForLog(m_FallbackName).c_str());
        return;
    }
    m_SubShaders.reserve(m_SubShaders.size() + fallback->m_SubShaders.size());
    for (const SubShader* source : fallback->m_SubShaders)
    {
        SubShader* clone = VEXEL_NEW(SubShader, kMemShader);
        clone->Clone(*source);
        m_SubShaders.push_back(clone);
    }
}

void ParsedShader::PostParse(std::vector<int32_t>& dependencies, bool onlyDependencies, ShaderErrorList&)
{
    const ShaderAssetServices& services = GetShaderAssetServices();
    for (const auto& dependency : m_Dependencies)
    {
        bool found = false;
        if (services.findShaderForReference != nullptr)
            services.findShaderForReference(dependency.second.c_str(), dependencies, onlyDependencies, found);
        if (!found)
            ConsolePrintf("Shader '%s': dependency '%s' shader '%s' not found\n", GetCurrentShaderName().c_str(),
                          dependency.first.c_str(), dependency.second.c_str());
    }
    RemoveUnsupportedSubShaders();
    for (SubShader* subShader : m_SubShaders)
        for (int32_t i = 0; i < subShader->GetValidPassCount() && i < subShader->GetPassCount(); ++i)
            subShader->GetPass(i)->GetState().CollectPropertyIDs(*m_DefaultProperties, m_StatePropertyIds);
}

void ParsedShader::RemoveUnsupportedSubShaders()
{
    for (size_t i = m_SubShaders.size(); i-- > 0;)
        if (!m_SubShaders[i]->RemoveUnsupportedPasses())
        {
            VEXEL_DELETE(m_SubShaders[i], kMemShader);
            m_SubShaders.erase(m_SubShaders.begin() + std::ptrdiff_t(i));
        }
}

void ParsedShader::CreateStateObjects(uint32_t stateHash, const ShaderPropertySheet* material,
                                      const ShaderPropertySheet* global)
{
    for (SubShader* subShader : m_SubShaders)
        for (int32_t i = 0; i < subShader->GetPassCount(); ++i)
            subShader->GetPass(i)->GetState().FindOrCreateDeviceStates(stateHash, material, global);
}
}

namespace
{
ShaderAssetServices g_ShaderAssetServices;
}

void SetShaderAssetServices(const ShaderAssetServices& services) { g_ShaderAssetServices = services; }
const ShaderAssetServices& GetShaderAssetServices() { return g_ShaderAssetServices; }
