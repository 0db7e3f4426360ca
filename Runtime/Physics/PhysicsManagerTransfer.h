// The serialized fields of PhysicsManager (class version 2), shared by every transfer backend.
#pragma once
#include <algorithm>
#include "Runtime/Objects/Managers/StoredReference.h"
#include "Runtime/Objects/Transform/TransformTransfer.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"

template<class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_Gravity, "m_Gravity");
    TransferStoredReference<StoredPhysicMaterial>(m_DefaultMaterial, "m_DefaultMaterial", transfer);
    transfer.Transfer(m_BounceThreshold, "m_BounceThreshold");

    float sleepThreshold = m_SleepThreshold;
    transfer.Transfer(sleepThreshold, "m_SleepThreshold");
    float contactOffset = m_DefaultContactOffset;
    transfer.Transfer(contactOffset, "m_DefaultContactOffset");
    int32_t iterations = m_SolverIterationCount;
    transfer.Transfer(iterations, "m_SolverIterationCount");
    if constexpr (TransferFunction::IsReading())
    {
        if (IsKitRunning())
        {
            m_SleepThreshold = sleepThreshold;
            m_SolverIterationCount = std::clamp(iterations, int32_t(1), int32_t(100));
        }
        SetDefaultContactOffset(contactOffset);
    }

    if (transfer.IsOldVersion(1))
        transfer.Transfer(m_QueriesHitTriggers, "m_RaycastsHitTriggers");
    else
        transfer.Transfer(m_QueriesHitTriggers, "m_QueriesHitTriggers");
    transfer.Transfer(m_EnableAdaptiveForce, "m_EnableAdaptiveForce");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
    // A stored matrix of another length is cut or padded (colliding) to the 32 layers.
    if constexpr (TransferFunction::IsReading())
        m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
}
