#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Lighting/SharedLightData.h"

void ActiveLights::Clear()
{
    for (ActiveLight& entry : lights)
        if (entry.light != nullptr)
            entry.light->Release();
    lights.clear();
    hasMainLight = false;
    hasShadowedDirectional = false;
    for (uint32_t& count : counts)
        count = 0;
}

size_t ActiveLights::SectionStart(ActiveLightSection section) const
{
    size_t start = 0;
    for (int i = 0; i < section; ++i)
        start += counts[i];
    return start;
}
