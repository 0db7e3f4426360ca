#include "Runtime/Camera/RenderLoops/ForwardLightPasses.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Camera/Shadows/ShadowShaderParams.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

namespace
{
enum : int32_t
{
    kKeywordSpot = 0,
    kKeywordDirectional = 1,
    kKeywordDirectionalCookie = 2,
    kKeywordPoint = 3,
    kKeywordPointCookie = 4,
    kKeywordVertexLightOn = 24
};

const FastPropertyName s_LightTexture0("_LightTexture0");

void ClearLightKeywords(ShaderKeywordSet& keywords)
{
    for (int32_t k = kKeywordSpot; k <= kKeywordPointCookie; ++k)
        keywords.Disable(k);
}

Vector4f LightColor(const SharedLightData& light, float weight)
{
    const ColorRGBA& c = light.m_FinalColor;
    return Vector4f(c.r * weight, c.g * weight, c.b * weight, c.a * weight);
}

Texture* CookieOf(const SharedLightData& light) { return light.m_Cookie != 0 ? PPtr<Texture>(light.m_Cookie).Get() : nullptr; }

void SetVectorAt(BuiltinShaderParams& block, const char* prefix, int32_t index, const Vector4f& value)
{
    char name[48];
    std::snprintf(name, sizeof(name), "%s%d", prefix, int(index));
    SetBuiltinVector(block, name, value);
}
}

void SetLightTypeKeywords(ShaderKeywordSet& keywords, int32_t lightType, bool hasCookie)
{
    ClearLightKeywords(keywords);
    switch (lightType)
    {
        case kLightSpot: keywords.Enable(kKeywordSpot); break;
        case kLightDirectional: keywords.Enable(hasCookie ? kKeywordDirectionalCookie : kKeywordDirectional); break;
        case kLightPoint: keywords.Enable(hasCookie ? kKeywordPointCookie : kKeywordPoint); break;
        default: break;
    }
}

void SetupForwardAddLight(const SharedLightData& light, float fade, GfxDevice& device, GlobalShaderState& state)
{
    BuiltinShaderParams& block = device.GetBuiltinParamValues();
    const Vector3f forward = light.GetForward();
    const Texture* cookie = CookieOf(light);
    if (light.m_Type == kLightDirectional)
        SetBuiltinVector(block, "_WorldSpaceLightPos0", Vector4f(-forward.x, -forward.y, -forward.z, 0.0f));
    else
        SetBuiltinVector(block, "_WorldSpaceLightPos0",
                         Vector4f(light.m_WorldPosition.x, light.m_WorldPosition.y, light.m_WorldPosition.z, 1.0f));
    const float inverseRange = light.m_Range > 0.0f ? 1.0f / light.m_Range : 1.0f;
    Matrix4x4f m;
    bool hasMatrix = true;
    switch (light.m_Type)
    {
        case kLightPoint: m.SetScale(Vector3f(inverseRange, inverseRange, inverseRange)); break;
        case kLightSpot:
        {
            Matrix4x4f perspective;
            perspective.Get(3, 2) = 2.0f / light.m_CotanHalfSpotAngle;
            perspective.Get(3, 3) = 0.0f;
            Matrix4x4f scale;
            scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
            m = perspective * scale;
            break;
        }
        case kLightDirectional:
            if (cookie != nullptr)
            {
                Matrix4x4f translate;
                translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
                Matrix4x4f scale;
                scale.SetScale(Vector3f(1.0f / light.m_CookieSize, 1.0f / light.m_CookieSize, 0.0f));
                m = translate * scale;
            }
            else
                hasMatrix = false;
            break;
        default: hasMatrix = false; break;
    }
    if (hasMatrix)
        SetBuiltinMatrix(block, "_LightMatrix0", m * light.m_WorldToLight);
    SetLightTypeKeywords(state.keywords, light.m_Type, cookie != nullptr);
    SetBuiltinVector(block, "_LightColor0", LightColor(light, fade));
    // A point light without a cookie falls off through the attenuation texture, a spot light
    // through the render settings' spot cookie.
    const Texture* texture = nullptr;
    if (light.m_Type == kLightPoint)
        texture = cookie != nullptr ? cookie : static_cast<const Texture*>(GetAttenuationTexture());
    else if (light.m_Type == kLightSpot)
        texture = cookie != nullptr ? cookie : GetDefaultSpotCookie();
    else if (light.m_Type == kLightDirectional)
        texture = cookie;
    if (texture != nullptr)
        state.properties.SetTexture(s_LightTexture0.index, texture);
}

