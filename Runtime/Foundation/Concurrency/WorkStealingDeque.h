// A work-stealing deque of node pointers: one owning thread pushes and pops at the bottom (newest
// first) with plain stores, and any thread steals from the top (oldest first) with one
// compare-and-swap. The owner's pop is a store-load ordered exchange, and races with thieves only
// over the last element. The ring grows when full; rings it outgrew stay readable (a thief may
// still be reading one) until the deque is destroyed.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"

template<class Node>
class WorkStealingDeque
{
public:
    explicit WorkStealingDeque(uint32_t capacity = 1024) { m_Ring.store(NewRing(capacity, nullptr), std::memory_order_relaxed); }
    ~WorkStealingDeque()
    {
        for (Ring* ring = m_Ring.load(std::memory_order_relaxed); ring != nullptr;)
        {
            Ring* outgrown = ring->outgrown;
            VEXEL_FREE(kMemThread, ring);
            ring = outgrown;
        }
    }
    WorkStealingDeque(const WorkStealingDeque&) = delete;
    WorkStealingDeque& operator=(const WorkStealingDeque&) = delete;

    // Owner only; false (nothing changed) only when a larger ring cannot be had.
    bool Push(Node* node)
    {
        const int64_t bottom = m_Bottom.load(std::memory_order_relaxed);
        const int64_t top = m_Top.load(std::memory_order_acquire);
        Ring* ring = m_Ring.load(std::memory_order_relaxed);
        if (bottom - top >= int64_t(ring->mask) + 1)
        {
            ring = Grow(ring, top, bottom);
            if (ring == nullptr)
                return false;
        }
        ring->Slot(bottom).store(node, std::memory_order_relaxed);
        m_Bottom.store(bottom + 1, std::memory_order_release);
        return true;
    }

    // Owner only: the newest node, or null when empty.
    Node* Pop()
    {
        const int64_t bottom = m_Bottom.load(std::memory_order_relaxed) - 1;
        Ring* ring = m_Ring.load(std::memory_order_relaxed);
        // Published before the top is read, so that a thief and the owner cannot both take the
        // last node.
        m_Bottom.exchange(bottom, std::memory_order_seq_cst);
        int64_t top = m_Top.load(std::memory_order_seq_cst);
        if (top > bottom)
        {
            m_Bottom.store(bottom + 1, std::memory_order_relaxed);
            return nullptr;
        }
        Node* node = ring->Slot(bottom).load(std::memory_order_relaxed);
        if (top == bottom)
        {
            // The last node: whoever moves the top first has it.
            if (!m_Top.compare_exchange_strong(top, top + 1, std::memory_order_seq_cst, std::memory_order_relaxed))
                node = nullptr;
            m_Bottom.store(bottom + 1, std::memory_order_relaxed);
        }
        return node;
    }

    // Any thread: the oldest node, or null once the deque was seen empty. A thief that loses the
    // race for a node tries the next one, so that it never gives up on a deque that holds work.
    Node* Steal()
    {
        for (;;)
        {
            int64_t top = m_Top.load(std::memory_order_seq_cst);
            const int64_t bottom = m_Bottom.load(std::memory_order_seq_cst);
            if (top >= bottom)
                return nullptr;
            Ring* ring = m_Ring.load(std::memory_order_acquire);
            Node* node = ring->Slot(top).load(std::memory_order_acquire);
            if (m_Top.compare_exchange_strong(top, top + 1, std::memory_order_seq_cst, std::memory_order_relaxed))
                return node;
        }
    }

    // One unordered look; a hint for thieves.
    bool LooksEmpty() const { return m_Top.load(std::memory_order_relaxed) >= m_Bottom.load(std::memory_order_relaxed); }

private:
    // A ring's header; its capacity of slots follows it.
    struct Ring
    {
        Ring* outgrown;
        uint64_t mask;
        std::atomic<Node*>& Slot(int64_t index) { return reinterpret_cast<std::atomic<Node*>*>(this + 1)[uint64_t(index) & mask]; }
    };

    static Ring* NewRing(uint64_t capacity, Ring* outgrown)
    {
        void* memory = VEXEL_MALLOC_ALIGNED(kMemThread, sizeof(Ring) + sizeof(std::atomic<Node*>) * capacity, 64);
        if (memory == nullptr)
            return nullptr;
        Ring* ring = static_cast<Ring*>(memory);
        ring->outgrown = outgrown;
        ring->mask = capacity - 1;
        std::atomic<Node*>* slots = reinterpret_cast<std::atomic<Node*>*>(ring + 1);
        for (uint64_t i = 0; i < capacity; ++i)
            new (&slots[i]) std::atomic<Node*>(nullptr);
        return ring;
    }

    // Twice the room, with the nodes from top to bottom at the same positions.
    Ring* Grow(Ring* ring, int64_t top, int64_t bottom)
    {
        Ring* grown = NewRing((ring->mask + 1) * 2, ring);
        if (grown == nullptr)
            return nullptr;
        for (int64_t i = top; i < bottom; ++i)
            grown->Slot(i).store(ring->Slot(i).load(std::memory_order_relaxed), std::memory_order_relaxed);
        m_Ring.store(grown, std::memory_order_release);
        return grown;
    }

    alignas(64) std::atomic<int64_t> m_Top{0};
    alignas(64) std::atomic<int64_t> m_Bottom{0};
    std::atomic<Ring*> m_Ring{nullptr};
};
