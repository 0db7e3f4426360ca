// Writes arbitrary bytes as a managed metadata file and has the runtime check it: the reader
// takes a path, so the bytes go through a scratch file.
#include <cstdint>
#include <string>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Platform/ManagedRuntime/MetadataFileFormat.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzz::ScratchFolder() + "/" + kMetadataFileName;
    fuzz::WriteScratchFile(path, data, size);
    CheckMetadataFile(path.c_str());
    return 0;
}
