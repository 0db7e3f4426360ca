// The stored fields of LightmapSettings (version 6), shared by every transfer backend, with the
// repairs of older data: before version 4 every lightmaps mode reads as combined directional, and
// before version 2 the GI settings had baked lightmaps only.
#pragma once
#include "Runtime/Lighting/EnlightenSceneMappingTransfer.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Objects/Managers/StoredReference.h"

struct StoredLightProbes { static const char* TypeString() { return "PPtr<LightProbes>"; } };

template<class TransferFunction>
void LightmapData::Transfer(TransferFunction& transfer)
{
    TransferStoredReference<StoredTexture2D>(m_Lightmap, "m_Lightmap", transfer);
    TransferStoredReference<StoredTexture2D>(m_IndirectLightmap, "m_IndirectLightmap", transfer);
}

template<class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_EnlightenSceneMapping, "m_EnlightenSceneMapping");
    TransferStoredReference<StoredLightProbes>(m_LightProbes, "m_LightProbes", transfer);
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Align();
    transfer.Transfer(m_GISettings, "m_GISettings");
    transfer.Transfer(m_RuntimeCPUUsage, "m_RuntimeCPUUsage");

    if constexpr (TransferFunction::IsReading())
    {
        if (transfer.IsVersionSmallerOrEqual(3))
            m_LightmapsMode = kCombinedDirectional;
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            m_GISettings.m_EnableBakedLightmaps = true;
            m_GISettings.m_EnableRealtimeLightmaps = false;
        }
    }
}
