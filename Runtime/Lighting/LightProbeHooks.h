// The entry points of light probes. No light-probe class exists in this system, so the scene's
// probe set never resolves: GetLightProbes answers null, no renderer takes probe lighting, and the
// realtime GI's probe-set lookups run on an empty mapping and miss.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Hash/Hash128.h"

class LightProbes;

// One probe set of a probe mapping; a mapping is sorted by id (first half, then second).
struct ProbeSetEntry
{
    Hash128 id;
    int32_t firstProbe = 0;
    int32_t probeCount = 0;
};

// The active lightmap settings' resolved probe set; null without settings, and always null here.
LightProbes* GetLightProbes();
// The first probe of the entry with the id in a sorted mapping, or -1.
int32_t FindProbeSet(const dynamic_array<ProbeSetEntry>& mapping, const Hash128& id);
void SortProbeMapping(dynamic_array<ProbeSetEntry>& mapping);
