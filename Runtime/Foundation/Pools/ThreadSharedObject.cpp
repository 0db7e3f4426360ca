#include "Runtime/Foundation/Pools/ThreadSharedObject.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

void ThreadSharedObject::Release()
{
    // acq_rel: every thread's writes before its release happen before the destructor runs.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    MemoryLabel label = m_Label;
    this->~ThreadSharedObject();
    FreeWithLabel(this, label);
}
