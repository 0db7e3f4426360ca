// The serialized fields of QualitySettings (class version 5) and of one level (version 2), with the
// older stored forms the type-tree reader meets: manager version 4 with a default level per
// platform, version 3 and older with the six built-in levels as named fields, and level version 1
// with one vertical-sync flag.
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
    if constexpr (TransferFunction::IsReading())
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            bool syncToVBL = vSyncCount != 0;
            transfer.Transfer(syncToVBL, "syncToVBL");
            vSyncCount = syncToVBL ? 1 : 0;
        }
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
    bool levelsRead = false;
    if constexpr (TransferFunction::IsReading())
        if (transfer.IsVersionSmallerOrEqual(3))
        {
            // Each named level is read over its built-in values; the six replace the list.
            Levels levels;
            for (int i = 0; i < kBuiltinQualityLevelCount; ++i)
            {
                QualitySetting level = GetBuiltinQualitySetting(i);
                const EngineString name = level.name;
                transfer.Transfer(level, name.c_str());
                if (transfer.IsVersionSmallerOrEqual(2))
                    level.shadowProjection = 0;
                levels.push_back(level);
            }
            m_QualitySettings.swap(levels);
            levelsRead = true;
        }
    if (!levelsRead)
        transfer.Transfer(m_QualitySettings, "m_QualitySettings", kLevelField);
    if constexpr (TransferFunction::IsReading())
        if (transfer.IsVersionSmallerOrEqual(4))
        {
            // One default level per platform: this one is a mobile player.
            int32_t standalone = kQualityGood, webPlayer = kQualityGood, mobile = kQualitySimple, editor = m_CurrentQuality;
            transfer.Transfer(standalone, "m_DefaultStandaloneQuality");
            transfer.Transfer(webPlayer, "m_DefaultWebPlayerQuality");
            transfer.Transfer(mobile, "m_DefaultMobileQuality");
            transfer.Transfer(editor, "m_EditorQuality");
            m_CurrentQuality = mobile;
            if (m_QualitySettings.size() == size_t(kBuiltinQualityLevelCount))
                for (int i = 0; i < kBuiltinQualityLevelCount; ++i)
                    m_QualitySettings[size_t(i)].name = GetBuiltinQualitySetting(i).name;
        }
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}
