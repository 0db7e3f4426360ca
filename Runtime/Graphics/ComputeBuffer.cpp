#include "Runtime/Graphics/ComputeBuffer.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"

namespace
{
// The live list's head points at itself once initialised; a function-local static so that buffers
// made during static initialisation find it ready.
ListNode<ComputeBuffer>& LiveList()
{
    static ListNode<ComputeBuffer> head;
    if (head.next == nullptr)
        head.next = head.previous = &head;
    return head;
}
}

ComputeBuffer::ComputeBuffer(size_t count, size_t stride, uint32_t type)
    : m_Count(count), m_Stride(stride), m_Type(type), m_BufferID(0)
{
    m_ListNode.owner = this;
    // At the front of the list.
    m_ListNode.InsertBefore(*LiveList().next);
    if (GfxDevice* device = GetGfxDevice())
    {
        m_BufferID = device->CreateComputeBufferID();
        device->CreateComputeBuffer(m_BufferID, count, stride, type);
    }
}

ComputeBuffer::~ComputeBuffer()
{
    Release();
    m_ListNode.Unlink();
}

void ComputeBuffer::Release()
{
    if (m_BufferID == 0)
        return;
    if (GfxDevice* device = GetGfxDevice())
    {
        device->DestroyComputeBuffer(m_BufferID);
        device->FreeComputeBufferID(m_BufferID);
    }
    m_BufferID = 0;
}

void ComputeBuffer::SetData(const void* data, size_t size)
{
    if (data == nullptr || size == 0 || m_BufferID == 0)
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || m_Stride == 0)
        return;
    // count x stride can overflow for a script's shape; the smaller side decides then.
    size_t total = m_Count;
    if (m_Count != 0 && m_Stride > SIZE_MAX / m_Count)
        total = SIZE_MAX;
    else
        total = m_Count * m_Stride;
    size_t bytes = size < total ? size : total;
    bytes -= bytes % m_Stride;
    if (bytes != 0)
        device->SetComputeBufferData(m_BufferID, data, bytes);
}

void ComputeBuffer::CopyCount(ComputeBuffer* source, ComputeBuffer* destination, uint32_t destinationOffset)
{
    if (source == nullptr || destination == nullptr || source->m_BufferID == 0 || destination->m_BufferID == 0)
        return;
    if ((source->m_Type & (kTypeAppend | kTypeCounter)) == 0)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->CopyComputeBufferCount(source->m_BufferID, destination->m_BufferID, destinationOffset);
}

size_t ComputeBuffer::GetLiveCount()
{
    size_t count = 0;
    ListNode<ComputeBuffer>& head = LiveList();
    for (ListNode<ComputeBuffer>* node = head.next; node != &head; node = node->next)
        ++count;
    return count;
}
