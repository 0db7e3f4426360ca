#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include <cmath>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Vexel::Material(label, mode) {}
ProceduralMaterial::~ProceduralMaterial() = default;

void ProceduralMaterial::CleanupBeforeDelete()
{
    Super::CleanupBeforeDelete();
    ReleaseLinkedData();
    if (SubstanceSystem* system = GetSubstanceSystem())
        if (m_Data.Has(kProceduralAnimated))
            system->RemoveAnimated(GetInstanceID());
}

void ProceduralMaterial::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    m_Data.instanceID = GetInstanceID();
    BindOutputs();
    ResolveAlphaSources();
    const int32_t behavior = m_Data.m_LoadingBehavior;
    const bool queuedAtLoad = behavior != kProceduralOnDemand && behavior != kProceduralBakedEditable &&
                              behavior != kProceduralBakeAndDiscard && behavior != kProceduralOnDemandCached;
    SubstanceSystem* system = GetSubstanceSystem();
    if (queuedAtLoad && !m_Data.Has(kProceduralBroken))
    {
        m_PendingGenerations = 1;
        if (system != nullptr)
            system->QueueSubstance(*this, false);
    }
    if (system != nullptr)
        system->AddAnimated(*this);
}

void ProceduralMaterial::BindOutputs()
{
    if (m_Textures.empty())
    {
        m_Data.Set(kProceduralBroken);
        return;
    }
    // No package class is built, so a package reference never resolves: only behaviour 3 goes on.
    m_SubstancePackage = 0;
    if (m_Data.m_LoadingBehavior != kProceduralBakeAndDiscard)
    {
        m_Data.Set(kProceduralBroken);
        return;
    }
    size_t image = 0;
    for (SubstanceInput& input : m_Data.m_Inputs)
    {
        if (input.internalType != kSubstanceInternalImage)
            continue;
        Object* texture = IDToPointer(input.value.texture.GetInstanceID());
        if (texture == nullptr)
            input.value.texture = PPtr<Texture2D>();
        if (m_Data.inputImages.size() <= image)
            m_Data.inputImages.resize(image + 1);
        m_Data.inputImages[image++].texture = texture != nullptr ? texture->GetInstanceID() : 0;
    }
    m_Data.outputs.resize(m_Textures.size());
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* texture = dynamic_pptr_cast<ProceduralTexture>(IDToPointer(m_Textures[i]));
        if (texture == nullptr)
        {
            m_Textures[i] = 0;
            m_Data.outputs[i] = ProceduralOutputDesc();
            m_Data.Set(kProceduralBroken);
            return;
        }
        m_Data.outputs[i] = texture->GetOutputDesc();
        m_Data.outputs[i].textureID = texture->GetInstanceID();
        texture->SetMaterial(this);
    }
}

void ProceduralMaterial::ResolveAlphaSources()
{
    for (ProceduralOutputDesc& output : m_Data.outputs)
    {
        if (output.alphaSource == 0 || (output.alphaSourceUID >> 32) != 0)
            continue;
        for (const ProceduralOutputDesc& source : m_Data.outputs)
        {
            if (source.outputType == output.alphaSource)
            {
                output.alphaSourceUID = (source.outputUID & 0xFFFFFFFF00000000ull) | (output.alphaSourceUID & 0xFFFFFFFFull);
                break;
            }
        }
    }
}

void ProceduralMaterial::MarkAllDirty()
{
    for (SubstanceInput& input : m_Data.m_Inputs)
        input.flags |= kSubstanceInputDirty;
    m_Data.Set(kProceduralAllOutputsDirty);
}

void ProceduralMaterial::ReleaseLinkedData()
{
    m_Data.SetLinkedData(nullptr);
    MarkAllDirty();
}

ProceduralMaterial* ProceduralMaterial::CreateObject(int afterLoadMode, MemoryLabel label)
{
    auto* material = static_cast<ProceduralMaterial*>(Object::Produce(kClassID, 0, label, kRegisterLocking));
    if (material == nullptr)
        return nullptr;
    material->SetDefaultValues();
    material->AwakeAfterLoad(afterLoadMode);
    return material;
}

