#include <cstring>
#include <vector>
#include "Runtime/GraphicsDevice/GLES/BufferPoolGLES.h"
#include "Runtime/GraphicsDevice/GLES/ConstantBuffersGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::BackEndTest;

// Counting wrappers for the buffer entry points: bad input must never reach GL.
int g_BufferData = 0, g_BufferSubData = 0, g_Map = 0, g_Copy = 0, g_BindBase = 0, g_BindBuffer = 0;
decltype(EntryPointsGLES::glBufferData) g_RealBufferData;
decltype(EntryPointsGLES::glBufferSubData) g_RealBufferSubData;
decltype(EntryPointsGLES::glMapBufferRange) g_RealMap;
decltype(EntryPointsGLES::glCopyBufferSubData) g_RealCopy;
decltype(EntryPointsGLES::glBindBufferBase) g_RealBindBase;
decltype(EntryPointsGLES::glBindBuffer) g_RealBindBuffer;
void GL_APIENTRY CountBufferData(GLenum t, GLsizeiptr s, const void* d, GLenum u) { ++g_BufferData; g_RealBufferData(t, s, d, u); }
void GL_APIENTRY CountBufferSubData(GLenum t, GLintptr o, GLsizeiptr s, const void* d) { ++g_BufferSubData; g_RealBufferSubData(t, o, s, d); }
void* GL_APIENTRY CountMap(GLenum t, GLintptr o, GLsizeiptr l, GLbitfield a) { ++g_Map; return g_RealMap(t, o, l, a); }
void GL_APIENTRY CountCopy(GLenum r, GLenum w, GLintptr ro, GLintptr wo, GLsizeiptr s) { ++g_Copy; g_RealCopy(r, w, ro, wo, s); }
void GL_APIENTRY CountBindBase(GLenum t, GLuint i, GLuint b) { ++g_BindBase; g_RealBindBase(t, i, b); }
void GL_APIENTRY CountBindBuffer(GLenum t, GLuint b) { ++g_BindBuffer; g_RealBindBuffer(t, b); }

class BuffersGLESTest : public BackEndTest
{
protected:
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        GLESApi& api = Api();
        g_RealBufferData = api.gl.glBufferData;
        g_RealBufferSubData = api.gl.glBufferSubData;
        g_RealMap = api.gl.glMapBufferRange;
        g_RealCopy = api.gl.glCopyBufferSubData;
        g_RealBindBase = api.gl.glBindBufferBase;
        g_RealBindBuffer = api.gl.glBindBuffer;
        api.gl.glBufferData = &CountBufferData;
        api.gl.glBufferSubData = &CountBufferSubData;
        if (g_RealMap != nullptr)
            api.gl.glMapBufferRange = &CountMap;
        api.gl.glCopyBufferSubData = &CountCopy;
        api.gl.glBindBufferBase = &CountBindBase;
        api.gl.glBindBuffer = &CountBindBuffer;
        ResetCounts();
        m_Pool = BufferPoolGLES::Get();
        ASSERT_NE(m_Pool, nullptr);
    }
    void TearDown() override
    {
        GLESApi& api = Api();
        api.gl.glBufferData = g_RealBufferData;
        api.gl.glBufferSubData = g_RealBufferSubData;
        api.gl.glMapBufferRange = g_RealMap;
        api.gl.glCopyBufferSubData = g_RealCopy;
        api.gl.glBindBufferBase = g_RealBindBase;
        api.gl.glBindBuffer = g_RealBindBuffer;
        BackEndTest::TearDown();
    }
    static void ResetCounts() { g_BufferData = g_BufferSubData = g_Map = g_Copy = g_BindBase = g_BindBuffer = 0; }
    bool CanMap() const { return GetGraphicsCaps().gles.hasMapBufferRange && g_RealMap != nullptr; }

    // The buffer's bytes, read through a read-only mapping.
    std::vector<uint8_t> ReadBack(DataBufferGLES& buffer, int32_t size)
    {
        std::vector<uint8_t> bytes(size_t(size), 0xCD);
        const void* mapped = buffer.Map(0, size, GL_MAP_READ_BIT);
        EXPECT_NE(mapped, nullptr);
        if (mapped != nullptr)
            std::memcpy(bytes.data(), mapped, size_t(size));
        buffer.Unmap();
        return bytes;
    }

    BufferPoolGLES* m_Pool = nullptr;
};

