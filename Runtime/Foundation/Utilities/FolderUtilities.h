// Folder and file operations of the engine on the local file system, and uniquely named
// temporary cache folders. Relative paths resolve against the current folder.
#pragma once
#include <cstddef>
#include <string>

bool IsDirectoryCreated(const std::string& path);
bool IsFileCreated(const std::string& path);
// True for an empty path or an existing folder; creates missing parents first.
bool CreateDirectoryRecursive(const std::string& path);
// When something exists: whether it is a folder; else creates it.
bool CreateDirectoryIfMissing(const std::string& path, bool recursive);
// When something exists: whether it is not a folder; else creates an empty file.
bool CreateFileIfMissing(const std::string& path);
// False when nothing exists; a recursive delete never follows symbolic links.
bool DeleteFileOrDirectory(const std::string& path, bool recursive);
// Moves a file or folder, replacing a target file atomically (the old target stays whole if
// the move fails); never replaces a folder, except when the two paths differ only in case.
bool MoveReplaceFile(const std::string& from, const std::string& to);
// Writes the bytes to a new temporary file beside path, flushes it to disk and renames it over
// path, so the target holds either its old content or all of the new one, even when the process
// is killed half-way. On failure the temporary file is removed, the target is left as it was, and
// error (when not null) gets the reason, in the system's words.
bool WriteFileReplacing(const std::string& path, const void* bytes, size_t size, std::string* error);
// Removes what WriteFileReplacing leaves behind when its process dies before the rename: the
// files in folder whose names begin with namePrefix and end with ".<pid>-<serial>.tmp" of a process
// that no longer runs. Returns how many were removed.
int RemoveStaleReplacingFiles(const std::string& folder, const std::string& namePrefix);
// basePath followed directly by a new GUID's 32 digits, created as a folder; tries `attempts`
// names and returns an empty string when none could be created.
std::string CreateTemporaryCacheDirectory(const std::string& basePath, int attempts);
