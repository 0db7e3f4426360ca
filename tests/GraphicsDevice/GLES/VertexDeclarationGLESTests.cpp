#include <cstring>
#include <optional>
#include <vector>
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/VertexBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/VertexDeclarationGLES.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/GraphicsDevice/GLES/GLCallCounterGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::BackEndTest;

// A recording wrapper for buffer uploads: which bytes reached GL, and where.
struct SubDataCall
{
    GLintptr offset;
    GLsizeiptr size;
    std::vector<uint8_t> bytes;
};
std::vector<SubDataCall> g_SubData;
decltype(EntryPointsGLES::glBufferSubData) g_RealSubData;
void GL_APIENTRY RecordSubData(GLenum t, GLintptr o, GLsizeiptr s, const void* d)
{
    const uint8_t* p = static_cast<const uint8_t*>(d);
    g_SubData.push_back({o, s, std::vector<uint8_t>(p, p + s)});
    g_RealSubData(t, o, s, d);
}

// A vertex of the test triangle: position (2 floats) and an RGBA8 colour.
struct DeclaredVertex
{
    float x, y;
    uint8_t rgba[4];
};

class VertexInputGLES : public BackEndTest
{
protected:
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Calls.emplace(Api());  // restores the whole table, the upload recorder included
        g_RealSubData = Api().gl.glBufferSubData;
        Api().gl.glBufferSubData = &RecordSubData;
        Reset();
    }
    void TearDown() override
    {
        m_Calls.reset();
        BackEndTest::TearDown();
    }
    void Reset()
    {
        g_SubData.clear();
        m_Calls->Reset();
        glestest::g_Errors = 0;
    }
    int AttribPointers() const { return (*m_Calls)[glcount::k_glVertexAttribPointer]; }
    int AttribDisables() const { return (*m_Calls)[glcount::k_glDisableVertexAttribArray]; }
    int AttribCalls() const
    {
        return AttribPointers() + AttribDisables() + (*m_Calls)[glcount::k_glEnableVertexAttribArray];
    }
    // Position in channel 0 (2 floats at 0), colour in channel 2 (RGBA8 at 8) of stream `colorStream`.
    static VertexChannelLayout TriangleLayout(uint8_t colorStream = 0)
    {
        VertexChannelLayout layout;
        layout.channels[0] = {0, 0, 0, 2};
        layout.channels[2] = {colorStream, 8, 2, 4};
        return layout;
    }
    static ChannelAssigns PositionAndColor()
    {
        ChannelAssigns channels;
        channels.Bind(0, 0);  // position feeds the vertex input
        channels.Bind(2, 1);  // colour feeds the colour input
        return channels;
    }
    std::optional<glcount::GLCallCounter> m_Calls;

    VertexBuffer* MakeTriangle(uint8_t r, uint8_t g, uint8_t b)
    {
        const DeclaredVertex vertices[3] = {{-1, -1, {r, g, b, 255}}, {3, -1, {r, g, b, 255}}, {-1, 3, {r, g, b, 255}}};
        VertexBuffer* buffer = m_Device->CreateVertexBuffer();
        m_Device->UpdateBuffer(buffer, 0, 0, sizeof(vertices), vertices, 0);
        return buffer;
    }
};

TEST_P(VertexInputGLES, DrawReadsTheBoundAttributesOfARealVertexBuffer)
{
    MakeColorProgram();
    VertexBuffer* buffer = MakeTriangle(255, 0, 128);
    VertexDeclaration* declaration = m_Device->GetVertexDeclaration(TriangleLayout());
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(declaration, m_Device->GetVertexDeclaration(TriangleLayout()));  // cached per layout
    const VertexStream stream{buffer, sizeof(DeclaredVertex)};
    BeginDrawing();
    ASSERT_TRUE(SetupVertexAttributes(*m_Device, PositionAndColor(),
                                      static_cast<::VertexDeclarationGLES*>(declaration)->GetChannels(), &stream, 0, 1, 3));
    Api().DrawArrays(kPrimitiveTriangles, 0, 3, 1);
    EXPECT_EQ(Pixel(3, 3), 0xFF0080FFu);
    EXPECT_EQ(Pixel(15, 7), 0xFF0080FFu);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;

    // The same set-up again changes nothing in GL: the call layer's attribute cache holds it.
    Reset();
    ASSERT_TRUE(SetupVertexAttributes(*m_Device, PositionAndColor(),
                                      static_cast<::VertexDeclarationGLES*>(declaration)->GetChannels(), &stream, 0, 1, 3));
    EXPECT_EQ(AttribCalls(), 0);
    m_Device->DeleteBuffer(buffer);
}

