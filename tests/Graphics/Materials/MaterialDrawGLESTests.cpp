// A material drawn on Mesa: its shader loaded as a shader asset (text with its sub-program blob),
// a pass applied through SetPass and the builder's quad drawn with DrawBuffers. The fragment is
// _MainTex x _Color x _Tint, where only _Tint is undeclared: a 2 x 2 texture bound through the
// material, the material's _Color winning over a global one, _Tint from the global shader state;
// the read-back equals the expected image of the scene's description. The thumbnail path draws the
// builder's colour material into an 800 x 600 render texture, reads it back into a Texture2D and
// encodes it to PNG; the decoded PNG equals the scene's description.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Texture/RenderSurfaceMap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "tests/Graphics/Mesh/MeshTestSupport.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"
#include "tests/GraphicsDevice/GLES/ExpectedImageGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
// Program types of the blob's records: OpenGL ES 3 and OpenGL ES 2 GLSL.
enum : uint32_t { kGLES3Program = 4, kGLES2Program = 5 };
enum : int64_t { kTintedShaderPathID = 120 };

const char kTintedTextureText[] =
    "Shader \"Test/TintedTexture\" {\n"
    "  Properties {\n"
    "    _MainTex (\"Texture\", 2D) = \"white\" {}\n"
    "    _Color (\"Colour\", Color) = (1, 1, 1, 1)\n"
    "  }\n"
    "  SubShader {\n"
    "    Pass {\n"
    "      Cull Off ZTest Always\n"
    "      Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } SubProgram \"gles \" { GpuProgramIndex 2 } }\n"
    "      Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } SubProgram \"gles \" { GpuProgramIndex 3 } }\n"
    "    }\n"
    "  }\n"
    "}\n";

const char kTintedTextureGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "in highp vec2 in_TEXCOORD0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out highp vec2 uv;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; uv = in_TEXCOORD0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform lowp sampler2D _MainTex;\n"
    "uniform mediump vec4 _Color;\n"
    "uniform mediump vec4 _Tint;\n"
    "in highp vec2 uv;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main() { SV_Target0 = texture(_MainTex, uv) * _Color * _Tint; }\n"
    "#endif\n";

const char kTintedTextureGLES2[] =
    "#version 100\n"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute highp vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "varying highp vec2 uv;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform lowp sampler2D _MainTex;\n"
    "uniform mediump vec4 _Color;\n"
    "uniform mediump vec4 _Tint;\n"
    "varying highp vec2 uv;\n"
    "void main() { gl_FragColor = texture2D(_MainTex, uv) * _Color * _Tint; }\n"
    "#endif\n";

// The shader object's stream: the text, and the combined program with an empty fragment record per
// OpenGL ES platform, as the content builder stores its shaders.
std::vector<uint8_t> TintedShaderStream()
{
    const std::vector<uint8_t> blob =
        MakeSubProgramBlob({MakeBinaryShaderRecord(kGLES3Program, kTintedTextureGLES3), MakeBinaryShaderRecord(kGLES3Program, ""),
                            MakeBinaryShaderRecord(kGLES2Program, kTintedTextureGLES2), MakeBinaryShaderRecord(kGLES2Program, "")});
    return MakeShaderObjectStream("Test/TintedTexture", kTintedTextureText, uint32_t(blob.size()), CompressShaderBlob(blob), {}, true);
}

// The 2 x 2 texels, bottom row first. Even values, so that the factors of one half below give
// whole bytes.
const uint8_t kTexels[4][4] = {{200, 100, 40, 255}, {40, 200, 100, 255}, {100, 40, 200, 255}, {200, 200, 200, 255}};
// The material's _Color x the global _Tint.
const float kFactor[4] = {0.5f, 0.5f, 1.0f, 1.0f};

// The quad spans -0.5..0.5 of the 16 x 8 target (pixels 4..11 by 2..5), each texel a 4 x 2 block,
// on the cleared black.
glestest::ExpectedScene TintedScene()
{
    glestest::ExpectedScene scene{16, 8, {0, 0, 0, 255}, {}};
    for (int32_t texel = 0; texel < 4; ++texel)
    {
        const int32_t x0 = 4 + (texel % 2) * 4, y0 = 2 + (texel / 2) * 2;
        glestest::PixelRect rect{x0, y0, x0 + 4, y0 + 2, {}};
        for (int32_t c = 0; c < 4; ++c)
            rect.rgba[c] = uint8_t(float(kTexels[texel][c]) * kFactor[c]);
        scene.rects.push_back(rect);
    }
    return scene;
}

class MaterialDrawGLES : public glestest::BackEndTest
{
protected:
    // Draws the builder's quad (-0.5..0.5 in x and y) through pass 0 of the material, with identity
    // matrices.
    void DrawQuadThrough(Vexel::Material& material, Mesh& quad)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        m_Device->SetWorldMatrix(identity);
        m_Device->SetViewMatrix(identity);
        m_Device->SetProjectionMatrix(identity);
        const ChannelAssigns* channels = material.SetPass(0, *GetGlobalShaderState(), 0);
        ASSERT_NE(channels, nullptr);
        MeshBuffers buffers;
        ASSERT_TRUE(quad.PrepareDrawBuffers(*m_Device, buffers, (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0)));
        const SubMesh sm = quad.GetSubMesh(0, false);
        DrawRange range;
        range.topology = kPrimitiveTriangles;
        range.firstIndexByte = sm.firstByte;
        range.indexCount = sm.indexCount;
        range.vertexCount = quad.GetVertexCount();
        m_Device->DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration, *channels);
    }
};
}

