#include "Runtime/Lighting/RenderSettings.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightList.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"

namespace
{
// Main thread only.
DefaultReflectionReceiver s_DefaultReflectionReceiver = nullptr;
int32_t s_FogKeywords[3] = {-1, -1, -1};  // FOG_LINEAR, FOG_EXP, FOG_EXP2

constexpr int32_t kFallbackSpotCookieClassID = kClassID_Texture2D;
const char* const kFallbackSpotCookieName = "Soft.psd";

bool IsLinear() { return GetActiveColorSpace() == 1; }

// Red, green and blue to linear only when the project renders in linear space.
ColorRGBA ToActiveSpace(const ColorRGBA& c) { return IsLinear() ? GammaToLinearSpace(c) : c; }

void SetBuiltinVector(const char* name, const Vector4f& value)
{
    int32_t index = -1;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || !IsBuiltinVectorParam(name, index))
        return;
    float* v = device->GetBuiltinParamValues().GetVector(index);
    v[0] = value.x;
    v[1] = value.y;
    v[2] = value.z;
    v[3] = value.w;
}
void SetBuiltinColor(const char* name, const ColorRGBA& c) { SetBuiltinVector(name, Vector4f(c.r, c.g, c.b, c.a)); }

void SetGlobalTexture(const char* name, const Texture* texture)
{
    if (GlobalShaderState* state = GetGlobalShaderState())
        state->properties.SetTexture(PropertyNameToID(name), texture);
}

void ApplyActiveSceneSettings(RuntimeScene*, RuntimeScene*)
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        settings->ApplySettings();
}

void AddColor(SphericalHarmonicsL2& probe, const Vector3f& direction, const ColorRGBA& c)
{
    const float color[3] = {c.r, c.g, c.b};
    probe.AccumulateDirectional(direction, color);
}
}

RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

RenderSettings::~RenderSettings() = default;

void RenderSettings::InitializeClass()
{
    const char* const names[3] = {"FOG_LINEAR", "FOG_EXP", "FOG_EXP2"};
    for (int i = 0; i < 3; ++i)
        s_FogKeywords[i] = ShaderKeywordMap::Create(names[i]);
    if (!GetEngineEventCallbacks().activeSceneChanged.IsRegistered(&ApplyActiveSceneSettings))
        GetEngineEventCallbacks().activeSceneChanged.Register(&ApplyActiveSceneSettings);
}

void RenderSettings::CleanupClass() { GetEngineEventCallbacks().activeSceneChanged.Unregister(&ApplyActiveSceneSettings); }

void RenderSettings::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    CheckConsistency();
    if (mode == 0 && GetManagerFromContext(kRenderSettings) == this)
        ApplySettings();
}

void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
    if (m_DefaultReflectionResolution < 3)
        m_DefaultReflectionResolution = 2;
    if (m_LinearFogEnd < m_LinearFogStart + 0.01f)
        m_LinearFogEnd = m_LinearFogStart + 0.01f;
    m_ReflectionBounces = std::clamp(m_ReflectionBounces, int32_t(1), int32_t(5));
}

void RenderSettings::SetDefaultValues()
{
    Super::SetDefaultValues();
    static_cast<RenderSettingsFields&>(*this) = RenderSettingsFields();
    m_SpotCookie = GetBuiltinResourceManager().GetResourceInstanceID(kFallbackSpotCookieClassID, kFallbackSpotCookieName);
}

void RenderSettings::ApplySettings()
{
    SetGlobalTexture("_LightTextureB0", GetAttenuationTexture());
    if (PPtr<Texture2D>(m_SpotCookie).Get() == nullptr)
        m_SpotCookie = GetBuiltinResourceManager().GetResourceInstanceID(kFallbackSpotCookieClassID, kFallbackSpotCookieName);
    UpdateFinalAmbientProbe();
    ApplyFog();
    ApplyHaloTexture();
    ApplyDefaultReflection();
    // The lights' halos and flares take the strengths of these settings.
    dynamic_array<InstanceID> lights(kMemTempAlloc);
    GetLightList().ForEach([&lights](const SharedLightData& data) { lights.push_back(data.m_InstanceID); });
    for (InstanceID id : lights)
        if (Light* light = dynamic_pptr_cast<Light>(IDToPointer(id)))
        {
            light->UpdateHalo();
            light->UpdateFlare();
        }
}

void RenderSettings::UpdateFinalAmbientProbe()
{
    if ((m_AmbientMode == kAmbientSkybox && GetSkyboxMaterial() != nullptr) || m_AmbientMode == kAmbientCustom)
    {
        m_FinalAmbientProbe = m_AmbientProbe;
        return;
    }
    // The probe is linear whatever the colour space.
    const float intensity = m_AmbientIntensity;
    const ColorRGBA sky = GammaToLinearSpace(m_AmbientSkyColor.Scaled(intensity));
    ColorRGBA equator = GammaToLinearSpace(m_AmbientEquatorColor.Scaled(intensity));
    ColorRGBA ground = GammaToLinearSpace(m_AmbientGroundColor.Scaled(intensity));
    if (m_AmbientMode == kAmbientSkybox || m_AmbientMode == kAmbientFlat)
        equator = ground = sky;

    m_FinalAmbientProbe.SetZero();
    const float constant[3] = {equator.r, equator.g, equator.b};
    m_FinalAmbientProbe.AccumulateAmbient(constant);
    AddColor(m_FinalAmbientProbe, Vector3f(0.0f, 1.0f, 0.0f), ColorRGBA(sky.r - equator.r, sky.g - equator.g, sky.b - equator.b, 0.0f));
    AddColor(m_FinalAmbientProbe, Vector3f(0.0f, -1.0f, 0.0f), ColorRGBA(ground.r - equator.r, ground.g - equator.g, ground.b - equator.b, 0.0f));
}

