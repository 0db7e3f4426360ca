// The cache index: naming an entry, and moving an entry in last-use order (TouchEntry walks the
// entries to find its path).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"
#include "Runtime/Serialization/Caching/Cache.h"
#include "Runtime/Serialization/Caching/CacheFolders.h"

namespace
{
void CacheEntryName(benchmark::State& state)
{
    Hash128 hash;
    hash.u64[0] = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetCacheEntryName("http://host/bundles/level.unity3d?v=12", hash));
}
BENCHMARK(CacheEntryName);

void CacheTouchEntry(benchmark::State& state)
{
    char pattern[] = "/tmp/vexel-cache-bench-XXXXXX";
    const std::string caches = mkdtemp(pattern);
    ShellPathsOverride(nullptr, caches.c_str(), nullptr);
    Cache cache;
    cache.Open("Shared", false);
    const std::string folder = cache.GetCachePath("", true);
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i)
    {
        const std::string entry = folder + "/" + std::to_string(i);
        CreateDirectoryRecursive(entry);
        cache.AddEntry(entry, 100);
    }
    uint64_t time = CacheNow();
    int next = 0;
    for (auto _ : state)
    {
        cache.TouchEntry(folder + "/" + std::to_string(next), ++time);
        next = (next + 1) % count;
    }
    DeleteFileOrDirectory(caches, true);
}
BENCHMARK(CacheTouchEntry)->Arg(100)->Arg(1000);
}
