#include "Tools/ContentBuilder/SpriteShaderContent.h"
#include <utility>
#include <vector>

namespace
{
// Program types of the binary records, as ShaderContent.cpp writes them.
enum : uint32_t { kGLES3 = 4, kGLES2 = 5, kMetalVertex = 23, kMetalFragment = 24 };

const char kSpriteGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "in lowp vec4 in_COLOR0;\n"
    "in highp vec2 in_TEXCOORD0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out lowp vec4 vs_COLOR0;\n"
    "out highp vec2 vs_TEXCOORD0;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; vs_COLOR0 = in_COLOR0; vs_TEXCOORD0 = in_TEXCOORD0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform lowp sampler2D _MainTex;\n"
    "in lowp vec4 vs_COLOR0;\n"
    "in highp vec2 vs_TEXCOORD0;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main() { lowp vec4 c = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0; c.rgb *= c.a; SV_Target0 = c; }\n"
    "#endif\n";
const char kSpriteGLES2[] =
    "#version 100\n"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute lowp vec4 _glesColor;\n"
    "attribute highp vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "varying lowp vec4 xlv_COLOR;\n"
    "varying highp vec2 xlv_TEXCOORD0;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform lowp sampler2D _MainTex;\n"
    "varying lowp vec4 xlv_COLOR;\n"
    "varying highp vec2 xlv_TEXCOORD0;\n"
    "void main() { lowp vec4 c = texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR; c.rgb *= c.a; gl_FragColor = c; }\n"
    "#endif\n";
const char kSpriteMetalVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; half4 color [[attribute(1)]]; float2 texcoord [[attribute(3)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; half4 color; float2 texcoord; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    output.position = constants.glstate_matrix_mvp * input.position;\n"
    "    output.color = input.color;\n"
    "    output.texcoord = input.texcoord;\n"
    "    return output;\n"
    "}\n";
const char kSpriteMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { half4 color; float2 texcoord; };\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], texture2d<half> _MainTex [[texture(0)]], sampler sampler_MainTex [[sampler(0)]])\n"
    "{\n"
    "    half4 c = _MainTex.sample(sampler_MainTex, input.texcoord) * input.color;\n"
    "    c.rgb *= c.a;\n"
    "    return c;\n"
    "}\n";

// The vertex record of each platform carries the combined program; the fragment records are empty
// on OpenGL ES.
std::string SpriteShaderText()
{
    return "Shader \"Sprites/Default\" {\n"
           "  Properties {\n"
           "    _MainTex (\"Sprite Texture\", 2D) = \"white\" {}\n"
           "  }\n"
           "  SubShader {\n"
           "    Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"Transparent\" \"CanUseSpriteAtlas\" = \"True\" }\n"
           "    Cull Off\n"
           "    ZWrite Off\n"
           "    Blend One OneMinusSrcAlpha\n"
           "    Pass {\n" +
           std::string(ShaderProgramBlocks()) +
           "    }\n"
           "  }\n"
           "  Fallback Off\n"
           "}\n";
}
}

BuiltinShaderContent MakeSpritesDefaultShader()
{
    // Position, colour and first texture coordinate (sources 0, 2 and 3) feed the vertex inputs
    // 0, 1 and 4.
    const std::vector<std::pair<int32_t, int32_t>> channels = {{0, 0}, {2, 1}, {3, 4}};
    const std::vector<MetalShaderConstant> vertexConstants = {{"glstate_matrix_mvp", 0, true, 4, 0}};
    std::vector<uint8_t> blob = MakeSubProgramBlob({MakeBinaryShaderRecord(kGLES3, kSpriteGLES3, {}, channels),
                                                    MakeBinaryShaderRecord(kGLES3, ""),
                                                    MakeBinaryShaderRecord(kGLES2, kSpriteGLES2, {}, channels),
                                                    MakeBinaryShaderRecord(kGLES2, ""),
                                                    MakeMetalShaderRecord(kMetalVertex, kSpriteMetalVertex, vertexConstants),
                                                    MakeMetalShaderRecord(kMetalFragment, kSpriteMetalFragment, {})});
    return BuiltinShaderContent{"Sprites/Default", SpriteShaderText(), std::move(blob), kSpritesDefaultShaderPathID};
}

bool CheckSpritesDefaultPrograms(std::string& error)
{
    if (!CheckMetalSource(kSpriteMetalVertex, true, error) || !CheckMetalSource(kSpriteMetalFragment, false, error))
    {
        error = "the sprite shader's Metal source fails: " + error;
        return false;
    }
    for (const char* glsl : {kSpriteGLES3, kSpriteGLES2})
        if (!CheckGlslWithValidator(glsl, error))
        {
            error = "the sprite shader's GLSL fails: " + error;
            return false;
        }
    return true;
}
