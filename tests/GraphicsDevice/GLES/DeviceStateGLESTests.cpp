#include <cstring>
#include <functional>
#include <utility>
#include <vector>
#include "Runtime/GraphicsDevice/GLES/DeviceStateGLES.h"
#include "tests/GraphicsDevice/GLES/GLCallCounterGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glcount::GLCallCounter;
using glestest::BackEndTest;

// Interleaved vertex: position (two floats) and colour (four bytes).
struct Vertex
{
    float x, y;
    uint8_t r, g, b, a;
};

const char* kMatrixVertex =
    "attribute vec2 pos; attribute vec4 col; varying vec4 v; uniform mat4 glstate_matrix_mvp;\n"
    "uniform mat4 _Object2World;\n"
    "void main() { v = col * _Object2World[0].x; gl_Position = glstate_matrix_mvp * vec4(pos, 0.0, 1.0); }\n";
const char* kColorFragment = "precision mediump float; varying vec4 v; void main() { gl_FragColor = v; }\n";

class DeviceStateGLESTest : public BackEndTest
{
protected:
    void TearDown() override
    {
        if (m_Device != nullptr)
        {
            for (VertexBuffer* vb : m_VertexBuffers)
                m_Device->DeleteBuffer(vb);
            if (m_Indices != nullptr)
                m_Device->DeleteBuffer(m_Indices);
            for (RenderSurface* s : m_Surfaces)
                m_Device->DestroyRenderSurface(s);
        }
        BackEndTest::TearDown();
    }

    // The colour program made current through the device, without built-in matrices.
    void UseColorProgram()
    {
        MakeColorProgram();
        const GLESBuiltinMatrixSlot none[kGLESBuiltinMatrixCount];
        m_Device->SetProgramForDevice(m_Program, nullptr, 1u << kShaderVertex | 1u << kShaderFragment, none);
    }
    // A program that takes the model-view-projection and world matrices as plain uniforms.
    void UseMatrixProgram()
    {
        MakeProgram(kMatrixVertex, kColorFragment);
        GLESBuiltinMatrixSlot slots[kGLESBuiltinMatrixCount];
        slots[kGLESMatrixMVP].location = Api().gl.glGetUniformLocation(m_Program, "glstate_matrix_mvp");
        slots[kGLESMatrixObject2World].location = Api().gl.glGetUniformLocation(m_Program, "_Object2World");
        ASSERT_GE(slots[kGLESMatrixMVP].location, 0);
        m_Object2World = slots[kGLESMatrixObject2World].location;
        m_Device->SetProgramForDevice(m_Program, nullptr, 3, slots);
    }
    VertexDeclaration* PositionColorDeclaration()
    {
        VertexChannelLayout layout;
        layout.channels[0] = {0, 0, 0, 2};  // stream, offset, float, two components
        layout.channels[1] = {0, 8, 2, 4};  // four unsigned normalised bytes
        m_Channels = ChannelAssigns();
        m_Channels.Bind(0, 0);
        m_Channels.Bind(1, 1);
        return m_Device->GetVertexDeclaration(layout);
    }
    VertexStream Stream(const std::vector<Vertex>& vertices)
    {
        VertexBuffer* vb = m_Device->CreateVertexBuffer();
        m_Device->UpdateBuffer(vb, 0, 0, vertices.size() * sizeof(Vertex), vertices.data(), 0);
        m_VertexBuffers.push_back(vb);
        VertexStream stream;
        stream.buffer = vb;
        stream.stride = sizeof(Vertex);
        return stream;
    }
    // A triangle covering the left half of the target in clip space, in the given colour.
    static std::vector<Vertex> LeftTriangle(uint8_t r, uint8_t g, uint8_t b)
    {
        return {{-1.0f, -1.0f, r, g, b, 255}, {0.0f, -1.0f, r, g, b, 255}, {-1.0f, 3.0f, r, g, b, 255},
                {0.0f, -1.0f, r, g, b, 255},  {0.0f, 3.0f, r, g, b, 255},  {-1.0f, 3.0f, r, g, b, 255}};
    }
    void DrawArraysRange(const VertexStream& stream, VertexDeclaration* declaration, uint32_t topology, uint32_t count)
    {
        DrawRange range;
        range.topology = topology;
        range.vertexCount = count;
        m_Device->DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, m_Channels);
    }
    RenderSurface* Target(int32_t width, int32_t height)
    {
        RenderSurface* color = MakeColor(width, height);
        m_Surfaces.push_back(color);
        SetTargets({color}, nullptr);
        m_Device->SetViewport(RectInt{0, 0, width, height});
        return color;
    }
    uint32_t TargetPixel(int32_t x, int32_t y, int32_t width, int32_t height)
    {
        std::vector<uint8_t> rgba(size_t(width * height * 4), 7);
        EXPECT_TRUE(m_Device->ReadPixels(0, 0, width, height, rgba.data()));
        const uint8_t* p = rgba.data() + (y * width + x) * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }

    ChannelAssigns m_Channels;
    std::vector<VertexBuffer*> m_VertexBuffers;
    IndexBuffer* m_Indices = nullptr;
    std::vector<RenderSurface*> m_Surfaces;
    int32_t m_Object2World = -1;
};

