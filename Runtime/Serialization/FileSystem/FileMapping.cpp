#include "Runtime/Serialization/FileSystem/FileMapping.h"
#include <cstdio>
#include <sys/mman.h>
#include <sys/stat.h>
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/LocalFileSystem.h"

bool FileMapping::Map(FileAccessor& file)
{
    Unmap();
    FileEntry& entry = file.GetEntry();
    // Only the local handler's open file is a stdio stream over a descriptor.
    if (dynamic_cast<LocalFileSystemPosix*>(entry.GetAccessor()) == nullptr || entry.GetOpenFile() == nullptr)
        return false;
    const int descriptor = fileno(static_cast<FILE*>(entry.GetOpenFile()));
    struct stat status;
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0)
        return false;
    void* data = mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (data == MAP_FAILED)
        return false;
    m_Data = static_cast<const uint8_t*>(data);
    m_Size = uint64_t(status.st_size);
    return true;
}

void FileMapping::Unmap()
{
    if (m_Data != nullptr)
        munmap(const_cast<uint8_t*>(m_Data), size_t(m_Size));
    m_Data = nullptr;
    m_Size = 0;
}
