// The sprite asset: texture coordinates from the packing, the local bounds, the copy-on-write of
// its mesh and the stored form.
#include <gtest/gtest.h>
#include "Runtime/Graphics/Sprites/SpriteTransfer.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "tests/Graphics/Sprites/SpriteTestSupport.h"

namespace
{
using SpriteTest::SpriteObjects;

// The 100 × 50 sprite of a 256 × 256 texture, pivot in its centre, 100 pixels a unit.
Sprite& MakePackedSprite(SpriteObjects& objects, uint32_t rotation)
{
    Sprite& sprite = objects.MakeQuadSprite(100, 50);
    SpriteRenderData& rd = sprite.GetSpriteRenderData();
    rd.texture = objects.MakeTexture(256, 256).GetInstanceID();
    rd.textureRect = Rectf(0, 0, 100, 50);
    rd.uvTransform = Vector4f(100, 50, 100, 25);
    rd.settingsRaw = kSpritePacked | kSpritePackingRectangle | (rotation << kSpritePackingRotationShift);
    // Marks what the generation leaves alone.
    for (SpriteVertex& v : sprite.GetRenderData().vertices)
        v.uv = Vector2f(-7.0f, -7.0f);
    return sprite;
}

TEST(Sprite, TextureCoordinatesFollowThePackingRotation)
{
    struct Case
    {
        uint32_t rotation;
        Vector2f bottomLeft, topRight;  // of the vertices (-0.5, -0.25) and (0.5, 0.25)
    };
    const float u = 100.0f / 256.0f, v = 50.0f / 256.0f;
    const Case cases[] = {
        {kSpriteRotationNone, Vector2f(0, 0), Vector2f(u, v)},
        {kSpriteRotationFlipHorizontal, Vector2f(u, 0), Vector2f(0, v)},
        {kSpriteRotationFlipVertical, Vector2f(0, v), Vector2f(u, 0)},
        {kSpriteRotation180, Vector2f(u, v), Vector2f(0, 0)},
        {5, Vector2f(-7, -7), Vector2f(-7, -7)},  // unknown: left as they were
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rotation);
        SpriteObjects objects;
        Sprite& sprite = MakePackedSprite(objects, c.rotation);
        sprite.AwakeAfterLoad(0);
        const dynamic_array<SpriteVertex>& vertices = sprite.GetRenderData().vertices;
        EXPECT_FLOAT_EQ(vertices[0].uv.x, c.bottomLeft.x);
        EXPECT_FLOAT_EQ(vertices[0].uv.y, c.bottomLeft.y);
        EXPECT_FLOAT_EQ(vertices[2].uv.x, c.topRight.x);
        EXPECT_FLOAT_EQ(vertices[2].uv.y, c.topRight.y);
        EXPECT_FALSE(sprite.GetSpriteRenderData().m_UVDirty);
    }
}

TEST(Sprite, RotationByNinetyDegreesExchangesTheAxes)
{
    SpriteObjects objects;
    Sprite& sprite = MakePackedSprite(objects, kSpriteRotation90);
    sprite.AwakeAfterLoad(0);
    const SpriteVertex& v = sprite.GetRenderData().vertices[1];  // (0.5, -0.25)
    EXPECT_FLOAT_EQ(v.uv.x, (-0.25f * 100.0f + 50.0f) / 256.0f);
    EXPECT_FLOAT_EQ(v.uv.y, (0.5f * 100.0f + 25.0f) / 256.0f);
}

TEST(Sprite, WithoutItsTextureTheCoordinatesWaitAndStayStale)
{
    SpriteObjects objects;
    Sprite& sprite = MakePackedSprite(objects, kSpriteRotationNone);
    sprite.GetSpriteRenderData().texture = 0;
    sprite.AwakeAfterLoad(0);
    EXPECT_FLOAT_EQ(sprite.GetRenderData().vertices[2].uv.x, -7.0f);
    EXPECT_TRUE(sprite.GetSpriteRenderData().m_UVDirty);
    // Generated once, they are not made again until marked stale.
    sprite.GetSpriteRenderData().texture = objects.MakeTexture(256, 256).GetInstanceID();
    sprite.AwakeAfterLoad(0);
    sprite.GetRenderData().vertices[2].uv = Vector2f(3, 3);
    sprite.AwakeAfterLoad(0);
    EXPECT_FLOAT_EQ(sprite.GetRenderData().vertices[2].uv.x, 3.0f);
    Sprite::MarkAllSpritesDirty();
    EXPECT_TRUE(sprite.GetSpriteRenderData().m_UVDirty);
    sprite.AwakeAfterLoad(0);
    EXPECT_FLOAT_EQ(sprite.GetRenderData().vertices[2].uv.x, 100.0f / 256.0f);
}

