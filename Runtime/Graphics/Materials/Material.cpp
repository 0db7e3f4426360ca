#include "Runtime/Graphics/Materials/Material.h"
#include <cstring>
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/PassState.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

namespace Vexel
{
namespace
{
// The engine's cached default materials (main thread).
Material* s_DefaultMaterial = nullptr;
Material* s_StandardMaterial = nullptr;

const ShaderPropertySheet* GlobalSheet()
{
    const GlobalShaderState* state = GetGlobalShaderState();
    return state != nullptr ? &state->properties : nullptr;
}

bool ContainsSorted(const PropertyIdList& ids, int32_t id)
{
    for (int32_t listed : ids)
        if (listed == id)
            return true;
    return false;
}
}

Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Material::~Material()
{
    if (m_SharedData != nullptr)
        m_SharedData->Release();
    m_SharedData = nullptr;
}

void Material::CleanupBeforeDelete()
{
    if (m_SharedData != nullptr)
        m_SharedData->Release();
    m_SharedData = nullptr;
    if (s_DefaultMaterial == this)
        s_DefaultMaterial = nullptr;
    if (s_StandardMaterial == this)
        s_StandardMaterial = nullptr;
}

void Material::CleanupClass()
{
    s_DefaultMaterial = nullptr;
    s_StandardMaterial = nullptr;
}

void Material::ClearAllMaterialProperties()
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindAllDerivedObjects(kClassID, materials, false);
    for (Object* object : materials)
        static_cast<Material*>(object)->ClearProperties();
}

void Material::AwakeAfterLoad(int mode)
{
    (void)mode;
    UnshareMaterialData();
    GetSharedMaterialData().keywords.FromString(m_ShaderKeywords.c_str());
    ClearProperties();
    BuildProperties();
}

void Material::SetDefaultValues()
{
    m_CustomRenderQueue = -1;
    ClearProperties();
    m_SavedProperties.m_TexEnvs.clear();
    m_SavedProperties.m_Floats.clear();
    m_SavedProperties.m_Colors.clear();
    UnshareMaterialData();
    Shader* shader = ResolveShader();
    GetSharedMaterialData().shader = shader;
    if (shader == nullptr && Shader::GetDefault() == nullptr)
        return;
    UnshareMaterialData();
    GetSharedMaterialData().keywords.FromString(m_ShaderKeywords.c_str());
    BuildProperties();
}

uint64_t Material::GetMemoryFootprint() const
{
    uint64_t size = NamedObject::GetMemoryFootprint();
    if (m_SharedData != nullptr && m_SharedData->IsBuilt())
        size += m_SharedData->GetProperties().GetFlatSize() + sizeof(ShaderPropertySheet);
    return size;
}

// Creation -------------------------------------------------------------------------------------

