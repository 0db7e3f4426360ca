#include "Runtime/Serialization/FileSystem/FileSystemHandler.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"
#include <cstring>
#include <strings.h>

void FileSystemHandler::AttachEntry(FileEntry& entry) { entry.Bind(this, this); }
bool FileSystemHandler::GetParentPath(const char*, std::string&) { return false; }
const char* FileSystemHandler::GetLastPathComponent(const char*) { return nullptr; }

bool FileSystemHandler::EntryQuery(FileEntry& entry)
{
    entry.SetError(kFileErrorNotSupported);
    return false;
}

bool FileSystemHandler::IsSymbolicLink(FileEntry& entry)
{
    entry.SetError(kFileErrorNotSupported);
    return false;
}

FileDateTime FileSystemHandler::GetModificationTime(FileEntry& entry)
{
    entry.SetError(kFileErrorNotSupported);
    return FileDateTime();
}

bool FileSystemHandler::IsLocked(FileEntry& entry)
{
    entry.SetError(kFileErrorNotSupported);
    return false;
}

bool FileSystemHandler::EntryUpdate(FileEntry&, int32_t) { return false; }
bool FileSystemHandler::SetFlags(FileEntry&, uint32_t, uint32_t) { return false; }
bool FileSystemHandler::CreateFile(FileEntry&) { return false; }

bool FileSystemHandler::DeleteRecursive(FileEntry& entry)
{
    Delete(entry, true);
    return true;
}

bool FileSystemHandler::ResolveLink(FileEntry& entry, FileEntry&)
{
    entry.SetError(kFileErrorNotSupported);
    return false;
}

bool FileSystemHandler::Copy(FileEntry& from, FileEntry&)
{
    from.SetError(kFileErrorNotSupported);
    return false;
}

bool FileSystemHandler::Move(FileEntry& from, FileEntry&)
{
    from.SetError(kFileErrorNotSupported);
    return false;
}

std::pair<uint64_t, uint64_t> FileSystemHandler::PairQuery(FileEntry&) { return {0, 0}; }

bool FileSystemHandler::EntryCheck(FileEntry& entry, uint32_t)
{
    entry.SetError(kFileErrorNotSupported);
    return false;
}

bool FileSystemHandler::EntryAction(FileEntry& entry)
{
    entry.SetError(kFileErrorNotSupported);
    return false;
}

bool IsFilteredOutByEnumerationFlags(const char* name, bool isDirectory, bool hidden, uint32_t flags)
{
    if (!isDirectory && hidden && (flags & kEnumerateSkipHiddenFiles)) return true;
    if (isDirectory && hidden && (flags & kEnumerateSkipHiddenFolders)) return true;
    if (!isDirectory && !hidden && (flags & kEnumerateSkipVisibleFiles)) return true;
    if (isDirectory && !hidden && (flags & kEnumerateSkipVisibleFolders)) return true;
    const size_t length = std::strlen(name);
    if ((flags & kEnumerateSkipDotCvsAndBackupNames) &&
        (name[0] == '.' || strcasecmp(name, "cvs") == 0 || (length != 0 && name[length - 1] == '~')))
        return true;
    if ((flags & kEnumerateSkipTmpFiles) && !isDirectory && length >= 4 && strcasecmp(name + length - 4, ".tmp") == 0)
        return true;
    return false;
}
