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
