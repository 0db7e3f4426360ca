// Texture uploads on the real driver: CPU decompression of formats the driver lacks, direct
// uploads, conversions, mip chains, cube faces, sub-rectangles, refusals and sparse textures.
#include <vector>
#include "Runtime/GraphicsDevice/GLES/GLESHeaders.h"
#include "Runtime/GraphicsDevice/GLES/TextureUploadGLES.h"
#include "Runtime/GraphicsDevice/TextureDecompression.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
// Counting wrappers over the upload entry points; they remember the last data pointer.
int g_Images = 0, g_SubImages = 0, g_Compressed = 0;
const void* g_LastData = nullptr;
void(GL_APIENTRY* g_RealTexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) = nullptr;
void(GL_APIENTRY* g_RealTexSubImage2D)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*) = nullptr;
void(GL_APIENTRY* g_RealCompressed)(GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void*) = nullptr;
void(GL_APIENTRY* g_RealCompressedSub)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLsizei, const void*) = nullptr;
void GL_APIENTRY CountImage(GLenum t, GLint l, GLint i, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum ty, const void* d)
{
    ++g_Images;
    if (d != nullptr)
        g_LastData = d;
    g_RealTexImage2D(t, l, i, w, h, b, f, ty, d);
}
void GL_APIENTRY CountSubImage(GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum ty, const void* d)
{
    ++g_SubImages;
    g_LastData = d;
    g_RealTexSubImage2D(t, l, x, y, w, h, f, ty, d);
}
void GL_APIENTRY CountCompressed(GLenum t, GLint l, GLenum i, GLsizei w, GLsizei h, GLint b, GLsizei s, const void* d)
{
    ++g_Compressed;
    if (d != nullptr)
        g_LastData = d;
    g_RealCompressed(t, l, i, w, h, b, s, d);
}
void GL_APIENTRY CountCompressedSub(GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLsizei s,
                                    const void* d)
{
    ++g_Compressed;
    g_LastData = d;
    g_RealCompressedSub(t, l, x, y, w, h, f, s, d);
}

class GLESTextureUpload : public glestest::BackEndTest
{
protected:
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        EntryPointsGLES& gl = Api().gl;
        g_RealTexImage2D = gl.glTexImage2D;
        g_RealTexSubImage2D = gl.glTexSubImage2D;
        g_RealCompressed = gl.glCompressedTexImage2D;
        g_RealCompressedSub = gl.glCompressedTexSubImage2D;
        gl.glTexImage2D = &CountImage;
        gl.glTexSubImage2D = &CountSubImage;
        gl.glCompressedTexImage2D = &CountCompressed;
        if (gl.glCompressedTexSubImage2D != nullptr)
            gl.glCompressedTexSubImage2D = &CountCompressedSub;
        ResetCounts();
    }
    void TearDown() override
    {
        if (m_Device != nullptr)
        {
            EntryPointsGLES& gl = Api().gl;
            gl.glTexImage2D = g_RealTexImage2D;
            gl.glTexSubImage2D = g_RealTexSubImage2D;
            gl.glCompressedTexImage2D = g_RealCompressed;
            gl.glCompressedTexSubImage2D = g_RealCompressedSub;
            for (uint32_t& t : m_Textures)
                Api().DeleteTexture(t);
        }
        BackEndTest::TearDown();
    }
    static void ResetCounts() { g_Images = g_SubImages = g_Compressed = 0, g_LastData = nullptr; }
    static int Uploads() { return g_Images + g_SubImages + g_Compressed; }
    uint32_t NewTexture()
    {
        m_Textures.push_back(Api().GenTexture());
        return m_Textures.back();
    }
    // RGBA pixels of a level of a 2D texture (level 0 only on ES 2), read through a framebuffer.
    std::vector<uint8_t> ReadTexture(uint32_t texture, int32_t width, int32_t height, int32_t level = 0,
                                     GLenum target = GL_TEXTURE_2D)
    {
        GLESApi& api = Api();
        std::vector<uint8_t> pixels(size_t(width * height * 4), 0xCD);
        uint32_t fb = api.GenFramebuffer();
        api.BindFramebuffer(0, fb);
        api.BindFramebuffer(1, fb);
        api.gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, texture, level);
        EXPECT_TRUE(api.CheckFramebuffer(fb, true));
        api.gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        api.gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        api.BindFramebuffer(0, 0);
        api.BindFramebuffer(1, 0);
        api.DeleteFramebuffer(fb, 0);
        return pixels;
    }
    static std::vector<uint8_t> Pattern(size_t size, uint32_t seed)
    {
        std::vector<uint8_t> out(size);
        for (uint8_t& b : out)
        {
            seed = seed * 1664525u + 1013904223u;
            b = uint8_t(seed >> 24);
        }
        return out;
    }
    std::vector<uint32_t> m_Textures;
};
}

