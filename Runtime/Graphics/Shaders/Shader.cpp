#include "Runtime/Graphics/Shaders/Shader.h"
#include <atomic>
#include <cstdio>
#include <cstring>
#include "Runtime/Graphics/Materials/MaterialInternalCalls.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Serialization/Archive/Compression.h"

namespace
{
// The error shader's parsed form, shared by every unusable shader. Written on the main thread;
// shaders constructed and marked on a loading thread read it too.
std::atomic<Tincture::ParsedShader*> s_DefaultParsedForm{nullptr};
Tincture::ParsedShader* DefaultForm() { return s_DefaultParsedForm.load(std::memory_order_acquire); }
// Set by the first construction, which may run on a loading thread.
std::atomic<bool> s_GlobalMaximumLODSet{false};
// The rest of the process-wide shader state: main thread only.
Shader* s_ErrorShader = nullptr;
Shader* s_ClearShader = nullptr;
dynamic_array<InstanceID> s_PendingReset(kMemShader);
dynamic_array<InstanceID> s_PendingRecheck(kMemShader);

void FreePendingLists(void*)
{
    dynamic_array<InstanceID>(kMemShader).swap(s_PendingReset);
    dynamic_array<InstanceID>(kMemShader).swap(s_PendingRecheck);
}
StaticCallbackRegistrar s_PendingListsRegistrar(nullptr, &FreePendingLists, 0);

// LZ4 expands a block at most this many times; a stored size beyond it cannot be right.
const uint64_t kLz4MaxExpansion = 255;

// Why a decompressed blob does not hold together, or null when it does: a count, an offset and
// size per entry, and every entry inside the blob.
const char* CheckBlobTable(const uint8_t* blob, size_t size)
{
    if (size < 4)
        return "its sub-program table is cut short";
    uint32_t count;
    std::memcpy(&count, blob, 4);
    if (4 + uint64_t(count) * 8 > size)
        return "its sub-program table is cut short";
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t offset, length;
        std::memcpy(&offset, blob + 4 + size_t(i) * 8, 4);
        std::memcpy(&length, blob + 8 + size_t(i) * 8, 4);
        if (uint64_t(offset) + length > size)
            return "a sub-program lies outside the blob";
    }
    return nullptr;
}

Shader* InMemoryShader(InstanceID id) { return dynamic_pptr_cast<Shader>(FindObjectInMemory(id)); }

// The shader services the pass application and the parser call.
Tincture::ParsedShader* FindShaderForReference(const char* name, std::vector<int32_t>& dependencies, bool onlyDependencies,
                                               bool& found)
{
    Shader* shader = ResolveShaderReference(name, dependencies, onlyDependencies);
    found = shader != nullptr;
    if (shader == nullptr)
        return nullptr;
    // A shader that cannot be used itself lends nothing: its form is the error shader's.
    Tincture::ParsedShader* parsed = shader->GetParsedForm();
    return parsed != DefaultForm() ? parsed : nullptr;
}

Tincture::ParsedShader* GetErrorParsedForm()
{
    Shader::GetDefault();
    return DefaultForm();
}
}

// The parser's view of the shader: its name and instance id, and the entries of its blob.
class Shader::BlobSource : public Tincture::ShaderSource
{
public:
    explicit BlobSource(const Shader& shader) : m_Shader(shader) {}
    const char* GetShaderName() const override { return m_Shader.m_Name.c_str(); }
    int32_t GetShaderInstanceID() const override { return m_Shader.GetInstanceID(); }
    bool IsPersistentShader() const override { return m_Shader.IsPersistent(); }
    bool GetSubProgramBlobEntry(int32_t index, const uint8_t*& data, size_t& size) const override
    {
        return m_Shader.GetSubProgram(index, data, size);
    }

private:
    const Shader& m_Shader;
};

