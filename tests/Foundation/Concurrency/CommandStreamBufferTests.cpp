#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>
#include "Runtime/Foundation/Concurrency/CommandStreamBuffer.h"
#include "Runtime/Foundation/Threads/Semaphore.h"

namespace
{
Semaphore* g_WriterBlocked = nullptr;
void SignalWhenWriterSleeps(bool beforeSleep)
{
    if (beforeSleep)
        g_WriterBlocked->Signal();
}
}

TEST(CommandStreamBuffer, DefaultStreamReleasesNothing)
{
    CommandStreamBuffer stream;
    EXPECT_EQ(stream.GetMode(), CommandStreamBuffer::kModeReadOnly);
    EXPECT_EQ(stream.GetBuffer(), nullptr);
    EXPECT_EQ(stream.GetCurrentSize(), 0u);
    stream.Release();
    EXPECT_EQ(stream.GetBuffer(), nullptr);
}

TEST(CommandStreamBuffer, FullRingMakesTheWriterWait)
{
    Semaphore blocked;
    g_WriterBlocked = &blocked;
    CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, 16);
    stream.SetSpinCount(0);
    stream.SetWriterWaitCallback(SignalWhenWriterSleeps);

    std::atomic<int> written{0};
    std::thread writer([&] {
        for (uint32_t i = 1; i <= 5; ++i)
        {
            stream.WriteValue<uint32_t>(i);
            written.store(int(i), std::memory_order_release);
            stream.SubmitWrites();
        }
    });
    blocked.WaitForSignal();  // the writer is about to sleep: the fifth item has no room
    EXPECT_EQ(written.load(std::memory_order_acquire), 4);
    for (uint32_t i = 1; i <= 4; ++i)
        EXPECT_EQ(stream.ReadValue<uint32_t>(), i);
    stream.ReleaseReads();
    writer.join();
    EXPECT_EQ(stream.ReadValue<uint32_t>(), 5u);
    stream.ReleaseReads();
    g_WriterBlocked = nullptr;
}

TEST(CommandStreamBuffer, ItemThatDoesNotFitStartsTheNextPass)
{
    CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, 16);
    uint8_t* base = static_cast<uint8_t*>(stream.GetBuffer());
    for (uint32_t i = 0; i < 3; ++i)
        stream.WriteValue<uint32_t>(i);
    stream.SubmitWrites();
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(stream.ReadValue<uint32_t>(), i);
    stream.ReleaseReads();

    void* item = stream.GetWriteDataPointer(8, 8);
    EXPECT_EQ(item, base);
    const uint64_t value = 0x1122334455667788ull;
    memcpy(item, &value, 8);
    stream.SubmitWrites();
    const void* read = stream.GetReadDataPointer(8, 8);
    EXPECT_EQ(read, base);
    uint64_t back = 0;
    memcpy(&back, read, 8);
    EXPECT_EQ(back, value);
}

TEST(CommandStreamBuffer, GrowableBufferGrowsByAtLeastTheMinimum)
{
    CommandStreamBuffer stream(CommandStreamBuffer::kModeGrowable, 0);
    EXPECT_EQ(stream.GetBuffer(), nullptr);
    stream.WriteValue<uint32_t>(7);
    EXPECT_EQ(stream.GetHalfSize(), 8192u / 2);
    EXPECT_EQ(stream.GetCurrentSize(), 4u);
    std::vector<uint8_t> big(10000, 0xAB);
    memcpy(stream.GetWriteDataPointer(10000, 4), big.data(), big.size());
    EXPECT_EQ(stream.GetHalfSize(), (8192u + 10000u) / 2);
    EXPECT_EQ(stream.GetCurrentSize(), 10004u);
    // The first item survived the move to the larger buffer.
    EXPECT_EQ(*static_cast<uint32_t*>(stream.GetBuffer()), 7u);

    stream.ResetWriter();
    EXPECT_EQ(stream.GetCurrentSize(), 0u);
}

