// A bounded array of plain function callbacks, called in registration order. Engine events and
// log-message listeners are CallbackArrays; they may fire on any thread, so slots and count are atomic.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Foundation/Logging/Assert.h"

// Logs the refusal of a registration beyond the array's capacity.
void ReportCallbackArrayFull();

template<class... Args>
class CallbackArray
{
public:
    typedef void (*Callback)(Args...);
    enum { kMaxCallback = 64 };

    constexpr CallbackArray() : m_Callbacks{}, m_Count(0) {}
    CallbackArray(const CallbackArray&) = delete;
    CallbackArray& operator=(const CallbackArray&) = delete;

    // Appends the callback; a full array logs an error and stays unchanged (false).
    bool Register(Callback callback)
    {
        uint32_t count = m_Count.load(std::memory_order_relaxed);
        if (count >= kMaxCallback)
        {
            ReportCallbackArrayFull();
            return false;
        }
        m_Callbacks[count].store(callback, std::memory_order_relaxed);
        m_Count.store(count + 1, std::memory_order_release);
        return true;
    }

    // Removes the first occurrence; the callbacks after it move down so their order is kept.
    void Unregister(Callback callback)
    {
        uint32_t count = m_Count.load(std::memory_order_relaxed);
        for (uint32_t i = 0; i < count; ++i)
        {
            if (m_Callbacks[i].load(std::memory_order_relaxed) != callback)
                continue;
            for (uint32_t j = i + 1; j < count; ++j)
                m_Callbacks[j - 1].store(m_Callbacks[j].load(std::memory_order_relaxed), std::memory_order_relaxed);
            m_Callbacks[count - 1].store(nullptr, std::memory_order_relaxed);
            m_Count.store(count - 1, std::memory_order_release);
            return;
        }
    }

    // Calls every live callback in order. The count is read again before each call, so a callback
    // registered by a callback during the walk runs in the same pass.
    void Invoke(Args... args) const
    {
        for (uint32_t i = 0; i < m_Count.load(std::memory_order_acquire); ++i)
        {
            Callback callback = m_Callbacks[i].load(std::memory_order_relaxed);
            if (callback != nullptr)
                callback(args...);
        }
    }

    bool IsRegistered(Callback callback) const
    {
        uint32_t count = m_Count.load(std::memory_order_acquire);
        for (uint32_t i = 0; i < count; ++i)
            if (m_Callbacks[i].load(std::memory_order_relaxed) == callback)
                return true;
        return false;
    }

    uint32_t GetCount() const { return m_Count.load(std::memory_order_acquire); }
    Callback Get(uint32_t index) const
    {
        VEXEL_ASSERT(index < kMaxCallback);
        return m_Callbacks[index].load(std::memory_order_relaxed);
    }

private:
    static_assert(sizeof(std::atomic<Callback>) == sizeof(Callback), "callback slots are plain pointers");
    std::atomic<Callback> m_Callbacks[kMaxCallback];
    std::atomic<uint32_t> m_Count;
};
