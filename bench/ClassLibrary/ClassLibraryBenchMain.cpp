// The class library's benchmarks run on the started managed runtime, with their own script image.
#include <benchmark/benchmark.h>
#include "Tools/BuildPaths/BuildPaths.h"
#include "bench/ClassLibrary/ClassLibraryBench.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

int main(int argc, char** argv)
{
    RuntimeInitialize();
    RegisterManagedImage(GetClassLibraryBenchImage());
    // The program's metadata file also holds the engine script assembly's rows.
    RegisterScriptApiMetadata();
    if (!ManagedRuntimeStart(VEXEL_MANAGED_METADATA_FILE))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ManagedRuntimeShutdown();
    RuntimeCleanup();
    return 0;
}
