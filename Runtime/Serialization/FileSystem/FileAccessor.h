// A file opened through its entry: every read, write and seek goes to the handler that opened
// it. The destructor closes what is still open.
#pragma once
#include <cstdint>
#include "Runtime/Serialization/FileSystem/FileEntry.h"

class FileAccessor
{
public:
    FileAccessor() : m_Open(false) {}
    virtual ~FileAccessor();
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    bool Open(const FileEntry& entry, FileOpenMode mode, uint32_t flags);
    bool OpenPath(const char* path, FileOpenMode mode, uint32_t flags);
    bool Read(uint64_t size, void* buffer, uint64_t* bytesRead);
    bool ReadAt(uint64_t offset, uint64_t size, void* buffer, uint64_t* bytesRead);
    bool Write(uint64_t size, const void* buffer, uint64_t* bytesWritten);
    bool WriteAt(uint64_t offset, uint64_t size, const void* buffer, uint64_t* bytesWritten);
    bool Seek(int64_t offset, FileSeekOrigin origin);
    uint64_t Position();
    bool SetLength(uint64_t length);
    uint64_t Size();
    // Closes the file; true when nothing was opened.
    bool Close();

    FileEntry& GetEntry() { return m_Entry; }
    // Works on a copy of entry that shares its open file (the holder of an advisory lock).
    void ShareOpenFile(const FileEntry& entry);

private:
    FileEntry m_Entry;
    bool m_Open;
};

// Copies the bytes of from into to through two accessors, in pieces of at most 64 KiB.
bool CopyFileContents(FileEntry& from, FileEntry& to);
