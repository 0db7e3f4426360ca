// The two-way map between instance ids of file objects and where they live on disk (file index,
// path id), with the one preallocated range a whole-scene load uses instead of map entries.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

struct SerializedObjectKey
{
    int32_t serializedFileIndex = -1;
    int64_t pathID = 0;

    bool operator<(const SerializedObjectKey& o) const
    {
        return serializedFileIndex != o.serializedFileIndex ? serializedFileIndex < o.serializedFileIndex : pathID < o.pathID;
    }
    bool operator==(const SerializedObjectKey& o) const { return serializedFileIndex == o.serializedFileIndex && pathID == o.pathID; }
};

// Always used under the persistent manager's file mutex.
class InstanceIDRemapper
{
public:
    bool InstanceIDToKey(InstanceID id, SerializedObjectKey& out) const;
    // 0 for file index -1; a new id (two above the highest) for a key seen for the first time.
    InstanceID KeyToInstanceID(const SerializedObjectKey& key);
    void RemoveFile(int32_t fileIndex, dynamic_array<InstanceID>* outRemoved);
    void RemoveInstanceID(InstanceID id);
    // Every id of the file whose object is in the instance-id map.
    void CollectLoadedInstanceIDs(int32_t fileIndex, std::set<InstanceID>& out) const;

    // Fails when base + 2 * highestPathID leaves the 32-bit range.
    bool SetPreallocatedRange(int32_t fileIndex, int64_t highestPathID);
    void ClearPreallocatedRange();
    InstanceID PreallocatedInstanceID(int64_t pathID) const { return InstanceID(m_PreallocatedBase + 2 * pathID); }

    InstanceID GetHighestInstanceID() const { return m_HighestInstanceID; }
    void RaiseHighestInstanceID(InstanceID atLeast) { if (m_HighestInstanceID < atLeast) m_HighestInstanceID = atLeast; }
    size_t GetMappedCount() const { return m_InstanceIDToKey.size(); }

private:
    std::map<SerializedObjectKey, InstanceID> m_KeyToInstanceID;
    std::map<InstanceID, SerializedObjectKey> m_InstanceIDToKey;
    InstanceID m_HighestInstanceID = 0;
    InstanceID m_PreallocatedBase = 0;
    InstanceID m_PreallocatedEnd = 0;
    int32_t m_PreallocatedFileIndex = -1;
};