Shader::Shader(MemoryLabel label, ObjectCreationMode mode)
    : TextAsset(label, mode), m_Parsed(DefaultForm()), m_SubProgramBlob(kMemDynamicArray)
{
    if (!s_GlobalMaximumLODSet.exchange(true, std::memory_order_acq_rel))
        Tincture::InitGlobalMaximumLOD();
    if (mode != kNoRegistration)
        FindShadowCasterPass();
}

Shader::~Shader()
{
    if (s_ErrorShader == this)
        s_ErrorShader = nullptr;
    if (s_ClearShader == this)
        s_ClearShader = nullptr;
}

void Shader::CleanupBeforeDelete()
{
    ReleaseOwnParsedForm();
    m_Parsed = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    TextAsset::CleanupBeforeDelete();
}

void Shader::ReleaseOwnParsedForm()
{
    if (m_Parsed != nullptr && m_Parsed != DefaultForm())
    {
        // The script SetPass's current pass may hold channels of this form.
        ForgetScriptMaterialPassOf(m_Parsed);
        VEXEL_DELETE(m_Parsed, kMemShader);
    }
}

void Shader::TakeDefaultParsedForm()
{
    ReleaseOwnParsedForm();
    m_Parsed = DefaultForm();
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
}

void Shader::AwakeAfterLoadThreaded()
{
    TextAsset::AwakeAfterLoadThreaded();
    if (m_Parsed == DefaultForm())
    {
        m_Parsed = nullptr;
        m_ShadowCasterPass = nullptr;
        m_ShadowCasterPassIndex = 0;
        m_NeedsParse = true;
    }
}

void Shader::AwakeAfterLoad(int mode)
{
    TextAsset::AwakeAfterLoad(mode);
    ParseIfNeeded();
}

bool Shader::SetScript(const EngineString& text)
{
    m_Script = text;
    m_NeedsParse = true;
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    ParseIfNeeded();
    return IsSupported();
}

bool Shader::IsSupported() const { return m_Parsed != nullptr && m_Parsed != DefaultForm(); }

void Shader::ParseIfNeeded()
{
    // A shader being parsed is asked for again through a fallback chain that leads back to it; the
    // parser refuses that chain, and the parse under way must not be undone beneath it.
    if (m_IsParsing || (!m_NeedsParse && m_Parsed != nullptr))
        return;
    // The parser needs the device's renderer: shaders loaded before the graphics start wait.
    if (GetGfxDevice() == nullptr)
    {
        m_NeedsParse = true;
        return;
    }
    Parse();
    FindShadowCasterPass();
}