// A repeated set-up is skipped only while it would change nothing: another buffer, or GL's attribute
// state reset by a state invalidation, sets the attributes again.
TEST_P(VertexInputGLES, RepeatedSetUpIsSkippedUntilItsBufferOrGLStateChanges)
{
    MakeColorProgram();
    VertexBuffer* red = MakeTriangle(255, 0, 0);
    VertexBuffer* blue = MakeTriangle(0, 0, 255);
    VertexDeclaration* declaration = m_Device->GetVertexDeclaration(TriangleLayout());
    const auto* channels = static_cast<::VertexDeclarationGLES*>(declaration)->GetChannels();
    const VertexStream redStream{red, sizeof(DeclaredVertex)}, blueStream{blue, sizeof(DeclaredVertex)};
    BeginDrawing();
    ASSERT_TRUE(SetupVertexAttributes(*m_Device, PositionAndColor(), channels, &redStream, 0, 1, 3));
    Reset();
    ASSERT_TRUE(SetupVertexAttributes(*m_Device, PositionAndColor(), channels, &redStream, 0, 1, 3));
    EXPECT_EQ(AttribCalls(), 0);

    m_Device->InvalidateState();  // GL's attributes are disabled again
    BeginDrawing();
    Api().UseProgram(m_Program, false);
    Reset();
    ASSERT_TRUE(SetupVertexAttributes(*m_Device, PositionAndColor(), channels, &redStream, 0, 1, 3));
    EXPECT_EQ(AttribPointers(), 2);
    Api().DrawArrays(kPrimitiveTriangles, 0, 3, 1);
    EXPECT_EQ(Pixel(4, 4), 0xFF0000FFu);

    Reset();
    ASSERT_TRUE(SetupVertexAttributes(*m_Device, PositionAndColor(), channels, &blueStream, 0, 1, 3));
    EXPECT_EQ(AttribPointers(), 2);
    Api().DrawArrays(kPrimitiveTriangles, 0, 3, 1);
    EXPECT_EQ(Pixel(4, 4), 0x0000FFFFu);
    m_Device->DeleteBuffer(red);
    m_Device->DeleteBuffer(blue);
}

TEST_P(VertexInputGLES, ChannelInTheExtraStreamReadsTheDefaultBuffer)
{
    MakeColorProgram();
    VertexBuffer* buffer = MakeTriangle(0, 0, 0);
    const VertexChannelLayout layout = TriangleLayout(1);  // colour in stream 1 of a one-stream draw
    const VertexStream stream{buffer, sizeof(DeclaredVertex)};
    BeginDrawing();
    // With no vertices the extra stream is skipped; with three it is the default stream (white).
    ASSERT_TRUE(SetupVertexAttributes(*m_Device, PositionAndColor(), layout.channels, &stream, 0, 1, 0));
    EXPECT_EQ(AttribPointers(), 1);
    ASSERT_TRUE(SetupVertexAttributes(*m_Device, PositionAndColor(), layout.channels, &stream, 0, 1, 3));
    const GLESVertexAttribRecord& color = Api().GetVertexAttrib(1);
    EXPECT_EQ(color.stride, 8);
    int32_t stride = 0;
    EXPECT_EQ(color.buffer,
              GetDrawBufferDataGLES(m_Device->GetDefaultVertexBuffer(0, 3, stride))->GetGLBuffer());
    Api().DrawArrays(kPrimitiveTriangles, 0, 3, 1);
    EXPECT_EQ(Pixel(4, 4), 0xFFFFFFFFu);
    m_Device->DeleteBuffer(buffer);
}

