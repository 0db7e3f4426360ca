#include "Runtime/Graphics/Procedural/ProceduralMaterialData.h"
#include <cstring>
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"

ProceduralMaterialData::ProceduralMaterialData(const ProceduralMaterialData& other) { *this = other; }

ProceduralMaterialData& ProceduralMaterialData::operator=(const ProceduralMaterialData& other)
{
    if (this == &other)
        return *this;
    SetLinkedData(other.linkedData);
    instanceID = other.instanceID;
    m_PrototypeName = other.m_PrototypeName;
    m_Flags = other.m_Flags;
    m_Inputs = other.m_Inputs;
    inputImages = other.inputImages;
    outputs = other.outputs;
    m_Hash = other.m_Hash;
    m_LoadingBehavior = other.m_LoadingBehavior;
    return *this;
}

ProceduralMaterialData::~ProceduralMaterialData() { SetLinkedData(nullptr); }

void ProceduralMaterialData::SetLinkedData(SubstanceLinkedData* data)
{
    if (data != nullptr)
        data->AddReference();
    if (linkedData != nullptr)
        linkedData->Release();
    linkedData = data;
}

bool ProceduralMaterialData::IsHinted(const SubstanceInput& input) const
{
    return Has(kProceduralSizeAndSeedAsHints) && (input.name == "$outputsize" || input.name == "$randomseed");
}

void ProceduralMaterialData::TakeSnapshot(const ProceduralMaterial& material)
{
    *this = material.GetData();
    const dynamic_array<InstanceID>& textures = material.GetTextureIDs();
    for (ProceduralOutputDesc& output : outputs)
    {
        output.hasContent = false;
        for (InstanceID texture : textures)
            if (texture == output.textureID && dynamic_pptr_cast<ProceduralTexture>(IDToPointer(texture)) != nullptr)
                output.hasContent = true;
    }
}

int32_t GetProceduralTextureFormat(int32_t outputFormat)
{
    switch (outputFormat)
    {
        case 0: return 33;
        case 2: return 32;
        default: return 4;
    }
}
