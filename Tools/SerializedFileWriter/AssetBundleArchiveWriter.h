// Packs serialized files into an asset-bundle archive ("VexelFS"): the files stored as they are,
// in LZ4 chunks through the engine's archive writer, or as one LZMA block (encoded here with
// liblzma, since the engine only decodes LZMA). Used by the content builder, tests and benches.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Serialization/Archive/ArchiveFormat.h"

struct AssetBundleArchiveFile
{
    std::string path;
    std::vector<uint8_t> bytes;
    bool serializedFile = true;
};

// The archive's bytes (empty on failure); crc receives the CRC-32 of the uncompressed data.
std::vector<uint8_t> BuildAssetBundleArchive(const std::vector<AssetBundleArchiveFile>& files, CompressionType compression, uint32_t* crc = nullptr);
bool WriteAssetBundleArchive(const std::string& path, const std::vector<AssetBundleArchiveFile>& files, CompressionType compression, uint32_t* crc = nullptr);
