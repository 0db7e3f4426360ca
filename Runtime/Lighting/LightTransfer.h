// The stored fields of Light (version 6), shared by every transfer backend, with the repairs of
// older data that the type-tree reader makes.
#pragma once
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Mono/ScriptSerialization/ScriptSlotNativeTypes.h"
#include "Runtime/Objects/BaseClasses/SerializeTraits.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Managers/StoredReference.h"

template<>
struct SerializeTraits<ShadowSettings>
{
    static const char* GetTypeString(const void* = nullptr) { return "ShadowSettings"; }
    static constexpr bool kIsBasicType = false;
    template<class TransferFunction>
    static void Transfer(ShadowSettings& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Type, "m_Type", TransferMetaFlags(0x800));
        transfer.Transfer(data.m_Resolution, "m_Resolution");
        transfer.Transfer(data.m_Strength, "m_Strength");
        transfer.Transfer(data.m_Bias, "m_Bias");
        transfer.Transfer(data.m_NormalBias, "m_NormalBias");
        transfer.Transfer(data.m_NearPlane, "m_NearPlane");
    }
};


namespace light_transfer
{
    // The type-tree flag of the type, colour, range, spot angle, shadow type and halo switch.
    constexpr TransferMetaFlags kLightField = TransferMetaFlags(0x800);
    constexpr TransferMetaFlags kLightmappedField = TransferMetaFlags(0x800001);
}

template<class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    using namespace light_transfer;
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    if constexpr (TransferFunction::IsReading())
        UnshareLightData();
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        if (transfer.IsWritingBackIDs())
            UnshareLightData();

    SharedLightData& data = *m_LightData;
    transfer.Transfer(data.m_Type, "m_Type", kLightField);
    transfer.Transfer(data.m_Color, "m_Color", kLightField);
    transfer.Transfer(data.m_Intensity, "m_Intensity");
    transfer.Transfer(data.m_Range, "m_Range", kLightField);
    transfer.Transfer(data.m_SpotAngle, "m_SpotAngle", kLightField);
    transfer.Transfer(data.m_CookieSize, "m_CookieSize");
    transfer.Transfer(data.m_Shadows, "m_Shadows");
    TransferStoredReference<StoredTexture>(data.m_Cookie, "m_Cookie", transfer);
    transfer.Transfer(data.m_DrawHalo, "m_DrawHalo", kLightField);
    transfer.Transfer(data.m_ActuallyLightmapped, "m_ActuallyLightmapped", kLightmappedField);
    transfer.Align();
    TransferStoredReference<StoredFlare>(data.m_Flare, "m_Flare", transfer);
    transfer.Transfer(data.m_RenderMode, "m_RenderMode");
    ScriptLayerMaskBits cullingMask{data.m_CullingMask};
    transfer.Transfer(cullingMask, "m_CullingMask");
    if constexpr (TransferFunction::IsReading())
        data.m_CullingMask = cullingMask.m_Bits;
    transfer.Transfer(data.m_Lightmapping, "m_Lightmapping");
    transfer.Transfer(m_BounceIntensity, "m_BounceIntensity");

    if constexpr (TransferFunction::IsReading())
    {
        // Before version 3 the cookie's projection size followed the spot angle.
        if (transfer.IsVersionSmallerOrEqual(2))
            data.m_CookieSize = 2.0f * data.m_SpotAngle;
        // Data before version 6 holds half the intensity (in linear projects, in linear space).
        if (transfer.IsVersionSmallerOrEqual(5))
        {
            data.m_Intensity *= 2.0f;
            if (GetActiveColorSpace() == 1)
                data.m_Intensity = LinearToGammaSpace(data.m_Intensity);
        }
    }
}
