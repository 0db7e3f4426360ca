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

// A mesh vertex: position, normal, colour, texture coordinate, tangent (52 bytes).
struct LitVertex
{
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
    float tangent[4];
};
static_assert(sizeof(LitVertex) == 52, "packed interleaved layout");

void ExpectVector(const float* actual, float x, float y, float z)
{
    EXPECT_NEAR(actual[0], x, 1e-5f);
    EXPECT_NEAR(actual[1], y, 1e-5f);
    EXPECT_NEAR(actual[2], z, 1e-5f);
}

TEST(DynamicBatching, NormalsAndTangentsTurnWithTheMatrixWhenMeshAndPassCarryThem)
{
    // Rotation of 90 degrees about Z plus a translation: x goes to y, y to -x.
    Matrix4x4f m;
    m.SetTranslate(Vector3f(10, 0, 0));
    m.m_Data[0] = 0; m.m_Data[1] = 1; m.m_Data[4] = -1; m.m_Data[5] = 0;
    LitVertex source[2] = {};
    for (LitVertex& v : source)
    {
        v.position[0] = 1;
        v.normal[0] = 1;
        v.color[0] = 200; v.color[3] = 255;
        v.uv[0] = 0.25f; v.uv[1] = 0.75f;
        v.tangent[1] = 1; v.tangent[3] = -1;
    }
    struct Case
    {
        const char* name;
        uint32_t meshChannels;
        uint32_t passChannels;
        uint32_t outStride;  // the same stride takes the kernel path, another one the general copy
        bool normalTurns;
        bool tangentTurns;
    };
    const uint32_t all = 0x1 | 0x2 | 0x4 | 0x8 | 0x80;
    const Case cases[] = {
        {"all channels, kernel", all, all, 52, true, true},
        {"all channels, general copy", all, all, 56, true, true},
        {"pass without tangent", all, all & ~0x80u, 52, true, false},
        {"pass without normal", all, all & ~0x2u, 52, false, true},
        {"mesh without normal: the tangent still turns", all & ~0x2u, all, 52, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GfxDeviceRecording device;
        BatchVertexData data;
        data.data = reinterpret_cast<const uint8_t*>(source);
        data.stride = sizeof(LitVertex);
        data.channelMask = c.meshChannels;
        data.vertexCount = 2;
        const uint16_t indices[3] = {0, 1, 1};
        ChannelAssigns channels;
        device.BeginDynamicBatching(channels, c.passChannels, c.outStride, nullptr, 2, 3, kPrimitiveTriangles);
        device.DynamicBatchMesh(m, data, 0, 2, indices, 3, 0);
        device.EndDynamicBatching(0);
        auto& vbo = static_cast<MemoryDynamicVBO&>(device.GetDynamicVBO());
        ASSERT_EQ(vbo.GetDraws().size(), 1u);
        const uint8_t* out = vbo.GetLastVertices().data() + c.outStride;  // the second vertex
        float f[4];
        std::memcpy(f, out, 12);
        ExpectVector(f, 10, 1, 0);
        std::memcpy(f, out + 12, 12);
        if (c.normalTurns)
            ExpectVector(f, 0, 1, 0);
        else
            ExpectVector(f, 1, 0, 0);
        EXPECT_EQ(std::memcmp(out + 24, source[1].color, 12), 0);  // colour and uv copied
        std::memcpy(f, out + c.outStride - 16, 16);
        if (c.tangentTurns)
        {
            ExpectVector(f, -1, 0, 0);
        }
        else if (c.outStride == 52)
        {
            ExpectVector(f, 0, 1, 0);
        }
        if (c.outStride == 52 || c.tangentTurns)
        {
            EXPECT_EQ(f[3], -1.0f);
        }
    }
}

TEST(SpriteGeometry, AppendsVerticesByFlagsAndOffsetsIndices)
{
    // Two sprite vertices: position, texture coordinate.
    const float sprite[2][5] = {{0, 0, 0, 0.0f, 1.0f}, {2, 1, 0, 1.0f, 0.5f}};
    Matrix4x4f m;
    m.SetTranslate(Vector3f(5, 6, 7));
    const ColorRGBA32 color(10, 20, 30, 40);
    const uint16_t indices[3] = {0, 1, 0};
    struct Case
    {
        uint32_t flags;
        uint32_t stride;
        uint32_t indexOffset;
    };
    const Case cases[] = {{0, 24, 0}, {1u << 1, 36, 4}, {(1u << 1) | (1u << 7), 52, 100}, {1u << 7, 24, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        uint8_t vertices[2 * 52 + 8];
        std::memset(vertices, 0xEE, sizeof(vertices));
        uint16_t written[4] = {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE};
        uint8_t* vertexWrite = vertices;
        uint16_t* indexWrite = written;
        AppendSpriteGeometry(vertexWrite, indexWrite, c.flags, reinterpret_cast<const uint8_t*>(sprite), m, 2,
                             indices, 3, color, c.indexOffset);
        EXPECT_EQ(vertexWrite - vertices, ptrdiff_t(2 * c.stride));
        EXPECT_EQ(indexWrite - written, 3);
        EXPECT_EQ(vertices[2 * c.stride], 0xEE);  // nothing beyond the advanced pointer
        EXPECT_EQ(written[0], c.indexOffset);
        EXPECT_EQ(written[1], 1 + c.indexOffset);
        EXPECT_EQ(written[3], 0xEEEE);
        const uint8_t* second = vertices + c.stride;
        float f[4];
        std::memcpy(f, second, 12);
        ExpectVector(f, 7, 7, 7);
        const uint32_t colorOffset = c.stride == 24 ? 12 : 24;
        EXPECT_EQ(std::memcmp(second + colorOffset, &color, 4), 0);
        std::memcpy(f, second + colorOffset + 4, 8);
        EXPECT_EQ(f[0], 1.0f);
        EXPECT_EQ(f[1], 0.5f);
        if (c.stride >= 36)
        {
            std::memcpy(f, second + 12, 12);
            ExpectVector(f, 0, 0, -1);
        }
        if (c.stride == 52)
        {
            std::memcpy(f, second + 36, 16);
            ExpectVector(f, 1, 0, 0);
            EXPECT_EQ(f[3], -1.0f);
        }
    }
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
