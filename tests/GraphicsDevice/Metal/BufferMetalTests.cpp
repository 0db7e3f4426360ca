// Metal buffers: one copy when static, four rotating copies when dynamic, copies the GPU may still
// read replaced instead of written over, upload statistics, declarations and the dynamic VBO.
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "tests/GraphicsDevice/Metal/MetalDeviceTestSupport.h"

namespace
{
    class MetalBuffers : public MetalDeviceTest
    {
    protected:
        static BufferMetalImpl& Impl(GfxBuffer* buffer) { return *GetBufferMetalImpl(buffer); }
        static std::vector<MetalBuffer*> Copies(GfxBuffer* buffer)
        {
            std::vector<MetalBuffer*> copies;
            for (int32_t i = 0; i < BufferMetalImpl::kCopyCount; ++i)
                copies.push_back(Impl(buffer).GetCopy(i).buffer);
            return copies;
        }
        static uint8_t FirstByte(MetalBuffer* buffer) { return static_cast<uint8_t*>(buffer->contents())[0]; }
    };

    // The GPU finishes nothing until a test says so.
    class MetalBuffersInFlight : public MetalBuffers
    {
    protected:
        MetalStandInSettings Settings() const override
        {
            MetalStandInSettings s;
            s.completion = kMetalCompleteOnDemand;
            return s;
        }
    };
}

// The device's own streams (the default constant streams, the immediate-mode buffers) are Metal
// buffers: destroying the device releases them as such and leaves no Metal object behind (the
// fixture's tear-down counts them).
TEST_F(MetalBuffers, TheDevicesOwnStreamsGoWithTheDevice)
{
    int32_t stride = 0;
    VertexBuffer* stream = device->GetDefaultVertexBuffer(0, 36, stride);
    ASSERT_NE(stream, nullptr);
    EXPECT_NE(Impl(stream).GetCopy(0).buffer, nullptr);
}

TEST_F(MetalBuffers, StaticUpdatesMakeNewBuffersDynamicOnesReuseTheirFourCopies)
{
    VertexBuffer* buffer = device->CreateVertexBuffer();
    const std::vector<uint8_t> a(64, 1), b(64, 2);
    device->UpdateBuffer(buffer, 0, 0, a.size(), a.data(), 0);
    MetalBuffer* first = Impl(buffer).GetCurrent();
    first->retain();
    device->UpdateBuffer(buffer, 0, 0, b.size(), b.data(), 0);
    EXPECT_NE(Impl(buffer).GetCurrent(), first);
    EXPECT_EQ(FirstByte(first), 1) << "the earlier buffer keeps what draws bound";
    first->release();
    EXPECT_EQ(Copies(buffer)[1], nullptr);

    device->UpdateBuffer(buffer, 1, 0, a.size(), a.data(), 0);
    const std::vector<MetalBuffer*> dynamic = Copies(buffer);
    for (MetalBuffer* copy : dynamic)
        ASSERT_NE(copy, nullptr);
    device->UpdateBuffer(buffer, 1, 0, b.size(), b.data(), 0);
    EXPECT_EQ(Copies(buffer), dynamic);
    for (MetalBuffer* copy : Copies(buffer))
        EXPECT_EQ(FirstByte(copy), 2);
    // Another dynamic usage makes all four again, even of the same size.
    device->UpdateBuffer(buffer, 2, 0, b.size(), b.data(), 0);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_NE(Copies(buffer)[size_t(i)], dynamic[size_t(i)]) << i;
    // Back to static: copy 0 only, and it is current.
    device->UpdateBuffer(buffer, 2, 0, b.size(), b.data(), 0);
    Frame();
    ASSERT_NE(device->BeginBufferWrite(buffer, 0, 4), nullptr);
    device->EndBufferWrite(buffer, 4);
    EXPECT_EQ(Impl(buffer).GetCurrentCopy(), 1);
    device->UpdateBuffer(buffer, 0, 7, b.size(), b.data(), 0);
    EXPECT_EQ(Impl(buffer).GetCurrentCopy(), 0);
    EXPECT_EQ(Impl(buffer).GetExtra(), 7);
    for (int32_t i = 1; i < 4; ++i)
        EXPECT_EQ(Copies(buffer)[size_t(i)], nullptr) << i;
    FinishFrame();
    device->DeleteBuffer(buffer);
}

TEST_F(MetalBuffers, WritesShareACopyWithinAFrameAndMoveOnInTheNext)
{
    IndexBuffer* buffer = device->CreateIndexBuffer();
    device->UpdateBuffer(buffer, 1, 0, 256, nullptr, 0);
    Frame();
    uint8_t* first = static_cast<uint8_t*>(device->BeginBufferWrite(buffer, 0, 16));
    ASSERT_NE(first, nullptr);
    device->EndBufferWrite(buffer, 16);
    const int32_t copy = Impl(buffer).GetCurrentCopy();
    uint8_t* second = static_cast<uint8_t*>(device->BeginBufferWrite(buffer, 32, 16));
    EXPECT_EQ(second, first + 32);
    EXPECT_EQ(Impl(buffer).GetCopy(copy).writeOffset, 32);
    device->EndBufferWrite(buffer, 16);
    EXPECT_EQ(Impl(buffer).GetCopy(copy).writeOffset, -1);
    FinishFrame();
    Frame();
    ASSERT_NE(device->BeginBufferWrite(buffer, 0, 16), nullptr);
    device->EndBufferWrite(buffer, 16);
    EXPECT_EQ(Impl(buffer).GetCurrentCopy(), (copy + 1) % 4);
    // A range outside the buffer gives nothing.
    EXPECT_EQ(device->BeginBufferWrite(buffer, 250, 16), nullptr);
    FinishFrame();
    device->DeleteBuffer(buffer);
}

