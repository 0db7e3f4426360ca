// The two process-wide free lists that recycle job nodes and group holders (with their groups)
// for every JobQueue, fronted by a small cache in each thread.
//
// A thread takes and gives nodes through its own cache without any atomic operation; the
// shared lists only see whole batches of nodes, moved with one compare-and-swap when a cache
// runs empty or overflows. Nodes are never freed while a queue exists (lock-free readers may
// still look at them); the last queue to go frees what the lists and the calling thread's
// cache hold, and a thread ending later frees what its own cache still holds.
#pragma once
#include "Runtime/Foundation/Jobs/JobTypes.h"

// Queues hold the lists while they exist: the first acquire creates them, the last release
// frees every node they hold.
void AcquireJobFreeLists();
void ReleaseJobFreeLists();

// A recycled node, or null when none is free (the caller allocates one).
JobNode* TakeFreeJobNode();
void GiveFreeJobNode(JobNode* node);
// A recycled holder (its group still in payload word 0), or null.
JobGroupHolder* TakeFreeGroupHolder();
void GiveFreeGroupHolder(JobGroupHolder* holder);
