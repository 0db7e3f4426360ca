// Loads the managed metadata file and fills metadata-usage slots from it.
#include <cstdio>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/MetadataFileFormat.h"
#include "Platform/ManagedRuntime/MetadataUsage.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"

std::atomic<void*> g_MetadataUsageSlots[kRuntimeMetadataSlotCount];

namespace
{
    // The tables of one metadata file, pointing into its data.
    struct MetadataTables
    {
        const MetadataFileHeader* header;
        const MetadataSlotEntry* slots;
        const MetadataListEntry* lists;
        const uint32_t* items;
        const char* texts;
    };

    // The loaded file stays in memory for the life of the process.
    uint8_t* s_File;
    MetadataTables s_Tables;

    // The rows added above the runtime (RegisterMetadataRows).
    std::atomic<void*>* s_AddedSlots;
    uint32_t s_AddedSlotCount;
    uint32_t s_AddedListCount;

    bool Fail(const char* path, const char* reason)
    {
        ErrorString(FormatString("Failed to load managed metadata file '%s': %s", PathForLog(path).c_str(), reason).c_str());
        return false;
    }

    bool RangeInside(uint32_t offset, uint64_t bytes, uint32_t fileSize)
    {
        return offset <= fileSize && bytes <= fileSize - offset;
    }

    bool TextValid(const MetadataTables& tables, uint32_t offset)
    {
        uint32_t textBytes = tables.header->textBytes;
        return offset < textBytes && std::memchr(tables.texts + offset, 0, textBytes - offset) != nullptr;
    }

    const char* Text(uint32_t offset)
    {
        return s_Tables.texts + offset;
    }

    std::atomic<void*>& SlotStorage(uint32_t slot)
    {
        return slot < kRuntimeMetadataSlotCount ? g_MetadataUsageSlots[slot] : s_AddedSlots[slot - kRuntimeMetadataSlotCount];
    }

