#include "tests/Player/Tests/EffectsFogSceneFrame.h"
#include <algorithm>
#include <cmath>
#include <iterator>

Vector3f FogSceneRay(float u, float v, float aspect)
{
    const float t = std::tan(EffectsFogScene::kFieldOfView * 0.5f * 0.017453292f);
    return Vector3f((u * 2.0f - 1.0f) * t * aspect, (v * 2.0f - 1.0f) * t, 1.0f);
}

FogSceneHits FogSceneCast(int32_t width, int32_t height)
{
    return FogSceneCast(width, height, std::vector<EffectsFogScene::Box>(std::begin(EffectsFogScene::kBoxes), std::end(EffectsFogScene::kBoxes)));
}

FogSceneHits FogSceneCast(int32_t width, int32_t height, const std::vector<EffectsFogScene::Box>& boxes)
{
    using namespace EffectsFogScene;
    FogSceneHits hits{width, height, std::vector<int32_t>(size_t(width) * size_t(height), -1), std::vector<float>(size_t(width) * size_t(height), kFar)};
    const float aspect = float(width) / float(height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const Vector3f ray = FogSceneRay((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height), aspect);
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            for (int32_t b = 0; b < int32_t(boxes.size()); ++b)
            {
                // The slabs of the axis-aligned box.
                float enter = 0.0f, leave = 1e30f;
                for (int axis = 0; axis < 3; ++axis)
                {
                    const float low = boxes[size_t(b)].centre[axis] - boxes[size_t(b)].size[axis] * 0.5f - kCameraPosition[axis];
                    const float high = low + boxes[size_t(b)].size[axis];
                    if (std::fabs(ray[axis]) < 1e-9f)
                    {
                        if (low > 0.0f || high < 0.0f)
                            leave = -1.0f;
                        continue;
                    }
                    const float t0 = low / ray[axis], t1 = high / ray[axis];
                    enter = std::max(enter, std::min(t0, t1));
                    leave = std::min(leave, std::max(t0, t1));
                }
                if (enter <= leave && enter >= kNear && enter <= kFar && enter < hits.depth[i])
                {
                    hits.depth[i] = enter;
                    hits.box[i] = b;
                }
            }
        }
    return hits;
}
