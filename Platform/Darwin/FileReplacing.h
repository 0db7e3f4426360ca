// Whole-file replacement on the local disk that survives the process being killed half-way, and
// the clean-up of what such a write leaves behind: the one way the system replaces a file it owns
// (preferences, screenshots, the download cache's info files, crash reports, procedural cache
// files). The folder operations that work on every mounted file system are
// Runtime/Serialization/FileSystem/FolderOperations.h.
#pragma once
#include <cstddef>
#include <string>

// Writes the bytes to a new temporary file beside path (created exclusively under a name of this
// process and call, "<path>.<pid>-<serial>.tmp", so two writers never share one), flushes it to
// disk, renames it over path and flushes the folder, so the target holds either its old content or
// all of the new one, even when the process or the machine stops half-way. On failure the
// temporary file is removed, the target is left as it was, and error (when not null) gets the
// reason, in the system's words.
bool WriteFileReplacing(const std::string& path, const void* bytes, size_t size, std::string* error);
// Removes what WriteFileReplacing leaves behind when its process dies before the rename: the
// files in folder whose names begin with namePrefix (empty: any) and end with ".<pid>-<serial>.tmp"
// of a writer that is gone, because no process has that id or the one that has it started after
// the file was last written. A writer that still runs keeps its file. Returns how many were
// removed. Called where each folder of such files is opened: the preferences, the screenshot's
// folder, the download cache and its entries, a procedural material's cache folder, the crash
// reports.
int RemoveStaleReplacingFiles(const std::string& folder, const std::string& namePrefix);
// Moves the file at path aside to a name no other file has: "<path><suffix>" when that is free, else
// "<path><suffix>.2", "<path><suffix>.3", ... (up to kMaxAsideNames names), so a file set aside
// earlier is never replaced. The move never overwrites: it links the new name and then removes
// path. On success aside (when not null) gets the new name; on failure path is left where it was
// and error (when not null) gets the reason.
constexpr int kMaxAsideNames = 1000;
bool MoveFileAside(const std::string& path, const std::string& suffix, std::string* aside, std::string* error);
