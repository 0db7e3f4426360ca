// The render-time side of ParticleSystem: what its renderer's geometry jobs read of it.
#include <algorithm>
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

ParticleRenderModules ParticleSystem::GetRenderModules() const
{
    ParticleRenderModules modules;
    modules.color = m_Color;
    modules.colorBySpeed = m_ColorBySpeed;
    modules.initial = m_Initial;
    modules.rotation = m_Rotation;
    modules.rotationBySpeed = m_RotationBySpeed;
    modules.size = m_Size;
    modules.sizeBySpeed = m_SizeBySpeed;
    modules.uv = m_UV;
    return modules;
}

void ParticleSystem::EvaluateRenderModules(const ParticleRenderModules& modules, const ParticleBuffer& particles, ParticleRenderData& data)
{
    const uint32_t count = std::min<uint32_t>(data.count, uint32_t(particles.GetParticleCount()));
    data.count = count;
    if (data.colors != nullptr)
        std::copy(particles.color.begin(), particles.color.begin() + count, data.colors);
    if (data.sizes != nullptr)
        std::copy(particles.size.begin(), particles.size.begin() + count, data.sizes);
    if (data.colors != nullptr)
    {
        if (modules.color != nullptr && modules.color->enabled)
            modules.color->Update(particles, data.colors, 0, count);
        if (modules.colorBySpeed != nullptr && modules.colorBySpeed->enabled)
            modules.colorBySpeed->Update(particles, data.colors, 0, count);
    }
    if (data.sizes != nullptr)
    {
        if (modules.size != nullptr && modules.size->enabled)
            modules.size->Update(particles, data.sizes, 0, count);
        if (modules.sizeBySpeed != nullptr && modules.sizeBySpeed->enabled)
            modules.sizeBySpeed->Update(particles, data.sizes, 0, count);
    }
    if (data.sheetPositions == nullptr)
        return;
    if (modules.uv != nullptr && modules.uv->enabled)
        modules.uv->Update(particles, data.sheetPositions, 0, count);
    else
        std::fill(data.sheetPositions, data.sheetPositions + count, 0.0f);
}

bool ParticleSystem::HasSameRotation(const ParticleRenderModules& modules, const ParticleBuffer& particles)
{
    if (modules.initial != nullptr && modules.initial->enabled)
    {
        const InitialModule& initial = *modules.initial;
        if (initial.startRotation.minMaxState != kMinMaxConstant)
            return false;
        if (initial.rotation3D && (initial.startRotationX.minMaxState != kMinMaxConstant || initial.startRotationY.minMaxState != kMinMaxConstant))
            return false;
    }
    if ((modules.rotation != nullptr && modules.rotation->enabled) || (modules.rotationBySpeed != nullptr && modules.rotationBySpeed->enabled))
        return false;
    const size_t count = particles.GetParticleCount();
    auto allAlike = [count](const dynamic_array<float>& values) {
        if (values.size() < count)
            return true;
        for (size_t i = 1; i < count; ++i)
            if (values[i] != values[0])
                return false;
        return true;
    };
    if (particles.Uses3DRotation() && (!allAlike(particles.rotationX) || !allAlike(particles.rotationY)))
        return false;
    return allAlike(particles.rotation);
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() const
{
    GameObject* gameObject = GetGameObjectPtr();
    Component* component = gameObject != nullptr ? gameObject->FindComponentByClassID(kClassID_ParticleSystemRenderer) : nullptr;
    return component != nullptr ? static_cast<ParticleSystemRenderer*>(component) : nullptr;
}
