#include "Runtime/Camera/QualitySettingsBindings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"

namespace QualitySettingsBindings
{
    int32_t GetQualityLevel()
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        return quality != nullptr ? quality->GetCurrentIndex() : 0;
    }

    int32_t GetPixelLightCount()
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        return quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
    }

    void SetPixelLightCount(int32_t value)
    {
        if (QualitySettings* quality = GetQualitySettingsPtr())
            quality->SetPixelLightCount(value);
    }

    float GetShadowDistance()
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        return quality != nullptr ? quality->GetShadowDistance() : 0.0f;
    }

    void SetShadowDistance(float value)
    {
        if (QualitySettings* quality = GetQualitySettingsPtr())
            quality->SetShadowDistance(value);
    }

    void SetVSyncCount(int32_t value)
    {
        if (QualitySettings* quality = GetQualitySettingsPtr())
            quality->SetVSyncCount(value);
    }

    int32_t GetActiveColorSpace()
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr ? settings->GetActiveColorSpace() : -1;
    }
}
