#include "Runtime/Particles/UVModule.h"
#include <cmath>
#include "Runtime/Particles/ParticleSystemSettings.h"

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
