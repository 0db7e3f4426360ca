// The device's physical memory, for the system information and the graphics capabilities.
#pragma once

// Physical memory in megabytes from the kernel's hardware query, else from the virtual-memory
// statistics (page size times the free, active, inactive and wired pages); 0 when neither tells.
// Computed once and cached; any thread.
int GetPhysicalMemoryMB();
// Forgets the cached size, so that the next call asks again (tests that change the device).
void ResetPhysicalMemoryCache();
