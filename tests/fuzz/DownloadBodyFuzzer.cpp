// Feeds arbitrary bytes to the engine as a download's body: into the download buffer in pieces
// after the length a server may announce, and through a download object reading it from a file
// URL, which tests the first bytes for an archive as a web download does. The first byte chooses
// the pieces and the announced length (none, the true one, shorter, longer, or huge).
#include <cstdint>
#include <cstring>
#include <string>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Serialization/WWW/DownloadHandler.h"
#include "Runtime/Serialization/WWW/WWW.h"
#include "tests/fuzz/FuzzScratch.h"

namespace
{
    uint64_t AnnouncedLength(uint8_t choice, size_t size)
    {
        switch (choice & 7)
        {
            case 0: return 0;
            case 1: return size;
            case 2: return size / 2;
            case 3: return uint64_t(size) * 3 + 1;
            case 4: return ~uint64_t(0);
            default: return size + (choice & 7); // a little longer than what comes
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    ++data;
    --size;

    // Pieces of a size the choice sets (1 byte at a time included), as a transfer hands them on.
    // Reference counted: the fuzzer holds the one reference and releases it.
    DownloadHandlerBuffer* buffer = new DownloadHandlerBuffer();
    const uint64_t announced = AnnouncedLength(choice, size);
    if (announced != 0)
        buffer->Expect(announced);
    const size_t piece = size_t(choice >> 3) + 1;
    for (size_t at = 0; at < size; at += piece)
        if (buffer->Receive(data + at, piece < size - at ? piece : size - at) == 0)
            __builtin_trap(); // a body within the loading system's bound is always taken
    buffer->Complete();
    if (buffer->GetReceivedLength() != size || (size != 0 && std::memcmp(buffer->GetData(), data, size) != 0))
        __builtin_trap(); // the buffer holds the body as received
    const float progress = buffer->GetProgress();
    if (!(progress >= 0.0f))
        __builtin_trap();
    buffer->Release();

    // The same body through a download object, which looks at its first bytes for an archive.
    static const std::string path = fuzz::ScratchFolder() + "/body";
    fuzz::WriteScratchFile(path, data, size);
    WWW* download = WWW::Create(("file://" + path).c_str(), nullptr, -1, WWWHeaders(), false, Hash128(), 0);
    if (download == nullptr)
        __builtin_trap();
    download->WaitForCompletion();
    if (download->GetError() == nullptr && download->GetSize() != size)
        __builtin_trap(); // a download without error holds the whole body
    (void)download->GetProgress();
    (void)download->IsDone();
    download->Release();
    return 0;
}
