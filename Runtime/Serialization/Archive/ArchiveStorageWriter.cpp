#include "Runtime/Serialization/Archive/ArchiveStorageWriter.h"
#include <cstring>
#include "Runtime/Foundation/Containers/ScopedTempBuffer.h"
#include "Runtime/Foundation/Hash/CRC32.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/Archive/Compression.h"
#include "Runtime/Serialization/FileSystem/FileEntry.h"
#include "Runtime/Serialization/FileSystem/MemoryFileSystem.h"

namespace
{
const uint64_t kStreamOutputSize = 0x20000;
const uint64_t kCopyPieceSize = 0x8000;

void PutU16(uint8_t*& out, uint16_t value)
{
    *out++ = uint8_t(value >> 8);
    *out++ = uint8_t(value);
}
void PutU32(uint8_t*& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        *out++ = uint8_t(value >> shift);
}
void PutU64(uint8_t*& out, uint64_t value)
{
    PutU32(out, uint32_t(value >> 32));
    PutU32(out, uint32_t(value));
}
void PutString(uint8_t*& out, const std::string& value)
{
    std::memcpy(out, value.c_str(), value.size() + 1);
    out += value.size() + 1;
}

bool WriteAll(FileAccessor& file, const void* bytes, uint64_t length)
{
    uint64_t written = 0;
    return file.Write(length, bytes, &written) && written == length;
}

void LogError(const char* format, const std::string& path)
{
    ErrorString(FormatString(format, PathForLog(path).c_str()).c_str());
}
}

ArchiveStorageWriter::ArchiveStorageWriter() : m_Pending(kMemFile), m_Output(kMemFile)
{
    m_BlocksInfo.blocks = ArchiveBlockList(kMemFile);
}

ArchiveStorageWriter::~ArchiveStorageWriter()
{
    ReleaseCompressor();
    if (m_FileOpen)
        m_File.Close();
}

void ArchiveStorageWriter::ReleaseCompressor()
{
    if (m_Compressor != nullptr && m_StreamState != nullptr)
        m_Compressor->ReleaseStreamState(m_StreamState);
    m_StreamState = nullptr;
    VEXEL_DELETE(m_Compressor, kMemFile);
    m_Compressor = nullptr;
}

bool ArchiveStorageWriter::ReserveHeader()
{
    const uint64_t headerSize = ArchiveHeaderSize(m_Header);
    if (!m_File.SetLength(headerSize) || !m_File.Seek(0, kFileSeekEnd) || m_File.Position() != headerSize)
    {
        LogError("Unable to reserve header in the archive file: '%s'", m_Path);
        return false;
    }
    return true;
}

bool ArchiveStorageWriter::Open(const char* path, bool blocksInfoAfterHeader, bool webSignature)
{
    m_Path = path != nullptr ? path : "";
    m_NodePaths.clear();
    m_BlocksInfo.blocks.clear();
    m_BlocksInfo.hash = Hash128();
    m_Nodes.clear();
    m_Header = ArchiveHeader();
    if (!blocksInfoAfterHeader)
        m_Header.flags |= ArchiveHeaderFlags::BlocksInfoLast;
    if (webSignature)
    {
        m_Header.signature = kArchiveSignatureWeb;
        m_Header.flags |= ArchiveHeaderFlags::WebSignature;
    }
    m_TotalUncompressed = 0;
    m_TotalWritten = 0;
    m_Crc = CRC32Init();
    m_DataPath = blocksInfoAfterHeader ? m_Path + ".tmp" : m_Path;
    if (!m_File.OpenPath(m_DataPath.c_str(), kFileOpenWrite, 0))
    {
        LogError("Unable to open archive file for writing: '%s'", m_DataPath);
        return false;
    }
    m_FileOpen = true;
    return blocksInfoAfterHeader || ReserveHeader();
}