Material* Material::ProduceMaterial()
{
    Material* material = static_cast<Material*>(Object::Produce(kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (material == nullptr)
        return nullptr;
    material->SetDefaultValues();
    material->AwakeAfterLoad(4);
    return material;
}

Material* Material::CreateMaterial(Shader* shader, int32_t hideFlags)
{
    Material* material = ProduceMaterial();
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(shader != nullptr ? shader->GetName() : "");
    material->m_Shader = PPtr<Shader>(shader);
    material->UnshareMaterialData();
    material->GetSharedMaterialData().shader = material->ResolveShader();
    material->BuildProperties();
    return material;
}

Material* Material::CreateMaterialCopy(const Material& source, int32_t hideFlags)
{
    Material* material = ProduceMaterial();
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    material->UnshareMaterialData();
    material->GetSharedMaterialData().shader = material->ResolveShader();
    // Built against the error shader first, the copy already holds that shader's defaults; the
    // source's entries of other ids join them.
    material->m_SavedProperties.AddNewProperties(source.m_SavedProperties);
    material->BuildProperties();
    material->CopySettingsFromOther(source);
    return material;
}

Material* Material::GetDefault()
{
    if (s_DefaultMaterial == nullptr)
        s_DefaultMaterial = CreateMaterial(nullptr, kDefaultMaterialHideFlags);
    return s_DefaultMaterial;
}

Material* Material::GetStandardMaterial()
{
    if (s_StandardMaterial == nullptr)
    {
        const ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* shader = mapper != nullptr ? mapper->FindShader("Standard") : nullptr;
        if (shader == nullptr)
            shader = Shader::GetDefault();
        s_StandardMaterial = CreateMaterial(shader, kDefaultMaterialHideFlags);
    }
    return s_StandardMaterial;
}

Material* Material::InstantiateForRenderer(Material* material, InstanceID renderer, bool quiet)
{
    if (material == nullptr)
        material = GetStandardMaterial();
    if (material == nullptr)
        return nullptr;
    if (material->m_OwnerRenderer == renderer)
        return material;
    if (!quiet && !IsWorldPlaying)
        ErrorStringObject("Instantiating material due to calling renderer.material during edit mode. This will leak materials "
                          "into the scene. You most likely want to use renderer.sharedMaterial instead.",
                          renderer);
    material->EnsureBuilt();
    // A procedural material's instance is a procedural clone, which shares its outputs until its
    // first rebuild; the material part is copied below as for any material.
    const ProceduralMaterial* procedural = dynamic_pptr_cast<ProceduralMaterial>(material);
    Material* instance = procedural != nullptr ? procedural->Clone() : ProduceMaterial();
    if (instance == nullptr)
        return nullptr;
    instance->SetName((std::string(material->GetName()) + " (Instance)").c_str());
    instance->m_Shader = material->m_Shader;
    instance->m_OwnerRenderer = renderer;
    if (instance->m_SharedData != nullptr)
        instance->m_SharedData->Release();
    instance->m_SharedData = material->m_SharedData != nullptr ? VEXEL_NEW(SharedMaterialData, kMemMaterial, *material->m_SharedData)
                                                               : nullptr;
    instance->CopySettingsFromOther(*material);
    instance->m_SavedProperties = material->m_SavedProperties;
    return instance;
}

void Material::CopySettingsFromOther(const Material& other)
{
    m_ShaderKeywords = other.m_ShaderKeywords;
    m_CustomRenderQueue = other.m_CustomRenderQueue;
    if (&other != this)
        m_TagOverrides = other.m_TagOverrides;
    m_LightmapFlags = other.m_LightmapFlags;
    UnshareMaterialData();
    GetSharedMaterialData().keywords = other.m_SharedData != nullptr ? other.m_SharedData->keywords : ShaderKeywordSet();
}

void Material::CopyPropertiesFromMaterial(Material& other)
{
    if (&other != this)
        m_SavedProperties = other.m_SavedProperties;
    UnshareMaterialData();
    other.EnsureBuilt();
    SharedMaterialData& data = GetSharedMaterialData();
    data.ReplaceProperties(other.GetSharedMaterialData().GetProperties());
    data.SetFlag(SharedMaterialData::kFlagBuilt, true);
    CopySettingsFromOther(other);
    MarkHashesDirty();
}

// Shader and queue -----------------------------------------------------------------------------

void Material::SetShader(Shader* shader)
{
    m_Shader = PPtr<Shader>(shader);
    BuildProperties();
    m_CustomRenderQueue = -1;
}

Shader* Material::GetShader() const
{
    Shader* shader = ResolveShader();
    return shader != nullptr ? shader : Shader::GetDefault();
}

int32_t Material::GetPassCount() const
{
    Shader* shader = GetShader();
    Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    Tincture::SubShader* active = parsed != nullptr ? parsed->GetActiveSubShader() : nullptr;
    return active != nullptr ? active->GetPassCount() : 0;
}

int32_t Material::GetActualRenderQueue() const
{
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    Shader* shader = GetShader();
    Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    return parsed != nullptr ? parsed->GetRenderQueue() : 2000;
}

// Building -------------------------------------------------------------------------------------

void Material::BuildProperties()
{
    Shader* shader = ResolveShader();
    if (shader == nullptr)
        shader = Shader::GetDefault();
    Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (parsed == nullptr)
        return;
    UnshareMaterialData();
    SharedMaterialData& data = GetSharedMaterialData();
    data.ReplaceProperties(parsed->GetDefaultProperties());
    m_SavedProperties.AddNewShaderProperties(parsed->GetDefaultProperties());
    m_SavedProperties.AssignToPropertySheet(data.GetWritableProperties());
    data.shader = shader;
    data.SetFlag(SharedMaterialData::kFlagBuilt, true);
    UpdateHashes();
}

void Material::ClearProperties()
{
    UnshareMaterialData();
    SharedMaterialData& data = GetSharedMaterialData();
    data.GetWritableProperties().Clear(true);
    data.SetFlag(SharedMaterialData::kFlagBuilt, false);
}

bool Material::EnsureBuilt()
{
    if (m_SharedData == nullptr || !m_SharedData->IsBuilt())
        BuildProperties();
    return m_SharedData != nullptr && m_SharedData->IsBuilt();
}

// Properties -----------------------------------------------------------------------------------

void Material::SetFloat(int32_t id, float value)
{
    auto saved = m_SavedProperties.m_Floats.find(id);
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    EnsureBuilt();
    UnshareMaterialData();
    GetSharedMaterialData().GetWritableProperties().SetFloat(id, value);
    UpdateHashesOnPropertyChange(id);
}

float Material::GetFloat(int32_t id)
{
    EnsureBuilt();
    const ShaderPropertySheet& sheet = GetSharedMaterialData().GetProperties();
    const int32_t offset = sheet.FindFloat(id);
    if (offset < 0)
        return 0.0f;
    for (int32_t i = sheet.GetGroupStart(kShaderPropFloat); i < sheet.GetGroupEnd(kShaderPropFloat); ++i)
        if (sheet.GetPropertyId(i) == id)
            return sheet.GetFloatAt(i);
    return sheet.GetFloatAtOffset(offset);
}

void Material::SetColor(int32_t id, const ColorRGBA& value)
{
    auto saved = m_SavedProperties.m_Colors.find(id);
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = value;
    EnsureBuilt();
    UnshareMaterialData();
    GetSharedMaterialData().GetWritableProperties().SetVector(id, Vector4f(value.r, value.g, value.b, value.a), true);
    UpdateHashesOnPropertyChange(id);
}

ColorRGBA Material::GetColor(int32_t id)
{
    EnsureBuilt();
    const ShaderPropertySheet& sheet = GetSharedMaterialData().GetProperties();
    for (int32_t i = sheet.GetGroupStart(kShaderPropVector); i < sheet.GetGroupEnd(kShaderPropVector); ++i)
        if (sheet.GetPropertyId(i) == id)
        {
            const Vector4f v = sheet.GetVectorAt(i);
            return ColorRGBA(v.x, v.y, v.z, v.w);
        }
    return ColorRGBA(0, 0, 0, 0);
}

void Material::SetColorComponent(int32_t id, int32_t component, float value)
{
    if (component < 0 || component > 3)
        return;
    auto saved = m_SavedProperties.m_Colors.find(id);
    if (saved != m_SavedProperties.m_Colors.end())
        (&saved->second.r)[component] = value;
    EnsureBuilt();
    UnshareMaterialData();
    GetSharedMaterialData().GetWritableProperties().SetVectorComponent(id, component, Vector4f(0, 0, 0, 0), true, value);
    UpdateHashesOnPropertyChange(id);
}

void Material::SetMatrix(int32_t id, const Matrix4x4f& value)
{
    EnsureBuilt();
    UnshareMaterialData();
    GetSharedMaterialData().GetWritableProperties().SetMatrix(id, value);
    UpdateHashesOnPropertyChange(id);
}

void Material::SetBuffer(int32_t id, int32_t bufferHandle)
{
    EnsureBuilt();
    UnshareMaterialData();
    GetSharedMaterialData().GetWritableProperties().SetBuffer(id, bufferHandle);
}

bool Material::HasProperty(int32_t id)
{
    EnsureBuilt();
    return GetSharedMaterialData().GetProperties().HasProperty(id);
}

void Material::SetTexture(int32_t id, Texture* texture)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(id);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = PPtr<Texture>(texture);
    Shader* shader = ResolveShader();
    if (shader != nullptr && shader->GetParsedForm() != nullptr)
    {
        EnsureBuilt();
        UnshareMaterialData();
        GetSharedMaterialData().GetWritableProperties().SetTexture(id, texture);
    }
    UpdateHashesOnPropertyChange(id);
}

Texture* Material::GetTexture(int32_t id) const
{
    auto saved = m_SavedProperties.m_TexEnvs.find(id);
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Texture.Get() : nullptr;
}

void Material::SetTextureScaleAndOffset(int32_t id, const Vector2f& scale, const Vector2f& offset)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(id);
    if (saved != m_SavedProperties.m_TexEnvs.end())
    {
        saved->second.m_Scale = scale;
        saved->second.m_Offset = offset;
    }
    EnsureBuilt();
    UnshareMaterialData();
    GetSharedMaterialData().GetWritableProperties().SetTextureScaleAndOffset(id, scale, offset);
    UpdateHashesOnPropertyChange(id);
}

