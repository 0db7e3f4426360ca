#include "Runtime/Serialization/FileSystem/PlatformFileFlags.h"
#include "Platform/ShellPaths/ShellPaths.h"

bool SetPlatformFileFlags(const char* path, uint32_t mask, uint32_t values)
{
    const uint32_t backupBits = kFileFlagDontBackup | kFileFlagExcludeFromBackup;
    if ((mask & backupBits) == 0)
        return true;
    // Clearing bit 0x1 alone never removes an exclusion that 0x8 may have set.
    if ((mask & kFileFlagExcludeFromBackup) == 0 && (values & backupBits) == 0)
        return true;
    return ShellSetNoBackupFlag(path, (values & backupBits) != 0 ? 1 : 0);
}
