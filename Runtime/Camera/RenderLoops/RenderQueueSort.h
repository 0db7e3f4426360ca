// Sorting the forward, depth and replacement pass items with the parallel introsort; each call's
// order is final once its out fence has been waited for.
#pragma once
#include <cstddef>
#include "Runtime/Camera/RenderLoops/RenderQueueItems.h"
#include "Runtime/Foundation/Jobs/JobTypes.h"

// The coarse front-to-back component of the opaque order: opaque sort mode 1, or mode 0 unless
// the device turns default distance sorting off.
bool UseCoarseOpaqueDistanceSort(int32_t opaqueSortMode, bool capsDisableDefaultDistanceSort);

void SortOpaqueForwardItems(const RenderObjectData* objects, ForwardPassItem* items, size_t count, bool coarseDistance,
                            JobSyncPoint& outFence);
void SortTransparentForwardItems(const RenderObjectData* objects, ForwardPassItem* items, size_t count, JobSyncPoint& outFence);
void SortDepthPassItems(DepthPassItem* items, size_t count, JobSyncPoint& outFence);
void SortReplacementPassItems(ReplacementPassItem* items, size_t count, JobSyncPoint& outFence);
