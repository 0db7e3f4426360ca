// Physics2DSettings (class 19, manager slot 16): the project-wide settings of the 2D physics module:
// gravity, default material, solver iterations and tuning, query and callback switches and the
// layer collision matrix. Its class callbacks create and destroy the 2D world.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/StoredReference.h"

struct StoredPhysicsMaterial2D { static const char* TypeString() { return "PPtr<PhysicsMaterial2D>"; } };

class Physics2DSettings : public GlobalGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(Physics2DSettings, GlobalGameManager, false)
public:
    enum { kClassVersion = 2, kLayerCount = 32 };

    Physics2DSettings(MemoryLabel label, ObjectCreationMode mode);
    ~Physics2DSettings() override;

    // Class callbacks: the field rename, the world reset after scene unloads, the world itself.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void SetDefaultValues() override;
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // True when layers a and b do not collide; a layer outside 0..31 logs and answers false.
    bool GetIgnoreLayerCollision(int a, int b) const;
    void SetLayerCollisionMask(int layer, uint32_t mask);

    const Vector2f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector2f& gravity);
    InstanceID GetDefaultMaterial() const { return m_DefaultMaterial; }
    int32_t GetVelocityIterations() const { return m_VelocityIterations; }
    int32_t GetPositionIterations() const { return m_PositionIterations; }
    float GetVelocityThreshold() const { return m_VelocityThreshold; }
    float GetMinPenetrationForPenalty() const { return m_MinPenetrationForPenalty; }
    float GetTimeToSleep() const { return m_TimeToSleep; }
    bool GetQueriesHitTriggers() const { return m_QueriesHitTriggers != 0; }
    void SetQueriesHitTriggers(bool value) { m_QueriesHitTriggers = value; }
    bool GetQueriesStartInColliders() const { return m_QueriesStartInColliders != 0; }
    void SetQueriesStartInColliders(bool value) { m_QueriesStartInColliders = value; }
    bool GetChangeStopsCallbacks() const { return m_ChangeStopsCallbacks != 0; }
    void SetChangeStopsCallbacks(bool value) { m_ChangeStopsCallbacks = value; }
    const dynamic_array<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }

    // Writes the tuning values the library takes at run time (polygon radius, velocity threshold).
    void ApplyTuningValues() const;
    // The solver limits the library compiles in where they differ from these settings (the
    // defaults differ in the maximum translation and rotation), as the console line a load prints
    // once; empty when none differs.
    std::string DescribeSolverLimits() const;

private:
    dynamic_array<uint32_t> m_LayerCollisionMatrix;
    InstanceID m_DefaultMaterial;
    Vector2f m_Gravity;
    int32_t m_VelocityIterations;
    int32_t m_PositionIterations;
    float m_VelocityThreshold;
    float m_MaxLinearCorrection;
    float m_MaxAngularCorrection;
    float m_MaxTranslationSpeed;
    float m_MaxRotationSpeed;
    float m_MinPenetrationForPenalty;
    float m_BaumgarteScale;
    float m_BaumgarteTimeOfImpactScale;
    float m_TimeToSleep;
    float m_LinearSleepTolerance;
    float m_AngularSleepTolerance;
    bool m_QueriesHitTriggers;
    bool m_QueriesStartInColliders;
    bool m_ChangeStopsCallbacks;
};

Physics2DSettings* GetPhysics2DSettings();

template<class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_Gravity, "m_Gravity", 0x200000);
    TransferStoredReference<StoredPhysicsMaterial2D>(m_DefaultMaterial, "m_DefaultMaterial", transfer);
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    if (transfer.IsOldVersion(1))
    {
        transfer.Transfer(m_QueriesHitTriggers, "m_RaycastsHitTriggers");
        transfer.Transfer(m_QueriesStartInColliders, "m_RaycastsStartInColliders");
    }
    else
    {
        transfer.Transfer(m_QueriesHitTriggers, "m_QueriesHitTriggers");
        transfer.Transfer(m_QueriesStartInColliders, "m_QueriesStartInColliders");
    }
    transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
    // Every 2D operation reads 32 entries: a stored matrix of another length is cut, or padded
    // with all layers colliding.
    if constexpr (TransferFunction::IsReading())
        m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xFFFFFFFFu);
}