void Shader::Parse()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || m_IsParsing)
        return;
    m_IsParsing = true;
    m_NeedsParse = false;
    ReleaseOwnParsedForm();
    m_Parsed = nullptr;

    Tincture::ParsedShader* parsed = nullptr;
    if (m_BlobError.empty())
    {
        std::vector<int32_t> dependencies;
        for (const PPtr<Shader>& dependency : m_Dependencies)
            dependencies.push_back(dependency.GetInstanceID());
        Tincture::ShaderErrorList errors;
        Tincture::ParserShader* tree = nullptr;
        const BlobSource source(*this);
        const std::string callerName = Tincture::GetCurrentShaderName();
        parsed = Tincture::ParseAndBuildShader(m_Script.data(), m_Script.size(), dependencies, m_ShaderIsBaked ? 1u : 0u, tree,
                                               errors, device->GetRenderer(), &source);
        // A shader parsed for another's fallback or use-pass hands the current name back to that
        // shader: its own is the tree's (or, unparsed, the object's).
        if (tree != nullptr && !tree->name.empty())
            m_ShaderName = tree->name.c_str();
        else if (Tincture::GetCurrentShaderName() != callerName)
            m_ShaderName = Tincture::GetCurrentShaderName().c_str();
        else
            m_ShaderName = m_Name.c_str();
        Tincture::DestroyParserShader(tree);
        // The shaders found by name are remembered with the others.
        m_Dependencies.clear();
        for (int32_t id : dependencies)
            m_Dependencies.push_back(PPtr<Shader>(id));
    }
    else
    {
        m_ShaderName = m_Name.c_str();
        // Damaged bytes came from a file: the line names it, so the player can tell which.
        IPersistentManager* manager = GetIPersistentManager();
        const std::string path = manager != nullptr ? manager->GetPathOfInstanceID(GetInstanceID()) : std::string();
        ErrorStringObject(FormatString("Shader '%s' read from '%s': %s", EscapeForLog(m_ShaderName.c_str()).c_str(), PathForLog(path.empty() ? "(no file)" : path).c_str(),
                                       EscapeForLog(m_BlobError.c_str()).c_str())
                              .c_str(),
                          GetInstanceID());
    }
    dynamic_array<uint8_t>(kMemDynamicArray).swap(m_SubProgramBlob);
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    m_IsParsing = false;

    if (parsed == nullptr)
    {
        ConsolePrintf("WARNING: Shader Unsupported: '%s' - Setting to default shader.\n", EscapeForLog(m_ShaderName.c_str()).c_str());
        m_Parsed = DefaultForm();
        return;
    }
    if (parsed->GetSubShaderCount() == 0)
    {
        ConsolePrintf("ERROR: Shader %s - Has No SubShaders - Setting to default shader.\n", EscapeForLog(m_ShaderName.c_str()).c_str());
        char message[255];
        std::snprintf(message, sizeof(message), "No valid subshaders in '%s'.shader", m_ShaderName.c_str());
        ErrorStringObject(message, GetInstanceID());
        VEXEL_DELETE(parsed, kMemShader);
        m_Parsed = DefaultForm();
        return;
    }
    parsed->SetOwner(this);
    m_Parsed = parsed;
}

void Shader::ReadSubProgramBlob(const dynamic_array<uint8_t>& compressed, uint32_t decompressedSize)
{
    if (compressed.empty() || decompressedSize == 0)
        return;
    m_BlobError.clear();
    if (uint64_t(decompressedSize) > uint64_t(compressed.size()) * kLz4MaxExpansion)
    {
        m_BlobError = FormatString("its compiled programs claim %u bytes from %u compressed ones", decompressedSize,
                                   uint32_t(compressed.size()))
                          .c_str();
        dynamic_array<uint8_t>(kMemDynamicArray).swap(m_SubProgramBlob);
        return;
    }
    IDecompressor* decompressor = CreateDecompressor(kCompressionLz4HC, kMemTempAlloc);
    m_SubProgramBlob.resize_uninitialized(decompressedSize);
    size_t sourceLength = compressed.size();
    size_t destinationLength = m_SubProgramBlob.size();
    const bool decompressed = decompressor != nullptr && m_SubProgramBlob.size() == decompressedSize &&
                              decompressor->DecompressBuffer(compressed.data(), &sourceLength, m_SubProgramBlob.data(),
                                                             &destinationLength);
    VEXEL_DELETE(decompressor, kMemTempAlloc);
    if (!decompressed || destinationLength != decompressedSize)
        m_BlobError = FormatString("its compiled programs do not decompress to the %u bytes stored", decompressedSize).c_str();
    else if (const char* reason = CheckBlobTable(m_SubProgramBlob.data(), m_SubProgramBlob.size()))
        m_BlobError = FormatString("its compiled programs are damaged: %s", reason).c_str();
    if (!m_BlobError.empty())
        dynamic_array<uint8_t>(kMemDynamicArray).swap(m_SubProgramBlob);
}

bool Shader::GetSubProgram(int32_t index, const uint8_t*& data, size_t& size) const
{
    data = nullptr;
    size = 0;
    const Tincture::BlobShaderSource blob("", m_SubProgramBlob.data(), m_SubProgramBlob.size());
    return !m_SubProgramBlob.empty() && blob.GetSubProgramBlobEntry(index, data, size);
}

// Shadow casters ---------------------------------------------------------------------------------

