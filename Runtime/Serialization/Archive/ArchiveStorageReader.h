// Reader of one archive container: opens it, reads header, block table and directory (current
// "VexelFS" form and the old "VexelWeb", "VexelRaw" and "VexelArchive" forms), and delivers any
// byte range of the uncompressed stream to several threads at once, decoding blocks on demand
// through a small cache of decoded blocks. Shared by reference.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Serialization/Archive/ArchiveFormat.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FileMapping.h"

class IDecompressor;

// Results of the reading steps: 0 success, -1 not an archive / unsupported / malformed (logged
// by Open), 1 the file could not be read far enough.
enum ArchiveReadResult : int
{
    kArchiveReadOk = 0,
    kArchiveReadInvalid = -1,
    kArchiveReadShort = 1
};

class ArchiveStorageReader : public ThreadSharedObject
{
public:
    ArchiveStorageReader();

    // Opens the archive at path (resolved through the file system), or on a prepared entry such
    // as a memory file's. On success the use begun here stays open (end it with EndUse).
    int Open(const char* path);
    int Open(const FileEntry& entry);

    bool BeginUse();
    void EndUse();

    // Delivers up to size bytes of the uncompressed stream at offset. A source that may still
    // grow (SetGrowingSource) reports bytes not yet there as a short, successful read; for a
    // complete file a short read is a failure.
    bool Read(uint64_t offset, uint64_t size, void* destination, uint64_t* bytesRead);

    // The parsing steps of Open on an already open accessor.
    int ReadHeaderAndDirectory(FileAccessor& file);

    // The single steps, also used on a stream that is still arriving.
    static int ReadSignature(FileAccessor& file, ArchiveHeader& header);
    static int ReadHeader(FileAccessor& file, ArchiveHeader& header);
    // The old streamed header of "VexelWeb" and "VexelRaw" (after the signature), turned into the
    // header and the single block it describes.
    static int ReadOldStreamedHeader(FileAccessor& file, ArchiveHeader& header, ArchiveBlocksInfo& info);
    static int ReadBlocksInfo(FileAccessor& file, ArchiveBlocksInfo& info);
    static int ReadDirectory(FileAccessor& file, ArchiveNodeList& nodes);

    const ArchiveHeader& GetHeader() const { return m_Header; }
    const ArchiveBlocksInfo& GetBlocksInfo() const { return m_BlocksInfo; }
    const ArchiveBlockList& GetBlocks() const { return m_BlocksInfo.blocks; }
    const ArchiveNodeList& GetNodes() const { return m_Nodes; }
    bool IsDirectoryComplete() const { return m_DirectoryComplete.load(std::memory_order_acquire); }
    bool HasStreamedCompressedBlocks() const;
    uint64_t GetUncompressedSize() const { return m_UncompressedStarts.empty() ? 0 : m_UncompressedStarts.back(); }
    // The file offset just past the data area: where an archive ends whose header records no file
    // size (the old streamed form before version 2).
    uint64_t GetDataEnd() const;
    const std::string& GetMountPrefix() const { return m_MountPrefix; }
    void SetMountPrefix(const std::string& prefix) { m_MountPrefix = prefix; }
    const std::string& GetPath() const { return m_Path; }

    // Set before Open when the archive is read while it is still arriving (a download).
    void SetGrowingSource(bool growing) { m_GrowingSource = growing; }
    // Whole blocks decoded so far (each decode of a block into the cache counts once).
    uint32_t GetBlockDecodeCount() const { return m_DecodeCount.load(std::memory_order_relaxed); }
    uint64_t GetRawBytesRead() const { return m_RawBytesRead.load(std::memory_order_relaxed); }
    // The file position just after the last raw read of the data area.
    uint64_t GetRawReadEnd() const { return m_RawReadEnd.load(std::memory_order_relaxed); }

protected:
    ~ArchiveStorageReader() override;

private:
    struct CacheEntry
    {
        CacheEntry();
        uint32_t block;
        uint32_t windowStart;
        dynamic_array<uint8_t> data;
        std::atomic<int32_t> users;
        std::atomic<int32_t> busy;
        int32_t stamp;
        void* streamState;
        dynamic_array<uint8_t> input;
        uint32_t inputPosition;
        uint32_t inputRead;
    };

