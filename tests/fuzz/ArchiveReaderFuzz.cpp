// Feeds arbitrary bytes to the archive reader as an in-memory archive: open it, then read the
// whole stream and every node's range.
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool initialized = (RuntimeInitialize(), true);
    (void)initialized;
    uint8_t* copy = static_cast<uint8_t*>(VEXEL_MALLOC(kMemFile, size + 1));
    if (size != 0)
        std::memcpy(copy, data, size);
    ArchiveStorageReader* reader = VEXEL_NEW(ArchiveStorageReader, kMemFile);
    if (reader->Open(CreateMemoryFileEntry(kMemFile, kFileOpenRead, copy, size, true)) == kArchiveReadOk)
    {
        std::vector<uint8_t> buffer(65536);
        const uint64_t total = reader->GetUncompressedSize();
        uint64_t got = 0;
        // Bounded: a small input may legitimately describe a large stream.
        for (uint64_t at = 0; at < total && at < (64u << 20); at += got)
            if (!reader->Read(at, buffer.size(), buffer.data(), &got) || got == 0)
                break;
        for (const ArchiveNode& node : reader->GetNodes())
            reader->Read(node.offset, node.size < buffer.size() ? node.size : buffer.size(), buffer.data(), &got);
        reader->EndUse();
    }
    reader->Release();
    return 0;
}
