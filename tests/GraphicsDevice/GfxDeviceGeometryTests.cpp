#include <gtest/gtest.h>
#include <cstring>
#include "Platform/Darwin/DeviceProfile.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/GraphicsDevice/AsyncUploadManager.h"
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ImmediateModeBuffer.h"

namespace
{
TEST(ImmediateMode, QuadsWithoutNativeQuadsDrawTwoTrianglesThroughTheQuadIndices)
{
    GfxDeviceRecording device;
    device.ImmediateBegin(kPrimitiveQuads, nullptr);
    for (int i = 0; i < 4; ++i)
        device.ImmediateVertex(float(i), 0, 0);
    device.ImmediateEnd();
    EXPECT_EQ(device.CountCalls(kGfxSlot_DrawBuffers), 1);
    EXPECT_EQ(device.GetFrameStats().rangePrimitives, 2);
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(
        GfxDeviceNull::GetBufferData(device.GetImmediateMode().GetQuadIndexBuffer()));
    const uint16_t expected[6] = {1, 2, 0, 2, 3, 0};
    EXPECT_EQ(std::memcmp(indices, expected, sizeof(expected)), 0);
}

TEST(ImmediateMode, BatchLimitsAndStripContinuation)
{
    GfxDeviceRecording device;
    device.ImmediateBegin(kPrimitiveTriangles, nullptr);
    for (int i = 0; i < 768; ++i)
        device.ImmediateVertex(0, 0, 0);
    EXPECT_EQ(device.CountCalls(kGfxSlot_DrawBuffers), 1);
    EXPECT_EQ(device.GetFrameStats().rangePrimitives, 256);
    device.ImmediateEnd();  // the new batch is empty
    EXPECT_EQ(device.CountCalls(kGfxSlot_DrawBuffers), 1);

    device.ResetFrameStats();
    device.ImmediateBegin(kPrimitiveTriangleStrip, nullptr);
    for (int i = 0; i < 770; ++i)
        device.ImmediateVertex(float(i), 0, 0);
    device.ImmediateEnd();
    EXPECT_EQ(device.GetFrameStats().rangePrimitives, 766 + 2);

    // Outside a batch vertices are ignored; unit 4 changes nothing.
    device.ImmediateVertex(1, 2, 3);
    device.ImmediateTexCoord(4, 1, 1, 1);
    EXPECT_FALSE(device.GetImmediateMode().IsOpen());
}

TEST(ImmediateMode, ShapesEmitTheirVertices)
{
    GfxDeviceRecording device;
    device.DrawImmediateShape(kImmediateShapeCube, 0, 0, 0, 1);
    EXPECT_EQ(device.GetFrameStats().rangePrimitives, 12);  // 6 quads as triangles
    device.ResetFrameStats();
    device.DrawImmediateShape(kImmediateShapeSphere, 0, 0, 0, 1);
    EXPECT_EQ(device.GetFrameStats().rangeVertices, 108);
    device.Reset();
    device.DrawImmediateShape(7, 0, 0, 0, 1);  // "Unknown ImmediateShape"
    EXPECT_EQ(device.CountCalls(kGfxSlot_DrawBuffers), 0);
}

TEST(DynamicBatching, CopyIndicesWithOffsetStitchesStrips)
{
    uint16_t out[16] = {};
    const uint16_t first[4] = {0, 1, 2, 3};
    EXPECT_EQ(CopyIndicesWithOffset(out, first, 4, 0, 0, true, true), 4u);
    const uint16_t second[3] = {10, 11, 12};
    // Stitch (3, 15), then the indices offset by 5 - 10, then the odd count repeats the last.
    EXPECT_EQ(CopyIndicesWithOffset(out + 4, second, 3, 10, 5, true, false), 6u);
    const uint16_t expected[10] = {0, 1, 2, 3, 3, 5, 5, 6, 7, 7};
    EXPECT_EQ(std::memcmp(out, expected, sizeof(expected)), 0);
    EXPECT_EQ(CopyIndicesWithOffset(out, second, 3, 10, 0, false, false), 3u);
    EXPECT_EQ(out[2], 2);
}

TEST(DynamicBatching, QuadsBecomeTrianglesAndOverflowingMeshesAreRefused)
{
    GfxDeviceRecording device;
    float vertices[8][3] = {};
    for (int i = 0; i < 8; ++i)
        vertices[i][0] = float(i);
    BatchVertexData data;
    data.data = reinterpret_cast<const uint8_t*>(vertices);
    data.stride = 12;
    data.vertexCount = 8;
    const uint16_t quad[4] = {0, 1, 2, 3};
    ChannelAssigns channels;
    device.BeginDynamicBatching(channels, 1, 12, nullptr, 8, 8, kPrimitiveQuads);
    Matrix4x4f m;
    m.SetTranslate(Vector3f(100, 0, 0));
    device.DynamicBatchMesh(m, data, 0, 4, quad, 4, 0);
    const uint16_t secondQuad[4] = {4, 5, 6, 7};
    device.DynamicBatchMesh(m, data, 4, 4, secondQuad, 4, 0);
    device.DynamicBatchMesh(m, data, 4, 4, secondQuad, 4, 0);  // beyond the granted vertices: refused
    device.EndDynamicBatching(0);
    auto& vbo = static_cast<MemoryDynamicVBO&>(device.GetDynamicVBO());
    ASSERT_EQ(vbo.GetDraws().size(), 1u);
    EXPECT_EQ(vbo.GetDraws()[0].indexCount, 12u);
    EXPECT_EQ(vbo.GetDraws()[0].topology, kPrimitiveTriangles);
    const uint16_t expected[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(std::memcmp(vbo.GetLastIndices().data(), expected, sizeof(expected)), 0);
    float firstX;
    std::memcpy(&firstX, vbo.GetLastVertices().data() + 12 * 5, sizeof(float));
    EXPECT_EQ(firstX, 105.0f);
    EXPECT_EQ(device.GetFrameStats().primitives, 4);
    EXPECT_EQ(device.GetFrameStats().draws, 2);

    vbo.SetRefuseChunks(true);
    device.BeginDynamicBatching(channels, 1, 12, nullptr, 8, 8, kPrimitiveTriangles);
    device.DynamicBatchMesh(m, data, 0, 4, quad, 3, 0);
    device.EndDynamicBatching(0);
    EXPECT_EQ(vbo.GetDraws().size(), 1u);
}

class GeometryJobsTest : public testing::TestWithParam<uint32_t>
{
protected:
    void SetUp() override
    {
        DestroyJobSystem();
        DeviceProfile profile = GetDefaultDeviceProfile();
        profile.processorCount = int32_t(GetParam()) + 1;
        SetDeviceProfile(profile);
        InitJobSystem();
    }
    void TearDown() override
    {
        CleanupJobSystem();
        SetDeviceProfile(GetDefaultDeviceProfile());
    }
};

void FillJob(void* output)
{
    auto* out = static_cast<GeometryJobOutput*>(output);
    if (out->vertexData != nullptr)
        std::memset(out->vertexData, 0xAB, out->vertexSizeOrCount);
}

TEST_P(GeometryJobsTest, MappedBuffersAreFilledAndUnmappedOnce)
{
    GfxDeviceRecording device;
    VertexBuffer* vb = device.CreateVertexBuffer();
    device.UpdateBuffer(vb, 0, 0, 64, nullptr, 0);
    IndexBuffer* unmappable = device.CreateIndexBuffer();  // no storage: the map fails
    GeometryJobOutput outputs[2];
    GeometryJobData jobs[2];
    for (int i = 0; i < 2; ++i)
    {
        jobs[i].output = &outputs[i];
        jobs[i].vertexBuffer = vb;
        jobs[i].vertexOffset = uint32_t(i * 32);
        jobs[i].vertexSize = 32;
    }
    jobs[1].indexBuffer = unmappable;
    jobs[1].indexSize = 8;
    device.Reset();
    device.EndGeometryJobFrame();  // no jobs: nothing changes
    EXPECT_EQ(device.CountCalls(kGfxSlot_EndBufferWrite), 0);
    jobs[0].handle = 1;
    jobs[1].handle = 2;
    device.ScheduleGeometryJobs(FillJob, jobs, 2);
    EXPECT_EQ(outputs[1].indexData, nullptr);
    device.EndGeometryJobFrame();
    EXPECT_EQ(device.CountCalls(kGfxSlot_EndBufferWrite), 2);
    const uint8_t* bytes = GfxDeviceNull::GetBufferData(vb);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(bytes[i], 0xAB);
    device.EndGeometryJobFrame();
    EXPECT_EQ(device.CountCalls(kGfxSlot_EndBufferWrite), 2);
    device.DeleteBuffer(vb);
    device.DeleteBuffer(unmappable);
}

TEST_P(GeometryJobsTest, DynamicBufferJobsShareTheLeastCommonStride)
{
    GfxDeviceRecording device;
    GeometryJobOutput outputs[2];
    GeometryJobData jobs[2];
    jobs[0].output = &outputs[0];
    jobs[0].vertexStride = 12;
    jobs[0].vertexCount = 3;
    jobs[0].indexCount = 6;
    jobs[1].output = &outputs[1];
    jobs[1].vertexStride = 16;
    jobs[1].vertexCount = 2;
    jobs[1].indexCount = 3;
    jobs[0].handle = 1;
    DynamicVBOChunkHandle chunk;
    device.ScheduleDynamicVBOGeometryJobs(FillJob, jobs, 2, kPrimitiveTriangles, &chunk);
    ASSERT_NE(outputs[0].vertexData, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(outputs[1].vertexData) - static_cast<uint8_t*>(outputs[0].vertexData), 48);
    EXPECT_EQ(outputs[1].indexData - outputs[0].indexData, 6);
    device.EndGeometryJobFrame();
}

INSTANTIATE_TEST_SUITE_P(Workers, GeometryJobsTest, testing::Values(0u, 3u));

struct FakeReads
{
    static AsyncUploadReadSlot* pending[64];
    static int count;
    static void Read(AsyncUploadReadSlot& slot)
    {
        pending[count++] = &slot;
    }
    static void CompleteAll(int32_t status)
    {
        for (int i = 0; i < count; ++i)
        {
            std::memset(pending[i]->destination, 7, size_t(pending[i]->size));
            pending[i]->status.store(status, std::memory_order_release);
        }
        count = 0;
    }
};
AsyncUploadReadSlot* FakeReads::pending[64];
int FakeReads::count = 0;

AsyncUploadRecord* MakeRecord(AsyncUploadManager& manager, int64_t bytes)
{
    AsyncUploadRecord* r = manager.AcquireRecord();
    r->imageSize = bytes;
    r->faceCount = 1;
    r->width = r->height = 4;
    r->settings = (2u << kAsyncUploadKindShift) | 1u;
    r->path = "archive:/CAB-test";
    r->name = "tex";
    return r;
}

TEST(AsyncUploadManager, SlotsRingAndFences)
{
    FakeReads::count = 0;
    AsyncUploadManager manager(FakeReads::Read);
    GfxDeviceRecording device;
    AsyncUploadRecord* records[33];
    int32_t fences[33];
    for (int i = 0; i < 33; ++i)
    {
        records[i] = MakeRecord(manager, 64);
        fences[i] = manager.QueueUpload(records[i]);
        EXPECT_NE(fences[i], 0);
    }
    manager.Update(&device, 0, 1);  // sizes the ring and starts 32 reads; the 33rd waits
    EXPECT_EQ(manager.GetIssuedCount(), 32);
    EXPECT_EQ(FakeReads::count, 32);
    EXPECT_EQ(manager.GetRingSize(), 1048576);
    FakeReads::CompleteAll(0);
    manager.Update(&device, 0, 1);  // time slice 0: examined, nothing uploaded, 33rd read started
    EXPECT_EQ(manager.GetCompletedCount(), 0);
    EXPECT_EQ(manager.GetIssuedCount(), 33);
    manager.Update(&device, 10000, 1);
    EXPECT_EQ(manager.GetCompletedCount(), 32);
    EXPECT_TRUE(AsyncUploadManager::IsUploadDone(records[0], fences[0]));
    EXPECT_FALSE(AsyncUploadManager::IsUploadDone(records[32], fences[32]));
    FakeReads::CompleteAll(2);  // the last read fails: it still completes
    manager.Update(&device, 10000, 1);
    EXPECT_TRUE(AsyncUploadManager::IsUploadDone(records[32], fences[32]));
    EXPECT_EQ(device.CountCalls(kGfxSlot_UploadTexture2D), 32);
    manager.Update(&device, 10000, 1);  // idle: the ring is freed and the counters reset
    EXPECT_EQ(manager.GetRingSize(), 0);
    EXPECT_EQ(manager.GetIssuedCount(), 0);

    // A request bigger than the configured buffer grows the ring to it.
    AsyncUploadRecord* big = MakeRecord(manager, 3 * 1048576);
    int32_t fence = manager.QueueUpload(big);
    manager.Update(&device, 10000, 1);
    manager.Update(&device, 10000, 1);
    EXPECT_EQ(manager.GetRingSize(), 3 * 1048576);
    ASSERT_EQ(FakeReads::count, 1);
    FakeReads::CompleteAll(0);
    manager.Update(&device, 10000, 1);
    EXPECT_TRUE(AsyncUploadManager::IsUploadDone(big, fence));
}
}
