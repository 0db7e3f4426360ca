#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Concurrency/AtomicTaggedPointer.h"
#include "Runtime/Foundation/Concurrency/LockFreeQueue.h"
#include "Runtime/Foundation/Concurrency/LockFreeStack.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
struct CountedNode
{
    LockFreeNode link;
    int id = 0;
    int uses = 0;  // only touched by the thread that holds the node
};

CountedNode* AsCounted(LockFreeNode* node) { return reinterpret_cast<CountedNode*>(node); }

struct StackDeleter { void operator()(LockFreeStack* s) const { DestroyLockFreeStack(s); } };
struct QueueDeleter { void operator()(LockFreeQueue* q) const { DestroyLockFreeQueue(q); } };

LockFreeQueueNode* MakeQueueNode(uintptr_t a, uintptr_t b = 0, uintptr_t c = 0)
{
    // From the memory manager like the queue's own dummy, so any returned node frees alike.
    void* block = AllocateWithLabel(sizeof(LockFreeQueueNode), 16, kMemThread, kAllocateOptionNone, __FILE__, __LINE__);
    LockFreeQueueNode* node = new (block) LockFreeQueueNode();
    StoreNodeWord(&node->link, 0, a);
    StoreNodeWord(&node->link, 1, b);
    StoreNodeWord(&node->link, 2, c);
    return node;
}
}

TEST(LockFreeStack, EmptyPopsLeaveTheTag)
{
    std::unique_ptr<LockFreeStack, StackDeleter> stack(CreateLockFreeStack());
    ASSERT_NE(stack, nullptr);
    EXPECT_TRUE(stack->IsEmpty());
    const uint64_t tag = stack->GetTag();
    EXPECT_EQ(stack->Pop(), nullptr);
    EXPECT_EQ(stack->PopAll(), nullptr);
    EXPECT_EQ(stack->GetTag(), tag);
}

TEST(LockFreeStack, LifoOrderAndPopAllChain)
{
    std::unique_ptr<LockFreeStack, StackDeleter> stack(CreateLockFreeStack());
    CountedNode a, b, c;
    stack->Push(&a.link);
    stack->Push(&b.link);
    EXPECT_FALSE(stack->IsEmpty());
    LockFreeNode* chain = stack->PopAll();
    ASSERT_EQ(chain, &b.link);
    EXPECT_EQ(LoadNodeLink(chain), &a.link);
    EXPECT_EQ(LoadNodeLink(&a.link), nullptr);
    EXPECT_TRUE(stack->IsEmpty());

    // PushAll puts a linked chain on in one step, in front of what is there.
    stack->Push(&c.link);
    StoreNodeLink(&a.link, &b.link);
    stack->PushAll(&a.link, &b.link);
    EXPECT_EQ(stack->Pop(), &a.link);
    EXPECT_EQ(stack->Pop(), &b.link);
    EXPECT_EQ(stack->Pop(), &c.link);
    EXPECT_EQ(stack->Pop(), nullptr);
}

TEST(LockFreeStack, PopAndPushBackMovesTheTag)
{
    // A thread that read {A, t} before A and B were popped and A pushed back must fail its
    // swap: the top is A again but the tag is t + 3.
    std::unique_ptr<LockFreeStack, StackDeleter> stack(CreateLockFreeStack());
    CountedNode a, b;
    stack->Push(&b.link);
    stack->Push(&a.link);
    const uint64_t t = stack->GetTag();
    ASSERT_EQ(stack->Pop(), &a.link);
    ASSERT_EQ(stack->Pop(), &b.link);
    stack->Push(&a.link);
    EXPECT_EQ(stack->GetTag(), t + 3);
    EXPECT_EQ(stack->Pop(), &a.link);
}

TEST(LockFreeStack, StressKeepsEveryNodeExclusive)
{
    // Threads pop a node, use it alone, and push it back; a node held by two threads at once
    // would lose counts (and is a data race for the thread sanitizer).
    constexpr int kNodes = 16, kThreads = 6, kRounds = 20000;
    std::unique_ptr<LockFreeStack, StackDeleter> stack(CreateLockFreeStack());
    std::vector<CountedNode> nodes(kNodes);
    for (CountedNode& node : nodes)
        stack->Push(&node.link);

    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            int rounds = 0;
            while (rounds < kRounds)
            {
                LockFreeNode* node = stack->Pop();
                if (node == nullptr)
                    continue;
                AsCounted(node)->uses++;
                stack->Push(node);
                ++rounds;
            }
            done.fetch_add(rounds, std::memory_order_relaxed);
        });
    for (std::thread& thread : threads)
        thread.join();

    int total = 0, found = 0;
    for (LockFreeNode* node = stack->PopAll(); node != nullptr; node = LoadNodeLink(node))
        ++found;
    for (const CountedNode& node : nodes)
        total += node.uses;
    EXPECT_EQ(found, kNodes);
    EXPECT_EQ(total, kThreads * kRounds);
    EXPECT_EQ(done.load(), kThreads * kRounds);
}