TEST_P(DeviceStateGLESTest, RepeatedDrawsWithUnchangedStateIssueOnlyTheDraws)
{
    m_Device->BeginFrame();
    Target(16, 8);
    UseColorProgram();
    VertexDeclaration* declaration = PositionColorDeclaration();
    const VertexStream stream = Stream(LeftTriangle(255, 0, 0));
    const TextureHandle texture = m_Device->CreateTextureHandle();
    const uint8_t texel[4] = {1, 2, 3, 4};
    ASSERT_TRUE(m_Device->UploadTexture2D(texture, 2, texel, 4, 1, 1, 4, 1, 0, 0, 0));
    const TextureBinding binding{3, 0, texture};

    GfxBlendStateDesc alpha;
    alpha.srcBlend = 5;   // source alpha
    alpha.dstBlend = 10;  // one minus source alpha
    GfxDepthStateDesc depth;
    depth.depthFunc = 2;
    GfxRasterStateDesc raster;
    raster.cullMode = 0;
    GfxStencilStateDesc stencil;
    auto drawOnce = [&]() {
        m_Device->SetBlendState(m_Device->CreateBlendState(alpha));
        m_Device->SetDepthState(m_Device->CreateDepthState(depth));
        m_Device->SetRasterState(m_Device->CreateRasterState(raster));
        m_Device->SetStencilState(m_Device->CreateStencilState(stencil), 0);
        m_Device->SetTextures(kShaderFragment, 1, &binding);
        const GLESBuiltinMatrixSlot none[kGLESBuiltinMatrixCount];
        m_Device->SetProgramForDevice(m_Program, nullptr, 3, none);
        DrawArraysRange(stream, declaration, kPrimitiveTriangles, 6);
    };
    drawOnce();
    const size_t objects = m_Device->GetStateObjectCount();
    const int32_t rangesBefore = m_Device->GetFrameStats().drawRanges;
    GLCallCounter counter(Api());
    for (int i = 0; i < 999; ++i)
        drawOnce();
    EXPECT_EQ(counter.Draws(), 999);
    EXPECT_EQ(counter.NonDrawCalls(), 0);
    EXPECT_EQ(m_Device->GetStateObjectCount(), objects);
    EXPECT_EQ(m_Device->GetFrameStats().drawRanges - rangesBefore, 999);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    m_Device->DeleteTexture(texture);
    m_Device->EndFrame();
}

