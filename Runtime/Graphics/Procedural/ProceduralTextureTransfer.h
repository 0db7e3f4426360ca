// The serialized form of ProceduralTexture, after the texture base's fields.
#pragma once
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Objects/Managers/StoredReference.h"

struct StoredProceduralMaterialReference { static const char* TypeString() { return "PPtr<ProceduralMaterial>"; } };

template<class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferStoredReference<StoredProceduralMaterialReference>(m_SubstanceMaterial, "m_SubstanceMaterial", transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        if (m_Output.outputFormat < 0 || m_Output.outputFormat > 3)
            m_Output.outputFormat = 0;
        return;
    }
    transfer.Transfer(m_Output.outputUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Output.outputType, "Type");
    transfer.Transfer(m_Output.alphaSource, "AlphaSource");
    transfer.Transfer(m_Output.alphaSourceUID, "m_AlphaSourceUID");
    transfer.Transfer(m_Output.alphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    transfer.Transfer(m_Output.alphaSourceIsInverted, "m_AlphaSourceIsInverted");
    transfer.Align();
    transfer.Transfer(m_Output.mipmapCount, "m_Mipmaps");
    transfer.Transfer(m_Output.outputFormat, "Format");
    if constexpr (TransferFunction::IsReading())
        if (m_Output.outputFormat < 0 || m_Output.outputFormat > 3)
            m_Output.outputFormat = 0;
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
}
