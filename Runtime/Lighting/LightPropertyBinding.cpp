#include "Runtime/Lighting/LightPropertyBinding.h"
#include <cstring>
#include "Runtime/Foundation/Hash/CRC32.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"

namespace
{
    const char* const kLightAttributeNames[LightPropertyBinding::kAttributeCount] = {
        "m_Color.r", "m_Color.g", "m_Color.b", "m_Color.a", "m_CookieSize", "m_DrawHalo", "m_Intensity", "m_Range",
        "m_Shadows.m_Strength", "m_Shadows.m_Bias", "m_Shadows.m_NormalBias", "m_SpotAngle"};

    uint32_t AttributeHash(const char* name, size_t length) { return CRC32Finalize(CRC32Update(CRC32Init(), name, length)); }

    LightPropertyBinding* s_LightBinding = nullptr;  // main thread only

    Light* BoundLight(const BoundValue& bound) { return dynamic_pptr_cast<Light>(bound.targetObject); }
}

LightPropertyBinding::LightPropertyBinding()
{
    for (int32_t i = 0; i < kAttributeCount; ++i)
        m_Hashes[i] = AttributeHash(kLightAttributeNames[i], std::strlen(kLightAttributeNames[i]));
}

int32_t LightPropertyBinding::FindAttribute(uint32_t hash) const
{
    for (int32_t i = 0; i < kAttributeCount; ++i)
        if (m_Hashes[i] == hash)
            return i;
    return -1;
}

float LightPropertyBinding::GetFloatValue(const BoundValue& bound) const
{
    const Light* light = BoundLight(bound);
    if (light == nullptr)
        return 0.0f;
    const SharedLightData& data = light->GetLightData();
    switch (FindAttribute(uint32_t(bound.target)))
    {
        case kColorR: return data.m_Color.r;
        case kColorG: return data.m_Color.g;
        case kColorB: return data.m_Color.b;
        case kColorA: return data.m_Color.a;
        case kCookieSize: return data.m_CookieSize;
        case kDrawHalo: return data.m_DrawHalo ? 1.0f : 0.0f;
        case kIntensity: return data.m_Intensity;
        case kRange: return data.m_Range;
        case kShadowStrength: return data.m_Shadows.m_Strength;
        case kShadowBias: return data.m_Shadows.m_Bias;
        case kShadowNormalBias: return data.m_Shadows.m_NormalBias;
        case kSpotAngle: return data.m_SpotAngle;
        default: return 0.0f;
    }
}

void LightPropertyBinding::SetFloatValue(const BoundValue& bound, float value) const
{
    Light* light = BoundLight(bound);
    if (light == nullptr)
        return;
    const int32_t attribute = FindAttribute(uint32_t(bound.target));
    if (attribute >= kColorR && attribute <= kColorA)
    {
        ColorRGBA color = light->GetColor();
        (&color.r)[attribute - kColorR] = value;
        light->SetColor(color);
        return;
    }
    switch (attribute)
    {
        case kCookieSize:
            light->GetWritableLightData().m_CookieSize = value;
            light->GetWritableLightData().Validate();
            light->OnParametersChanged();
            break;
        case kDrawHalo:
            light->GetWritableLightData().m_DrawHalo = value != 0.0f;
            light->UpdateHalo();
            break;
        case kIntensity: light->SetIntensity(value); break;
        case kRange:
            light->GetWritableLightData().m_Range = value > 0.0f ? value : 0.0f;
            light->OnParametersChanged();
            break;
        // Stored as they come: the next repair of the light clamps them.
        case kShadowStrength: light->GetWritableLightData().m_Shadows.m_Strength = value; break;
        case kShadowBias: light->GetWritableLightData().m_Shadows.m_Bias = value; break;
        case kShadowNormalBias: light->GetWritableLightData().m_Shadows.m_NormalBias = value; break;
        case kSpotAngle:
            light->GetWritableLightData().m_SpotAngle = value;
            light->GetWritableLightData().Validate();
            light->OnParametersChanged();
            break;
        default: break;
    }
}

bool LightPropertyBinding::GenerateBinding(const std::string& attribute, bool, GenericBinding& outBinding) const
{
    outBinding.attribute = AttributeHash(attribute.data(), attribute.size());
    return FindAttribute(outBinding.attribute) >= 0;
}

int32_t LightPropertyBinding::GetValueType(Object&, const GenericBinding& binding, BoundValue& bound) const
{
    if (binding.isPPtrCurve != 0)
        return kAnimationValueNotBound;
    const int32_t attribute = FindAttribute(binding.attribute);
    if (attribute < 0)
        return kAnimationValueNotBound;
    bound.target = binding.attribute;
    return attribute == kDrawHalo ? kAnimationValueBool : kAnimationValueFloat;
}

void RegisterLightAnimationBinding()
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr || s_LightBinding != nullptr)
        return;
    s_LightBinding = VEXEL_NEW(LightPropertyBinding, kMemAnimation);
    animation->RegisterAnimationBinding(kClassID_Light, kAnimationBindingLight, s_LightBinding);
}

void CleanupLightAnimationBinding()
{
    VEXEL_DELETE(s_LightBinding, kMemAnimation);
    s_LightBinding = nullptr;
}
