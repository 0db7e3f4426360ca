#include "Runtime/Serialization/Persistent/InstanceIDRemapper.h"
#include <limits>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/BaseClasses/Object.h"

bool InstanceIDRemapper::InstanceIDToKey(InstanceID id, SerializedObjectKey& out) const
{
    if (m_PreallocatedFileIndex != -1 && id >= m_PreallocatedBase && id <= m_PreallocatedEnd)
    {
        out.serializedFileIndex = m_PreallocatedFileIndex;
        out.pathID = (int64_t(id) - m_PreallocatedBase) / 2;
        return true;
    }
    auto it = m_InstanceIDToKey.find(id);
    if (it == m_InstanceIDToKey.end())
    {
        out = SerializedObjectKey();
        return false;
    }
    out = it->second;
    return true;
}

InstanceID InstanceIDRemapper::KeyToInstanceID(const SerializedObjectKey& key)
{
    if (key.serializedFileIndex == -1)
        return 0;
    if (key.serializedFileIndex == m_PreallocatedFileIndex)
        return PreallocatedInstanceID(key.pathID);
    auto it = m_KeyToInstanceID.find(key);
    if (it != m_KeyToInstanceID.end())
        return it->second;
    m_HighestInstanceID += 2;
    m_KeyToInstanceID.emplace(key, m_HighestInstanceID);
    m_InstanceIDToKey.emplace(m_HighestInstanceID, key);
    return m_HighestInstanceID;
}

void InstanceIDRemapper::RemoveFile(int32_t fileIndex, dynamic_array<InstanceID>* outRemoved)
{
    SerializedObjectKey first;
    first.serializedFileIndex = fileIndex;
    first.pathID = std::numeric_limits<int64_t>::min();
    auto it = m_KeyToInstanceID.lower_bound(first);
    while (it != m_KeyToInstanceID.end() && it->first.serializedFileIndex == fileIndex)
    {
        if (outRemoved != nullptr)
            outRemoved->push_back(it->second);
        m_InstanceIDToKey.erase(it->second);
        it = m_KeyToInstanceID.erase(it);
    }
}

void InstanceIDRemapper::RemoveInstanceID(InstanceID id)
{
    auto it = m_InstanceIDToKey.find(id);
    if (it == m_InstanceIDToKey.end())
        return;
    m_KeyToInstanceID.erase(it->second);
    m_InstanceIDToKey.erase(it);
}

void InstanceIDRemapper::CollectLoadedInstanceIDs(int32_t fileIndex, std::set<InstanceID>& out) const
{
    dynamic_array<InstanceID> ids(kMemTempAlloc);
    SerializedObjectKey first;
    first.serializedFileIndex = fileIndex;
    first.pathID = std::numeric_limits<int64_t>::min();
    for (auto it = m_KeyToInstanceID.lower_bound(first); it != m_KeyToInstanceID.end() && it->first.serializedFileIndex == fileIndex; ++it)
        ids.push_back(it->second);
    dynamic_array<InstanceID> probe(ids);
    // Ids in memory come back zeroed.
    RemoveInstanceIDsInMemory(probe.data(), int(probe.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        if (probe[i] == 0)
            out.insert(ids[i]);
}

bool InstanceIDRemapper::SetPreallocatedRange(int32_t fileIndex, int64_t highestPathID)
{
    if (highestPathID < 0)
        highestPathID = 0;
    const int64_t base = int64_t(m_HighestInstanceID) + 2;
    const int64_t end = base + 2 * highestPathID;
    if (end > std::numeric_limits<int32_t>::max() || highestPathID > std::numeric_limits<int32_t>::max())
        return false;
    m_PreallocatedBase = InstanceID(base);
    m_PreallocatedEnd = InstanceID(end);
    m_HighestInstanceID = InstanceID(end);
    m_PreallocatedFileIndex = fileIndex;
    return true;
}

void InstanceIDRemapper::ClearPreallocatedRange()
{
    m_PreallocatedBase = 0;
    m_PreallocatedEnd = 0;
    m_PreallocatedFileIndex = -1;
}
