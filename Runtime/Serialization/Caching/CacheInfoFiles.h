// The "__info" text files of a cache and of its entry folders. Times are whole seconds since
// 1970 kept in 64 bits in both directions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes the cache info file of folder: expiration, format 1, oldest entry time (0: none).
bool WriteCacheInfo(const std::string& folder, uint64_t expiration, uint64_t oldestTime);
// Reads a cache info file: one line (expiration only) or three lines with a format above 0.
bool ReadCacheInfo(const std::string& folder, uint64_t* expiration, uint64_t* oldestTime);
// Reads an entry info file: its last-use time and, when names is not null, its file names.
bool ReadCacheEntryInfo(const std::string& folder, uint64_t* time, std::vector<std::string>* names);
// Writes an entry info file; returns the number of bytes written, 0 on failure.
size_t WriteCacheEntryInfo(const std::string& folder, const std::vector<std::string>& names, uint64_t time);
size_t WriteCacheEntryInfo(const std::string& folder, const std::vector<std::string>& names);
