#include <gtest/gtest.h>
#include <atomic>
#include <pthread.h>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/StackAllocator.h"
#include "Runtime/Foundation/Memory/TLSAllocator.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Foundation/Threads/Thread.h"

namespace
{
    struct TempProbe
    {
        std::atomic<bool> servedByOwnStack{false};
        std::atomic<bool> stringOnOwnStack{false};
    };

    bool OnThisThreadsStack(const void* block)
    {
        TLSAllocator<StackAllocator>* temp = GetMemoryManager().GetThreadTempAllocator();
        return temp != nullptr && temp->Contains(block);
    }

    void* AllocatesTemporaryMemory(void* data)
    {
        TempProbe* probe = static_cast<TempProbe*>(data);
        void* block = AllocateWithLabel(256, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        probe->servedByOwnStack.store(block != nullptr && OnThisThreadsStack(block));
        FreeWithLabel(block, kMemTempAlloc);
        TempString text(100, 't');
        probe->stringOnOwnStack.store(OnThisThreadsStack(text.data()));
        return nullptr;
    }

    void* PlainPthreadEntry(void* data) { return AllocatesTemporaryMemory(data); }
}

TEST(ThreadTempAlloc, EveryEngineThreadHasItsOwnTemporaryStack)
{
    for (int run = 0; run < 3; ++run)
    {
        TempProbe probe;
        Thread thread;
        thread.SetName("TempAllocProbe");
        thread.Run(&AllocatesTemporaryMemory, &probe);
        thread.WaitForExit();
        EXPECT_TRUE(probe.servedByOwnStack.load()) << run;
        EXPECT_TRUE(probe.stringOnOwnStack.load()) << run;
    }
}

TEST(ThreadTempAlloc, AThreadNotStartedThroughThreadMainHasNoStack)
{
    TempProbe probe;
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, nullptr, &PlainPthreadEntry, &probe), 0);
    pthread_join(thread, nullptr);
    EXPECT_FALSE(probe.servedByOwnStack.load());
}
