#include <gtest/gtest.h>
#include <atomic>
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Foundation/Threads/Thread.h"

namespace
{
    struct TryLockProbe
    {
        Mutex* mutex;
        std::atomic<bool> taken{false};
    };

    void* TryLockOnce(void* data)
    {
        TryLockProbe* probe = static_cast<TryLockProbe*>(data);
        bool taken = probe->mutex->TryLock();
        if (taken)
            probe->mutex->Unlock();
        probe->taken.store(taken);
        return nullptr;
    }

    bool OtherThreadCanTake(Mutex& mutex)
    {
        TryLockProbe probe;
        probe.mutex = &mutex;
        Thread thread;
        thread.Run(&TryLockOnce, &probe);
        thread.WaitForExit();
        return probe.taken.load();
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

namespace
{
    struct OwnerProbe
    {
        Mutex* mutex;
        std::atomic<bool> owner{true};
    };

    void* AskForOwner(void* data)
    {
        OwnerProbe* probe = static_cast<OwnerProbe*>(data);
        probe->owner.store(probe->mutex->IsLockedByCurrentThread());
        return nullptr;
    }

    bool OtherThreadSeesItselfAsOwner(Mutex& mutex)
    {
        OwnerProbe probe;
        probe.mutex = &mutex;
        Thread thread;
        thread.Run(&AskForOwner, &probe);
        thread.WaitForExit();
        return probe.owner.load();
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
