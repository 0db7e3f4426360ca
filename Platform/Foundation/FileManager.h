// File-manager operations the shell uses: the user-domain search paths, folder creation and atomic
// writes. Errors come back as text, as the platform's error objects would describe them.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

enum SearchPathDirectory
{
    kDocumentDirectory,
    kLibraryDirectory,
    kCachesDirectory,
};

// NSSearchPathForDirectoriesInDomains for the user domain; empty when the sandbox is unknown.
std::vector<std::string> SearchPathForDirectoriesInDomains(SearchPathDirectory directory);
// Creates the folder (and its missing parents when `intermediates`); an existing folder succeeds.
bool FileManagerCreateDirectory(const std::string& path, bool intermediates, std::string* error);
// Replaces `path` whole through WriteFileReplacing (Platform/Darwin/FileReplacing.h): readers and a
// stop half-way never see half, and two writers never share a temporary file.
bool FileManagerWriteAtomically(const std::string& path, const void* data, size_t size, std::string* error);
// The names in a folder, without "." and "..", sorted.
std::vector<std::string> FileManagerContentsOfDirectory(const std::string& path);