TEST_P(GLESTextureUpload, CompressedFormatsTheDriverLacksAreDecompressedOnTheCPU)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t formats[] = {kTexFormatDXT1, kTexFormatDXT3, kTexFormatDXT5, kTexFormatPVRTC_RGB2,
                               kTexFormatPVRTC_RGBA2, kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGBA4, kTexFormatETC_RGB4,
                               kTexFormatATC_RGB4, kTexFormatATC_RGBA8, kTexFormatEAC_R, kTexFormatEAC_R_SIGNED,
                               kTexFormatEAC_RG, kTexFormatEAC_RG_SIGNED, kTexFormatETC2_RGB, kTexFormatETC2_RGBA1,
                               kTexFormatETC2_RGBA8,
                               // Mesa decodes ASTC itself: switched off here, it goes through the ASTC kit.
                               kTexFormatASTC_RGB_4x4, kTexFormatASTC_RGB_4x4 + 2, kTexFormatASTC_RGBA_12x12};
    const int32_t w = 16, h = 8;
    for (int32_t format : formats)
    {
        SCOPED_TRACE(format);
        caps.supportsTextureFormat[format] = false;  // as on a GPU without this family
        const std::vector<uint8_t> data = Pattern(size_t(CalculateImageSize(w, h, format)), uint32_t(format));
        std::vector<uint8_t> expected(size_t(w * h * 4));
        ASSERT_TRUE(DecompressTextureForUpload(format, w, h, data.data(), int64_t(data.size()), w, h, expected.data()));
        ResetCounts();
        const uint32_t texture = NewTexture();
        EXPECT_EQ(UploadTextureGLES(Api(), texture, 2, format, data.data(), int64_t(data.size()), w, h, 1, 1, 0),
                  int64_t(w * h * 4));
        EXPECT_EQ(g_Compressed, 0);
        EXPECT_NE(g_LastData, static_cast<const void*>(data.data()));
        EXPECT_EQ(ReadTexture(texture, w, h), expected);
    }
    EXPECT_EQ(glestest::g_Errors, 0);
}

TEST_P(GLESTextureUpload, FormatsTheDriverHasGoStraightThrough)
{
    const std::vector<uint8_t> rgba = Pattern(4 * 4 * 4, 7);
    const uint32_t texture = NewTexture();
    EXPECT_EQ(UploadTextureGLES(Api(), texture, 2, kTexFormatRGBA32, rgba.data(), 64, 4, 4, 1, 1, 0), 64);
    EXPECT_EQ(g_LastData, static_cast<const void*>(rgba.data()));
    EXPECT_EQ(ReadTexture(texture, 4, 4), rgba);

    // A compressed format the driver reports is handed to GL as it is.
    if (GetGraphicsCaps().supportsTextureFormat[kTexFormatDXT1])
    {
        const uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0};
        ResetCounts();
        EXPECT_EQ(UploadTextureGLES(Api(), NewTexture(), 2, kTexFormatDXT1, block, 8, 4, 4, 1, 1, 0), 8);
        EXPECT_EQ(g_Compressed, 1);
        EXPECT_EQ(g_LastData, static_cast<const void*>(block));
    }
    EXPECT_EQ(glestest::g_Errors, 0);
}

TEST_P(GLESTextureUpload, ChannelOrdersGLCannotTakeAreConverted)
{
    // ARGB32 is always converted to RGBA32 before upload.
    const uint8_t argb[2 * 4] = {255, 10, 20, 30, 128, 40, 50, 60};
    const uint32_t texture = NewTexture();
    EXPECT_EQ(UploadTextureGLES(Api(), texture, 2, kTexFormatARGB32, argb, 8, 2, 1, 1, 1, 0), 8);
    EXPECT_NE(g_LastData, static_cast<const void*>(argb));
    EXPECT_EQ(ReadTexture(texture, 2, 1), (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 128}));
    EXPECT_EQ(GetUploadFormat(GetGraphicsCaps(), kTexFormatARGB4444), kTexFormatRGBA4444);
    EXPECT_EQ(GetUploadFormat(GetGraphicsCaps(), kTexFormatBGR24), kTexFormatRGB24);
    EXPECT_EQ(GetUploadFormat(GetGraphicsCaps(), kTexFormatRGBA32), kTexFormatRGBA32);
}