TEST_P(BuffersGLESTest, BuffersOfEveryUsageTakeWholeAndPartialUploads)
{
    for (uint32_t usage = 0; usage < 11; ++usage)
    {
        SCOPED_TRACE(usage);
        DataBufferGLES* buffer = m_Pool->Acquire(64, usage, false);
        ASSERT_NE(buffer, nullptr);
        EXPECT_FALSE(buffer->HasStorage());
        EXPECT_EQ(buffer->GetUsage(), usage);
        std::vector<uint8_t> data(64);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = uint8_t(i + usage);
        ResetCounts();
        // A whole first upload creates the storage with the data in one call.
        ASSERT_TRUE(buffer->Upload(0, 64, data.data()));
        EXPECT_EQ(g_BufferData, 1);
        EXPECT_EQ(g_BufferSubData, 0);
        EXPECT_TRUE(buffer->HasStorage());
        EXPECT_EQ(buffer->GetWriteFrame(), m_Pool->GetCurrentFrame());
        const uint8_t patch[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        ASSERT_TRUE(buffer->Upload(16, 8, patch));
        EXPECT_EQ(g_BufferData, 1);
        EXPECT_EQ(g_BufferSubData, 1);
        std::memcpy(data.data() + 16, patch, 8);
        if (CanMap())
        {
            EXPECT_EQ(ReadBack(*buffer, 64), data);
        }
        // Recreating the storage orphans the old contents in one glBufferData.
        buffer->CreateStorage(32, nullptr);
        EXPECT_EQ(g_BufferData, 2);
        EXPECT_EQ(buffer->GetSize(), 32);
        buffer->EnsureSize(16);  // fits: no new storage
        EXPECT_EQ(g_BufferData, 2);
        buffer->EnsureSize(128);
        EXPECT_EQ(g_BufferData, 3);
        EXPECT_EQ(buffer->GetSize(), 128);
        buffer->Release();
    }
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(glestest::g_Errors, 0);
}

TEST_P(BuffersGLESTest, APartialFirstUploadCreatesStorageOfTheBufferSize)
{
    DataBufferGLES* buffer = m_Pool->Acquire(32, 1, false);
    const uint8_t bytes[4] = {9, 8, 7, 6};
    ASSERT_TRUE(buffer->Upload(4, 4, bytes));
    EXPECT_EQ(g_BufferData, 1);  // storage without data
    EXPECT_EQ(g_BufferSubData, 1);
    EXPECT_EQ(buffer->GetSize(), 32);
    if (CanMap())
    {
        const std::vector<uint8_t> back = ReadBack(*buffer, 32);
        EXPECT_EQ(std::vector<uint8_t>(back.begin() + 4, back.begin() + 8), std::vector<uint8_t>(bytes, bytes + 4));
    }
    buffer->Release();
}

TEST_P(BuffersGLESTest, MappingWritesAndReadsWhereTheLevelSupportsIt)
{
    DataBufferGLES* buffer = m_Pool->Acquire(16, 8, false);
    if (!CanMap())
    {
        EXPECT_EQ(buffer->Map(0, 16, GL_MAP_WRITE_BIT), nullptr);
        EXPECT_EQ(glestest::g_Errors, 1);
        buffer->Release();
        return;
    }
    uint8_t* mapped = static_cast<uint8_t*>(buffer->Map(0, 16, GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT));
    ASSERT_NE(mapped, nullptr);
    EXPECT_TRUE(buffer->HasStorage());
    for (int i = 0; i < 16; ++i)
        mapped[i] = uint8_t(0xA0 + i);
    buffer->Flush(0, 16);
    const uint32_t writeFrame = buffer->GetWriteFrame();
    m_Pool->AdvanceFrame();
    buffer->Unmap();
    EXPECT_EQ(buffer->GetWriteFrame(), m_Pool->GetCurrentFrame());
    EXPECT_NE(buffer->GetWriteFrame(), writeFrame);
    const std::vector<uint8_t> back = ReadBack(*buffer, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(back[size_t(i)], 0xA0 + i);
    // A read-only mapping is no write.
    m_Pool->AdvanceFrame();
    ReadBack(*buffer, 16);
    EXPECT_NE(buffer->GetWriteFrame(), m_Pool->GetCurrentFrame());
    buffer->Release();
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(BuffersGLESTest, CopiesAndRangeClearsKeepTheBytesAroundThem)
{
    if (!IsES3())
        GTEST_SKIP() << "buffer copies and mappings need ES 3";
    std::vector<uint8_t> data(64);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i + 1);
    DataBufferGLES* source = m_Pool->Acquire(64, 9, false);
    DataBufferGLES* target = m_Pool->Acquire(64, 9, false);
    ASSERT_TRUE(source->Upload(0, 64, data.data()));
    ASSERT_TRUE(target->Upload(0, 64, std::vector<uint8_t>(64, 0xEE).data()));
    ASSERT_TRUE(target->CopyFrom(*source, 8, 40, 16));
    EXPECT_EQ(g_Copy, 1);
    std::vector<uint8_t> expected(64, 0xEE);
    std::memcpy(expected.data() + 40, data.data() + 8, 16);
    EXPECT_EQ(ReadBack(*target, 64), expected);

    // Clearing a range zeroes it and nothing else.
    Api().ClearBufferRange(source->GetBuffer(), kGLESTargetCopyWrite, 16, 12);
    std::vector<uint8_t> cleared = data;
    std::memset(cleared.data() + 16, 0, 12);
    EXPECT_EQ(ReadBack(*source, 64), cleared);

    // A buffer acquired with the clear flag reads as zero.
    DataBufferGLES* zeroed = m_Pool->Acquire(32, 9, true);
    EXPECT_TRUE(zeroed->HasStorage());
    EXPECT_EQ(ReadBack(*zeroed, 32), std::vector<uint8_t>(32, 0));
    source->Release();
    target->Release();
    zeroed->Release();
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(BuffersGLESTest, OutOfRangeRequestsAreRefusedWithoutAGLCall)
{
    DataBufferGLES* buffer = m_Pool->Acquire(64, 1, false);
    DataBufferGLES* other = m_Pool->Acquire(16, 1, false);
    ASSERT_TRUE(buffer->Upload(0, 64, std::vector<uint8_t>(64, 1).data()));
    ASSERT_TRUE(other->Upload(0, 16, std::vector<uint8_t>(16, 2).data()));
    ResetCounts();
    glestest::g_Errors = 0;
    const uint8_t bytes[16] = {};
    struct Range { int32_t offset, size; };
    for (const Range& r : {Range{60, 8}, Range{-1, 4}, Range{0, -4}, Range{64, 1}, Range{0x7FFFFFFF, 0x7FFFFFFF}})
    {
        SCOPED_TRACE(r.offset);
        EXPECT_FALSE(buffer->Upload(r.offset, r.size, bytes));
        EXPECT_EQ(buffer->Map(r.offset, r.size, GL_MAP_WRITE_BIT), nullptr);
        EXPECT_FALSE(other->CopyFrom(*buffer, r.offset, 0, r.size));
    }
    EXPECT_FALSE(other->CopyFrom(*buffer, 0, 8, 16));  // beyond the destination
    EXPECT_FALSE(Api().BufferSubData(buffer->GetBuffer(), kGLESTargetArray, -4, 4, bytes));
    EXPECT_FALSE(Api().BufferData(buffer->GetBuffer(), kGLESTargetArray, -1, nullptr, GL_STATIC_DRAW));
    Api().BindUniformBufferBase(kGLESUniformBindingCount, buffer->GetBuffer());
    Api().BindUniformBufferBase(-1, buffer->GetBuffer());
    Api().BindShaderStorageBufferBase(kGLESShaderStorageBindingCount, buffer->GetBuffer());
    EXPECT_EQ(m_Pool->Acquire(-1, 1, false), nullptr);
    EXPECT_EQ(g_BufferData + g_BufferSubData + g_Map + g_Copy + g_BindBase + g_BindBuffer, 0);
    EXPECT_GE(glestest::g_Errors, 21);
    EXPECT_EQ(buffer->GetSize(), 64);
    if (CanMap())
    {
        EXPECT_EQ(ReadBack(*buffer, 64), std::vector<uint8_t>(64, 1));  // contents unchanged
    }
    buffer->Release();
    other->Release();
}

TEST_P(BuffersGLESTest, AnUnknownUsageIsReportedDrawnAsDynamicAndNotPooled)
{
    static std::string printed;
    printed.clear();
    SetConsolePrintHook([](int, const char* format, va_list args) {
        printed += FormatStringV(format, args);
        return 0;
    });
    DataBufferGLES* buffer = m_Pool->Acquire(8, 11, false);
    SetConsolePrintHook(nullptr);
    ASSERT_NE(buffer, nullptr);
    EXPECT_NE(printed.find("ERROR: Invalid DataBufferGLES usage: 11"), std::string::npos);
    EXPECT_EQ(buffer->GetHint(), GLenum(GL_DYNAMIC_DRAW));
    EXPECT_TRUE(buffer->Upload(0, 8, "12345678"));
    buffer->Release();  // destroyed: no free list holds usage 11
    for (uint32_t usage = 0; usage < 11; ++usage)
        EXPECT_EQ(m_Pool->GetFreeCount(usage), 0u);
}

// The pool's reuse and lifetime rules, counted in frames.
TEST_P(BuffersGLESTest, PoolReusesFittingBuffersBelowHalfAgainTheRequest)
{
    DataBufferGLES* small = m_Pool->Acquire(1499, 2, false);
    DataBufferGLES* large = m_Pool->Acquire(1500, 2, false);
    DataBufferGLES* otherUsage = m_Pool->Acquire(1200, 5, false);
    small->Release();
    large->Release();
    otherUsage->Release();
    EXPECT_EQ(m_Pool->GetFreeCount(2), 2u);
    EXPECT_EQ(m_Pool->Acquire(1000, 2, false), small);
    EXPECT_EQ(small->GetSize(), 1499);  // keeps its larger size
    DataBufferGLES* fresh = m_Pool->Acquire(1000, 2, false);
    EXPECT_NE(fresh, large);  // 1500 is half again 1000: not reused
    EXPECT_EQ(fresh->GetSize(), 1000);
    EXPECT_EQ(m_Pool->Acquire(1100, 2, false), large);  // the smallest that fits
    EXPECT_EQ(m_Pool->GetFreeCount(5), 1u);  // other usages are never taken
    small->Release();
    fresh->Release();
    large->Release();
}

TEST_P(BuffersGLESTest, WithoutFencesABufferIsParkedForFourFrames)
{
    GetGraphicsCaps().gles.hasFenceSync = false;
    while (m_Pool->GetCurrentFrame() < 11)
        m_Pool->AdvanceFrame();
    EXPECT_EQ(m_Pool->GetLastCompletedFrame(), 7u);
    DataBufferGLES* buffer = m_Pool->Acquire(256, 0, false);
    buffer->MarkUsed();
    EXPECT_TRUE(buffer->IsInFlight());
    buffer->Release();
    EXPECT_EQ(m_Pool->GetParkedCount(), 1u);
    for (int frame = 12; frame <= 14; ++frame)
    {
        m_Pool->AdvanceFrame();
        EXPECT_EQ(m_Pool->GetParkedCount(), 1u) << frame;
        EXPECT_NE(m_Pool->Acquire(256, 0, false), buffer);  // not lent while the GPU may read it
    }
    m_Pool->AdvanceFrame();  // frame 15: frame 11 is complete
    EXPECT_EQ(m_Pool->GetParkedCount(), 0u);
    EXPECT_FALSE(buffer->IsInFlight());
    EXPECT_EQ(m_Pool->Acquire(256, 0, false), buffer);
    buffer->Release();
}

TEST_P(BuffersGLESTest, WithFencesABufferComesFreeWhenItsFrameIsSignalled)
{
    if (!GetGraphicsCaps().gles.hasFenceSync)
        GTEST_SKIP() << "no fence sync objects on this level";
    DataBufferGLES* buffer = m_Pool->Acquire(64, 0, false);
    const uint32_t used = m_Pool->GetCurrentFrame();
    buffer->MarkUsed();
    buffer->Release();
    m_Pool->AdvanceFrame();
    EXPECT_EQ(m_Pool->GetFenceCount(), 1u);
    EXPECT_EQ(m_Pool->GetLastCompletedFrame(), 0u);
    EXPECT_EQ(m_Pool->GetParkedCount(), 1u);
    Api().Flush(1);  // glFinish: the fence of frame `used` is signalled
    m_Pool->AdvanceFrame();
    EXPECT_EQ(m_Pool->GetLastCompletedFrame(), used);
    EXPECT_EQ(m_Pool->GetFenceCount(), 1u);  // the signalled one gone, this frame's added
    EXPECT_EQ(m_Pool->GetParkedCount(), 0u);
    EXPECT_EQ(m_Pool->GetFreeCount(0), 1u);
    // Forgetting the pool's buffers after a lost context also forgets that context's fences.
    m_Pool->ReleaseAll();
    EXPECT_EQ(m_Pool->GetFenceCount(), 0u);
    EXPECT_EQ(m_Pool->GetFreeCount(0), 0u);
}

TEST_P(BuffersGLESTest, UnusedBuffersArePrunedSoonerTheLargerTheyAre)
{
    GetGraphicsCaps().gles.hasFenceSync = false;
    while (m_Pool->GetCurrentFrame() < 11)
        m_Pool->AdvanceFrame();
    DataBufferGLES* large = m_Pool->Acquire(400000, 0, false);
    DataBufferGLES* small = m_Pool->Acquire(100, 1, false);
    large->Upload(0, 400000, nullptr);
    small->Upload(0, 100, nullptr);
    large->MarkUsed();
    small->MarkUsed();
    large->Release();
    small->Release();
    auto advanceTo = [this](uint32_t frame) {
        while (m_Pool->GetCurrentFrame() < frame)
            m_Pool->AdvanceFrame();
    };
    advanceTo(19);
    EXPECT_EQ(m_Pool->GetFreeCount(0), 1u);
    advanceTo(20);  // the first prune 9 frames after its last use
    EXPECT_EQ(m_Pool->GetFreeCount(0), 0u);
    EXPECT_EQ(m_Pool->GetFreeCount(1), 1u);
    advanceTo(60);  // 49 frames unused
    EXPECT_EQ(m_Pool->GetFreeCount(1), 1u);
    advanceTo(70);  // 59 frames unused
    EXPECT_EQ(m_Pool->GetFreeCount(1), 0u);
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(BuffersGLESTest, DeletingABufferUnbindsItEverywhereItIsCached)
{
    GLESApi& api = Api();
    uint32_t name = api.CreateBuffer(kGLESTargetArray, 16, nullptr, GL_STATIC_DRAW);
    api.BindElementArrayBuffer(name);
    uint32_t dirty = 0;
    api.SetMatrixDirtyBits(&dirty);
    uint32_t other = api.CreateBuffer(kGLESTargetArray, 16, nullptr, GL_STATIC_DRAW);
    api.BindElementArrayBuffer(other);
    EXPECT_EQ(dirty, 7u);  // a real element-array bind invalidates the built-in matrices
    dirty = 0;
    api.BindElementArrayBuffer(other);
    EXPECT_EQ(dirty, 0u);
    api.BindElementArrayBuffer(name);
    if (IsES3())
        api.BindUniformBufferBase(5, name);
    api.SetVertexAttrib(0, name, 0, 2, 0, 8, 0);
    api.SetVertexAttrib(1, other, 1, 4, 2, 4, 0);
    ResetCounts();
    const uint32_t deleted = name;
    const uint32_t epoch = api.GetVertexAttribEpoch();
    api.DeleteBuffer(name);
    EXPECT_EQ(name, kGLESNoObject);
    EXPECT_EQ(dirty, 7u);
    // GL let go of the attribute that read it, and so does the cache: a set-up remembered before
    // no longer holds, and pointing the attribute at a new buffer (GL hands the name out again)
    // reaches GL.
    GLint attributeBuffer = -1;
    api.gl.glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &attributeBuffer);
    EXPECT_EQ(attributeBuffer, 0);
    EXPECT_EQ(api.GetVertexAttrib(0).buffer, 0u);
    EXPECT_EQ(api.GetVertexAttrib(1).buffer, other);
    EXPECT_NE(api.GetVertexAttribEpoch(), epoch);
    uint32_t again = api.CreateBuffer(kGLESTargetArray, 16, nullptr, GL_STATIC_DRAW);
    api.SetVertexAttrib(0, again, 0, 2, 0, 8, 0);
    api.gl.glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &attributeBuffer);
    EXPECT_EQ(uint32_t(attributeBuffer), again);
    api.DeleteBuffer(again);
    EXPECT_EQ(api.GetBoundBuffer(kGLESTargetElementArray), 0u);
    EXPECT_NE(api.GetBoundBuffer(GetGraphicsCaps().gles.bufferUploadTarget), deleted);
    if (IsES3())
    {
        EXPECT_EQ(api.GetBoundBufferBase(kGLESTargetUniform, 5), 0u);
        EXPECT_EQ(g_BindBase, 1);
        GLint bound = -1;
        api.gl.glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 5, &bound);
        EXPECT_EQ(bound, 0);
    }
    uint32_t none = 0;
    api.DeleteBuffer(none);  // no object: nothing happens
    api.DeleteBuffer(other);
    api.SetMatrixDirtyBits(nullptr);
    EXPECT_EQ(api.gl.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(BuffersGLESTest, VertexAndIndexBuffersDrawWhatWasUploaded)
{
    MakeColorProgram();
    BeginDrawing();
    struct Vertices { float pos[8]; uint8_t color[16]; } vertices = {{-1, -1, 1, -1, -1, 1, 1, 1}, {}};
    for (int v = 0; v < 4; ++v)
        vertices.color[v * 4] = vertices.color[v * 4 + 3] = 255;  // red
    DataBufferGLES* vb = m_Pool->Acquire(sizeof(vertices), 0, false);
    ASSERT_TRUE(vb->Upload(0, sizeof(vertices), &vertices));
    const uint8_t green[16] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    ASSERT_TRUE(vb->Upload(32, 16, green));  // partial: the colours only
    GLESApi& api = Api();
    api.SetVertexAttrib(0, vb->GetBuffer(), 0, 2, 0, 8, 0);
    api.SetVertexAttrib(1, vb->GetBuffer(), 1, 4, 2, 4, 32);
    api.DrawArrays(kPrimitiveTriangleStrip, 0, 4, 1);
    EXPECT_EQ(Pixel(8, 4), 0x00FF00FFu);

    // The same quad through 16-bit indices, after the colours turned blue.
    const uint8_t blue[16] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_TRUE(vb->Upload(32, 16, blue));
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    DataBufferGLES* ib = m_Pool->Acquire(sizeof(indices), 4, false);
    ASSERT_TRUE(ib->Upload(0, sizeof(indices), indices));
    m_Device->Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    api.BindElementArrayBuffer(ib->GetBuffer());
    api.DrawElements(kPrimitiveTriangles, 0, 6, 0, 1);
    EXPECT_EQ(Pixel(3, 2), 0x0000FFFFu);
    EXPECT_EQ(api.gl.glGetError(), GLenum(GL_NO_ERROR));
    api.DisableVertexAttrib(0);
    api.DisableVertexAttrib(1);
    vb->Release();
    ib->Release();
    m_Device->EndFrame();
}

TEST_P(BuffersGLESTest, ConstantBuffersUploadOnlyChangedBlocks)
{
    ConstantBufferStoreGLES& store = m_Device->GetConstantBuffers();
    store.Create(7, 64);
    store.Create(7, 64);  // same key: one entry
    store.Create(7, 32);  // another size is another buffer
    ASSERT_EQ(store.GetCount(), 2u);
    EXPECT_EQ(store.GetKey(0), 7u + (64u << 16));
    EXPECT_EQ(store.SetBinding(7, IsES3() ? 3 : -1, 64), 0);
    EXPECT_EQ(store.SetBinding(8, 3, 64), -1);
    EXPECT_EQ(store.GetEntry(1).binding, -1);
    ResetCounts();
    store.UploadAndBind();  // new buffers start dirty
    EXPECT_EQ(g_BufferData + g_BufferSubData, 2);
    const DataBufferGLES* first = store.GetEntry(0).buffer;
    if (IsES3())
    {
        EXPECT_EQ(g_BindBase, 1);
        EXPECT_EQ(Api().GetBoundBufferBase(kGLESTargetUniform, 3), first->GetBuffer());
    }
    ResetCounts();
    const float zeros[4] = {};
    EXPECT_TRUE(store.Update(0, 16, zeros, 16));  // identical bytes
    store.UploadAndBind();
    EXPECT_EQ(g_BufferData + g_BufferSubData + g_BindBase, 0);
    EXPECT_EQ(store.GetEntry(0).dirty, 0);

    const float values[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    EXPECT_TRUE(store.Update(0, 16, values, 16));
    EXPECT_EQ(store.GetEntry(0).dirty, 1);
    store.UploadAndBind();
    EXPECT_EQ(g_BufferData + g_BufferSubData, 1);
    EXPECT_EQ(std::memcmp(store.GetEntry(0).data + 16, values, 16), 0);
    if (CanMap())
    {
        DataBufferGLES* buffer = store.GetEntry(0).buffer;
        std::vector<uint8_t> back = ReadBack(*buffer, 64);
        EXPECT_EQ(std::memcmp(back.data() + 16, values, 16), 0);
        EXPECT_EQ(back[0], 0);
    }

    // A changed block whose buffer the GPU may still read goes into a new buffer.
    if (IsES3())
        store.MarkUsed();
    else
        store.GetEntry(0).buffer->MarkUsed();  // ES 2 has no binding points to mark through
    EXPECT_TRUE(first->IsInFlight());
    EXPECT_FALSE(store.GetEntry(1).buffer->IsInFlight());  // no binding point: not marked
    const float more[1] = {2.0f};
    EXPECT_TRUE(store.Update(0, 0, more, 4));
    store.UploadAndBind();
    EXPECT_NE(store.GetEntry(0).buffer, first);
    EXPECT_EQ(m_Pool->GetParkedCount(), 1u);
    if (IsES3())
    {
        EXPECT_EQ(Api().GetBoundBufferBase(kGLESTargetUniform, 3), store.GetEntry(0).buffer->GetBuffer());
    }

    // Bad updates are refused and change nothing.
    glestest::g_Errors = 0;
    EXPECT_FALSE(store.Update(0, 60, values, 16));
    EXPECT_FALSE(store.Update(0, -4, values, 4));
    EXPECT_FALSE(store.Update(2, 0, values, 4));
    EXPECT_EQ(glestest::g_Errors, 3);
    EXPECT_EQ(store.GetEntry(0).dirty, 0);
    store.Create(0x10000, 16);  // does not fit the key
    store.Create(1, 0x10000);
    EXPECT_EQ(store.GetCount(), 2u);

    store.ReleaseAll();
    EXPECT_EQ(store.GetCount(), 0u);
}

TEST_P(BuffersGLESTest, AUniformBlockDrawsWithTheConstantBufferValues)
{
    if (!IsES3())
        GTEST_SKIP() << "uniform blocks need ES 3";
    const uint32_t program =
        MakeProgram("#version 300 es\nin vec2 pos; void main() { gl_Position = vec4(pos, 0.0, 1.0); }\n",
                    "#version 300 es\nprecision mediump float;\nlayout(std140) uniform Tint { vec4 color; };\n"
                    "out vec4 result; void main() { result = color; }\n");
    GLESApi& api = Api();
    const GLuint block = api.gl.glGetUniformBlockIndex(program, "Tint");
    ASSERT_NE(block, GLuint(GL_INVALID_INDEX));
    api.gl.glUniformBlockBinding(program, block, 2);
    ConstantBufferStoreGLES& store = m_Device->GetConstantBuffers();
    store.Create(3, 16);
    const int32_t entry = store.SetBinding(3, 2, 16);
    const float magenta[4] = {1, 0, 1, 1};
    ASSERT_TRUE(store.Update(entry, 0, magenta, 16));
    BeginDrawing();
    const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    DataBufferGLES* vb = m_Pool->Acquire(sizeof(quad), 0, false);
    ASSERT_TRUE(vb->Upload(0, sizeof(quad), quad));
    api.SetVertexAttrib(0, vb->GetBuffer(), 0, 2, 0, 8, 0);
    store.UploadAndBind();
    api.DrawArrays(kPrimitiveTriangleStrip, 0, 4, 1);
    EXPECT_EQ(Pixel(5, 5), 0xFF00FFFFu);
    const float cyan[4] = {0, 1, 1, 1};
    ASSERT_TRUE(store.Update(entry, 0, cyan, 16));
    store.UploadAndBind();
    api.DrawArrays(kPrimitiveTriangleStrip, 0, 4, 1);
    EXPECT_EQ(Pixel(5, 5), 0x00FFFFFFu);
    EXPECT_EQ(api.gl.glGetError(), GLenum(GL_NO_ERROR));
    api.DisableVertexAttrib(0);
    vb->Release();
    m_Device->EndFrame();
}

INSTANTIATE_TEST_SUITE_P(API, BuffersGLESTest, ::testing::Values(3, 2));
}
