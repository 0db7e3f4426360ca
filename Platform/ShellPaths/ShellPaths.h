// The application folders that the iOS shell reports to the engine (bundle, documents, library,
// caches) and the device-backup exclusion of files. The folders come from the device profile's
// bundle and sandbox (or the executable's folder and HOME when the profile leaves them empty); the
// exclusion is the extended attribute that the backup service reads.
#pragma once

// The backup exclusion attribute; Linux keeps unprivileged attributes in the "user." namespace.
#define kShellNoBackupAttributeName "user.com.apple.MobileBackup"

// Each text stays valid for the life of the process, through later overrides and resets.
// Path of the application's main bundle, computed once and cached.
const char* ShellGetBundlePath();
// The first entry of the user's documents directory, computed once and cached.
const char* ShellGetDocumentsPath();
// The first entry of the user's library directory, computed once and cached.
const char* ShellGetLibraryPath();
// The first entry of the user's caches directory, computed once and cached.
const char* ShellGetCachesPath();
// Sets the backup exclusion attribute to the single byte 1 (flag non-zero) or removes it (flag 0);
// true when the system call succeeded.
bool ShellSetNoBackupFlag(const char* path, int flag);

// Stand-in controls for tests.
// Replaces the folders; a null argument keeps that folder as it is. The library follows the
// caches folder's parent.
void ShellPathsOverride(const char* bundlePath, const char* cachesPath, const char* documentsPath);
// Forgets the cached folders so that the next query computes them from the current profile.
void ShellPathsReset();
// Whether the file carries the backup exclusion attribute with the value 1.
bool ShellHasNoBackupFlag(const char* path);
