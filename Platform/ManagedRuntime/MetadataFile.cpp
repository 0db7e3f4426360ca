// Loads the managed metadata file and fills metadata-usage slots from it.
#include <cstdio>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/MetadataFileFormat.h"
#include "Platform/ManagedRuntime/MetadataUsage.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

std::atomic<void*> g_MetadataUsageSlots[kMetadataSlotCount];

namespace
{
    // The loaded file stays in memory for the life of the process.
    uint8_t* s_File;
    const MetadataFileHeader* s_Header;
    const MetadataSlotEntry* s_Slots;
    const MetadataListEntry* s_Lists;
    const uint32_t* s_Items;
    const char* s_Texts;

    bool Fail(const char* path, const char* reason)
    {
        ErrorString(FormatString("Failed to load managed metadata file '%s': %s", path, reason).c_str());
        return false;
    }

    bool RangeInside(uint32_t offset, uint64_t bytes, uint32_t fileSize)
    {
        return offset <= fileSize && bytes <= fileSize - offset;
    }

    bool TextValid(uint32_t offset)
    {
        return offset < s_Header->textBytes && std::memchr(s_Texts + offset, 0, s_Header->textBytes - offset) != nullptr;
    }

    const char* Text(uint32_t offset)
    {
        return s_Texts + offset;
    }

    void* ResolveSlot(uint32_t index)
    {
        const MetadataSlotEntry& entry = s_Slots[index];
        switch (entry.kind)
        {
            case kMetadataSlotLiteral:
                return StringFromUtf8Length(Text(entry.text0), static_cast<size_t>(entry.number));
            case kMetadataSlotClass:
            case kMetadataSlotType:
            case kMetadataSlotMethod:
            case kMetadataSlotField:
            {
                ManagedClassRecord* klass = FindClass(Text(entry.text0), Text(entry.text1));
                if (klass == nullptr)
                {
                    ErrorString(FormatString("Metadata names a class that does not exist: %s.%s", Text(entry.text0), Text(entry.text1)).c_str());
                    return nullptr;
                }
                EnsureClassLayout(klass);
                if (entry.kind == kMetadataSlotClass)
                    return klass;
                if (entry.kind == kMetadataSlotType)
                    return TypeFromHandle(klass);
                if (entry.kind == kMetadataSlotMethod)
                    return const_cast<MethodRecord*>(FindMethod(klass, Text(entry.text2), entry.number));
                return const_cast<FieldRecord*>(FindField(klass, Text(entry.text2)));
            }
        }
        return nullptr;
    }
}

namespace
{
    // Reads and checks the whole file; on success the tables are those of the returned data.
    bool ParseMetadataFile(const char* path, bool commit);
}

bool ManagedRuntimeInternal::LoadMetadataFile(const char* path)
{
    if (s_File != nullptr)
        return true;
    return ParseMetadataFile(path, true);
}

bool CheckMetadataFile(const char* path)
{
    return ParseMetadataFile(path, false);
}

