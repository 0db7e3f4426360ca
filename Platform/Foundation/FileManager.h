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
// Writes to a temporary file beside `path` and renames it over `path`, so readers never see half.
bool FileManagerWriteAtomically(const std::string& path, const void* data, size_t size, std::string* error);
// The names in a folder, without "." and "..", sorted.
std::vector<std::string> FileManagerContentsOfDirectory(const std::string& path);