TEST_P(VertexInputGLES, BadChannelsAreRefusedWithAnErrorAndNoGLCall)
{
    VertexBuffer* buffer = MakeTriangle(1, 2, 3);  // 36 bytes
    struct Case
    {
        const char* what;
        int8_t source;
        VertexChannelLayout::Channel channel;
        uint32_t stride;
        int32_t firstVertex, vertexCount;
    } cases[] = {
        {"unknown channel", 9, {0, 0, 0, 2}, 12, 0, 3},
        {"unknown format", 0, {0, 0, 7, 2}, 12, 0, 3},
        {"five components", 0, {0, 0, 0, 5}, 12, 0, 3},
        {"offset beyond the stride", 0, {0, 8, 0, 2}, 12, 0, 3},
        {"vertices beyond the buffer", 0, {0, 0, 0, 2}, 12, 0, 4},
        {"first vertex beyond the buffer", 0, {0, 0, 0, 2}, 12, 3, 1},
    };
    for (const Case& c : cases)
    {
        VertexChannelLayout layout;
        layout.channels[0] = c.channel;
        ChannelAssigns channels;
        channels.targetMask = 1;
        channels.sources[0] = c.source;
        const VertexStream stream{buffer, c.stride};
        Reset();
        EXPECT_FALSE(SetupVertexAttributes(*m_Device, channels, layout.channels, &stream, c.firstVertex, 1, c.vertexCount))
            << c.what;
        EXPECT_EQ(glestest::g_Errors, 1) << c.what;
        EXPECT_EQ(AttribCalls(), 0) << c.what;
    }
    // A declaration with an unknown format or too many components is not made.
    VertexChannelLayout bad;
    bad.channels[3] = {0, 0, 9, 2};
    Reset();
    EXPECT_EQ(m_Device->GetVertexDeclaration(bad), nullptr);
    EXPECT_EQ(glestest::g_Errors, 1);
    m_Device->DeleteBuffer(buffer);
}

TEST_P(VertexInputGLES, SkippedInputsWarnAndTheRestAreStillBound)
{
    VertexBuffer* buffer = MakeTriangle(1, 2, 3);
    const VertexChannelLayout layout = TriangleLayout();
    const VertexStream stream{buffer, sizeof(DeclaredVertex)};
    GetGraphicsCaps().gles.maxVertexAttribs = 4;
    ChannelAssigns channels;
    channels.Bind(0, 0);  // location 0
    channels.Bind(2, 3);  // the unspecified texture coordinate: never bound
    channels.Bind(2, 7);  // texture coordinate 3: location 6, beyond the limit of 4
    channels.Bind(2, 4);  // texture coordinate 0: location 3
    LogCapture capture;
    ASSERT_TRUE(SetupVertexAttributes(*m_Device, channels, layout.channels, &stream, 0, 1, 3));
    EXPECT_NE(capture.Text().find("Warning: unspecified texcoord bound\n"), std::string::npos);
    EXPECT_NE(capture.Text().find("Warning: Exceeds maximum vertex attributes.\n"), std::string::npos);
    EXPECT_EQ(AttribPointers(), 2);
    EXPECT_EQ(Api().GetVertexAttrib(3).offset, 8u);
    EXPECT_EQ(glestest::g_Errors, 0);

    // An empty channel map binds nothing and disables every location from 1 on.
    Reset();
    ASSERT_TRUE(SetupVertexAttributes(*m_Device, ChannelAssigns(), layout.channels, &stream, 0, 1, 3));
    EXPECT_EQ(AttribPointers(), 0);
    EXPECT_EQ(AttribDisables(), 1);  // location 3 was the only one enabled above location 0
    m_Device->DeleteBuffer(buffer);
}

TEST_P(VertexInputGLES, StagedWriteUploadsExactlyTheBytesWritten)
{
    GetGraphicsCaps().gles.hasMapBufferRange = false;
    VertexBuffer* buffer = m_Device->CreateVertexBuffer();
    std::vector<uint8_t> zero(64, 0);
    m_Device->UpdateBuffer(buffer, 1, 0, 64, zero.data(), 0);
    Reset();
    uint8_t* write = static_cast<uint8_t*>(m_Device->BeginBufferWrite(buffer, 16, 32));
    ASSERT_NE(write, nullptr);
    for (int i = 0; i < 32; ++i)
        write[i] = uint8_t(100 + i);
    m_Device->EndBufferWrite(buffer, 32);
    ASSERT_EQ(g_SubData.size(), 1u);
    EXPECT_EQ(g_SubData[0].offset, 16);
    EXPECT_EQ(g_SubData[0].size, 32);
    EXPECT_EQ(g_SubData[0].bytes[0], 100);
    EXPECT_EQ(g_SubData[0].bytes[31], 131);

    // Size 0 means to the end: 48 bytes from offset 16.
    write = static_cast<uint8_t*>(m_Device->BeginBufferWrite(buffer, 16, 0));
    ASSERT_NE(write, nullptr);
    m_Device->EndBufferWrite(buffer, 48);
    ASSERT_EQ(g_SubData.size(), 2u);
    EXPECT_EQ(g_SubData[1].size, 48);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    m_Device->DeleteBuffer(buffer);
}

