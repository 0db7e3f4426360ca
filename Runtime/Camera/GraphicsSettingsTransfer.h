// The serialized fields of GraphicsSettings (class version 5), shared by every transfer backend.
#pragma once
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Objects/Managers/StoredReference.h"

struct StoredShader { static const char* TypeString() { return "PPtr<Shader>"; } };
struct StoredShaderVariantCollection { static const char* TypeString() { return "PPtr<ShaderVariantCollection>"; } };

template<class TransferFunction>
void BuiltinShaderSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Mode, "m_Mode");
    TransferStoredReference<StoredShader>(m_Shader, "m_Shader", transfer);
}

template<class TransferFunction>
void PlatformShaderSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(useScreenSpaceShadows, "useScreenSpaceShadows", kTransferMetaAlignBytes);
}

template<class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_Deferred, "m_Deferred");
    transfer.Transfer(m_DeferredReflections, "m_DeferredReflections");
    transfer.Transfer(m_LegacyDeferred, "m_LegacyDeferred");
    TransferStoredReferenceArray<StoredShader>(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders", transfer);
    TransferStoredReferenceArray<StoredShaderVariantCollection>(m_PreloadedShaders, "m_PreloadedShaders", transfer);
    transfer.Transfer(m_ShaderSettings, "m_ShaderSettings");
}
