// Layout of the managed metadata file "global-metadata.dat": a header, the slot table, the
// usage lists with their slot indices, and a pool of zero-terminated UTF-8 texts. Little-endian.
#pragma once
#include <cstdint>

enum MetadataSlotKind : uint8_t
{
    kMetadataSlotLiteral = 1,
    kMetadataSlotClass = 2,
    kMetadataSlotMethod = 3,
    kMetadataSlotField = 4,
    kMetadataSlotType = 5
};

struct MetadataFileHeader
{
    char magic[4];  // "VXMD"
    uint32_t version;
    uint32_t fileSize;
    uint32_t slotCount;
    uint32_t slotsOffset;
    uint32_t listCount;
    uint32_t listsOffset;
    uint32_t itemCount;
    uint32_t itemsOffset;
    uint32_t textBytes;
    uint32_t textsOffset;
};

// Texts are offsets into the text pool: a literal uses text0 (and its byte length in number);
// a class text0/text1 (namespace, name); a method adds text2 (method name) and the parameter
// count in number; a field adds text2 (field name).
struct MetadataSlotEntry
{
    uint8_t kind;
    uint8_t reserved[3];
    uint32_t text0;
    uint32_t text1;
    uint32_t text2;
    int32_t number;
};

struct MetadataListEntry
{
    uint32_t firstItem;
    uint32_t count;
};

static constexpr uint32_t kMetadataFileVersion = 1;
static constexpr char kMetadataFileMagic[4] = {'V', 'X', 'M', 'D'};
static constexpr const char* kMetadataFileName = "global-metadata.dat";
