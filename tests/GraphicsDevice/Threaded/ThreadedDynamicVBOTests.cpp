// The threaded client's dynamic vertex buffer: what a release and a draw send, a chunk's way into
// the real device's own dynamic buffer, and the chunk of geometry jobs drawn by ranges.
#include <gtest/gtest.h>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDynamicVBO.h"
#include "tests/GraphicsDevice/Threaded/ThreadedDeviceTestSupport.h"

using namespace threadedtest;

namespace
{
class ThreadedDynamicVBOTest : public ThreadedDeviceTest
{
};

TEST_F(ThreadedDynamicVBOTest, ReleasesWithoutVerticesOrWithoutRequestedIndicesSendNothing)
{
    ClientPtr client = MakeClient(kGfxCreateThreaded | kGfxCreateNoWorker);
    ThreadedDynamicVBO& vbo = static_cast<ThreadedDynamicVBO&>(client->GetDynamicVBO());
    struct Case
    {
        const char* name;
        uint32_t maxVertices, maxIndices, vertices, indices;
        bool sends;
    };
    const Case cases[] = {
        {"no vertices", 4, 0, 0, 0, false},
        {"indices asked for, none released", 4, 6, 3, 0, false},
        {"vertices only", 4, 0, 3, 0, true},
        {"vertices and indices", 4, 6, 3, 6, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        DynamicVBOChunkHandle chunk;
        ASSERT_TRUE(vbo.GetChunk(16, test.maxVertices, test.maxIndices, kPrimitiveTriangles, chunk));
        EXPECT_TRUE(vbo.GetLastRequestResult());
        std::memset(chunk.vertexData, 0x42, 16u * test.maxVertices);
        const uint32_t before = WrittenCommands::Position(*client);
        vbo.ReleaseChunk(chunk, test.vertices, test.indices);
        EXPECT_FALSE(vbo.GetLastRequestResult());
        const uint32_t after = WrittenCommands::Position(*client);
        EXPECT_EQ(after != before, test.sends);
        if (!test.sends)
            continue;
        WrittenCommands written(*client, before);
        EXPECT_EQ(written.ReadId(), uint32_t(kGfxCommandDynamicChunkRelease));
        const GfxCmdDynamicChunkRelease& record = written.Read<GfxCmdDynamicChunkRelease>();
        EXPECT_EQ(record.stride, 16u);
        EXPECT_EQ(record.vertexCount, test.vertices);
        EXPECT_EQ(record.indexCount, test.indices);
        EXPECT_EQ(record.chunk.id, chunk.id);
        // The vertices follow in the streamed form: their size first.
        EXPECT_EQ(written.Read<uint32_t>(), 16u * test.vertices);
    }
}

TEST_F(ThreadedDynamicVBOTest, ADrawWithoutRangesSendsRangeCountZeroAndNothingForAnEmptyChunk)
{
    ClientPtr client = MakeClient(kGfxCreateThreaded | kGfxCreateNoWorker);
    ThreadedDynamicVBO& vbo = static_cast<ThreadedDynamicVBO&>(client->GetDynamicVBO());
    DynamicVBOChunkHandle chunk;
    ASSERT_TRUE(vbo.GetChunk(12, 6, 0, kPrimitiveTriangles, chunk));
    vbo.ReleaseChunk(chunk, 0, 0);
    uint32_t before = WrittenCommands::Position(*client);
    vbo.DrawChunk(chunk, ChannelAssigns(), 1, nullptr);
    EXPECT_EQ(WrittenCommands::Position(*client), before);

    ASSERT_TRUE(vbo.GetChunk(12, 6, 0, kPrimitiveTriangles, chunk));
    vbo.ReleaseChunk(chunk, 6, 0);
    before = WrittenCommands::Position(*client);
    ChannelAssigns channels;
    channels.Bind(0, 0);
    vbo.DrawChunk(chunk, channels, 1, nullptr);
    WrittenCommands written(*client, before);
    EXPECT_EQ(written.ReadId(), uint32_t(kGfxCommandDynamicChunkDraw));
    const GfxCmdDynamicChunkDraw& record = written.Read<GfxCmdDynamicChunkDraw>();
    EXPECT_EQ(record.rangeCount, 0u);
    EXPECT_EQ(record.sourceChannels, 1u);
    EXPECT_EQ(record.chunk.id, chunk.id);
    EXPECT_EQ(record.channels, channels);
    EXPECT_EQ(written.Size(), before + 8 + 80);
}

TEST_F(ThreadedDynamicVBOTest, ChunksReachTheRealDynamicBufferAndItsDraws)
{
    ClientPtr client = MakeClient(kGfxCreateThreaded);
    ThreadedDynamicVBO& vbo = static_cast<ThreadedDynamicVBO&>(client->GetDynamicVBO());
    // A small chunk and one larger than the ring, whose vertices can only stream.
    for (uint32_t vertices : {6u, GfxDeviceClient::kMainStreamSize / 12u + 1000u})
    {
        SCOPED_TRACE(vertices);
        DynamicVBOChunkHandle chunk;
        ASSERT_TRUE(vbo.GetChunk(12, vertices, 3, kPrimitiveTriangles, chunk));
        uint8_t* bytes = static_cast<uint8_t*>(chunk.vertexData);
        for (size_t i = 0; i < size_t(vertices) * 12; ++i)
            bytes[i] = uint8_t(i * 3);
        const uint16_t indices[3] = {2, 1, 0};
        std::memcpy(chunk.indexData, indices, sizeof(indices));
        vbo.ReleaseChunk(chunk, vertices, 3);
        vbo.DrawChunk(chunk, ChannelAssigns(), 1, nullptr);
        client->FlushCommands();
        const MemoryDynamicVBO& real = static_cast<MemoryDynamicVBO&>(client->GetRealDevice()->GetDynamicVBO());
        ASSERT_FALSE(real.GetDraws().empty());
        EXPECT_EQ(real.GetDraws().back().vertexCount, vertices);
        EXPECT_EQ(real.GetDraws().back().indexCount, 3u);
        EXPECT_EQ(real.GetDraws().back().stride, 12u);
        ASSERT_EQ(real.GetLastVertices().size(), size_t(vertices) * 12);
        bool same = true;
        for (size_t i = 0; i < real.GetLastVertices().size(); ++i)
            same = same && real.GetLastVertices()[i] == uint8_t(i * 3);
        EXPECT_TRUE(same);
        ASSERT_EQ(real.GetLastIndices().size(), 3u);
        EXPECT_EQ(real.GetLastIndices()[0], 2);
    }
    // A chunk the render thread never got draws nothing there.
    DynamicVBOChunkHandle unknown = vbo.NewChunkHandle();
    DynamicVBOChunkHandle staged;
    ASSERT_TRUE(vbo.GetChunk(12, 3, 0, kPrimitiveTriangles, staged));
    vbo.ReleaseChunk(staged, 3, 0);
    vbo.DrawChunk(unknown, ChannelAssigns(), 1, nullptr);
    client->FlushCommands();
    const MemoryDynamicVBO& real = static_cast<MemoryDynamicVBO&>(client->GetRealDevice()->GetDynamicVBO());
    EXPECT_EQ(real.GetDraws().size(), 2u);
}

TEST_F(ThreadedDynamicVBOTest, ADrawWithRangesSendsThemAndNothingWhenTheFirstHasNoVertices)
{
    ClientPtr client = MakeClient(kGfxCreateThreaded | kGfxCreateNoWorker);
    DynamicVBO& vbo = client->GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    ASSERT_TRUE(vbo.GetChunk(24, 8, 0, kPrimitiveTriangleStrip, chunk));
    vbo.ReleaseChunk(chunk, 8, 0);
    const DynamicVBODrawRange ranges[2] = {{24, 0, 4, 0, 0}, {24, 96, 4, 0, 0}};
    uint32_t before = WrittenCommands::Position(*client);
    vbo.DrawChunkRanges(chunk, ChannelAssigns(), 0x0D, nullptr, ranges, 2);
    WrittenCommands written(*client, before);
    EXPECT_EQ(written.ReadId(), uint32_t(kGfxCommandDynamicChunkDraw));
    const GfxCmdDynamicChunkDraw& record = written.Read<GfxCmdDynamicChunkDraw>();
    EXPECT_EQ(record.rangeCount, 2u);
    EXPECT_EQ(record.chunk.id, chunk.id);
    const GfxCmdDynamicDrawRange& second = *(&written.Read<GfxCmdDynamicDrawRange>() + 1);
    EXPECT_EQ(second.firstVertexByte, 96u);
    EXPECT_EQ(second.vertexCount, 4u);
    EXPECT_EQ(written.Size(), before + 8 + 80 + 40);

    const DynamicVBODrawRange empty{24, 0, 0, 0, 0};
    before = WrittenCommands::Position(*client);
    vbo.DrawChunkRanges(chunk, ChannelAssigns(), 0x0D, nullptr, &empty, 1);
    EXPECT_EQ(WrittenCommands::Position(*client), before);
}

// Geometry jobs writing one dynamic-buffer chunk, scheduled and drawn by ranges through a client,
// reach the real device's dynamic buffer directly and through the render thread alike: two jobs of
// strides 12 and 16 share stride 48, the second starting at byte 48.
class ThreadedGeometryJobsTest : public ThreadedDeviceTest, public testing::WithParamInterface<int32_t>
{
protected:
    void SetUp() override
    {
        ThreadedDeviceTest::SetUp();
        DestroyJobSystem();
        DeviceProfile profile = GetDefaultDeviceProfile();
        profile.processorCount = 3;
        SetDeviceProfile(profile);
        InitJobSystem();
    }
    void TearDown() override
    {
        CleanupJobSystem();
        SetDeviceProfile(GetDefaultDeviceProfile());
        ThreadedDeviceTest::TearDown();
    }

    // A job's record: the device's output header first, then what the job writes.
    struct FillRecord
    {
        GeometryJobOutput output;
        uint8_t value;
        uint32_t stride;
    };
    static void Fill(void* data)
    {
        const FillRecord& record = *static_cast<FillRecord*>(data);
        if (record.output.vertexData != nullptr)
            std::memset(record.output.vertexData, record.value, size_t(record.output.vertexSizeOrCount) * record.stride);
        for (uint32_t i = 0; record.output.indexData != nullptr && i < record.output.indexSizeOrCount; ++i)
            record.output.indexData[i] = uint16_t(record.value + i);
    }
};

TEST_P(ThreadedGeometryJobsTest, TheJobsChunkIsDrawnByItsRanges)
{
    ClientPtr client = MakeClient(GetParam());
    FillRecord records[2] = {{{}, 0x11, 12}, {{}, 0x22, 16}};
    GeometryJobData jobs[2];
    const uint32_t handle = client->GetGeometryJobs().AllocateHandle();
    const uint32_t vertices[2] = {3, 2}, indices[2] = {3, 3};
    for (int i = 0; i < 2; ++i)
    {
        jobs[i].handle = handle;
        jobs[i].output = &records[i].output;
        jobs[i].userData = &records[i];
        jobs[i].vertexStride = records[i].stride;
        jobs[i].vertexCount = vertices[i];
        jobs[i].indexCount = indices[i];
    }
    DynamicVBOChunkHandle chunk;
    client->ScheduleDynamicVBOGeometryJobs(&Fill, jobs, 2, kPrimitiveTriangles, &chunk);
    client->WaitGeometryJob(handle);
    const DynamicVBODrawRange ranges[2] = {{12, 0, 3, 0, 3}, {16, 48, 2, 6, 3}};
    client->GetDynamicVBO().DrawChunkRanges(chunk, ChannelAssigns(), 1, nullptr, ranges, 2);
    client->FlushCommands();

    const MemoryDynamicVBO& real = static_cast<MemoryDynamicVBO&>(client->GetRealDevice()->GetDynamicVBO());
    ASSERT_EQ(real.GetDraws().size(), 2u);
    EXPECT_EQ(real.GetDraws()[0].stride, 12u);
    EXPECT_EQ(real.GetDraws()[0].vertexCount, 3u);
    EXPECT_EQ(real.GetDraws()[1].stride, 16u);
    // The last range reads the second job's bytes and indices.
    EXPECT_EQ(std::vector<uint8_t>(real.GetLastVertices().begin(), real.GetLastVertices().end()), std::vector<uint8_t>(32, 0x22));
    EXPECT_EQ(std::vector<uint16_t>(real.GetLastIndices().begin(), real.GetLastIndices().end()),
              (std::vector<uint16_t>{0x22, 0x23, 0x24}));
    EXPECT_TRUE(ErrorLog::Take().empty());
}

// 0: a client that calls the real device on this thread.
INSTANTIATE_TEST_SUITE_P(Clients, ThreadedGeometryJobsTest, testing::Values(0, int32_t(kGfxCreateThreaded)),
                         [](const auto& info) { return info.param == 0 ? std::string("Direct") : std::string("Threaded"); });

TEST_F(ThreadedDynamicVBOTest, ADirectClientUsesTheRealDynamicBuffer)
{
    ClientPtr client = MakeClient(0);
    DynamicVBO& vbo = client->GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    ASSERT_TRUE(vbo.GetChunk(8, 4, 0, kPrimitiveLines, chunk));
    vbo.ReleaseChunk(chunk, 4, 0);
    vbo.DrawChunk(chunk, ChannelAssigns(), 1, nullptr);
    const MemoryDynamicVBO& real = static_cast<MemoryDynamicVBO&>(client->GetRealDevice()->GetDynamicVBO());
    ASSERT_EQ(real.GetDraws().size(), 1u);
    EXPECT_EQ(real.GetDraws()[0].topology, kPrimitiveLines);
    EXPECT_EQ(real.GetDraws()[0].vertexCount, 4u);
}
}
