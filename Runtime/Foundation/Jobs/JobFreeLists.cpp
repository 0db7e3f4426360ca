#include "Runtime/Foundation/Jobs/JobFreeLists.h"
#include <new>
#include "Runtime/Foundation/Concurrency/LockFreeStack.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Threads/Mutex.h"

namespace
{
// Nodes moved between a thread's cache and the shared list at a time; a cache holds at most
// two batches.
const uint32_t kBatchSize = 64;

// On the shared list each entry heads a batch: its link word is the list's link, and the rest
// of the batch hangs from a word that only the batch's owner reads (the job node's function
// word, the holder's second payload word), linked on through the link words.
struct JobNodeKind
{
    static LockFreeNode* GetBatchRest(LockFreeNode* node) { return static_cast<LockFreeNode*>(reinterpret_cast<JobNode*>(node)->function); }
    static void SetBatchRest(LockFreeNode* node, LockFreeNode* rest) { reinterpret_cast<JobNode*>(node)->function = rest; }
    static void Free(LockFreeNode* node) { VEXEL_FREE(kMemThread, node); }
};

struct HolderKind
{
    static LockFreeNode* GetBatchRest(LockFreeNode* node) { return reinterpret_cast<LockFreeNode*>(LoadNodeWord(node, 1)); }
    static void SetBatchRest(LockFreeNode* node, LockFreeNode* rest) { StoreNodeWord(node, 1, reinterpret_cast<uintptr_t>(rest)); }
    static void Free(LockFreeNode* node)
    {
        JobGroup* group = GetHolderGroup(reinterpret_cast<JobGroupHolder*>(node));
        group->~JobGroup();
        VEXEL_FREE(kMemThread, group);
        VEXEL_FREE(kMemThread, node);
    }
};

// Never destroyed: workers still running while the process exits take it after static
// destructors have begun.
Mutex& FreeListMutex()
{
    alignas(Mutex) static unsigned char storage[sizeof(Mutex)];
    static Mutex* mutex = new (storage) Mutex;
    return *mutex;
}
int32_t g_FreeListUsers = 0;
LockFreeStack* g_JobFreeList = nullptr;
LockFreeStack* g_HolderFreeList = nullptr;

template<class Kind>
void FreeChain(LockFreeNode* node)
{
    while (node != nullptr)
    {
        LockFreeNode* next = LoadNodeLink(node);
        Kind::Free(node);
        node = next;
    }
}

// Frees every batch on a shared list.
template<class Kind>
void FreeBatches(LockFreeStack* list)
{
    for (LockFreeNode* head = list->PopAll(); head != nullptr;)
    {
        LockFreeNode* next = LoadNodeLink(head);
        FreeChain<Kind>(Kind::GetBatchRest(head));
        Kind::Free(head);
        head = next;
    }
}

template<class Kind>
struct ThreadCache
{
    LockFreeNode* first = nullptr;
    uint32_t count = 0;

    LockFreeNode* Take(LockFreeStack* shared)
    {
        if (first == nullptr)
        {
            LockFreeNode* head = shared->Pop();
            if (head == nullptr)
                return nullptr;
            StoreNodeLink(head, Kind::GetBatchRest(head));
            first = head;
            count = kBatchSize;
        }
        LockFreeNode* node = first;
        first = LoadNodeLink(node);
        if (count > 0)
            --count;
        return node;
    }

    void Give(LockFreeNode* node, LockFreeStack* shared)
    {
        StoreNodeLink(node, first);
        first = node;
        if (++count > 2 * kBatchSize)
            MoveBatch(shared);
    }

    // Hands the first kBatchSize nodes (or all, when fewer) to the shared list.
    void MoveBatch(LockFreeStack* shared)
    {
        LockFreeNode* head = first;
        LockFreeNode* last = head;
        uint32_t taken = 1;
        while (taken < kBatchSize && LoadNodeLink(last) != nullptr)
        {
            last = LoadNodeLink(last);
            ++taken;
        }
        first = LoadNodeLink(last);
        count = count > taken ? count - taken : 0;
        Kind::SetBatchRest(head, head != last ? LoadNodeLink(head) : nullptr);
        StoreNodeLink(last, nullptr);
        shared->Push(head);
    }

    // Called with the free-list mutex held: to the shared list while one exists, else freed.
    void Flush(LockFreeStack* shared)
    {
        if (shared == nullptr)
        {
            FreeChain<Kind>(first);
            first = nullptr;
            count = 0;
            return;
        }
        while (first != nullptr)
            MoveBatch(shared);
        count = 0;
    }
};

struct ThreadCaches
{
    ThreadCache<JobNodeKind> jobs;
    ThreadCache<HolderKind> holders;

    void Flush()
    {
        jobs.Flush(g_JobFreeList);
        holders.Flush(g_HolderFreeList);
    }
    ~ThreadCaches()
    {
        Mutex::AutoLock lock(FreeListMutex());
        Flush();
    }
};
thread_local ThreadCaches t_Caches;
}

void AcquireJobFreeLists()
{
    Mutex::AutoLock lock(FreeListMutex());
    if (g_FreeListUsers++ == 0)
    {
        g_JobFreeList = CreateLockFreeStack();
        g_HolderFreeList = CreateLockFreeStack();
    }
}

void ReleaseJobFreeLists()
{
    Mutex::AutoLock lock(FreeListMutex());
    if (--g_FreeListUsers != 0)
        return;
    t_Caches.Flush();
    FreeBatches<JobNodeKind>(g_JobFreeList);
    FreeBatches<HolderKind>(g_HolderFreeList);
    DestroyLockFreeStack(g_JobFreeList);
    DestroyLockFreeStack(g_HolderFreeList);
    g_JobFreeList = nullptr;
    g_HolderFreeList = nullptr;
}

JobNode* TakeFreeJobNode()
{
    return reinterpret_cast<JobNode*>(t_Caches.jobs.Take(g_JobFreeList));
}

void GiveFreeJobNode(JobNode* node)
{
    t_Caches.jobs.Give(&node->link, g_JobFreeList);
}

JobGroupHolder* TakeFreeGroupHolder()
{
    return reinterpret_cast<JobGroupHolder*>(t_Caches.holders.Take(g_HolderFreeList));
}

void GiveFreeGroupHolder(JobGroupHolder* holder)
{
    t_Caches.holders.Give(&holder->link, g_HolderFreeList);
}
