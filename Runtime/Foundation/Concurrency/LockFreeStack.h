// LockFreeStack: an intrusive LIFO of nodes for any number of pushing and popping threads.
// A tag that grows with every change of the top defeats the ABA problem. Nodes belong to the
// caller and must stay readable memory while any thread may still pop from the stack.
#pragma once
#include "Runtime/Foundation/Concurrency/AtomicTaggedPointer.h"

class LockFreeStack
{
public:
    LockFreeStack() = default;
    LockFreeStack(const LockFreeStack&) = delete;
    LockFreeStack& operator=(const LockFreeStack&) = delete;

    void Push(LockFreeNode* node) { PushAll(node, node); }
    // Pushes a chain already linked from first to last in one step.
    void PushAll(LockFreeNode* first, LockFreeNode* last);
    LockFreeNode* Pop();
    // Takes the whole chain (null-terminated), or null when empty.
    LockFreeNode* PopAll();
    bool IsEmpty();

    // The tag, for tests and diagnostics.
    uint64_t GetTag() { return AtomicLoad128(&m_Top).hi; }

private:
    volatile AtomicWord128 m_Top = {0, 0};
};

// Allocated with alignment 16 under label Thread; destroying leaves the nodes untouched.
LockFreeStack* CreateLockFreeStack();
void DestroyLockFreeStack(LockFreeStack* stack);