bool ArchiveStorageWriter::BeginBlock(bool streamed, CompressionType compression, int level, uint32_t chunkSize)
{
    if (m_BlockStarted && !EndBlock(true))
        return false;
    const bool keep = m_Compressor != nullptr && m_Compressor->GetCompressionType() == compression &&
                      (!streamed || m_StreamState != nullptr || m_Compressor->CreateStreamState(&m_StreamState, level));
    if (!keep)
    {
        if (m_Compressor != nullptr && m_StreamState != nullptr)
            m_Compressor->ReleaseStreamState(m_StreamState);
        m_StreamState = nullptr;
        if (m_Compressor != nullptr && m_Compressor->GetCompressionType() != compression)
        {
            VEXEL_DELETE(m_Compressor, kMemFile);
            m_Compressor = nullptr;
        }
    }
    m_ChunkSize = chunkSize != 0 ? chunkSize : 0xFFFFFFFFu;
    m_Level = level;
    if (compression != kCompressionNone && m_Compressor == nullptr)
    {
        m_Compressor = CreateCompressor(compression, kMemFile);
        if (m_Compressor == nullptr)
            return false;
    }
    if (streamed && m_Compressor != nullptr && m_StreamState == nullptr && !m_Compressor->CreateStreamState(&m_StreamState, level))
        return false;
    m_Block = ArchiveBlock();
    m_Block.flags = uint16_t(compression | (streamed ? ArchiveBlockFlags::Streamed : 0));
    m_BlockStarted = true;
    return true;
}

bool ArchiveStorageWriter::AddData(const void* bytes, uint64_t length)
{
    if (!m_BlockStarted)
    {
        LogError("BeginBlock must be called before adding any data to the archive '%s'!", m_Path);
        return false;
    }
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    if (m_Block.IsStreamed())
    {
        if (!m_Pending.empty())
        {
            ErrorString("Compression buffer must not be used for the streamed block!");
            return false;
        }
        return WriteStream(in, length, false);
    }
    while (length != 0)
    {
        const uint64_t room = m_ChunkSize - m_Pending.size();
        const uint64_t take = length < room ? length : room;
        if (m_Pending.empty() && take == m_ChunkSize)
        {
            // A whole chunk straight from the caller's memory.
            if (!FlushChunk(in, take))
                return false;
        }
        else
        {
            const size_t old = m_Pending.size();
            m_Pending.resize_uninitialized(old + size_t(take), true);
            if (m_Pending.size() != old + take)
                return false;
            std::memcpy(m_Pending.data() + old, in, size_t(take));
            if (m_Pending.size() == m_ChunkSize && !FlushChunk(m_Pending.data(), m_Pending.size()))
                return false;
        }
        in += take;
        length -= take;
    }
    return true;
}

bool ArchiveStorageWriter::FlushChunk(const uint8_t* bytes, uint64_t length)
{
    if (length == 0)
        return true;
    m_Crc = CRC32Update(m_Crc, bytes, size_t(length));
    ArchiveBlock block = m_Block;
    const uint8_t* toWrite = bytes;
    uint64_t writeLength = length;
    bool compressed = false;
    if (m_Compressor != nullptr)
    {
        m_Output.resize_uninitialized(size_t(length));
        size_t produced = m_Output.size();
        if (m_Output.size() == length && m_Compressor->CompressBuffer(bytes, size_t(length), m_Output.data(), &produced, m_Level) && produced < length)
        {
            toWrite = m_Output.data();
            writeLength = produced;
            compressed = true;
        }
    }
    if (!compressed)
        block.flags = uint16_t(block.flags & ~ArchiveBlockFlags::CompressionMask); // stored as it is
    if (!WriteAll(m_File, toWrite, writeLength))
    {
        LogError("Failed to write compressed chunk to the archive '%s'!", m_Path);
        return false;
    }
    block.uncompressedSize = uint32_t(length);
    block.compressedSize = uint32_t(writeLength);
    m_TotalUncompressed += length;
    m_TotalWritten += writeLength;
    m_BlocksInfo.blocks.push_back(block);
    if (bytes == m_Pending.data())
        m_Pending.clear();
    m_Block.uncompressedSize = 0;
    m_Block.compressedSize = 0;
    return true;
}

