// What the shadow tests share: lights put on the global light list for one test, and the quality
// and graphics settings managers with the shadow settings a test chooses.
#pragma once
#include <cmath>
#include <vector>
#include <new>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullScene.h"
#include "Runtime/Camera/Culling/LightSetup.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/Shadows/ShadowCullData.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Lighting/LightList.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

namespace shadowtest
{
// Lights made for one test: each leaves the light list and is released at the end.
class Lights
{
public:
    ~Lights()
    {
        for (SharedLightData* light : m_Lights)
            light->Release();
    }
    // An enabled light with hard shadows of strength 1 at `position` whose forward axis is
    // `forward` (normalised here).
    SharedLightData& Add(int32_t type, const Vector3f& position, const Vector3f& forward, float range = 10.0f)
    {
        SharedLightData* light = VEXEL_NEW(SharedLightData, kMemRenderer, kMemRenderer);
        light->m_Type = type;
        light->m_WorldPosition = position;
        light->m_Range = range;
        light->m_Shadows.m_Type = 1;
        const Vector3f f = Normalize(forward);
        const Vector3f helper = std::fabs(f.y) > 0.9f ? Vector3f(0.0f, 0.0f, 1.0f) : Vector3f(0.0f, 1.0f, 0.0f);
        const Vector3f right = Normalize(Cross(helper, f));
        const Vector3f up = Cross(f, right);
        light->m_LightToWorld.SetBasisAndPosition(position, right, up, f);
        InvertMatrix4x4Full(light->m_LightToWorld, light->m_WorldToLight);
        light->m_InstanceID = int32_t(m_Lights.size()) * 2 + 1000;
        m_Lights.push_back(light);
        GetLightList().Add(*light);
        return *light;
    }

private:
    std::vector<SharedLightData*> m_Lights;
};

// The camera's cull parameters over a scene and its shadow record, then the light set-up with its
// caster jobs waited for: what a camera cull with lights gives the shadow maps.
inline void CullLightsAndShadows(const Camera& camera, RendererScene& scene, CullResults& results)
{
    SceneCullingParameters& p = results.sceneCullingParameters;
    SetupSceneCullingParameters(camera, p);
    p.cullLights = true;
    SetRendererLists(scene, nullptr, p);
    if (results.shadowCullData == nullptr)
        results.shadowCullData = new (VEXEL_MALLOC_ALIGNED(kMemTempAlloc, sizeof(ShadowCullData), 16)) ShadowCullData();
    SetupShadowCullData(camera, camera.GetPosition(), ShadowReplacement(), &p, *results.shadowCullData);
    SetupLightsAndShadows(p, results);
    for (ShadowedLight& light : results.shadowedLights)
        SyncFence(light.fence);
}

// Quality and graphics settings in the manager context for one test: one quality level with
// shadows on (hard and soft), the chosen distance, projection and cascades; screen-space shadows
// as chosen. The previous managers come back at the end.
class SettingsScope
{
public:
    SettingsScope(float shadowDistance, int32_t projection, int32_t cascades, bool screenSpace)
        : m_PreviousQuality(GetManagerFromContext(kQualitySettings)), m_PreviousGraphics(GetManagerFromContext(kGraphicsSettings))
    {
        m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Quality->SetDefaultValues();
        QualitySetting level = m_Quality->GetCurrent();
        level.shadows = 2;
        level.shadowDistance = shadowDistance;
        level.shadowProjection = projection;
        level.shadowCascades = cascades;
        level.shadowResolution = 3;
        level.pixelLightCount = 4;
        m_Quality->GetLevels().assign(1, level);
        m_Quality->SetCurrentIndexForLoad(0);
        SetManagerInContext(kQualitySettings, m_Quality);
        m_Graphics = static_cast<GraphicsSettings*>(Object::Produce(GraphicsSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Graphics->m_ShaderSettings.useScreenSpaceShadows = screenSpace;
        SetManagerInContext(kGraphicsSettings, m_Graphics);
    }
    ~SettingsScope()
    {
        SetManagerInContext(kQualitySettings, m_PreviousQuality);
        SetManagerInContext(kGraphicsSettings, m_PreviousGraphics);
        Object::DeleteObject(m_Quality);
        Object::DeleteObject(m_Graphics);
    }
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

    QualitySetting& Level() { return m_Quality->GetLevels()[0]; }

private:
    GameManager* m_PreviousQuality;
    GameManager* m_PreviousGraphics;
    QualitySettings* m_Quality = nullptr;
    GraphicsSettings* m_Graphics = nullptr;
};
}
