#include "Runtime/Serialization/FileSystem/File.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Threads/Thread.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"

bool File::Open(const char* path, FileOpenMode mode, uint32_t flags)
{
    FileEntry entry(path);
    return OpenEntry(entry, mode, flags);
}

void File::Release()
{
    VEXEL_DELETE(m_Accessor, kMemResource);
    VEXEL_DELETE(m_Entry, kMemResource);
    m_Accessor = nullptr;
    m_Entry = nullptr;
}

bool File::OpenEntry(const FileEntry& entry, FileOpenMode mode, uint32_t flags)
{
    if (m_Accessor != nullptr)
        m_Accessor->Close();
    Release();
    m_Position = 0;
    m_Entry = VEXEL_NEW(FileEntry, kMemResource, entry);
    m_Accessor = VEXEL_NEW(FileAccessor, kMemResource);
    const int attempts = (flags & kFileOpenRetry) ? 5 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (attempt != 0)
            Thread::Sleep(0.2);
        if (m_Accessor->Open(*m_Entry, mode, flags))
            return true;
    }
    Close();
    return false;
}

uint64_t File::Read(void* buffer, uint64_t size)
{
    if (m_Accessor == nullptr)
        return 0;
    uint64_t read = 0;
    m_Accessor->Read(size, buffer, &read);
    m_Position += read;
    return read;
}

uint64_t File::ReadAt(uint64_t offset, void* buffer, uint64_t size)
{
    if (m_Accessor == nullptr)
        return 0;
    uint64_t read = 0;
    m_Accessor->ReadAt(offset, size, buffer, &read);
    m_Position = offset + read;
    return read;
}

bool File::Write(const void* buffer, uint64_t size)
{
    if (m_Accessor == nullptr)
        return false;
    uint64_t written = 0;
    const bool ok = m_Accessor->Write(size, buffer, &written);
    m_Position += written;
    return ok && written == size;
}

bool File::Lock(int32_t operation)
{
    return m_Entry != nullptr && m_Entry->Lock(operation, nullptr);
}

uint64_t File::GetFileLength()
{
    return m_Entry != nullptr ? m_Entry->Size() : 0;
}

bool File::Close()
{
    bool ok = true;
    if (m_Accessor != nullptr && !m_Accessor->Close())
    {
        ErrorString((std::string("Closing file ") + (m_Entry != nullptr ? m_Entry->GetPath() : "")).c_str());
        ok = false;
    }
    Release();
    return ok;
}