bool ArchiveStorageWriter::WriteStream(const uint8_t* bytes, uint64_t length, bool final)
{
    if (length == 0 && !final)
        return true;
    uint64_t consumed = 0;
    uint64_t written = 0;
    if (m_Compressor != nullptr)
    {
        m_Output.resize_uninitialized(kStreamOutputSize);
        bool more = true;
        while (consumed < length || (final && more))
        {
            m_Crc = CRC32Update(m_Crc, bytes + consumed, size_t(length - consumed));
            size_t in = size_t(length - consumed), out = m_Output.size();
            if (!m_Compressor->CompressStream(m_StreamState, bytes + consumed, &in, m_Output.data(), &out, consumed + in >= length))
            {
                LogError("Failed to compress stream when creating archive '%s'!", m_Path);
                return false;
            }
            if (out != 0 && !WriteAll(m_File, m_Output.data(), out))
            {
                LogError("Failed to write compressed stream to the archive '%s'!", m_Path);
                return false;
            }
            consumed += in;
            written += out;
            more = out != 0;
        }
    }
    else if (length != 0)
    {
        m_Crc = CRC32Update(m_Crc, bytes, size_t(length));
        if (!WriteAll(m_File, bytes, length))
        {
            LogError("Failed to write compressed stream to the archive '%s'!", m_Path);
            return false;
        }
        written = length;
    }
    m_Block.uncompressedSize += uint32_t(length);
    m_Block.compressedSize += uint32_t(written);
    m_TotalUncompressed += length;
    m_TotalWritten += written;
    if (final && (m_Block.uncompressedSize != 0 || m_Block.compressedSize != 0))
    {
        m_BlocksInfo.blocks.push_back(m_Block);
        m_Block.uncompressedSize = 0;
        m_Block.compressedSize = 0;
    }
    return true;
}

bool ArchiveStorageWriter::EndBlock(bool final)
{
    if (!m_BlockStarted)
    {
        LogError("BeginBlock must be called before adding any data to the archive '%s'!", m_Path);
        return false;
    }
    if (!m_Block.IsStreamed())
        return FlushChunk(m_Pending.data(), m_Pending.size());
    return WriteStream(nullptr, 0, final);
}

bool ArchiveStorageWriter::AddNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size)
{
    const std::string name = path != nullptr ? path : "";
    if (!IsSafeArchiveNodePath(name))
    {
        ErrorString(FormatString("Node path '%s' is not a relative path inside the archive", EscapeForLog(name).c_str()).c_str());
        return false;
    }
    if (offset > UINT64_MAX - size)
        return false;
    if (!m_NodePaths.insert(name).second)
    {
        ErrorString(FormatString("Node '%s' already exists in the archive", EscapeForLog(name).c_str()).c_str());
        return false;
    }
    for (const ArchiveNode& existing : m_Nodes)
    {
        if (existing.offset < offset + size && offset < existing.offset + existing.size)
        {
            ErrorString(FormatString("Node '%s' overlaps with existing node '%s' in the archive", EscapeForLog(name).c_str(), EscapeForLog(existing.path).c_str()).c_str());
            return false;
        }
    }
    ArchiveNode node;
    node.offset = offset;
    node.size = size;
    node.flags = flags;
    node.path = name;
    m_Nodes.push_back(node);
    return true;
}

bool ArchiveStorageWriter::WriteBlocksInfoAndDirectory()
{
    const uint64_t size = BlocksInfoSize(m_BlocksInfo) + DirectorySize(m_Nodes);
    if (size > 0xFFFFFFFFu)
        return false;
    ScopedTempBuffer buffer;
    uint8_t* bytes = static_cast<uint8_t*>(buffer.Allocate(size_t(size)));
    if (bytes == nullptr)
        return false;
    uint8_t* out = bytes;
    std::memcpy(out, m_BlocksInfo.hash.u64, 16);
    out += 16;
    PutU32(out, uint32_t(m_BlocksInfo.blocks.size()));
    for (const ArchiveBlock& block : m_BlocksInfo.blocks)
    {
        PutU32(out, block.uncompressedSize);
        PutU32(out, block.compressedSize);
        PutU16(out, block.flags);
    }
    PutU32(out, uint32_t(m_Nodes.size()));
    for (const ArchiveNode& node : m_Nodes)
    {
        PutU64(out, node.offset);
        PutU64(out, node.size);
        PutU32(out, node.flags);
        PutString(out, node.path);
    }
    m_Header.flags = (m_Header.flags & ~0x7Fu) | ArchiveHeaderFlags::DirectoryWithBlocks;
    if (!WriteAll(m_File, bytes, size))
        return false;
    m_Header.compressedBlocksInfoSize = uint32_t(size);
    m_Header.uncompressedBlocksInfoSize = uint32_t(size);
    m_Header.size = size + ArchiveHeaderSize(m_Header) + m_TotalWritten;
    return true;
}

