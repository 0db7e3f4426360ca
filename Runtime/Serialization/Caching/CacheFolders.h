// The asset-bundle cache folder "VexelCache" below the shell's caches folder: its root, its
// sub-folders, the names of entry folders, temporary download folders and folder moves. Every
// path built here from a caller's text stays inside the caching root.
#pragma once
#include <cstdint>
#include <string>

struct Hash128;

// The shell's caches folder joined with "VexelCache"; empty (no caching) without one.
std::string GetCachingRoot();
// The root joined with relativePath. With create, the folder and its missing parents are made
// (empty result when that fails). A relative path that would leave the root (absolute, or with
// a ".." component) gives the empty string and an error.
std::string GetCacheFolder(const std::string& relativePath, bool create);
// True when path is the root itself or lies below it after "." and ".." are resolved as text.
bool IsPathInsideCachingRoot(const std::string& path);
// True when path lies strictly below folder, "." and ".." resolved as text.
bool IsPathBelowFolder(const std::string& path, const std::string& folder);
// 40 lower-case hex digits naming the entry folder of a URL and version hash: the SHA-1 of the
// URL's last path component (its query string kept, so that "x.php?id=1" and "x.php?id=2" name
// different entries) followed by the hash's 32 hex digits when the hash is not zero. A URL
// without a query names the same entry as the file name alone.
std::string GetCacheEntryName(const std::string& url, const Hash128& hash);
// The same with a prefix (the player's absolute URL) before the hash text.
std::string GetCacheEntryName(const std::string& url, const std::string& prefix, const Hash128& hash);
// The version an entry folder name carries: the decimal text after its last "@", else 0.
int32_t GetCacheEntryVersion(const std::string& folderPath);
// The sum of the lengths of every file below folder; 0 when it is no folder.
uint64_t GetFolderSize(const std::string& folder);
// Moves a downloaded folder into place below the caching root; refuses an existing destination
// and a destination outside the root. Clears bit 1 of the destination's file flags.
bool MoveCacheFolder(const std::string& from, const std::string& to);
// A new empty folder below VexelCache/Temp named by a GUID; empty on failure.
std::string GetCachingTempFolder();
// Deletes every folder below VexelCache/Temp except those whose "__lock" is held.
void CleanCachingTemp();
// Whether any file at or below path is held under an advisory lock, by this process or another.
bool IsFileLocked(const std::string& path);
// Current time in seconds since 1970.
uint64_t CacheNow();
