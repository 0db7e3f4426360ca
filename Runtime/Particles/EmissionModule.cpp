#include "Runtime/Particles/EmissionModule.h"
#include <algorithm>
#include "Runtime/Particles/ParticleSystemSettings.h"

namespace
{
    // A count no step needs: the particle limit caps every emission far below it. A stored rate of
    // 1e30 (or an infinite one) gives this many instead of an integer it cannot be converted to.
    constexpr float kMaxEmissionCount = 16777216.0f;

    // Negative and NaN rates emit nothing.
    float NonNegative(float value) { return value > 0.0f ? value : 0.0f; }

    // The bursts whose time lies in [start, end).
    uint32_t BurstsOfWindow(ParticleRandom& random, const EmissionModule& module, float start, float end)
    {
        uint32_t total = 0;
        for (int32_t i = 0; i < module.GetBurstCount(); ++i)
        {
            const float time = module.burstTime[i];
            if (!(start <= time && time < end))
                continue;
            const uint32_t low = module.burstMinCount[i];
            const uint32_t high = module.burstMaxCount[i];
            if (low == high)
                total += low;
            else if (low < high)
                total += low + random.Next() % (high - low);
            else
                total += low - random.Next() % (low - high);
        }
        return total;
    }
}

void EmissionModule::SeedRandom(const ParticleSystemSettings& settings)
{
    m_Random.SetSeed(settings.randomSeed != 0 ? settings.randomSeed : NextAutoRandomSeed());
}

void EmissionModule::CheckConsistency()
{
    rate.scalar = AtLeast(rate.scalar, 0.0f);
    rate.BuildFastCurves();
    if (m_BurstCount > kMaxBursts)
        m_BurstCount = kMaxBursts;
    for (int32_t i = 0; i < GetBurstCount(); ++i)
    {
        burstTime[i] = AtLeast(burstTime[i], 0.0f);
        burstMaxCount[i] = uint16_t(std::max(float(burstMinCount[i]), float(burstMaxCount[i])));
    }
}

uint32_t EmissionModule::CalculateEmissionCount(EmissionAccumulator& accumulator, uint32_t& rateCount, ParticleRandom& random,
                                                const EmissionModule& module, const Vector3f& emitterVelocity, float t0, float t1, float dt, float D)
{
    // One draw per call, first, for every rate evaluation of the call.
    const float r = random.Next01();
    const bool overTime = module.m_Type == kOverTime;
    const float a = std::max(t0, 0.0f);
    const float b = std::max(t1, 0.0f);
    const bool wrapped = b < a;
    float amount;
    if (!overTime)
        amount = NonNegative(module.rate.Evaluate(t1 / D, r)) * dt * Magnitude(emitterVelocity);
    else if (wrapped)
        // The part before the wrap is valued at the cycle's end.
        amount = b * NonNegative(module.rate.Evaluate(b / D, r)) + (D - a) * NonNegative(module.rate.Evaluate(1.0f, r));
    else
        amount = (b - a) * NonNegative(module.rate.Evaluate(b / D, r));
    if (!(amount >= 0.0f))
        amount = 0.0f;

    accumulator.spacing = amount >= 1e-4f ? 1.0f / amount : 1.0f;
    const float whole = amount + accumulator.remainder;
    uint32_t count;
    if (whole < kMaxEmissionCount)
    {
        count = uint32_t(whole);
        accumulator.remainder = whole - float(count);
    }
    else
    {
        count = uint32_t(kMaxEmissionCount);
        accumulator.remainder = 0.0f;
    }
    rateCount = count;
    if (!overTime)
        return count;
    // A window's start is inclusive and its end exclusive: a burst at 0 fires in the first step of
    // every cycle, one at exactly D in the step that wraps.
    if (wrapped)
    {
        count += BurstsOfWindow(random, module, 0.0f, b);
        count += BurstsOfWindow(random, module, a, D + 1e-4f);
    }
    else
        count += BurstsOfWindow(random, module, a, b);
    return count;
}
