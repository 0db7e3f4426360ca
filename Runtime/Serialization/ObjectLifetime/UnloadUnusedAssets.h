// The unused-asset sweep: a mark-and-sweep over every object in memory, from the scene's objects,
// the global managers, objects kept loaded by their hide flags, the roots other subsystems declare
// and (with managed references) what scripts still reach, that deletes every asset and stray
// run-time object nothing reaches.
#pragma once
#include <cstddef>
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class GarbageCollector;
class Object;

void UnloadUnusedAssetsImmediate(bool includeManagedReferences);

// Marks the object of the id as reachable (and traverses it later). Ids that are 0, not
// candidates of the running sweep or already marked are ignored.
void GarbageCollectorMark(InstanceID id, GarbageCollector& collector);
// The collector of the sweep in progress, or null: the root callbacks (engine event list 7,
// called without arguments) mark through it.
GarbageCollector* GetActiveGarbageCollector();

// The scripting runtime's part of a sweep with managed references; installed by the player from
// the scripting layer. Every engine object the managed side reports reachable is marked through
// the collector given to begin. Members may be null; without hooks the sweep sees no managed
// references and treats script components like any other class.
struct ManagedLivenessHooks
{
    // Starts the pass over at most capacity engine objects.
    void (*begin)(GarbageCollector& collector, size_t capacity);
    // Marks what the managed statics reach.
    void (*markFromStatics)();
    // A script component's references: its script, and what its managed instance and its running
    // coroutines reach.
    void (*traverseScriptBehaviour)(Object& behaviour, GarbageCollector& collector);
    void (*end)();
    // The end-of-life script calls of an unreached script component, before it is deleted.
    void (*willUnloadScriptBehaviour)(Object& behaviour);
};
void SetManagedLivenessHooks(const ManagedLivenessHooks& hooks);
