// The engine's file flags on this platform: bits 0x1 and 0x8 exclude a file from device backups.
#pragma once
#include <cstdint>

enum { kFileFlagDontBackup = 0x1, kFileFlagExcludeFromBackup = 0x8 };

// Called after the POSIX file system accepted the same request; true when nothing needed to change
// or the backup attribute was set or removed.
bool SetPlatformFileFlags(const char* path, uint32_t mask, uint32_t values);
