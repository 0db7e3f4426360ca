// Body sinks of web requests: DownloadHandler and DownloadHandlerBuffer, which collects the body
// in one growable array reserved from the length the server announces.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Threads/Mutex.h"

class DownloadHandler
{
public:
    DownloadHandler() = default;
    DownloadHandler(const DownloadHandler&) = delete;
    DownloadHandler& operator=(const DownloadHandler&) = delete;
    virtual ~DownloadHandler() = default;

    virtual void OnStart() {}
    virtual void OnEnd() {}
    virtual size_t Receive(const void* bytes, size_t length) = 0;
    virtual void Expect(uint64_t totalLength) = 0;
    virtual void Complete() = 0;
    virtual const uint8_t* GetData() = 0;
    virtual uint64_t GetExpectedLength() = 0;
    virtual uint64_t GetReceivedLength() = 0;
    virtual float GetProgress() = 0;
    virtual int32_t GetText() { return 0; }
    // Called when the transfer is aborted.
    virtual void OnAbort() {}
    virtual int32_t GetTexture() { return 0; }
};

class DownloadHandlerBuffer : public DownloadHandler
{
public:
    DownloadHandlerBuffer();

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_acq_rel); }
    void Release();

    size_t Receive(const void* bytes, size_t length) override;
    void Expect(uint64_t totalLength) override;
    void Complete() override { m_Done.store(true, std::memory_order_release); }
    const uint8_t* GetData() override { return m_Data.data(); }
    uint64_t GetExpectedLength() override { return m_Reserved; }
    uint64_t GetReceivedLength() override { return m_Received.load(std::memory_order_acquire); }
    float GetProgress() override;
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }

    // The lock Receive holds while appending; readers of the partial data take it too.
    Mutex& GetLock() { return m_Lock; }

protected:
    ~DownloadHandlerBuffer() override = default;

    dynamic_array<uint8_t> m_Data;
    // What Expect reserved; progress and the expected length read it.
    std::atomic<uint64_t> m_Reserved{0};

private:
    std::atomic<bool> m_Done{false};
    std::atomic<int32_t> m_RefCount{1};
    std::atomic<uint64_t> m_Received{0};
    Mutex m_Lock;
};
