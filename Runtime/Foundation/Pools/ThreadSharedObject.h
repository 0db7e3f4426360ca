// Base of engine objects shared between threads: reference counted, freed under its memory label
// by whichever thread drops the last reference.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Foundation/Memory/MemoryLabels.h"

class ThreadSharedObject
{
public:
    // The object must live in memory from the memory manager under this label (VEXEL_NEW).
    explicit ThreadSharedObject(MemoryLabel label) : m_RefCount(1), m_Label(label) {}
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; the last one destroys the object and frees it under its label.
    void Release();

    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }
    MemoryLabel GetMemoryLabel() const { return m_Label; }

protected:
    virtual ~ThreadSharedObject() {}

private:
    std::atomic<int32_t> m_RefCount;
    MemoryLabel m_Label;
};
