// Feeds arbitrary bytes to the archive converter as a download would: once whole and once in
// pieces whose sizes the first byte chooses (1 byte at a time included). Bytes that convert
// whole must convert in pieces too, and the output must open as an archive.
#include <cstdint>
#include <string>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Serialization/Archive/ArchiveStorageConverter.h"
#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "tests/fuzz/FuzzScratch.h"

namespace
{
    class Listener : public IArchiveStorageConverterListener
    {
    public:
        Listener(std::string path, CompressionType target) : m_Path(std::move(path)), m_Target(target) {}
        bool OnHeaderReady(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
        {
            return converter.OpenOutput(m_Path.c_str(), m_Target, 0x20000);
        }
        bool OnDirectoryReady(ArchiveStorageConverter&, ArchiveStorageReader&) override { return true; }

    private:
        std::string m_Path;
        CompressionType m_Target;
    };

    // Pieces of firstPiece bytes, then growing, so that both tiny and large pieces occur; a
    // first piece of 1 keeps every piece at 1 byte.
    bool Convert(const uint8_t* data, size_t size, size_t firstPiece, CompressionType target, const std::string& output)
    {
        Listener listener(output, target);
        ArchiveStorageConverter converter(&listener, false);
        size_t piece = firstPiece;
        for (size_t at = 0; at < size;)
        {
            const size_t n = piece < size - at ? piece : size - at;
            if (converter.Feed(data + at, n) < 0)
                return false;
            at += n;
            if (firstPiece != 1)
                piece = piece * 2 + 1;
        }
        return converter.Finish(nullptr);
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
    static const std::string output = fuzz::ScratchFolder() + "/converted";
    const CompressionType target = (data[0] & 0x80) != 0 ? kCompressionNone : kCompressionLz4;
    const size_t firstPiece = (data[0] & 0x7F) == 0 ? 1 : (data[0] & 0x7F);
    ++data;
    --size;
    const bool whole = Convert(data, size, size == 0 ? 1 : size, target, output);
    if (whole)
    {
        ArchiveStorageReader* reader = VEXEL_NEW(ArchiveStorageReader, kMemFile);
        if (reader->Open(output.c_str()) != kArchiveReadOk)
            __builtin_trap(); // the converter wrote something that is not an archive
        reader->EndUse();
        reader->Release();
    }
    const bool pieces = Convert(data, size, firstPiece, target, output);
    if (whole && !pieces)
        __builtin_trap(); // where the pieces end must not matter
    return 0;
}
