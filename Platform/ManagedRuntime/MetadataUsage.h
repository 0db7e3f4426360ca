// Metadata-usage slots and usage-list numbers of compiled code, made from MetadataTable.h.
#pragma once
#include <atomic>
#include <cstdint>
#include "Platform/ManagedRuntime/MetadataTable.h"

enum MetadataSlot : uint32_t
{
#define VEXEL_SLOT_LITERAL(id, text) kSlot_##id,
#define VEXEL_SLOT_CLASS(id, ns, name) kSlot_##id,
#define VEXEL_SLOT_METHOD(id, ns, name, method, count) kSlot_##id,
#define VEXEL_SLOT_FIELD(id, ns, name, field) kSlot_##id,
    VEXEL_METADATA_LITERALS(VEXEL_SLOT_LITERAL)
    VEXEL_METADATA_CLASSES(VEXEL_SLOT_CLASS)
    VEXEL_METADATA_METHODS(VEXEL_SLOT_METHOD)
    VEXEL_METADATA_FIELDS(VEXEL_SLOT_FIELD)
    VEXEL_METADATA_TYPES(VEXEL_SLOT_CLASS)
#undef VEXEL_SLOT_LITERAL
#undef VEXEL_SLOT_CLASS
#undef VEXEL_SLOT_METHOD
#undef VEXEL_SLOT_FIELD
    kMetadataSlotCount
};

enum MetadataUsageList : uint32_t
{
#define VEXEL_USAGE_LIST(id, ...) kUsage_##id,
    VEXEL_METADATA_USAGE_LISTS(VEXEL_USAGE_LIST)
#undef VEXEL_USAGE_LIST
    kMetadataUsageListCount
};

// Written without a lock: every writer stores the same value.
extern std::atomic<void*> g_MetadataUsageSlots[kMetadataSlotCount];

template<class T>
inline T* MetadataSlotValue(MetadataSlot slot)
{
    return static_cast<T*>(g_MetadataUsageSlots[slot].load(std::memory_order_acquire));
}
