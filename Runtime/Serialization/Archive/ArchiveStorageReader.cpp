#include "Runtime/Serialization/Archive/ArchiveStorageReader.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleCompatibility.h"
#include <chrono>
#include <cstring>
#include "Runtime/Foundation/Containers/ScopedTempBuffer.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Threads/Thread.h"
#include "Runtime/Serialization/Archive/ArchiveInput.h"
#include "Runtime/Serialization/Archive/Compression.h"
#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"
#include "Runtime/Serialization/WWW/IFileAdapter.h"

namespace
{
const uint32_t kNoBlock = 0xFFFFFFFFu;
const uint32_t kStreamWindowSize = 0x20000;
const uint32_t kMaxSignatureLength = 16;
// AcquireEntry found the block bound meanwhile: search the cache again.
const int kRetryFind = 2;
// Largest decoded size accepted for blocks info and whole (not streamed) blocks.
const uint64_t kMaxDecodedBlockSize = 256ull << 20;

int32_t SecondsSinceStart()
{
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return int32_t(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
}

// The most bytes a block of this kind can decode to from compressed bytes: LZ4 cannot expand
// more than 255 times; LZMA is only held to the overall limit.
uint64_t MaxDecodedSize(CompressionType kind, uint64_t compressed)
{
    uint64_t bound = kMaxDecodedBlockSize;
    if (kind == kCompressionLz4 || kind == kCompressionLz4HC)
    {
        const uint64_t lz4 = compressed * 255 + 64;
        bound = lz4 < bound ? lz4 : bound;
    }
    return bound;
}

uint32_t OldNodeFlags(const std::string& path)
{
    return IsSerializedFileName(path) ? uint32_t(ArchiveNodeFlags::SerializedFile) : 0u;
}

// The old directory: count, then (path, u32 offset, u32 size) per node. A record takes at least
// 9 bytes, so a count whose records cannot fit in the stream of streamSize bytes is malformed.
const uint64_t kOldNodeMinimumSize = 9;

bool OldNodeCountFits(uint32_t count, uint64_t streamSize)
{
    return streamSize >= 4 && count <= (streamSize - 4) / kOldNodeMinimumSize;
}

int ReadOldDirectory(FileAccessor& file, uint64_t streamSize, ArchiveNodeList& nodes)
{
    ArchiveInput in(file);
    uint32_t count;
    if (in.U32(count) != 0)
        return kArchiveReadShort;
    if (!OldNodeCountFits(count, streamSize))
        return kArchiveReadInvalid;
    nodes.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (uint64_t(count - i) * kOldNodeMinimumSize > in.Remaining())
            return kArchiveReadShort;
        ArchiveNode node;
        uint32_t offset, size;
        const int result = in.String(node.path, kMaxFilePathLength);
        if (result != 0)
            return result;
        if (in.U32(offset) != 0 || in.U32(size) != 0)
            return kArchiveReadShort;
        node.offset = offset;
        node.size = size;
        node.flags = OldNodeFlags(node.path);
        nodes.push_back(node);
    }
    return kArchiveReadOk;
}

uint32_t BigEndian32(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}
}

// Continues the parse of the old directory over bytes[0, size), which start at the stream start
// and only grow between calls. Every byte is looked at once: a record cut by the end of the
// bytes is resumed, and its path is searched for its terminator only in the bytes not yet seen.
int ArchiveStorageReader::ContinueOldDirectory(const uint8_t* bytes, size_t size)
{
    OldDirectoryParse& parse = m_OldDirectory;
    if (!parse.counted)
    {
        if (size < 4)
            return kArchiveReadShort;
        parse.count = BigEndian32(bytes);
        if (!OldNodeCountFits(parse.count, GetUncompressedSize()))
            return kArchiveReadInvalid;
        parse.counted = true;
        parse.parsed = parse.scanned = 4;
    }
    while (parse.nodes.size() < parse.count)
    {
        const uint64_t left = parse.count - parse.nodes.size();
        if (size < parse.parsed || left * kOldNodeMinimumSize > size - parse.parsed)
            return kArchiveReadShort;
        const size_t pathEnd = parse.parsed + kMaxFilePathLength;
        const size_t searchEnd = size < pathEnd + 1 ? size : pathEnd + 1;
        const void* found = parse.scanned < searchEnd ? std::memchr(bytes + parse.scanned, 0, searchEnd - parse.scanned) : nullptr;
        if (found == nullptr)
        {
            if (searchEnd == pathEnd + 1)
                return kArchiveReadInvalid; // a path longer than any file path
            parse.scanned = searchEnd;
            return kArchiveReadShort;
        }
        const size_t terminator = size_t(static_cast<const uint8_t*>(found) - bytes);
        parse.scanned = terminator;
        if (size - terminator < 1 + 8)
            return kArchiveReadShort;
        ArchiveNode node;
        node.path.assign(reinterpret_cast<const char*>(bytes + parse.parsed), terminator - parse.parsed);
        node.offset = BigEndian32(bytes + terminator + 1);
        node.size = BigEndian32(bytes + terminator + 5);
        node.flags = OldNodeFlags(node.path);
        parse.nodes.push_back(std::move(node));
        parse.parsed = parse.scanned = terminator + 1 + 8;
    }
    return kArchiveReadOk;
}

ArchiveStorageReader::CacheEntry::CacheEntry()
    : block(kNoBlock), windowStart(0), data(kMemDynamicArray), users(0), busy(1), stamp(0), streamState(nullptr),
      input(kMemDynamicArray), inputPosition(0), inputRead(0)
{
}

ArchiveStorageReader::ArchiveStorageReader()
    : ThreadSharedObject(kMemFile), m_UncompressedStarts(kMemFile), m_CompressedStarts(kMemFile), m_Cache(kMemFile)
{
    m_BlocksInfo.blocks = ArchiveBlockList(kMemFile);
}

ArchiveStorageReader::~ArchiveStorageReader()
{
    for (CacheEntry* entry : m_Cache)
    {
        if (entry->streamState != nullptr && entry->block < m_BlocksInfo.blocks.size())
        {
            IDecompressor* decompressor = GetDecompressor(m_BlocksInfo.blocks[entry->block].GetCompression());
            if (decompressor != nullptr)
                decompressor->ReleaseStreamState(entry->streamState);
        }
        VEXEL_DELETE(entry, kMemFile);
    }
    for (IDecompressor*& decompressor : m_Decompressors)
        VEXEL_DELETE(decompressor, kMemFile);
    m_Mapping.Unmap();
    if (m_OpenCount > 0)
        m_File.Close();
}

