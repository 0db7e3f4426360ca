// Single-producer, single-consumer queue of fixed-size records in a chain of blocks: the loading
// thread appends while the main thread consumes, without a lock. A block, once full, is never
// written again, so the consumer frees it as soon as it has drained it and a next block exists.
#pragma once
#include <atomic>
#include <cstddef>
#include <new>
#include "Runtime/Foundation/Memory/MemoryManager.h"

template<class T>
class IntegrationQueue
{
public:
    explicit IntegrationQueue(size_t firstBlockBytes) : m_FirstCapacity(firstBlockBytes / sizeof(T) > 0 ? firstBlockBytes / sizeof(T) : 1) {}
    ~IntegrationQueue() { FreeBlocks(); }
    IntegrationQueue(const IntegrationQueue&) = delete;
    IntegrationQueue& operator=(const IntegrationQueue&) = delete;

    // Producer side.
    void Push(const T& value)
    {
        Block* tail = m_Tail;
        if (tail == nullptr)
        {
            tail = NewBlock(m_FirstCapacity);
            m_Tail = tail;
            m_Head.store(tail, std::memory_order_release);
        }
        size_t write = tail->write.load(std::memory_order_relaxed);
        if (write == tail->capacity)
        {
            Block* next = NewBlock(m_TotalCapacity);
            tail->next.store(next, std::memory_order_release);
            m_Tail = tail = next;
            write = 0;
        }
        tail->Items()[write] = value;
        tail->write.store(write + 1, std::memory_order_release);
    }

    // Consumer side: the next record without removing it; false when nothing is ready.
    bool Peek(T& out)
    {
        Block* head = ReadyHead();
        if (head == nullptr)
            return false;
        out = head->Items()[head->read];
        return true;
    }
    void Pop()
    {
        Block* head = ReadyHead();
        if (head != nullptr)
            ++head->read;
    }
    bool IsEmpty() { return ReadyHead() == nullptr; }

    // Only when neither side is active any more.
    void FreeBlocks()
    {
        Block* block = m_Head.load(std::memory_order_acquire);
        while (block != nullptr)
        {
            Block* next = block->next.load(std::memory_order_acquire);
            FreeWithLabel(block, kMemSerialization);
            block = next;
        }
        m_Head.store(nullptr, std::memory_order_release);
        m_Tail = nullptr;
        m_TotalCapacity = 0;
    }

private:
    struct Block
    {
        std::atomic<size_t> write{0};
        size_t read = 0;
        size_t capacity = 0;
        std::atomic<Block*> next{nullptr};
        T* Items() { return reinterpret_cast<T*>(this + 1); }
    };

    Block* NewBlock(size_t capacity)
    {
        if (capacity == 0)
            capacity = m_FirstCapacity;
        void* memory = NewWithLabel(sizeof(Block) + capacity * sizeof(T), kMemSerialization, alignof(Block) > alignof(T) ? alignof(Block) : alignof(T), __FILE__, __LINE__);
        Block* block = new (memory) Block();
        block->capacity = capacity;
        m_TotalCapacity += capacity;
        return block;
    }

    // The block holding the next ready record, freeing drained blocks on the way.
    Block* ReadyHead()
    {
        Block* head = m_Head.load(std::memory_order_acquire);
        while (head != nullptr)
        {
            if (head->read < head->write.load(std::memory_order_acquire))
                return head;
            Block* next = head->next.load(std::memory_order_acquire);
            if (head->read < head->capacity || next == nullptr)
                return nullptr;
            m_Head.store(next, std::memory_order_release);
            FreeWithLabel(head, kMemSerialization);
            head = next;
        }
        return nullptr;
    }

    size_t m_FirstCapacity;
    std::atomic<Block*> m_Head{nullptr};
    Block* m_Tail = nullptr;       // producer only
    size_t m_TotalCapacity = 0;    // producer only
};