void SetupForwardBaseLights(const ForwardLightsBlock& lights, GfxDevice& device, GlobalShaderState& state)
{
    BuiltinShaderParams& block = device.GetBuiltinParamValues();
    const int32_t k = std::min(lights.vertexLightCount, 4);
    if (k > 0)
    {
        const ActiveLight* const* vertex = lights.GetLights() + lights.addLightCount;
        float x[4] = {}, y[4] = {}, z[4] = {}, atten[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (int32_t i = 0; i < 4; ++i)
        {
            Vector4f color(0.0f, 0.0f, 0.0f, 0.0f);
            if (i < k)
            {
                const SharedLightData& light = *vertex[i]->light;
                float weight = 1.0f;
                if (i == 0 && lights.lastAddLightBlend != 1.0f)
                    weight = 1.0f - lights.lastAddLightBlend;
                else if (i == k - 1)
                    weight = lights.lastVertexLightBlend;
                x[i] = light.m_WorldPosition.x;
                y[i] = light.m_WorldPosition.y;
                z[i] = light.m_WorldPosition.z;
                atten[i] = 25.0f / (light.m_Range * light.m_Range);
                color = LightColor(light, weight);
            }
            SetVectorAt(block, "vexel_LightColor", i, color);
        }
        SetBuiltinVector(block, "vexel_4LightPosX0", Vector4f(x[0], x[1], x[2], x[3]));
        SetBuiltinVector(block, "vexel_4LightPosY0", Vector4f(y[0], y[1], y[2], y[3]));
        SetBuiltinVector(block, "vexel_4LightPosZ0", Vector4f(z[0], z[1], z[2], z[3]));
        SetBuiltinVector(block, "vexel_4LightAtten0", Vector4f(atten[0], atten[1], atten[2], atten[3]));
        state.keywords.Enable(kKeywordVertexLightOn);
    }
    else
        state.keywords.Disable(kKeywordVertexLightOn);
    if (lights.mainLight != nullptr)
    {
        SetupForwardAddLight(*lights.mainLight->light, 1.0f, device, state);
        const Vector3f forward = lights.mainLight->light->GetForward();
        SetBuiltinVector(block, "_WorldSpaceLightPos0", Vector4f(-forward.x, -forward.y, -forward.z, 0.0f));
    }
    else
        SetBuiltinVector(block, "_LightColor0", Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}

void SetupVertexLights(int32_t count, const ActiveLight* const* lights, GfxDevice& device, GlobalShaderState& state)
{
    BuiltinShaderParams& block = device.GetBuiltinParamValues();
    const Matrix4x4f& view = GetBuiltinMatrix(block, "vexel_MatrixV");
    const int32_t n = std::clamp(count, 0, 8);
    bool anySpot = false, anyLocal = false;
    for (int32_t i = 0; i < n; ++i)
    {
        const ActiveLight& active = *lights[i];
        const SharedLightData& light = *active.light;
        Vector4f color = LightColor(light, active.fade);
        color.w = 1.0f;
        SetVectorAt(block, "vexel_LightColor", i, color);
        const Vector3f forward = light.GetForward();
        if (light.m_Type == kLightDirectional)
        {
            const Vector3f d = view.MultiplyVector3(forward);
            SetVectorAt(block, "vexel_LightPosition", i, Vector4f(-d.x, -d.y, -d.z, 0.0f));
        }
        else
        {
            const Vector3f p = view.MultiplyPoint3(light.m_WorldPosition);
            SetVectorAt(block, "vexel_LightPosition", i, Vector4f(p.x, p.y, p.z, 1.0f));
        }
        float c = -1.0f, s = 1.0f;
        if (light.m_Type == kLightSpot)
        {
            const Vector3f d = view.MultiplyVector3(forward);
            SetVectorAt(block, "vexel_SpotDirection", i, Vector4f(-d.x, -d.y, -d.z, 0.0f));
            const float angle = light.m_SpotAngle * (kPI / 180.0f);
            c = std::cos(angle * 0.5f);
            const float difference = std::cos(angle * 0.25f) - c;
            s = difference != 0.0f ? 1.0f / difference : 1.0f;
            anySpot = true;
        }
        else
            SetVectorAt(block, "vexel_SpotDirection", i, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
        if (light.m_Type != kLightDirectional)
            anyLocal = true;
        const float r2 = light.m_Range * light.m_Range;
        SetVectorAt(block, "vexel_LightAtten", i, Vector4f(c, s, 25.0f / r2, r2));
    }
    for (int32_t i = n; i < 8; ++i)
    {
        SetVectorAt(block, "vexel_LightColor", i, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        SetVectorAt(block, "vexel_LightPosition", i, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
    }
    SetBuiltinVector(block, "vexel_VertexLightParams", Vector4f(float(n), 0.0f, 1.0f, 0.0f));
    ClearLightKeywords(state.keywords);
    if (anySpot)
        state.keywords.Enable(kKeywordSpot);
    else if (anyLocal)
        state.keywords.Enable(kKeywordPoint);
}

void SetLightScissor(const Rectf& r, const RectInt& viewport, bool inTargetPixels, GfxDevice& device)
{
    const float originX = inTargetPixels ? 0.0f : float(viewport.x), originY = inTargetPixels ? 0.0f : float(viewport.y);
    const float x = r.x * float(viewport.width) + originX, y = r.y * float(viewport.height) + originY;
    const float right = x + r.width * float(viewport.width), top = y + r.height * float(viewport.height);
    const int32_t x0 = int32_t(std::lround(x)), y0 = int32_t(std::lround(y));
    device.SetScissorRect(RectInt{x0, y0, int32_t(std::lround(right)) - x0, int32_t(std::lround(top)) - y0});
}
