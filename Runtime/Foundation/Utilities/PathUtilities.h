// Text operations on engine paths: plain strings with "/" as the only separator.
#pragma once
#include <cstddef>
#include <string>

// a and b with exactly one "/" between them; either alone when the other is empty.
std::string JoinPath(const std::string& a, const std::string& b);
void AppendPathName(const std::string& a, const std::string& b, std::string& out);
// path + "." + extension, or path when the extension is empty.
std::string AppendExtension(const std::string& path, const std::string& extension);
// The text after the last "." of the last component; empty when it has none.
std::string GetPathExtension(const std::string& path);
std::string RemoveExtension(const std::string& path);
// a/b/c -> a/b, a/b/ -> a, /a -> /, a -> "", a//b -> a. Every character of `separators`
// counts as a separator.
std::string ParentPath(const std::string& path, const char* separators = "/");
std::string LastPathComponent(const char* path);
std::string PathAfterFirstComponent(const std::string& path);
// Drops one leading "/" unless the path is "/" or starts with "//".
std::string RemoveLeadingSlash(const std::string& path);
void ConvertBackslashesToSlashes(char* path);
// Skips the prefix (at the start only when mustStart, else its first occurrence anywhere),
// then any "/" after it.
const char* SkipPathPrefix(const char* text, const char* prefix, size_t prefixLength, bool mustStart);
