#include "Runtime/Particles/ParticleBuffer.h"
#include <utility>
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
    template<class T> void Fill(dynamic_array<T>& array, size_t count, const T& value)
    {
        array.resize_uninitialized(count);
        for (size_t i = 0; i < array.size(); ++i)
            array[i] = value;
    }
}

ParticleBuffer::ParticleBuffer()
    : position(kMemDynamicArray), velocity(kMemDynamicArray), animatedVelocity(kMemDynamicArray), birthVelocity(kMemDynamicArray),
      axisOfRotation(kMemDynamicArray), rotationX(kMemDynamicArray), rotationY(kMemDynamicArray), rotation(kMemDynamicArray),
      angularVelocityX(kMemDynamicArray), angularVelocityY(kMemDynamicArray), angularVelocity(kMemDynamicArray), size(kMemDynamicArray),
      color(kMemDynamicArray), randomSeed(kMemDynamicArray), agePercent(kMemDynamicArray), invStartLifetime(kMemDynamicArray),
      birthAccumulators{dynamic_array<float>(kMemDynamicArray), dynamic_array<float>(kMemDynamicArray)}
{
}

ParticleBuffer* ParticleBuffer::Create() { return VEXEL_NEW(ParticleBuffer, kMemParticles); }

void ParticleBuffer::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        VEXEL_DELETE(this, kMemParticles);
}

template<class F>
void ParticleBuffer::ForEachArray(F&& f)
{
    f(position);
    f(velocity);
    f(animatedVelocity);
    if (m_UsesBirthVelocity)
        f(birthVelocity);
    if (m_UsesAxisOfRotation)
        f(axisOfRotation);
    if (m_Uses3DRotation)
    {
        f(rotationX);
        f(rotationY);
    }
    f(rotation);
    if (m_UsesRotation)
    {
        if (m_Uses3DRotation)
        {
            f(angularVelocityX);
            f(angularVelocityY);
        }
        f(angularVelocity);
    }
    f(size);
    f(color);
    f(randomSeed);
    f(agePercent);
    f(invStartLifetime);
    for (int32_t i = 0; i < m_BirthAccumulatorCount; ++i)
        f(birthAccumulators[i]);
}

bool ParticleBuffer::Reserve(size_t n)
{
    bool ok = true;
    ForEachArray([&](auto& array) { ok = array.reserve(n) && ok; });
    return ok;
}

bool ParticleBuffer::Resize(size_t n)
{
    // All arrays first get the room, so that a failure leaves every length as it was.
    if (!Reserve(n))
        return false;
    ForEachArray([&](auto& array) { array.resize_uninitialized(n); });
    return true;
}

void ParticleBuffer::EnableRotation()
{
    m_UsesRotation = true;
    const size_t count = GetParticleCount();
    Fill(angularVelocity, count, 0.0f);
    if (m_Uses3DRotation)
    {
        Fill(angularVelocityX, count, 0.0f);
        Fill(angularVelocityY, count, 0.0f);
    }
}

void ParticleBuffer::Enable3DRotation()
{
    m_Uses3DRotation = true;
    const size_t count = GetParticleCount();
    Fill(rotationX, count, 0.0f);
    Fill(rotationY, count, 0.0f);
    if (m_UsesRotation)
        EnableRotation();
}

void ParticleBuffer::EnableAxisOfRotation()
{
    m_UsesAxisOfRotation = true;
    Fill(axisOfRotation, GetParticleCount(), Vector3f(0.0f, 1.0f, 0.0f));
}

void ParticleBuffer::EnableBirthVelocity()
{
    m_UsesBirthVelocity = true;
    Fill(birthVelocity, GetParticleCount(), Vector3f(0.0f, 0.0f, 0.0f));
}

void ParticleBuffer::SetBirthAccumulatorCount(int32_t count)
{
    if (count > kMaxBirthAccumulators)
        count = kMaxBirthAccumulators;
    if (count < 0)
        count = 0;
    for (int32_t i = m_BirthAccumulatorCount; i < count; ++i)
        Fill(birthAccumulators[i], GetParticleCount(), 0.0f);
    m_BirthAccumulatorCount = count;
}

void ParticleBuffer::SetCollectCollisionEvents(bool collect)
{
    if (collect == m_CollectCollisionEvents)
        return;
    m_CollectCollisionEvents = collect;
    if (!collect)
        collisionEvents.Clear();
}

void ParticleBuffer::MoveParticle(size_t to, size_t from)
{
    ForEachArray([&](auto& array) { array[to] = array[from]; });
}

void ParticleBuffer::SwapParticles(size_t a, size_t b)
{
    ForEachArray([&](auto& array) { std::swap(array[a], array[b]); });
}

void ParticleBuffer::KillParticle(size_t index)
{
    const size_t last = GetParticleCount() - 1;
    if (index != last)
        MoveParticle(index, last);
    ForEachArray([&](auto& array) { array.resize_uninitialized(last); });
}

void ParticleBuffer::AppendFrom(const ParticleBuffer& other, size_t start, bool withAxis, bool withAccumulators)
{
    const size_t count = other.GetParticleCount();
    auto copy = [&](auto& into, const auto& from)
    {
        // An array the other buffer does not keep is left as it is.
        if (from.size() >= count && into.size() >= start + count)
            for (size_t i = 0; i < count; ++i)
                into[start + i] = from[i];
    };
    copy(position, other.position);
    copy(velocity, other.velocity);
    copy(animatedVelocity, other.animatedVelocity);
    if (m_UsesBirthVelocity)
        copy(birthVelocity, other.birthVelocity);
    if (withAxis && m_UsesAxisOfRotation)
        copy(axisOfRotation, other.axisOfRotation);
    if (m_Uses3DRotation)
    {
        copy(rotationX, other.rotationX);
        copy(rotationY, other.rotationY);
    }
    copy(rotation, other.rotation);
    if (m_UsesRotation)
    {
        if (m_Uses3DRotation)
        {
            copy(angularVelocityX, other.angularVelocityX);
            copy(angularVelocityY, other.angularVelocityY);
        }
        copy(angularVelocity, other.angularVelocity);
    }
    copy(size, other.size);
    copy(color, other.color);
    copy(randomSeed, other.randomSeed);
    copy(agePercent, other.agePercent);
    copy(invStartLifetime, other.invStartLifetime);
    if (withAccumulators)
        for (int32_t i = 0; i < m_BirthAccumulatorCount; ++i)
            copy(birthAccumulators[i], other.birthAccumulators[i]);
}

void ParticleBuffer::Integrate(size_t first, float dt)
{
    for (size_t i = first; i < GetParticleCount();)
    {
        agePercent[i] += dt * 100.0f * invStartLifetime[i];
        if (agePercent[i] > 100.0f)
            KillParticle(i);
        else
            ++i;
    }
    const size_t count = GetParticleCount();
    for (size_t i = first; i < count; ++i)
        position[i] += (velocity[i] + animatedVelocity[i]) * dt;
    if (!m_UsesRotation)
        return;
    for (size_t i = first; i < count; ++i)
        rotation[i] += angularVelocity[i] * dt;
    if (m_Uses3DRotation)
        for (size_t i = first; i < count; ++i)
        {
            rotationX[i] += angularVelocityX[i] * dt;
            rotationY[i] += angularVelocityY[i] * dt;
        }
}
