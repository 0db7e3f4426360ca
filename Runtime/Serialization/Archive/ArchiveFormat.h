// The archive container's records and constants: compression kinds, header, block and node
// flags, and the sizes and positions derived from them. Every integer on disk is big-endian;
// strings are zero-terminated and nothing is aligned.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Hash/Hash128.h"

// The engine version written into archive headers and sent with web requests.
#include "Runtime/Foundation/Utilities/EngineVersion.h"

enum CompressionType : uint32_t
{
    kCompressionNone = 0,
    kCompressionLzma = 1,
    kCompressionLz4 = 2,
    kCompressionLz4HC = 3,
    kCompressionCount = 5 // kinds a reader keeps a decompressor slot for
};

namespace ArchiveHeaderFlags
{
enum : uint32_t
{
    CompressionMask = 0x3F,
    DirectoryWithBlocks = 0x40,
    BlocksInfoLast = 0x80,
    WebSignature = 0x100
};
}

namespace ArchiveBlockFlags
{
enum : uint16_t
{
    CompressionMask = 0x3F,
    Streamed = 0x40
};
}

namespace ArchiveNodeFlags
{
enum : uint32_t
{
    Directory = 1,
    SerializedFile = 4
};
}

extern const char* const kArchiveSignatureFS;      // "VexelFS"
extern const char* const kArchiveSignatureWeb;     // "VexelWeb"
extern const char* const kArchiveSignatureRaw;     // "VexelRaw"
extern const char* const kArchiveSignatureArchive; // "VexelArchive"
const uint32_t kArchiveFormatVersion = 6;

struct ArchiveHeader
{
    std::string signature = "VexelFS";
    uint32_t formatVersion = kArchiveFormatVersion;
    std::string playerVersion = "5.x.x";
    std::string engineVersion = GetEngineVersionString();
    uint64_t size = 0;
    uint32_t compressedBlocksInfoSize = 0;
    uint32_t uncompressedBlocksInfoSize = 0;
    uint32_t flags = 0;
};

struct ArchiveBlock
{
    uint32_t uncompressedSize = 0;
    uint32_t compressedSize = 0;
    uint16_t flags = 0;

    CompressionType GetCompression() const { return CompressionType(flags & ArchiveBlockFlags::CompressionMask); }
    bool IsStreamed() const { return (flags & ArchiveBlockFlags::Streamed) != 0; }
};

struct ArchiveNode
{
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t flags = 0;
    std::string path;
};

typedef dynamic_array<ArchiveBlock> ArchiveBlockList;
typedef std::vector<ArchiveNode> ArchiveNodeList;

struct ArchiveBlocksInfo
{
    Hash128 hash;
    ArchiveBlockList blocks;
};

uint64_t ArchiveHeaderSize(const ArchiveHeader& header);
uint64_t BlocksInfoSize(const ArchiveBlocksInfo& info);
uint64_t DirectorySize(const ArchiveNodeList& nodes);
uint64_t BlocksInfoOffset(const ArchiveHeader& header);
uint64_t DataOffset(const ArchiveHeader& header);
// Leading bytes of the file needed before blocks info and directory can be read.
uint64_t BytesNeededForDirectory(const ArchiveHeader& header);

// Whether a node path stays inside the archive: not empty, relative, no "." or ".." component,
// no backslash and no control character.
bool IsSafeArchiveNodePath(const std::string& path);
