#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Foundation/Math/CollisionPlaneCache.h"
#include "Runtime/Foundation/Math/MathUtility.h"

TEST(CollisionPlaneCache, CellsAreFourTimesTallerThanWide)
{
    struct Case
    {
        Vector3f a, b;
        bool sameCell;
    };
    const Case cases[] = {
        {{0.1f, 0, 0}, {0.9f, 0, 0}, true},
        {{0.9f, 0, 0}, {1.1f, 0, 0}, false},
        {{0, 0.1f, 0}, {0, 3.9f, 0}, true},
        {{0, 3.9f, 0}, {0, 4.1f, 0}, false},
        {{0, 0, -0.1f}, {0, 0, 0.1f}, false}, // floor, not truncation
    };
    for (const Case& c : cases)
    {
        CollisionPlaneCache cache;
        cache.Insert(c.a, Vector3f(1, 0, 0), Plane(Vector3f(0, 1, 0), 2.0f), 3, 4, 1.0f);
        Plane plane;
        int32_t a = -1, b = -1;
        EXPECT_EQ(cache.Lookup(c.b, Vector3f(1, 0, 0), plane, a, b, 1.0f), c.sameCell) << c.b.x << " " << c.b.y;
        if (c.sameCell)
        {
            EXPECT_EQ(plane.distance, 2.0f);
            EXPECT_EQ(a, 3);
            EXPECT_EQ(b, 4);
        }
        else
            EXPECT_EQ(a, -1); // outputs untouched on a miss
    }
}

TEST(CollisionPlaneCache, DirectionClasses)
{
    struct Case
    {
        Vector3f d;
        uint32_t expected;
    };
    for (Case c : {Case{{1, 1, 0}, 0}, Case{{0, -2, 1}, 3}, Case{{0, 0, 0}, 1}, Case{{-3, 1, 2}, 1}, Case{{0, 2, 2}, 2},
                   Case{{0.5f, 0, -1}, 5}, Case{{0, 0.1f, 0.3f}, 4}})
        EXPECT_EQ(CollisionPlaneCache::ComputeDirectionClass(c.d), c.expected) << c.d.x << c.d.y << c.d.z;

    // The same cell with another direction class is another entry.
    CollisionPlaneCache cache;
    cache.Insert(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Plane(), 1, 1, 1.0f);
    Plane plane;
    int32_t a, b;
    EXPECT_FALSE(cache.Lookup(Vector3f(0, 0, 0), Vector3f(0, 0, 1), plane, a, b, 1.0f));
}

TEST(CollisionPlaneCache, SecondInsertOverwritesTheEntry)
{
    CollisionPlaneCache cache;
    EXPECT_TRUE(cache.Insert(Vector3f(5, 5, 5), Vector3f(0, 1, 0), Plane(Vector3f(1, 0, 0), 1.0f), 1, 2, 2.0f));
    EXPECT_TRUE(cache.Insert(Vector3f(5.5f, 6, 5), Vector3f(0, 3, 0), Plane(Vector3f(0, 0, 1), 7.0f), 8, 9, 2.0f));
    EXPECT_EQ(cache.GetEntryCount(), 1u);
    Plane plane;
    int32_t a, b;
    ASSERT_TRUE(cache.Lookup(Vector3f(5, 5, 5), Vector3f(0, 1, 0), plane, a, b, 2.0f));
    EXPECT_EQ(plane.normal, Vector3f(0, 0, 1));
    EXPECT_EQ(plane.distance, 7.0f);
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 9);
}

TEST(CollisionPlaneCache, OriginCellAndExtremePositionsAreOrdinaryKeys)
{
    // Cell (0, 0, 0) with class 0, and positions that saturate to the largest cell, must be
    // storable: neither may collide with the map's reserved keys.
    CollisionPlaneCache cache;
    const Vector3f positions[] = {{0, 0, 0}, {1e30f, 1e30f, 1e30f}, {kInfinity, 0, 0}, {std::nanf(""), 0, 0}};
    for (const Vector3f& p : positions)
    {
        uint64_t key = CollisionPlaneCache::ComputeKey(p, Vector3f(1, 0, 0), 1.0f);
        EXPECT_NE(key, CollisionPlaneCache::kEmptyKey);
        EXPECT_NE(key, CollisionPlaneCache::kDeletedKey);
        EXPECT_TRUE(cache.Insert(p, Vector3f(1, 0, 0), Plane(Vector3f(0, 1, 0), 1.0f), 1, 2, 1.0f));
        Plane plane;
        int32_t a = 0, b = 0;
        EXPECT_TRUE(cache.Lookup(p, Vector3f(1, 0, 0), plane, a, b, 1.0f));
    }
    // A NaN position falls into cell 0 on its axis, as the origin does.
    EXPECT_EQ(cache.GetEntryCount(), 3u);
}