ProceduralMaterial* ProceduralMaterial::Clone() const
{
    // Without outputs yet, the new material's after-load step marks it Broken and queues nothing;
    // the flags copied below replace that.
    ProceduralMaterial* clone = CreateObject(4, kMemBaseObject);
    if (clone == nullptr)
        return nullptr;
    clone->m_SubstancePackage = m_SubstancePackage;
    clone->m_Data.m_PrototypeName = m_Data.m_PrototypeName;
    clone->m_Width = m_Width;
    clone->m_Height = m_Height;
    clone->m_GenerateMipmaps = m_GenerateMipmaps;
    clone->m_Textures = m_Textures;
    clone->m_AnimationUpdateRate = m_AnimationUpdateRate;
    clone->m_Data.m_Inputs = m_Data.m_Inputs;
    clone->m_Data.m_Flags = (m_Data.m_Flags & ~uint32_t(kProceduralClonePending | kProceduralSizeAndSeedAsHints |
                                                         kProceduralKeepLinkedDataInPackage)) |
                            kProceduralClonePending | kProceduralKeepLinkedDataInPackage;
    clone->m_Data.m_LoadingBehavior = m_Data.m_LoadingBehavior;
    clone->m_Data.m_Hash = m_Data.m_Hash;
    // The clone shares the source's outputs until its first rebuild.
    if (!m_Data.Has(kProceduralFrozen))
        clone->BindOutputs();
    return clone;
}

void ProceduralMaterial::FinishClone()
{
    m_Data.Clear(kProceduralClonePending);
    if (IsWorldPlaying && m_Data.m_LoadingBehavior == kProceduralBakeAndDiscard)
        return;
    for (InstanceID& id : m_Textures)
    {
        ProceduralTexture* source = dynamic_pptr_cast<ProceduralTexture>(IDToPointer(id));
        ProceduralTexture* clone = source != nullptr ? ProceduralTexture::CloneForMaterial(*source, *this) : nullptr;
        id = clone != nullptr ? clone->GetInstanceID() : 0;
    }
    MarkAllDirty();
    BindOutputs();
    if (m_Data.IsOnDemand())
        m_Data.Set(kProceduralGenerationRequested);
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr || !system->QueueLink(*this))
        ++m_PendingGenerations;
}

void ProceduralMaterial::ReloadAll(bool unload, bool reload)
{
    dynamic_array<InstanceID> ids(kMemTempAlloc);
    Object::FindAllDerivedObjectIDs(kClassID, ids, true);
    // Waiting for the generation system to go idle, before and after, has nothing to wait for:
    // nothing creates that system (GetSubstanceSystem).
    for (InstanceID id : ids)
    {
        ProceduralMaterial* material = dynamic_pptr_cast<ProceduralMaterial>(IDToPointer(id));
        if (material == nullptr)
            continue;
        bool regenerate = reload;
        if (unload)
        {
            for (InstanceID textureID : material->m_Textures)
            {
                ProceduralTexture* texture = dynamic_pptr_cast<ProceduralTexture>(IDToPointer(textureID));
                if (texture == nullptr)
                    continue;
                const uint32_t state = texture->GetOutputDesc().textureState;
                if (state == ProceduralTexture::kStateBaked || state == ProceduralTexture::kStateGenerated)
                {
                    texture->ResetUploadedRecord();
                    texture->UnloadFromDevice();
                }
                else
                    regenerate = false;
            }
        }
        material->m_Data.Set(kProceduralReloaded);
        if (!regenerate)
            continue;
        if (material->m_Data.m_LoadingBehavior == kProceduralBakeAndDiscard)
        {
            for (InstanceID textureID : material->m_Textures)
                if (ProceduralTexture* texture = dynamic_pptr_cast<ProceduralTexture>(IDToPointer(textureID)))
                    texture->ReloadDeviceCopy();
        }
        else
        {
            material->MarkAllDirty();
            material->RebuildTextures();
        }
    }
}

void ProceduralMaterial::RebuildTextures()
{
    if (m_Data.Has(kProceduralClonePending))
    {
        FinishClone();
        return;
    }
    if (IsWorldPlaying && m_Data.m_LoadingBehavior == kProceduralBakeAndDiscard)
        return;
    ++m_PendingGenerations;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueSubstance(*this, false);
}

void ProceduralMaterial::UpdateAnimation(float time)
{
    if (m_AnimationUpdateRate < 1)
        return;
    if (time < m_LastAnimationTime || time > m_LastAnimationTime + float(m_AnimationUpdateRate) / 1000.0f)
    {
        m_LastAnimationTime = time;
        const float scalars[4] = {time, 0, 0, 0};
        SetInputValue("$time", scalars);
        RebuildTextures();
    }
}

void ProceduralMaterial::CheckNotFrozen(const char* operation) const
{
    if (m_Data.Has(kProceduralFrozen))
        ScriptingRaiseInvalidOperationException(
            "ProceduralMaterial %s has been frozen with FreezeAndReleaseSourceData() and %s() cannot be used anymore.", GetName(), operation);
}

