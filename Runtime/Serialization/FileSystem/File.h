// An owning handle of one open file that tracks its own position: open by path or entry, read,
// write, lock and close.
#pragma once
#include <cstdint>
#include "Runtime/Serialization/FileSystem/FileEntry.h"

class FileAccessor;

// Flags of File::Open.
enum FileOpenFlags : uint32_t
{
    // Retry a failed open up to 5 times, 0.2 seconds apart.
    kFileOpenRetry = 0x2
};

class File
{
public:
    File() {}
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const char* path, FileOpenMode mode, uint32_t flags = 0);
    bool OpenEntry(const FileEntry& entry, FileOpenMode mode, uint32_t flags = 0);
    // The number of bytes read.
    uint64_t Read(void* buffer, uint64_t size);
    uint64_t ReadAt(uint64_t offset, void* buffer, uint64_t size);
    // True only when all size bytes were written.
    bool Write(const void* buffer, uint64_t size);
    bool Lock(int32_t operation);
    uint64_t GetFileLength();
    uint64_t GetPosition() const { return m_Position; }
    bool IsOpen() const { return m_Entry != nullptr && m_Accessor != nullptr; }
    // False only when closing the open file failed (logged).
    bool Close();

private:
    void Release();

    FileEntry* m_Entry = nullptr;
    FileAccessor* m_Accessor = nullptr;
    uint64_t m_Position = 0;
};
