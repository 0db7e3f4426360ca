// The application folders that the iOS shell reports to the engine (bundle, caches, documents)
// and the device-backup exclusion of files. On this machine the folders come from a sandbox
// layout under HOME (or what a test sets) and the exclusion is kept as state of the stand-in.
#pragma once

// Path of the application's main bundle, computed once and cached.
const char* ShellGetBundlePath();
// The application's caches folder (user domain), computed once and cached.
const char* ShellGetCachesPath();
// The application's documents folder (user domain), computed once and cached.
const char* ShellGetDocumentsPath();
// Sets (flag 1) or removes (flag 0) the exclusion of the file from device backups.
bool ShellSetNoBackupFlag(const char* path, int flag);

// Stand-in controls for tests.
// Replaces the three folders; a null argument keeps that folder as it is.
void ShellPathsOverride(const char* bundlePath, const char* cachesPath, const char* documentsPath);
bool ShellHasNoBackupFlag(const char* path);