namespace
{
bool ParseMetadataFile(const char* path, bool commit)
{
    const MetadataFileHeader* savedHeader = s_Header;
    const MetadataSlotEntry* savedSlots = s_Slots;
    const MetadataListEntry* savedLists = s_Lists;
    const uint32_t* savedItems = s_Items;
    const char* savedTexts = s_Texts;
    auto restore = [&]() {
        s_Header = savedHeader;
        s_Slots = savedSlots;
        s_Lists = savedLists;
        s_Items = savedItems;
        s_Texts = savedTexts;
    };
    if (path == nullptr)
        return Fail("(null)", "no path");
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return Fail(path, "cannot open the file");
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (size < static_cast<long>(sizeof(MetadataFileHeader)) || size > 0x7FFFFFFF)
    {
        std::fclose(file);
        return Fail(path, "the file is truncated");
    }
    uint8_t* data = static_cast<uint8_t*>(VEXEL_MALLOC(kMemMono, static_cast<size_t>(size)));
    bool read = std::fread(data, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
    std::fclose(file);
    const MetadataFileHeader* header = reinterpret_cast<const MetadataFileHeader*>(data);
    const char* reason = nullptr;
    uint32_t fileSize = static_cast<uint32_t>(size);
    if (!read)
        reason = "read error";
    else if (std::memcmp(header->magic, kMetadataFileMagic, 4) != 0)
        reason = "wrong header";
    else if (header->version != kMetadataFileVersion)
        reason = "unsupported version";
    else if (header->fileSize != fileSize)
        reason = "the file is truncated";
    else if (!RangeInside(header->slotsOffset, uint64_t(header->slotCount) * sizeof(MetadataSlotEntry), fileSize) ||
             !RangeInside(header->listsOffset, uint64_t(header->listCount) * sizeof(MetadataListEntry), fileSize) ||
             !RangeInside(header->itemsOffset, uint64_t(header->itemCount) * sizeof(uint32_t), fileSize) ||
             !RangeInside(header->textsOffset, header->textBytes, fileSize) || header->slotsOffset % 4 != 0 ||
             header->listsOffset % 4 != 0 || header->itemsOffset % 4 != 0)
        reason = "a table lies outside the file";
    else if (header->slotCount != kMetadataSlotCount || header->listCount != kMetadataUsageListCount)
        reason = "the file does not match this build";
    if (reason != nullptr)
    {
        VEXEL_FREE(kMemMono, data);
        return Fail(path, reason);
    }
    s_Header = header;
    s_Slots = reinterpret_cast<const MetadataSlotEntry*>(data + header->slotsOffset);
    s_Lists = reinterpret_cast<const MetadataListEntry*>(data + header->listsOffset);
    s_Items = reinterpret_cast<const uint32_t*>(data + header->itemsOffset);
    s_Texts = reinterpret_cast<const char*>(data + header->textsOffset);
    for (uint32_t i = 0; i < header->slotCount && reason == nullptr; ++i)
    {
        const MetadataSlotEntry& entry = s_Slots[i];
        if (entry.kind < kMetadataSlotLiteral || entry.kind > kMetadataSlotType)
            reason = "unknown slot kind";
        else if (!TextValid(entry.text0) || !TextValid(entry.text1) || !TextValid(entry.text2))
            reason = "a text lies outside the text pool";
        else if (entry.kind == kMetadataSlotLiteral &&
                 (entry.number < 0 || uint64_t(entry.text0) + uint64_t(entry.number) > header->textBytes))
            reason = "a literal lies outside the text pool";
    }
    for (uint32_t i = 0; i < header->listCount && reason == nullptr; ++i)
        if (uint64_t(s_Lists[i].firstItem) + s_Lists[i].count > header->itemCount)
            reason = "a usage list lies outside the item table";
    for (uint32_t i = 0; i < header->itemCount && reason == nullptr; ++i)
        if (s_Items[i] >= header->slotCount)
            reason = "a usage list names a slot that does not exist";
    if (reason != nullptr || !commit)
    {
        restore();
        VEXEL_FREE(kMemMono, data);
        return reason == nullptr || Fail(path, reason);
    }
    s_File = data;
    return true;
}
}

void InitMethodMetadata(uint32_t usageList)
{
    if (s_File == nullptr || usageList >= s_Header->listCount)
    {
        ErrorString(FormatString("Metadata usage list %u is not available", usageList).c_str());
        return;
    }
    const MetadataListEntry& list = s_Lists[usageList];
    for (uint32_t i = 0; i < list.count; ++i)
    {
        uint32_t slot = s_Items[list.firstItem + i];
        // Every writer stores the same value, so the first one to finish wins and others reuse it.
        if (g_MetadataUsageSlots[slot].load(std::memory_order_acquire) != nullptr)
            continue;
        void* value = ResolveSlot(slot);
        void* expected = nullptr;
        g_MetadataUsageSlots[slot].compare_exchange_strong(expected, value, std::memory_order_acq_rel, std::memory_order_acquire);
    }
}
