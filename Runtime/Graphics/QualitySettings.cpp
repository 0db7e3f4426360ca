#include "Runtime/Graphics/QualitySettings.h"
#include <algorithm>
#include "Runtime/Foundation/Callbacks/CallbackArray.h"
#include "Runtime/Graphics/QualitySettingsTransfer.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Screen/ScreenManager.h"

namespace
{
    // Main thread only; installed once at start-up by the layers that own them.
    CallbackArray<const QualitySetting&, int> s_ApplyLevel;
    QualityPreferenceReader s_ReadPreference = nullptr;

    const char* const kQualityPreferenceKey = "VexelGraphicsQuality";

    struct BuiltinLevelRow
    {
        const char* name;
        int32_t pixelLightCount, shadows, shadowResolution, shadowCascades;
        float shadowDistance;
        int32_t blendWeights, textureQuality, anisotropicTextures, antiAliasing;
        bool softParticles, lateFeatures; // the last four bools: soft vegetation .. billboards
        int32_t vSyncCount;
        float lodBias;
        int32_t particleRaycastBudget;
    };

    const BuiltinLevelRow kBuiltinLevels[kBuiltinQualityLevelCount] = {
        {"Fastest", 0, 0, 0, 1, 15.0f, 1, 1, 0, 0, false, false, 0, 0.3f, 4},
        {"Fast", 0, 0, 0, 1, 20.0f, 2, 0, 0, 0, false, false, 0, 0.4f, 16},
        {"Simple", 1, 1, 0, 1, 20.0f, 2, 0, 1, 0, false, false, 0, 0.7f, 64},
        {"Good", 2, 2, 1, 2, 40.0f, 2, 0, 1, 0, false, true, 1, 1.0f, 256},
        {"Beautiful", 3, 2, 2, 2, 70.0f, 4, 0, 2, 2, true, true, 1, 1.5f, 1024},
        {"Fantastic", 4, 2, 2, 4, 150.0f, 4, 0, 2, 2, true, true, 1, 2.0f, 4096},
    };

    int32_t Clamp(int32_t value, int32_t low, int32_t high) { return std::min(std::max(value, low), high); }

    void MakeLevelConsistent(QualitySetting& level)
    {
        level.pixelLightCount = std::max(level.pixelLightCount, 0);
        level.shadows = Clamp(level.shadows, 0, 2);
        level.shadowResolution = Clamp(level.shadowResolution, 0, 3);
        level.shadowProjection = Clamp(level.shadowProjection, 0, 1);
        level.shadowCascades = Clamp(level.shadowCascades, 1, 4);
        if (level.shadowCascades == 3)
            level.shadowCascades = 2;
        level.antiAliasing = level.antiAliasing <= 1 ? 0 : level.antiAliasing <= 3 ? 2 : level.antiAliasing <= 7 ? 4 : 8;
        if (level.shadowDistance < 0.0f)
            level.shadowDistance = 0.0f;
        if (level.shadowNearPlaneOffset < 0.0f)
            level.shadowNearPlaneOffset = 0.0f;
        level.blendWeights = Clamp(level.blendWeights, 1, 4);
        if (level.blendWeights == 3)
            level.blendWeights = 2;
        level.textureQuality = Clamp(level.textureQuality, 0, 10);
        level.anisotropicTextures = Clamp(level.anisotropicTextures, 0, 2);
        level.vSyncCount = Clamp(level.vSyncCount, 0, 2);
        // Written so that NaN also becomes 0.
        if (!(level.lodBias > 0.0f))
            level.lodBias = 0.0f;
        level.maximumLODLevel = Clamp(level.maximumLODLevel, 0, 7);
    }
}