bool ArchiveStorageWriter::Finish(uint32_t* crc)
{
    if (!m_BlockStarted || !EndBlock(true))
    {
        LogError("Unable to process final block of to archive file: '%s'", m_Path);
        return false;
    }
    const bool viaTemporary = m_DataPath != m_Path;
    if (viaTemporary)
    {
        const bool closed = m_File.Close();
        m_FileOpen = false;
        if (!closed)
        {
            LogError("Failed to close temporary archive file: '%s'", m_DataPath);
            return false;
        }
        if (!m_File.OpenPath(m_Path.c_str(), kFileOpenWrite, 0))
        {
            LogError("Unable to open final archive file for writing: %s", m_Path);
            return false;
        }
        m_FileOpen = true;
        if (!ReserveHeader())
            return false;
    }
    const uint32_t finalCrc = CRC32Finalize(m_Crc);
    if (!WriteBlocksInfoAndDirectory())
    {
        LogError("Unable to write directory to archive file: '%s'", m_Path);
        return false;
    }
    if (viaTemporary)
    {
        FileAccessor temporary;
        if (!temporary.OpenPath(m_DataPath.c_str(), kFileOpenRead, 0))
        {
            LogError("Unable to open temporary archive file for reading: '%s'", m_DataPath);
            return false;
        }
        ScopedTempBuffer buffer;
        void* piece = buffer.Allocate(kCopyPieceSize);
        uint64_t copied = 0;
        for (;;)
        {
            uint64_t got = 0;
            if (piece == nullptr || !temporary.Read(kCopyPieceSize, piece, &got) || got == 0)
                break;
            uint64_t written = 0;
            if (!m_File.Write(got, piece, &written))
                break;
            copied += written;
            if (written != got)
                break;
        }
        temporary.Close();
        if (copied != m_TotalWritten)
        {
            LogError("Copying data failed when creating archive file: '%s'", m_Path);
            return false;
        }
        DeletePath(m_DataPath.c_str(), false);
    }
    // The header is written last, once its sizes are known.
    const uint64_t headerSize = ArchiveHeaderSize(m_Header);
    ScopedTempBuffer headerBuffer;
    uint8_t* header = static_cast<uint8_t*>(headerBuffer.Allocate(size_t(headerSize)));
    uint8_t* out = header;
    PutString(out, m_Header.signature);
    PutU32(out, m_Header.formatVersion);
    PutString(out, m_Header.playerVersion);
    PutString(out, m_Header.engineVersion);
    PutU64(out, m_Header.size);
    PutU32(out, m_Header.compressedBlocksInfoSize);
    PutU32(out, m_Header.uncompressedBlocksInfoSize);
    PutU32(out, m_Header.flags);
    if (!m_File.Seek(0, kFileSeekBegin))
    {
        LogError("Unable to seek archive file: '%s'", m_Path);
        return false;
    }
    if (!WriteAll(m_File, header, headerSize))
    {
        LogError("Unable to write header to archive file: '%s'", m_Path);
        return false;
    }
    const uint64_t expected = m_TotalWritten + headerSize + m_Header.compressedBlocksInfoSize;
    const uint64_t actual = m_File.Size();
    if (actual != expected)
    {
        ErrorString(FormatString("Mismatching archive size: '%s'. Expected %llu, got %llu", PathForLog(m_Path).c_str(),
                                 (unsigned long long)expected, (unsigned long long)actual).c_str());
        return false;
    }
    const bool closed = m_File.Close();
    m_FileOpen = false;
    if (!closed)
    {
        LogError("Failed to close archive file: '%s'", m_Path);
        return false;
    }
    if (crc != nullptr)
        *crc = finalCrc;
    return true;
}