TEST_P(VertexInputGLES, MappedWritesLandInTheBufferAndBadRangesAreRefused)
{
    if (!GetGraphicsCaps().gles.hasMapBufferRange)
        GTEST_SKIP() << "the context cannot map buffers";
    VertexBuffer* buffer = m_Device->CreateVertexBuffer();
    m_Device->UpdateBuffer(buffer, 1, 0, 64, nullptr, 0);
    uint8_t* write = static_cast<uint8_t*>(m_Device->BeginBufferWrite(buffer, 16, 0));
    ASSERT_NE(write, nullptr);
    for (int i = 0; i < 48; ++i)
        write[i] = uint8_t(i);
    m_Device->EndBufferWrite(buffer, 48);
    DrawBufferDataGLES* data = GetDrawBufferDataGLES(buffer);
    EXPECT_EQ(data->mapped, 0);
    if (IsES3())
    {
        Api().gl.glBindBuffer(GL_ARRAY_BUFFER, data->GetGLBuffer());
        const uint8_t* read = static_cast<const uint8_t*>(Api().gl.glMapBufferRange(GL_ARRAY_BUFFER, 16, 48, GL_MAP_READ_BIT));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read[0], 0);
        EXPECT_EQ(read[47], 47);
        Api().gl.glUnmapBuffer(GL_ARRAY_BUFFER);
        Api().ResetContextState();
    }
    // Static buffers cannot be mapped: callers update them instead (no error).
    m_Device->UpdateBuffer(buffer, 0, 0, 64, nullptr, 0);
    Reset();
    EXPECT_EQ(m_Device->BeginBufferWrite(buffer, 0, 16), nullptr);
    EXPECT_EQ(glestest::g_Errors, 0);
    // Ranges outside the buffer are refused with an error.
    m_Device->UpdateBuffer(buffer, 1, 0, 64, nullptr, 0);
    for (auto range : {std::pair<size_t, size_t>{65, 0}, {60, 8}, {0, 65}, {size_t(-8), 16}})
    {
        Reset();
        EXPECT_EQ(m_Device->BeginBufferWrite(buffer, range.first, range.second), nullptr);
        EXPECT_EQ(glestest::g_Errors, 1);
    }
    m_Device->DeleteBuffer(buffer);
}

TEST_P(VertexInputGLES, UsageChangeExchangesTheDataBuffer)
{
    IndexBuffer* indices = m_Device->CreateIndexBuffer();
    const uint16_t data[6] = {0, 1, 2, 2, 1, 3};
    m_Device->UpdateBuffer(indices, 0, 7, sizeof(data), data, 0);
    DrawBufferDataGLES* state = GetDrawBufferDataGLES(indices);
    ASSERT_NE(state->data, nullptr);
    EXPECT_EQ(state->kind, 1u);
    EXPECT_EQ(state->data->GetUsage(), 4u);
    EXPECT_EQ(state->elementValue, 7);
    m_Device->UpdateBuffer(indices, 2, 7, sizeof(data), data, 0);
    ASSERT_NE(state->data, nullptr);
    EXPECT_EQ(state->data->GetUsage(), 6u);
    EXPECT_EQ(state->dataUsage, 6u);
    m_Device->UpdateBuffer(indices, 9, 7, sizeof(data), data, 0);  // unknown usages map to dynamic
    EXPECT_EQ(state->data->GetUsage(), 5u);
    EXPECT_EQ(IndexBufferUsageMapperGLES::Map(-1), 5u);
    EXPECT_EQ(VertexBufferUsageMapperGLES::Map(3), 3u);
    EXPECT_EQ(VertexBufferUsageMapperGLES::Map(4), 1u);
    m_Device->DeleteBuffer(indices);
    // Buffers left alive are deleted with the device.
    m_Device->CreateVertexBuffer();
}

INSTANTIATE_TEST_SUITE_P(API, VertexInputGLES, ::testing::Values(3, 2));
}