// ---------------------------------------------------------------------------------------------
// Opening

int ArchiveStorageReader::Open(const char* path)
{
    m_Path = path != nullptr ? path : "";
    FileEntry entry(m_Path.c_str());
    if (entry.GetAccessor() == nullptr)
    {
        ErrorString(FormatString("Unable to open archive file: %s", PathForLog(m_Path).c_str()).c_str());
        return kArchiveReadInvalid;
    }
    return Open(entry);
}

int ArchiveStorageReader::Open(const FileEntry& entry)
{
    if (m_Path.empty())
        m_Path = entry.GetPath();
    m_Entry.CopyFrom(entry);
    if (!BeginUse())
        return kArchiveReadInvalid; // logged by BeginUse
    const int result = ReadHeaderAndDirectory(m_File);
    if (result != kArchiveReadOk)
    {
        if (result == kArchiveReadInvalid)
            ErrorString(FormatString("Unable to read header from archive file: %s", PathForLog(m_Path).c_str()).c_str());
        EndUse();
    }
    return result;
}

bool ArchiveStorageReader::BeginUse()
{
    Mutex::AutoLock lock(m_FileMutex);
    if (m_OpenCount++ != 0)
        return true;
    if (m_Entry.GetAccessor() == nullptr || !m_File.Open(m_Entry, kFileOpenRead, 0))
    {
        ErrorString(FormatString("Unable to open archive file: %s", PathForLog(m_Path).c_str()).c_str());
        return false;
    }
    // An entry without a handler (an adapter over an open file) serves one opening only.
    if (m_Entry.GetHandler() == nullptr)
        m_Entry.Bind(nullptr, nullptr);
    // A file that may still grow is read through the accessor only.
    if (!m_GrowingSource && m_MappingReaders == 0)
        m_Mapping.Map(m_File);
    return true;
}

void ArchiveStorageReader::EndUse()
{
    {
        Mutex::AutoLock lock(m_FileMutex);
        if (m_OpenCount == 0 || --m_OpenCount != 0)
            return;
        if (m_MappingReaders == 0)
            m_Mapping.Unmap();
        m_File.Close();
    }
    FreeIdleEntries();
}

int ArchiveStorageReader::ReadSignature(FileAccessor& file, ArchiveHeader& header)
{
    ArchiveInput in(file);
    std::string signature;
    const int result = in.String(signature, kMaxSignatureLength);
    if (result != 0)
        return result;
    if (signature != kArchiveSignatureFS && signature != kArchiveSignatureWeb && signature != kArchiveSignatureRaw &&
        signature != kArchiveSignatureArchive)
        return kArchiveReadInvalid;
    header.signature = signature;
    return kArchiveReadOk;
}

int ArchiveStorageReader::ReadHeader(FileAccessor& file, ArchiveHeader& header)
{
    ArchiveInput in(file);
    int result;
    if (in.U32(header.formatVersion) != 0)
        return kArchiveReadShort;
    if ((result = in.String(header.playerVersion, 256)) != 0 || (result = in.String(header.engineVersion, 256)) != 0)
        return result;
    if (in.U64(header.size) != 0 || in.U32(header.compressedBlocksInfoSize) != 0 ||
        in.U32(header.uncompressedBlocksInfoSize) != 0 || in.U32(header.flags) != 0)
        return kArchiveReadShort;
    if (header.signature == kArchiveSignatureWeb && header.formatVersion == kArchiveFormatVersion)
        header.flags |= ArchiveHeaderFlags::WebSignature;
    const bool web = (header.flags & ArchiveHeaderFlags::WebSignature) != 0;
    if (header.signature != (web ? kArchiveSignatureWeb : kArchiveSignatureFS))
        return kArchiveReadInvalid;
    if (header.formatVersion > kArchiveFormatVersion)
        return kArchiveReadInvalid;
    if (header.compressedBlocksInfoSize > header.uncompressedBlocksInfoSize)
        return kArchiveReadInvalid;
    return kArchiveReadOk;
}

int ArchiveStorageReader::ReadOldStreamedHeader(FileAccessor& file, ArchiveHeader& header, ArchiveBlocksInfo& info)
{
    ArchiveInput in(file);
    int result;
    uint32_t version, ignored, headerSize, limit, pairCount;
    if (in.U32(version) != 0)
        return kArchiveReadShort;
    if ((result = in.String(header.playerVersion, 256)) != 0 || (result = in.String(header.engineVersion, 256)) != 0)
        return result;
    if (version >= 4)
    {
        uint8_t hash[16];
        uint32_t crc;
        if (in.Bytes(hash, 16) != 0 || in.U32(crc) != 0)
            return kArchiveReadShort;
    }
    if (in.U32(ignored) != 0 || in.U32(headerSize) != 0 || in.U32(limit) != 0 || in.U32(pairCount) != 0)
        return kArchiveReadShort;
    if (limit > pairCount || pairCount == 0)
        return kArchiveReadInvalid;
    if (uint64_t(pairCount) * 8 > in.Remaining())
        return kArchiveReadShort;
    uint32_t compressedEnd = 0, uncompressedEnd = 0;
    bool ascending = true;
    for (uint32_t i = 0; i < pairCount; ++i)
    {
        const uint32_t previousCompressed = compressedEnd, previousUncompressed = uncompressedEnd;
        if (in.U32(compressedEnd) != 0 || in.U32(uncompressedEnd) != 0)
            return kArchiveReadShort;
        ascending = ascending && compressedEnd >= previousCompressed && uncompressedEnd >= previousUncompressed;
    }
    uint32_t fileSize = 0;
    if (version >= 2 && in.U32(fileSize) != 0)
        return kArchiveReadShort;
    if (version >= 3 && in.U32(ignored) != 0)
        return kArchiveReadShort;
    // The data area cannot start inside the header just read.
    if (headerSize < in.Position())
        return kArchiveReadInvalid;
    // Sizes that contradict each other describe no archive: a stored file size that cannot hold
    // the header and the data after it, block ends that run backwards, or an uncompressed form
    // whose data changes size.
    const bool web = header.signature == kArchiveSignatureWeb;
    const bool tooSmall = fileSize != 0 && uint64_t(fileSize) < uint64_t(headerSize) + compressedEnd;
    if (tooSmall || !ascending || (!web && compressedEnd != uncompressedEnd))
    {
        ErrorString(FormatString("Archive header of the old streamed form contradicts itself: file size %u, header size %u, data of %u bytes "
                                 "stored in %u; it is not converted",
                                 fileSize, headerSize, uncompressedEnd, compressedEnd).c_str());
        return kArchiveReadInvalid;
    }

    header.formatVersion = version;
    header.size = fileSize;
    header.compressedBlocksInfoSize = headerSize;
    header.uncompressedBlocksInfoSize = headerSize;
    header.flags = 0;
    ArchiveBlock block;
    block.uncompressedSize = uncompressedEnd;
    block.compressedSize = compressedEnd;
    block.flags = uint16_t(uint32_t(ArchiveBlockFlags::Streamed) | uint32_t(web ? kCompressionLzma : kCompressionNone));
    info.blocks.clear();
    info.blocks.push_back(block);
    return kArchiveReadOk;
}

