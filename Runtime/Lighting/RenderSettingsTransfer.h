// The stored fields of RenderSettings (version 6), shared by every transfer backend, with the
// repairs of older data that the type-tree reader makes.
#pragma once
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Managers/StoredReference.h"

struct StoredCubemap { static const char* TypeString() { return "PPtr<Cubemap>"; } };
struct StoredLight { static const char* TypeString() { return "PPtr<Light>"; } };

namespace render_settings_transfer
{
    // The type-tree flag of the fog fields, the skybox material and the two reflection cube maps.
    constexpr TransferMetaFlags kSettingsField = TransferMetaFlags(0x800);
}

template<class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    using namespace render_settings_transfer;
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_Fog, "m_Fog", kSettingsField);
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", kSettingsField);
    transfer.Transfer(m_FogMode, "m_FogMode", kSettingsField);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kSettingsField);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kSettingsField);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kSettingsField);
    transfer.Transfer(m_AmbientSkyColor, "m_AmbientSkyColor");
    transfer.Transfer(m_AmbientEquatorColor, "m_AmbientEquatorColor");
    transfer.Transfer(m_AmbientGroundColor, "m_AmbientGroundColor");
    transfer.Transfer(m_AmbientIntensity, "m_AmbientIntensity");
    transfer.Transfer(m_AmbientMode, "m_AmbientMode");
    transfer.Align();
    TransferStoredReference<StoredMaterial>(m_SkyboxMaterial, "m_SkyboxMaterial", transfer, kSettingsField);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    TransferStoredReference<StoredTexture2D>(m_HaloTexture, "m_HaloTexture", transfer);
    TransferStoredReference<StoredTexture2D>(m_SpotCookie, "m_SpotCookie", transfer);
    transfer.Transfer(m_DefaultReflectionMode, "m_DefaultReflectionMode");
    transfer.Transfer(m_DefaultReflectionResolution, "m_DefaultReflectionResolution");
    transfer.Transfer(m_ReflectionBounces, "m_ReflectionBounces");
    transfer.Transfer(m_ReflectionIntensity, "m_ReflectionIntensity");
    TransferStoredReference<StoredCubemap>(m_CustomReflection, "m_CustomReflection", transfer, kSettingsField);
    transfer.Transfer(m_AmbientProbe, "m_AmbientProbe");
    TransferStoredReference<StoredCubemap>(m_GeneratedSkyboxReflection, "m_GeneratedSkyboxReflection", transfer, kSettingsField);
    TransferStoredReference<StoredLight>(m_Sun, "m_Sun", transfer);

    if constexpr (TransferFunction::IsReading())
    {
        // Version 1 held one ambient colour.
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            ColorRGBA ambient = m_AmbientSkyColor;
            transfer.Transfer(ambient, "m_AmbientLight");
            m_AmbientSkyColor = m_AmbientEquatorColor = m_AmbientGroundColor = ambient;
            m_AmbientMode = kAmbientFlat;
        }
        if (transfer.IsVersionSmallerOrEqual(4) && m_AmbientMode == kAmbientFlat)
            m_AmbientSkyColor = m_AmbientEquatorColor;
        // Before version 6 the intensities were stored in linear space.
        if (transfer.IsVersionSmallerOrEqual(5))
        {
            if (m_AmbientMode != kAmbientGradient && GetActiveColorSpace() == 1)
                m_AmbientIntensity = LinearToGammaSpace(m_AmbientIntensity);
            m_ReflectionIntensity = LinearToGammaSpace(m_ReflectionIntensity);
        }
    }
}
