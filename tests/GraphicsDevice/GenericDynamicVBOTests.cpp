// GenericDynamicVBO over the null device's plain-memory buffers: where chunks land, how buffers
// are sized, quads emulated with triangles, and chunks of an earlier frame refused.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
class GenericDynamicVBOTest : public ::testing::Test
{
protected:
    void TearDown() override { GetGraphicsCaps().hasNativeQuads = m_SavedQuads; }
    GfxDeviceNull m_Device;
    bool m_SavedQuads = GetGraphicsCaps().hasNativeQuads;
};

TEST_F(GenericDynamicVBOTest, PackedModeAlignsChunksToTheirStrideAndMovesOnWhenFull)
{
    GenericDynamicVBO vbo(m_Device, 2, 1024, 64);
    DynamicVBOChunkHandle a, b, c;
    ASSERT_TRUE(vbo.GetChunk(20, 5, 0, kPrimitiveTriangles, a));  // bytes 0..100
    vbo.ReleaseChunk(a, 5, 0);
    ASSERT_TRUE(vbo.GetChunk(24, 2, 0, kPrimitiveTriangles, b));
    vbo.ReleaseChunk(b, 2, 0);
    EXPECT_EQ(vbo.GetChunkInfo(b)->vertexOffset, 120u);  // 100 rounded up to a multiple of 24
    EXPECT_EQ(vbo.GetChunkInfo(b)->vertexBuffer, vbo.GetChunkInfo(a)->vertexBuffer);
    EXPECT_EQ(GfxDeviceNull::GetBufferSize(vbo.GetChunkInfo(a)->vertexBuffer), 1024u);  // the minimum, not 100
    // A chunk that does not fit the rest of the buffer starts the next one at offset 0, at least
    // as large as the minimum and grown to a power of two beyond it.
    ASSERT_TRUE(vbo.GetChunk(100, 20, 0, kPrimitiveTriangles, c));
    vbo.ReleaseChunk(c, 20, 0);
    EXPECT_EQ(vbo.GetChunkInfo(c)->vertexOffset, 0u);
    EXPECT_NE(vbo.GetChunkInfo(c)->vertexBuffer, vbo.GetChunkInfo(a)->vertexBuffer);
    EXPECT_EQ(GfxDeviceNull::GetBufferSize(vbo.GetChunkInfo(c)->vertexBuffer), 2048u);
    EXPECT_EQ(vbo.GetVertexBufferCount(), 2u);
}

TEST_F(GenericDynamicVBOTest, OwnBufferModeSizesEachBufferExactlyAndReusesThemNextFrame)
{
    GenericDynamicVBO vbo(m_Device, 1, 0, 0);
    DynamicVBOChunkHandle a, b;
    ASSERT_TRUE(vbo.GetChunk(10, 100, 0, kPrimitiveTriangles, a));
    vbo.ReleaseChunk(a, 100, 0);
    ASSERT_TRUE(vbo.GetChunk(10, 100, 0, kPrimitiveTriangles, b));
    vbo.ReleaseChunk(b, 100, 0);
    EXPECT_NE(vbo.GetChunkInfo(a)->vertexBuffer, vbo.GetChunkInfo(b)->vertexBuffer);
    EXPECT_EQ(vbo.GetVertexBufferCount(), 2u);
    // Next frame: the first chunk takes buffer 1 again, resized to exactly its 600 bytes.
    VertexBuffer* second = vbo.GetChunkInfo(b)->vertexBuffer;
    vbo.AdvanceFrame(1);
    DynamicVBOChunkHandle c;
    ASSERT_TRUE(vbo.GetChunk(6, 100, 0, kPrimitiveTriangles, c));
    vbo.ReleaseChunk(c, 100, 0);
    EXPECT_EQ(vbo.GetChunkInfo(c)->vertexBuffer, second);
    EXPECT_EQ(GfxDeviceNull::GetBufferSize(second), 600u);
    EXPECT_EQ(vbo.GetVertexBufferCount(), 2u);
    // The handle of the earlier frame is stale.
    EXPECT_FALSE(vbo.IsChunkFromCurrentFrame(a));
}

