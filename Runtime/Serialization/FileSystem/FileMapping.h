// A read-only mapping of a file opened on the local file system, so that its bytes are read in
// place without a copy through the kernel. Files of other handlers (memory, archive, adapters)
// are not mapped: Map returns false and the caller reads through the accessor.
#pragma once
#include <cstdint>

class FileAccessor;

class FileMapping
{
public:
    FileMapping() = default;
    ~FileMapping() { Unmap(); }
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    // Maps the whole file that the accessor has open; false (and nothing mapped) when it is not
    // a local file, is empty or cannot be mapped.
    bool Map(FileAccessor& file);
    void Unmap();

    bool IsMapped() const { return m_Data != nullptr; }
    const uint8_t* GetData() const { return m_Data; }
    uint64_t GetSize() const { return m_Size; }

private:
    const uint8_t* m_Data = nullptr;
    uint64_t m_Size = 0;
};
