// Node of an intrusive circular doubly linked list: the node lives inside its owner, and a list
// is a head node whose next and previous point at itself when empty. An unlinked node has null links.
#pragma once

template<class T>
struct ListNode
{
    ListNode* previous = nullptr;
    ListNode* next = nullptr;
    T* owner = nullptr;

    bool IsLinked() const { return next != nullptr; }

    void Unlink()
    {
        if (next == nullptr)
            return;
        previous->next = next;
        next->previous = previous;
        previous = nullptr;
        next = nullptr;
    }

    void InsertBefore(ListNode& position)
    {
        Unlink();
        previous = position.previous;
        next = &position;
        position.previous->next = this;
        position.previous = this;
    }
};
