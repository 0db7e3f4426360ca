// Command stream: throughput of a threaded 1 MiB ring between a writer and a reader thread.
#include <benchmark/benchmark.h>
#include <thread>
#include "Runtime/Foundation/Concurrency/CommandStreamBuffer.h"

namespace
{
void BM_CommandStreamThroughput(benchmark::State& state)
{
    const uint32_t itemSize = uint32_t(state.range(0));
    constexpr uint32_t kBytesPerIteration = 16u << 20;
    const uint32_t items = kBytesPerIteration / itemSize;
    uint8_t payload[256] = {};
    for (auto _ : state)
    {
        CommandStreamBuffer stream(CommandStreamBuffer::kModeThreaded, 0x100000);
        std::thread reader([&] {
            uint64_t sum = 0;
            for (uint32_t i = 0; i < items; ++i)
            {
                sum += *static_cast<const uint8_t*>(stream.GetReadDataPointer(itemSize, 4));
                if ((i & 63) == 63)
                    stream.ReleaseReads();
            }
            stream.ReleaseReads();
            benchmark::DoNotOptimize(sum);
        });
        for (uint32_t i = 0; i < items; ++i)
        {
            memcpy(stream.GetWriteDataPointer(itemSize, 4), payload, itemSize);
            if ((i & 63) == 63)
                stream.SubmitWrites();
        }
        stream.SubmitWrites();
        reader.join();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(items) * itemSize);
}
BENCHMARK(BM_CommandStreamThroughput)->Arg(16)->Arg(64)->Arg(256)->UseRealTime()->Unit(benchmark::kMillisecond);
}