int ArchiveStorageReader::ReadBlocksInfo(FileAccessor& file, ArchiveBlocksInfo& info)
{
    ArchiveInput in(file);
    uint32_t count;
    if (in.Bytes(info.hash.u64, 16) != 0 || in.U32(count) != 0)
        return kArchiveReadShort;
    if (uint64_t(count) * 10 > in.Remaining())
        return kArchiveReadShort;
    if (count == kNoBlock)
        return kArchiveReadInvalid;
    info.blocks.resize_uninitialized(count);
    if (info.blocks.size() != count)
        return kArchiveReadInvalid;
    for (ArchiveBlock& block : info.blocks)
        if (in.U32(block.uncompressedSize) != 0 || in.U32(block.compressedSize) != 0 || in.U16(block.flags) != 0)
            return kArchiveReadShort;
    return kArchiveReadOk;
}

int ArchiveStorageReader::ReadDirectory(FileAccessor& file, ArchiveNodeList& nodes)
{
    ArchiveInput in(file);
    uint32_t count;
    if (in.U32(count) != 0)
        return kArchiveReadShort;
    if (uint64_t(count) * 21 > in.Remaining())
        return kArchiveReadShort;
    nodes.clear();
    nodes.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        ArchiveNode node;
        if (in.U64(node.offset) != 0 || in.U64(node.size) != 0 || in.U32(node.flags) != 0)
            return kArchiveReadShort;
        const int result = in.String(node.path, kMaxFilePathLength);
        if (result != 0)
            return result;
        nodes.push_back(std::move(node));
    }
    return kArchiveReadOk;
}

int ArchiveStorageReader::ParseCurrentForm(FileAccessor& file, const std::string& signature)
{
    m_Header.signature = signature;
    int result = ReadHeader(file, m_Header);
    if (result != kArchiveReadOk)
        return result;
    if ((m_Header.flags & ArchiveHeaderFlags::BlocksInfoLast) && m_Header.size == 0)
        return kArchiveReadInvalid;
    if ((m_Header.flags & ArchiveHeaderFlags::BlocksInfoLast) && m_Header.size < m_Header.compressedBlocksInfoSize + ArchiveHeaderSize(m_Header))
        return kArchiveReadInvalid;
    ArchiveInput in(file);
    if (!in.Seek(BlocksInfoOffset(m_Header)))
        return kArchiveReadShort;
    const bool withDirectory = (m_Header.flags & ArchiveHeaderFlags::DirectoryWithBlocks) != 0;
    const CompressionType kind = CompressionType(m_Header.flags & ArchiveHeaderFlags::CompressionMask);
    // The blocks info and directory are parsed from their own region only: bytes past it (the
    // data, or whatever follows the archive's stated size) are never read as part of them, so a
    // copy of the archive's stated size reads exactly as its source did.
    const uint64_t compressed = m_Header.compressedBlocksInfoSize;
    if (compressed > in.Remaining())
        return kArchiveReadShort;
    ScopedTempBuffer source;
    void* sourceBytes = source.Allocate(size_t(compressed) + 1);
    if (sourceBytes == nullptr)
        return kArchiveReadInvalid;
    if (in.Bytes(sourceBytes, compressed) != 0)
        return kArchiveReadShort;
    ScopedTempBuffer target;
    void* infoBytes = sourceBytes;
    uint64_t infoSize = compressed;
    if (kind != kCompressionNone)
    {
        IDecompressor* decompressor = CreateDecompressor(kind, kMemTempAlloc);
        if (decompressor == nullptr)
            return kArchiveReadInvalid;
        struct DecompressorHolder
        {
            IDecompressor* object;
            ~DecompressorHolder() { VEXEL_DELETE(object, kMemTempAlloc); }
        } holder{decompressor};
        const uint64_t uncompressed = m_Header.uncompressedBlocksInfoSize;
        if (uncompressed > MaxDecodedSize(kind, compressed) || uncompressed == 0)
            return kArchiveReadInvalid;
        void* targetBytes = target.Allocate(size_t(uncompressed));
        if (targetBytes == nullptr)
            return kArchiveReadInvalid;
        size_t sourceLength = size_t(compressed), targetLength = size_t(uncompressed);
        if (!decompressor->DecompressBuffer(sourceBytes, &sourceLength, targetBytes, &targetLength) || targetLength != uncompressed)
            return kArchiveReadShort;
        infoBytes = targetBytes;
        infoSize = uncompressed;
    }
    FileAccessor memory;
    if (!memory.Open(CreateMemoryFileEntry(kMemFile, kFileOpenRead, infoBytes, infoSize, false), kFileOpenRead, 0))
        return kArchiveReadShort;
    if ((result = ReadBlocksInfo(memory, m_BlocksInfo)) != kArchiveReadOk)
        return result;
    if (withDirectory && (result = ReadDirectory(memory, m_Nodes)) != kArchiveReadOk)
        return result;
    memory.Close();
    m_DataStart = DataOffset(m_Header);
    m_DirectoryComplete.store(true, std::memory_order_release);
    return kArchiveReadOk;
}

