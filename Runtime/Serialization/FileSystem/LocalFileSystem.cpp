#include "Runtime/Serialization/FileSystem/LocalFileSystem.h"
#include "Runtime/Serialization/FileSystem/PlatformFileFlags.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <set>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"

namespace
{
FileError ErrorFromErrno(int error)
{
    switch (error)
    {
        case ENOENT: return kFileErrorNotFound;
        case EPERM:
        case EACCES: return kFileErrorAccessDenied;
        case EXDEV: return kFileErrorDifferentFileSystem;
        default: return kFileErrorOther;
    }
}

FILE* StreamOf(const FileEntry& entry) { return static_cast<FILE*>(entry.GetOpenFile()); }

}

std::string LocalFileSystemPosix::GetHomeFolder()
{
    Mutex::AutoLock lock(m_HomeMutex);
    if (m_HomeFolder.empty())
    {
        const char* home = getenv("HOME");
        if (home == nullptr || *home == 0)
        {
            struct passwd* user = getpwuid(getuid());
            home = user != nullptr ? user->pw_dir : nullptr;
        }
        if (home != nullptr)
            m_HomeFolder = home;
    }
    return m_HomeFolder;
}

std::string LocalFileSystemPosix::ToAbsolutePath(const char* path)
{
    if (path[0] == '/')
        return path;
    if (path[0] == '~')
        return GetHomeFolder() + (path + 1);
    return JoinPath(GetCurrentDirectory(), path);
}

std::string LocalFileSystemPosix::AbsolutePathOf(const FileEntry& entry)
{
    return ToAbsolutePath(entry.GetPath());
}

bool LocalFileSystemPosix::Open(FileEntry& entry, FileOpenMode mode, uint32_t)
{
    entry.Bind(this, this);
    entry.SetOpenFile(nullptr);
    const std::string path = AbsolutePathOf(entry);
    FILE* stream = nullptr;
    switch (mode)
    {
        case kFileOpenRead: stream = fopen(path.c_str(), "rb"); break;
        case kFileOpenWrite: stream = fopen(path.c_str(), "wb"); break;
        case kFileOpenReadWrite:
            stream = fopen(path.c_str(), "r+b");
            if (stream == nullptr)
                stream = fopen(path.c_str(), "w+b");
            break;
        case kFileOpenAppend:
            stream = fopen(path.c_str(), "ab");
            if (stream != nullptr)
                fseeko(stream, 0, SEEK_END);
            break;
        default:
            entry.SetError(kFileErrorOther);
            return false;
    }
    entry.SetOpenFile(stream);
    if (stream == nullptr)
    {
        entry.SetError(ErrorFromErrno(errno));
        return false;
    }
    entry.SetError(kFileErrorNone);
    return true;
}

bool LocalFileSystemPosix::ReadAt(FileEntry& entry, uint64_t offset, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    *bytesRead = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr || offset > uint64_t(INT64_MAX))
        return false;
    if (fseeko(stream, off_t(offset), SEEK_SET) != 0)
    {
        entry.SetError(ErrorFromErrno(errno));
        return false;
    }
    *bytesRead = fread(buffer, 1, size_t(size), stream);
    if (ferror(stream))
    {
        entry.SetError(ErrorFromErrno(errno));
        clearerr(stream);
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    *bytesRead = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    *bytesRead = fread(buffer, 1, size_t(size), stream);
    if (ferror(stream))
    {
        entry.SetError(ErrorFromErrno(errno));
        clearerr(stream);
        return false;
    }
    return *bytesRead != 0;
}

bool LocalFileSystemPosix::WriteAt(FileEntry& entry, uint64_t offset, uint64_t size, const void* buffer, uint64_t* bytesWritten)
{
    *bytesWritten = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr || offset > uint64_t(INT64_MAX))
        return false;
    if (fseeko(stream, off_t(offset), SEEK_SET) != 0)
    {
        entry.SetError(ErrorFromErrno(errno));
        return false;
    }
    return Write(entry, size, buffer, bytesWritten);
}

