#include "Runtime/Serialization/Archive/Compression.h"
#include <cstring>
#include <lz4.h>
#include <lzma.h>
#include "Runtime/Foundation/Memory/MemoryManager.h"

// ---------------------------------------------------------------------------------------------
bool Lz4Decompressor::DecompressBuffer(const void* source, size_t* sourceLength, void* destination, size_t* destinationLength)
{
    if (*sourceLength > 0x7FFFFFFE || *destinationLength > 0x7FFFFFFE)
        return false;
    const int produced = LZ4_decompress_safe(static_cast<const char*>(source), static_cast<char*>(destination),
                                             int(*sourceLength), int(*destinationLength));
    if (produced <= 0)
        return false;
    *destinationLength = size_t(produced);
    return true;
}

size_t Lz4Compressor::GetCompressedBound(size_t length) const
{
    return length <= 0x7E000000 ? length + length / 255 + 16 : 0;
}

bool Lz4Compressor::CompressBuffer(const void* source, size_t sourceLength, void* destination, size_t* destinationLength, int)
{
    if (sourceLength >= 0x7FFFFFFF || *destinationLength >= 0x7FFFFFFF)
        return false;
    const int produced = LZ4_compress_default(static_cast<const char*>(source), static_cast<char*>(destination),
                                              int(sourceLength), int(*destinationLength));
    if (produced <= 0)
        return false;
    *destinationLength = size_t(produced);
    return true;
}