int ArchiveStorageReader::ParseOldStreamedForm(FileAccessor& file, bool web)
{
    m_Header.signature = web ? kArchiveSignatureWeb : kArchiveSignatureRaw;
    int result = ReadOldStreamedHeader(file, m_Header, m_BlocksInfo);
    if (result != kArchiveReadOk)
        return result;
    m_DataStart = m_Header.compressedBlocksInfoSize;
    if (web)
        return kArchiveReadOk; // the directory is inside the LZMA stream
    ArchiveInput in(file);
    if (!in.Seek(m_DataStart))
        return kArchiveReadShort;
    if ((result = ReadOldDirectory(file, m_BlocksInfo.blocks[0].uncompressedSize, m_Nodes)) != kArchiveReadOk)
        return result;
    m_DirectoryComplete.store(true, std::memory_order_release);
    return kArchiveReadOk;
}

int ArchiveStorageReader::ParseOldArchiveForm(FileAccessor& file)
{
    m_Header.signature = kArchiveSignatureArchive;
    ArchiveInput in(file);
    int result;
    uint64_t headerOffset;
    if (in.U64(headerOffset) != 0)
        return kArchiveReadShort;
    if (!in.Seek(headerOffset))
        return kArchiveReadShort;
    uint32_t version, unused1, unused2, directoryOffset;
    if (in.U32(version) != 0)
        return kArchiveReadShort;
    if (version != 5)
        return kArchiveReadInvalid;
    if ((result = in.String(m_Header.playerVersion, 256)) != 0 || (result = in.String(m_Header.engineVersion, 256)) != 0)
        return result;
    uint8_t ignored[16];
    if (in.Bytes(ignored, 16) != 0 || in.U32(unused1) != 0 || in.U32(unused2) != 0 || in.U32(directoryOffset) != 0)
        return kArchiveReadShort;
    if (headerOffset > UINT64_MAX - directoryOffset || !in.Seek(headerOffset + directoryOffset))
        return kArchiveReadShort;
    uint32_t dataOffset, nodeCount, blockCount;
    if (in.U32(dataOffset) != 0 || in.U32(nodeCount) != 0)
        return kArchiveReadShort;
    if (uint64_t(nodeCount) * 21 > in.Remaining())
        return kArchiveReadShort;
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        ArchiveNode node;
        if (in.U64(node.offset) != 0 || in.U64(node.size) != 0 || in.U32(node.flags) != 0)
            return kArchiveReadShort;
        if ((result = in.String(node.path, kMaxFilePathLength)) != 0)
            return result;
        m_Nodes.push_back(std::move(node));
    }
    if (in.U32(blockCount) != 0)
        return kArchiveReadShort;
    m_BlocksInfo.blocks.clear();
    uint64_t firstCompressed = 0;
    if (blockCount != 0)
    {
        if (blockCount == kNoBlock || (uint64_t(blockCount) + 1) * 24 > in.Remaining())
            return kArchiveReadShort;
        dynamic_array<uint64_t> uncompressed(kMemTempAlloc);
        uncompressed.resize_uninitialized(size_t(blockCount) + 1);
        for (uint64_t& value : uncompressed)
            if (in.U64(value) != 0)
                return kArchiveReadShort;
        m_BlocksInfo.blocks.resize_uninitialized(blockCount);
        uint64_t previous = 0;
        for (uint32_t i = 0; i <= blockCount; ++i)
        {
            uint64_t offset;
            uint32_t type, streamed;
            if (in.U64(offset) != 0 || in.U32(type) != 0 || in.U32(streamed) != 0)
                return kArchiveReadShort;
            if (i == 0)
                firstCompressed = offset;
            else
            {
                const uint64_t compressedSize = offset - previous;
                const uint64_t uncompressedSize = uncompressed[i] - uncompressed[i - 1];
                if (offset < previous || uncompressed[i] < uncompressed[i - 1] || compressedSize > 0xFFFFFFFFu || uncompressedSize > 0xFFFFFFFFu)
                    return kArchiveReadInvalid;
                ArchiveBlock& block = m_BlocksInfo.blocks[i - 1];
                block.compressedSize = uint32_t(compressedSize);
                block.uncompressedSize = uint32_t(uncompressedSize);
            }
            if (i < blockCount)
            {
                if (type > ArchiveBlockFlags::CompressionMask)
                    return kArchiveReadInvalid;
                m_BlocksInfo.blocks[i].flags = uint16_t(type | ((streamed & 1) ? ArchiveBlockFlags::Streamed : 0));
            }
            previous = offset;
        }
    }
    m_Header.formatVersion = version;
    m_Header.flags = ArchiveHeaderFlags::DirectoryWithBlocks;
    m_Header.size = 0;
    m_DataStart = uint64_t(dataOffset) + firstCompressed;
    m_DirectoryComplete.store(true, std::memory_order_release);
    return kArchiveReadOk;
}

int ArchiveStorageReader::ReadHeaderAndDirectory(FileAccessor& file)
{
    if (!file.Seek(0, kFileSeekBegin))
        return kArchiveReadShort;
    ArchiveHeader header;
    int result = ReadSignature(file, header);
    if (result != kArchiveReadOk)
        return result;
    m_Nodes.clear();
    m_BlocksInfo.blocks.clear();
    bool oldWeb = false;
    if (header.signature == kArchiveSignatureWeb)
    {
        // Format version 6 behind "VexelWeb" is the current layout with the web signature.
        const uint64_t position = file.Position();
        ArchiveInput in(file);
        uint32_t version;
        if (in.U32(version) != 0)
            return kArchiveReadShort;
        if (!in.Seek(position))
            return kArchiveReadShort;
        oldWeb = version != kArchiveFormatVersion;
    }
    if (header.signature == kArchiveSignatureArchive)
        result = ParseOldArchiveForm(file);
    else if (header.signature == kArchiveSignatureRaw)
        result = ParseOldStreamedForm(file, false);
    else if (oldWeb)
        result = ParseOldStreamedForm(file, true);
    else
        result = ParseCurrentForm(file, header.signature);
    if (result != kArchiveReadOk)
        return result;

    if (oldWeb && m_BlocksInfo.blocks.size() == 1 && m_BlocksInfo.blocks[0].compressedSize > 8)
    {
        m_SkipLzmaLength = true;
        m_BlocksInfo.blocks[0].compressedSize -= 8;
    }
    m_UncompressedStarts.resize_uninitialized(m_BlocksInfo.blocks.size() + 1);
    m_CompressedStarts.resize_uninitialized(m_BlocksInfo.blocks.size() + 1);
    m_UncompressedStarts[0] = 0;
    m_CompressedStarts[0] = 0;
    for (size_t i = 0; i < m_BlocksInfo.blocks.size(); ++i)
    {
        m_UncompressedStarts[i + 1] = m_UncompressedStarts[i] + m_BlocksInfo.blocks[i].uncompressedSize;
        m_CompressedStarts[i + 1] = m_CompressedStarts[i] + m_BlocksInfo.blocks[i].compressedSize;
    }
    if ((result = ValidateLayout(file)) != kArchiveReadOk)
        return result;
    if (m_DataStart > uint64_t(INT64_MAX) || !file.Seek(int64_t(m_DataStart), kFileSeekBegin))
    {
        // A stream that has not reached its data yet is still fine.
        if (!m_GrowingSource)
            return kArchiveReadShort;
    }
    return kArchiveReadOk;
}

