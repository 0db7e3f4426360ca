// A fixed-capacity work-stealing deque of node pointers: one owning thread pushes and pops at the
// bottom (newest first) with plain stores, and any thread steals from the top (oldest first)
// with one compare-and-swap. The owner's pop is a store-load ordered exchange, and races with
// thieves only over the last element. A full deque refuses a push; the caller keeps the node
// elsewhere.
#pragma once
#include <atomic>
#include <cstdint>

template<class Node, uint32_t Capacity>
class WorkStealingDeque
{
    static_assert((Capacity & (Capacity - 1)) == 0, "the capacity is a power of two");

public:
    WorkStealingDeque()
    {
        for (std::atomic<Node*>& slot : m_Slots)
            slot.store(nullptr, std::memory_order_relaxed);
    }
    WorkStealingDeque(const WorkStealingDeque&) = delete;
    WorkStealingDeque& operator=(const WorkStealingDeque&) = delete;

    // Owner only; false (nothing changed) when full.
    bool Push(Node* node)
    {
        const int64_t bottom = m_Bottom.load(std::memory_order_relaxed);
        const int64_t top = m_Top.load(std::memory_order_acquire);
        if (bottom - top >= int64_t(Capacity))
            return false;
        m_Slots[bottom & (Capacity - 1)].store(node, std::memory_order_relaxed);
        m_Bottom.store(bottom + 1, std::memory_order_release);
        return true;
    }

    // Owner only: the newest node, or null when empty.
    Node* Pop()
    {
        const int64_t bottom = m_Bottom.load(std::memory_order_relaxed) - 1;
        // Published before the top is read, so that a thief and the owner cannot both take the
        // last node.
        m_Bottom.exchange(bottom, std::memory_order_seq_cst);
        int64_t top = m_Top.load(std::memory_order_seq_cst);
        if (top > bottom)
        {
            m_Bottom.store(bottom + 1, std::memory_order_relaxed);
            return nullptr;
        }
        Node* node = m_Slots[bottom & (Capacity - 1)].load(std::memory_order_relaxed);
        if (top == bottom)
        {
            // The last node: whoever moves the top first has it.
            if (!m_Top.compare_exchange_strong(top, top + 1, std::memory_order_seq_cst, std::memory_order_relaxed))
                node = nullptr;
            m_Bottom.store(bottom + 1, std::memory_order_relaxed);
        }
        return node;
    }

    // Any thread: the oldest node, or null when empty or when another thread took it first.
    Node* Steal()
    {
        int64_t top = m_Top.load(std::memory_order_seq_cst);
        const int64_t bottom = m_Bottom.load(std::memory_order_seq_cst);
        if (top >= bottom)
            return nullptr;
        Node* node = m_Slots[top & (Capacity - 1)].load(std::memory_order_acquire);
        if (!m_Top.compare_exchange_strong(top, top + 1, std::memory_order_seq_cst, std::memory_order_relaxed))
            return nullptr;
        return node;
    }

    // Owner only: how many nodes it holds, or more (thieves may have taken some meanwhile).
    int64_t OwnerSize() const { return m_Bottom.load(std::memory_order_relaxed) - m_Top.load(std::memory_order_relaxed); }

    // One unordered look; a hint for thieves.
    bool LooksEmpty() const { return m_Top.load(std::memory_order_relaxed) >= m_Bottom.load(std::memory_order_relaxed); }

private:
    alignas(64) std::atomic<int64_t> m_Top{0};
    alignas(64) std::atomic<int64_t> m_Bottom{0};
    alignas(64) std::atomic<Node*> m_Slots[Capacity];
};