// ---------------------------------------------------------------------------------------------
namespace
{
void* LzmaAlloc(void*, size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    return AllocateWithLabel(count * size, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void LzmaFree(void*, void* block)
{
    if (block != nullptr)
        FreeWithLabel(block, kMemFile);
}

const lzma_allocator kLzmaAllocator = {LzmaAlloc, LzmaFree, nullptr};

// Starts a raw LZMA1 decoder for the 5 property bytes. The dictionary is checked before the
// decoder allocates it; dictionaryLimit (when not 0) caps it, since a decoder never looks back
// further than the bytes it will produce.
bool StartLzmaDecoder(lzma_stream& stream, const uint8_t* properties, uint64_t dictionaryLimit)
{
    if (properties[0] >= 9 * 5 * 5)
        return false;
    uint32_t dictionary = uint32_t(properties[1]) | (uint32_t(properties[2]) << 8) | (uint32_t(properties[3]) << 16) | (uint32_t(properties[4]) << 24);
    if (dictionary > kMaxLzmaDictionarySize)
        return false;
    lzma_options_lzma options;
    std::memset(&options, 0, sizeof(options));
    lzma_filter filter = {LZMA_FILTER_LZMA1, nullptr};
    if (lzma_properties_decode(&filter, &kLzmaAllocator, properties, 5) != LZMA_OK)
        return false;
    std::memcpy(&options, filter.options, sizeof(options));
    kLzmaAllocator.free(nullptr, filter.options);
    if (dictionaryLimit != 0 && options.dict_size > dictionaryLimit)
        options.dict_size = uint32_t(dictionaryLimit < LZMA_DICT_SIZE_MIN ? LZMA_DICT_SIZE_MIN : dictionaryLimit);
    if (options.dict_size < LZMA_DICT_SIZE_MIN)
        options.dict_size = LZMA_DICT_SIZE_MIN;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    stream.allocator = &kLzmaAllocator;
    return lzma_raw_decoder(&stream, filters) == LZMA_OK;
}

// Decodes until the output is full, the stream ends or the input runs out. False on bad data.
bool RunLzma(lzma_stream& stream)
{
    while (stream.avail_out != 0)
    {
        const size_t before = stream.avail_in + stream.avail_out;
        const lzma_ret result = lzma_code(&stream, LZMA_RUN);
        if (result == LZMA_STREAM_END)
            return true;
        if (result == LZMA_BUF_ERROR)
            return true; // no progress possible with what was given
        if (result != LZMA_OK)
            return false;
        if (stream.avail_in + stream.avail_out == before)
            return true;
        if (stream.avail_in == 0)
            return true;
    }
    return true;
}

// The property bytes are gathered across calls: a stream that arrives in pieces may split them.
struct LzmaStreamState
{
    lzma_stream stream;
    bool started;
    uint8_t properties[5];
    size_t propertyCount;
};
}

bool LzmaDecompressor::DecompressBuffer(const void* source, size_t* sourceLength, void* destination, size_t* destinationLength)
{
    if (*sourceLength < 5)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (!StartLzmaDecoder(stream, bytes, *destinationLength))
    {
        lzma_end(&stream);
        return false;
    }
    stream.next_in = bytes + 5;
    stream.avail_in = *sourceLength - 5;
    stream.next_out = static_cast<uint8_t*>(destination);
    stream.avail_out = *destinationLength;
    const bool ok = RunLzma(stream);
    *sourceLength = size_t(stream.total_in) + 5;
    *destinationLength = size_t(stream.total_out);
    lzma_end(&stream);
    return ok;
}

bool LzmaDecompressor::CreateStreamState(void** state)
{
    LzmaStreamState* current = static_cast<LzmaStreamState*>(*state);
    if (current == nullptr)
    {
        current = VEXEL_NEW(LzmaStreamState, kMemFile);
        current->stream = LZMA_STREAM_INIT;
        *state = current;
    }
    else
    {
        lzma_end(&current->stream);
        current->stream = LZMA_STREAM_INIT;
    }
    current->started = false;
    current->propertyCount = 0;
    return true;
}

void LzmaDecompressor::ReleaseStreamState(void* state)
{
    LzmaStreamState* current = static_cast<LzmaStreamState*>(state);
    if (current == nullptr)
        return;
    lzma_end(&current->stream);
    VEXEL_DELETE(current, kMemFile);
}

bool LzmaDecompressor::DecompressStream(void* state, const void* source, size_t* sourceLength, void* destination, size_t* destinationLength, bool finish)
{
    LzmaStreamState* current = static_cast<LzmaStreamState*>(state);
    if (current == nullptr || (source == nullptr && *sourceLength != 0))
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    size_t consumed = 0;
    if (!current->started)
    {
        const size_t wanted = sizeof(current->properties) - current->propertyCount;
        consumed = *sourceLength < wanted ? *sourceLength : wanted;
        if (consumed != 0)
            std::memcpy(current->properties + current->propertyCount, bytes, consumed);
        current->propertyCount += consumed;
        if (current->propertyCount < sizeof(current->properties))
        {
            // Not all property bytes yet: more input is needed, unless none will come.
            *sourceLength = consumed;
            *destinationLength = 0;
            return !finish;
        }
        if (!StartLzmaDecoder(current->stream, current->properties, 0))
            return false;
        current->started = true;
    }
    lzma_stream& stream = current->stream;
    const uint64_t inBefore = stream.total_in, outBefore = stream.total_out;
    stream.next_in = bytes != nullptr ? bytes + consumed : nullptr;
    stream.avail_in = *sourceLength - consumed;
    stream.next_out = static_cast<uint8_t*>(destination);
    stream.avail_out = *destinationLength;
    const bool ok = RunLzma(stream);
    *sourceLength = consumed + size_t(stream.total_in - inBefore);
    *destinationLength = size_t(stream.total_out - outBefore);
    return ok;
}

// ---------------------------------------------------------------------------------------------
IDecompressor* CreateDecompressor(CompressionType type, MemoryLabel label)
{
    switch (type)
    {
        case kCompressionLzma: return VEXEL_NEW(LzmaDecompressor, label);
        case kCompressionLz4:
        case kCompressionLz4HC: return VEXEL_NEW(Lz4Decompressor, label);
        default: return nullptr;
    }
}

ICompressor* CreateCompressor(CompressionType type, MemoryLabel label)
{
    return type == kCompressionLz4 ? VEXEL_NEW(Lz4Compressor, label) : nullptr;
}