void Material::SetTextureScaleAndOffsetComponent(int32_t id, int32_t component, float value)
{
    if (component < 0 || component > 3)
        return;
    auto saved = m_SavedProperties.m_TexEnvs.find(id);
    if (saved != m_SavedProperties.m_TexEnvs.end())
    {
        VexelTexEnv& env = saved->second;
        float* fields[4] = {&env.m_Scale.x, &env.m_Scale.y, &env.m_Offset.x, &env.m_Offset.y};
        *fields[component] = value;
    }
    EnsureBuilt();
    UnshareMaterialData();
    GetSharedMaterialData().GetWritableProperties().SetTextureScaleOffsetComponent(id, component, value);
    UpdateHashesOnPropertyChange(id);
}

Vector4f Material::GetTextureScaleAndOffset(int32_t id)
{
    EnsureBuilt();
    const ShaderPropertySheet& sheet = GetSharedMaterialData().GetProperties();
    const int32_t record = sheet.FindTextureProperty(id);
    if (record >= 0)
        return sheet.GetVectorAtOffset(sheet.GetTextureAtOffset(record).scaleOffsetOffset);
    auto saved = m_SavedProperties.m_TexEnvs.find(id);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        return Vector4f(saved->second.m_Scale.x, saved->second.m_Scale.y, saved->second.m_Offset.x, saved->second.m_Offset.y);
    return Vector4f(1, 1, 0, 0);
}