void ProceduralMaterial::ApplySnapshot(const ProceduralMaterialData& snapshot)
{
    const std::vector<SubstanceInput> kept = m_Data.m_Inputs;
    m_Data = snapshot;
    for (size_t i = 0; i < kept.size() && i < m_Data.m_Inputs.size(); ++i)
        m_Data.m_Inputs[i].value = kept[i].value;
    for (ProceduralOutputDesc& output : m_Data.outputs)
    {
        if (ProceduralTexture* texture = dynamic_pptr_cast<ProceduralTexture>(IDToPointer(output.textureID)))
        {
            texture->TakeDescriptor(output);
            output.hasContent = texture->GetOutputDesc().hasContent;
        }
    }
}

SubstanceInput* ProceduralMaterial::FindInput(const char* name)
{
    for (SubstanceInput& input : m_Data.m_Inputs)
        if (input.name == name)
            return &input;
    for (SubstanceInput& input : m_Data.m_Inputs)
        if (input.label == name)
            return &input;
    return nullptr;
}

bool ProceduralMaterial::CanSetInputs() const
{
    if (!IsWorldPlaying || m_Data.m_LoadingBehavior != kProceduralBakeAndDiscard)
        return true;
    WarningStringObject(FormatString("ProceduralMaterial %s is in 'BakeAndDiscard' mode and its inputs cannot be set.", EscapeForLog(GetName()).c_str()).c_str(),
                        GetInstanceID());
    return false;
}

void ProceduralMaterial::SetInputValue(const char* name, const float scalars[4])
{
    if (!CanSetInputs())
        return;
    SubstanceInput* input = FindInput(name);
    if (input == nullptr || m_Data.Has(kProceduralBroken))
        return;
    SubstanceValue value;
    std::memcpy(value.scalar, scalars, sizeof(value.scalar));
    ApplyInputValue(input, value);
}

namespace
{
// The integer part (toward zero) of value + 0.5, kept within the integer parts of the range.
float RoundIntegerInput(float value, bool clamp, float minimum, float maximum)
{
    int32_t k = int32_t(value + 0.5f);
    if (clamp)
    {
        if (k < int32_t(minimum))
            k = int32_t(minimum);
        else if (k > int32_t(maximum))
            k = int32_t(maximum);
    }
    return float(k);
}
}

void ProceduralMaterial::ApplyInputValue(SubstanceInput* input, SubstanceValue& value)
{
    if (input == nullptr)
        return;
    const int32_t components = GetSubstanceInputComponentCount(input->internalType);
    if (input->type == kSubstanceInputTypeEnum && !input->enumValues.empty())
    {
        const int32_t chosen = int32_t(value.scalar[0]);
        bool listed = false;
        for (const SubstanceEnumItem& item : input->enumValues)
            listed = listed || item.value == chosen;
        if (!listed)
            value.scalar[0] = float(input->enumValues.front().value);
    }
    else if (IsSubstanceIntegerInput(input->internalType))
    {
        const bool clamp = (input->flags & kSubstanceInputClamp) != 0;
        for (int32_t i = 0; i < components; ++i)
            value.scalar[i] = RoundIntegerInput(value.scalar[i], clamp, input->minimum, input->maximum);
    }
    else if ((input->flags & kSubstanceInputClamp) != 0)
    {
        for (int32_t i = 0; i < components; ++i)
        {
            if (value.scalar[i] < input->minimum)
                value.scalar[i] = input->minimum;
            else if (value.scalar[i] > input->maximum)
                value.scalar[i] = input->maximum;
        }
    }

    bool changed = false;
    if (input->type == kSubstanceInputTypeImage)
    {
        input->value.texture = value.texture;
        changed = true;
    }
    else if (components > 0 && std::memcmp(input->value.scalar, value.scalar, sizeof(float) * size_t(components)) != 0)
    {
        std::memcpy(input->value.scalar, value.scalar, sizeof(float) * size_t(components));
        changed = true;
    }
    if (changed)
    {
        input->flags |= kSubstanceInputChanged;
        if (m_Data.IsCached())
        {
            m_Data.Set(kProceduralInputsChangedSinceCache);
            MarkAllDirty();
        }
    }
    if (m_Data.Has(kProceduralSizeAndSeedAsHints) && (input->name == "$outputsize" || input->name == "$randomseed"))
    {
        // Relinked without the hints; the package data goes with the linked state, since no
        // package class is built that could give it back.
        m_Data.Clear(kProceduralSizeAndSeedAsHints);
        ReleaseLinkedData();
        if (!m_Data.IsOnDemand())
            if (SubstanceSystem* system = GetSubstanceSystem())
                system->QueueLink(*this);
    }
}
