#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"

bool DirectoryExists(const std::string& path)
{
    FileEntry entry(ToAbsolutePath(path));
    return entry.IsDirectory() && entry.Exists();
}

bool FileExists(const std::string& path)
{
    FileEntry entry(ToAbsolutePath(path));
    return entry.Exists() && !entry.IsDirectory();
}

bool IsAbsoluteFilePath(const std::string& path) { return GetFileSystem().IsAbsolutePath(path.c_str()); }
std::string ToAbsolutePath(const std::string& path) { return GetFileSystem().ToAbsolutePath(path.c_str()); }

bool GetFolderContentsAtPath(const std::string& path, uint32_t flags, std::set<std::string>& contents)
{
    FileInfoList items(kMemFile);
    GetFileSystem().Enumerate(path.c_str(), items, false, flags);
    for (const FileInfo& item : items)
        contents.insert(item.path);
    return true;
}

bool ReadStringFromFile(std::string* contents, const std::string& path)
{
    FileEntry entry(path);
    const uint64_t size = entry.Size();
    contents->resize(size_t(size));
    FileAccessor file;
    bool ok = file.Open(entry, kFileOpenRead, 0);
    if (ok && size != 0)
    {
        uint64_t read = 0;
        ok = file.Read(size, &(*contents)[0], &read) && read == size;
    }
    file.Close();
    if (!ok)
        contents->clear();
    return ok;
}

bool WriteBytesToFile(const void* bytes, uint64_t size, const std::string& path)
{
    FileAccessor file;
    if (!file.OpenPath(path.c_str(), kFileOpenWrite, 0))
        return false;
    uint64_t written = 0;
    const bool ok = file.Write(size, bytes, &written) && written == size;
    return file.Close() && ok;
}

bool ReadFromFile(const std::string& path, void* buffer, uint64_t offset, uint64_t size)
{
    FileAccessor file;
    if (!file.OpenPath(path.c_str(), kFileOpenRead, 0))
        return false;
    uint64_t read = 0;
    // A short read is a failure: the caller asked for exactly size bytes.
    const bool ok = file.ReadAt(offset, size, buffer, &read) && read == size;
    file.Close();
    return ok;
}

bool CreateDirectory(const std::string& path)
{
    FileEntry entry(ToAbsolutePath(path));
    if (entry.Exists())
        return entry.IsDirectory();
    if (!entry.CreateDirectory())
    {
        ConsolePrintf("CreateDirectory '%s' failed: %s\n", PathForLog(path).c_str(), GetFileSystem().GetLastErrorText().c_str());
        return false;
    }
    return true;
}

uint64_t GetFileLength(const std::string& path)
{
    FileEntry entry(path);
    return entry.Size();
}

bool SetFileFlags(const std::string& path, uint32_t mask, uint32_t values)
{
    FileEntry entry(path);
    return entry.SetFlags(mask, values);
}

bool PathExists(const std::string& path)
{
    FileEntry entry(path);
    return entry.Exists();
}

bool IsPathLocked(const std::string& path)
{
    FileEntry entry(path);
    return entry.IsLocked();
}
