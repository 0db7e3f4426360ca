#include "Runtime/Serialization/FileSystem/FolderOperations.h"
#include "Runtime/Foundation/Hash/GUID.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Foundation/Utilities/TextUtilities.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"

bool CreateDirectoryRecursive(const std::string& path)
{
    if (path.empty())
        return true;
    FileEntry entry(path);
    if (entry.DirectoryExists())
        return true;
    const std::string parent = ParentPath(path);
    FileEntry parentEntry(parent);
    if (!parentEntry.DirectoryExists() && !CreateDirectoryRecursive(parent))
        return false;
    if (entry.Exists())
        return false;
    return entry.CreateDirectory() || entry.DirectoryExists();
}

bool CreateDirectoryIfMissing(const std::string& path, bool recursive)
{
    FileEntry entry(path);
    if (entry.Exists())
        return entry.IsDirectory();
    if (recursive)
        return CreateDirectoryRecursive(path);
    return entry.CreateDirectory();
}

bool CreateFileIfMissing(const std::string& path)
{
    FileEntry entry(path);
    if (entry.Exists())
        return !entry.IsDirectory();
    return entry.CreateFile();
}

bool DeleteFileOrDirectory(const std::string& path, bool recursive)
{
    if (path.empty())
        return false;
    FileEntry entry(path);
    // A dangling link is something to delete too.
    if (entry.GetHandler() == nullptr || (!entry.Exists() && !entry.GetHandler()->IsSymbolicLink(entry)))
        return false;
    return entry.Delete(recursive);
}

bool MoveReplaceFile(const std::string& from, const std::string& to)
{
    const std::string parent = ParentPath(to, "//");
    if (!parent.empty())
    {
        FileEntry parentEntry(parent);
        if (!parentEntry.DirectoryExists())
            return false;
    }
    FileEntry source(from);
    FileEntry target(to);
    if (StrICmp(from.c_str(), to.c_str()) != 0 && target.DirectoryExists())
        return false;
    return source.Move(target, kFileMoveKeepBackup);
}

std::string GetAppContentsPath() { return GetFileSystem().GetApplicationContentsPath(); }

std::string CreateTemporaryCacheDirectory(const std::string& basePath, int attempts)
{
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        const std::string path = basePath + GUIDToString(CreateGUID());
        FileEntry entry(path);
        if (entry.Exists())
        {
            WarningString(FormatString("Temporary cache directory '%s' exists", PathForLog(path).c_str()).c_str());
            continue;
        }
        if (!entry.CreateDirectory())
        {
            WarningString(FormatString("Failed to create temporary cache directory '%s'", PathForLog(path).c_str()).c_str());
            continue;
        }
        return path;
    }
    return std::string();
}
