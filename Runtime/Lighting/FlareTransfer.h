// The stored fields of Flare and its elements, shared by every transfer backend.
#pragma once
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Objects/Managers/StoredReference.h"

template<class TransferFunction>
void FlareElement::Transfer(TransferFunction& transfer)
{
    const TransferMetaFlags field(0x800);
    transfer.Transfer(m_ImageIndex, "m_ImageIndex", field);
    transfer.Transfer(m_Position, "m_Position", field);
    transfer.Transfer(m_Size, "m_Size", field);
    transfer.Transfer(m_Color, "m_Color", field);
    transfer.Transfer(m_UseLightColor, "m_UseLightColor");
    transfer.Transfer(m_Rotate, "m_Rotate");
    transfer.Transfer(m_Zoom, "m_Zoom");
    transfer.Transfer(m_Fade, "m_Fade");
}

template<class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferStoredReference<StoredTexture>(m_FlareTexture, "m_FlareTexture", transfer, TransferMetaFlags(0x800));
    transfer.Transfer(m_TextureLayout, "m_TextureLayout", TransferMetaFlags(0x800));
    transfer.Transfer(m_Elements, "m_Elements", TransferMetaFlags(0x800));
    transfer.Transfer(m_UseFog, "m_UseFog");
}
