#include <vector>
#include "Runtime/GraphicsDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "tests/GraphicsDevice/GLES/GLCallCounterGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glcount::GLCallCounter;
using glestest::BackEndTest;

constexpr int32_t kRGBA32 = 4;

// Draws a full-target quad that samples unit 0 with texture coordinates 0 to 1.
const char* kSampleVertex = "attribute vec2 pos; attribute vec4 col; varying vec2 uv;\n"
                            "void main() { uv = pos * 0.5 + 0.5; gl_Position = vec4(pos, 0.0, 1.0); }\n";
const char* kSampleFragment = "precision mediump float; varying vec2 uv; uniform sampler2D tex;\n"
                              "void main() { gl_FragColor = texture2D(tex, uv); }\n";

struct TexturedVertex
{
    float x, y;
    uint8_t r, g, b, a;
};

class TexturesGLESTest : public BackEndTest
{
protected:
    void TearDown() override
    {
        if (m_Device != nullptr)
        {
            for (TextureHandle t : m_Textures)
                m_Device->DeleteTexture(t);
            if (m_Quad != nullptr)
                m_Device->DeleteBuffer(m_Quad);
            for (RenderSurface* s : m_Surfaces)
                m_Device->DestroyRenderSurface(s);
        }
        BackEndTest::TearDown();
    }
    TextureHandle NewTexture()
    {
        m_Textures.push_back(m_Device->CreateTextureHandle());
        return m_Textures.back();
    }
    RenderSurface* Target(int32_t width, int32_t height)
    {
        RenderSurface* color = MakeColor(width, height);
        m_Surfaces.push_back(color);
        SetTargets({color}, nullptr);
        m_Device->SetViewport(RectInt{0, 0, width, height});
        return color;
    }
    // Samples unit 0 over the whole 4 x 2 target and reads the result back.
    std::vector<uint8_t> DrawSampled()
    {
        if (m_Program == 0)
        {
            MakeProgram(kSampleVertex, kSampleFragment);
            Api().gl.glUniform1i(Api().gl.glGetUniformLocation(m_Program, "tex"), 0);
            const GLESBuiltinMatrixSlot none[kGLESBuiltinMatrixCount];
            m_Device->SetProgramForDevice(m_Program, nullptr, 3, none);
            const TexturedVertex quad[6] = {{-1, -1, 0, 0, 0, 0}, {1, -1, 0, 0, 0, 0}, {-1, 1, 0, 0, 0, 0},
                                    {1, -1, 0, 0, 0, 0},  {1, 1, 0, 0, 0, 0},  {-1, 1, 0, 0, 0, 0}};
            m_Quad = m_Device->CreateVertexBuffer();
            m_Device->UpdateBuffer(m_Quad, 0, 0, sizeof(quad), quad, 0);
            VertexChannelLayout layout;
            layout.channels[0] = {0, 0, 0, 2};
            m_Declaration = m_Device->GetVertexDeclaration(layout);
            m_Channels.Bind(0, 0);
        }
        VertexStream stream;
        stream.buffer = m_Quad;
        stream.stride = sizeof(TexturedVertex);
        DrawRange range;
        range.vertexCount = 6;
        m_Device->DrawBuffers(nullptr, &stream, 1, &range, 1, m_Declaration, m_Channels);
        std::vector<uint8_t> rgba(4 * 2 * 4, 7);
        EXPECT_TRUE(m_Device->ReadPixels(0, 0, 4, 2, rgba.data()));
        return rgba;
    }
    static uint32_t At(const std::vector<uint8_t>& rgba, int32_t x, int32_t y, int32_t width)
    {
        const uint8_t* p = rgba.data() + (y * width + x) * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }

    std::vector<TextureHandle> m_Textures;
    std::vector<RenderSurface*> m_Surfaces;
    VertexBuffer* m_Quad = nullptr;
    VertexDeclaration* m_Declaration = nullptr;
    ChannelAssigns m_Channels;
};