void Material::AddShaderDefaultsBeforeWrite()
{
    if (m_SharedData != nullptr && m_SharedData->IsBuilt())
        return;
    Shader* shader = ResolveShader();
    if (shader != nullptr && shader->GetParsedForm() != nullptr)
        m_SavedProperties.AddNewShaderProperties(shader->GetParsedForm()->GetDefaultProperties());
}

// Keywords and tags ----------------------------------------------------------------------------

void Material::SwitchKeyword(const std::string& name, bool enable)
{
    UnshareMaterialData();
    const int32_t index = ShaderKeywordMap::Create(name.c_str());
    if (!ShaderKeywordSet::IsValidIndex(index))
        return;
    ShaderKeywordSet& keywords = GetSharedMaterialData().keywords;
    if (keywords.IsEnabled(index) == enable)
        return;
    if (enable)
        keywords.Enable(index);
    else
        keywords.Disable(index);
    m_ShaderKeywords = keywords.ToString();
    MarkHashesDirty();
}

void Material::EnableKeyword(const std::string& name) { SwitchKeyword(name, true); }
void Material::DisableKeyword(const std::string& name) { SwitchKeyword(name, false); }

std::vector<std::string> Material::GetShaderKeywords() const
{
    return m_SharedData != nullptr ? m_SharedData->keywords.GetNames() : std::vector<std::string>();
}

std::string Material::GetTag(const std::string& tag, bool currentSubShaderOnly, const std::string& defaultValue)
{
    const int32_t tagId = GetShaderTagID(tag.c_str());
    int32_t valueId = GetTagOverride(tagId);
    if (valueId < 0)
    {
        Shader* shader = ResolveShader();
        if (shader != nullptr && shader->GetParsedForm() != nullptr)
            valueId = shader->GetParsedForm()->GetTag(tagId, currentSubShaderOnly);
    }
    return valueId >= 0 ? std::string(GetShaderTagName(valueId)) : defaultValue;
}

int32_t Material::GetTagOverride(int32_t tagId) const
{
    auto found = m_TagOverrides.find(tagId);
    return found != m_TagOverrides.end() ? found->second : -1;
}

// Shared data, hashes and passes -----------------------------------------------------------------

SharedMaterialData& Material::GetSharedMaterialData()
{
    if (m_SharedData == nullptr)
        m_SharedData = VEXEL_NEW(SharedMaterialData, kMemMaterial);
    return *m_SharedData;
}

void Material::UnshareMaterialData()
{
    // A plain read: only this material adds the first reference, and render nodes only add to a
    // count that is already above 1 from the material's own.
    if (m_SharedData == nullptr || m_SharedData->GetRefCount() == 1)
        return;
    SharedMaterialData* copy = VEXEL_NEW(SharedMaterialData, kMemMaterial, *m_SharedData);
    m_SharedData->Release();
    m_SharedData = copy;
}

SharedMaterialData* Material::AcquireSharedMaterialData()
{
    EnsureBuilt();
    if (GetSharedMaterialData().HashesStale())
        UpdateHashes();
    SharedMaterialData& data = GetSharedMaterialData();
    data.Retain();
    return &data;
}

void Material::UpdateHashes()
{
    UnshareMaterialData();
    SharedMaterialData& data = GetSharedMaterialData();
    data.SetFlag(SharedMaterialData::kFlagHashesStale, false);
    data.shadowCasterHash = 0;
    data.stateKey = 0;
    Shader* shader = ResolveShader();
    Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (parsed == nullptr || !data.IsBuilt())
        return;
    const ShaderPropertySheet* global = GlobalSheet();
    int32_t passIndex = 0;
    if (Tincture::Pass* caster = shader->GetShadowCasterPass(passIndex))
        data.shadowCasterHash = int32_t(caster->ComputeProgramsHash(data.keywords, &data.GetProperties(), global));
    data.stateKey = int32_t(ComputeStatePropertiesHash(parsed->GetStatePropertyIds(), &data.GetProperties(), global));
    if (GetGfxDevice() != nullptr)
        parsed->CreateStateObjects(uint32_t(data.stateKey), &data.GetProperties(), global);
}

