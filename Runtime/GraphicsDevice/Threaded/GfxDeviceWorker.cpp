#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"
#include <atomic>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Threads/Thread.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommands.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDisplayList.h"

GfxDeviceWorker::GfxDeviceWorker(int32_t levels, CommandStreamBuffer* mainStream)
    : m_CurrentStream(mainStream), m_MainStream(mainStream), m_LevelCount(levels > 0 ? levels : 1)
{
    m_ListReaders = static_cast<CommandStreamBuffer**>(
        VEXEL_MALLOC(kMemGfxThread, sizeof(CommandStreamBuffer*) * size_t(m_LevelCount)));
    m_ListStack = static_cast<ThreadedDisplayList**>(
        VEXEL_MALLOC(kMemGfxThread, sizeof(ThreadedDisplayList*) * size_t(m_LevelCount)));
    for (int32_t i = 0; i < m_LevelCount; ++i)
    {
        m_ListReaders[i] = VEXEL_NEW(CommandStreamBuffer, kMemGfxThread);
        m_ListStack[i] = nullptr;
    }
    m_Signals[kSignalSecondPresent].Signal();
}

GfxDeviceWorker::~GfxDeviceWorker()
{
    if (m_Thread != nullptr)
    {
        m_Thread->WaitForExit(kThreadWaitSignalQuit);
        VEXEL_DELETE(m_Thread, kMemGfxThread);
        m_Thread = nullptr;
    }
    SetRenderThread();
    if (m_RealDevice != nullptr)
    {
        // The render thread gave the context up when its loop ended; the device is destroyed
        // with its context on this thread.
        if (!m_OwnsContext)
            m_RealDevice->AcquireThreadOwnership();
        if (m_OwnsRealDeviceRecord && GetRealGfxDevice() == m_RealDevice)
            DestroyRealGfxDevice();
        else
            VEXEL_DELETE(m_RealDevice, kMemGfxDevice);
        m_RealDevice = nullptr;
    }
    // Lists still on the stack (a quit inside a list) lose the reference their call took.
    for (int32_t i = 0; i < m_LevelCount; ++i)
    {
        if (m_ListStack[i] != nullptr)
            m_ListStack[i]->Release();
        VEXEL_DELETE(m_ListReaders[i], kMemGfxThread);
    }
    VEXEL_FREE(kMemGfxThread, m_ListReaders);
    VEXEL_FREE(kMemGfxThread, m_ListStack);
}

GfxDevice* GfxDeviceWorker::Startup(int32_t renderer, bool startThread, int32_t deviceFlag)
{
    GfxDevice* device = CreateRealGfxDevice(renderer, deviceFlag);
    if (device == nullptr)
        return nullptr;
    m_RealDevice = device;
    SetRealGfxDevice(device);
    m_OwnsRealDeviceRecord = true;
    if (startThread)
    {
        m_Thread = VEXEL_NEW(Thread, kMemGfxThread);
        m_Thread->SetName("VexelGfxDeviceWorker");
        device->ReleaseThreadOwnership();
        m_OwnsContext = false;
        m_Thread->Run(&GfxDeviceWorker::ThreadMain, this, 0, GetThreadProcessorMask());
        m_Thread->SetPriority(GetThreadPriority());
    }
    return device;
}

int32_t GfxDeviceWorker::GetThreadPriority() { return kNormalPriority; }

void* GfxDeviceWorker::ThreadMain(void* data)
{
    GfxDeviceWorker& worker = *static_cast<GfxDeviceWorker*>(data);
    GfxDevice& device = *worker.m_RealDevice;
    device.AcquireThreadOwnership();
    worker.m_OwnsContext = true;
    SetRenderThread();
    if (device.IsThreadable())
        static_cast<GfxThreadableDevice&>(device).OnRenderThreadStart(true);
    worker.RunLoop();
    // The thread ends here; its context goes back so that the device can be destroyed.
    if (worker.m_OwnsContext)
    {
        device.ReleaseThreadOwnership();
        worker.m_OwnsContext = false;
    }
    return nullptr;
}

void GfxDeviceWorker::RunLoop()
{
    while (!m_Quit.load(std::memory_order_relaxed))
        DispatchCommand(*m_CurrentStream);
}

void GfxDeviceWorker::ReportUnhandledCommand(int32_t lastCommand, int32_t command, CommandStreamBuffer&)
{
    ErrorString(FormatString("Gfx command not handled: %d (Last command: %d)", command, lastCommand).c_str());
}

const void* GfxDeviceWorker::ReadBufferData(CommandStreamBuffer& stream, size_t size, bool byPointer)
{
    if (byPointer)
    {
        const void* const* address = ReadCommandItem<const void*>(stream);
        stream.ReleaseReads();
        return address != nullptr ? *address : nullptr;
    }
    if (size > stream.GetHalfSize() && m_Level == 0)
    {
        m_Scratch.resize_uninitialized(size);
        if (!stream.ReadStreamingData(m_Scratch.data(), uint32_t(size), kGfxStreamingAlignment, kGfxStreamingChunkSize))
            return nullptr;
        return m_Scratch.data();
    }
    stream.ReleaseReads();
    return stream.GetReadDataPointer(uint32_t(size), kGfxStreamingAlignment);
}

void GfxDeviceWorker::FreeScratch()
{
    dynamic_array<uint8_t> empty(kMemDynamicArray);
    m_Scratch.swap(empty);
}

// The semaphore orders the reply: what the render thread stored before its signal (results,
// destinations, real objects) is seen by the thread that waited for it.
void GfxDeviceWorker::Reply() { m_Reply.Signal(); }
void GfxDeviceWorker::WaitForReply() { m_Reply.WaitForSignal(); }

void GfxDeviceWorker::WaitForSignal(int32_t index)
{
    if (index >= 0 && index < kSignalCount)
        m_Signals[index].WaitForSignal();
}

void GfxDeviceWorker::WaitForCPUFence(uint32_t fence)
{
    while (IsCPUFenceAhead(fence, uint32_t(m_CompletedFences.load(std::memory_order_acquire))))
        m_Signals[kSignalCPUFence].WaitForSignal();
}

void GfxDeviceWorker::GetLastFrameStats(GfxDeviceStats& out)
{
    Mutex::AutoLock lock(m_StatsLock);
    out = m_Stats;
}

bool GfxDeviceWorker::EnterDisplayList(ThreadedDisplayList* list)
{
    if (m_Level >= m_LevelCount)
    {
        ErrorString(FormatString("Display lists nest deeper than %d levels; the list is skipped", m_LevelCount).c_str());
        list->Release();
        return false;
    }
    m_ListStack[m_Level] = list;
    CommandStreamBuffer& reader = *m_ListReaders[m_Level];
    reader.CreateReadOnly(list->GetBytes(), list->GetSize());
    m_CurrentStream = &reader;
    ++m_Level;
    return true;
}

void GfxDeviceWorker::LeaveDisplayList()
{
    if (m_Level <= 0)
        return;
    --m_Level;
    ThreadedDisplayList* list = m_ListStack[m_Level];
    m_ListStack[m_Level] = nullptr;
    m_CurrentStream = m_Level > 0 ? m_ListReaders[m_Level - 1] : m_MainStream;
    if (list != nullptr)
        list->Release();
}

void GfxDeviceWorker::PlayDisplayList(ThreadedDisplayList* list)
{
    if (list == nullptr)
        return;
    list->Retain();
    const int32_t outer = m_Level;
    if (!EnterDisplayList(list))
        return;
    while (m_Level > outer && !m_Quit.load(std::memory_order_relaxed))
        DispatchCommand(*m_CurrentStream);
}