QualitySetting GetBuiltinQualitySetting(int level)
{
    const BuiltinLevelRow& row = kBuiltinLevels[Clamp(level, 0, kBuiltinQualityLevelCount - 1)];
    QualitySetting setting;
    setting.name = row.name;
    setting.pixelLightCount = row.pixelLightCount;
    setting.shadows = row.shadows;
    setting.shadowResolution = row.shadowResolution;
    setting.shadowCascades = row.shadowCascades;
    setting.shadowDistance = row.shadowDistance;
    setting.blendWeights = row.blendWeights;
    setting.textureQuality = row.textureQuality;
    setting.anisotropicTextures = row.anisotropicTextures;
    setting.antiAliasing = row.antiAliasing;
    setting.softParticles = row.softParticles;
    setting.softVegetation = row.lateFeatures;
    setting.realtimeReflectionProbes = row.lateFeatures;
    setting.billboardsFaceCameraPosition = row.lateFeatures;
    setting.vSyncCount = row.vSyncCount;
    setting.lodBias = row.lodBias;
    setting.particleRaycastBudget = row.particleRaycastBudget;
    return setting;
}

QualitySettings::QualitySettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

void QualitySettings::SetDefaultValues()
{
    Super::SetDefaultValues();
    Levels levels;
    for (int i = 0; i < kBuiltinQualityLevelCount; ++i)
        levels.push_back(GetBuiltinQualitySetting(i));
    m_QualitySettings.swap(levels);
    m_CurrentQuality = kQualityFantastic;
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(GetBuiltinQualitySetting(kQualityGood));
    for (QualitySetting& level : m_QualitySettings)
        MakeLevelConsistent(level);
    m_CurrentQuality = Clamp(m_CurrentQuality, 0, int32_t(m_QualitySettings.size()) - 1);
}

void QualitySettings::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Loading runs the consistency pass first; a manager made in code may not have had one.
    if (m_QualitySettings.empty())
        CheckConsistency();
    const int stored = s_ReadPreference != nullptr ? s_ReadPreference(kQualityPreferenceKey, m_CurrentQuality) : m_CurrentQuality;
    m_CurrentQuality = stored < 0 ? 0 : std::min(stored, int(m_QualitySettings.size()) - 1);
    ApplySettings(-1, false);
}

void QualitySettings::SetVSyncCount(int count)
{
    if (Current().vSyncCount == count)
        return;
    Current().vSyncCount = count;
    CheckConsistency();
    ApplyDisplaySettings();
}

void QualitySettings::ApplySettings(int previousIndex, bool applyExpensiveChanges)
{
    const QualitySetting& level = GetCurrent();
    s_ApplyLevel.Invoke(level, IsWorldPlaying ? m_StrippedMaximumLODLevel : 0);
    if (!applyExpensiveChanges || previousIndex < 0 || size_t(previousIndex) >= m_QualitySettings.size())
        return;
    const QualitySetting& previous = m_QualitySettings[size_t(previousIndex)];
    if (previous.antiAliasing != level.antiAliasing || previous.vSyncCount != level.vSyncCount)
        ApplyDisplaySettings();
}

void QualitySettings::ApplyDisplaySettings()
{
    if (ScreenManager* screen = GetScreenManager())
        screen->ReRequestResolution();
}

void AddQualityLevelApplyFunction(QualityLevelApplyFunction function)
{
    if (function != nullptr && !s_ApplyLevel.IsRegistered(function))
        s_ApplyLevel.Register(function);
}
void RemoveQualityLevelApplyFunction(QualityLevelApplyFunction function) { s_ApplyLevel.Unregister(function); }
void SetQualityPreferenceReader(QualityPreferenceReader reader) { s_ReadPreference = reader; }

QualitySettings& GetQualitySettings() { return *GetQualitySettingsPtr(); }

QualitySettings* GetQualitySettingsPtr()
{
    GameManager* manager = GetManagerFromContext(kQualitySettings);
    return manager != nullptr && manager->IsDerivedFrom(QualitySettings::kClassID) ? static_cast<QualitySettings*>(manager) : nullptr;
}

int32_t GetQualityRenderOptions()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (quality == nullptr || quality->GetCurrentIndex() < 0 || size_t(quality->GetCurrentIndex()) >= quality->GetLevels().size())
        return 0;
    return quality->GetCurrent().softVegetation ? kQualityRenderOptionSoftVegetation : 0;
}
