// The stored fields of Projector (version 2), shared by every transfer backend; older data's
// "m_IsOrthoGraphic" and "m_OrthoGraphicSize" are read through the field renames.
#pragma once
#include "Runtime/Camera/Projector.h"
#include "Runtime/Mono/ScriptSerialization/ScriptSlotNativeTypes.h"
#include "Runtime/Objects/Managers/StoredReference.h"

template<class TransferFunction>
void Projector::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    const TransferMetaFlags field(0x800);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane", field);
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane", field);
    transfer.Transfer(m_FieldOfView, "m_FieldOfView", field);
    transfer.Transfer(m_AspectRatio, "m_AspectRatio");
    transfer.Transfer(m_Orthographic, "m_Orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
    TransferStoredReference<StoredMaterial>(m_Material, "m_Material", transfer, field);
    ScriptLayerMaskBits ignoreLayers{m_IgnoreLayers};
    transfer.Transfer(ignoreLayers, "m_IgnoreLayers");
    if constexpr (TransferFunction::IsReading())
        m_IgnoreLayers = ignoreLayers.m_Bits;
}
