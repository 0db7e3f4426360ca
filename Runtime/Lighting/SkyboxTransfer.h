// The stored fields of Skybox (version 1), shared by every transfer backend.
#pragma once
#include "Runtime/Lighting/Skybox.h"
#include "Runtime/Objects/Managers/StoredReference.h"

template<class TransferFunction>
void Skybox::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    TransferStoredReference<StoredMaterial>(m_CustomSkybox, "m_CustomSkybox", transfer, TransferMetaFlags(0x800));
}
