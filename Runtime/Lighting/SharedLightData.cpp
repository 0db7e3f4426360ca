#include "Runtime/Lighting/SharedLightData.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Transform/Transform.h"

SharedLightData::SharedLightData(const SharedLightData& source, MemoryLabel label)
    : ThreadSharedObject(label), LightParameters(source), m_CommandBuffers(source.m_CommandBuffers)
{
}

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

void SharedLightData::SetDefaults()
{
    m_Shadows = ShadowSettings();
    m_RenderMode = kLightRenderModeAuto;
    m_Type = kLightPoint;
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_CotanHalfSpotAngle = 3.7320509f;
    m_InvCosHalfSpotAngle = 1.0352762f;
    m_Color = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    m_Lightmapping = 4;
    m_HasCookie = false;
    m_DrawHalo = false;
    m_CullingMask = 0xFFFFFFFFu;
    m_LinearColor = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

void SharedLightData::Validate()
{
    m_Type = std::clamp(m_Type, int32_t(kLightSpot), int32_t(kLightArea));
    // Exactly one of the bits 1, 2 and 4.
    const uint32_t bits = uint32_t(m_Lightmapping);
    if ((bits & 7u) == 0 || __builtin_popcount(bits) > 1)
        m_Lightmapping = 4;
    m_Range = std::max(m_Range, 0.0f);
    m_SpotAngle = std::max(std::min(m_SpotAngle, 179.0f), 1.0f);
    m_CookieSize = std::max(m_CookieSize, 0.0f);
    m_Shadows.m_Bias = std::clamp(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_NormalBias = std::clamp(m_Shadows.m_NormalBias, 0.0f, 3.0f);
    const float nearLimit = std::min(0.01f * m_Range, 0.1f);
    m_Shadows.m_NearPlane = m_Shadows.m_NearPlane < nearLimit ? nearLimit : std::min(m_Shadows.m_NearPlane, 10.0f);
}

void SharedLightData::Precalc()
{
    const Object* cookie = IDToPointer(m_Cookie);
    m_HasCookie = cookie != nullptr && cookie->IsDerivedFrom(kClassID_Texture);

    const ColorRGBA color = m_Color.Scaled(m_Intensity);
    m_LinearColor = GammaToLinearSpace(color);

    const float half = m_SpotAngle * 0.5f / 360.0f * 2.0f * 3.14159265358979f;
    m_CotanHalfSpotAngle = std::cos(half) / std::sin(half);
    m_InvCosHalfSpotAngle = 1.0f / std::cos(half);

    const Vector3f position = m_LightToWorld.GetPosition();
    const Vector3f forward = GetForward();
    const float factor = m_Range != 0.0f ? 25.0f / (m_Range * m_Range) : 0.0f;
    switch (m_Type)
    {
        case kLightSpot:
            m_GpuData.position = Vector4f(position, 1.0f);
            m_GpuData.spotDirection = Vector4f(forward, 0.0f);
            m_GpuData.spotAngle = m_SpotAngle;
            m_GpuData.attenuationFactor = factor;
            break;
        case kLightDirectional:
            m_GpuData.position = Vector4f(forward, 0.0f);
            m_GpuData.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
            m_GpuData.spotAngle = -1.0f;
            m_GpuData.attenuationFactor = 0.0f;
            break;
        case kLightPoint:
            m_GpuData.position = Vector4f(position, 1.0f);
            m_GpuData.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
            m_GpuData.spotAngle = -1.0f;
            m_GpuData.attenuationFactor = factor;
            break;
        case kLightArea: break;
        default:
            // Validate keeps the type in range; one set past it leaves the GPU values as they were.
            ErrorStringObject("Unsupported light type", m_InstanceID);
            return;
    }
    m_FinalColor = GetActiveColorSpace() == 1 ? m_LinearColor : color;
    m_GpuData.range = m_Range;
    m_GpuData.lightType = m_Type;
}

void SharedLightData::UpdateMatrices(const Transform& transform)
{
    m_LightToWorld = transform.GetLocalToWorldMatrixNoScale();
    m_WorldToLight = transform.GetWorldToLocalMatrixNoScale();
    m_WorldPosition = m_LightToWorld.GetPosition();
}

int32_t GetLightShadowResolution(const SharedLightData& light, int32_t qualityShadowResolution)
{
    return light.m_Shadows.m_Resolution == -1 ? qualityShadowResolution : light.m_Shadows.m_Resolution;
}