    void* ResolveSlot(uint32_t index)
    {
        const MetadataSlotEntry& entry = s_Tables.slots[index];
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

    // Reads the whole file into engine memory; null with the reason when it cannot be read.
    uint8_t* ReadMetadataFile(const char* path, uint32_t& fileSize, const char*& reason)
    {
        FILE* file = std::fopen(path, "rb");
        if (file == nullptr)
        {
            reason = "cannot open the file";
            return nullptr;
        }
        std::fseek(file, 0, SEEK_END);
        long size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        if (size < static_cast<long>(sizeof(MetadataFileHeader)) || size > 0x7FFFFFFF)
        {
            std::fclose(file);
            reason = "the file is truncated";
            return nullptr;
        }
        uint8_t* data = static_cast<uint8_t*>(AllocateWithLabel(static_cast<size_t>(size), 16, kMemMono, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        if (data == nullptr)
        {
            std::fclose(file);
            reason = "not enough memory to read the file";
            return nullptr;
        }
        bool read = std::fread(data, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
        std::fclose(file);
        fileSize = static_cast<uint32_t>(size);
        if (!read)
            reason = "read error";
        return data;
    }

    // The header against the file's size and this build's table; null when it holds.
    const char* CheckHeader(const MetadataFileHeader* header, uint32_t fileSize)
    {
        if (std::memcmp(header->magic, kMetadataFileMagic, 4) != 0)
            return "wrong header";
        if (header->version != kMetadataFileVersion)
            return "unsupported version";
        if (header->fileSize != fileSize)
            return "the file is truncated";
        if (!RangeInside(header->slotsOffset, uint64_t(header->slotCount) * sizeof(MetadataSlotEntry), fileSize) ||
            !RangeInside(header->listsOffset, uint64_t(header->listCount) * sizeof(MetadataListEntry), fileSize) ||
            !RangeInside(header->itemsOffset, uint64_t(header->itemCount) * sizeof(uint32_t), fileSize) ||
            !RangeInside(header->textsOffset, header->textBytes, fileSize) || header->slotsOffset % 4 != 0 ||
            header->listsOffset % 4 != 0 || header->itemsOffset % 4 != 0)
            return "a table lies outside the file";
        if (header->slotCount != kRuntimeMetadataSlotCount + s_AddedSlotCount ||
            header->listCount != kRuntimeMetadataUsageListCount + s_AddedListCount)
            return "the file does not match this build";
        return nullptr;
    }

    MetadataTables TablesOf(const uint8_t* data)
    {
        const MetadataFileHeader* header = reinterpret_cast<const MetadataFileHeader*>(data);
        return MetadataTables{header, reinterpret_cast<const MetadataSlotEntry*>(data + header->slotsOffset),
                              reinterpret_cast<const MetadataListEntry*>(data + header->listsOffset),
                              reinterpret_cast<const uint32_t*>(data + header->itemsOffset),
                              reinterpret_cast<const char*>(data + header->textsOffset)};
    }

    const char* CheckSlots(const MetadataTables& tables)
    {
        for (uint32_t i = 0; i < tables.header->slotCount; ++i)
        {
            const MetadataSlotEntry& entry = tables.slots[i];
            if (entry.kind < kMetadataSlotLiteral || entry.kind > kMetadataSlotType)
                return "unknown slot kind";
            if (!TextValid(tables, entry.text0) || !TextValid(tables, entry.text1) || !TextValid(tables, entry.text2))
                return "a text lies outside the text pool";
            if (entry.kind == kMetadataSlotLiteral &&
                (entry.number < 0 || uint64_t(entry.text0) + uint64_t(entry.number) > tables.header->textBytes))
                return "a literal lies outside the text pool";
        }
        return nullptr;
    }

    const char* CheckUsageLists(const MetadataTables& tables)
    {
        for (uint32_t i = 0; i < tables.header->listCount; ++i)
            if (uint64_t(tables.lists[i].firstItem) + tables.lists[i].count > tables.header->itemCount)
                return "a usage list lies outside the item table";
        for (uint32_t i = 0; i < tables.header->itemCount; ++i)
            if (tables.items[i] >= tables.header->slotCount)
                return "a usage list names a slot that does not exist";
        return nullptr;
    }

    // Reads and checks the whole file; with commit, a sound file becomes the loaded one.
    bool ParseMetadataFile(const char* path, bool commit)
    {
        if (path == nullptr)
            return Fail("(null)", "no path");
        uint32_t fileSize = 0;
        const char* reason = nullptr;
        uint8_t* data = ReadMetadataFile(path, fileSize, reason);
        if (data == nullptr)
            return Fail(path, reason);
        if (reason == nullptr)
            reason = CheckHeader(reinterpret_cast<const MetadataFileHeader*>(data), fileSize);
        if (reason != nullptr)
        {
            VEXEL_FREE(kMemMono, data);
            return Fail(path, reason);
        }
        MetadataTables tables = TablesOf(data);
        reason = CheckSlots(tables);
        if (reason == nullptr)
            reason = CheckUsageLists(tables);
        if (reason != nullptr || !commit)
        {
            VEXEL_FREE(kMemMono, data);
            return reason == nullptr || Fail(path, reason);
        }
        s_Tables = tables;
        s_File = data;
        return true;
    }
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

void RegisterMetadataRows(std::atomic<void*>* slots, uint32_t slotCount, uint32_t usageListCount)
{
    if (s_File != nullptr)
    {
        if (slots != s_AddedSlots || slotCount != s_AddedSlotCount || usageListCount != s_AddedListCount)
            ErrorString("Metadata rows must be registered before the managed runtime starts");
        return;
    }
    s_AddedSlots = slotCount != 0 ? slots : nullptr;
    s_AddedSlotCount = s_AddedSlots != nullptr ? slotCount : 0;
    s_AddedListCount = usageListCount;
}

void InitMethodMetadata(uint32_t usageList)
{
    if (s_File == nullptr || usageList >= s_Tables.header->listCount)
    {
        ErrorString(FormatString("Metadata usage list %u is not available", usageList).c_str());
        return;
    }
    const MetadataListEntry& list = s_Tables.lists[usageList];
    for (uint32_t i = 0; i < list.count; ++i)
    {
        uint32_t slot = s_Tables.items[list.firstItem + i];
        std::atomic<void*>& storage = SlotStorage(slot);
        // Every writer stores the same value, so the first one to finish wins and others reuse it.
        if (storage.load(std::memory_order_acquire) != nullptr)
            continue;
        void* value = ResolveSlot(slot);
        void* expected = nullptr;
        storage.compare_exchange_strong(expected, value, std::memory_order_acq_rel, std::memory_order_acquire);
    }
}
