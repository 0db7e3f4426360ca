// The unused-asset sweep: a mark-and-sweep over every object in memory, from the scene's objects,
// objects kept loaded by their hide flags and the roots other subsystems declare, that deletes
// every asset and stray run-time object nothing reaches.
#pragma once
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class GarbageCollector;

void UnloadUnusedAssetsImmediate(bool includeManagedReferences);

// Marks the object of the id as reachable (and traverses it later). Ids that are 0, not
// candidates of the running sweep or already marked are ignored.
void GarbageCollectorMark(InstanceID id, GarbageCollector& collector);
// The collector of the sweep in progress, or null: the root callbacks (engine event list 7,
// called without arguments) mark through it.
GarbageCollector* GetActiveGarbageCollector();

// The managed runtime's liveness pass; installed by the scripting bridge. markReachable marks
// every engine object the managed heap and statics still reach.
struct ManagedLivenessHooks
{
    void (*markReachable)(GarbageCollector& collector);
};
void SetManagedLivenessHooks(const ManagedLivenessHooks& hooks);
