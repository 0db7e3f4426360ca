#include <gtest/gtest.h>
#include <atomic>
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Foundation/Threads/Thread.h"

namespace
{
    // Asks a question about the mutex on another thread and returns its answer.
    struct OtherThreadQuestion
    {
        Mutex* mutex;
        bool (*ask)(Mutex&);
        std::atomic<bool> answer{false};
    };

    void* AnswerOnThisThread(void* data)
    {
        OtherThreadQuestion* question = static_cast<OtherThreadQuestion*>(data);
        question->answer.store(question->ask(*question->mutex));
        return nullptr;
    }

    bool AskOtherThread(Mutex& mutex, bool (*ask)(Mutex&))
    {
        OtherThreadQuestion question;
        question.mutex = &mutex;
        question.ask = ask;
        Thread thread;
        thread.Run(&AnswerOnThisThread, &question);
        thread.WaitForExit();
        return question.answer.load();
    }

    bool OtherThreadCanTake(Mutex& mutex)
    {
        return AskOtherThread(mutex, [](Mutex& m) {
            const bool taken = m.TryLock();
            if (taken)
                m.Unlock();
            return taken;
        });
    }

    bool OtherThreadSeesItselfAsOwner(Mutex& mutex)
    {
        return AskOtherThread(mutex, [](Mutex& m) { return m.IsLockedByCurrentThread(); });
    }

    struct Counter
    {
        Mutex mutex;
        int value = 0;
    };

    void* IncrementMany(void* data)
    {
        Counter* counter = static_cast<Counter*>(data);
        for (int i = 0; i < 10000; ++i)
        {
            Mutex::AutoLock lock(counter->mutex);
            Mutex::AutoLock again(counter->mutex); // recursive
            ++counter->value;
        }
        return nullptr;
    }
}

TEST(Mutex, KnowsWhetherTheCallingThreadHoldsIt)
{
    Mutex mutex;
    EXPECT_FALSE(mutex.IsLockedByCurrentThread());
    mutex.Lock();
    ASSERT_TRUE(mutex.TryLock());
    EXPECT_TRUE(mutex.IsLockedByCurrentThread());
    EXPECT_FALSE(OtherThreadSeesItselfAsOwner(mutex));
    mutex.Unlock();
    EXPECT_TRUE(mutex.IsLockedByCurrentThread()) << "still held once";
    mutex.Unlock();
    EXPECT_FALSE(mutex.IsLockedByCurrentThread());
    {
        Mutex::AutoLock lock(mutex);
        EXPECT_TRUE(mutex.IsLockedByCurrentThread());
    }
    EXPECT_FALSE(mutex.IsLockedByCurrentThread());
}

TEST(Mutex, LockedTwiceNeedsTwoUnlocksBeforeAnotherThreadCanTakeIt)
{
    Mutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    EXPECT_FALSE(OtherThreadCanTake(mutex));
    mutex.Unlock();
    EXPECT_FALSE(OtherThreadCanTake(mutex));
    mutex.Unlock();
    EXPECT_TRUE(OtherThreadCanTake(mutex));
}

TEST(Mutex, AutoLockSerialisesThreads)
{
    Counter counter;
    Thread a, b;
    a.Run(&IncrementMany, &counter);
    b.Run(&IncrementMany, &counter);
    a.WaitForExit();
    b.WaitForExit();
    EXPECT_EQ(counter.value, 20000);
    EXPECT_TRUE(OtherThreadCanTake(counter.mutex));
}
