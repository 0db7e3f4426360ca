// The GUID containers of the realtime GI: sets of GUIDs and arrays of GUID-keyed records that sort
// lazily (adds never sort; the next lookup, hash or difference sorts once and drops duplicates),
// carry a cached 128-bit content hash so an unchanged set is recognised by one comparison, and
// give the difference of two sets in one merge; and the small always-sorted GUID vector of update
// queues. A GUID is a Hash128 (two unsigned 64-bit words in memory order, compared first word
// first); a VexelGUID becomes one byte for byte.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Hash/GUID.h"
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Foundation/Hash/SpookyHash.h"

inline Hash128 GuidKeyOf(const VexelGUID& guid)
{
    static_assert(sizeof(VexelGUID) == sizeof(Hash128), "a GUID is 16 bytes");
    Hash128 key;
    std::memcpy(key.u64, guid.data, sizeof(key.u64));
    return key;
}

// Records whose first 16 bytes are their GUID; the payload takes no part in order, equality or hash.
struct GuidPairRecord
{
    Hash128 guid;
    Hash128 payload;  // the GUID the GI kit knows the keyed thing under
};
static_assert(sizeof(GuidPairRecord) == 32, "32-byte records");

struct GuidLightRecord
{
    Hash128 guid;
    int32_t lightInstanceID = 0;
};
static_assert(sizeof(GuidLightRecord) == 24, "24-byte records");

inline const Hash128& GuidOf(const Hash128& guid) { return guid; }
inline const Hash128& GuidOf(const GuidPairRecord& record) { return record.guid; }
inline const Hash128& GuidOf(const GuidLightRecord& record) { return record.guid; }

template<class Record>
class SortedGuidArray
{
public:
    explicit SortedGuidArray(MemoryLabel label = kMemGI) : m_Elements(label) {}

    // O(1); never sorts.
    void Add(const Record& record)
    {
        m_Elements.push_back(record);
        Touch();
    }

    // Sorts in GUID order and keeps the first of each run of equal GUIDs.
    void Normalise() const
    {
        if (!m_Unsorted)
            return;
        if (m_Elements.size() >= 2)
        {
            std::sort(m_Elements.begin(), m_Elements.end(), [](const Record& a, const Record& b) { return GuidOf(a) < GuidOf(b); });
            Record* end = std::unique(m_Elements.begin(), m_Elements.end(),
                                      [](const Record& a, const Record& b) { return GuidOf(a) == GuidOf(b); });
            m_Elements.resize_uninitialized(size_t(end - m_Elements.begin()));
        }
        m_Unsorted = false;
    }

    // The record with the GUID, or end().
    const Record* Find(const Hash128& guid) const
    {
        Normalise();
        const Record* found = std::lower_bound(m_Elements.begin(), m_Elements.end(), guid,
                                               [](const Record& record, const Hash128& key) { return GuidOf(record) < key; });
        return found != m_Elements.end() && GuidOf(*found) == guid ? found : m_Elements.end();
    }

    // The last record takes the erased one's place; nothing changes when the GUID is absent.
    bool Erase(const Hash128& guid)
    {
        const Record* found = Find(guid);
        if (found == m_Elements.end())
            return false;
        Record* slot = m_Elements.begin() + (found - m_Elements.begin());
        *slot = m_Elements.back();
        m_Elements.pop_back();
        Touch();
        return true;
    }

    // The content hash over the GUIDs in order (SpookyHash V2 of each, chained from (0, 0)); an
    // empty set hashes to (0, 0).
    const Hash128& Hash() const
    {
        if (m_HashStale)
        {
            Normalise();
            Hash128 hash;
            for (const Record& record : m_Elements)
                SpookyHashV2Hash128(GuidOf(record).u64, sizeof(Hash128), &hash.u64[0], &hash.u64[1]);
            m_Hash = hash;
            m_HashStale = false;
        }
        return m_Hash;
    }

    // Frees the storage.
    void Clear()
    {
        dynamic_array<Record> empty(m_Elements.get_label());
        m_Elements.swap(empty);
        Touch();
    }