TEST_P(GLESTextureUpload, AlphaOnlyTexturesWithAndWithoutSwizzle)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.gles.hasAlphaFormats = false;
    caps.gles.textureSwizzleMode = 0;
    EXPECT_EQ(GetUploadFormat(caps, kTexFormatAlpha8), kTexFormatRGBA32);
    caps.gles.textureSwizzleMode = 2;
    EXPECT_EQ(GetUploadFormat(caps, kTexFormatAlpha8), kTexFormatAlpha8);
    caps.gles.hasAlphaFormats = true;
    caps.gles.textureSwizzleMode = 0;
    EXPECT_EQ(GetUploadFormat(caps, kTexFormatAlpha8), kTexFormatAlpha8);
}

TEST_P(GLESTextureUpload, MipChainsAndCubeFacesUploadEveryLevelInOrder)
{
    std::vector<uint8_t> chain = Pattern(size_t(CalculateMipChainSize(4, 4, kTexFormatRGBA32, 3)), 3);
    const uint32_t texture = NewTexture();
    EXPECT_EQ(UploadTextureGLES(Api(), texture, 2, kTexFormatRGBA32, chain.data(), int64_t(chain.size()), 4, 4, 1, 3, 0),
              int64_t(chain.size()));
    EXPECT_EQ(g_LastData, static_cast<const void*>(chain.data() + 64 + 16));  // the last level is the 1 x 1
    if (IsES3())
    {
        EXPECT_EQ(ReadTexture(texture, 2, 2, 1), std::vector<uint8_t>(chain.begin() + 64, chain.begin() + 80));
    }

    const int64_t face = CalculateMipChainSize(4, 4, kTexFormatRGBA32, 3);
    std::vector<uint8_t> cube = Pattern(size_t(face * 6), 5);
    ResetCounts();
    const uint32_t cubeTexture = NewTexture();
    EXPECT_EQ(UploadTextureGLES(Api(), cubeTexture, 4, kTexFormatRGBA32, cube.data(), int64_t(cube.size()), 4, 4, 1, 3, 0),
              int64_t(cube.size()));
    const bool immutable = (Api().GetFormats().Row(Api().GetFormats().TextureFormatRow(kTexFormatRGBA32, false)).flags &
                            kGLESFormatImmutable) != 0;
    EXPECT_EQ(immutable ? g_SubImages : g_Images, 18);
    std::vector<uint8_t> lastFace(cube.begin() + face * 5, cube.begin() + face * 5 + 64);
    EXPECT_EQ(ReadTexture(cubeTexture, 4, 4, 0, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z), lastFace);
    EXPECT_EQ(glestest::g_Errors, 0);
}

TEST_P(GLESTextureUpload, SubRectanglesAreSentDirectlyOrConverted)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const uint32_t texture = NewTexture();
    std::vector<uint8_t> base(4 * 4 * 4, 0);
    ASSERT_GT(UploadTextureGLES(Api(), texture, 2, kTexFormatRGBA32, base.data(), 64, 4, 4, 1, 1, 0), 0);

    // A 2 x 2 DXT1 rectangle on a device without DXT: decoded from its one block, then sent.
    caps.supportsTextureFormat[kTexFormatDXT1] = false;
    const uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0};
    ResetCounts();
    EXPECT_TRUE(UploadTextureSubDataGLES(Api(), texture, kTexFormatDXT1, block, 8, 0, 2, 2, 2, 2, 0));
    EXPECT_EQ(g_SubImages, 1);
    std::vector<uint8_t> pixels = ReadTexture(texture, 4, 4);
    auto at = [&](int32_t x, int32_t y) {
        const uint8_t* p = &pixels[size_t((y * 4 + x) * 4)];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(2, 2), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(3, 2), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(at(1, 1), (std::vector<int>{0, 0, 0, 0}));

    // The same format as the texture's: the caller's bytes go to GL.
    const uint8_t rgba[4] = {9, 8, 7, 6};
    ResetCounts();
    EXPECT_TRUE(UploadTextureSubDataGLES(Api(), texture, kTexFormatRGBA32, rgba, 4, 0, 0, 0, 1, 1, 0));
    EXPECT_EQ(g_LastData, static_cast<const void*>(rgba));
    pixels = ReadTexture(texture, 4, 4);
    EXPECT_EQ(at(0, 0), (std::vector<int>{9, 8, 7, 6}));
    EXPECT_EQ(glestest::g_Errors, 0);
}