void Material::UpdateHashesOnPropertyChange(int32_t id)
{
    Shader* shader = ResolveShader();
    Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (parsed == nullptr || m_SharedData == nullptr || !m_SharedData->IsBuilt())
        return;
    UnshareMaterialData();
    SharedMaterialData& data = GetSharedMaterialData();
    data.shader = shader;
    int32_t passIndex = 0;
    Tincture::Pass* caster = shader->GetShadowCasterPass(passIndex);
    if ((caster != nullptr && ContainsSorted(caster->GetReferencedProperties(), id)) ||
        ContainsSorted(parsed->GetStatePropertyIds(), id))
        data.SetFlag(SharedMaterialData::kFlagHashesStale, true);
}

void Material::MarkHashesDirty()
{
    if (m_SharedData == nullptr)
        return;
    UnshareMaterialData();
    m_SharedData->SetFlag(SharedMaterialData::kFlagHashesStale, true);
}

const ChannelAssigns* Material::SetPass(int32_t pass, ShaderStateContext& context, int32_t subShader)
{
    Shader* shader = GetShader();
    Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (parsed == nullptr)
        return nullptr;
    VEXEL_ASSERT(subShader >= 0 && subShader < parsed->GetSubShaderCount());
    Tincture::SubShader* sub = parsed->GetSubShader(subShader);
    VEXEL_ASSERT(pass >= 0 && pass < sub->GetPassCount());
    return SetPassWithShader(sub->GetPass(pass), context, shader, pass);
}

const ChannelAssigns* Material::SetPassWithShader(Tincture::Pass* pass, ShaderStateContext& context, Shader* shader, int32_t passIndex)
{
    // The context's keywords come back however the application ends.
    struct KeywordRestore
    {
        ShaderStateContext& context;
        ShaderKeywordSet saved;
        ~KeywordRestore() { context.keywords = saved; }
    } restore{context, context.keywords};
    context.keywords = context.keywords | GetSharedMaterialData().keywords;
    EnsureBuilt();
    if (GetSharedMaterialData().HashesStale())
        UpdateHashes();
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr)
        device->IncrementStatCounter();
    SharedMaterialData& data = GetSharedMaterialData();
    Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (pass == nullptr || parsed == nullptr)
        return nullptr;
    return pass->ApplyPass(uint32_t(data.stateKey), &data.GetProperties(), context, parsed, passIndex);
}

int32_t SelectSubShaderForReplacement(const Material& material, Shader* replacement, int32_t tagId, int32_t subShaderHint)
{
    Shader* shader = material.GetShader();
    if (replacement == nullptr)
        return shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    if (tagId < 0)
        return 0;
    int32_t valueId = material.GetTagOverride(tagId);
    if (valueId < 0 && shader != nullptr && shader->GetParsedForm() != nullptr)
    {
        const Tincture::ParsedShader& parsed = *shader->GetParsedForm();
        if (subShaderHint < 0)
            valueId = parsed.GetTag(tagId, false);
        else if (subShaderHint < parsed.GetSubShaderCount())
        {
            const Tincture::ShaderTagMap& tags = parsed.GetSubShader(subShaderHint)->GetTags();
            const auto found = tags.find(tagId);
            valueId = found != tags.end() ? found->second : -1;
        }
    }
    if (valueId < 0)
        return -1;
    return replacement->GetSubShaderWithTagValue(tagId, valueId);
}

bool RendererNeedsForwardLights(BaseRenderer& renderer, int32_t renderingPath)
{
    if (renderingPath != 2 && renderingPath != 3)
        return true;
    const int32_t group = renderingPath == 2 ? kRenderPathPrepass : kRenderPathDeferred;
    for (int32_t slot = 0; slot < renderer.GetMaterialCount(); ++slot)
    {
        Material* material = PPtr<Material>(renderer.GetMaterialID(slot)).Get();
        if (material == nullptr)
            material = Material::GetDefault();
        if (material == nullptr)
            continue;
        if (material->GetActualRenderQueue() > 2500)
            return true;
        Shader* shader = material->GetShader();
        const Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
        if (parsed == nullptr || parsed->GetPathChoice(group) < 0)
            return true;
    }
    return false;
}
}
