// The stored fields of LensFlare, shared by every transfer backend.
#pragma once
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Lighting/LensFlare.h"
#include "Runtime/Mono/ScriptSerialization/ScriptSlotNativeTypes.h"
#include "Runtime/Objects/Managers/StoredReference.h"

template<class TransferFunction>
void LensFlare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferStoredReference<StoredFlare>(m_Flare, "m_Flare", transfer, TransferMetaFlags(0x800));
    transfer.Transfer(m_Color, "m_Color", TransferMetaFlags(0x800));
    transfer.Transfer(m_Brightness, "m_Brightness");
    transfer.Transfer(m_FadeSpeed, "m_FadeSpeed");
    ScriptLayerMaskBits ignoreLayers{m_IgnoreLayers};
    transfer.Transfer(ignoreLayers, "m_IgnoreLayers");
    if constexpr (TransferFunction::IsReading())
        m_IgnoreLayers = ignoreLayers.m_Bits;
    transfer.Transfer(m_Directional, "m_Directional");
}
