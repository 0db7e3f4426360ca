// The stored form of ParticleSystem (version 2), one body for every transfer backend: the
// Component fields, the settings directly under the system, then one node per module in slot
// order. A read goes into copies of the settings and modules and is kept only when the data held
// all of it: a system whose stored form is cut or counts past its bytes keeps what it had.
#pragma once
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"
#include "Runtime/Particles/ParticleSystem.h"

class ParticleSystemStoredParts
{
public:
    explicit ParticleSystemStoredParts(const ParticleSystem& system)
        : settings(*system.m_Settings), initial(*system.m_Initial), shape(system.m_Shape), emission(system.m_Emission), size(*system.m_Size),
          rotation(*system.m_Rotation), color(*system.m_Color), uv(*system.m_UV), velocity(*system.m_Velocity),
          inheritVelocity(*system.m_InheritVelocity), force(*system.m_Force), externalForces(*system.m_ExternalForces),
          clampVelocity(*system.m_ClampVelocity), sizeBySpeed(*system.m_SizeBySpeed), rotationBySpeed(*system.m_RotationBySpeed),
          colorBySpeed(*system.m_ColorBySpeed), collision(*system.m_Collision), sub(*system.m_Sub)
    {
    }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        settings.TransferFields(transfer);
        transfer.Transfer(initial, "InitialModule");
        transfer.Transfer(shape, "ShapeModule");
        transfer.Transfer(emission, "EmissionModule");
        transfer.Transfer(size, "SizeModule");
        transfer.Transfer(rotation, "RotationModule");
        transfer.Transfer(color, "ColorModule");
        transfer.Transfer(uv, "UVModule");
        transfer.Transfer(velocity, "VelocityModule");
        transfer.Transfer(inheritVelocity, "InheritVelocityModule");
        transfer.Transfer(force, "ForceModule");
        transfer.Transfer(externalForces, "ExternalForcesModule");
        transfer.Transfer(clampVelocity, "ClampVelocityModule");
        transfer.Transfer(sizeBySpeed, "SizeBySpeedModule");
        transfer.Transfer(rotationBySpeed, "RotationBySpeedModule");
        transfer.Transfer(colorBySpeed, "ColorBySpeedModule");
        transfer.Transfer(collision, "CollisionModule");
        transfer.Transfer(sub, "SubModule");
    }

    // The settings' and every module's validation, as after each read.
    void CheckConsistency();
    // Into the system's own records.
    void AssignTo(ParticleSystem& system) const;

    ParticleSystemSettings settings;
    InitialModule initial;
    ShapeModule shape;
    EmissionModule emission;
    SizeModule size;
    RotationModule rotation;
    ColorModule color;
    UVModule uv;
    VelocityModule velocity;
    InheritVelocityModule inheritVelocity;
    ForceModule force;
    ExternalForcesModule externalForces;
    ClampVelocityModule clampVelocity;
    SizeBySpeedModule sizeBySpeed;
    RotationBySpeedModule rotationBySpeed;
    ColorBySpeedModule colorBySpeed;
    CollisionModule collision;
    SubModule sub;
};

template<class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    ParticleSystemStoredParts parts(*this);
    // Only version 1 data sets the old inherited share; an earlier read's value must not return.
    if constexpr (TransferFunction::IsReading())
        parts.initial.legacyInheritVelocity = 0.0f;
    parts.Transfer(transfer);
    if constexpr (TransferFunction::IsReading())
    {
        if (SceneGraphTransfer::ReadFailed(transfer))
            return;
        parts.CheckConsistency();
        const int32_t previousScalingMode = m_Settings->scalingMode;
        parts.AssignTo(*this);
        m_State->proceduralPossible = CanBeProcedural();
        m_State->proceduralBlocked = true;
        if (m_Settings->scalingMode != previousScalingMode)
            m_State->scalingModeChanged = true;
    }
    else if constexpr (TransferFunction::IsRemapPPtrTransfer())
        parts.AssignTo(*this);
}