TEST_F(MetalBuffers, UploadStatisticsCountDataAndWritesOnly)
{
    VertexBuffer* vertices = device->CreateVertexBuffer();
    IndexBuffer* indices = device->CreateIndexBuffer();
    device->ResetFrameStats();
    device->UpdateBuffer(vertices, 0, 0, 128, nullptr, 0);
    EXPECT_EQ(Impl(vertices).GetCurrent()->length(), 128u);
    EXPECT_EQ(device->GetFrameStats().vertexBufferUploads, 0);
    const std::vector<uint8_t> data(48, 3);
    device->UpdateBuffer(indices, 0, 0, data.size(), data.data(), 0);
    EXPECT_EQ(device->GetFrameStats().indexBufferUploads, 1);
    EXPECT_EQ(device->GetFrameStats().indexBufferUploadBytes, 48);
    // A write counts the buffer's whole size.
    device->BeginBufferWrite(vertices, 0, 8);
    device->EndBufferWrite(vertices, 8);
    EXPECT_EQ(device->GetFrameStats().vertexBufferUploads, 1);
    EXPECT_EQ(device->GetFrameStats().vertexBufferUploadBytes, 128);
    device->SetBufferName(indices, "Indices");
    EXPECT_EQ(Impl(indices).GetCurrent()->label(), "Indices");
    device->DeleteBuffer(vertices);
    device->DeleteBuffer(indices);
}

TEST_F(MetalBuffersInFlight, CopiesTheGPUMayReadAreReplacedInsteadOfWrittenOver)
{
    // A dynamic buffer drawn from in this frame, then updated: the drawn copy gets a new buffer,
    // the old one keeps what the draw reads.
    VertexBuffer* dynamic = device->CreateVertexBuffer();
    const std::vector<uint8_t> a(64, 1), b(64, 2);
    device->UpdateBuffer(dynamic, 1, 0, a.size(), a.data(), 0);
    Frame();
    VertexStream stream;
    stream.buffer = dynamic;
    stream.stride = 12;
    DrawRange range;
    range.vertexCount = 3;
    device->DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
    const std::vector<MetalBuffer*> before = Copies(dynamic);
    MetalBuffer* drawn = before[size_t(Impl(dynamic).GetCurrentCopy())];
    drawn->retain();
    device->UpdateBuffer(dynamic, 1, 0, b.size(), b.data(), 0);
    const std::vector<MetalBuffer*> after = Copies(dynamic);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(after[size_t(i)] != before[size_t(i)], after[size_t(i)] != nullptr && before[size_t(i)] == drawn) << i;
    EXPECT_EQ(FirstByte(drawn), 1);
    EXPECT_EQ(FirstByte(Impl(dynamic).GetCurrent()), 2);
    drawn->release();

    // A static buffer drawn from, then written: the write goes to a new buffer that starts with the
    // old contents.
    VertexBuffer* fixed = device->CreateVertexBuffer();
    device->UpdateBuffer(fixed, 0, 0, a.size(), a.data(), 0);
    stream.buffer = fixed;
    device->DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
    MetalBuffer* old = Impl(fixed).GetCurrent();
    old->retain();
    uint8_t* write = static_cast<uint8_t*>(device->BeginBufferWrite(fixed, 8, 4));
    ASSERT_NE(write, nullptr);
    write[0] = 9;
    device->EndBufferWrite(fixed, 4);
    EXPECT_NE(Impl(fixed).GetCurrent(), old);
    EXPECT_EQ(FirstByte(Impl(fixed).GetCurrent()), 1);
    EXPECT_EQ(static_cast<uint8_t*>(old->contents())[8], 1);
    old->release();
    FinishFrameWithoutWaiting();
    // Once the GPU is done, the copies are written in place again.
    MetalStandInWaitIdle();
    MetalBuffer* settled = Impl(fixed).GetCurrent();
    ASSERT_NE(device->BeginBufferWrite(fixed, 0, 4), nullptr);
    device->EndBufferWrite(fixed, 4);
    EXPECT_EQ(Impl(fixed).GetCurrent(), settled);
    device->DeleteBuffer(dynamic);
    device->DeleteBuffer(fixed);
}

TEST_F(MetalBuffers, DeclarationsAreMadeOnceAndTheDynamicVBOPacksIntoDynamicBuffers)
{
    VertexChannelLayout layout;
    layout.channels[0] = {0, 0, 0, 3};
    layout.channels[1] = {0, 12, 2, 4};
    VertexDeclaration* first = device->GetVertexDeclaration(layout);
    EXPECT_EQ(device->GetVertexDeclaration(layout), first);
    EXPECT_EQ(static_cast<VertexDeclarationMetal*>(first)->GetLayout(), layout);

    Frame();
    GenericDynamicVBO& vbo = static_cast<GenericDynamicVBO&>(device->GetDynamicVBO());
    DynamicVBOChunkHandle chunk;
    ASSERT_TRUE(vbo.GetChunk(12, 3, 0, kPrimitiveTriangles, chunk));
    vbo.ReleaseChunk(chunk, 3, 0);
    const GenericDynamicVBO::Chunk* info = vbo.GetChunkInfo(chunk);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(Impl(info->vertexBuffer).IsDynamic());
    EXPECT_EQ(Impl(info->vertexBuffer).GetUsage(), 2);
    EXPECT_GE(Impl(info->vertexBuffer).GetSize(), 0x400000u);
    FinishFrame();
}
