// The serialized form of ProceduralMaterial after the material's fields. Readers take the loading
// behaviour from flags bit 0 of older data, clear bits 0 and 17 and mark all outputs dirty; stored
// data of node version 2 or lower holds one "m_MaximumSize" for width and height.
#pragma once
#include "Runtime/Graphics/Materials/MaterialTransfer.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Objects/Managers/StoredReference.h"
#include "Runtime/Objects/Misc/StoredHash128.h"

struct StoredProceduralTextureReference { static const char* TypeString() { return "PPtr<ProceduralTexture>"; } };
struct StoredSubstanceArchiveReference { static const char* TypeString() { return "PPtr<SubstanceArchive>"; } };

template<class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        TransferStoredReferenceArray<StoredProceduralTextureReference>(m_Textures, "m_Textures", transfer);
        TransferStoredReference<StoredSubstanceArchiveReference>(m_SubstancePackage, "m_SubstancePackage", transfer);
        transfer.Transfer(m_Data.m_Inputs, "m_Inputs");
    }
    else
    {
        if constexpr (requires { transfer.IsVersionSmallerOrEqual(2); })
        {
            if (TransferFunction::IsReading() && transfer.IsVersionSmallerOrEqual(2))
            {
                int32_t maximumSize = m_Width;
                transfer.Transfer(maximumSize, "m_MaximumSize");
                m_Width = m_Height = maximumSize;
            }
            else
            {
                transfer.Transfer(m_Width, "m_Width");
                transfer.Transfer(m_Height, "m_Height");
            }
        }
        else
        {
            transfer.Transfer(m_Width, "m_Width");
            transfer.Transfer(m_Height, "m_Height");
        }
        if constexpr (TransferFunction::IsReading())
            m_GenerateMipmaps = true;  // what data without the field means
        transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
        transfer.Align();
        TransferStoredReferenceArray<StoredProceduralTextureReference>(m_Textures, "m_Textures", transfer);
        transfer.Transfer(m_Data.m_Flags, "m_Flags");
        if constexpr (TransferFunction::IsReading())
        {
            m_Data.m_LoadingBehavior = int32_t(m_Data.m_Flags & kProceduralLegacyGenerateAtLoad);
            m_Data.m_Flags = (m_Data.m_Flags & ~uint32_t(kProceduralLegacyGenerateAtLoad | kProceduralInputsChangedSinceCache)) |
                             kProceduralAllOutputsDirty;
        }
        else
            m_Data.Clear(kProceduralInputsChangedSinceCache);
        transfer.Transfer(m_Data.m_LoadingBehavior, "m_LoadingBehavior");
        TransferStoredReference<StoredSubstanceArchiveReference>(m_SubstancePackage, "m_SubstancePackage", transfer);
        transfer.Transfer(m_Data.m_Inputs, "m_Inputs");
        transfer.Transfer(m_Data.m_PrototypeName, "m_PrototypeName");
    }
    if (m_Data.m_PrototypeName.empty())
        m_Data.m_PrototypeName = GetName();
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
        StoredHash128 hash;
        static_cast<Hash128&>(hash) = m_Data.m_Hash;
        transfer.Transfer(hash, "m_Hash");
        if constexpr (TransferFunction::IsReading())
            m_Data.m_Hash = hash;
    }
}