// A draw that repeats the last one skips the vertex set-up; any change to its inputs must take the
// whole path again: the attributes follow the new inputs, and a buffer grown too small refuses
// the draw. Each row arms the repeat with a red left half, changes one input and draws once more.
TEST_P(DeviceStateGLESTest, ARepeatedDrawTakesTheWholePathWhenAnInputChanges)
{
    m_Device->BeginFrame();
    Target(16, 8);
    UseColorProgram();
    const uint32_t colorProgram = m_Program;
    VertexDeclaration* declaration = PositionColorDeclaration();
    const ChannelAssigns positionAndColor = m_Channels;
    VertexChannelLayout positionOnlyLayout;
    positionOnlyLayout.channels[0] = {0, 0, 0, 2};
    VertexDeclaration* positionOnly = m_Device->GetVertexDeclaration(positionOnlyLayout);
    ASSERT_NE(positionOnly, declaration);
    // A second pass: its program ignores the colour, which its channel map leaves out.
    uint32_t cyanProgram = 0;
    {
        uint32_t vs = Api().CreateShader(0, "attribute vec2 pos; void main() { gl_Position = vec4(pos, 0.0, 1.0); }\n");
        uint32_t fs = Api().CreateShader(4, "precision mediump float; void main() { gl_FragColor = vec4(0.0, 1.0, 1.0, 1.0); }\n");
        cyanProgram = Api().gl.glCreateProgram();
        Api().gl.glAttachShader(cyanProgram, vs);
        Api().gl.glAttachShader(cyanProgram, fs);
        Api().gl.glBindAttribLocation(cyanProgram, 0, "pos");
        Api().gl.glLinkProgram(cyanProgram);
        ASSERT_TRUE(Api().CheckProgram(cyanProgram));
        Api().DeleteShader(vs);
        Api().DeleteShader(fs);
    }
    ChannelAssigns positionOnlyChannels;
    positionOnlyChannels.Bind(0, 0);
    const GLESBuiltinMatrixSlot none[kGLESBuiltinMatrixCount];
    auto useProgram = [&](uint32_t program) { m_Device->SetProgramForDevice(program, nullptr, 3, none); };

    // Twelve vertices: read 12 bytes apart, the first six are the red left half; 24 apart, every
    // other one, the last three of those a green triangle over the right half.
    std::vector<Vertex> strided = LeftTriangle(255, 0, 0);
    strided.resize(12, Vertex{0, 0, 0, 0, 0, 255});
    strided[6] = {0.0f, -1.0f, 0, 255, 0, 255};
    strided[8] = {2.0f, -1.0f, 0, 255, 0, 255};
    strided[10] = {0.0f, 3.0f, 0, 255, 0, 255};

    struct Draw
    {
        VertexStream stream;
        VertexDeclaration* declaration;
        ChannelAssigns channels;
    };
    const uint32_t red = 0xFF0000FFu, green = 0x00FF00FFu, blue = 0x0000FFFFu, black = 0x000000FFu, cyan = 0x00FFFFFFu;
    struct Case
    {
        const char* name;
        std::function<void(Draw&)> change;
        uint32_t left, right;       // pixels (2, 4) and (12, 4) after the changed draw
        int attribPointers;         // -1: not checked
        int attribDisables;         // -1: not checked
        int errors;
        const std::vector<Vertex>* vertices = nullptr;  // the armed draw's; null: the red left half
    };
    const Case cases[] = {
        {"nothing changes", [](Draw&) {}, red, blue, 0, 0, 0},
        {"another buffer", [&](Draw& d) { d.stream = Stream(LeftTriangle(0, 255, 0)); }, green, blue, 2, 0, 0},
        {"the buffer takes new contents",
         [&](Draw& d) {
             const std::vector<Vertex> greenHalf = LeftTriangle(0, 255, 0);
             m_Device->UpdateBuffer(d.stream.buffer, 0, 0, greenHalf.size() * sizeof(Vertex), greenHalf.data(), 0);
         },
         green, blue, -1, -1, 0},
        {"the buffer shrinks below the draw",
         [&](Draw& d) {
             const std::vector<Vertex> one = {{-1.0f, -1.0f, 0, 255, 0, 255}};
             m_Device->UpdateBuffer(d.stream.buffer, 0, 0, sizeof(Vertex), one.data(), 0);
         },
         blue, blue, 0, 0, 1},
        {"another declaration", [&](Draw& d) { d.declaration = positionOnly; }, black, blue, -1, 1, 0},
        {"another pass",
         [&](Draw& d) {
             useProgram(cyanProgram);
             d.channels = positionOnlyChannels;
         },
         cyan, blue, -1, 1, 0},
        {"another stride", [&](Draw& d) { d.stream.stride = 2 * sizeof(Vertex); }, -1u, green, 2, 0, 0, &strided},
        {"GL's attributes reset",
         [&](Draw&) {
             m_Device->InvalidateState();
             SetTargets({m_Surfaces.back()}, nullptr);
             m_Device->SetViewport(RectInt{0, 0, 16, 8});
             useProgram(colorProgram);
             GfxRasterStateDesc noCull;
             noCull.cullMode = 0;
             m_Device->SetRasterState(m_Device->CreateRasterState(noCull));
         },
         red, blue, 2, -1, 0},
    };
    GfxRasterStateDesc noCull;
    noCull.cullMode = 0;
    m_Device->SetRasterState(m_Device->CreateRasterState(noCull));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        useProgram(colorProgram);
        Draw draw{Stream(c.vertices != nullptr ? *c.vertices : LeftTriangle(255, 0, 0)), declaration, positionAndColor};
        DrawRange range;
        range.vertexCount = 6;
        m_Device->Clear(kGfxClearColor, ColorRGBA(0, 0, 1, 1), 1.0f, 0);
        m_Device->DrawBuffers(nullptr, &draw.stream, 1, &range, 1, draw.declaration, draw.channels);
        m_Device->DrawBuffers(nullptr, &draw.stream, 1, &range, 1, draw.declaration, draw.channels);
        EXPECT_EQ(TargetPixel(2, 4, 16, 8), red);
        EXPECT_EQ(TargetPixel(12, 4, 16, 8), blue);
        c.change(draw);
        m_Device->Clear(kGfxClearColor, ColorRGBA(0, 0, 1, 1), 1.0f, 0);
        glestest::g_Errors = 0;
        GLCallCounter counter(Api());
        m_Device->DrawBuffers(nullptr, &draw.stream, 1, &range, 1, draw.declaration, draw.channels);
        if (c.attribPointers >= 0)
        {
            EXPECT_EQ(counter[glcount::k_glVertexAttribPointer], c.attribPointers);
        }
        if (c.attribDisables >= 0)
        {
            EXPECT_EQ(counter[glcount::k_glDisableVertexAttribArray], c.attribDisables);
        }
        EXPECT_EQ(counter.Draws(), c.errors == 0 ? 1 : 0);
        EXPECT_EQ(glestest::g_Errors, c.errors) << glestest::g_LastError;
        if (c.left != -1u)
        {
            EXPECT_EQ(TargetPixel(2, 4, 16, 8), c.left);
        }
        EXPECT_EQ(TargetPixel(12, 4, 16, 8), c.right);
    }
    Api().gl.glDeleteProgram(cyanProgram);
    m_Device->EndFrame();
}

