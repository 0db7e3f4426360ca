// Writes a "VexelFS" archive from data handed over block by block: chunked blocks are stored or
// LZ4-compressed chunk by chunk, streamed blocks pass through; Finish writes header, blocks
// info and directory and reports the CRC-32 of all uncompressed data.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Serialization/Archive/ArchiveFormat.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"

class ICompressor;

class ArchiveStorageWriter
{
public:
    ArchiveStorageWriter();
    ~ArchiveStorageWriter();
    ArchiveStorageWriter(const ArchiveStorageWriter&) = delete;
    ArchiveStorageWriter& operator=(const ArchiveStorageWriter&) = delete;

    // blocksInfoAfterHeader: the data goes to path + ".tmp" first and is copied behind the blocks
    // info at the end; otherwise the blocks info is written last and the data in place.
    bool Open(const char* path, bool blocksInfoAfterHeader, bool webSignature);
    bool BeginBlock(bool streamed, CompressionType compression, int level, uint32_t chunkSize);
    bool BeginChunkedBlock(CompressionType compression, int level, uint32_t chunkSize) { return BeginBlock(false, compression, level, chunkSize); }
    bool BeginStreamedBlock(CompressionType compression, int level) { return BeginBlock(true, compression, level, 0xFFFFFFFFu); }
    bool AddData(const void* bytes, uint64_t length);
    bool EndBlock(bool final);
    bool AddNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size);
    bool Finish(uint32_t* crc);

    const ArchiveHeader& GetHeader() const { return m_Header; }
    const ArchiveBlockList& GetBlocks() const { return m_BlocksInfo.blocks; }
    const ArchiveNodeList& GetNodes() const { return m_Nodes; }

private:
    bool FlushChunk(const uint8_t* bytes, uint64_t length);
    bool WriteStream(const uint8_t* bytes, uint64_t length, bool final);
    bool WriteBlocksInfoAndDirectory();
    bool ReserveHeader();
    void ReleaseCompressor();

    std::string m_Path;
    std::string m_DataPath; // where the data goes first (the path itself or its ".tmp")
    FileAccessor m_File;
    bool m_FileOpen = false;
    std::set<std::string> m_NodePaths;
    ArchiveHeader m_Header;
    ArchiveBlocksInfo m_BlocksInfo;
    ArchiveNodeList m_Nodes;
    uint64_t m_TotalUncompressed = 0;
    uint64_t m_TotalWritten = 0;
    uint32_t m_Crc = 0xFFFFFFFFu;

    int m_Level = 5;
    uint32_t m_ChunkSize = 0xFFFFFFFFu;
    ICompressor* m_Compressor = nullptr;
    void* m_StreamState = nullptr;
    dynamic_array<uint8_t> m_Pending;
    dynamic_array<uint8_t> m_Output;
    ArchiveBlock m_Block;
    bool m_BlockStarted = false;
};
