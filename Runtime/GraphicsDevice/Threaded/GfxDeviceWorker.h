// GfxDeviceWorker: the render-thread half of the threaded device. It owns the real device, reads
// the commands the client writes and runs them on it, on the render thread "VexelGfxDeviceWorker"
// or, for a client that calls the real device directly, on the calling thread when a display list
// is played. It signals the client after synchronous commands (the reply), after presents and at
// CPU fences.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Foundation/Concurrency/CommandStreamBuffer.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Foundation/Threads/Semaphore.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDeviceStats.h"

class GfxDevice;
class Thread;

// True while a CPU fence lies ahead of the count of fences reached: the 32-bit difference, so
// that it holds across a wrap of the counters.
inline bool IsCPUFenceAhead(uint32_t fence, uint32_t reached) { return int32_t(fence - reached) > 0; }
class ThreadedDisplayList;

class GfxDeviceWorker
{
public:
    enum SignalIndex : int32_t
    {
        kSignalPresent = 0,
        kSignalSecondPresent = 1,
        kSignalCPUFence = 2,
        kSignalCount = 3
    };

    // `levels`: how deep display lists may nest (the client passes 4).
    GfxDeviceWorker(int32_t levels, CommandStreamBuffer* mainStream);
    virtual ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    // Creates the real device and, when asked to, hands its context to a new render thread that
    // runs the command loop. Null when the device cannot be made.
    GfxDevice* Startup(int32_t renderer, bool startThread, int32_t deviceFlag);

    virtual void ReportUnhandledCommand(int32_t lastCommand, int32_t command, CommandStreamBuffer& stream);
    virtual int32_t GetThreadProcessorMask() { return -1; }
    virtual int32_t GetThreadPriority();
    // Runs commands from the current stream until a quit command.
    virtual void RunLoop();

    // Runs one command of `stream`.
    void DispatchCommand(CommandStreamBuffer& stream);
    // Plays a list to its end on the calling thread (a client that calls the real device directly).
    void PlayDisplayList(ThreadedDisplayList* list);
    // A variable-length block of the current command: by address, copied out of a streamed form
    // into the scratch array, or in place. Null when a list's bytes end before the block.
    const void* ReadBufferData(CommandStreamBuffer& stream, size_t size, bool byPointer);

    // The client's waits: the reply of a synchronous command, a signal, a CPU fence.
    void WaitForReply();
    void WaitForSignal(int32_t index);
    void WaitForCPUFence(uint32_t fence);
    // The real device's statistics as the last statistics command published them.
    void GetLastFrameStats(GfxDeviceStats& out);

    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    bool HasRenderThread() const { return m_Thread != nullptr; }
    bool HasQuit() const { return m_Quit.load(std::memory_order_acquire); }
    int32_t GetCompletedFenceCount() const { return m_CompletedFences.load(std::memory_order_acquire); }
    int32_t GetLevel() const { return m_Level; }
    uint32_t GetLastPresentedFrame() const { return m_LastPresentedFrame.load(std::memory_order_acquire); }

    // The id of the command the dispatcher ran last (process-wide, as the report names it).
    static int32_t GetLastCommand();

private:
    static void* ThreadMain(void* worker);
    void Reply();
    void Signal(int32_t index) { m_Signals[index].Signal(); }
    // Pushes a list at the current level and reads on in its bytes; false when lists nest deeper
    // than the worker allows.
    bool EnterDisplayList(ThreadedDisplayList* list);
    void LeaveDisplayList();
    void FreeScratch();

    // The command handlers, one per id, and the table that dispatches them (GfxDeviceWorkerDispatch.cpp).
    friend struct GfxDeviceWorkerCommands;

    dynamic_array<uint8_t> m_Scratch{kMemDynamicArray};
    // The real device's chunk for each chunk the client released this frame, for its draws.
    struct DynamicChunk
    {
        uint32_t clientId;
        DynamicVBOChunkHandle real;
    };
    dynamic_array<DynamicChunk> m_DynamicChunks{kMemGfxThread};
    Semaphore m_Signals[kSignalCount];
    Semaphore m_Reply;
    Mutex m_StatsLock;
    GfxDeviceStats m_Stats;
    GfxDevice* m_RealDevice = nullptr;
    bool m_OwnsRealDeviceRecord = false;
    Thread* m_Thread = nullptr;
    CommandStreamBuffer* m_CurrentStream;
    CommandStreamBuffer* m_MainStream;
    CommandStreamBuffer** m_ListReaders;
    ThreadedDisplayList** m_ListStack;
    int32_t m_Level = 0;
    int32_t m_LevelCount;
    std::atomic<int32_t> m_CompletedFences{0};
    std::atomic<uint32_t> m_LastPresentedFrame{0};
    bool m_OwnsContext = true;
    std::atomic<bool> m_Quit{false};
    double m_ReaderWaitAtBeginStats = 0.0;
};
