#include "Runtime/Physics2D/Physics2DSettings.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Serialization/Transfer/FieldRenames.h"
#include "Runtime/Physics2D/Physics2DWorld.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;

void ResetWorldAfterUnload() { Physics2DWorld::ResetIfEmpty(); }

float Clamp(float value, float low, float high)
{
    // A NaN becomes the lower bound rather than passing through.
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}
} // namespace

Physics2DSettings* GetPhysics2DSettings() { return static_cast<Physics2DSettings*>(GetManagerPtrFromContext(kPhysics2DSettings)); }

Physics2DSettings::Physics2DSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_LayerCollisionMatrix(label),
      m_DefaultMaterial(0),
      m_Gravity(0, -9.81f),
      m_VelocityIterations(8),
      m_PositionIterations(3),
      m_VelocityThreshold(1),
      m_MaxLinearCorrection(0.2f),
      m_MaxAngularCorrection(8),
      m_MaxTranslationSpeed(100),
      m_MaxRotationSpeed(360),
      m_MinPenetrationForPenalty(0.01f),
      m_BaumgarteScale(0.2f),
      m_BaumgarteTimeOfImpactScale(0.75f),
      m_TimeToSleep(0.5f),
      m_LinearSleepTolerance(0.01f),
      m_AngularSleepTolerance(2),
      m_QueriesHitTriggers(true),
      m_QueriesStartInColliders(true),
      m_ChangeStopsCallbacks(false)
{
    m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xFFFFFFFFu);
}

Physics2DSettings::~Physics2DSettings() = default;

void Physics2DSettings::InitializeClass()
{
    RegisterFieldRename("Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks");
    GetEngineEventCallbacks().afterPreviousSceneDestroyed.Register(&ResetWorldAfterUnload);
    Physics2DWorld::Create(Vector2f(0, -9.81f));
}

void Physics2DSettings::CleanupClass()
{
    GetEngineEventCallbacks().afterPreviousSceneDestroyed.Unregister(&ResetWorldAfterUnload);
    Physics2DWorld::Destroy();
}

void Physics2DSettings::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    Physics2DWorld::SetGravity(m_Gravity);
    ApplyTuningValues();
}

void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_VelocityIterations = std::max(m_VelocityIterations, int32_t(1));
    m_PositionIterations = std::max(m_PositionIterations, int32_t(1));
    m_MinPenetrationForPenalty = Clamp(m_MinPenetrationForPenalty, 0.0001f, 1);
    for (float* value : {&m_VelocityThreshold, &m_MaxLinearCorrection, &m_MaxAngularCorrection, &m_MaxTranslationSpeed, &m_MaxRotationSpeed,
                         &m_BaumgarteScale, &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep, &m_LinearSleepTolerance, &m_AngularSleepTolerance})
        *value = Clamp(*value, 0.0001f, 1000000);
}

void Physics2DSettings::SetDefaultValues()
{
    m_Gravity = Vector2f(0, -9.81f);
    m_DefaultMaterial = 0;
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8;
    m_MaxTranslationSpeed = 100;
    m_MaxRotationSpeed = 360;
    m_MinPenetrationForPenalty = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2;
    m_QueriesHitTriggers = true;
    m_QueriesStartInColliders = true;
    m_ChangeStopsCallbacks = false;
    ApplyTuningValues();
    m_LayerCollisionMatrix.resize_initialized(kLayerCount);
    std::fill(m_LayerCollisionMatrix.begin(), m_LayerCollisionMatrix.end(), 0xFFFFFFFFu);
}

void Physics2DSettings::ApplyTuningValues() const
{
    const bool thresholdChanged = Box2D::GetVelocityThreshold() != m_VelocityThreshold;
    Box2D::SetPolygonRadius(m_MinPenetrationForPenalty);
    Box2D::SetVelocityThreshold(m_VelocityThreshold);
    if (thresholdChanged && Physics2DWorld::GetWorld() != nullptr)
        Box2D::ApplyVelocityThreshold(*Physics2DWorld::GetWorld());

    // The library compiles these in; settings that ask for other values are named once.
    const bool defaults = m_MaxLinearCorrection == 0.2f && m_MaxAngularCorrection == 8 && m_MaxTranslationSpeed == 100 && m_MaxRotationSpeed == 360 &&
                          m_BaumgarteScale == 0.2f && m_BaumgarteTimeOfImpactScale == 0.75f && m_TimeToSleep == 0.5f && m_LinearSleepTolerance == 0.01f &&
                          m_AngularSleepTolerance == 2;
    if (!defaults)
        LogMessageOnce(FormatString("Physics2DSettings: the 2D solver's corrections, speed limits, Baumgarte factors and sleep values are fixed in "
                                    "this build (maximum translation %g per step, maximum rotation %g degrees, time to sleep %g s); the "
                                    "settings' values for them are not used.",
                                    Box2D::kMaxTranslation, Box2D::kMaxRotation / kDegreesToRadians, Box2D::kTimeToSleep),
                       kLogModeScriptingWarning, GetInstanceID());
}

bool Physics2DSettings::GetIgnoreLayerCollision(int a, int b) const
{
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
    {
        ErrorString(FormatString("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d", kLayerCount - 1).c_str());
        return false;
    }
    VEXEL_ASSERT(m_LayerCollisionMatrix.size() == kLayerCount);
    return (m_LayerCollisionMatrix[size_t(a)] & (1u << b)) == 0;
}

void Physics2DSettings::SetLayerCollisionMask(int layer, uint32_t mask)
{
    if (layer >= 0 && layer < kLayerCount)
        m_LayerCollisionMatrix[size_t(layer)] = mask;
}

void Physics2DSettings::SetGravity(const Vector2f& gravity)
{
    m_Gravity = gravity;
    Physics2DWorld::SetGravity(gravity);
}
