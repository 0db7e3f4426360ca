// The game data's quality levels (the QualitySettings manager's list): the engine's six built-in
// levels without shadows, then the top level "Shadowed", the built-in "Fantastic" with the sun's
// hard shadow maps over the stretch of course the chase camera sees in detail, from a map of
// modest size. A fresh install runs at "Fantastic": on this machine's software rasteriser the
// shadow maps add about a tenth to a run's time, and the craft's planar shadow marks its place on
// the ground without them. A stored "VexelGraphicsQuality" preference chooses another level.
#pragma once
#include <cstdint>
#include "Runtime/Graphics/QualitySettings.h"

namespace GameQuality
{
    constexpr const char* kShadowedLevelName = "Shadowed";
    // How far from the camera the shadow maps reach; beyond it the fog takes the course.
    constexpr float kShadowDistance = 80.0f;
    // The shadowed level's map resolution (0 low .. 3 very high).
    constexpr int32_t kShadowResolution = 0;
    // The level a fresh install runs at, and the level with the sun's shadow maps.
    constexpr int kShippedLevel = kQualityFantastic;
    constexpr int kShadowedLevel = kBuiltinQualityLevelCount;
}

void FillGameQualitySettings(QualitySettings& settings);
