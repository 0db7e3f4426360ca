// A path bound to the file system that serves it: the record every file operation works on.
// It holds the path inline (no allocation), the handler, the accessor of the open file, the
// handler's open-file state and the error code of the last failed operation.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Serialization/FileSystem/FileSystemHandler.h"

class FileAccessor;

// Flags of FileEntry::Copy and FileEntry::Move.
enum FileCopyFlags : uint32_t
{
    kFileCopyReplaceDestination = 0x1,
    // In the two low bits of a move: keep a backup of an existing destination until it succeeded.
    kFileMoveKeepBackup = 0x2
};

class FileEntry
{
public:
    FileEntry();
    explicit FileEntry(const char* path);
    explicit FileEntry(const std::string& path) : FileEntry(path.c_str()) {}
    FileEntry(const FileEntry& other);
    FileEntry& operator=(const FileEntry& other);
    ~FileEntry();

    // Copies path, handler and accessor (not the open file or the error) and attaches the copy.
    void CopyFrom(const FileEntry& other);
    void Clear();
    // Resolves path to the handler that serves it. A path longer than kMaxFilePathLength is
    // refused (logged, the entry stays empty with kFileErrorOther) rather than cut short, so
    // that no operation ever reaches a different path than the one asked for.
    bool SetPath(const char* path);
    const char* GetPath() const { return m_Path; }
    const char* GetLastPathComponent() const;

    bool Exists();
    bool IsDirectory();
    bool DirectoryExists() { return IsDirectory() && Exists(); }
    bool IsLocked();
    bool CreateFile();
    bool CreateDirectory();
    bool Delete(bool recursive);
    bool SetFlags(uint32_t mask, uint32_t values);
    uint64_t Size();
    // The handler's advisory lock; on success the accessor (when given) works on a copy of this
    // entry that shares its open file, the one that holds the lock.
    bool Lock(int32_t operation, FileAccessor* accessor);
    // Copies a file or a folder tree to to, across handlers when needed.
    bool Copy(FileEntry& to, uint32_t flags);
    // Moves to to; falls back to copy and delete across handlers, keeping a backup of an existing
    // destination (kFileMoveKeepBackup) that is restored when the move fails half-way.
    bool Move(FileEntry& to, uint32_t flags);

    FileSystemHandler* GetHandler() const { return m_Handler; }
    FileAccessorHandler* GetAccessor() const { return m_Accessor; }
    void Bind(FileSystemHandler* handler, FileAccessorHandler* accessor)
    {
        m_Handler = handler;
        m_Accessor = accessor;
    }
    bool SharesHandlerWith(const FileEntry& other) const
    {
        return m_Handler != nullptr && m_Handler == other.m_Handler && m_Accessor == other.m_Accessor;
    }
    void* GetOpenFile() const { return m_OpenFile; }
    void SetOpenFile(void* file) { m_OpenFile = file; }
    FileError GetError() const { return m_Error; }
    void SetError(FileError error) { m_Error = error; }

private:
    bool MoveByCopy(FileEntry& to, uint32_t flags);

    char m_Path[kFileEntryPathCapacity];
    FileSystemHandler* m_Handler;
    FileAccessorHandler* m_Accessor;
    void* m_OpenFile;
    FileError m_Error;
};

// Deletes the file or folder at path (a temporary entry and its Delete).
bool DeletePath(const char* path, bool recursive);
