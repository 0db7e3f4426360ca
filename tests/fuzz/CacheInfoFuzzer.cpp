// Writes arbitrary bytes as the "__info" file of a cache folder and reads it both as a cache's
// and as an entry's info file.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Serialization/Caching/CacheInfoFiles.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = fuzz::ScratchFolder();
    static const std::string path = folder + "/__info";
    fuzz::WriteScratchFile(path, data, size);
    uint64_t expiration = 0, oldest = 0, time = 0;
    ReadCacheInfo(folder, &expiration, &oldest);
    std::vector<std::string> names;
    if (ReadCacheEntryInfo(folder, &time, &names))
        for (const std::string& name : names)
            if (name.empty() || name.find('\n') != std::string::npos)
                __builtin_trap(); // an entry never names an empty file or one with a line break
    ReadCacheEntryInfo(folder, &time, nullptr);
    return 0;
}