// The repeat of an indexed draw binds and reads the index buffer it is given: a buffer whose
// indices were replaced, or another one, draws their vertices.
TEST_P(DeviceStateGLESTest, ARepeatedIndexedDrawFollowsItsIndexBuffer)
{
    m_Device->BeginFrame();
    Target(16, 8);
    UseColorProgram();
    GfxRasterStateDesc noCull;
    noCull.cullMode = 0;
    m_Device->SetRasterState(m_Device->CreateRasterState(noCull));
    VertexDeclaration* declaration = PositionColorDeclaration();
    // Vertices 0-5: the red left half; 6-11: the same moved right by one, in green.
    std::vector<Vertex> vertices = LeftTriangle(255, 0, 0);
    for (Vertex v : LeftTriangle(0, 255, 0))
        vertices.push_back({v.x + 1.0f, v.y, v.r, v.g, v.b, v.a});
    const VertexStream stream = Stream(vertices);
    const uint16_t left[6] = {0, 1, 2, 3, 4, 5}, right[6] = {6, 7, 8, 9, 10, 11};
    m_Indices = m_Device->CreateIndexBuffer();
    m_Device->UpdateBuffer(m_Indices, 0, 0, sizeof(left), left, 0);
    IndexBuffer* other = m_Device->CreateIndexBuffer();
    m_Device->UpdateBuffer(other, 0, 0, sizeof(left), left, 0);
    DrawRange range;
    range.indexCount = 6;
    range.vertexCount = 12;
    auto draw = [&](IndexBuffer* indices) {
        m_Device->Clear(kGfxClearColor, ColorRGBA(0, 0, 1, 1), 1.0f, 0);
        m_Device->DrawBuffers(indices, &stream, 1, &range, 1, declaration, m_Channels);
        return std::make_pair(TargetPixel(2, 4, 16, 8), TargetPixel(12, 4, 16, 8));
    };
    const auto redLeft = std::make_pair(0xFF0000FFu, 0x0000FFFFu), greenRight = std::make_pair(0x0000FFFFu, 0x00FF00FFu);
    EXPECT_EQ(draw(m_Indices), redLeft);
    {
        GLCallCounter counter(Api());
        m_Device->DrawBuffers(m_Indices, &stream, 1, &range, 1, declaration, m_Channels);
        EXPECT_EQ(counter.Draws(), 1);
        EXPECT_EQ(counter.NonDrawCalls(), 0);
    }
    m_Device->UpdateBuffer(m_Indices, 0, 0, sizeof(right), right, 0);
    EXPECT_EQ(draw(m_Indices), greenRight);
    EXPECT_EQ(draw(other), redLeft);
    m_Device->UpdateBuffer(other, 0, 0, sizeof(right), right, 0);
    EXPECT_EQ(draw(other), greenRight);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    m_Device->DeleteBuffer(other);
    m_Device->EndFrame();
}

TEST_P(DeviceStateGLESTest, TriangleThroughDrawBuffersLandsInTheRenderTargetWithTheMatrices)
{
    m_Device->BeginFrame();
    Target(16, 8);
    m_Device->Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    UseMatrixProgram();
    GfxRasterStateDesc noCull;
    noCull.cullMode = 0;
    m_Device->SetRasterState(m_Device->CreateRasterState(noCull));
    m_Device->SetProjectionMatrix(Matrix4x4f());
    m_Device->SetViewMatrix(Matrix4x4f());
    VertexDeclaration* declaration = PositionColorDeclaration();
    const VertexStream stream = Stream(LeftTriangle(255, 0, 0));
    DrawArraysRange(stream, declaration, kPrimitiveTriangles, 6);
    EXPECT_EQ(TargetPixel(2, 4, 16, 8), 0xFF0000FFu);
    EXPECT_EQ(TargetPixel(12, 4, 16, 8), 0x000000FFu);

    // The world matrix moves the half-screen quad to the right half; indexed this time.
    Matrix4x4f world;
    world.SetTranslate(Vector3f(1.0f, 0.0f, 0.0f));
    m_Device->SetWorldMatrix(world);
    m_Indices = m_Device->CreateIndexBuffer();
    const uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
    m_Device->UpdateBuffer(m_Indices, 0, 0, sizeof(indices), indices, 0);
    const VertexStream green = Stream(LeftTriangle(0, 255, 0));
    DrawRange range;
    range.indexCount = 6;
    range.vertexCount = 6;
    m_Device->DrawBuffers(m_Indices, &green, 1, &range, 1, declaration, m_Channels);
    EXPECT_EQ(TargetPixel(12, 4, 16, 8), 0x00FF00FFu);
    EXPECT_EQ(TargetPixel(2, 4, 16, 8), 0xFF0000FFu);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    m_Device->EndFrame();
}

