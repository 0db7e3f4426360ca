// Path-string helpers over the process-wide file system, for callers that have a path rather
// than an entry.
#pragma once
#include <cstdint>
#include <set>
#include <string>

bool DirectoryExists(const std::string& path);
// The path exists and is not a folder.
bool FileExists(const std::string& path);
bool IsAbsoluteFilePath(const std::string& path);
std::string ToAbsolutePath(const std::string& path);
// The folder's items (not recursive, with the enumeration flags) added to a sorted set.
bool GetFolderContentsAtPath(const std::string& path, uint32_t flags, std::set<std::string>& contents);
// The whole file; false (and an empty string) when it could not be read completely.
bool ReadStringFromFile(std::string* contents, const std::string& path);
bool WriteBytesToFile(const void* bytes, uint64_t size, const std::string& path);
bool ReadFromFile(const std::string& path, void* buffer, uint64_t offset, uint64_t size);
// Creates one folder; true when it exists as a folder already.
bool CreateDirectory(const std::string& path);
uint64_t GetFileLength(const std::string& path);
bool SetFileFlags(const std::string& path, uint32_t mask, uint32_t values);
bool PathExists(const std::string& path);
bool IsPathLocked(const std::string& path);