TEST(CommandStreamBuffer, ReadOnlyViewNeverWaitsAndStopsAtItsEnd)
{
    uint8_t data[100];
    for (int i = 0; i < 100; ++i)
        data[i] = uint8_t(i);
    CommandStreamBuffer view;
    view.CreateReadOnly(data, 100);
    const uint8_t* all = static_cast<const uint8_t*>(view.GetReadDataPointer(100, 4));
    ASSERT_EQ(all, data);
    EXPECT_EQ(view.GetReadDataPointer(4, 4), nullptr);
    EXPECT_EQ(view.ReadValue<uint32_t>(), 0u);
    view.Release();
    EXPECT_EQ(data[99], 99) << "a view never frees what it looks at";
}

TEST(CommandStreamBuffer, StreamingDataLayout)
{
    std::vector<uint8_t> block(10000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t(i * 13);
    CommandStreamBuffer recording(CommandStreamBuffer::kModeGrowable, 0);
    recording.WriteStreamingData(block.data(), uint32_t(block.size()), 4, 4096);

    // size, then 4096 + marker, 4096 + marker, 1808 + marker.
    const uint8_t* bytes = static_cast<const uint8_t*>(recording.GetBuffer());
    ASSERT_EQ(recording.GetCurrentSize(), 4u + 4096 + 4 + 4096 + 4 + 1808 + 4);
    auto word = [&](size_t offset) { uint32_t v; memcpy(&v, bytes + offset, 4); return v; };
    EXPECT_EQ(word(0), 10000u);
    EXPECT_EQ(memcmp(bytes + 4, block.data(), 4096), 0);
    EXPECT_EQ(word(4 + 4096), 1234u);
    EXPECT_EQ(word(4 + 4096 + 4 + 4096), 1234u);
    EXPECT_EQ(memcmp(bytes + 4 + 2 * 4100, block.data() + 8192, 1808), 0);
    EXPECT_EQ(word(4 + 2 * 4100 + 1808), 1234u);

    CommandStreamBuffer view;
    view.CreateReadOnly(recording.GetBuffer(), recording.GetCurrentSize());
    std::vector<uint8_t> back(block.size());
    EXPECT_TRUE(view.ReadStreamingData(back.data(), uint32_t(back.size()), 4, 4096));
    EXPECT_EQ(back, block);

    // A view cut inside the block reports it instead of reading past its end.
    CommandStreamBuffer cut;
    cut.CreateReadOnly(recording.GetBuffer(), 5000);
    EXPECT_FALSE(cut.ReadStreamingData(nullptr, 10000, 4, 4096));
}

TEST(CommandStreamBuffer, ThreadedStreamDeliversEverythingInOrder)
{
    // A small ring and a short spin so both sides wrap, fill, drain and sleep often.
    for (int32_t spin : {0, 50})
    {
        CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, 256);
        stream.SetSpinCount(spin);
        constexpr uint32_t kItems = 20000;
        std::vector<uint8_t> block(1000);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = uint8_t(i ^ 0x5A);

        std::thread writer([&] {
            for (uint32_t i = 0; i < kItems; ++i)
            {
                stream.WriteValue<uint32_t>(i);
                if (i % 3 == 0)
                    stream.WriteValue<uint64_t>(uint64_t(i) * 0x100000001ull);
                if (i % 1000 == 0)
                    stream.WriteStreamingData(block.data(), uint32_t(block.size()), 16, 64);
                // Submitted often enough that unsubmitted and unreleased bytes never fill the
                // ring between them (the callers' side of the contract).
                if (i % 3 == 0)
                    stream.SubmitWrites();
            }
            stream.SubmitWrites();
        });

        bool ok = true;
        std::vector<uint8_t> back(block.size());
        for (uint32_t i = 0; i < kItems && ok; ++i)
        {
            ok = stream.ReadValue<uint32_t>() == i;
            if (ok && i % 3 == 0)
                ok = stream.ReadValue<uint64_t>() == uint64_t(i) * 0x100000001ull;
            if (ok && i % 1000 == 0)
            {
                stream.ReadStreamingData(back.data(), uint32_t(back.size()), 16, 64);
                ok = back == block;
            }
            if (i % 2 == 0)
                stream.ReleaseReads();
        }
        stream.ReleaseReads();
        writer.join();
        EXPECT_TRUE(ok) << "spin " << spin;
    }
}
