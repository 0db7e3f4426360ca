#include "Runtime/Serialization/Caching/CacheFolders.h"
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <set>
#include <vector>
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Foundation/Hash/Digest.h"
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"

namespace
{
const char kCachingRootName[] = "VexelCache";
const char kTempFolderName[] = "Temp";
const char kLockFileName[] = "__lock";

// Folder creation below the root is serialized process-wide (the index thread and the main
// thread both create folders).
Mutex& CacheFolderMutex()
{
    static Mutex mutex;
    return mutex;
}

// Resolves "." and ".." as text; a ".." above the start is kept so the result still escapes.
std::string NormalizePathText(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..")
        {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else
                parts.push_back(part);
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    std::string result = !path.empty() && path[0] == '/' ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (i > 0)
            result += '/';
        result += parts[i];
    }
    return result;
}

bool IsRelativePathConfined(const std::string& relativePath)
{
    if (!relativePath.empty() && (relativePath[0] == '/' || relativePath[0] == '\\'))
        return false;
    const std::string normalized = NormalizePathText(relativePath);
    return normalized != ".." && normalized.compare(0, 3, "../") != 0;
}
}

std::string GetCachingRoot()
{
    const char* caches = ShellGetCachesPath();
    if (caches == nullptr || caches[0] == '\0')
        return std::string();
    return JoinPath(caches, kCachingRootName);
}

bool IsPathBelowFolder(const std::string& path, const std::string& folder)
{
    const std::string base = NormalizePathText(folder);
    if (base.empty())
        return false;
    const std::string normalized = NormalizePathText(path);
    if (base == "/")
        return normalized.size() > 1 && normalized[0] == '/';
    return normalized.size() > base.size() && normalized.compare(0, base.size(), base) == 0 && normalized[base.size()] == '/';
}

bool IsPathInsideCachingRoot(const std::string& path)
{
    const std::string root = GetCachingRoot();
    return !root.empty() && (NormalizePathText(path) == NormalizePathText(root) || IsPathBelowFolder(path, root));
}

std::string GetCacheFolder(const std::string& relativePath, bool create)
{
    const std::string root = GetCachingRoot();
    if (root.empty())
        return std::string();
    if (!IsRelativePathConfined(relativePath))
    {
        ErrorString(FormatString("Cache path '%s' leaves the cache folder", EscapeForLog(relativePath).c_str()).c_str());
        return std::string();
    }
    const std::string path = relativePath.empty() ? root : JoinPath(root, relativePath);
    if (!create)
        return path;
    if (DirectoryExists(path))
        return path;
    Mutex::AutoLock lock(CacheFolderMutex());
    return CreateDirectoryRecursive(path) ? path : std::string();
}

std::string GetCacheEntryName(const std::string& url, const Hash128& hash)
{
    return GetCacheEntryName(url, std::string(), hash);
}

std::string GetCacheEntryName(const std::string& url, const std::string& prefix, const Hash128& hash)
{
    // The last component is taken from the path before the query, so a "/" inside the query
    // does not pick a component out of it; the query itself stays part of the name.
    const size_t queryStart = url.find('?');
    const std::string path = url.substr(0, queryStart);
    std::string text = LastPathComponent(path.c_str());
    if (queryStart != std::string::npos)
        text += url.substr(queryStart);
    text += prefix;
    if (hash.IsValid())
        text += Hash128ToString(hash);
    return SHA1HexDigest(text.data(), text.size());
}

int32_t GetCacheEntryVersion(const std::string& folderPath)
{
    const std::string name = LastPathComponent(folderPath.c_str());
    const size_t at = name.rfind('@');
    if (at == std::string::npos)
        return 0;
    return int32_t(strtol(name.c_str() + at + 1, nullptr, 10));
}

uint64_t GetFolderSize(const std::string& folder)
{
    if (!DirectoryExists(folder))
        return 0;
    std::set<std::string> children;
    GetFolderContentsAtPath(folder, 0, children);
    uint64_t total = 0;
    for (const std::string& child : children)
        total += DirectoryExists(child) ? GetFolderSize(child) : GetFileLength(child);
    return total;
}

bool MoveCacheFolder(const std::string& from, const std::string& to)
{
    if (!IsPathInsideCachingRoot(to))
    {
        ErrorString(FormatString("Unable to move cache folder '%s' to '%s': destination is outside the cache", from.c_str(), to.c_str()).c_str());
        return false;
    }
    FileEntry source(from);
    FileEntry destination(to);
    if (destination.Exists())
    {
        ErrorString(FormatString("Unable to move cache folder '%s' to '%s': destination exists", from.c_str(), to.c_str()).c_str());
        return false;
    }
    if (!source.Move(destination, 0))
    {
        const int error = source.GetError() != kFileErrorNone ? int(source.GetError()) : int(destination.GetError());
        ErrorString(FormatString("Unable to move cache folder '%s' to '%s': error code - %d", from.c_str(), to.c_str(), error).c_str());
        return false;
    }
    SetFileFlags(to, 1, 0);
    return true;
}

std::string GetCachingTempFolder()
{
    const std::string temp = GetCacheFolder(kTempFolderName, true);
    if (temp.empty())
    {
        ErrorString("Failed to get Caching Temp directory!");
        return std::string();
    }
    return CreateTemporaryCacheDirectory(temp + "/", 100);
}

void CleanCachingTemp()
{
    const std::string temp = GetCacheFolder(kTempFolderName, false);
    if (temp.empty() || !DirectoryExists(temp))
        return;
    std::set<std::string> children;
    GetFolderContentsAtPath(temp, 0, children);
    for (const std::string& child : children)
    {
        if (PathExists(JoinPath(child, kLockFileName)) && IsFileLocked(child))
            continue;
        DeleteFileOrDirectory(child, true);
    }
}

bool IsFileLocked(const std::string& path)
{
    // The local file system tests with flock, whose locks belong to the open file and so are
    // seen from a second open of the same file in this process too.
    return IsPathLocked(path);
}

uint64_t CacheNow()
{
    return uint64_t(time(nullptr));
}