// Reading the world-view product between setting the world matrix and drawing must not make the
// draw skip the world-dependent uploads.
TEST_P(DeviceStateGLESTest, ReadingWorldViewKeepsTheWorldUploadForTheNextDraw)
{
    m_Device->BeginFrame();
    Target(16, 8);
    UseMatrixProgram();
    ASSERT_GE(m_Object2World, 0);
    VertexDeclaration* declaration = PositionColorDeclaration();
    const VertexStream stream = Stream(LeftTriangle(255, 0, 0));
    DrawArraysRange(stream, declaration, kPrimitiveTriangles, 3);
    Matrix4x4f world;
    world.SetTranslate(Vector3f(0.5f, 0.0f, 0.0f));
    m_Device->SetWorldMatrix(world);
    EXPECT_FLOAT_EQ(m_Device->GetWorldViewMatrix().Get(0, 3), 0.5f);
    GLCallCounter counter(Api());
    DrawArraysRange(stream, declaration, kPrimitiveTriangles, 3);
    EXPECT_EQ(counter[glcount::k_glUniformMatrix4fv], 2);  // model-view-projection and the world
    counter.Reset();
    DrawArraysRange(stream, declaration, kPrimitiveTriangles, 3);
    EXPECT_EQ(counter[glcount::k_glUniformMatrix4fv], 0);  // nothing changed since
    m_Device->EndFrame();
}

// Each program keeps the built-in matrices it was last given: a draw uploads a matrix only when its
// value differs from the one the bound program holds, however often the program is made current
// again (as every material pass does). A deleted program's values go with it.
TEST_P(DeviceStateGLESTest, BuiltinMatricesReachEachProgramOnlyWhenTheyChange)
{
    m_Device->BeginFrame();
    Target(16, 8);
    m_Device->Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    GfxRasterStateDesc noCull;
    noCull.cullMode = 0;
    m_Device->SetRasterState(m_Device->CreateRasterState(noCull));
    m_Device->SetProjectionMatrix(Matrix4x4f());
    m_Device->SetViewMatrix(Matrix4x4f());
    UseMatrixProgram();
    const uint32_t first = m_Program;
    GLESBuiltinMatrixSlot slots[kGLESBuiltinMatrixCount];
    slots[kGLESMatrixMVP].location = Api().gl.glGetUniformLocation(first, "glstate_matrix_mvp");
    slots[kGLESMatrixObject2World].location = m_Object2World;
    VertexDeclaration* declaration = PositionColorDeclaration();
    const VertexStream red = Stream(LeftTriangle(255, 0, 0));
    DrawArraysRange(red, declaration, kPrimitiveTriangles, 6);

    GLCallCounter counter(Api());
    for (int i = 0; i < 1000; ++i)
    {
        m_Device->SetProgramForDevice(first, nullptr, 3, slots);
        m_Device->SetProjectionMatrix(Matrix4x4f());
        DrawArraysRange(red, declaration, kPrimitiveTriangles, 6);
    }
    EXPECT_EQ(counter.Draws(), 1000);
    EXPECT_EQ(counter.NonDrawCalls(), 0);

    // A changed world reaches the program (both matrices that follow it) and moves the draw.
    Matrix4x4f right;
    right.SetTranslate(Vector3f(1.0f, 0.0f, 0.0f));
    m_Device->SetWorldMatrix(right);
    const VertexStream green = Stream(LeftTriangle(0, 255, 0));
    counter.Reset();
    DrawArraysRange(green, declaration, kPrimitiveTriangles, 6);
    EXPECT_EQ(counter[glcount::k_glUniformMatrix4fv], 2);
    EXPECT_EQ(TargetPixel(12, 4, 16, 8), 0x00FF00FFu);
    EXPECT_EQ(TargetPixel(2, 4, 16, 8), 0xFF0000FFu);

    // A second program gets its own values once; coming back, the first still holds the moved world.
    const uint32_t second = MakeProgram(kMatrixVertex, kColorFragment);
    GLESBuiltinMatrixSlot secondSlots[kGLESBuiltinMatrixCount];
    secondSlots[kGLESMatrixMVP].location = Api().gl.glGetUniformLocation(second, "glstate_matrix_mvp");
    secondSlots[kGLESMatrixObject2World].location = Api().gl.glGetUniformLocation(second, "_Object2World");
    counter.Reset();
    m_Device->SetProgramForDevice(second, nullptr, 3, secondSlots);
    DrawArraysRange(green, declaration, kPrimitiveTriangles, 6);
    EXPECT_EQ(counter[glcount::k_glUniformMatrix4fv], 2);
    counter.Reset();
    m_Device->SetProgramForDevice(first, nullptr, 3, slots);
    m_Device->SetWorldMatrix(right);
    DrawArraysRange(green, declaration, kPrimitiveTriangles, 6);
    EXPECT_EQ(counter[glcount::k_glUniformMatrix4fv], 0);
    EXPECT_EQ(counter[glcount::k_glUseProgram], 1);

    // GL may give a deleted program's name to the next one, which holds none of the values.
    uint32_t deleted = first;
    Api().DeleteProgram(deleted);
    const uint32_t third = MakeProgram(kMatrixVertex, kColorFragment);
    GLESBuiltinMatrixSlot thirdSlots[kGLESBuiltinMatrixCount];
    thirdSlots[kGLESMatrixMVP].location = Api().gl.glGetUniformLocation(third, "glstate_matrix_mvp");
    thirdSlots[kGLESMatrixObject2World].location = Api().gl.glGetUniformLocation(third, "_Object2World");
    counter.Reset();
    m_Device->SetProgramForDevice(third, nullptr, 3, thirdSlots);
    DrawArraysRange(green, declaration, kPrimitiveTriangles, 6);
    EXPECT_EQ(counter[glcount::k_glUniformMatrix4fv], 2);
    uint32_t otherProgram = second;
    Api().DeleteProgram(otherProgram);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    m_Device->EndFrame();
}

