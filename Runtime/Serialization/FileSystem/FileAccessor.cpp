#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Foundation/Containers/ScopedTempBuffer.h"

FileAccessor::~FileAccessor()
{
    if (m_Open && m_Entry.GetAccessor() != nullptr)
        m_Entry.GetAccessor()->Close(m_Entry);
}

bool FileAccessor::Open(const FileEntry& entry, FileOpenMode mode, uint32_t flags)
{
    // Reopening an accessor closes the file it held, so that it is not leaked.
    if (m_Open && m_Entry.GetAccessor() != nullptr && m_Entry.GetOpenFile() != nullptr)
        m_Entry.GetAccessor()->Close(m_Entry);
    m_Entry.CopyFrom(entry);
    m_Entry.SetOpenFile(nullptr);
    m_Open = true;
    if (m_Entry.GetAccessor() == nullptr)
        return false;
    return m_Entry.GetAccessor()->Open(m_Entry, mode, flags);
}

bool FileAccessor::OpenPath(const char* path, FileOpenMode mode, uint32_t flags)
{
    FileEntry entry(path);
    return Open(entry, mode, flags);
}

void FileAccessor::ShareOpenFile(const FileEntry& entry)
{
    m_Entry.CopyFrom(entry);
    m_Entry.SetOpenFile(entry.GetOpenFile());
}

bool FileAccessor::Read(uint64_t size, void* buffer, uint64_t* bytesRead)
{
    FileAccessorHandler* handler = m_Entry.GetAccessor();
    return handler != nullptr && handler->Read(m_Entry, size, buffer, bytesRead);
}

bool FileAccessor::ReadAt(uint64_t offset, uint64_t size, void* buffer, uint64_t* bytesRead)
{
    FileAccessorHandler* handler = m_Entry.GetAccessor();
    return handler != nullptr && handler->ReadAt(m_Entry, offset, size, buffer, bytesRead);
}

bool FileAccessor::Write(uint64_t size, const void* buffer, uint64_t* bytesWritten)
{
    FileAccessorHandler* handler = m_Entry.GetAccessor();
    return handler != nullptr && handler->Write(m_Entry, size, buffer, bytesWritten);
}

bool FileAccessor::WriteAt(uint64_t offset, uint64_t size, const void* buffer, uint64_t* bytesWritten)
{
    FileAccessorHandler* handler = m_Entry.GetAccessor();
    return handler != nullptr && handler->WriteAt(m_Entry, offset, size, buffer, bytesWritten);
}

bool FileAccessor::Seek(int64_t offset, FileSeekOrigin origin)
{
    FileAccessorHandler* handler = m_Entry.GetAccessor();
    return handler != nullptr && handler->Seek(m_Entry, offset, origin);
}

uint64_t FileAccessor::Position()
{
    FileAccessorHandler* handler = m_Entry.GetAccessor();
    return handler != nullptr ? handler->Position(m_Entry) : 0;
}

bool FileAccessor::SetLength(uint64_t length)
{
    FileAccessorHandler* handler = m_Entry.GetAccessor();
    return handler != nullptr && handler->SetLength(m_Entry, length);
}

uint64_t FileAccessor::Size()
{
    FileAccessorHandler* handler = m_Entry.GetAccessor();
    return handler != nullptr ? handler->Size(m_Entry) : 0;
}

bool FileAccessor::Close()
{
    if (!m_Open)
        return true;
    FileAccessorHandler* handler = m_Entry.GetAccessor();
    return handler != nullptr && handler->Close(m_Entry);
}

bool CopyFileContents(FileEntry& from, FileEntry& to)
{
    FileAccessor source, target;
    if (!source.Open(from, kFileOpenRead, 0) || !target.Open(to, kFileOpenWrite, 0))
        return false;
    const uint64_t size = source.Size();
    if (size == 0)
        return true;
    const uint64_t bufferSize = size < 65536 ? size : 65536;
    ScopedTempBuffer buffer;
    void* bytes = buffer.Allocate(size_t(bufferSize));
    if (bytes == nullptr)
        return false;
    uint64_t copied = 0;
    while (copied < size)
    {
        uint64_t read = 0;
        if (!source.Read(bufferSize, bytes, &read) || read == 0)
            return false;
        uint64_t written = 0;
        if (!target.Write(read, bytes, &written))
            return false;
        copied += written;
    }
    return target.Close();
}
