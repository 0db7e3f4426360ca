#include "Runtime/Serialization/WWW/IFileAdapter.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"

bool IFileAdapter::Open(FileEntry& entry, FileOpenMode, uint32_t)
{
    entry.SetOpenFile(m_File);
    return m_File != nullptr;
}

bool IFileAdapter::ReadAt(FileEntry&, uint64_t offset, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    return m_File->ReadAt(offset, size, buffer, bytesRead);
}

bool IFileAdapter::Read(FileEntry&, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    return m_File->Read(size, buffer, bytesRead);
}

bool IFileAdapter::WriteAt(FileEntry&, uint64_t offset, uint64_t size, const void* buffer, uint64_t* bytesWritten)
{
    return m_File->WriteAt(offset, size, buffer, bytesWritten);
}

bool IFileAdapter::Write(FileEntry&, uint64_t size, const void* buffer, uint64_t* bytesWritten)
{
    return m_File->Write(size, buffer, bytesWritten);
}

bool IFileAdapter::Close(FileEntry& entry)
{
    bool result = true;
    if (m_OwnsFile && m_File != nullptr)
    {
        result = m_File->Close();
        VEXEL_DELETE(m_File, m_Label);
    }
    entry.Bind(nullptr, nullptr);
    entry.SetOpenFile(nullptr);
    const MemoryLabel label = m_Label;
    IFileAdapter* self = this;
    VEXEL_DELETE(self, label);
    return result;
}

bool IFileAdapter::Seek(FileEntry&, int64_t offset, FileSeekOrigin origin) { return m_File->Seek(offset, origin); }
uint64_t IFileAdapter::Position(FileEntry&) { return m_File->Position(); }
bool IFileAdapter::SetLength(FileEntry&, uint64_t length) { return m_File->SetLength(length); }
uint64_t IFileAdapter::Size(FileEntry&) { return m_File->Size(); }

FileEntry MakeFileEntryForFile(MemoryLabel label, IFile* file, bool ownsFile)
{
    FileEntry entry;
    entry.Bind(nullptr, VEXEL_NEW(IFileAdapter, label, label, file, ownsFile));
    return entry;
}
