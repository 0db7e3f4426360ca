// Compressors and decompressors of archive blocks: LZ4 block format (LZ4 and LZ4HC blocks) and
// LZMA1 streams that start with their 5 property bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Memory/MemoryLabels.h"
#include "Runtime/Serialization/Archive/ArchiveFormat.h"

class IDecompressor
{
public:
    virtual ~IDecompressor() {}
    virtual CompressionType GetCompressionType() const = 0;
    // sourceLength: in, the bytes given; out, the bytes consumed. destinationLength: in, the room;
    // out, the bytes produced.
    virtual bool DecompressBuffer(const void* source, size_t* sourceLength, void* destination, size_t* destinationLength) = 0;
    // Makes *state (when null) or resets it for a new stream.
    virtual bool CreateStreamState(void** state) = 0;
    virtual void ReleaseStreamState(void* state) = 0;
    // Decodes the next piece of a stream. Pieces may end anywhere; finish says that no input
    // follows, so a stream that cannot be complete then fails.
    virtual bool DecompressStream(void* state, const void* source, size_t* sourceLength, void* destination, size_t* destinationLength, bool finish) = 0;
};

class ICompressor
{
public:
    virtual ~ICompressor() {}
    virtual CompressionType GetCompressionType() const = 0;
    virtual size_t GetCompressedBound(size_t length) const = 0;
    virtual bool CompressBuffer(const void* source, size_t sourceLength, void* destination, size_t* destinationLength, int level) = 0;
    virtual bool CreateStreamState(void** state, int level) = 0;
    virtual void ReleaseStreamState(void* state) = 0;
    virtual bool CompressStream(void* state, const void* source, size_t* sourceLength, void* destination, size_t* destinationLength, bool finish) = 0;
};

class Lz4Decompressor : public IDecompressor
{
public:
    CompressionType GetCompressionType() const override { return kCompressionLz4; }
    bool DecompressBuffer(const void* source, size_t* sourceLength, void* destination, size_t* destinationLength) override;
    bool CreateStreamState(void**) override { return false; }
    void ReleaseStreamState(void*) override {}
    bool DecompressStream(void*, const void*, size_t*, void*, size_t*, bool) override { return false; }
};

class LzmaDecompressor : public IDecompressor
{
public:
    CompressionType GetCompressionType() const override { return kCompressionLzma; }
    bool DecompressBuffer(const void* source, size_t* sourceLength, void* destination, size_t* destinationLength) override;
    bool CreateStreamState(void** state) override;
    void ReleaseStreamState(void* state) override;
    bool DecompressStream(void* state, const void* source, size_t* sourceLength, void* destination, size_t* destinationLength, bool finish) override;
};

class Lz4Compressor : public ICompressor
{
public:
    CompressionType GetCompressionType() const override { return kCompressionLz4; }
    size_t GetCompressedBound(size_t length) const override;
    bool CompressBuffer(const void* source, size_t sourceLength, void* destination, size_t* destinationLength, int level) override;
    bool CreateStreamState(void**, int) override { return false; }
    void ReleaseStreamState(void*) override {}
    bool CompressStream(void*, const void*, size_t*, void*, size_t*, bool) override { return false; }
};

// A new decompressor for LZMA, LZ4 and LZ4HC (null otherwise), allocated under label; the
// caller deletes it under the same label.
IDecompressor* CreateDecompressor(CompressionType type, MemoryLabel label);
// A new compressor for LZ4 only (null for every other kind, LZ4HC included).
ICompressor* CreateCompressor(CompressionType type, MemoryLabel label);

// The largest LZMA dictionary a stream may ask for; larger ones are refused as malformed.
const uint32_t kMaxLzmaDictionarySize = 256u << 20;