TEST_P(DeviceStateGLESTest, BlendTransitionsIssueOnlyTheChangedCalls)
{
    GfxBlendStateDesc opaque, alpha, alphaMin, noWrite;
    alpha.srcBlend = 5;
    alpha.dstBlend = 10;
    alphaMin = alpha;
    alphaMin.blendOp = 3;
    noWrite.renderTargetWriteMask = 0;
    EXPECT_EQ(m_Device->CreateBlendState(alpha), m_Device->CreateBlendState(alpha));
    struct Case
    {
        const GfxBlendStateDesc* desc;
        int enable, disable, func, equation, colorMask;
        bool blending;
    };
    const int minMax = GetGraphicsCaps().hasBlendMinMax ? 1 : 0;
    const Case cases[] = {
        {&alpha, 1, 0, 1, 1, 0, true},       // blending on: enable, factors and equations
        {&alpha, 0, 0, 0, 0, 0, true},       // the same object: nothing
        {&alphaMin, 0, 0, 0, minMax, 0, true},  // only the equation differs
        {&opaque, 0, 1, 0, 0, 0, false},     // blending off
        {&noWrite, 0, 0, 0, 0, 1, false},    // replaced by the no-colour-write state
        {&opaque, 0, 0, 0, 0, 1, false},
    };
    for (const Case& c : cases)
    {
        GLCallCounter counter(Api());
        m_Device->SetBlendState(m_Device->CreateBlendState(*c.desc));
        SCOPED_TRACE(int(&c - cases));
        EXPECT_EQ(counter[glcount::k_glEnable], c.enable);
        EXPECT_EQ(counter[glcount::k_glDisable], c.disable);
        EXPECT_EQ(counter[glcount::k_glBlendFuncSeparate], c.func);
        EXPECT_EQ(counter[glcount::k_glBlendEquationSeparate], c.equation);
        EXPECT_EQ(counter[glcount::k_glColorMask], c.colorMask);
        EXPECT_EQ(Api().gl.glIsEnabled(GL_BLEND) == GL_TRUE, c.blending);
    }
    EXPECT_EQ(m_Device->GetDeviceState().blend, m_Device->CreateBlendState(opaque));
}

