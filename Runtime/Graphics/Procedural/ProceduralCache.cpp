#include "Runtime/Graphics/Procedural/ProceduralCache.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "Platform/Darwin/FileReplacing.h"
#include "Platform/ShellPaths/ShellPaths.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterialData.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Serialization/Archive/Compression.h"
#include "Runtime/Serialization/Caching/Cache.h"
#include "Runtime/Serialization/Caching/CacheFolders.h"
#include "Runtime/Serialization/Caching/CacheInfoFiles.h"
#include "Runtime/Serialization/Caching/CachingManager.h"
#include "Runtime/Serialization/FileSystem/File.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/FileSystem/FolderOperations.h"

void FreeSubstanceOutputs(SubstanceOutputMap& records)
{
    for (auto& entry : records)
        if (entry.second.pixels != nullptr)
            VEXEL_FREE(kMemSubstance, entry.second.pixels);
    records.clear();
}

std::string GetProceduralCacheFolderName(const Hash128& hash)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(hash.u64);
    std::string name;
    for (int i = 0; i < 16; ++i)
        name += FormatString("%d", int(bytes[i]));
    return name;
}

std::string GetCacheFileName(const ProceduralOutputDesc& output) { return FormatString("%u.cache", output.GetPackageUID()); }

namespace
{
Cache* CurrentCache() { return GetCachingManager().GetCurrentCache(); }

template<class T>
T ReadValue(const uint8_t* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

void RemoveFirst(std::vector<std::string>& list, const std::string& path)
{
    auto it = std::find(list.begin(), list.end(), path);
    if (it != list.end())
        list.erase(it);
}

// Frees a temporary block on every path out.
struct TempBlock
{
    explicit TempBlock(size_t size) : bytes(static_cast<uint8_t*>(AllocateWithLabel(size, 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__))) {}
    ~TempBlock()
    {
        if (bytes != nullptr)
            VEXEL_FREE(kMemTempAlloc, bytes);
    }
    TempBlock(const TempBlock&) = delete;
    TempBlock& operator=(const TempBlock&) = delete;
    uint8_t* bytes;
};
}

std::string ProceduralMaterialData::GetCacheFolder() const
{
    Cache* cache = CurrentCache();
    const std::string folder = cache != nullptr ? cache->GetCachePath(GetProceduralCacheFolderName(m_Hash), true) : std::string();
    // What a writer killed half-way left beside the material's files.
    if (!folder.empty())
        RemoveStaleReplacingFiles(folder, "");
    return folder;
}

bool ProceduralMaterialData::ReadOutputsFromCache(std::set<uint32_t>& readSet, SubstanceOutputMap& records) const
{
    if (!IsCached() || Has(kProceduralInputsChangedSinceCache))
        return false;
    const std::string folder = GetCacheFolder();
    std::vector<std::string> list;
    if (folder.empty() || !ReadCacheEntryInfo(folder, nullptr, &list) || list.empty())
        return false;
    bool result = true;
    for (const ProceduralOutputDesc& output : outputs)
    {
        if (output.textureID == 0)
            continue;
        std::string path;
        if (ReadCacheFile(path, records, folder, output))
        {
            readSet.insert(output.GetPackageUID());
            continue;
        }
        DeleteFileOrDirectory(path, false);
        RemoveFirst(list, path);
        result = false;
    }
    if (list.empty())
    {
        DeleteFileOrDirectory(folder, true);
        return false;
    }
    const uint64_t now = CacheNow();
    WriteCacheEntryInfo(folder, list, now);
    if (Cache* cache = CurrentCache())
        cache->TouchEntry(folder, now);
    return result;
}

bool ProceduralMaterialData::ReadCacheFile(std::string& path, SubstanceOutputMap& records, const std::string& folder,
                                           const ProceduralOutputDesc& output) const
{
    path = folder + "/" + GetCacheFileName(output);
    File file;
    if (!file.Open(path.c_str(), kFileOpenRead))
        return false;
    uint8_t header[kProceduralCacheHeaderSize];
    const bool valid = file.Read(header, 4) == 4 && ReadValue<uint32_t>(header) == kProceduralCacheMagic &&
                       file.ReadAt(12, header + 12, 4) == 4 &&
                       file.GetFileLength() == uint64_t(ReadValue<uint32_t>(header + 12)) + kProceduralCacheHeaderSize;

    SubstanceOutputRecord& record = records[output.textureID];
    if (record.pixels != nullptr)
        VEXEL_FREE(kMemSubstance, record.pixels);
    record = SubstanceOutputRecord();
    // The sizes of a file that is not one of ours are not trusted with an allocation.
    if (!valid || file.ReadAt(0, header, kProceduralCacheHeaderSize) != kProceduralCacheHeaderSize)
        return false;
    record.width = ReadValue<uint16_t>(header + 4);
    record.height = ReadValue<uint16_t>(header + 6);
    record.pixelFormat = header[8];
    record.formatByte2 = header[9];
    record.mipCount = header[10];
    const uint32_t compressedSize = ReadValue<uint32_t>(header + 12);
    const uint32_t dataSize = ReadValue<uint32_t>(header + 16);
    if (compressedSize == 0 || dataSize == 0)
        return false;
    TempBlock block(compressedSize);
    if (block.bytes == nullptr || file.ReadAt(kProceduralCacheHeaderSize, block.bytes, compressedSize) != compressedSize)
        return false;
    record.pixels = static_cast<uint8_t*>(AllocateWithLabel(dataSize, 16, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (record.pixels == nullptr)
        return false;
    Lz4Decompressor decompressor;
    size_t consumed = compressedSize, produced = dataSize;
    if (!decompressor.DecompressBuffer(block.bytes, &consumed, record.pixels, &produced) || produced == 0)
    {
        VEXEL_FREE(kMemSubstance, record.pixels);
        record.pixels = nullptr;
        return false;
    }
    return true;
}

void ProceduralMaterialData::WriteOutputsToCache(const SubstanceOutputMap& records, const std::set<uint32_t>& readSet)
{
    if (!IsCached() || Has(kProceduralCacheWritten) || Has(kProceduralInputsChangedSinceCache))
        return;
    Cache* cache = CurrentCache();
    const std::string folder = GetCacheFolder();
    if (cache == nullptr || folder.empty())
        return;
    std::vector<std::string> list;
    if (!ReadCacheEntryInfo(folder, nullptr, &list))
        list.clear();
    for (const auto& entry : records)
    {
        auto output = std::find_if(outputs.begin(), outputs.end(), [&](const ProceduralOutputDesc& o) { return o.textureID == entry.first; });
        if (output == outputs.end() || readSet.count(output->GetPackageUID()) != 0)
            continue;
        std::string path;
        const bool written = WriteCacheFile(path, folder, *output, entry.second);
        const bool listed = std::find(list.begin(), list.end(), path) != list.end();
        if (!written)
        {
            DeleteFileOrDirectory(path, false);
            RemoveFirst(list, path);
        }
        else if (!listed)
            list.push_back(path);
    }
    if (list.empty())
    {
        DeleteFileOrDirectory(folder, true);
        return;
    }
    for (const std::string& path : list)
        cache->AddEntry(path, GetFileLength(path));
    WriteCacheEntryInfo(folder, list, CacheNow());
    Set(kProceduralCacheWritten);
}

bool ProceduralMaterialData::WriteCacheFile(std::string& path, const std::string& folder, const ProceduralOutputDesc& output,
                                            const SubstanceOutputRecord& record) const
{
    path = folder + "/" + GetCacheFileName(output);
    if (FileExists(path) && (output.textureState == 3 || output.textureState == 4))
        return true;
    const int32_t levels = record.mipCount != 0 ? record.mipCount : CalculateMipMapCount3D(record.width, record.height, 1);
    const uint32_t dataSize = CalculateImageMipMapSize(record.width, record.height, output.textureFormat, levels);

    // Header and compressed data in one block, replacing the file whole: a run stopped part-way
    // leaves the previous file or none, never a torn one that a later read would take.
    bool ok = false;
    {
        Lz4Compressor compressor;
        const size_t bound = compressor.GetCompressedBound(dataSize);
        TempBlock block(kProceduralCacheHeaderSize + bound);
        size_t compressedSize = bound;
        if (block.bytes == nullptr || bound == 0)
            ErrorString(FormatString("Could not allocate %d bytes for cache data compression", int(bound)).c_str());
        else if (record.pixels == nullptr ||
                 !compressor.CompressBuffer(record.pixels, dataSize, block.bytes + kProceduralCacheHeaderSize, &compressedSize, 0))
            ErrorString("LZ4 compression failure during cache data compression");
        else if (Cache* cache = CurrentCache(); cache != nullptr && cache->MakeSpace(compressedSize + kProceduralCacheHeaderSize))
        {
            uint8_t* header = block.bytes;
            const uint32_t magic = kProceduralCacheMagic, compressed = uint32_t(compressedSize);
            std::memcpy(header, &magic, 4);
            std::memcpy(header + 4, &record.width, 2);
            std::memcpy(header + 6, &record.height, 2);
            header[8] = record.pixelFormat;
            header[9] = record.formatByte2;
            header[10] = record.mipCount;
            header[11] = 0;
            std::memcpy(header + 12, &compressed, 4);
            std::memcpy(header + 16, &dataSize, 4);
            ok = compressed != 0 && dataSize != 0 && WriteFileReplacing(path, block.bytes, kProceduralCacheHeaderSize + compressedSize, nullptr);
            if (!ok)
                ErrorString("Error while writing compressed cache data");
        }
    }
    ShellSetNoBackupFlag(path.c_str(), 1);
    return ok;
}
