#include "Runtime/Serialization/WWW/UploadHandler.h"
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"

void UploadHandler::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

UploadHandlerRaw::UploadHandlerRaw(const void* body, uint64_t length)
{
    if (body != nullptr && length != 0)
    {
        m_Data = static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemWebRequest, size_t(length), 16));
        if (m_Data != nullptr)
        {
            std::memcpy(m_Data, body, size_t(length));
            m_Length = length;
        }
    }
}

UploadHandlerRaw::~UploadHandlerRaw()
{
    if (m_Data != nullptr)
        VEXEL_FREE(kMemWebRequest, m_Data);
}

int64_t UploadHandlerRaw::Read(void* destination, size_t size, size_t count)
{
    if (m_Data == nullptr || m_Length == 0)
        return -1;
    if (m_Position >= m_Length)
        return 0;
    uint64_t wanted = uint64_t(size) * uint64_t(count);
    const uint64_t left = m_Length - m_Position;
    if (wanted > left)
        wanted = left;
    std::memcpy(destination, m_Data + m_Position, size_t(wanted));
    m_Position += wanted;
    return int64_t(wanted);
}
