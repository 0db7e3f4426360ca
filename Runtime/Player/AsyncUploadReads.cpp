#include "Runtime/Player/AsyncUploadReads.h"
#include "Runtime/GraphicsDevice/AsyncUploadManager.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"

namespace
{
// One read command per upload slot; main thread only, apart from what the read thread completes.
AsyncReadCommand s_Commands[AsyncUploadManager::kSlotCount];

void StartRead(AsyncUploadReadSlot& slot)
{
    AsyncUploadManager* manager = GetAsyncUploadManager();
    AsyncReadManager* reads = GetAsyncReadManager();
    const int index = manager != nullptr ? int(&slot - &manager->GetSlot(0)) : -1;
    if (reads == nullptr || index < 0 || index >= AsyncUploadManager::kSlotCount)
    {
        slot.status.store(2, std::memory_order_release);
        return;
    }
    AsyncReadCommand& command = s_Commands[index];
    command.path = slot.path != nullptr ? slot.path : "";
    command.buffer = slot.destination;
    command.size = slot.size;
    command.offset = slot.offset;
    command.kind = AsyncReadCommand::kRead;
    command.userData = slot.record;
    slot.readerData = &command;
    reads->Request(command);
}

int32_t PollRead(AsyncUploadReadSlot& slot)
{
    const AsyncReadCommand* command = static_cast<const AsyncReadCommand*>(slot.readerData);
    if (command == nullptr)
        return 2;
    switch (command->GetStatus())
    {
        case AsyncReadCommand::kComplete: return 0;
        case AsyncReadCommand::kFailed: return 2;
        default: return 1;
    }
}
}

void CreatePlayerAsyncUploadManager()
{
    if (GetAsyncUploadManager() == nullptr)
        SetAsyncUploadManagerReader(&StartRead, &PollRead);
}

void DestroyPlayerAsyncUploadManager()
{
    if (GetAsyncUploadManager() == nullptr)
        return;
    // The read thread must not write into the ring once the manager has freed it.
    if (AsyncReadManager* reads = GetAsyncReadManager())
        for (AsyncReadCommand& command : s_Commands)
            reads->WaitForCompletion(command);
    SetAsyncUploadManagerReader(nullptr);
}
