#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

AsyncReadManager::AsyncReadManager() : m_Queue(kMemDynamicArray)
{
    m_Queue.reserve(16);
    m_Thread.SetName("AsyncReadManager");
    m_Thread.Run(&AsyncReadManager::ThreadEntry, this, 0, -1);
}

AsyncReadManager::~AsyncReadManager()
{
    RequestStop();
    m_Thread.WaitForExit(1);
    CloseAllCachedFiles();
    // What the thread never took would leave its waiters blocked for ever: fail it instead.
    dynamic_array<AsyncReadCommand*> left(kMemFile);
    {
        Mutex::AutoLock lock(m_Mutex);
        left.swap(m_Queue);
    }
    for (AsyncReadCommand* command : left)
        Complete(*command, AsyncReadCommand::kFailed);
}

void AsyncReadManager::RequestStop()
{
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Stopping = true;
    }
    m_Thread.SignalQuit();
    m_Semaphore.Signal();
}

void AsyncReadManager::Request(AsyncReadCommand& command)
{
    {
        Mutex::AutoLock lock(m_Mutex);
        if (!m_Stopping)
        {
            command.status.store(AsyncReadCommand::kInProgress, std::memory_order_release);
            m_Queue.push_back(&command);
            command.waiting = false;
        }
        else
            command.status.store(AsyncReadCommand::kFailed, std::memory_order_release);
    }
    m_Semaphore.Signal();
}

void AsyncReadManager::WaitForCompletion(AsyncReadCommand& command)
{
    if (command.GetStatus() != AsyncReadCommand::kInProgress)
        return;
    m_Mutex.Lock();
    if (command.GetStatus() == AsyncReadCommand::kInProgress)
    {
        command.waiting = true;
        m_Mutex.Unlock();
        // The completer clears the flag: after the signal the manager may already be gone
        // (completed at shut-down), so the waiter touches nothing of it any more.
        command.semaphore.WaitForSignal();
    }
    else
        m_Mutex.Unlock();
}

void AsyncReadManager::Complete(AsyncReadCommand& command, AsyncReadCommand::Status status)
{
    Mutex::AutoLock lock(m_Mutex);
    // Read the flag first: once the status is stored, a caller that did not wait may free the
    // command at any moment.
    const bool wake = command.waiting;
    command.status.store(status, std::memory_order_release);
    if (wake)
    {
        command.waiting = false;
        command.semaphore.Signal();
    }
}

void AsyncReadManager::CloseCachedFile(const std::string& path)
{
    AsyncReadCommand command;
    command.kind = AsyncReadCommand::kCloseCachedFile;
    command.path = path;
    Request(command);
    WaitForCompletion(command);
}

void* AsyncReadManager::ThreadEntry(void* self)
{
    static_cast<AsyncReadManager*>(self)->ThreadLoop();
    return nullptr;
}

void AsyncReadManager::ThreadLoop()
{
    dynamic_array<AsyncReadCommand*> batch(kMemFile);
    batch.reserve(16);
    while (!m_Thread.IsQuitSignaled())
    {
        m_Semaphore.WaitForSignal();
        {
            Mutex::AutoLock lock(m_Mutex);
            batch.assign(m_Queue.begin(), m_Queue.end());
            m_Queue.clear();
        }
        for (AsyncReadCommand* command : batch)
        {
            switch (command->kind)
            {
                case AsyncReadCommand::kCloseAllCachedFiles:
                    CloseAllCachedFiles();
                    Complete(*command, AsyncReadCommand::kComplete);
                    break;
                case AsyncReadCommand::kCloseCachedFile:
                    for (CachedFile& cached : m_Files)
                        if (cached.file.IsOpen() && cached.path == command->path)
                        {
                            cached.file.Close();
                            cached.path.clear();
                            cached.stamp = 0;
                        }
                    Complete(*command, AsyncReadCommand::kComplete);
                    break;
                case AsyncReadCommand::kRead:
                {
                    File* file = GetCachedFile(command->path);
                    const bool complete = file != nullptr && file->ReadAt(command->offset, command->buffer, command->size) == command->size;
                    Complete(*command, complete ? AsyncReadCommand::kComplete : AsyncReadCommand::kFailed);
                    break;
                }
                default:
                    Complete(*command, AsyncReadCommand::kFailed);
                    break;
            }
        }
        batch.clear();
    }
}

File* AsyncReadManager::GetCachedFile(const std::string& path)
{
    ++m_UseClock;
    for (CachedFile& cached : m_Files)
        if (cached.path == path && cached.file.IsOpen())
        {
            cached.stamp = m_UseClock;
            return &cached.file;
        }
    CachedFile* oldest = &m_Files[0];
    for (CachedFile& cached : m_Files)
        if (cached.stamp < oldest->stamp)
            oldest = &cached;
    if (oldest->file.IsOpen())
        oldest->file.Close();
    if (oldest->file.Open(path.c_str(), kFileOpenRead, 0))
    {
        oldest->stamp = m_UseClock;
        oldest->path = path;
        return &oldest->file;
    }
    ErrorString(FormatString("Could not open file %s for read", PathForLog(path).c_str()).c_str());
    oldest->stamp = 0;
    oldest->path.clear();
    return nullptr;
}

void AsyncReadManager::CloseAllCachedFiles()
{
    for (CachedFile& cached : m_Files)
        if (cached.file.IsOpen())
        {
            cached.file.Close();
            cached.path.clear();
            cached.stamp = 0;
        }
}

namespace
{
std::atomic<AsyncReadManager*> s_Manager{nullptr};
}

void CreateAsyncReadManager()
{
    if (s_Manager.load(std::memory_order_acquire) != nullptr)
        return;
    s_Manager.store(VEXEL_NEW(AsyncReadManager, kMemFile), std::memory_order_release);
}

void DestroyAsyncReadManager()
{
    AsyncReadManager* manager = s_Manager.exchange(nullptr, std::memory_order_acq_rel);
    VEXEL_DELETE(manager, kMemFile);
}

AsyncReadManager* GetAsyncReadManager() { return s_Manager.load(std::memory_order_acquire); }

void AsyncReadRequest(AsyncReadCommand& command)
{
    if (AsyncReadManager* manager = GetAsyncReadManager())
        manager->Request(command);
    else
        command.status.store(AsyncReadCommand::kFailed, std::memory_order_release);
}

void AsyncReadWaitForCompletion(AsyncReadCommand& command)
{
    if (AsyncReadManager* manager = GetAsyncReadManager())
        manager->WaitForCompletion(command);
}

void AsyncReadCloseCachedFile(const std::string& path)
{
    if (AsyncReadManager* manager = GetAsyncReadManager())
        manager->CloseCachedFile(path);
}