namespace
{
// The first pass of the parsed form lit as "SHADOWCASTER", with its index in its subshader.
Tincture::Pass* SearchShadowCasterPass(const Tincture::ParsedShader& parsed, int32_t& index)
{
    index = 0;
    for (int32_t s = 0; s < parsed.GetSubShaderCount(); ++s)
    {
        const Tincture::SubShader& subShader = *parsed.GetSubShader(s);
        for (int32_t p = 0; p < subShader.GetPassCount(); ++p)
        {
            Tincture::Pass* pass = subShader.GetPass(p);
            const auto tag = pass->GetTags().find(kShaderTagLightMode);
            if (tag != pass->GetTags().end() && EqualsIgnoreCaseAscii(GetShaderTagName(tag->second), "SHADOWCASTER"))
            {
                index = p;
                return pass;
            }
        }
    }
    return nullptr;
}
}

void Shader::FindShadowCasterPass()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    if (m_Parsed == nullptr)
        return;
    m_Parsed->SelectActiveSubShader();
    m_ShadowCasterPass = SearchShadowCasterPass(*m_Parsed, m_ShadowCasterPassIndex);
}

Tincture::Pass* Shader::GetShadowCasterPassToUse(int32_t subShader, int32_t& passIndex) const
{
    passIndex = 0;
    if (m_Parsed == nullptr || subShader < 0 || subShader >= m_Parsed->GetSubShaderCount())
        return nullptr;
    const Tincture::SubShader& s = *m_Parsed->GetSubShader(subShader);
    if (!s.CastsShadows())
        return nullptr;
    if (s.GetShadowCasterPass() >= 0)
    {
        passIndex = s.GetShadowCasterPass();
        return s.GetPass(passIndex);
    }
    passIndex = m_ShadowCasterPassIndex;
    return m_ShadowCasterPass;
}

// Subshaders, LOD, batching, defaults ----------------------------------------------------------------

int32_t Shader::GetActiveSubShaderIndex() const { return m_Parsed != nullptr ? m_Parsed->GetActiveSubShaderIndex() : 0; }

int32_t Shader::GetSubShaderWithTagValue(int32_t tagId, int32_t valueId) const
{
    if (m_Parsed == nullptr)
        return -1;
    for (int32_t i = 0; i < m_Parsed->GetSubShaderCount(); ++i)
    {
        const Tincture::ShaderTagMap& tags = m_Parsed->GetSubShader(i)->GetTags();
        const auto tag = tags.find(tagId);
        if (tag != tags.end() && tag->second == valueId)
            return i;
    }
    return -1;
}

void Shader::SetMaximumLOD(int32_t lod)
{
    if (m_Parsed != nullptr)
        m_Parsed->SetMaximumLOD(lod);
}

int32_t Shader::GetGlobalMaximumLOD() { return Tincture::GetGlobalMaximumLOD(); }

bool Shader::IsBatchingDisabled(float lodFade) const
{
    const int32_t mode = m_Parsed != nullptr ? m_Parsed->GetBatchingMode() : 0;
    return mode == 1 || (mode == 2 && lodFade != 0.0f);
}

ShaderPropertySheet* Shader::MakeDefaultPropertiesCopy(MemoryLabel label) const
{
    if (m_Parsed == nullptr)
        return VEXEL_NEW(ShaderPropertySheet, kMemShader, label);
    return VEXEL_NEW(ShaderPropertySheet, kMemShader, label, m_Parsed->GetDefaultProperties());
}

// Built-in shaders ----------------------------------------------------------------------------------

Shader* Shader::GetDefault()
{
    if (s_ErrorShader == nullptr)
        s_ErrorShader = dynamic_pptr_cast<Shader>(GetBuiltinResourceManager().GetResource(kClassID, "Internal-ErrorShader.shader"));
    if (s_ErrorShader != nullptr && DefaultForm() == nullptr)
    {
        // Every shader constructed so far shares the null form; the first parsed error form is
        // the one they share from now on.
        s_ErrorShader->ParseIfNeeded();
        s_DefaultParsedForm.store(s_ErrorShader->m_Parsed, std::memory_order_release);
    }
    return s_ErrorShader;
}

