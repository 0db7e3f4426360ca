// Process-wide runtime bring-up and tear-down: main thread identity, the memory manager's
// allocators and the main thread's temporary stack, and the static initialisation callbacks.
#pragma once

// Once per process, on the main thread, before any other engine code; idempotent.
void RuntimeInitialize();
// The reverse of RuntimeInitialize; idempotent.
void RuntimeCleanup();
bool IsRuntimeInitialized();

// The process-wide file system lives above the foundation: the layer that owns it installs its
// creation and destruction here before RuntimeInitialize (either may be null). Destruction also
// clears the data folder that relative paths resolve against.
typedef void (*RuntimeFileSystemFunction)();
void SetRuntimeFileSystemHooks(RuntimeFileSystemFunction create, RuntimeFileSystemFunction destroy);
