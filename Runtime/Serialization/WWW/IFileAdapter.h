// Lets a FileAccessor read an already open IFile as if it were an entry of a file system. An
// adapter serves one opening: its close frees it (and the wrapped file when it owns it).
#pragma once
#include "Runtime/Foundation/Memory/MemoryLabels.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"

class IFile;

class IFileAdapter : public FileAccessorHandler
{
public:
    IFileAdapter(MemoryLabel label, IFile* file, bool ownsFile) : m_File(file), m_Label(label), m_OwnsFile(ownsFile) {}

    bool Open(FileEntry& entry, FileOpenMode mode, uint32_t flags) override;
    bool ReadAt(FileEntry& entry, uint64_t offset, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t* bytesRead) override;
    bool WriteAt(FileEntry& entry, uint64_t offset, uint64_t size, const void* buffer, uint64_t* bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t size, const void* buffer, uint64_t* bytesWritten) override;
    // Closes (and frees, when owned) the wrapped file, frees the adapter and clears the entry.
    bool Close(FileEntry& entry) override;
    bool Seek(FileEntry& entry, int64_t offset, FileSeekOrigin origin) override;
    uint64_t Position(FileEntry& entry) override;
    bool SetLength(FileEntry& entry, uint64_t length) override;
    uint64_t Size(FileEntry& entry) override;

private:
    IFile* m_File;
    MemoryLabel m_Label;
    bool m_OwnsFile;
};

// An entry without path or handler whose accessor is a new adapter over file (allocated under
// label). The entry must be opened once through a FileAccessor, whose close frees the adapter.
FileEntry MakeFileEntryForFile(MemoryLabel label, IFile* file, bool ownsFile);