int ArchiveStorageReader::ValidateLayout(FileAccessor& file)
{
    for (const ArchiveBlock& block : m_BlocksInfo.blocks)
    {
        const CompressionType kind = block.GetCompression();
        if (block.compressedSize == block.uncompressedSize)
            continue;
        if (kind == kCompressionNone)
        {
            // A stored block cannot deliver more bytes than it occupies.
            if (block.uncompressedSize > block.compressedSize)
            {
                ErrorString(FormatString("Archive block stores %u bytes in %u: %s", block.uncompressedSize, block.compressedSize, PathForLog(m_Path).c_str()).c_str());
                return kArchiveReadInvalid;
            }
            continue;
        }
        if (!block.IsStreamed() && block.uncompressedSize > MaxDecodedSize(kind, block.compressedSize))
        {
            ErrorString(FormatString("Archive block of %u bytes cannot decode to %u bytes: %s", block.compressedSize, block.uncompressedSize, PathForLog(m_Path).c_str()).c_str());
            return kArchiveReadInvalid;
        }
    }
    const uint64_t dataEnd = m_DataStart + m_CompressedStarts.back() + (m_SkipLzmaLength ? 8 : 0);
    if (m_DataStart > UINT64_MAX / 2)
        return kArchiveReadInvalid;
    const bool currentForm = m_Header.signature == kArchiveSignatureFS || (m_Header.flags & ArchiveHeaderFlags::WebSignature);
    if (currentForm && m_Header.size < dataEnd)
    {
        ErrorString(FormatString("Archive blocks end at %llu, beyond the archive size %llu: %s", (unsigned long long)dataEnd,
                                 (unsigned long long)m_Header.size, m_Path.c_str()).c_str());
        return kArchiveReadInvalid;
    }
    if (!m_GrowingSource)
    {
        const uint64_t fileSize = file.Size();
        const uint64_t needed = currentForm && m_Header.size > dataEnd ? m_Header.size : dataEnd;
        if (fileSize < needed)
        {
            ErrorString(FormatString("Archive file is truncated (%llu bytes, needs %llu): %s", (unsigned long long)fileSize,
                                     (unsigned long long)needed, m_Path.c_str()).c_str());
            return kArchiveReadShort;
        }
    }
    if (IsDirectoryComplete() && !ValidateNodes(m_Nodes))
        return kArchiveReadInvalid;
    return kArchiveReadOk;
}

bool ArchiveStorageReader::ValidateNodes(const ArchiveNodeList& nodes) const
{
    const uint64_t total = GetUncompressedSize();
    for (const ArchiveNode& node : nodes)
    {
        if (!IsSafeArchiveNodePath(node.path))
        {
            ErrorString(FormatString("Archive node path '%s' leaves the archive: %s", EscapeForLog(node.path).c_str(), PathForLog(m_Path).c_str()).c_str());
            return false;
        }
        if (node.offset > total || node.size > total - node.offset)
        {
            ErrorString(FormatString("Archive node '%s' lies outside the archive data: %s", EscapeForLog(node.path).c_str(), PathForLog(m_Path).c_str()).c_str());
            return false;
        }
    }
    return true;
}

uint64_t ArchiveStorageReader::GetDataEnd() const
{
    const uint64_t stored = m_CompressedStarts.empty() ? 0 : m_CompressedStarts.back();
    return m_DataStart + stored + (m_SkipLzmaLength ? 8 : 0);
}

