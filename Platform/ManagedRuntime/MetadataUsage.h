// Metadata-usage slots and usage-list numbers of compiled code. The runtime's own rows
// (MetadataTable.h) are numbered from 0; the rows of compiled code above the runtime are numbered
// on from kRuntimeMetadataSlotCount and kRuntimeMetadataUsageListCount (the enumerator macros
// below make them in the order the metadata file lists them) and handed over with
// RegisterMetadataRows.
#pragma once
#include <atomic>
#include <cstdint>
#include "Platform/ManagedRuntime/MetadataTable.h"

#define VEXEL_SLOT_LITERAL(id, text) kSlot_##id,
#define VEXEL_SLOT_CLASS(id, ns, name) kSlot_##id,
#define VEXEL_SLOT_METHOD(id, ns, name, method, count) kSlot_##id,
#define VEXEL_SLOT_FIELD(id, ns, name, field) kSlot_##id,
// Slot enumerators of one table: literals, classes, methods, fields, types.
#define VEXEL_METADATA_SLOT_ENUMERATORS(Literals, Classes, Methods, Fields, Types) \
    Literals(VEXEL_SLOT_LITERAL) Classes(VEXEL_SLOT_CLASS) Methods(VEXEL_SLOT_METHOD) Fields(VEXEL_SLOT_FIELD) Types(VEXEL_SLOT_CLASS)
#define VEXEL_USAGE_LIST_ENUMERATOR(id, ...) kUsage_##id,

enum MetadataSlot : uint32_t
{
    VEXEL_METADATA_SLOT_ENUMERATORS(VEXEL_METADATA_LITERALS, VEXEL_METADATA_CLASSES, VEXEL_METADATA_METHODS, VEXEL_METADATA_FIELDS,
                                    VEXEL_METADATA_TYPES)
    kRuntimeMetadataSlotCount
};

enum MetadataUsageList : uint32_t
{
    VEXEL_METADATA_USAGE_LISTS(VEXEL_USAGE_LIST_ENUMERATOR)
    kRuntimeMetadataUsageListCount
};

// The runtime's own slots. Written without a lock: every writer stores the same value.
extern std::atomic<void*> g_MetadataUsageSlots[kRuntimeMetadataSlotCount];

template<class T>
inline T* MetadataSlotValue(MetadataSlot slot)
{
    return static_cast<T*>(g_MetadataUsageSlots[slot].load(std::memory_order_acquire));
}

// The rows that compiled code above the runtime adds after the runtime's own: the storage of
// their slots (static storage, which the collector scans) and how many slots and usage lists they
// add. Called before the runtime starts; the metadata file must then hold exactly the runtime's
// rows and these. A later call before the start replaces the earlier one.
void RegisterMetadataRows(std::atomic<void*>* slots, uint32_t slotCount, uint32_t usageListCount);
