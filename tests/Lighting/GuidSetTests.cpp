// The realtime GI's GUID containers: lazy sorting with duplicates dropped, unsigned GUID order,
// erasing, the content hash (order-free, (0, 0) when empty, payloads left out), the difference of
// two sets in one merge across record kinds, and the always-sorted GUID vector.
#include <gtest/gtest.h>
#include "Runtime/Lighting/GI/GuidSet.h"

namespace
{
Hash128 Guid(uint64_t first, uint64_t second)
{
    Hash128 h;
    h.u64[0] = first;
    h.u64[1] = second;
    return h;
}

const Hash128 kA = Guid(1, 0), kB = Guid(2, 5), kC = Guid(0x8000000000000000ull, 0);

TEST(GuidSet, AddsSortOnceAndKeepOneOfEachGuid)
{
    GuidSet set;
    EXPECT_EQ(set.Hash(), Hash128()) << "a new set hashes (0, 0)";
    for (int i = 0; i < 3; ++i)
        set.Add(kB);
    set.Add(kC);
    set.Add(Guid(0, 9));
    set.Add(kA);
    ASSERT_NE(set.Find(kB), set.end());
    ASSERT_EQ(set.size(), 4u) << "three adds of one GUID keep one";
    // Unsigned order: (0, 9) before (1, 0), and (2^63, 0) after both.
    const Hash128 expected[] = {Guid(0, 9), kA, kB, kC};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(set[i], expected[i]) << i;
    EXPECT_EQ(set.Find(Guid(3, 0)), set.end());
}

TEST(GuidSet, EraseAndHash)
{
    GuidSet set;
    set.Add(kA);
    set.Add(kB);
    const Hash128 before = set.Hash();
    EXPECT_TRUE(before.IsValid());
    EXPECT_FALSE(set.Erase(kC));
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.Hash(), before) << "an absent GUID changes nothing";

    GuidSet reversed;
    reversed.Add(kB);
    reversed.Add(kA);
    reversed.Add(kB);
    EXPECT_EQ(reversed.Hash(), before) << "the hash follows the GUIDs, not the order they came in";

    EXPECT_TRUE(set.Erase(kA));
    EXPECT_TRUE(set.Erase(kB));
    EXPECT_EQ(set.Hash(), Hash128()) << "emptied by erasing";
    reversed.Clear();
    EXPECT_EQ(reversed.Hash(), Hash128());
    EXPECT_TRUE(GuidSetsEqual(set, reversed));

    // Payloads take no part in the hash: a record array with the same GUIDs equals the set.
    SortedGuidArray<GuidPairRecord> systems;
    systems.Add(GuidPairRecord{kB, Guid(77, 77)});
    systems.Add(GuidPairRecord{kA, Guid(88, 88)});
    GuidSet same;
    same.Add(kA);
    same.Add(kB);
    EXPECT_TRUE(GuidSetsEqual(systems, same));
    same.AppendAll(same);
    EXPECT_TRUE(GuidSetsEqual(systems, same)) << "appending a set to itself adds only duplicates";
}

TEST(GuidSet, DifferenceInOneMerge)
{
    struct Case
    {
        const char* what;
        std::initializer_list<Hash128> current, wanted, added, removed;
    };
    const Case cases[] = {
        {"{A, B} to {B, C}", {kA, kB}, {kB, kC}, {kC}, {kA}},
        {"same GUIDs, other order", {kB, kA}, {kA, kB, kA}, {}, {}},
        {"from nothing", {}, {kC, kA}, {kA, kC}, {}},
        {"to nothing", {kC, kB}, {}, {}, {kB, kC}},
    };
    for (const Case& c : cases)
    {
        // Current: the manager's table of systems (keyed records); wanted: the scenes' GUIDs.
        SortedGuidArray<GuidPairRecord> current;
        for (const Hash128& guid : c.current)
            current.Add(GuidPairRecord{guid, Guid(guid.u64[0] + 100, 0)});
        GuidSet wanted;
        for (const Hash128& guid : c.wanted)
            wanted.Add(guid);
        GuidSetDifference<GuidPairRecord, Hash128> result;
        EXPECT_EQ(GuidSetsDifference(current, wanted, result), c.added.size() + c.removed.size()) << c.what;
        ASSERT_EQ(result.added.size(), c.added.size()) << c.what;
        ASSERT_EQ(result.removed.size(), c.removed.size()) << c.what;
        size_t i = 0;
        for (const Hash128& guid : c.added)
            EXPECT_EQ(result.added[i++], guid) << c.what;
        i = 0;
        for (const Hash128& guid : c.removed)
        {
            EXPECT_EQ(result.removed[i].guid, guid) << c.what;
            EXPECT_EQ(result.removed[i++].payload, Guid(guid.u64[0] + 100, 0)) << c.what << ": the whole record";
        }
        for (const Hash128& guid : c.current)
            EXPECT_NE(current.Find(guid), current.end()) << c.what << ": the inputs keep their content";
    }
}

TEST(GuidSet, SortedVectorInsertsInPlaceOnce)
{
    SortedGuidVector queue;
    EXPECT_EQ(queue.Insert(kB), std::make_pair(size_t(0), true));
    EXPECT_EQ(queue.Insert(kC), std::make_pair(size_t(1), true));
    EXPECT_EQ(queue.Insert(kA), std::make_pair(size_t(0), true));
    EXPECT_EQ(queue.Insert(kC), std::make_pair(size_t(2), false));
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0], kA);
    EXPECT_EQ(queue[2], kC);
    queue.clear();
    EXPECT_TRUE(queue.empty());
}
}
