// Process-wide runtime bring-up and tear-down: main thread identity, the memory manager's
// allocators and the main thread's temporary stack, and the static initialisation callbacks.
#pragma once

// Once per process, on the main thread, before any other engine code; idempotent.
void RuntimeInitialize();
// The reverse of RuntimeInitialize; idempotent.
void RuntimeCleanup();
bool IsRuntimeInitialized();
