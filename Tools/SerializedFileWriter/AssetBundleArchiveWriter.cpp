#include "Tools/SerializedFileWriter/AssetBundleArchiveWriter.h"
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <lzma.h>
#include "Runtime/Foundation/Hash/CRC32.h"
#include "Runtime/Serialization/Archive/ArchiveStorageWriter.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"

namespace
{
const uint32_t kChunkSize = 128 * 1024;

struct BigEndian
{
    std::vector<uint8_t> bytes;
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) { U8(uint8_t(v >> 8)); U8(uint8_t(v)); }
    void U32(uint32_t v) { for (int s = 24; s >= 0; s -= 8) U8(uint8_t(v >> s)); }
    void U64(uint64_t v) { U32(uint32_t(v >> 32)); U32(uint32_t(v)); }
    void Str(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); U8(0); }
    void Raw(const std::vector<uint8_t>& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
};

// The 5 property bytes, then the raw LZMA1 stream.
bool EncodeLzma(const std::vector<uint8_t>& in, std::vector<uint8_t>& out)
{
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, 6))
        return false;
    options.dict_size = 1u << 20;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    out.assign(5, 0);
    if (lzma_properties_encode(&filters[0], out.data()) != LZMA_OK)
        return false;
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
        return false;
    std::vector<uint8_t> coded(in.size() + in.size() / 2 + 1024);
    stream.next_in = in.data();
    stream.avail_in = in.size();
    stream.next_out = coded.data();
    stream.avail_out = coded.size();
    lzma_ret result = LZMA_OK;
    while (result == LZMA_OK)
        result = lzma_code(&stream, LZMA_FINISH);
    coded.resize(coded.size() - stream.avail_out);
    lzma_end(&stream);
    if (result != LZMA_STREAM_END)
        return false;
    out.insert(out.end(), coded.begin(), coded.end());
    return true;
}

std::vector<uint8_t> BuildLzmaArchive(const std::vector<AssetBundleArchiveFile>& files, uint32_t* crc)
{
    std::vector<uint8_t> data;
    BigEndian directory;
    directory.U32(uint32_t(files.size()));
    for (const AssetBundleArchiveFile& file : files)
    {
        directory.U64(data.size());
        directory.U64(file.bytes.size());
        directory.U32(file.serializedFile ? ArchiveNodeFlags::SerializedFile : 0u);
        directory.Str(file.path);
        data.insert(data.end(), file.bytes.begin(), file.bytes.end());
    }
    std::vector<uint8_t> coded;
    if (!EncodeLzma(data, coded))
        return {};
    BigEndian info;
    for (int i = 0; i < 16; ++i)
        info.U8(0);
    info.U32(1);
    info.U32(uint32_t(data.size()));
    info.U32(uint32_t(coded.size()));
    info.U16(uint16_t(kCompressionLzma));
    info.Raw(directory.bytes);
    ArchiveHeader header;
    header.compressedBlocksInfoSize = uint32_t(info.bytes.size());
    header.uncompressedBlocksInfoSize = uint32_t(info.bytes.size());
    header.flags = ArchiveHeaderFlags::DirectoryWithBlocks;
    header.size = ArchiveHeaderSize(header) + info.bytes.size() + coded.size();
    BigEndian out;
    out.Str(header.signature);
    out.U32(header.formatVersion);
    out.Str(header.playerVersion);
    out.Str(header.engineVersion);
    out.U64(header.size);
    out.U32(header.compressedBlocksInfoSize);
    out.U32(header.uncompressedBlocksInfoSize);
    out.U32(header.flags);
    out.Raw(info.bytes);
    out.Raw(coded);
    if (crc != nullptr)
        *crc = CRC32Finalize(CRC32Update(CRC32Init(), data.data(), data.size()));
    return out.bytes;
}
}

bool WriteAssetBundleArchive(const std::string& path, const std::vector<AssetBundleArchiveFile>& files, CompressionType compression, uint32_t* crc)
{
    if (compression == kCompressionLzma)
    {
        const std::vector<uint8_t> bytes = BuildLzmaArchive(files, crc);
        return !bytes.empty() && WriteBytesToFile(bytes.data(), bytes.size(), path);
    }
    ArchiveStorageWriter writer;
    if (!writer.Open(path.c_str(), true, false) || !writer.BeginChunkedBlock(compression, 1, kChunkSize))
        return false;
    uint64_t offset = 0;
    for (const AssetBundleArchiveFile& file : files)
    {
        if (!writer.AddData(file.bytes.data(), file.bytes.size()) ||
            !writer.AddNode(file.path.c_str(), file.serializedFile ? ArchiveNodeFlags::SerializedFile : 0u, offset, file.bytes.size()))
            return false;
        offset += file.bytes.size();
    }
    uint32_t written = 0;
    if (!writer.EndBlock(true) || !writer.Finish(&written))
        return false;
    if (crc != nullptr)
        *crc = written;
    return true;
}

std::vector<uint8_t> BuildAssetBundleArchive(const std::vector<AssetBundleArchiveFile>& files, CompressionType compression, uint32_t* crc)
{
    if (compression == kCompressionLzma)
        return BuildLzmaArchive(files, crc);
    // The engine's writer writes files: through a temporary one.
    char name[] = "/tmp/vexel-bundle-XXXXXX";
    const int descriptor = mkstemp(name);
    if (descriptor < 0)
        return {};
    close(descriptor);
    std::vector<uint8_t> bytes;
    if (WriteAssetBundleArchive(name, files, compression, crc))
    {
        const uint64_t size = GetFileLength(name);
        bytes.resize(size_t(size));
        if (!ReadFromFile(name, bytes.data(), 0, size))
            bytes.clear();
    }
    DeleteFileOrDirectory(name, false);
    return bytes;
}
