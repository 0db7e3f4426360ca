// What each pixel centre of the effects-fog scene (Tools/ContentBuilder/EffectsFogSceneContent.h)
// sees, for the player tests of the data that show it: the box its ray hits first and the view
// depth of the hit, along the ray whose forward component is 1.
#pragma once
#include <cstdint>
#include <vector>
#include "Tools/ContentBuilder/EffectsFogSceneContent.h"

struct FogSceneHits
{
    int32_t width = 0, height = 0;
    std::vector<int32_t> box;  // index into the boxes cast against, -1 for none
    std::vector<float> depth;  // the far plane for none
};

Vector3f FogSceneRay(float u, float v, float aspect);
// Against the scene's own boxes, or against the boxes given (each an axis-aligned box).
FogSceneHits FogSceneCast(int32_t width, int32_t height);
FogSceneHits FogSceneCast(int32_t width, int32_t height, const std::vector<EffectsFogScene::Box>& boxes);
