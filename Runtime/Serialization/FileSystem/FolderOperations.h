// Folder and file operations on paths of any mounted file system ("mem:", archives, the local
// disk): each builds a file entry for its path and asks the handler that serves it. Relative
// paths resolve against the data folder (FileSystem::SetDataFolder).
#pragma once
#include <string>

// True for an empty path or an existing folder; creates missing parents first.
bool CreateDirectoryRecursive(const std::string& path);
// When something exists: whether it is a folder; else creates it.
bool CreateDirectoryIfMissing(const std::string& path, bool recursive);
// When something exists: whether it is not a folder; else creates an empty file.
bool CreateFileIfMissing(const std::string& path);
// False when nothing exists; a recursive delete removes links, never what they point at.
bool DeleteFileOrDirectory(const std::string& path, bool recursive);
// Moves a file or folder, keeping a backup of a replaced target until the move succeeded; never
// replaces a folder, except when the two paths differ only in case.
bool MoveReplaceFile(const std::string& from, const std::string& to);
// The folder of the application's contents, as the local file system reports it.
std::string GetAppContentsPath();
// basePath followed directly by a new GUID's 32 digits, created as a folder; tries `attempts`
// names and returns an empty string when none could be created.
std::string CreateTemporaryCacheDirectory(const std::string& basePath, int attempts);