TEST(LockFreeStack, ProducersAndConsumersHandOverEachNodeOnce)
{
    constexpr int kProducers = 3, kConsumers = 3, kPerProducer = 5000;
    std::unique_ptr<LockFreeStack, StackDeleter> stack(CreateLockFreeStack());
    std::vector<CountedNode> nodes(kProducers * kPerProducer);
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i].id = int(i);

    std::atomic<int> consumed{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p)
        threads.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i)
                stack->Push(&nodes[p * kPerProducer + i].link);
        });
    for (int c = 0; c < kConsumers; ++c)
        threads.emplace_back([&] {
            while (consumed.load(std::memory_order_relaxed) < kProducers * kPerProducer)
            {
                LockFreeNode* node = stack->Pop();
                if (node == nullptr)
                    continue;
                AsCounted(node)->uses++;
                consumed.fetch_add(1, std::memory_order_relaxed);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const CountedNode& node : nodes)
        ASSERT_EQ(node.uses, 1) << node.id;
    EXPECT_TRUE(stack->IsEmpty());
}

TEST(LockFreeQueue, DequeueReturnsFormerDummyWithPayload)
{
    LockFreeQueue* queue = CreateLockFreeQueue();
    ASSERT_NE(queue, nullptr);
    EXPECT_TRUE(queue->IsEmpty());
    EXPECT_EQ(queue->Dequeue(), nullptr);

    LockFreeQueueNode* dummy = queue->GetTailNode();
    LockFreeQueueNode* x = MakeQueueNode(1, 11, 111);
    LockFreeQueueNode* y = MakeQueueNode(2, 22, 222);
    queue->Enqueue(x);
    queue->Enqueue(y);
    EXPECT_FALSE(queue->IsEmpty());

    LockFreeQueueNode* first = queue->Dequeue();
    EXPECT_EQ(first, dummy);
    EXPECT_EQ(LoadNodeWord(&first->link, 0), 1u);
    EXPECT_EQ(LoadNodeWord(&first->link, 1), 11u);
    EXPECT_EQ(LoadNodeWord(&first->link, 2), 111u);
    LockFreeQueueNode* second = queue->Dequeue();
    EXPECT_EQ(second, x);
    EXPECT_EQ(LoadNodeWord(&second->link, 0), 2u);
    EXPECT_EQ(queue->Dequeue(), nullptr);
    EXPECT_TRUE(queue->IsEmpty());

    // y is the dummy now and is freed with the queue; the other two are ours.
    EXPECT_EQ(queue->GetTailNode(), y);
    FreeWithLabel(first, kMemThread);
    FreeWithLabel(second, kMemThread);
    DestroyLockFreeQueue(queue);
}

TEST(LockFreeQueue, EnqueueAllKeepsChainOrder)
{
    LockFreeQueue* queue = CreateLockFreeQueue();
    LockFreeQueueNode* a = MakeQueueNode(1);
    LockFreeQueueNode* b = MakeQueueNode(2);
    LockFreeQueueNode* c = MakeQueueNode(3);
    queue->Enqueue(a);
    StoreNodeLink(&b->link, &c->link);
    queue->EnqueueAll(b, c);
    std::vector<uintptr_t> order;
    std::vector<LockFreeQueueNode*> returned;
    while (LockFreeQueueNode* node = queue->Dequeue())
    {
        order.push_back(LoadNodeWord(&node->link, 0));
        returned.push_back(node);
    }
    EXPECT_EQ(order, (std::vector<uintptr_t>{1, 2, 3}));
    EXPECT_EQ(queue->GetTailNode(), c);
    for (LockFreeQueueNode* node : returned)
        FreeWithLabel(node, kMemThread);
    DestroyLockFreeQueue(queue);
}

TEST(LockFreeQueue, StressPreservesCountsAndPerProducerOrder)
{
    constexpr int kProducers = 3, kConsumers = 3, kPerProducer = 5000;
    LockFreeQueue* queue = CreateLockFreeQueue();
    std::vector<LockFreeQueueNode*> nodes;
    for (int p = 0; p < kProducers; ++p)
        for (int i = 0; i < kPerProducer; ++i)
            nodes.push_back(MakeQueueNode(uintptr_t(p), uintptr_t(i), 0xC0FFEE));

    std::atomic<int> consumed{0};
    std::vector<std::vector<std::pair<int, int>>> seen(kConsumers);
    std::vector<std::vector<LockFreeQueueNode*>> returned(kConsumers);
    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p)
        threads.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i)
                queue->Enqueue(nodes[p * kPerProducer + i]);
        });
    for (int c = 0; c < kConsumers; ++c)
        threads.emplace_back([&, c] {
            while (consumed.load(std::memory_order_relaxed) < kProducers * kPerProducer)
            {
                LockFreeQueueNode* node = queue->Dequeue();
                if (node == nullptr)
                    continue;
                EXPECT_EQ(LoadNodeWord(&node->link, 2), 0xC0FFEEu);
                seen[c].emplace_back(int(LoadNodeWord(&node->link, 0)), int(LoadNodeWord(&node->link, 1)));
                returned[c].push_back(node);
                consumed.fetch_add(1, std::memory_order_relaxed);
            }
        });
    for (std::thread& thread : threads)
        thread.join();

    std::vector<std::vector<int>> received(kProducers);
    for (int c = 0; c < kConsumers; ++c)
    {
        // Each consumer sees every producer's elements in the order they were enqueued.
        std::vector<int> last(kProducers, -1);
        for (auto [p, i] : seen[c])
        {
            EXPECT_GT(i, last[p]);
            last[p] = i;
            received[p].push_back(i);
        }
    }
    for (int p = 0; p < kProducers; ++p)
    {
        std::sort(received[p].begin(), received[p].end());
        ASSERT_EQ(int(received[p].size()), kPerProducer);
        for (int i = 0; i < kPerProducer; ++i)
            ASSERT_EQ(received[p][i], i);
    }
    EXPECT_TRUE(queue->IsEmpty());

    // Every node but the final dummy came back once.
    std::vector<LockFreeQueueNode*> all;
    for (auto& list : returned)
        all.insert(all.end(), list.begin(), list.end());
    LockFreeQueueNode* tail = queue->GetTailNode();
    EXPECT_EQ(int(all.size()), kProducers * kPerProducer);
    std::vector<LockFreeQueueNode*> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(std::find(all.begin(), all.end(), tail), all.end());
    for (LockFreeQueueNode* node : all)
        FreeWithLabel(node, kMemThread);
    DestroyLockFreeQueue(queue);
}