// The counts the player reports: each buffer given new storage, stamped with the frames the
// buffer had advanced; chunks that fit the kept buffers reallocate nothing.
TEST_F(GenericDynamicVBOTest, ReallocationsAreCountedWithTheFramesAdvancedBeforeThem)
{
    const GenericDynamicVBO::ReallocationFigures before = GenericDynamicVBO::GetProcessReallocationFigures();
    GenericDynamicVBO vbo(m_Device, 2, 1024, 64);
    const uint32_t vertices[] = {5, 5, 5, 100};  // per frame, 20-byte vertices: the last needs 2000 bytes
    for (uint16_t frame = 0; frame < 4; ++frame)
    {
        if (frame != 0)
            vbo.AdvanceFrame(frame);
        DynamicVBOChunkHandle chunk;
        ASSERT_TRUE(vbo.GetChunk(20, vertices[frame], 0, kPrimitiveTriangles, chunk));
        vbo.ReleaseChunk(chunk, vertices[frame], 0);
        const GenericDynamicVBO::ReallocationFigures after = GenericDynamicVBO::GetProcessReallocationFigures();
        SCOPED_TRACE(frame);
        EXPECT_EQ(vbo.GetBufferReallocationCount(), frame < 3 ? 1u : 2u);
        EXPECT_EQ(after.count - before.count, vbo.GetBufferReallocationCount());
        EXPECT_EQ(after.framesAdvancedAtLast, frame < 3 ? 0u : 3u);
    }
}

