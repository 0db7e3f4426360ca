// The counted block through which weak pointers reach an object that may go away: the owner
// clears the pointer when the object dies; holders test it and drop their reference with Release.
#pragma once
#include <atomic>
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"

class WeakPtrSharedData : public ThreadSharedObject
{
public:
    explicit WeakPtrSharedData(MemoryLabel label, void* object = nullptr) : ThreadSharedObject(label), m_Object(object) {}

    void* GetObject() const { return m_Object.load(std::memory_order_acquire); }
    void SetObject(void* object) { m_Object.store(object, std::memory_order_release); }

protected:
    ~WeakPtrSharedData() override {}

private:
    std::atomic<void*> m_Object;
};