bool ArchiveStorageReader::HasStreamedCompressedBlocks() const
{
    for (const ArchiveBlock& block : m_BlocksInfo.blocks)
        if (block.GetCompression() != kCompressionNone && block.IsStreamed())
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Reading

bool ArchiveStorageReader::Read(uint64_t offset, uint64_t size, void* destination, uint64_t* bytesRead)
{
    const size_t blockCount = m_BlocksInfo.blocks.size();
    if (blockCount == 0)
        return false;
    if (size > 0xFFFFFFFFu)
        size = 0xFFFFFFFFu;
    // The first start greater than the offset, minus one.
    size_t low = 0, high = blockCount + 1;
    while (low < high)
    {
        const size_t middle = (low + high) / 2;
        if (m_UncompressedStarts[middle] > offset)
            high = middle;
        else
            low = middle + 1;
    }
    if (low > blockCount)
    {
        if (offset >= m_UncompressedStarts[blockCount])
            return false;
        low = blockCount;
    }
    if (low == 0)
        return false;
    uint32_t block = uint32_t(low - 1);
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t done = 0;
    while (done < size && block < blockCount)
    {
        const uint64_t blockStart = m_UncompressedStarts[block];
        const uint64_t inBlock = done == 0 ? offset - blockStart : 0;
        const uint64_t left = m_BlocksInfo.blocks[block].uncompressedSize - inBlock;
        const uint32_t length = uint32_t(size - done < left ? size - done : left);
        uint32_t copied = 0;
        if (length != 0)
        {
            if (!ReadFromBlock(block, uint32_t(inBlock), length, out + done, &copied))
                return false;
            if (copied == 0)
                break;
        }
        done += copied;
        if (copied < length)
            break;
        ++block;
    }
    if (done != 0 && !IsDirectoryComplete())
        CollectOldDirectory(offset, out, done);
    if (done < size && !m_GrowingSource && offset + done < GetUncompressedSize())
    {
        ErrorString(FormatString("Unable to read %llu bytes at %llu from archive file: %s", (unsigned long long)size,
                                 (unsigned long long)offset, m_Path.c_str()).c_str());
        return false;
    }
    if (bytesRead != nullptr)
        *bytesRead = done;
    return true;
}

bool ArchiveStorageReader::ReadFromBlock(uint32_t block, uint32_t offset, uint32_t length, uint8_t* destination, uint32_t* copied)
{
    *copied = 0;
    const ArchiveBlock& info = m_BlocksInfo.blocks[block];
    if (info.GetCompression() == kCompressionNone)
    {
        const int64_t got = RawRead(m_CompressedStarts[block] + offset, length, destination);
        if (got < 0)
            return false;
        *copied = uint32_t(got);
        return got == length || m_GrowingSource;
    }
    const bool streamedBlock = info.IsStreamed() && info.compressedSize != info.uncompressedSize;
    if (!streamedBlock && offset == 0 && length == info.uncompressedSize && info.compressedSize != info.uncompressedSize &&
        !IsBlockCached(block))
    {
        // The whole block is wanted and nobody holds it decoded: decode it in place.
        const int status = DecodeBlockInto(block, destination);
        if (status == 0)
            *copied = length;
        return status == 0 || (status > 0 && m_GrowingSource);
    }
    CacheEntry* entry = nullptr;
    int status = 0;
    do
    {
        entry = FindCachedBlock(block, offset);
        if (entry == nullptr)
            entry = AcquireEntry(block, &status);
    } while (entry == nullptr && status == kRetryFind);
    if (entry == nullptr)
        return status >= 0 && (status == 0 || m_GrowingSource);
    const bool streamed = streamedBlock;
    uint32_t position = offset;
    while (*copied < length)
    {
        const uint32_t held = uint32_t(entry->data.size());
        if (position >= entry->windowStart + held)
        {
            if (!streamed || (status = DecodeNextWindow(*entry)) != 0 || entry->data.empty())
                break;
            continue;
        }
        const uint32_t inWindow = position - entry->windowStart;
        uint32_t count = held - inWindow;
        if (count > length - *copied)
            count = length - *copied;
        std::memcpy(destination + *copied, entry->data.data() + inWindow, count);
        *copied += count;
        position += count;
    }
    ReleaseEntry(*entry, streamed);
    if (status < 0)
        return false;
    return *copied == length || m_GrowingSource;
}

bool ArchiveStorageReader::IsBlockCached(uint32_t block)
{
    Mutex::AutoLock lock(m_CacheMutex);
    for (CacheEntry* entry : m_Cache)
        if (entry->block == block)
            return true;
    return false;
}

int ArchiveStorageReader::DecodeBlockInto(uint32_t block, uint8_t* destination)
{
    const ArchiveBlock& info = m_BlocksInfo.blocks[block];
    IDecompressor* decompressor = GetDecompressor(info.GetCompression());
    if (decompressor == nullptr)
        return -1;
    const uint64_t start = m_CompressedStarts[block];
    const uint8_t* source = BeginMappedRead(start, info.compressedSize);
    const bool mapped = source != nullptr;
    ScopedTempBuffer input;
    if (!mapped)
    {
        uint8_t* buffer = static_cast<uint8_t*>(input.Allocate(info.compressedSize));
        if (buffer == nullptr)
            return -1;
        const int64_t got = RawRead(start, info.compressedSize, buffer);
        if (got < 0)
            return -2;
        if (uint64_t(got) != info.compressedSize)
            return 1;
        source = buffer;
    }
    size_t sourceLength = info.compressedSize, targetLength = info.uncompressedSize;
    const bool decoded = decompressor->DecompressBuffer(source, &sourceLength, destination, &targetLength) &&
                         targetLength == info.uncompressedSize;
    if (mapped)
        EndMappedRead();
    return decoded ? 0 : -1;
}

const uint8_t* ArchiveStorageReader::BeginMappedRead(uint64_t offset, uint64_t length)
{
    Mutex::AutoLock lock(m_FileMutex);
    // The old web form's data area is not the file's bytes one to one.
    if (!m_Mapping.IsMapped() || m_OpenCount == 0 || m_SkipLzmaLength)
        return nullptr;
    const uint64_t at = m_DataStart + offset;
    if (at < m_DataStart || at > m_Mapping.GetSize() || length > m_Mapping.GetSize() - at)
        return nullptr;
    ++m_MappingReaders;
    m_RawBytesRead.fetch_add(length, std::memory_order_relaxed);
    m_RawReadEnd.store(at + length, std::memory_order_relaxed);
    return m_Mapping.GetData() + at;
}

void ArchiveStorageReader::EndMappedRead()
{
    Mutex::AutoLock lock(m_FileMutex);
    // The last use ended while this read decoded from the mapping.
    if (--m_MappingReaders == 0 && m_OpenCount == 0)
        m_Mapping.Unmap();
}

ArchiveStorageReader::CacheEntry* ArchiveStorageReader::FindCachedBlock(uint32_t block, uint32_t offset)
{
    const ArchiveBlock& info = m_BlocksInfo.blocks[block];
    const bool streamed = info.IsStreamed() && info.compressedSize != info.uncompressedSize;
    m_CacheMutex.Lock();
    for (CacheEntry* entry : m_Cache)
    {
        if (entry->block != block)
            continue;
        if (!streamed)
        {
            entry->users.fetch_add(1, std::memory_order_seq_cst);
            m_CacheMutex.Unlock();
            // The thread that decodes the block clears busy once the data is complete.
            while (entry->busy.load(std::memory_order_seq_cst) != 0)
                Thread::Sleep(0.01);
            m_CacheMutex.Lock();
            if (entry->block != block)
            {
                entry->users.fetch_sub(1, std::memory_order_seq_cst);
                m_CacheMutex.Unlock();
                return nullptr;
            }
            entry->stamp = m_StampCounter++;
            m_CacheMutex.Unlock();
            return entry;
        }
        int32_t expected = 0;
        if (!entry->busy.compare_exchange_strong(expected, 1, std::memory_order_seq_cst))
            continue;
        if (entry->windowStart <= offset && offset <= entry->windowStart + entry->data.size())
        {
            entry->users.fetch_add(1, std::memory_order_seq_cst);
            entry->stamp = m_StampCounter++;
            m_CacheMutex.Unlock();
            return entry;
        }
        entry->busy.store(0, std::memory_order_seq_cst);
    }
    m_CacheMutex.Unlock();
    return nullptr;
}

ArchiveStorageReader::CacheEntry* ArchiveStorageReader::AcquireEntry(uint32_t block, int* status)
{
    CacheEntry* chosen = nullptr;
    const ArchiveBlock& info = m_BlocksInfo.blocks[block];
    const bool streamed = info.IsStreamed() && info.compressedSize != info.uncompressedSize;
    {
        Mutex::AutoLock lock(m_CacheMutex);
        // Another thread may have bound an entry to this block since the search: share it
        // rather than decoding the block twice.
        if (!streamed)
            for (CacheEntry* entry : m_Cache)
                if (entry->block == block)
                {
                    *status = kRetryFind;
                    return nullptr;
                }
        for (CacheEntry* entry : m_Cache)
        {
            int32_t expected = 0;
            if (!entry->busy.compare_exchange_strong(expected, 1, std::memory_order_seq_cst))
                continue;
            if (entry->users.load(std::memory_order_seq_cst) != 0)
            {
                entry->busy.store(0, std::memory_order_seq_cst);
                continue;
            }
            if (chosen == nullptr || entry->stamp < chosen->stamp)
            {
                if (chosen != nullptr)
                    chosen->busy.store(0, std::memory_order_seq_cst);
                chosen = entry;
            }
            else
            {
                entry->busy.store(0, std::memory_order_seq_cst);
            }
        }
        if (chosen == nullptr)
        {
            chosen = VEXEL_NEW(CacheEntry, kMemFile);
            chosen->stamp = m_StampCounter++;
            m_Cache.push_back(chosen);
        }
        BindEntry(*chosen, block);
        chosen->users.store(1, std::memory_order_seq_cst);
    }
    *status = streamed ? DecodeNextWindow(*chosen) : DecodeWholeBlock(*chosen);
    if (*status == 0 || (streamed && *status == 1))
    {
        if (!streamed)
            chosen->busy.store(0, std::memory_order_seq_cst);
        return chosen;
    }
    Mutex::AutoLock lock(m_CacheMutex);
    BindEntry(*chosen, kNoBlock);
    chosen->users.fetch_sub(1, std::memory_order_seq_cst);
    chosen->busy.store(0, std::memory_order_seq_cst);
    return nullptr;
}

void ArchiveStorageReader::BindEntry(CacheEntry& entry, uint32_t block)
{
    const size_t count = m_BlocksInfo.blocks.size();
    const ArchiveBlock* next = block < count ? &m_BlocksInfo.blocks[block] : nullptr;
    const bool nextStreamed = next != nullptr && next->IsStreamed() && next->GetCompression() != kCompressionNone;
    if (entry.streamState != nullptr && entry.block < count)
    {
        const CompressionType oldKind = m_BlocksInfo.blocks[entry.block].GetCompression();
        if (!nextStreamed || next->GetCompression() != oldKind)
        {
            IDecompressor* decompressor = GetDecompressor(oldKind);
            if (decompressor != nullptr)
                decompressor->ReleaseStreamState(entry.streamState);
            entry.streamState = nullptr;
        }
    }
    entry.block = block;
    entry.windowStart = 0;
    entry.data.clear();
    if (nextStreamed)
    {
        IDecompressor* decompressor = GetDecompressor(next->GetCompression());
        if (decompressor == nullptr || !decompressor->CreateStreamState(&entry.streamState))
            entry.streamState = nullptr;
    }
    entry.input.clear();
    entry.inputPosition = 0;
    entry.inputRead = 0;
    entry.stamp = m_StampCounter++;
}

IDecompressor* ArchiveStorageReader::GetDecompressor(CompressionType type)
{
    if (type >= kCompressionCount)
        return nullptr;
    // Called with or without the cache mutex; the recursive mutex serialises the creation.
    Mutex::AutoLock lock(m_CacheMutex);
    if (m_Decompressors[type] == nullptr)
        m_Decompressors[type] = CreateDecompressor(type, kMemFile);
    return m_Decompressors[type];
}

int ArchiveStorageReader::DecodeWholeBlock(CacheEntry& entry)
{
    const ArchiveBlock& info = m_BlocksInfo.blocks[entry.block];
    IDecompressor* decompressor = GetDecompressor(info.GetCompression());
    const bool stored = info.compressedSize == info.uncompressedSize;
    if (decompressor == nullptr && !stored)
        return -1;
    entry.data.resize_uninitialized(info.uncompressedSize);
    if (entry.data.size() != info.uncompressedSize)
        return -1;
    const uint64_t start = m_CompressedStarts[entry.block];
    if (stored)
    {
        const int64_t got = RawRead(start, info.compressedSize, entry.data.data());
        if (got < 0)
            return -2;
        if (uint64_t(got) != info.compressedSize)
            return 1;
    }
    else
    {
        entry.input.resize_uninitialized(info.compressedSize);
        if (entry.input.size() != info.compressedSize)
            return -1;
        const int64_t got = RawRead(start, info.compressedSize, entry.input.data());
        if (got < 0)
            return -2;
        if (uint64_t(got) != info.compressedSize)
            return 1;
        size_t sourceLength = info.compressedSize, targetLength = info.uncompressedSize;
        if (!decompressor->DecompressBuffer(entry.input.data(), &sourceLength, entry.data.data(), &targetLength) ||
            targetLength != info.uncompressedSize)
            return -1;
        entry.input.clear();
        m_DecodeCount.fetch_add(1, std::memory_order_relaxed);
    }
    entry.windowStart = 0;
    return 0;
}

int ArchiveStorageReader::DecodeNextWindow(CacheEntry& entry)
{
    const ArchiveBlock& info = m_BlocksInfo.blocks[entry.block];
    IDecompressor* decompressor = GetDecompressor(info.GetCompression());
    if (decompressor == nullptr || entry.streamState == nullptr)
        return -1;
    entry.windowStart += uint32_t(entry.data.size());
    const uint32_t left = info.uncompressedSize - entry.windowStart;
    const uint32_t window = left < kStreamWindowSize ? left : kStreamWindowSize;
    entry.data.resize_uninitialized(window);
    if (window == 0)
        return 0;
    uint32_t produced = 0;
    while (produced < window)
    {
        if (entry.inputPosition >= entry.input.size())
        {
            const uint32_t unread = info.compressedSize - entry.inputRead;
            const uint32_t chunk = unread < kStreamWindowSize ? unread : kStreamWindowSize;
            if (chunk != 0)
            {
                entry.input.resize_uninitialized(chunk);
                const int64_t got = RawRead(m_CompressedStarts[entry.block] + entry.inputRead, chunk, entry.input.data());
                if (got < 0)
                {
                    entry.data.resize_uninitialized(produced);
                    return -2;
                }
                entry.input.resize_uninitialized(size_t(got));
                entry.inputPosition = 0;
                entry.inputRead += uint32_t(got);
            }
        }
        const size_t available = entry.input.size() - entry.inputPosition;
        const bool complete = entry.inputRead == info.compressedSize && available == 0 && entry.windowStart + window == info.uncompressedSize;
        if (available == 0 && !complete)
        {
            entry.data.resize_uninitialized(produced);
            return 1;
        }
        size_t sourceLength = available;
        size_t targetLength = window - produced;
        if (!decompressor->DecompressStream(entry.streamState, available != 0 ? entry.input.data() + entry.inputPosition : nullptr,
                                            &sourceLength, entry.data.data() + produced, &targetLength, complete))
        {
            entry.data.resize_uninitialized(produced);
            return -1;
        }
        if (sourceLength == 0 && targetLength == 0)
        {
            entry.data.resize_uninitialized(produced);
            return 1;
        }
        entry.inputPosition += uint32_t(sourceLength);
        produced += uint32_t(targetLength);
    }
    entry.data.resize_uninitialized(produced);
    return 0;
}

void ArchiveStorageReader::ReleaseEntry(CacheEntry& entry, bool streamed)
{
    Mutex::AutoLock lock(m_CacheMutex);
    entry.stamp = SecondsSinceStart();
    entry.users.fetch_sub(1, std::memory_order_seq_cst);
    if (streamed)
        entry.busy.store(0, std::memory_order_seq_cst);
}

void ArchiveStorageReader::FreeIdleEntries()
{
    Mutex::AutoLock lock(m_CacheMutex);
    size_t kept = 0;
    for (size_t i = 0; i < m_Cache.size(); ++i)
    {
        CacheEntry* entry = m_Cache[i];
        int32_t expected = 0;
        if (entry->users.load(std::memory_order_seq_cst) == 0 && entry->busy.compare_exchange_strong(expected, 1, std::memory_order_seq_cst))
        {
            BindEntry(*entry, kNoBlock);
            VEXEL_DELETE(entry, kMemFile);
            continue;
        }
        m_Cache[kept++] = entry;
    }
    m_Cache.resize_uninitialized(kept);
}

int64_t ArchiveStorageReader::RawRead(uint64_t offset, uint64_t length, void* destination)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    Mutex::AutoLock lock(m_FileMutex);
    uint64_t done = 0;
    while (done < length)
    {
        uint64_t at = offset + done;
        uint64_t count = length - done;
        if (m_SkipLzmaLength)
        {
            // The 8-byte length of the old .lzma layout sits after the 5 property bytes.
            if (at < 5)
                count = count < 5 - at ? count : 5 - at;
            else
                at += 8;
        }
        uint64_t got = 0;
        if (!m_File.ReadAt(m_DataStart + at, count, out + done, &got))
            return -1;
        if (got == 0)
            break;
        done += got;
        m_RawBytesRead.fetch_add(got, std::memory_order_relaxed);
        m_RawReadEnd.store(m_DataStart + at + got, std::memory_order_relaxed);
    }
    return int64_t(done);
}

