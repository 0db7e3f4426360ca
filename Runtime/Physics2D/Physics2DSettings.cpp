#include "Runtime/Physics2D/Physics2DSettings.h"
#include <algorithm>
#include <cmath>
#include <string>
#include "Runtime/Physics2D/Box2DAdapter.h"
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
    // An info line on the console, not a logged message: the settings are kept, only the library
    // runs with its own limits. Named again only when a later load makes another difference.
    static std::string s_LastNamed;
    const std::string limits = DescribeSolverLimits();
    if (!limits.empty() && limits != s_LastNamed)
        ConsolePrintf("%s\n", limits.c_str());
    s_LastNamed = limits;
}

std::string Physics2DSettings::DescribeSolverLimits() const
{
    struct Limit
    {
        const char* name;
        float setting;
        float effective;
        const char* unit;
    };
    const float degrees = 1.0f / kDegreesToRadians;
    const Limit limits[] = {
        {"maximum translation", m_MaxTranslationSpeed, Box2D::kMaxTranslation, " per step"},
        {"maximum rotation", m_MaxRotationSpeed, Box2D::kMaxRotation * degrees, " degrees per step"},
        {"maximum linear correction", m_MaxLinearCorrection, Box2D::kMaxLinearCorrection, ""},
        {"maximum angular correction", m_MaxAngularCorrection, Box2D::kMaxAngularCorrection * degrees, " degrees"},
        {"Baumgarte scale", m_BaumgarteScale, Box2D::kBaumgarte, ""},
        {"time-of-impact Baumgarte scale", m_BaumgarteTimeOfImpactScale, Box2D::kToiBaumgarte, ""},
        {"time to sleep", m_TimeToSleep, Box2D::kTimeToSleep, " s"},
        {"linear sleep tolerance", m_LinearSleepTolerance, Box2D::kLinearSleepTolerance, ""},
        {"angular sleep tolerance", m_AngularSleepTolerance, Box2D::kAngularSleepTolerance * degrees, " degrees per second"},
    };
    std::string differing;
    for (const Limit& limit : limits)
        // The library's degree values come back from radians within float rounding.
        if (std::fabs(limit.setting - limit.effective) > 1e-4f * std::max(1.0f, std::fabs(limit.effective)))
            differing += FormatString("%s%s %g%s (settings: %g)", differing.empty() ? "" : ", ", limit.name, limit.effective, limit.unit, limit.setting);
    if (differing.empty())
        return std::string();
    return "Physics2D: the packaged Box2D compiles its solver limits in and runs with " + differing +
           "; it also forms no sensor pair between two non-dynamic bodies, so a kinematic or static trigger does not hear another non-dynamic collider.";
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
