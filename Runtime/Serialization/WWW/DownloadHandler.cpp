#include "Runtime/Serialization/WWW/DownloadHandler.h"
#include <cstring>

namespace
{
const uint64_t kMaximumReservation = 256ull * 1024 * 1024;
}

DownloadHandlerBuffer::DownloadHandlerBuffer() : m_Data(kMemWebRequest) {}

void DownloadHandlerBuffer::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

size_t DownloadHandlerBuffer::Receive(const void* bytes, size_t length)
{
    if (length == 0)
        return 0;
    Mutex::AutoLock lock(m_Lock);
    const size_t at = m_Data.size();
    m_Data.resize_uninitialized(at + length, true);
    if (m_Data.size() != at + length)
        return 0;
    std::memcpy(m_Data.data() + at, bytes, length);
    m_Received.store(m_Data.size(), std::memory_order_release);
    return length;
}

void DownloadHandlerBuffer::Expect(uint64_t totalLength)
{
    if (totalLength <= m_Reserved.load(std::memory_order_acquire))
        return;
    Mutex::AutoLock lock(m_Lock);
    // The announced length is the server's word: memory beyond a bound is taken as data arrives.
    m_Data.reserve(size_t(totalLength < kMaximumReservation ? totalLength : kMaximumReservation));
    m_Reserved.store(totalLength, std::memory_order_release);
}

float DownloadHandlerBuffer::GetProgress()
{
    if (IsDone())
        return 1.0f;
    const uint64_t reserved = m_Reserved.load(std::memory_order_acquire);
    if (reserved == 0)
        return 0.5f;
    return float(double(GetReceivedLength()) / double(reserved));
}