void ArchiveStorageReader::CollectOldDirectory(uint64_t offset, const uint8_t* bytes, uint64_t length)
{
    Mutex::AutoLock lock(m_CollectorMutex);
    if (IsDirectoryComplete())
        return;
    OldDirectoryParse& parse = m_OldDirectory;
    int result;
    if (offset == 0 && parse.bytes.empty())
    {
        // Usually the first read holds the whole directory: parse it in place.
        result = ContinueOldDirectory(bytes, size_t(length));
        if (result == kArchiveReadShort)
        {
            parse.bytes.assign(bytes, bytes + length);
            if (parse.bytes.size() != length)
                result = kArchiveReadInvalid;
        }
    }
    else
    {
        const uint64_t collected = parse.bytes.size();
        // Only bytes that continue what was collected: a gap would be parsed as zeros.
        if (offset > collected || offset + length <= collected)
            return;
        const uint64_t skip = collected - offset;
        parse.bytes.resize_uninitialized(size_t(collected + length - skip));
        if (parse.bytes.size() != collected + length - skip)
            result = kArchiveReadInvalid;
        else
        {
            std::memcpy(parse.bytes.data() + collected, bytes + skip, size_t(length - skip));
            result = ContinueOldDirectory(parse.bytes.data(), parse.bytes.size());
        }
    }
    if (result == kArchiveReadShort)
        return;
    ArchiveNodeList nodes;
    nodes.swap(parse.nodes);
    if (result == kArchiveReadOk && !ValidateNodes(nodes))
        result = kArchiveReadInvalid;
    if (result != kArchiveReadOk)
    {
        ErrorString(FormatString("Unable to read the directory of archive file: %s", PathForLog(m_Path).c_str()).c_str());
        nodes.clear();
    }
    m_Nodes.swap(nodes);
    parse = OldDirectoryParse();
    m_DirectoryComplete.store(true, std::memory_order_release);
}

bool IsArchiveStream(FileAccessor& file)
{
    std::string signature;
    for (;;)
    {
        char c;
        uint64_t got = 0;
        if (!file.Read(1, &c, &got) || got != 1 || c == 0)
            break;
        if (signature.size() >= kMaxSignatureLength)
            return false;
        signature.push_back(c);
    }
    return signature == kArchiveSignatureFS || signature == kArchiveSignatureWeb || signature == kArchiveSignatureRaw ||
           signature == kArchiveSignatureArchive;
}
