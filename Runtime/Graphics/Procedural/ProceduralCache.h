// The cache files of procedural outputs: one folder per material (named by its hash) in the
// current asset-bundle cache, one LZ4-compressed file per texture output, and the generated output
// records they hold. The operations themselves are ProceduralMaterialData's.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

struct ProceduralOutputDesc;

// One generated output: its pixels (all mip levels, allocated under kMemSubstance) and size.
struct SubstanceOutputRecord
{
    uint8_t* pixels = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelFormat = 0;  // the generation kit's code
    uint8_t formatByte2 = 0;  // kept as the kit gave it
    uint8_t mipCount = 0;     // 0: the full chain
};
// Records by the output texture's instance id.
typedef std::map<InstanceID, SubstanceOutputRecord> SubstanceOutputMap;
// Frees the pixels of every record and empties the map.
void FreeSubstanceOutputs(SubstanceOutputMap& records);

// The file layout: magic, width and height (16 bits), pixel format, format byte 2, mip count, a
// reserved byte, the compressed and the uncompressed size (32 bits), then the LZ4 block.
enum : uint32_t { kProceduralCacheMagic = 0xF0000D01u, kProceduralCacheHeaderSize = 20 };

// The folder's item name: each of the hash's 16 bytes in decimal, unpadded and unseparated.
std::string GetProceduralCacheFolderName(const Hash128& hash);
// "<package UID>.cache".
std::string GetCacheFileName(const ProceduralOutputDesc& output);