    void AppendAll(const SortedGuidArray& source)
    {
        source.Normalise();
        // A copy first when appending to itself: the pushes may move the storage being read.
        const dynamic_array<Record> copy(source.m_Elements);
        for (const Record& record : copy)
            m_Elements.push_back(record);
        Touch();
    }

    size_t size() const { return m_Elements.size(); }
    bool empty() const { return m_Elements.empty(); }
    // Iteration in GUID order once normalised.
    const Record* begin() const { return m_Elements.begin(); }
    const Record* end() const { return m_Elements.end(); }
    const Record& operator[](size_t i) const { return m_Elements[i]; }

private:
    void Touch()
    {
        m_Unsorted = true;
        m_HashStale = true;
    }

    mutable dynamic_array<Record> m_Elements;
    mutable bool m_Unsorted = false;
    mutable Hash128 m_Hash;
    mutable bool m_HashStale = false;
};

typedef SortedGuidArray<Hash128> GuidSet;

// Two sets are equal when their content hashes are, whatever kind of record each holds.
template<class A, class B>
bool GuidSetsEqual(const SortedGuidArray<A>& a, const SortedGuidArray<B>& b)
{
    return a.Hash() == b.Hash();
}

// What the wanted set has that the current one lacks (added, records of the wanted kind), and what
// the current one has that the wanted one lacks (removed, records of the current kind), each in
// GUID order.
template<class Current, class Wanted>
struct GuidSetDifference
{
    explicit GuidSetDifference(MemoryLabel label = kMemGI) : added(label), removed(label) {}
    dynamic_array<Wanted> added;
    dynamic_array<Current> removed;
};

// The difference in one merge of both sets; answers the number of added and removed records. Equal
// hashes answer 0 at once. The inputs keep their content (they may be sorted).
template<class Current, class Wanted>
size_t GuidSetsDifference(const SortedGuidArray<Current>& current, const SortedGuidArray<Wanted>& wanted, GuidSetDifference<Current, Wanted>& out)
{
    out.added.clear();
    out.removed.clear();
    if (current.Hash() == wanted.Hash())
        return 0;
    const Current* c = current.begin();
    const Current* cEnd = current.end();
    const Wanted* w = wanted.begin();
    const Wanted* wEnd = wanted.end();
    while (c != cEnd && w != wEnd)
    {
        if (GuidOf(*c) == GuidOf(*w))
        {
            ++c;
            ++w;
        }
        else if (GuidOf(*c) < GuidOf(*w))
            out.removed.push_back(*c++);
        else
            out.added.push_back(*w++);
    }
    for (; c != cEnd; ++c)
        out.removed.push_back(*c);
    for (; w != wEnd; ++w)
        out.added.push_back(*w);
    return out.added.size() + out.removed.size();
}

// A GUID vector sorted at all times, without duplicates: the update queues' few systems of a frame.
class SortedGuidVector
{
public:
    explicit SortedGuidVector(MemoryLabel label = kMemGI) : m_Elements(label) {}

    // The GUID's position, and whether it was inserted (false: it was there).
    std::pair<size_t, bool> Insert(const Hash128& guid)
    {
        const Hash128* found = std::lower_bound(m_Elements.begin(), m_Elements.end(), guid);
        const size_t position = size_t(found - m_Elements.begin());
        if (found != m_Elements.end() && *found == guid)
            return {position, false};
        m_Elements.push_back(guid);
        std::rotate(m_Elements.begin() + position, m_Elements.end() - 1, m_Elements.end());
        return {position, true};
    }

    void clear() { m_Elements.clear(); }
    size_t size() const { return m_Elements.size(); }
    bool empty() const { return m_Elements.empty(); }
    const Hash128* begin() const { return m_Elements.begin(); }
    const Hash128* end() const { return m_Elements.end(); }
    const Hash128& operator[](size_t i) const { return m_Elements[i]; }

private:
    dynamic_array<Hash128> m_Elements;
};
