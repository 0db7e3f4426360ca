#include "Runtime/Particles/ParticleSystemTransfer.h"

void ParticleSystemStoredParts::CheckConsistency()
{
    settings.CheckConsistency();
    initial.CheckConsistency();
    shape.CheckConsistency();
    emission.CheckConsistency();
    size.CheckConsistency();
    rotation.CheckConsistency();
    color.CheckConsistency();
    uv.CheckConsistency();
    velocity.CheckConsistency();
    inheritVelocity.CheckConsistency();
    force.CheckConsistency();
    externalForces.CheckConsistency();
    clampVelocity.CheckConsistency();
    sizeBySpeed.CheckConsistency();
    rotationBySpeed.CheckConsistency();
    colorBySpeed.CheckConsistency();
    collision.CheckConsistency();
    sub.CheckConsistency();
    // Version 1 kept a constant inherited share in the initial module: it turns the module on.
    if (initial.legacyInheritVelocity > 0.0f)
    {
        inheritVelocity.enabled = true;
        inheritVelocity.m_Mode = InheritVelocityModule::kInitial;
        inheritVelocity.m_Curve = MinMaxCurve();
        inheritVelocity.m_Curve.scalar = initial.legacyInheritVelocity;
        inheritVelocity.m_Curve.BuildFastCurves();
    }
}

void ParticleSystemStoredParts::AssignTo(ParticleSystem& system) const
{
    *system.m_Settings = settings;
    *system.m_Initial = initial;
    system.m_Shape = shape;
    system.m_Emission = emission;
    *system.m_Size = size;
    *system.m_Rotation = rotation;
    *system.m_Color = color;
    *system.m_UV = uv;
    *system.m_Velocity = velocity;
    *system.m_InheritVelocity = inheritVelocity;
    *system.m_Force = force;
    *system.m_ExternalForces = externalForces;
    *system.m_ClampVelocity = clampVelocity;
    *system.m_SizeBySpeed = sizeBySpeed;
    *system.m_RotationBySpeed = rotationBySpeed;
    *system.m_ColorBySpeed = colorBySpeed;
    *system.m_Collision = collision;
    *system.m_Sub = sub;
}
