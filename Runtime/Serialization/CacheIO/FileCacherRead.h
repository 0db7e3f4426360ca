// Block source over a file, read through the asynchronous read manager into two cached blocks,
// always reading the next block ahead while the current one is in use. A block that could not be
// read comes back empty, so the cursor reports the file as corrupted instead of using stale bytes.
#pragma once
#include <string>
#include "Runtime/Serialization/CacheIO/CacheReaderBase.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"

class FileCacherRead : public CacheReaderBase
{
public:
    FileCacherRead(const char* path, size_t blockSize);
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    bool DirectRead(void* dst, size_t position, size_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int block) override;
    size_t GetCacheSize() const override { return m_BlockSize; }
    EngineString GetPathName() const override { return EngineString(m_Path.c_str()); }
    size_t GetFileLength() const override { return m_FileSize; }

private:
    struct Slot
    {
        uint8_t* memory = nullptr;
        int32_t block = -1;
        int32_t locked = 0;
        AsyncReadCommand command;
    };

    static bool InFlight(const Slot& slot) { return slot.command.GetStatus() == AsyncReadCommand::kInProgress; }
    void RequestBlock(Slot& slot, int block);

    size_t m_BlockSize;
    size_t m_FileSize;
    std::string m_Path;
    Slot m_Slots[2];
    AsyncReadCommand m_DirectCommand;
};