TEST(Sprite, BoundsAreMovedByThePivotOffsetAndMirroredByTheFlips)
{
    struct Case
    {
        Vector2f pivotOffset;
        bool flipX, flipY;
        Vector3f center;
    };
    const Case cases[] = {
        {Vector2f(0, 0), false, false, Vector3f(0, 0, 0)},
        {Vector2f(25, 0), false, false, Vector3f(-0.25f, 0, 0)},
        {Vector2f(25, 0), true, false, Vector3f(0.25f, 0, 0)},
        {Vector2f(0, 10), false, true, Vector3f(0, 0.1f, 0)},
    };
    for (const Case& c : cases)
    {
        SpriteObjects objects;
        Sprite& sprite = objects.MakeQuadSprite(100, 50);
        sprite.m_Offset = c.pivotOffset;
        const AABB box = sprite.GetBounds(Vector2f(0, 0), c.flipX, c.flipY);
        EXPECT_FLOAT_EQ(box.m_Center.x, c.center.x);
        EXPECT_FLOAT_EQ(box.m_Center.y, c.center.y);
        EXPECT_FLOAT_EQ(box.m_Center.z, 0.0f);
        EXPECT_FLOAT_EQ(box.m_Extent.x, 0.5f);
        EXPECT_FLOAT_EQ(box.m_Extent.y, 0.25f);
        EXPECT_FLOAT_EQ(box.m_Extent.z, 0.1f);  // flat, but 0.2 deep
    }
}

TEST(Sprite, AHeldMeshIsCopiedBeforeTheSpriteChangesIt)
{
    SpriteObjects objects;
    Sprite& sprite = MakePackedSprite(objects, kSpriteRotationNone);
    SharedSpriteRenderData* held = &sprite.GetRenderData();
    held->Retain();  // as a renderer's job would
    sprite.AwakeAfterLoad(0);
    EXPECT_NE(&sprite.GetRenderData(), held);
    EXPECT_FLOAT_EQ(held->vertices[2].uv.x, -7.0f);
    EXPECT_FLOAT_EQ(sprite.GetRenderData().vertices[2].uv.x, 100.0f / 256.0f);
    EXPECT_EQ(held->GetRefCount(), 1);
    held->Release();
}

TEST(Sprite, StoredVerticesHoldTheirPositionsOnly)
{
    SpriteObjects objects;
    Sprite& stored = MakePackedSprite(objects, kSpriteRotation180);
    stored.m_PixelsToUnits = 32.0f;
    stored.m_Offset = Vector2f(3, 4);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter writeCache(bytes);
    StreamedDataWriter writer;
    writer.SetupWrite(writeCache);
    stored.Transfer(writer);
    writer.CompleteWriting();
    // Name, rect, offset, border, pixels, extrude, polygon flag padded, two references,
    // 4 vertices of 12 bytes, 6 indices padded, texture rect, offset, settings, transform.
    const size_t expected = 4 + 16 + 8 + 16 + 4 + 4 + 4 + 2 * 12 + (4 + 4 * 12) + (4 + 12) + 16 + 8 + 4 + 16;
    EXPECT_EQ(bytes.size(), expected);

    Sprite& loaded = objects.MakeSprite(Rectf(), {}, {});
    MemoryCacheReader readCache(bytes);
    StreamedDataReader reader;
    reader.SetupRead(readCache, 0, bytes.size());
    loaded.Transfer(reader);
    EXPECT_EQ(loaded.m_PixelsToUnits, 32.0f);
    EXPECT_EQ(loaded.m_Offset.y, 4.0f);
    EXPECT_EQ(loaded.GetSpriteRenderData().settingsRaw, stored.GetSpriteRenderData().settingsRaw);
    ASSERT_EQ(loaded.GetRenderData().vertices.size(), 4u);
    EXPECT_FLOAT_EQ(loaded.GetRenderData().vertices[2].pos.x, 0.5f);
    EXPECT_EQ(loaded.GetRenderData().indices.size(), 6u);
}
}