bool LocalFileSystemPosix::Write(FileEntry& entry, uint64_t size, const void* buffer, uint64_t* bytesWritten)
{
    *bytesWritten = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    *bytesWritten = fwrite(buffer, 1, size_t(size), stream);
    if (ferror(stream))
    {
        entry.SetError(ErrorFromErrno(errno));
        clearerr(stream);
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::Close(FileEntry& entry)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return true;
    entry.SetOpenFile(nullptr);
    if (fclose(stream) != 0)
    {
        entry.SetError(ErrorFromErrno(errno));
        return false;
    }
    entry.SetError(kFileErrorNone);
    return true;
}

bool LocalFileSystemPosix::Seek(FileEntry& entry, int64_t offset, FileSeekOrigin origin)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    const int whence = origin == kFileSeekCurrent ? SEEK_CUR : origin == kFileSeekEnd ? SEEK_END : SEEK_SET;
    if (fseeko(stream, off_t(offset), whence) != 0)
    {
        entry.SetError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

uint64_t LocalFileSystemPosix::Position(FileEntry& entry)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return 0;
    const off_t position = ftello(stream);
    return position < 0 ? 0 : uint64_t(position);
}

bool LocalFileSystemPosix::SetLength(FileEntry& entry, uint64_t length)
{
    if (length > uint64_t(INT64_MAX))
        return false;
    if (FILE* stream = StreamOf(entry))
        fflush(stream);
    if (truncate(AbsolutePathOf(entry).c_str(), off_t(length)) != 0)
    {
        entry.SetError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

uint64_t LocalFileSystemPosix::Size(FileEntry& entry)
{
    struct stat status;
    if (stat(AbsolutePathOf(entry).c_str(), &status) != 0)
        return 0;
    return uint64_t(status.st_size);
}

bool LocalFileSystemPosix::GetParentPath(const char* path, std::string& parent)
{
    std::string converted = path;
    for (char& c : converted)
        if (c == '\\')
            c = '/';
    while (!converted.empty() && converted.back() == '/')
        converted.pop_back();
    const size_t slash = converted.rfind('/');
    if (slash == std::string::npos)
        return false;
    parent = converted.substr(0, slash);
    return true;
}

const char* LocalFileSystemPosix::GetLastPathComponent(const char* path)
{
    const char* slash = strrchr(path, '/');
    if (slash != nullptr)
        return slash + 1;
    const char* backslash = strrchr(path, '\\');
    return backslash != nullptr ? backslash + 1 : path;
}

bool LocalFileSystemPosix::IsDirectory(FileEntry& entry)
{
    struct stat status;
    return stat(AbsolutePathOf(entry).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool LocalFileSystemPosix::IsSymbolicLink(FileEntry& entry)
{
    struct stat status;
    return lstat(AbsolutePathOf(entry).c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

FileDateTime LocalFileSystemPosix::GetModificationTime(FileEntry& entry)
{
    struct stat status;
    if (stat(AbsolutePathOf(entry).c_str(), &status) != 0)
        return FileDateTime();
    return FileDateTime::FromSeconds(int64_t(status.st_mtime));
}

bool LocalFileSystemPosix::IsLocked(FileEntry& entry)
{
    const std::string path = AbsolutePathOf(entry);
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return false;
    if (S_ISDIR(status.st_mode))
    {
        std::set<std::string> children;
        GetFolderContentsAtPath(path, 0, children);
        for (const std::string& child : children)
            if (IsPathLocked(child))
                return true;
        return false;
    }
    FILE* stream = fopen(path.c_str(), "rb");
    if (stream == nullptr)
        return true;
    const bool locked = flock(fileno(stream), LOCK_EX | LOCK_NB) != 0;
    if (!locked)
        flock(fileno(stream), LOCK_UN);
    fclose(stream);
    return locked;
}

bool LocalFileSystemPosix::CreateFile(FileEntry& entry)
{
    FILE* stream = fopen(AbsolutePathOf(entry).c_str(), "w");
    if (stream == nullptr)
    {
        entry.SetError(ErrorFromErrno(errno));
        return false;
    }
    fclose(stream);
    return true;
}

bool LocalFileSystemPosix::CreateDirectory(FileEntry& entry)
{
    if (mkdir(AbsolutePathOf(entry).c_str(), 0755) != 0)
    {
        entry.SetError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::Delete(FileEntry& entry, bool recursive)
{
    const std::string path = AbsolutePathOf(entry);
    if (IsDirectory(entry))
    {
        const bool isLink = IsSymbolicLink(entry);
        if (!isLink)
        {
            if (recursive)
            {
                FileInfoList items(kMemFile);
                uint64_t passThrough = 0;
                Enumerate(entry, items, false, &passThrough, 0);
                for (const FileInfo& item : items)
                {
                    FileEntry child(item.path);
                    child.Delete(true);
                }
            }
            if (rmdir(path.c_str()) != 0)
            {
                entry.SetError(ErrorFromErrno(errno));
                return false;
            }
            return true;
        }
    }
    if (unlink(path.c_str()) != 0)
    {
        entry.SetError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::ResolveLink(FileEntry& entry, FileEntry& target)
{
    if (IsSymbolicLink(entry))
    {
        char buffer[1024];
        const ssize_t length = readlink(AbsolutePathOf(entry).c_str(), buffer, sizeof(buffer));
        if (length < 0 || size_t(length) >= sizeof(buffer))
            return false;
        buffer[length] = 0;
        target.SetPath(buffer);
        return true;
    }
    target.SetPath(entry.GetPath());
    return true;
}

bool LocalFileSystemPosix::Lock(FileEntry& entry, int32_t operation)
{
    if (operation == kFileLockRelease)
    {
        FILE* stream = StreamOf(entry);
        if (stream != nullptr && flock(fileno(stream), LOCK_UN) == 0)
            return Close(entry);
        return false;
    }
    if (StreamOf(entry) == nullptr && !Open(entry, kFileOpenReadWrite, 0))
        return false;
    if (flock(fileno(StreamOf(entry)), operation | LOCK_NB) == 0)
        return true;
    Close(entry);
    return false;
}

bool LocalFileSystemPosix::Copy(FileEntry& from, FileEntry& to)
{
    return CopyFileContents(from, to);
}

bool LocalFileSystemPosix::Move(FileEntry& from, FileEntry& to)
{
    if (rename(AbsolutePathOf(from).c_str(), AbsolutePathOf(to).c_str()) != 0)
    {
        from.SetError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::EntryCheck(FileEntry& entry, uint32_t flags)
{
    if (flags & 1)
        return false;
    return Exists(entry);
}

bool LocalFileSystemPosix::Enumerate(FileEntry& folder, FileInfoList& list, bool recursive, uint64_t* passThrough, uint32_t flags)
{
    const std::string folderPath = AbsolutePathOf(folder);
    DIR* directory = opendir(folderPath.c_str());
    if (directory == nullptr)
        return false;
    // Items are listed under the folder's path as it was given.
    std::string prefix = folder.GetPath();
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    bool complete = true;
    while (struct dirent* item = readdir(directory))
    {
        const char* name = item->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        const std::string path = prefix + name;
        if (path.size() > kMaxFilePathLength)
        {
            // Never cut such a path short: it would name another item. The listing is incomplete.
            ErrorString(FormatString("File path is too long to be listed: '%.64s...'", PathForLog(path).c_str()).c_str());
            complete = false;
            continue;
        }
        FileInfo& info = list.emplace_back();
        memcpy(info.path, path.c_str(), path.size() + 1);
        const std::string absolute = folderPath + (folderPath.back() == '/' ? "" : "/") + name;
        struct stat status;
        if (stat(absolute.c_str(), &status) == 0)
        {
            info.isDirectory = S_ISDIR(status.st_mode);
            info.modificationTime = FileDateTime::FromSeconds(int64_t(status.st_mtime));
        }
        else
        {
            info.isDirectory = false;
            info.modificationTime = FileDateTime();
        }
        struct stat linkStatus;
        info.isSymbolicLink = lstat(absolute.c_str(), &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode);
        info.hidden = name[0] == '.';
        const bool isDirectory = info.isDirectory;
        if (flags != 0 && IsFilteredOutByEnumerationFlags(name, isDirectory, info.hidden, flags))
        {
            list.pop_back();
            continue;
        }
        if (isDirectory && recursive)
        {
            FileEntry child(path.c_str());
            if (!Enumerate(child, list, recursive, passThrough, flags))
            {
                closedir(directory);
                return false;
            }
        }
    }
    closedir(directory);
    return complete;
}

bool LocalFileSystemPosix::Exists(FileEntry& entry)
{
    return access(AbsolutePathOf(entry).c_str(), F_OK) == 0;
}

std::string LocalFileSystemPosix::GetApplicationPath()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return length > 0 ? std::string(buffer, size_t(length)) : std::string();
}

std::string LocalFileSystemPosix::GetApplicationContentsPath()
{
    return ParentPath(GetApplicationPath());
}

std::string LocalFileSystemPosix::GetDataFolder() { return JoinPath(GetApplicationContentsPath(), "Data"); }
std::string LocalFileSystemPosix::GetManagedFolder() { return JoinPath(GetDataFolder(), "Managed"); }

std::string LocalFileSystemPosix::GetCachesFolder()
{
    const std::string user = GetUserFolder();
    if (user.empty())
        return std::string();
    const std::string caches = JoinPath(user, "Caches");
    ::CreateDirectory(caches);
    return caches;
}

std::string LocalFileSystemPosix::GetUserConfigFolder()
{
    const char* home = getenv("HOME");
    if (home == nullptr || *home == 0)
        return std::string();
    const std::string folder = JoinPath(home, ".config/vexel3d");
    struct stat status;
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    {
        ConsolePrintf("Creating user config folder: %s\n", folder.c_str());
        mkdir(folder.c_str(), 0700);
    }
    return folder;
}

bool LocalFileSystemPosix::GetFreeSpace(const char* path, uint64_t& bytes)
{
    struct statvfs status;
    if (statvfs(path, &status) != 0)
    {
        ConsolePrintf("statvfs failed with errno=%d; path was %s\n", errno, path);
        return false;
    }
    bytes = uint64_t(status.f_bavail) * uint64_t(status.f_frsize);
    return true;
}

bool LocalFileSystemiPhone::SetFlags(FileEntry& entry, uint32_t mask, uint32_t values)
{
    if (!LocalFileSystemPosix::SetFlags(entry, mask, values))
        return false;
    return SetPlatformFileFlags(AbsolutePathOf(entry).c_str(), mask, values);
}

std::string LocalFileSystemiPhone::GetApplicationPath() { return ShellGetBundlePath(); }
std::string LocalFileSystemiPhone::GetCachesFolder() { return ShellGetCachesPath(); }