TEST_P(TexturesGLESTest, TextureIsCreatedUpdatedBoundAndSampled)
{
    m_Device->BeginFrame();
    Target(4, 2);
    GfxRasterStateDesc noCull;
    noCull.cullMode = 0;
    m_Device->SetRasterState(m_Device->CreateRasterState(noCull));
    const TextureHandle texture = NewTexture();
    // Parameters before any upload create the GL texture; the upload then fills that same name.
    m_Device->SetTextureParams(texture, 2, 0, 1, 1, false, 0, 0.0f, 0);
    const uint32_t name = m_Device->GetGLTexture(texture);
    ASSERT_NE(name, 0u);
    const uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};  // red, green
    ASSERT_TRUE(m_Device->UploadTexture2D(texture, 2, texels, sizeof(texels), 2, 1, kRGBA32, 1, 0, 0, 0));
    EXPECT_EQ(m_Device->GetGLTexture(texture), name);
    m_Device->SetTextureParams(texture, 2, 0, 1, 1, false, 0, 0.0f, 0);
    const TextureBinding binding{0, 0, texture};
    m_Device->SetTextures(kShaderFragment, 1, &binding);
    std::vector<uint8_t> pixels = DrawSampled();
    EXPECT_EQ(At(pixels, 0, 0, 4), 0xFF0000FFu);
    EXPECT_EQ(At(pixels, 3, 1, 4), 0x00FF00FFu);

    const uint8_t blue[4] = {0, 0, 255, 255};
    m_Device->UploadTextureSubData2D(texture, blue, 4, 0, 0, 0, 1, 1, kRGBA32, 0);
    m_Device->SetTextures(kShaderFragment, 1, &binding);
    pixels = DrawSampled();
    EXPECT_EQ(At(pixels, 0, 1, 4), 0x0000FFFFu);
    EXPECT_EQ(At(pixels, 3, 0, 4), 0x00FF00FFu);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    m_Device->EndFrame();
}

TEST_P(TexturesGLESTest, RepeatedBindsAreSkippedAndDeletionResetsEveryUnitHoldingTheTexture)
{
    const TextureHandle a = NewTexture(), b = NewTexture();
    const uint8_t texel[4] = {9, 9, 9, 9};
    ASSERT_TRUE(m_Device->UploadTexture2D(a, 2, texel, 4, 1, 1, kRGBA32, 1, 0, 0, 0));
    const TextureBinding both[2] = {{0, 0, a}, {5, 0, a}};
    m_Device->SetTextures(kShaderFragment, 2, both);
    {
        GLCallCounter counter(Api());
        m_Device->SetTextures(kShaderFragment, 2, both);
        // Only the active unit moves between the two units; nothing is bound again.
        EXPECT_EQ(counter[glcount::k_glBindTexture], 0);
        EXPECT_EQ(counter[glcount::k_glBindSampler], 0);
        EXPECT_EQ(counter.NonDrawCalls(), counter[glcount::k_glActiveTexture]);
    }
    EXPECT_EQ(m_Device->GetDeviceState().unitsInUse, 6);
    m_Device->DeleteTexture(a);
    EXPECT_EQ(m_Device->GetDeviceState().units[0].texture, kGLESNoObject);
    EXPECT_EQ(m_Device->GetDeviceState().units[5].texture, kGLESNoObject);
    EXPECT_EQ(m_Device->GetNativeTexturePointer(a), nullptr);
    // A new texture may receive the freed GL name; binding it must reach GL on both units (the
    // upload itself binds it on unit 0 through the device state, so only unit 5 needs a call).
    ASSERT_TRUE(m_Device->UploadTexture2D(b, 2, texel, 4, 1, 1, kRGBA32, 1, 0, 0, 0));
    const TextureBinding again[2] = {{0, 0, b}, {5, 0, b}};
    GLCallCounter counter(Api());
    m_Device->SetTextures(kShaderFragment, 2, again);
    EXPECT_EQ(counter[glcount::k_glBindTexture], 1);
    EXPECT_EQ(Api().GetBoundTexture(0), m_Device->GetGLTexture(b));
    EXPECT_EQ(Api().GetBoundTexture(5), m_Device->GetGLTexture(b));
    // An unknown handle binds no texture and creates no record.
    const TextureBinding unknown{1, 0, 999999};
    m_Device->SetTextures(kShaderFragment, 1, &unknown);
    EXPECT_EQ(Api().GetBoundTexture(1), 0u);
    EXPECT_EQ(m_Device->GetNativeTexturePointer(999999), nullptr);
}