TEST_P(DeviceStateGLESTest, DepthStateStaysOffWithoutDepthStorageAndFollowsItWithStorage)
{
    RenderSurface* color = MakeColor(8, 8);
    RenderSurface* depth = MakeDepth(8, 8);
    m_Surfaces = {color, depth};
    GfxDepthStateDesc writeLess;
    writeLess.depthFunc = 2;
    writeLess.depthWrite = 1;
    SetTargets({color}, depth);
    m_Device->SetDepthState(m_Device->CreateDepthState(writeLess));
    EXPECT_EQ(Api().gl.glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
    GLint function = 0;
    Api().gl.glGetIntegerv(GL_DEPTH_FUNC, &function);
    EXPECT_EQ(function, GL_LESS);

    depth->flags |= kRenderSurfaceCreationFailed;
    GfxDepthStateDesc writeGreater = writeLess;
    writeGreater.depthFunc = 5;
    m_Device->SetDepthState(m_Device->CreateDepthState(writeGreater));
    EXPECT_EQ(Api().gl.glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
    EXPECT_EQ(m_Device->GetDeviceState().depth, m_Device->GetDeviceState().depthDisabled);
    depth->flags &= ~uint32_t(kRenderSurfaceCreationFailed);
}

float g_PolygonFactor = 0.0f, g_PolygonUnits = 0.0f;
decltype(EntryPointsGLES::glPolygonOffset) g_RealPolygonOffset;
void GL_APIENTRY RecordPolygonOffset(GLfloat factor, GLfloat units)
{
    g_PolygonFactor = factor;
    g_PolygonUnits = units;
    g_RealPolygonOffset(factor, units);
}

// The global bias is added to the object asked for, once: re-applying it for a cull override
// change must not add it again.
TEST_P(DeviceStateGLESTest, GlobalDepthBiasIsAddedOnceAcrossCullOverrides)
{
    g_RealPolygonOffset = Api().gl.glPolygonOffset;
    Api().gl.glPolygonOffset = &RecordPolygonOffset;
    m_Device->SetGlobalDepthBias(2.0f, 1.0f);
    GfxRasterStateDesc biased;
    biased.depthBias = 1;
    biased.slopeScaledDepthBias = 0.5f;
    m_Device->SetRasterState(m_Device->CreateRasterState(biased));
    EXPECT_FLOAT_EQ(g_PolygonUnits, 3.0f);
    EXPECT_FLOAT_EQ(g_PolygonFactor, 1.5f);
    EXPECT_EQ(Api().gl.glIsEnabled(GL_POLYGON_OFFSET_FILL), GL_TRUE);
    EXPECT_EQ(Api().gl.glIsEnabled(GL_CULL_FACE), GL_TRUE);

    m_Device->SetCullModeOverride(0);
    EXPECT_EQ(Api().gl.glIsEnabled(GL_CULL_FACE), GL_FALSE);
    EXPECT_EQ(m_Device->GetDeviceState().raster->desc.depthBias, 3);
    EXPECT_FLOAT_EQ(g_PolygonUnits, 3.0f);
    m_Device->SetCullModeOverride(-1);
    EXPECT_EQ(Api().gl.glIsEnabled(GL_CULL_FACE), GL_TRUE);
    EXPECT_EQ(m_Device->GetDeviceState().raster->desc.depthBias, 3);

    m_Device->SetGlobalDepthBias(0.0f, 0.0f);
    m_Device->SetRasterState(m_Device->CreateRasterState(GfxRasterStateDesc{}));
    EXPECT_EQ(Api().gl.glIsEnabled(GL_POLYGON_OFFSET_FILL), GL_FALSE);
    EXPECT_FLOAT_EQ(g_PolygonUnits, 0.0f);
    Api().gl.glPolygonOffset = g_RealPolygonOffset;
}

TEST_P(DeviceStateGLESTest, StencilAndFrontFaceAreSetOnlyWhenTheyChange)
{
    GfxStencilStateDesc replace;
    replace.stencilEnable = 1;
    replace.stencilPassOpFront = replace.stencilPassOpBack = 2;
    const GfxStencilState* state = m_Device->CreateStencilState(replace);
    {
        GLCallCounter counter(Api());
        m_Device->SetStencilState(state, 3);
        m_Device->SetStencilState(state, 3);
        EXPECT_EQ(counter[glcount::k_glStencilMask], 1);
        m_Device->SetStencilState(state, 4);
        EXPECT_EQ(counter[glcount::k_glStencilMask], 2);
        // The reference alone applies to the stencil state in use.
        m_Device->SetStencilRefValue(7);
        m_Device->SetStencilRefValue(7);
        EXPECT_EQ(counter[glcount::k_glStencilMask], 3);
        // (The context's target has no stencil bits, so GL reads the reference back clamped to 0.)
        EXPECT_EQ(m_Device->GetDeviceState().stencil, state);
        EXPECT_EQ(m_Device->GetDeviceState().stencilReference, 7);
    }
    EXPECT_EQ(Api().gl.glIsEnabled(GL_STENCIL_TEST), GL_TRUE);

    struct Case { bool user, negative; GLint front; int calls; };
    const Case cases[] = {{false, true, GL_CCW, 1}, {false, true, GL_CCW, 0}, {true, true, GL_CW, 1}, {true, false, GL_CCW, 1}};
    for (const Case& c : cases)
    {
        GLCallCounter counter(Api());
        m_Device->SetNegativeScaleFlip(c.negative);
        m_Device->SetUserBackfaceMode(c.user);
        EXPECT_EQ(counter[glcount::k_glFrontFace], c.calls);
        GLint front = 0;
        Api().gl.glGetIntegerv(GL_FRONT_FACE, &front);
        EXPECT_EQ(front, c.front);
    }
    // Invalidation issues the front face every time (the context reset's default, then the
    // device's choice) and leaves every matrix dirty.
    GLCallCounter counter(Api());
    m_Device->InvalidateState();
    m_Device->InvalidateState();
    EXPECT_EQ(counter[glcount::k_glFrontFace], 4);
    GLint front = 0;
    Api().gl.glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(front, GL_CW);
    EXPECT_EQ(m_Device->GetDeviceState().matrixDirty, uint32_t(kGLESAllMatricesDirty));
    EXPECT_EQ(Api().gl.glIsEnabled(GL_STENCIL_TEST), GL_FALSE);
}

TEST_P(DeviceStateGLESTest, ScissorSurvivesClearsAndIsDisabledOnce)
{
    m_Device->BeginFrame();
    Target(16, 8);
    m_Device->SetScissorRect(RectInt{0, 0, 4, 4});
    EXPECT_TRUE(m_Device->IsScissorEnabled());
    EXPECT_EQ(Api().gl.glIsEnabled(GL_SCISSOR_TEST), GL_TRUE);
    // A clear covers the whole target, and the scissor applies again afterwards.
    m_Device->Clear(kGfxClearColor, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
    EXPECT_EQ(TargetPixel(12, 6, 16, 8), 0xFF0000FFu);
    EXPECT_EQ(Api().gl.glIsEnabled(GL_SCISSOR_TEST), GL_TRUE);
    GLCallCounter counter(Api());
    m_Device->DisableScissor();
    m_Device->DisableScissor();
    EXPECT_EQ(counter[glcount::k_glDisable], 1);
    EXPECT_FALSE(m_Device->IsScissorEnabled());
    m_Device->EndFrame();
}

TEST_P(DeviceStateGLESTest, DrawRangeStatisticsCountPrimitivesByTopology)
{
    m_Device->BeginFrame();
    Target(16, 8);
    UseColorProgram();
    VertexDeclaration* declaration = PositionColorDeclaration();
    const VertexStream stream = Stream(LeftTriangle(255, 0, 0));
    struct Case { uint32_t topology, count; int32_t primitives; };
    const Case cases[] = {{kPrimitivePoints, 4, 4}, {kPrimitiveTriangleStrip, 2, 0}, {kPrimitiveTriangles, 6, 2},
                          {kPrimitiveLines, 5, 2},  {kPrimitiveLineStrip, 3, 2}};
    for (const Case& c : cases)
    {
        const GfxDeviceStats before = m_Device->GetFrameStats();
        DrawArraysRange(stream, declaration, c.topology, c.count);
        const GfxDeviceStats& after = m_Device->GetFrameStats();
        EXPECT_EQ(after.rangePrimitives - before.rangePrimitives, c.primitives) << c.topology;
        EXPECT_EQ(after.rangeVertices - before.rangeVertices, int32_t(c.count));
        EXPECT_EQ(after.drawBufferCalls - before.drawBufferCalls, 1);
    }
    // Two ranges in one call count one draw-buffer call and two ranges.
    DrawRange two[2];
    two[0].vertexCount = two[1].vertexCount = 3;
    const GfxDeviceStats before = m_Device->GetFrameStats();
    m_Device->DrawBuffers(nullptr, &stream, 1, two, 2, declaration, m_Channels);
    EXPECT_EQ(m_Device->GetFrameStats().drawBufferCalls - before.drawBufferCalls, 1);
    EXPECT_EQ(m_Device->GetFrameStats().drawRanges - before.drawRanges, 2);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    m_Device->EndFrame();
}

TEST_P(DeviceStateGLESTest, BadDrawAndBindInputIsRefusedWithoutGLCalls)
{
    m_Device->BeginFrame();
    Target(16, 8);
    UseColorProgram();
    VertexDeclaration* declaration = PositionColorDeclaration();
    const VertexStream stream = Stream(LeftTriangle(255, 0, 0));
    DrawRange range;
    range.vertexCount = 3;
    IndexBuffer* empty = m_Device->CreateIndexBuffer();  // never given data
    GLCallCounter counter(Api());
    m_Device->DrawBuffers(nullptr, &stream, 1, &range, 1, nullptr, m_Channels);  // no declaration: silent
    EXPECT_EQ(glestest::g_Errors, 0);
    m_Device->DrawBuffers(nullptr, &stream, 1, nullptr, 1, declaration, m_Channels);
    m_Device->DrawBuffers(nullptr, &stream, 1, &range, -2, declaration, m_Channels);
    m_Device->DrawBuffers(nullptr, nullptr, 1, &range, 1, declaration, m_Channels);
    m_Device->DrawBuffers(empty, &stream, 1, &range, 1, declaration, m_Channels);
    EXPECT_FALSE(SetTextureForDevice(m_Device->GetDeviceState(), 0, 2, 32, 4));
    EXPECT_FALSE(SetTextureForDevice(m_Device->GetDeviceState(), 0, 2, -1, 4));
    EXPECT_FALSE(SetTextureForDevice(m_Device->GetDeviceState(), 0, 2, 0, 5));
    EXPECT_FALSE(SetTextureForDevice(m_Device->GetDeviceState(), 0, 7, 0, 4));
    EXPECT_EQ(m_Device->CreateBlendState([] { GfxBlendStateDesc d; d.srcBlend = 40; return d; }()), nullptr);
    EXPECT_EQ(m_Device->CreateRasterState([] { GfxRasterStateDesc d; d.cullMode = 9; return d; }()), nullptr);
    EXPECT_EQ(counter.Draws() + counter.NonDrawCalls(), 0);
    EXPECT_EQ(glestest::g_Errors, 10);
    m_Device->DeleteBuffer(empty);
    m_Device->EndFrame();
}

INSTANTIATE_TEST_SUITE_P(API, DeviceStateGLESTest, ::testing::Values(3, 2));
}
