// The engine side of the script class VexelEngine.QualitySettings (rows of the internal-call
// list): the current level's index, its pixel-light count, shadow distance and vertical sync, and
// the active colour space from the player settings. Without a quality manager the getters answer
// 0 and the setters do nothing.
#pragma once
#include <cstdint>

namespace QualitySettingsBindings
{
    int32_t GetQualityLevel();
    int32_t GetPixelLightCount();
    void SetPixelLightCount(int32_t value);
    float GetShadowDistance();
    void SetShadowDistance(float value);
    void SetVSyncCount(int32_t value);
    // 1 linear, 0 gamma, -1 without player settings.
    int32_t GetActiveColorSpace();
}
