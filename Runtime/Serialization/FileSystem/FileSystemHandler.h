// The interface every file system implements: operations on an opened file (FileAccessorHandler)
// and the path and folder operations (FileSystemHandler), with the shared codes they use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Utilities/FileDateTime.h"

class FileEntry;

// The code an operation leaves in the entry it worked on.
enum FileError : int32_t
{
    kFileErrorNone = 0,
    kFileErrorNotFound = 1,
    kFileErrorAccessDenied = 9,
    kFileErrorDifferentFileSystem = 10,
    kFileErrorOther = 14,
    kFileErrorNotSupported = 15
};

enum FileOpenMode : int32_t
{
    kFileOpenRead = 0,
    kFileOpenWrite = 1,      // create or truncate
    kFileOpenReadWrite = 2,  // create when missing
    kFileOpenAppend = 3      // create when missing; the position starts at the end
};

enum FileSeekOrigin : int32_t
{
    kFileSeekBegin = 1,
    kFileSeekCurrent = 2,
    kFileSeekEnd = 3
};

// Advisory lock operations of FileSystemHandler::Lock; they never wait.
enum FileLockOperation : int32_t
{
    kFileLockShared = 1,
    kFileLockExclusive = 2,
    kFileLockRelease = 8
};

// Each bit removes items from an enumeration; 0 keeps everything.
enum FileEnumerationFlags : uint32_t
{
    kEnumerateSkipHiddenFiles = 0x2,
    kEnumerateSkipHiddenFolders = 0x4,
    kEnumerateSkipVisibleFiles = 0x8,
    kEnumerateSkipVisibleFolders = 0x10,
    kEnumerateSkipDotCvsAndBackupNames = 0x20,
    kEnumerateSkipTmpFiles = 0x40
};

// Whether the enumeration flags drop an item with this name (the last path component).
// Memory and archive items are never hidden.
bool IsFilteredOutByEnumerationFlags(const char* name, bool isDirectory, bool hidden, uint32_t flags);

// Paths are at most this many characters plus the terminating zero.
const size_t kFileEntryPathCapacity = 1040;
const size_t kMaxFilePathLength = kFileEntryPathCapacity - 1;

struct FileInfo
{
    char path[kFileEntryPathCapacity];
    FileDateTime modificationTime;
    bool isDirectory;
    bool isSymbolicLink;
    bool hidden;
};

typedef dynamic_array<FileInfo> FileInfoList;

class FileAccessorHandler
{
public:
    virtual ~FileAccessorHandler() {}

    virtual bool Open(FileEntry& entry, FileOpenMode mode, uint32_t flags) = 0;
    virtual bool ReadAt(FileEntry& entry, uint64_t offset, uint64_t size, void* buffer, uint64_t* bytesRead) = 0;
    virtual bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead) = 0;
    virtual bool WriteAt(FileEntry& entry, uint64_t offset, uint64_t size, const void* buffer, uint64_t* bytesWritten) = 0;
    virtual bool Write(FileEntry& entry, uint64_t size, const void* buffer, uint64_t* bytesWritten) = 0;
    virtual bool Close(FileEntry& entry) = 0;
    virtual bool Seek(FileEntry& entry, int64_t offset, FileSeekOrigin origin) = 0;
    virtual uint64_t Position(FileEntry& entry) = 0;
    virtual bool SetLength(FileEntry& entry, uint64_t length) = 0;
    virtual uint64_t Size(FileEntry& entry) = 0;
};

class FileSystemHandler : public FileAccessorHandler
{
public:
    virtual bool HandlesPath(const char* path) = 0;
    virtual std::string ToAbsolutePath(const char* path) = 0;
    virtual bool IsAbsolutePath(const char* path) = 0;
    // Binds the entry to this handler.
    virtual void AttachEntry(FileEntry& entry);
    virtual void ReleaseEntry(FileEntry&) {}
    virtual const char* Name() const = 0;
    virtual bool GetParentPath(const char* path, std::string& parent);
    // A pointer into path at its last component, or null.
    virtual const char* GetLastPathComponent(const char* path);
    virtual bool IsDirectory(FileEntry& entry) = 0;
    virtual bool EntryQuery(FileEntry& entry);
    virtual bool IsSymbolicLink(FileEntry& entry);
    virtual FileDateTime GetModificationTime(FileEntry& entry);
    // True when the file cannot be locked exclusively (for a folder: any file below it).
    virtual bool IsLocked(FileEntry& entry);
    virtual bool EntryUpdate(FileEntry& entry, int32_t value);
    // Sets the attribute flags named in mask to the bits of values (bits 0, 1 and 3).
    virtual bool SetFlags(FileEntry& entry, uint32_t mask, uint32_t values);
    virtual bool CreateFile(FileEntry& entry);
    virtual bool CreateDirectory(FileEntry& entry) = 0;
    virtual bool Delete(FileEntry& entry, bool recursive) = 0;
    virtual bool DeleteRecursive(FileEntry& entry);
    virtual bool ResolveLink(FileEntry& entry, FileEntry& target);
    virtual bool Lock(FileEntry& entry, int32_t operation) = 0;
    virtual bool Copy(FileEntry& from, FileEntry& to);
    virtual bool Move(FileEntry& from, FileEntry& to);
    virtual std::pair<uint64_t, uint64_t> PairQuery(FileEntry& entry);
    virtual bool EntryCheck(FileEntry& entry, uint32_t flags);
    // Appends one FileInfo per item of the folder (and of every folder below it when recursive,
    // each folder before its contents). passThrough is handed on to recursive calls only.
    virtual bool Enumerate(FileEntry& folder, FileInfoList& list, bool recursive, uint64_t* passThrough, uint32_t flags) = 0;
    virtual bool EntryAction(FileEntry& entry);
    virtual bool Exists(FileEntry& entry) = 0;
};
