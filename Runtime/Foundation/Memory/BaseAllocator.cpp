#include "Runtime/Foundation/Memory/BaseAllocator.h"

BaseAllocator::BaseAllocator(const char* name) : m_Name(name) {}

BaseAllocator::~BaseAllocator() {}

bool BaseAllocator::TryDeallocate(void* ptr)
{
    if (!Contains(ptr))
        return false;
    Deallocate(ptr);
    return true;
}
