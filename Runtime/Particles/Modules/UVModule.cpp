#include "Runtime/Particles/Modules/UVModule.h"
#include <cmath>
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRandom.h"

void UVModule::CheckConsistency()
{
    animationType = animationType < kWholeSheet ? kWholeSheet : (animationType > kSingleRow ? kSingleRow : animationType);
    if (tilesX < 2)
        tilesX = 1;
    if (tilesY < 2)
        tilesY = 1;
    // NaN and values below 2 run one cycle.
    const float whole = std::isfinite(cycles) ? std::trunc(cycles) : 1.0f;
    cycles = whole >= 2.0f ? whole : 1.0f;
    rowIndex = rowIndex < 0 ? 0 : (rowIndex > tilesY - 1 ? tilesY - 1 : rowIndex);
    frameOverTime.scalar = ClampSetting(frameOverTime.scalar, 0.0f, 1.0f);
    frameOverTime.BuildFastCurves();
}

void UVModule::Update(const ParticleBuffer& particles, float* positions, size_t first, size_t end) const
{
    // In floats: stored tile counts may multiply past the integer range.
    const float rowHeight = 1.0f / (float(tilesX) * float(tilesY)) * float(tilesX);
    const float fixedStart = rowHeight * std::floor(float(tilesY) * (rowHeight * float(rowIndex)));
    for (size_t q = first; q < end; ++q)
    {
        const uint32_t seed = particles.randomSeed[q];
        const float t = particles.agePercent[q] * 0.01f;
        // Only the random modes blend by the particle's factor.
        const float v = frameOverTime.Evaluate(t, frameOverTime.UsesMinCurve() ? ParticleRandomValue(seed, 326370691u) : 1.0f);
        const float x = cycles * v;
        const float f = x - std::floor(x);
        if (animationType == kWholeSheet)
        {
            positions[q] = f;
            continue;
        }
        const float start = randomRow ? rowHeight * std::floor(float(tilesY) * ParticleRandomValue(seed, uint32_t(-1353703356))) : fixedStart;
        positions[q] = (start + rowHeight) * f + start * (1.0f - f);
    }
}
