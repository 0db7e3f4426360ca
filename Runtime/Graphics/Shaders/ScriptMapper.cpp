#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

namespace
{
struct ShaderNameReplacement
{
    const char* oldName;
    const char* replacement;
};

#define VEXEL_LEGACY_SHADER(name) {name, "Legacy Shaders/" name}
// Old names of shaders and what they are called now; the old names are unique.
const ShaderNameReplacement kShaderNameReplacements[] = {
    VEXEL_LEGACY_SHADER("Diffuse"),
    VEXEL_LEGACY_SHADER("Bumped Specular"),
    VEXEL_LEGACY_SHADER("Bumped Diffuse"),
    VEXEL_LEGACY_SHADER("VertexLit"),
    VEXEL_LEGACY_SHADER("Parallax Specular"),
    VEXEL_LEGACY_SHADER("Parallax Diffuse"),
    VEXEL_LEGACY_SHADER("Specular"),
    VEXEL_LEGACY_SHADER("Diffuse Detail"),
    VEXEL_LEGACY_SHADER("Decal"),
    VEXEL_LEGACY_SHADER("Reflective/Bumped Diffuse"),
    VEXEL_LEGACY_SHADER("Reflective/VertexLit"),
    VEXEL_LEGACY_SHADER("Reflective/Parallax Specular"),
    VEXEL_LEGACY_SHADER("Reflective/Parallax Diffuse"),
    VEXEL_LEGACY_SHADER("Reflective/Specular"),
    VEXEL_LEGACY_SHADER("Reflective/Diffuse"),
    VEXEL_LEGACY_SHADER("Reflective/Bumped VertexLit"),
    VEXEL_LEGACY_SHADER("Reflective/Bumped Specular"),
    VEXEL_LEGACY_SHADER("Reflective/Bumped Unlit"),
    VEXEL_LEGACY_SHADER("Self-Illumin/Bumped Diffuse"),
    VEXEL_LEGACY_SHADER("Self-Illumin/Parallax Specular"),
    VEXEL_LEGACY_SHADER("Self-Illumin/Parallax Diffuse"),
    VEXEL_LEGACY_SHADER("Self-Illumin/Specular"),
    VEXEL_LEGACY_SHADER("Self-Illumin/Diffuse"),
    VEXEL_LEGACY_SHADER("Self-Illumin/Bumped Specular"),
    VEXEL_LEGACY_SHADER("Self-Illumin/VertexLit"),
    VEXEL_LEGACY_SHADER("Transparent/Bumped Diffuse"),
    VEXEL_LEGACY_SHADER("Transparent/VertexLit"),
    VEXEL_LEGACY_SHADER("Transparent/Parallax Specular"),
    VEXEL_LEGACY_SHADER("Transparent/Parallax Diffuse"),
    VEXEL_LEGACY_SHADER("Transparent/Specular"),
    VEXEL_LEGACY_SHADER("Transparent/Diffuse"),
    VEXEL_LEGACY_SHADER("Transparent/Bumped Specular"),
    VEXEL_LEGACY_SHADER("Transparent/Cutout/VertexLit"),
    VEXEL_LEGACY_SHADER("Transparent/Cutout/Soft Edge Unlit"),
    VEXEL_LEGACY_SHADER("Transparent/Cutout/Specular"),
    VEXEL_LEGACY_SHADER("Transparent/Cutout/Diffuse"),
    VEXEL_LEGACY_SHADER("Transparent/Cutout/Bumped Specular"),
    VEXEL_LEGACY_SHADER("Transparent/Cutout/Bumped Diffuse"),
    VEXEL_LEGACY_SHADER("Lightmapped/VertexLit"),
    VEXEL_LEGACY_SHADER("Lightmapped/Diffuse"),
    VEXEL_LEGACY_SHADER("Lightmapped/Specular"),
    VEXEL_LEGACY_SHADER("Lightmapped/Bumped Diffuse"),
    VEXEL_LEGACY_SHADER("Lightmapped/Bumped Specular"),
    VEXEL_LEGACY_SHADER("Diffuse Fast"),
    {"RenderFX/Skybox Cubed", "Skybox/Cubemap"},
    {"RenderFX/Skybox", "Skybox/6 Sided"},
    {" VertexLit", "Legacy Shaders/VertexLit"},
    {" Diffuse", "Legacy Shaders/Diffuse"},
    {" Glossy", "Legacy Shaders/Specular"},
    {" Bumped", "Legacy Shaders/Bumped Diffuse"},
    {" BumpedSpecular", "Legacy Shaders/Bumped Specular"},
    {"ParallaxBump/Diffuse", "Legacy Shaders/Parallax Diffuse"},
    {"ParallaxBump/Specular", "Legacy Shaders/Parallax Specular"},
    {"Alpha/VertexLit", "Legacy Shaders/Transparent/VertexLit"},
    {"Alpha/Diffuse", "Legacy Shaders/Transparent/Diffuse"},
    {"Alpha/Glossy", "Legacy Shaders/Transparent/Specular"},
    {"Alpha/Bumped", "Legacy Shaders/Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Legacy Shaders/Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Legacy Shaders/Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Legacy Shaders/Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Legacy Shaders/Reflective/Specular"},
    {"Reflective/Bumped", "Legacy Shaders/Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Legacy Shaders/Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Legacy Shaders/Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Legacy Shaders/Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Self-Illumin/Glossy", "Legacy Shaders/Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Legacy Shaders/Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Legacy Shaders/Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Legacy Shaders/Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Legacy Shaders/Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Legacy Shaders/Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Legacy Shaders/Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass"},
};
#undef VEXEL_LEGACY_SHADER
static_assert(sizeof(kShaderNameReplacements) / sizeof(kShaderNameReplacements[0]) == 78, "78 pairs");

// The hide flags that keep a shader from replacing an earlier one of the same name.
const int kHiddenShaderFlags = 61;
}

