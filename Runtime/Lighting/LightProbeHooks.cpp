#include "Runtime/Lighting/LightProbeHooks.h"
#include <algorithm>
#include "Runtime/Lighting/LightmapSettings.h"

LightProbes* GetLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? settings->GetLightProbes() : nullptr;
}

int32_t FindProbeSet(const dynamic_array<ProbeSetEntry>& mapping, const Hash128& id)
{
    const ProbeSetEntry* found =
        std::lower_bound(mapping.begin(), mapping.end(), id, [](const ProbeSetEntry& entry, const Hash128& key) { return entry.id < key; });
    return found != mapping.end() && found->id == id ? found->firstProbe : -1;
}

void SortProbeMapping(dynamic_array<ProbeSetEntry>& mapping)
{
    std::sort(mapping.begin(), mapping.end(), [](const ProbeSetEntry& a, const ProbeSetEntry& b) { return a.id < b.id; });
}