TEST_P(MaterialDrawGLES, SetPassDrawsTheMaterialsValuesOverTheGlobalOnes)
{
    BuiltinShaderResources resources;
    ASSERT_TRUE(resources.WriteAndLoad({{kTintedShaderPathID, TintedShaderStream()}}));
    Shader* shader = resources.Load(kTintedShaderPathID);
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(shader->IsSupported());
    ASSERT_NE(shader->GetParsedForm(), Shader::GetDefault()->GetParsedForm());

    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
    resources.DeleteAtEnd(texture);
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0));
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);
    std::memcpy(texture->GetTextureData()->GetData().data(), kTexels, sizeof(kTexels));
    texture->Apply(false, false);

    Vexel::Material* material = Vexel::Material::CreateMaterial(shader, 0);
    resources.DeleteAtEnd(material);
    material->SetTexture(PropertyNameToID("_MainTex"), texture);
    material->SetColor(PropertyNameToID("_Color"), ColorRGBA(1, 0.5f, 1, 1));
    EXPECT_EQ(material->GetTexture(PropertyNameToID("_MainTex")), texture);
    GlobalShaderState& global = *GetGlobalShaderState();
    global.properties.SetVector(PropertyNameToID("_Color"), Vector4f(0, 1, 0, 1));
    global.properties.SetVector(PropertyNameToID("_Tint"), Vector4f(0.5f, 1, 1, 1));
    global.keywords.Enable(ShaderKeywordMap::Create("VEXEL_DRAW_GLOBAL"));
    material->EnableKeyword("VEXEL_DRAW_MATERIAL");
    const ShaderKeywordSet keywordsBefore = global.keywords;

    Mesh* quad = MakeBuiltinQuadMesh();
    ASSERT_NE(quad, nullptr);
    resources.DeleteAtEnd(quad);
    BeginDrawing();
    ASSERT_NO_FATAL_FAILURE(DrawQuadThrough(*material, *quad));
    EXPECT_EQ(global.keywords, keywordsBefore);
    glestest::ExpectImage("material-tinted-texture", TintedScene(), DisplayPixels());
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;

    global.properties.Clear(false);
    global.keywords.Clear();
}

// The game's thumbnail: an 800 x 600 render texture made active and cleared to blue, the builder's
// colour material ("Unlit/Color", loaded from the built-in resources as the player loads it) drawn
// yellow over the quad, the texture read back into a Texture2D and encoded to PNG. The decoded PNG
// is blue with a yellow rectangle over pixels x 200-599, y 150-449, pixel for pixel.
TEST_P(MaterialDrawGLES, ThumbnailOfARenderTextureThroughPNG)
{
    const int32_t width = 800, height = 600;
    BuiltinShaderResources resources;
    ASSERT_TRUE(resources.WriteAndLoad());
    Shader* shader = resources.Load(kUnlitColorShaderPathID);
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(shader->IsSupported());
    Vexel::Material* material = Vexel::Material::CreateMaterial(shader, 0);
    resources.DeleteAtEnd(material);
    material->SetColor(PropertyNameToID("_Color"), ColorRGBA(1, 1, 0, 1));
    Mesh* quad = MakeBuiltinQuadMesh();
    ASSERT_NE(quad, nullptr);
    resources.DeleteAtEnd(quad);

    CreateRenderSurfaceMap();
    auto produce = [&](int32_t classID) {
        Object* object = Object::Produce(classID, 0, kMemBaseObject, kRegisterLocking);
        object->SetDefaultValues();
        resources.DeleteAtEnd(object);
        return object;
    };
    RenderTexture* target = static_cast<RenderTexture*>(produce(kClassID_RenderTexture));
    target->SetWidth(width);
    target->SetHeight(height);
    target->AwakeAfterLoad(4);

    m_Device->BeginFrame();
    ASSERT_TRUE(RenderTexture::SetActive(target));
    ASSERT_TRUE(target->IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), target);
    EXPECT_EQ(m_Device->GetViewport(), (RectInt{0, 0, width, height}));
    m_Device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    ASSERT_NO_FATAL_FAILURE(DrawQuadThrough(*material, *quad));

    Texture2D* thumbnail = static_cast<Texture2D*>(produce(kClassID_Texture2D));
    ASSERT_TRUE(thumbnail->InitTexture(width, height, kTexFormatRGB24, 0));
    thumbnail->ReadPixels(0, 0, 0, width, height, 0, 0, false, false);
    dynamic_array<uint8_t> png(kMemTempAlloc);
    ASSERT_TRUE(thumbnail->EncodeToPNG(png));
    RenderTexture::SetActive(nullptr);
    target->Release();

    Texture2D* decoded = static_cast<Texture2D*>(produce(kClassID_Texture2D));
    ASSERT_TRUE(decoded->LoadImage(png.data(), png.size(), false, false));
    ASSERT_EQ(decoded->GetStoredWidth(), width);
    ASSERT_EQ(decoded->GetStoredHeight(), height);
    std::vector<ColorRGBA32> pixels(size_t(width * height));
    ASSERT_TRUE(decoded->GetPixels32(0, 0, width, height, 0, pixels.data()));
    int32_t wrong = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const bool inside = x >= 200 && x < 600 && y >= 150 && y < 450;
            const ColorRGBA32 expected = inside ? ColorRGBA32(255, 255, 0, 255) : ColorRGBA32(0, 0, 255, 255);
            const ColorRGBA32& p = pixels[size_t(y * width + x)];
            wrong += (p.r != expected.r || p.g != expected.g || p.b != expected.b || p.a != expected.a) ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

INSTANTIATE_TEST_SUITE_P(ES, MaterialDrawGLES, ::testing::Values(3, 2), [](const auto& info) {
    return std::string("ES") + std::to_string(info.param);
});
