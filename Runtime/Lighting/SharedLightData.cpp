#include "Runtime/Lighting/SharedLightData.h"

LightBakeState SharedLightData::GetBakeState() const
{
    if (m_Type == kLightArea)
        return kLightBakeExcluded;
    if (!m_ActuallyLightmapped)
        return kLightBakeRealtime;
    return m_Lightmapping == 1 ? kLightBakeBaked : kLightBakeExcluded;
}

float SharedLightData::GetBaseImportance() const
{
    return m_Intensity * (0.3f * m_Color.r + 0.59f * m_Color.g + 0.11f * m_Color.b);
}

int32_t GetLightShadowResolution(const SharedLightData& light, int32_t qualityShadowResolution)
{
    return light.m_Shadows.m_Resolution == -1 ? qualityShadowResolution : light.m_Shadows.m_Resolution;
}