TEST_P(TexturesGLESTest, NativeTexturesAreRecordedWithoutOwningTheGLTexture)
{
    GLuint native = 0;
    Api().gl.glGenTextures(1, &native);
    const TextureHandle handle = NewTexture();
    m_Device->RegisterNativeTexture(handle, intptr_t(native), 2);
    EXPECT_EQ(m_Device->GetNativeTexturePointer(handle), reinterpret_cast<void*>(uintptr_t(native)));
    const auto* record = reinterpret_cast<const GLESTextureRecord*>(GetTextureIdMap()->Get(handle));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->texture, native);
    EXPECT_EQ(record->kind, 2u);
    GLCallCounter counter(Api());
    m_Device->UnregisterNativeTexture(handle);
    EXPECT_EQ(counter[glcount::k_glDeleteTextures], 0);
    EXPECT_EQ(m_Device->GetNativeTexturePointer(handle), nullptr);
    EXPECT_EQ(GetTextureIdMap()->Get(handle), 0);
    // The GL texture is still the registrant's to use and delete.
    Api().gl.glBindTexture(GL_TEXTURE_2D, native);
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
    Api().gl.glBindTexture(GL_TEXTURE_2D, 0);
    Api().gl.glDeleteTextures(1, &native);
}

TEST_P(TexturesGLESTest, CubeTextureUploadsEveryFace)
{
    const TextureHandle cube = NewTexture();
    std::vector<uint8_t> faces(6 * 4 * 4);
    for (size_t i = 0; i < faces.size(); ++i)
        faces[i] = uint8_t(i);
    ASSERT_TRUE(m_Device->UploadTextureCube(cube, faces.data(), int32_t(faces.size()), 16, 2, kRGBA32, 1, 0, 0));
    const auto* record = reinterpret_cast<const GLESTextureRecord*>(GetTextureIdMap()->Get(cube));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, 4u);
    // A cube handle never becomes a 2D texture.
    EXPECT_FALSE(m_Device->UploadTexture2D(cube, 2, faces.data(), 16, 2, 2, kRGBA32, 1, 0, 0, 0));
    EXPECT_EQ(glestest::g_Errors, 1);
}

