// A material drawn on Mesa: its shader compiled from shader text, a pass applied through SetPass
// and the builder's quad drawn with DrawBuffers. The fragment is _MainTex (its white default) x
// _Color x _Tint, where only _Tint is undeclared: the material's _Color wins over the global one, _Tint comes from the
// global shader state, and the read-back equals the expected image of the scene's description.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "tests/Graphics/Mesh/MeshTestSupport.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"
#include "tests/GraphicsDevice/GLES/ExpectedImageGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
const char kTintedTextureShader[] =
    "Shader \"Test/TintedTexture\" {\n"
    "  Properties {\n"
    "    _MainTex (\"Texture\", 2D) = \"white\" {}\n"
    "    _Color (\"Colour\", Color) = (1, 1, 1, 1)\n"
    "  }\n"
    "  SubShader {\n"
    "    Pass {\n"
    "      Cull Off ZTest Always\n"
    "      Program \"vp\" { SubProgram \"gles3 \" { \"#version 300 es\n"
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
    "uniform lowp vec4 _Color;\n"
    "uniform lowp vec4 _Tint;\n"
    "in highp vec2 uv;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main() { SV_Target0 = texture(_MainTex, uv) * _Color * _Tint; }\n"
    "#endif\n"
    "\" } }\n"
    "      Program \"fp\" { SubProgram \"gles3 \" { \"\" } }\n"
    "    }\n"
    "  }\n"
    "}\n";

class MaterialDrawGLES : public glestest::BackEndTest
{
};
}

TEST_P(MaterialDrawGLES, SetPassDrawsTheMaterialsValuesOverTheGlobalOnes)
{
    BuiltinShaderResources resources;
    ASSERT_TRUE(resources.WriteAndLoad());
    Shader* shader = resources.FromText(kTintedTextureShader);
    ASSERT_TRUE(shader->IsSupported());

    Vexel::Material* material = Vexel::Material::CreateMaterial(shader, 0);
    resources.DeleteAtEnd(material);
    // _MainTex keeps its declared default, the built-in white texture.
    material->SetColor(PropertyNameToID("_Color"), ColorRGBA(1, 0, 1, 1));
    GlobalShaderState& global = *GetGlobalShaderState();
    global.properties.SetVector(PropertyNameToID("_Color"), Vector4f(0, 1, 1, 1));
    global.properties.SetVector(PropertyNameToID("_Tint"), Vector4f(1, 1, 1, 1));
    global.keywords.Enable(ShaderKeywordMap::Create("VEXEL_DRAW_GLOBAL"));
    material->EnableKeyword("VEXEL_DRAW_MATERIAL");
    const ShaderKeywordSet keywordsBefore = global.keywords;

    Mesh* quad = MakeBuiltinQuadMesh();
    ASSERT_NE(quad, nullptr);
    BeginDrawing();
    Matrix4x4f identity;
    identity.SetIdentity();
    m_Device->SetWorldMatrix(identity);
    m_Device->SetViewMatrix(identity);
    m_Device->SetProjectionMatrix(identity);
    const ChannelAssigns* channels = material->SetPass(0, global, 0);
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(global.keywords, keywordsBefore);

    MeshBuffers buffers;
    ASSERT_TRUE(quad->PrepareDrawBuffers(*m_Device, buffers, (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0)));
    const SubMesh sm = quad->GetSubMesh(0, false);
    DrawRange range;
    range.topology = kPrimitiveTriangles;
    range.firstIndexByte = sm.firstByte;
    range.indexCount = sm.indexCount;
    range.vertexCount = quad->GetVertexCount();
    m_Device->DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration, *channels);
    Api().gl.glFinish();

    // The quad spans -0.5..0.5: pixels 4..11 by 2..5 of the 16 x 8 target, magenta (white x the
    // material's magenta x the global white tint) on the cleared black.
    glestest::ExpectedScene scene{16, 8, {0, 0, 0, 255}, {}};
    scene.rects.push_back({4, 2, 12, 6, {255, 0, 255, 255}});
    std::vector<uint8_t> readBack(16 * 8 * 4);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x)
        {
            const uint32_t rgba = Pixel(x, y);
            const uint8_t bytes[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
            std::memcpy(&readBack[size_t(y * 16 + x) * 4], bytes, 4);
        }
    glestest::ExpectImage("material-tinted-texture", scene, readBack);

    global.properties.Clear(false);
    global.keywords.Clear();
    Object::DeleteObject(quad);
}

INSTANTIATE_TEST_SUITE_P(ES, MaterialDrawGLES, ::testing::Values(3));
