// The realtime GI's copy of the scene's lights: each frame the lights that take part (enabled,
// active, not stored in an asset, bake value within the mask) get a change hash of everything the
// kit uses; a hash that disappeared is removed from the kit and a new one is sent as a light.
#pragma once
#include <cstdint>
#include "Platform/GIKit/GIKit.h"
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Lighting/GI/GuidSet.h"

class Light;

typedef SortedGuidArray<GuidLightRecord> GILightList;

// The kit kind of a light type (0 spot, 1 directional, 2 point); -1 for area and others.
int32_t GetGILightKind(int32_t lightType);
// The falloff table of spot and point lights: the kit's default with entries 0 and 1 at 0 and
// entries 2 to 14 the engine's light falloff at the table's fixed points.
void MakeGIFalloffTable(float table[16]);
Hash128 ComputeGILightChangeHash(const Light& light);
// The command of a light of a kit kind; false for a light without one.
bool BuildGILightCommand(const Light& light, const Hash128& guid, const float* falloffTable, GIKit::UpdateLightCommand& out);
// The taking-part lights of the global light list, in its order (mask 4: bake values 0 and 4).
void GatherGILights(uint32_t mask, GILightList& out);
// Brings the current list to the gathered one: removals to the kit first, then each new light
// sent (nothing is sent without a manager, with bounce intensity 0 or without a kit kind).
void UpdateGILights(GILightList& current, const GILightList& gathered, GIKit::UpdateManager* manager, const float* falloffTable);
