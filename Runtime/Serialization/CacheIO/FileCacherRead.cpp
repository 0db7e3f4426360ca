#include "Runtime/Serialization/CacheIO/FileCacherRead.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"

FileCacherRead::FileCacherRead(const char* path, size_t blockSize)
    : m_BlockSize(blockSize), m_FileSize(0), m_Path(GetFileSystem().ToAbsolutePath(path))
{
    FileEntry entry(m_Path);
    m_FileSize = size_t(entry.Size());
    for (Slot& slot : m_Slots)
        slot.memory = static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemFile, blockSize, 16));
}

FileCacherRead::~FileCacherRead()
{
    for (Slot& slot : m_Slots)
    {
        AsyncReadWaitForCompletion(slot.command);
        VEXEL_FREE(kMemFile, slot.memory);
    }
    AsyncReadCloseCachedFile(m_Path);
}

void FileCacherRead::RequestBlock(Slot& slot, int block)
{
    const size_t offset = m_BlockSize * size_t(block);
    if (offset >= m_FileSize)
        return;
    AsyncReadCommand& command = slot.command;
    command.path = m_Path;
    command.buffer = slot.memory;
    command.size = m_FileSize - offset < m_BlockSize ? m_FileSize - offset : m_BlockSize;
    command.offset = offset;
    command.kind = AsyncReadCommand::kRead;
    slot.block = block;
    AsyncReadRequest(command);
}

void FileCacherRead::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    *begin = *end = nullptr;
    // A block at or past the end of the file has no bytes; never hand out what a slot held before.
    if (block < 0 || m_BlockSize * size_t(block) >= m_FileSize)
        return;
    Slot* chosen = nullptr;
    for (Slot& slot : m_Slots)
        if (slot.block == block)
            chosen = &slot;
    if (chosen == nullptr)
    {
        if (!InFlight(m_Slots[1]))
            chosen = &m_Slots[1];
        else if (!InFlight(m_Slots[0]))
            chosen = &m_Slots[0];
        else
        {
            AsyncReadWaitForCompletion(m_Slots[0].command);
            chosen = &m_Slots[0];
        }
        RequestBlock(*chosen, block);
    }
    Slot& other = chosen == &m_Slots[0] ? m_Slots[1] : m_Slots[0];
    if (!InFlight(other) && other.block != block + 1 && other.locked == 0)
        RequestBlock(other, block + 1);

    AsyncReadWaitForCompletion(chosen->command);
    if (chosen->command.GetStatus() != AsyncReadCommand::kComplete)
    {
        // The read failed: forget the block so that a later lock asks again, and hand out nothing.
        chosen->block = -1;
        return;
    }
    chosen->locked = 1;
    *begin = chosen->memory;
    *end = chosen->memory + chosen->command.size;
}

void FileCacherRead::UnlockCacheBlock(int block)
{
    for (Slot& slot : m_Slots)
        if (slot.block == block && slot.locked)
        {
            slot.locked = 0;
            return;
        }
}

bool FileCacherRead::DirectRead(void* dst, size_t position, size_t size)
{
    if (position > m_FileSize || m_FileSize - position < size)
        EmitLogMessage("m_FileSize - position < size", 0, __FILE__, __LINE__, kLogModeReportBug | kLogModeFatal | kLogModeError, 0, 0, 0);
    AsyncReadCommand& command = m_DirectCommand;
    command.path = m_Path;
    command.buffer = dst;
    command.size = size;
    command.offset = position;
    command.kind = AsyncReadCommand::kRead;
    AsyncReadRequest(command);
    AsyncReadWaitForCompletion(command);
    if (command.GetStatus() != AsyncReadCommand::kComplete)
    {
        std::memset(dst, 0, size);
        return false;
    }
    return true;
}
