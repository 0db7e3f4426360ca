// The script assembly's metadata-usage slots and usage lists (ScriptApiMetadata.h), numbered on
// after the runtime's own, as the program's metadata file lists them. Every binary that loads
// that file hands these rows to the runtime before it starts (RegisterScriptApiMetadata).
#pragma once
#include "Platform/ManagedRuntime/MetadataUsage.h"
#include "ScriptApi/ScriptApiMetadata.h"

enum ScriptApiMetadataSlot : uint32_t
{
    kScriptApiMetadataSlotsBefore = uint32_t(kRuntimeMetadataSlotCount) - 1,
    VEXEL_METADATA_SLOT_ENUMERATORS(VEXEL_SCRIPTAPI_METADATA_LITERALS, VEXEL_SCRIPTAPI_METADATA_CLASSES,
                                    VEXEL_SCRIPTAPI_METADATA_METHODS, VEXEL_SCRIPTAPI_METADATA_FIELDS,
                                    VEXEL_SCRIPTAPI_METADATA_TYPES)
    kScriptApiMetadataSlotsEnd
};

enum ScriptApiMetadataUsageList : uint32_t
{
    kScriptApiMetadataUsageListsBefore = uint32_t(kRuntimeMetadataUsageListCount) - 1,
    VEXEL_SCRIPTAPI_METADATA_USAGE_LISTS(VEXEL_USAGE_LIST_ENUMERATOR)
    kScriptApiMetadataUsageListsEnd
};

constexpr uint32_t kScriptApiMetadataSlotCount = uint32_t(kScriptApiMetadataSlotsEnd) - uint32_t(kRuntimeMetadataSlotCount);
constexpr uint32_t kScriptApiMetadataUsageListCount =
    uint32_t(kScriptApiMetadataUsageListsEnd) - uint32_t(kRuntimeMetadataUsageListCount);

// Static storage, which the collector scans; written without a lock like the runtime's slots.
inline std::atomic<void*> g_ScriptApiMetadataSlots[kScriptApiMetadataSlotCount];

template<class T>
inline T* MetadataSlotValue(ScriptApiMetadataSlot slot)
{
    return static_cast<T*>(g_ScriptApiMetadataSlots[uint32_t(slot) - uint32_t(kRuntimeMetadataSlotCount)].load(std::memory_order_acquire));
}

inline void RegisterScriptApiMetadata()
{
    RegisterMetadataRows(g_ScriptApiMetadataSlots, kScriptApiMetadataSlotCount, kScriptApiMetadataUsageListCount);
}
