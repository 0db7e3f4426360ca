// QualitySettings (class 47, manager slot 11): the list of quality levels and the index of the
// current one. Rendering reads its settings from the current level; the frame pacing reads its
// vSyncCount.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/Managers/GameManager.h"

// One quality level; a new record is the built-in "Fastest" level.
struct QualitySetting
{
    enum { kVersion = 2 };

    EngineString name{"Fastest"};
    int32_t pixelLightCount = 0;
    int32_t shadows = 0;
    int32_t shadowResolution = 0;
    int32_t shadowProjection = 1;
    int32_t shadowCascades = 1;
    float shadowDistance = 15.0f;
    float shadowNearPlaneOffset = 2.0f;
    float shadowCascade2Split = 1.0f / 3.0f;
    Vector3f shadowCascade4Split{1.0f / 15.0f, 0.2f, 7.0f / 15.0f};
    int32_t blendWeights = 1;
    int32_t textureQuality = 1;
    int32_t anisotropicTextures = 0;
    int32_t antiAliasing = 0;
    bool softParticles = false;
    bool softVegetation = false;
    bool realtimeReflectionProbes = false;
    bool billboardsFaceCameraPosition = false;
    int32_t vSyncCount = 0;
    float lodBias = 0.3f;
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4;
    int32_t asyncUploadTimeSlice = 2;
    int32_t asyncUploadBufferSize = 4;

    static const char* GetTypeString() { return "QualitySetting"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

enum BuiltinQualityLevel
{
    kQualityFastest = 0,
    kQualityFast,
    kQualitySimple,
    kQualityGood,
    kQualityBeautiful,
    kQualityFantastic,
    kBuiltinQualityLevelCount
};

// The built-in level of that index (0-5).
QualitySetting GetBuiltinQualitySetting(int level);

class QualitySettings : public GlobalGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(QualitySettings, GlobalGameManager, false)
public:
    enum { kClassVersion = 5 };
    typedef std::vector<QualitySetting, StlLabelAllocator<QualitySetting, kMemManager>> Levels;

    QualitySettings(MemoryLabel label, ObjectCreationMode mode);

    // The six built-in levels, "Fantastic" current.
    void SetDefaultValues() override;
    // Clamps every level into its valid ranges and the current index into the list; an empty list
    // gets one "Good" level.
    void CheckConsistency() override;
    // The stored preference may override the current index; then the level is applied.
    void AwakeAfterLoad(int mode) override;

    const QualitySetting& GetCurrent() const { return m_QualitySettings[size_t(m_CurrentQuality)]; }
    int GetCurrentIndex() const { return m_CurrentQuality; }
    const Levels& GetLevels() const { return m_QualitySettings; }
    Levels& GetLevels() { return m_QualitySettings; }
    void SetCurrentIndexForLoad(int index) { m_CurrentQuality = index; }
    int GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }

    void SetPixelLightCount(int count) { Current().pixelLightCount = count; }
    // A negative distance becomes 0.
    void SetShadowDistance(float distance) { Current().shadowDistance = distance > 0.0f ? distance : 0.0f; }
    float GetShadowDistance() const { return GetCurrent().shadowDistance; }
    // A changed count is stored, checked and the display re-applied.
    void SetVSyncCount(int count);

    // Pushes the current level into the systems that keep a copy; expensive display changes only
    // when allowed and the previous level's anti-aliasing or sync differs.
    void ApplySettings(int previousIndex, bool applyExpensiveChanges);
    // Asks the screen manager to request its resolution again, rebuilding the display surface.
    void ApplyDisplaySettings();

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    QualitySetting& Current() { return m_QualitySettings[size_t(m_CurrentQuality)]; }

    int32_t m_CurrentQuality = 0;
    Levels m_QualitySettings;
    int32_t m_StrippedMaximumLODLevel = 0;
};

// Where the systems outside this library take the applied level (texture limits, anisotropy, the
// LOD group manager) and where the stored level preference comes from. Both are installed by the
// layers that own them; with no receiver nothing is pushed, with no reader the stored index stands.
// Every receiver hears each apply once, in the order they were added.
typedef void (*QualityLevelApplyFunction)(const QualitySetting& level, int strippedMaximumLODLevel);
void AddQualityLevelApplyFunction(QualityLevelApplyFunction function);
void RemoveQualityLevelApplyFunction(QualityLevelApplyFunction function);
typedef int (*QualityPreferenceReader)(const char* key, int defaultValue);
void SetQualityPreferenceReader(QualityPreferenceReader reader);

// The manager of slot 11; the pointer form is null before the global managers are loaded.
QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();

// The render options a shader pass can require (its "RequireOptions" tag) and a quality level
// enables.
enum QualityRenderOption : int32_t { kQualityRenderOptionSoftVegetation = 1 };
// The current level's render options; none before the quality settings are loaded.
int32_t GetQualityRenderOptions();