TEST_F(GenericDynamicVBOTest, QuadsBecomeIndexedTrianglesWithoutNativeQuads)
{
    GetGraphicsCaps().hasNativeQuads = false;
    GenericDynamicVBO vbo(m_Device, 1, 0, 0);
    struct Case
    {
        const char* name;
        std::vector<uint16_t> quadIndices;  // empty: the chunk has none
        std::vector<uint16_t> expected;
    };
    const Case cases[] = {
        {"running vertices", {}, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
        {"caller's indices", {7, 6, 5, 4}, {7, 6, 5, 7, 5, 4}},
        {"fewer than four corners", {0, 1, 2}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DynamicVBOChunkHandle chunk;
        ASSERT_TRUE(vbo.GetChunk(12, 8, uint32_t(c.quadIndices.size()), kPrimitiveQuads, chunk));
        if (!c.quadIndices.empty())
            std::memcpy(chunk.indexData, c.quadIndices.data(), c.quadIndices.size() * 2);
        vbo.ReleaseChunk(chunk, 8, uint32_t(c.quadIndices.size()));
        const GenericDynamicVBO::Chunk* info = vbo.GetChunkInfo(chunk);
        EXPECT_EQ(info->topology, kPrimitiveTriangles);
        ASSERT_EQ(info->indexCount, c.expected.size());
        if (c.expected.empty())
            continue;
        const uint16_t* written =
            reinterpret_cast<const uint16_t*>(GfxDeviceNull::GetBufferData(info->indexBuffer) + info->indexOffset);
        EXPECT_EQ(std::vector<uint16_t>(written, written + c.expected.size()), c.expected);
    }
}

TEST_F(GenericDynamicVBOTest, CountsAboveWhatWasOpenedAreClampedAndEmptyChunksDrawNothing)
{
    GenericDynamicVBO vbo(m_Device, 1, 0, 0);
    DynamicVBOChunkHandle chunk;
    ASSERT_TRUE(vbo.GetChunk(12, 4, 6, kPrimitiveTriangles, chunk));
    vbo.ReleaseChunk(chunk, 400, 600);  // more than the chunk holds: the rest is not the chunk's
    EXPECT_EQ(vbo.GetChunkInfo(chunk)->vertexCount, 4u);
    EXPECT_EQ(vbo.GetChunkInfo(chunk)->indexCount, 6u);
    DynamicVBOChunkHandle empty;
    ASSERT_TRUE(vbo.GetChunk(12, 0, 0, kPrimitiveTriangles, empty));
    vbo.ReleaseChunk(empty, 0, 0);
    const int32_t before = m_Device.GetFrameStats().drawBufferCalls;
    vbo.DrawChunk(empty, ChannelAssigns(), 0, nullptr);
    EXPECT_EQ(m_Device.GetFrameStats().drawBufferCalls, before);
    vbo.DrawChunk(chunk, ChannelAssigns(), 0, nullptr);
    EXPECT_EQ(m_Device.GetFrameStats().drawBufferCalls, before + 1);
}
}

namespace
{
// The null device, keeping the ranges its draws were given.
class RangeRecordingDevice : public GfxDeviceNull
{
public:
    void DrawBuffers(IndexBuffer* indices, const VertexStream* streams, int32_t streamCount, const DrawRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration, const ChannelAssigns& channels) override
    {
        GfxDeviceNull::DrawBuffers(indices, streams, streamCount, ranges, rangeCount, declaration, channels);
        draws.push_back(std::vector<DrawRange>(ranges, ranges + rangeCount));
    }
    std::vector<std::vector<DrawRange>> draws;
};

TEST(GenericDynamicVBORanges, RangesAreDrawnAtTheirPlaceInTheChunksBuffer)
{
    RangeRecordingDevice device;
    GenericDynamicVBO vbo(device, 2, 0x400000, 0x10000);
    DynamicVBOChunkHandle first, strips, indexed;
    ASSERT_TRUE(vbo.GetChunk(20, 5, 0, kPrimitiveTriangles, first));  // bytes 0..100
    vbo.ReleaseChunk(first, 5, 0);
    // The Metal sizes: a small chunk still gets the 4 MiB buffer.
    EXPECT_EQ(GfxDeviceNull::GetBufferSize(vbo.GetChunkInfo(first)->vertexBuffer), 0x400000u);
    ASSERT_TRUE(vbo.GetChunk(24, 10, 0, kPrimitiveTriangleStrip, strips));  // from byte 120: vertex 5
    vbo.ReleaseChunk(strips, 10, 0);
    const DynamicVBODrawRange two[2] = {{24, 0, 4, 0, 0}, {24, 96, 6, 0, 0}};
    vbo.DrawChunkRanges(strips, ChannelAssigns(), 0, nullptr, two, 2);
    ASSERT_EQ(device.draws.size(), 1u);
    ASSERT_EQ(device.draws[0].size(), 2u);
    EXPECT_EQ(device.draws[0][0].firstVertex, 5u);
    EXPECT_EQ(device.draws[0][1].firstVertex, 9u);
    EXPECT_EQ(device.draws[0][1].vertexCount, 6u);
    EXPECT_EQ(device.draws[0][1].topology, uint32_t(kPrimitiveTriangleStrip));
    // Indexed: the index offset is added to the range's and the first vertex is the base vertex.
    ASSERT_TRUE(vbo.GetChunk(24, 4, 6, kPrimitiveTriangles, indexed));
    vbo.ReleaseChunk(indexed, 4, 6);
    vbo.DrawChunk(indexed, ChannelAssigns(), 0, nullptr);
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[1][0].baseVertex, vbo.GetChunkInfo(indexed)->vertexOffset / 24);
    EXPECT_EQ(device.draws[1][0].firstIndexByte, vbo.GetChunkInfo(indexed)->indexOffset);
    EXPECT_EQ(device.draws[1][0].indexCount, 6u);
}

TEST(GenericDynamicVBORanges, HandlesOfAnEarlierFrameAreRefusedAndOpenAsNewChunks)
{
    RangeRecordingDevice device;
    GenericDynamicVBO vbo(device, 1, 0, 0);
    DynamicVBOChunkHandle none;
    EXPECT_FALSE(vbo.IsChunkValid(none));
    DynamicVBOChunkHandle kept;
    ASSERT_TRUE(vbo.GetChunk(12, 3, 0, kPrimitiveTriangles, kept));
    vbo.ReleaseChunk(kept, 3, 0);
    EXPECT_TRUE(vbo.IsChunkValid(kept));
    vbo.AdvanceFrame(1);
    EXPECT_FALSE(vbo.IsChunkValid(kept));
    vbo.DrawChunk(kept, ChannelAssigns(), 0, nullptr);
    EXPECT_TRUE(device.draws.empty());
    // Opening with the stale handle makes a chunk of this frame.
    ASSERT_TRUE(vbo.GetChunk(12, 3, 0, kPrimitiveTriangles, kept));
    vbo.ReleaseChunk(kept, 3, 0);
    EXPECT_TRUE(vbo.IsChunkValid(kept));
    vbo.DrawChunk(kept, ChannelAssigns(), 0, nullptr);
    EXPECT_EQ(device.draws.size(), 1u);
}

// The device passes its frame index in 16 bits. A handle kept from a frame still in flight, drawn
// or released again 65,536 frames on (the same 16-bit index) must not reach the chunk of that
// index's current frame: the buffer counts frames on past the 16-bit wrap.
TEST(GenericDynamicVBORanges, HandlesKeptAFullTurnOfTheDevicesFrameIndexAreStillStale)
{
    RangeRecordingDevice device;
    GenericDynamicVBO vbo(device, 1, 0, 0);
    DynamicVBOChunkHandle kept;
    ASSERT_TRUE(vbo.GetChunk(12, 3, 0, kPrimitiveTriangles, kept));
    vbo.ReleaseChunk(kept, 3, 0);
    for (uint32_t frame = 1; frame <= 0x10000u; ++frame)
        vbo.AdvanceFrame(uint16_t(frame));
    ASSERT_EQ(uint16_t(vbo.GetFrame()), uint16_t(kept.frame));
    EXPECT_EQ(vbo.GetFrame(), 0x10000u);
    // This frame's chunk with the same chunk number and parity as the kept one.
    DynamicVBOChunkHandle current;
    ASSERT_TRUE(vbo.GetChunk(12, 6, 0, kPrimitiveTriangles, current));
    ASSERT_EQ(current.id, kept.id);
    EXPECT_TRUE(vbo.IsChunkValid(current));
    EXPECT_FALSE(vbo.IsChunkValid(kept));
    EXPECT_FALSE(vbo.IsChunkFromCurrentFrame(kept));
    // The stale handle neither closes nor draws the current chunk.
    vbo.ReleaseChunk(kept, 1, 0);
    EXPECT_EQ(vbo.GetChunkInfo(current)->vertexCount, 6u);
    vbo.DrawChunk(kept, ChannelAssigns(), 0, nullptr);
    EXPECT_TRUE(device.draws.empty());
    vbo.ReleaseChunk(current, 6, 0);
    vbo.DrawChunk(current, ChannelAssigns(), 0, nullptr);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0][0].vertexCount, 6u);
}

TEST(GenericDynamicVBORanges, ManyRangesGoThroughTemporaryMemory)
{
    RangeRecordingDevice device;
    GenericDynamicVBO vbo(device, 1, 0, 0);
    DynamicVBOChunkHandle chunk;
    ASSERT_TRUE(vbo.GetChunk(24, 200, 0, kPrimitiveTriangleStrip, chunk));
    vbo.ReleaseChunk(chunk, 200, 0);
    std::vector<DynamicVBODrawRange> ranges;
    for (uint32_t i = 0; i < 100; ++i)
        ranges.push_back(DynamicVBODrawRange{24, i * 48, 2, 0, 0});
    vbo.DrawChunkRanges(chunk, ChannelAssigns(), 0, nullptr, ranges.data(), uint32_t(ranges.size()));
    ASSERT_EQ(device.draws.size(), 1u);
    ASSERT_EQ(device.draws[0].size(), 100u);
    EXPECT_EQ(device.draws[0][99].firstVertex, 198u);
}
}
