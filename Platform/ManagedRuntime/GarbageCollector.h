// The managed heap on the conservative collector (bdwgc): allocation, collector handles, weak
// references, finalizers on the finalizer thread, and the reachability walk of the asset sweep.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

void GCInitialize();
bool GCIsInitialized();
// Zeroed memory: scanned for references, or (atomic) never scanned.
void* GCAllocate(size_t size, bool scanned);
// Scanned memory that is never collected (static blocks, runtime-made class records).
void* GCAllocateUncollectable(size_t size);
void GCFreeUncollectable(void* memory);
// Calls the object's Finalize on the finalizer thread once the object is unreachable.
void GCRegisterFinalizer(ManagedObjectHeader* object);
void GCCollect();
// Runs every finalizer that is due on the finalizer thread and waits until it has finished.
void GCWaitForPendingFinalizers();
// True on the runtime's finalizer thread.
bool GCIsFinalizerThread();
size_t GCGetHeapSize();
size_t GCGetUsedSize();
// Bytes allocated on the managed heap since the start (collections do not lower it).
size_t GCGetTotalAllocatedBytes();
// Collections are not started while disabled (calls nest).
void GCDisable();
void GCEnable();

// Collector handles: unsigned 32-bit numbers, 0 is no handle.
enum GCHandleType
{
    kGCHandleWeak = 0,
    kGCHandleWeakTrackResurrection = 1,
    kGCHandleNormal = 2,
    kGCHandlePinned = 3
};
uint32_t GCHandleNew(ManagedObjectHeader* object, bool pinned);
uint32_t GCHandleNewWeak(ManagedObjectHeader* object, bool trackResurrection);
// Null for a freed handle or a weak handle whose object was collected.
ManagedObjectHeader* GCHandleGetTarget(uint32_t handle);
GCHandleType GCHandleGetType(uint32_t handle);
void GCHandleFree(uint32_t handle);

// Registers the calling thread's stack with the collector (false when it already was).
bool GCRegisterCurrentThread();
void GCUnregisterCurrentThread();

// The reachability walk: reports, in batches, every object reachable from the given roots
// whose class derives from the filter class (each once). Each walk from the statics or from a root
// has reported everything it reached when it returns, so the caller can act on it before the next
// root. No collection runs during the walk.
typedef void (*LivenessReportCallback)(ManagedObjectHeader** objects, int32_t count, void* userData);
typedef void (*LivenessWorldCallback)();
struct LivenessState;
LivenessState* LivenessBegin(ManagedClassRecord* filter, int32_t batchSize, LivenessReportCallback report, void* userData,
                             LivenessWorldCallback onWorldStop, LivenessWorldCallback onWorldStart);
void LivenessFromStatics(LivenessState* state);
void LivenessFromRoot(ManagedObjectHeader* root, LivenessState* state);
void LivenessEnd(LivenessState* state);