TEST_P(GLESTextureUpload, TruncatedOrMisSizedDataIsRefusedBeforeAnyGLCall)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.supportsTextureFormat[kTexFormatPVRTC_RGB4] = false;
    std::vector<uint8_t> data(4096, 1);
    struct Refusal
    {
        int32_t dimension, format, width, height, mips;
        int64_t bytes;
    };
    const Refusal refusals[] = {
        {2, kTexFormatRGBA32, 4, 4, 1, 63},          // one byte short
        {2, kTexFormatRGBA32, 4, 4, 3, 64 + 16},     // the 1 x 1 level is missing
        {4, kTexFormatRGBA32, 4, 4, 1, 64 * 6 - 1},  // the last face is short
        {2, kTexFormatDXT5, 8, 8, 1, 63},
        {2, kTexFormatPVRTC_RGB4, 12, 8, 1, 4096},   // decompressed PVRTC must be a power of two
        {2, kTexFormatDXT1Crunched, 4, 4, 1, 4096},  // no decoder for crunched data
        {2, 61, 4, 4, 1, 4096},                      // no such format
        {2, kTexFormatRGBA32, 0, 4, 1, 4096},
        {4, kTexFormatRGBA32, 4, 2, 1, 4096},        // cube faces are square
    };
    for (const Refusal& r : refusals)
    {
        SCOPED_TRACE(r.format);
        glestest::g_Errors = 0;
        ResetCounts();
        const uint32_t texture = NewTexture();
        EXPECT_EQ(UploadTextureGLES(Api(), texture, r.dimension, r.format, data.data(), r.bytes, r.width, r.height, 1,
                                    r.mips, 0),
                  0);
        EXPECT_EQ(Uploads(), 0);
        EXPECT_EQ(glestest::g_Errors, 1);
    }
    glestest::g_Errors = 0;
    ResetCounts();
    EXPECT_FALSE(UploadTextureSubDataGLES(Api(), NewTexture(), kTexFormatRGBA32, data.data(), 15, 0, 0, 0, 2, 2, 0));
    EXPECT_EQ(Uploads(), 0);
    EXPECT_EQ(glestest::g_Errors, 1);
}

TEST_P(GLESTextureUpload, SparseTexturesWhereTheDriverHasThemElseOneByOneTiles)
{
    const uint32_t texture = NewTexture();
    std::vector<uint8_t> tile(size_t(256 * 256 * 4), 3);
    if (GetGraphicsCaps().sparseTextureSupport == 0 || Api().gl.glTexPageCommitment == nullptr)
    {
        const SparseTileSize size = CreateSparseTexture(Api(), 77, texture, 256, 256, kTexFormatRGBA32, 1);
        EXPECT_EQ(size.width, 1);
        EXPECT_EQ(size.height, 1);
        EXPECT_FALSE(IsSparseTexture(77));
        ResetCounts();
        UploadSparseTextureTile(Api(), 77, 0, 0, 0, tile.data(), int64_t(tile.size()));
        EXPECT_EQ(Uploads(), 0);  // not sparse: ignored
        EXPECT_EQ(glestest::g_Errors, 0);
        return;
    }
    // A size that is not a page multiple is refused with a 1 x 1 tile and no record.
    const SparseTileSize refused = CreateSparseTexture(Api(), 78, NewTexture(), 257, 256, kTexFormatRGBA32, 1);
    EXPECT_EQ(refused.width, 1);
    EXPECT_FALSE(IsSparseTexture(78));
    const SparseTileSize size = CreateSparseTexture(Api(), 77, texture, 256, 256, kTexFormatRGBA32, 1);
    ASSERT_TRUE(IsSparseTexture(77));
    ResetCounts();
    UploadSparseTextureTile(Api(), 77, 0, 0, 0, tile.data(), int64_t(tile.size()));
    EXPECT_EQ(g_SubImages, 1);
    EXPECT_GT(size.width, 1);
    DeleteSparseTexture(77);
    EXPECT_FALSE(IsSparseTexture(77));
}

