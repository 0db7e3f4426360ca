// The main of the benchmark binaries over the engine's runtime: the runtime comes up before the
// registered benchmarks run and goes down after them.
#include <benchmark/benchmark.h>
#include "Runtime/Foundation/RuntimeInitialize.h"

int main(int argc, char** argv)
{
    RuntimeInitialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RuntimeCleanup();
    return 0;
}
