#include "Runtime/Graphics/RenderingCommandBuffer.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

RenderingCommandBuffer::RenderingCommandBuffer(const char* name) : ThreadSharedObject(kMemRenderer), m_Name(name != nullptr ? name : "")
{
}

RenderingCommandBuffer::RenderingCommandBuffer(const RenderingCommandBuffer& other)
    : ThreadSharedObject(kMemRenderer), m_Stream(other.m_Stream), m_Temporaries(other.m_Temporaries), m_Name(other.m_Name)
{
    m_Stream.reserve(other.m_Stream.capacity());
}

CommandBufferEventLists::CommandBufferEventLists(const CommandBufferEventLists& other) : CommandBufferEventLists(other.m_Count)
{
    for (int32_t i = 0; i < m_Count; ++i)
        for (RenderingCommandBuffer* buffer : other.m_Lists[i])
            m_Lists[i].push_back(VEXEL_NEW(RenderingCommandBuffer, kMemRenderer, *buffer));
}