// NameToObjectMap -------------------------------------------------------------------------------

Shader* NameToObjectMap::Find(const char* name) const
{
    Shader* result = nullptr;
    const auto range = m_NameIndex.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
    {
        Shader* shader = it->second;
        if (shader == nullptr)
            continue;
        if (result == nullptr || (shader->GetHideFlags() & kHiddenShaderFlags) != kHiddenShaderFlags)
            result = shader;
    }
    return result;
}

void NameToObjectMap::RebuildNameIndex()
{
    m_NameIndex.clear();
    for (const auto& entry : m_ObjectToName)
        m_NameIndex.emplace(entry.second, entry.first);
}

void NameToObjectMap::Add(PPtr<Shader> shader, const std::string& name)
{
    if (m_ObjectToName.emplace(shader, name).second)
        m_NameIndex.emplace(name, shader);
}

// ScriptMapper ----------------------------------------------------------------------------------

Shader* ScriptMapper::FindShader(const char* name) const
{
    if (name == nullptr)
        name = "";
    if (Shader* shader = m_Shaders.Find(name))
        return shader;
    const char* replacement = GetShaderNameReplacement(name);
    return replacement != nullptr ? m_Shaders.Find(replacement) : nullptr;
}

ScriptMapper* GetScriptMapperPtr()
{
    GameManager* manager = GetManagerFromContext(kScriptMapper);
    return manager != nullptr && manager->IsDerivedFrom(ScriptMapper::kClassID) ? static_cast<ScriptMapper*>(manager) : nullptr;
}

const char* GetShaderNameReplacement(const char* name)
{
    for (const ShaderNameReplacement& pair : kShaderNameReplacements)
        if (std::strcmp(pair.oldName, name) == 0)
            return pair.replacement;
    return nullptr;
}

int32_t GetShaderNameReplacementCount() { return int32_t(sizeof(kShaderNameReplacements) / sizeof(kShaderNameReplacements[0])); }

// Lookups for the parser --------------------------------------------------------------------------

void EnsureShaderParsed(Shader* shader)
{
    if (shader == nullptr)
        return;
    const std::string saved = Tincture::GetCurrentShaderName();
    shader->ParseIfNeeded();
    Tincture::SetCurrentShaderName(saved);
}

Shader* ResolveShaderReference(const char* name, std::vector<int32_t>& list, bool searchList)
{
    const std::string saved = Tincture::GetCurrentShaderName();
    Shader* result = nullptr;
    if (searchList)
    {
        const char* replacement = GetShaderNameReplacement(name);
        for (int32_t id : list)
        {
            Shader* shader = PPtr<Shader>(id);
            if (shader == nullptr)
                continue;
            EnsureShaderParsed(shader);
            const char* declared = shader->GetScriptName();
            if (std::strcmp(declared, name) == 0 || (replacement != nullptr && std::strcmp(replacement, declared) == 0))
            {
                result = shader;
                break;
            }
        }
    }
    else if (const ScriptMapper* mapper = GetScriptMapperPtr())
        result = mapper->FindShader(name);
    Tincture::SetCurrentShaderName(saved);
    if (result == nullptr)
        return nullptr;
    EnsureShaderParsed(result);
    if (!searchList && std::find(list.begin(), list.end(), result->GetInstanceID()) == list.end())
        list.push_back(result->GetInstanceID());
    return result;
}