// The driver's own decoding of the compressed formats it has, against the CPU decoders: the two
// must agree to within rounding on pseudo-random blocks (so every ETC2 mode, punch-through and
// alpha encoding turns up). Compressed textures cannot be attachments, so each one is drawn with
// nearest sampling into an RGBA texture and read back.
TEST_P(GLESTextureUpload, CPUDecodersAgreeWithTheDriverOnFormatsItHas)
{
    GLESApi& api = Api();
    const GraphicsCaps& caps = GetGraphicsCaps();
    MakeProgram("attribute vec2 pos; varying vec2 uv;\n"
                "void main() { uv = pos * 0.5 + 0.5; gl_Position = vec4(pos, 0.0, 1.0); }\n",
                "precision highp float; varying vec2 uv; uniform sampler2D t;\n"
                "void main() { gl_FragColor = texture2D(t, uv); }\n");
    const float quad[12] = {-1, -1, 1, -1, -1, 1, -1, 1, 1, -1, 1, 1};
    GLuint buffer = 0;
    api.gl.glGenBuffers(1, &buffer);
    api.gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    api.gl.glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    const int32_t formats[] = {kTexFormatDXT1, kTexFormatDXT3, kTexFormatDXT5, kTexFormatETC_RGB4, kTexFormatEAC_R,
                               kTexFormatEAC_RG, kTexFormatETC2_RGB, kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA8,
                               kTexFormatATC_RGB4, kTexFormatPVRTC_RGBA4};
    const int32_t w = 32, h = 32;
    for (int32_t format : formats)
    {
        if (!caps.supportsTextureFormat[format])
            continue;
        SCOPED_TRACE(format);
        std::vector<uint8_t> data = Pattern(size_t(CalculateImageSize(w, h, format)), uint32_t(format) * 7919u);
        // Differential ETC1 blocks that overflow are not ETC1 (drivers differ on them): individual mode only.
        if (format == kTexFormatETC_RGB4)
            for (size_t b = 3; b < data.size(); b += 8)
                data[b] &= 0xFD;
        std::vector<uint8_t> expected(size_t(w * h * 4));
        ASSERT_TRUE(DecompressTextureForUpload(format, w, h, data.data(), int64_t(data.size()), w, h, expected.data()));
        const uint32_t texture = NewTexture();
        ResetCounts();
        ASSERT_GT(UploadTextureGLES(api, texture, 2, format, data.data(), int64_t(data.size()), w, h, 1, 1, 0), 0);
        EXPECT_EQ(g_Compressed, 1);
        api.BindTextureOnUnit(0, texture, 2);
        api.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        api.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const uint32_t target = NewTexture();
        const std::vector<uint8_t> blank(size_t(w * h * 4), 0);
        ASSERT_GT(UploadTextureGLES(api, target, 2, kTexFormatRGBA32, blank.data(), int64_t(blank.size()), w, h, 1, 1, 0), 0);
        uint32_t fb = api.GenFramebuffer();
        api.BindFramebuffer(0, fb);
        api.gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        api.SetViewport(0, 0, w, h);
        api.Disable(kGLESCapBlend);
        api.SetCullMode(0);
        api.BindTextureOnUnit(0, texture, 2);
        api.gl.glUniform1i(api.gl.glGetUniformLocation(m_Program, "t"), 0);
        api.gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
        api.gl.glEnableVertexAttribArray(0);
        api.gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        api.gl.glDrawArrays(GL_TRIANGLES, 0, 6);
        api.gl.glDisableVertexAttribArray(0);
        api.BindFramebuffer(0, 0);
        api.DeleteFramebuffer(fb, 0);
        const std::vector<uint8_t> drawn = ReadTexture(target, w, h);
        int worst = 0;
        for (size_t i = 0; i < drawn.size(); ++i)
        {
            const int d = drawn[i] > expected[i] ? drawn[i] - expected[i] : expected[i] - drawn[i];
            worst = d > worst ? d : worst;
        }
        EXPECT_LE(worst, 2);
    }
    api.gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    api.gl.glDeleteBuffers(1, &buffer);
    api.ResetContextState();
}

INSTANTIATE_TEST_SUITE_P(API, GLESTextureUpload, ::testing::Values(3, 2));