    int ParseCurrentForm(FileAccessor& file, const std::string& signature);
    int ParseOldArchiveForm(FileAccessor& file);
    int ParseOldStreamedForm(FileAccessor& file, bool web);
    int ValidateLayout(FileAccessor& file);
    bool ValidateNodes(const ArchiveNodeList& nodes) const;

    bool ReadFromBlock(uint32_t block, uint32_t offset, uint32_t length, uint8_t* destination, uint32_t* copied);
    bool IsBlockCached(uint32_t block);
    // Decodes a whole block straight into destination (status as for DecodeWholeBlock).
    int DecodeBlockInto(uint32_t block, uint8_t* destination);
    // The compressed bytes of a data-area range in the file's mapping, or null when the file is
    // not mapped or the range lies outside it. A non-null result holds the mapping until
    // EndMappedRead.
    const uint8_t* BeginMappedRead(uint64_t offset, uint64_t length);
    void EndMappedRead();
    CacheEntry* FindCachedBlock(uint32_t block, uint32_t offset);
    CacheEntry* AcquireEntry(uint32_t block, int* status);
    void BindEntry(CacheEntry& entry, uint32_t block);
    int DecodeWholeBlock(CacheEntry& entry);
    int DecodeNextWindow(CacheEntry& entry);
    void ReleaseEntry(CacheEntry& entry, bool streamed);
    void FreeIdleEntries();
    IDecompressor* GetDecompressor(CompressionType type);
    // Bytes of the data area at a stream offset; returns the bytes got, or -1 on a failed read.
    int64_t RawRead(uint64_t offset, uint64_t length, void* destination);
    void CollectOldDirectory(uint64_t offset, const uint8_t* bytes, uint64_t length);
    int ContinueOldDirectory(const uint8_t* bytes, size_t size);

    ArchiveHeader m_Header;
    ArchiveBlocksInfo m_BlocksInfo;
    ArchiveNodeList m_Nodes;
    dynamic_array<uint64_t> m_UncompressedStarts;
    dynamic_array<uint64_t> m_CompressedStarts;

    std::string m_Path;
    FileEntry m_Entry;
    FileAccessor m_File;
    uint64_t m_DataStart = 0;
    std::atomic<uint64_t> m_RawBytesRead{0};
    std::atomic<uint64_t> m_RawReadEnd{0};
    int32_t m_OpenCount = 0;
    Mutex m_FileMutex;
    // The archive file mapped while it is open (local files only); readers using it are
    // counted so that the last use's end unmaps it only once they are done.
    FileMapping m_Mapping;
    int32_t m_MappingReaders = 0;

    std::atomic<bool> m_DirectoryComplete{false};
    // The old directory of the web form, parsed as its bytes come in: the bytes collected from
    // the stream start, the nodes complete so far and where the parse stands.
    struct OldDirectoryParse
    {
        dynamic_array<uint8_t> bytes{kMemFile};
        ArchiveNodeList nodes;
        bool counted = false;
        uint32_t count = 0;
        size_t parsed = 0;  // end of the last complete record
        size_t scanned = 0; // no path terminator before this position in the current record
    };
    OldDirectoryParse m_OldDirectory;
    Mutex m_CollectorMutex;
    bool m_SkipLzmaLength = false;
    bool m_GrowingSource = false;
    std::string m_MountPrefix;

    dynamic_array<CacheEntry*> m_Cache;
    Mutex m_CacheMutex;
    int32_t m_StampCounter = 0;
    IDecompressor* m_Decompressors[kCompressionCount] = {};
    std::atomic<uint32_t> m_DecodeCount{0};
};

// Reads a string byte by byte from the accessor's position and tells whether it is one of the
// four archive signatures.
bool IsArchiveStream(FileAccessor& file);