TEST_P(TexturesGLESTest, BadTextureInputIsRefusedWithAnErrorAndNoGLCall)
{
    const TextureHandle texture = NewTexture();
    const uint8_t texels[16] = {};
    GLCallCounter counter(Api());
    struct Upload { int32_t dimension, dataSize, width, height, format, mips; };
    const Upload uploads[] = {
        {2, 16, 2, 2, 9999, 1},   // no such format
        {2, 15, 2, 2, kRGBA32, 1},  // too few bytes for the image
        {2, 16, 2, 2, kRGBA32, 2},  // too few bytes for the mip chain
        {2, 16, 0, 2, kRGBA32, 1},  // empty
        {2, 16, -4, 2, kRGBA32, 1},
        {2, 16, 2, 2, kRGBA32, 0},  // no levels
        {2, 16, 1 << 20, 1, kRGBA32, 1},  // larger than the driver allows
    };
    for (const Upload& u : uploads)
        EXPECT_FALSE(m_Device->UploadTexture2D(texture, u.dimension, texels, u.dataSize, u.width, u.height, u.format,
                                               u.mips, 0, 0, 0));
    EXPECT_FALSE(m_Device->UploadTextureCube(texture, texels, 16, 16, 2, kRGBA32, 1, 0, 0));  // six faces need 96
    m_Device->UploadTextureSubData2D(texture, texels, 16, 0, 0, 0, 2, 2, kRGBA32, 0);  // no storage yet
    const TextureBinding outOfRange{40, 0, texture};
    m_Device->SetTextures(kShaderFragment, 1, &outOfRange);
    m_Device->SetTextures(kShaderFragment, -1, nullptr);
    m_Device->SetTextureParams(texture, 2, 7, 0, 1, false, 0, 0.0f, 0);  // no such filter
    m_Device->SetTextureParams(texture, 9, 0, 0, 1, false, 0, 0.0f, 0);  // dimension ignored silently
    m_Device->RegisterNativeTexture(texture, -5, 2);
    EXPECT_EQ(counter.NonDrawCalls(), 0);
    EXPECT_EQ(glestest::g_Errors, int(std::size(uploads)) + 6);
    EXPECT_EQ(m_Device->GetNativeTexturePointer(texture), nullptr);

    // A refused upload leaves a texture's contents alone.
    ASSERT_TRUE(m_Device->UploadTexture2D(texture, 2, texels, 16, 2, 2, kRGBA32, 1, 0, 0, 0));
    const uint32_t name = m_Device->GetGLTexture(texture);
    EXPECT_FALSE(m_Device->UploadTexture2D(texture, 2, texels, 8, 2, 2, kRGBA32, 1, 0, 0, 0));
    EXPECT_EQ(m_Device->GetGLTexture(texture), name);
    // The image of a 2D upload is two-dimensional whatever dimension is named: the texture stays
    // a 2D texture, bound without GL errors.
    EXPECT_TRUE(m_Device->UploadTexture2D(texture, 3, texels, 16, 2, 2, kRGBA32, 1, 0, 0, 0));
    const TextureBinding bind{0, 0, texture};
    m_Device->SetTextures(kShaderFragment, 1, &bind);
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(TexturesGLESTest, ReadPixelsReturnsWhatWasDrawnOnDefaultAndRenderTextureTargets)
{
    m_Device->BeginFrame();
    m_Device->SetViewport(RectInt{0, 0, 16, 8});
    m_Device->Clear(kGfxClearColor, ColorRGBA(0, 0, 1, 1), 1.0f, 0);
    std::vector<uint8_t> display(16 * 8 * 4, 7);
    ASSERT_TRUE(m_Device->ReadPixels(0, 0, 16, 8, display.data()));
    EXPECT_TRUE(AllPixels(display, 0, 0, 255, 255));

    RenderSurface* target = Target(4, 2);
    m_Device->Clear(kGfxClearColor, ColorRGBA(1, 1, 0, 1), 1.0f, 0);
    m_Device->SetScissorRect(RectInt{0, 0, 2, 2});
    m_Device->Clear(kGfxClearColor, ColorRGBA(0, 1, 0, 1), 1.0f, 0);  // clears ignore the scissor
    std::vector<uint8_t> pixels(4 * 2 * 4, 7);
    ASSERT_TRUE(m_Device->ReadPixels(0, 0, 4, 2, pixels.data()));
    EXPECT_TRUE(AllPixels(pixels, 0, 255, 0, 255));
    EXPECT_EQ(pixels, ReadSurface(target, 4, 2));
    // A part of the target, and bad requests that touch no memory.
    std::vector<uint8_t> part(4, 7);
    ASSERT_TRUE(m_Device->ReadPixels(3, 1, 1, 1, part.data()));
    EXPECT_EQ(part, (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_FALSE(m_Device->ReadPixels(0, 0, 0, 2, part.data()));
    EXPECT_FALSE(m_Device->ReadPixels(0, 0, 1, 1, nullptr));
    m_Device->DisableScissor();
    m_Device->EndFrame();
}

INSTANTIATE_TEST_SUITE_P(API, TexturesGLESTest, ::testing::Values(3, 2));
}
