// One queued event of a cloud service: its JSON text, its group key and its flags, shared by
// reference count between the event handler's block and the queue that made it.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Foundation/Strings/EngineString.h"

namespace VexelEngine
{
namespace CloudWebService
{
    class SessionEventHandler;

    enum CloudEventFlags : uint32_t
    {
        kCloudEventCloseBlock = 1,
        kCloudEventSaveBlock = 2
    };

    class CloudEvent
    {
    public:
        // Reference count 1, under the cloud services' memory label.
        static CloudEvent* Create(const EngineString& text, const EngineString& group, uint32_t flags);

        void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
        // Frees the event when the last reference goes.
        void Release();
        int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

        EngineString text;
        EngineString group;
        uint32_t flags = 0;
        SessionEventHandler* owner = nullptr;

    private:
        std::atomic<int32_t> m_RefCount{1};
    };
}
}