Shader* Shader::GetClearShader()
{
    if (s_ClearShader == nullptr)
        s_ClearShader = dynamic_pptr_cast<Shader>(GetBuiltinResourceManager().GetResource(kClassID, "Internal-Clear.shader"));
    return s_ClearShader;
}

// The pending lists ---------------------------------------------------------------------------------

void Shader::QueueResetToDefault(Shader* shader) { s_PendingReset.push_back(shader != nullptr ? shader->GetInstanceID() : 0); }

void Shader::QueueSubShaderRecheck(Shader* shader) { s_PendingRecheck.push_back(shader != nullptr ? shader->GetInstanceID() : 0); }

void Shader::ProcessPendingChanges()
{
    if (s_PendingReset.empty() && s_PendingRecheck.empty())
        return;
    const std::string savedName = Tincture::GetCurrentShaderName();
    for (InstanceID id : s_PendingRecheck)
    {
        Shader* shader = InMemoryShader(id);
        if (shader == nullptr || shader->m_Parsed == nullptr || shader->m_Parsed == DefaultForm())
            continue;
        Tincture::SetCurrentShaderName(shader->m_ShaderName.c_str());
        shader->m_Parsed->RemoveUnsupportedSubShaders();
        if (shader->m_ShadowCasterPass != nullptr)
            shader->m_ShadowCasterPass = SearchShadowCasterPass(*shader->m_Parsed, shader->m_ShadowCasterPassIndex);
        if (shader->m_Parsed->GetSubShaderCount() == 0)
            s_PendingReset.push_back(id);
    }
    Tincture::SetCurrentShaderName(savedName);
    dynamic_array<InstanceID>(kMemShader).swap(s_PendingRecheck);
    for (InstanceID id : s_PendingReset)
    {
        Shader* shader = InMemoryShader(id);
        if (shader != nullptr && shader->m_Parsed != DefaultForm())
            shader->TakeDefaultParsedForm();
    }
    dynamic_array<InstanceID>(kMemShader).swap(s_PendingReset);
}

void Shader::ParseShadersWaitingForDevice()
{
    dynamic_array<Object*> shaders(kMemTempAlloc);
    Object::FindAllDerivedObjects(kClassID, shaders, true);
    for (Object* object : shaders)
        static_cast<Shader*>(object)->ParseIfNeeded();
}

void Shader::CleanupShaderModule()
{
    if (DefaultForm() != nullptr)
    {
        // No shader may keep the form that is going away.
        dynamic_array<Object*> shaders(kMemTempAlloc);
        Object::FindAllDerivedObjects(kClassID, shaders, false);
        for (Object* object : shaders)
        {
            Shader* shader = static_cast<Shader*>(object);
            if (shader->m_Parsed == DefaultForm())
            {
                shader->m_Parsed = nullptr;
                shader->m_ShadowCasterPass = nullptr;
                shader->m_ShadowCasterPassIndex = 0;
            }
        }
        Tincture::ParsedShader* form = DefaultForm();
        s_DefaultParsedForm.store(nullptr, std::memory_order_release);
        ForgetScriptMaterialPassOf(form);
        VEXEL_DELETE(form, kMemShader);
    }
    FreePendingLists(nullptr);
    Tincture::ClearCurrentShaderName();
    s_GlobalMaximumLODSet.store(false, std::memory_order_release);
}

void Shader::InstallShaderAssetServices()
{
    ShaderAssetServices services;
    services.findShaderForReference = &FindShaderForReference;
    services.getErrorShader = &GetErrorParsedForm;
    services.queueForRecheck = &Shader::QueueSubShaderRecheck;
    services.queueForErrorShader = &Shader::QueueResetToDefault;
    SetShaderAssetServices(services);
}
