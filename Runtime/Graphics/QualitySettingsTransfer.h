// The serialized fields of QualitySettings (class version 5) and of one level (version 2).
#pragma once
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Objects/Transform/TransformTransfer.h"

namespace quality_transfer
{
    // The type-tree flag every level field and the two manager fields carry.
    constexpr TransferMetaFlags kLevelField = 0x800;
}

template<class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    using quality_transfer::kLevelField;
    transfer.SetVersion(kVersion);
    transfer.Transfer(name, "name", kLevelField);
    transfer.Transfer(pixelLightCount, "pixelLightCount", kLevelField);
    transfer.Transfer(shadows, "shadows", kLevelField);
    transfer.Transfer(shadowResolution, "shadowResolution", kLevelField);
    transfer.Transfer(shadowProjection, "shadowProjection", kLevelField);
    transfer.Transfer(shadowCascades, "shadowCascades", kLevelField);
    transfer.Transfer(shadowDistance, "shadowDistance", kLevelField);
    transfer.Transfer(shadowNearPlaneOffset, "shadowNearPlaneOffset", kLevelField);
    transfer.Transfer(shadowCascade2Split, "shadowCascade2Split", kLevelField);
    transfer.Transfer(shadowCascade4Split, "shadowCascade4Split", kLevelField);
    transfer.Transfer(blendWeights, "blendWeights", kLevelField);
    transfer.Transfer(textureQuality, "textureQuality", kLevelField);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kLevelField);
    transfer.Transfer(antiAliasing, "antiAliasing", kLevelField);
    transfer.Transfer(softParticles, "softParticles", kLevelField);
    transfer.Transfer(softVegetation, "softVegetation", kLevelField | kTransferMetaHidden);
    transfer.Transfer(realtimeReflectionProbes, "realtimeReflectionProbes", kLevelField);
    transfer.Transfer(billboardsFaceCameraPosition, "billboardsFaceCameraPosition", kLevelField | kTransferMetaAlignBytes);
    transfer.Transfer(vSyncCount, "vSyncCount", kLevelField);
    transfer.Transfer(lodBias, "lodBias", kLevelField);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kLevelField);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kLevelField);
    transfer.Transfer(asyncUploadTimeSlice, "asyncUploadTimeSlice", kLevelField);
    transfer.Transfer(asyncUploadBufferSize, "asyncUploadBufferSize", kLevelField);
}

template<class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    using quality_transfer::kLevelField;
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kLevelField);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", kLevelField);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}
