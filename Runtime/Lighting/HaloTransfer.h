// The stored fields of Halo, shared by every transfer backend.
#pragma once
#include "Runtime/Lighting/Halo.h"

template<class TransferFunction>
void Halo::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Color, "m_Color", TransferMetaFlags(0x800));
    transfer.Transfer(m_Size, "m_Size", TransferMetaFlags(0x800));
}