TEST(AtomicTaggedPointer, TakeIfUnchangedNeedsTheCurrentPair)
{
    AtomicTaggedPointer cell;
    cell.Clear();
    CountedNode a;
    cell.Store(&a, 6);
    EXPECT_EQ(cell.TakeIfUnchanged(&a, 4), nullptr);
    EXPECT_EQ(cell.GetPointer(), &a);
    EXPECT_EQ(cell.GetTag(), 6u);

    EXPECT_EQ(cell.TakeIfUnchanged(&a, 6), &a);
    uint64_t tag = 0;
    EXPECT_EQ(cell.LoadAcquire(tag), nullptr);
    EXPECT_EQ(tag, 7u);

    cell.Store(&a, 7);
    EXPECT_EQ(cell.Exchange(8), &a);
    EXPECT_EQ(cell.GetPointer(), nullptr);
    EXPECT_EQ(cell.GetTag(), 8u);
}

TEST(AtomicTaggedPointer, PushChainIfTag)
{
    AtomicTaggedPointer cell;
    CountedNode existing, first, last;
    cell.Store(&existing, 5);
    StoreNodeLink(&first.link, &last.link);
    EXPECT_TRUE(cell.PushChainIfTag(&first.link, &last.link, 5));
    EXPECT_EQ(cell.GetPointer(), &first);
    EXPECT_EQ(cell.GetTag(), 5u);
    EXPECT_EQ(LoadNodeLink(&last.link), &existing.link);

    // The tag moved on: nothing is pushed and the chain's last link keeps its last value.
    CountedNode other;
    StoreNodeLink(&other.link, &existing.link);
    cell.Store(&first, 6);
    EXPECT_FALSE(cell.PushChainIfTag(&other.link, &other.link, 5));
    EXPECT_EQ(cell.GetPointer(), &first);
    EXPECT_EQ(LoadNodeLink(&other.link), &existing.link);
}