void RenderSettings::ApplyFog()
{
    const int32_t mode = m_Fog ? m_FogMode : kFogOff;
    float start = 10000.0f, end = 20000.0f, density = 0.0f;
    Vector4f params(0.0f, 0.0f, 0.0f, 0.0f);
    if (mode != kFogOff)
    {
        start = m_LinearFogStart;
        end = m_LinearFogEnd;
        density = m_FogDensity;
        params.x = density * 1.2011224f;  // d / sqrt(ln 2): exp2 of the squared term
        params.y = density * 1.4426950f;  // d / ln 2: exp2 of the linear term
        if (mode == kFogLinear)
        {
            const float range = end - start;
            const float k = std::fabs(range) > 0.0001f ? 1.0f / range : 0.0f;
            params.z = -k;
            params.w = end * k;
        }
    }
    SetBuiltinVector("vexel_FogStart", Vector4f(start, start, start, start));
    SetBuiltinVector("vexel_FogEnd", Vector4f(end, end, end, end));
    SetBuiltinVector("vexel_FogDensity", Vector4f(density, density, density, density));
    SetBuiltinVector("vexel_FogParams", params);
    SetBuiltinColor("vexel_FogColor", ToActiveSpace(m_FogColor));

    GlobalShaderState* state = GetGlobalShaderState();
    if (state == nullptr)
        return;
    for (int32_t keyword : s_FogKeywords)
        state->keywords.Disable(keyword);
    if (mode >= kFogLinear && mode <= kFogExponentialSquared)
        state->keywords.Enable(s_FogKeywords[mode - kFogLinear]);
}

void RenderSettings::ApplyHaloTexture()
{
    const Texture2D* halo = PPtr<Texture2D>(m_HaloTexture).Get();
    SetGlobalTexture("_HaloFalloff", halo != nullptr ? halo : GetHaloTexture());
}

void RenderSettings::ApplyDefaultReflection() const
{
    if (s_DefaultReflectionReceiver != nullptr)
        s_DefaultReflectionReceiver(m_DefaultReflectionMode == 0 ? m_GeneratedSkyboxReflection : m_CustomReflection, m_ReflectionIntensity);
}

ColorRGBA RenderSettings::GetLightModelAmbient() const
{
    const ColorRGBA c = ToActiveSpace(m_AmbientSkyColor.Scaled(m_AmbientIntensity));
    return ColorRGBA(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.5f);
}

ColorRGBA RenderSettings::SetupAmbient() const
{
    const ColorRGBA ambient = GetLightModelAmbient();
    SetBuiltinColor("glstate_lightmodel_ambient", ambient);
    SetBuiltinColor("vexel_AmbientSky", ToActiveSpace(m_AmbientSkyColor.Scaled(m_AmbientIntensity)));
    SetBuiltinColor("vexel_AmbientEquator", ToActiveSpace(m_AmbientEquatorColor.Scaled(m_AmbientIntensity)));
    SetBuiltinColor("vexel_AmbientGround", ToActiveSpace(m_AmbientGroundColor.Scaled(m_AmbientIntensity)));
    return ambient;
}

ColorRGBA RenderSettings::GetScaledAmbientSkyColor() const { return m_AmbientSkyColor.Scaled(m_AmbientIntensity); }

float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    const float d = m_FogDensity * distance;
    return 1.0f - std::exp(-(d * d));
}

void RenderSettings::SetUseFog(bool fog)
{
    m_Fog = fog;
    ApplyFog();
}

void RenderSettings::SetFogColor(const ColorRGBA& color)
{
    m_FogColor = color;
    ApplyFog();
}

void RenderSettings::SetFogDensity(float density)
{
    m_FogDensity = density;
    ApplyFog();
}

void RenderSettings::SetAmbientSkyColor(const ColorRGBA& color)
{
    m_AmbientSkyColor = color;
    UpdateFinalAmbientProbe();
}

void RenderSettings::SetSkyboxMaterial(Vexel::Material* material)
{
    m_SkyboxMaterial = material != nullptr ? material->GetInstanceID() : 0;
    if (GetSkyboxMaterial() != nullptr)
        return;
    // Without a skybox the reflection generated from the old one no longer applies.
    if (PPtr<Object>(m_GeneratedSkyboxReflection).Get() == nullptr)
        return;
    m_GeneratedSkyboxReflection = 0;
    ApplyDefaultReflection();
}

Vexel::Material* RenderSettings::GetSkyboxMaterial() const { return PPtr<Vexel::Material>(m_SkyboxMaterial).Get(); }

Texture* RenderSettings::GetSpotCookie() const { return PPtr<Texture2D>(m_SpotCookie).Get(); }

Light* RenderSettings::GetSun() const
{
    if (Light* sun = PPtr<Light>(m_Sun).Get())
        return sun;
    const SharedLightData* main = FindMainDirectionalLight(GetLightList(), false);
    return main != nullptr ? GetLightOfData(*main) : nullptr;
}

RenderSettings* GetRenderSettingsPtr()
{
    GameManager* manager = GetManagerFromContext(kRenderSettings);
    return manager != nullptr && manager->IsDerivedFrom(RenderSettings::kClassID) ? static_cast<RenderSettings*>(manager) : nullptr;
}

Texture* GetDefaultSpotCookie()
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetSpotCookie() : nullptr;
}

void SetDefaultReflectionReceiver(DefaultReflectionReceiver receiver) { s_DefaultReflectionReceiver = receiver; }
