#include "Tools/ContentBuilder/SpriteShaderContent.h"
#include <string>
#include <utility>
#include <vector>

namespace
{
// Program types of the binary records, as ShaderContent.cpp writes them.
enum : uint32_t { kGLES3 = 4, kGLES2 = 5, kMetalVertex = 23, kMetalFragment = 24 };

const char* const kVariants[2] = {"", "ETC1_EXTERNAL_ALPHA"};

// The whole program of one variant. With ETC1_EXTERNAL_ALPHA the alpha comes from the red channel
// of "_AlphaTex" (a texture compressed without alpha keeps it there), else from "_MainTex".
std::string SpriteGlsl(bool gles3, const char* keyword)
{
    std::string text = gles3 ? "#version 300 es\n" : "#version 100\n";
    if (*keyword != '\0')
        text += std::string("#define ") + keyword + " 1\n";
    if (gles3)
        text += "#ifdef VERTEX\n"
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
                "#ifdef ETC1_EXTERNAL_ALPHA\n"
                "uniform lowp sampler2D _AlphaTex;\n"
                "#endif\n"
                "in lowp vec4 vs_COLOR0;\n"
                "in highp vec2 vs_TEXCOORD0;\n"
                "layout(location = 0) out mediump vec4 SV_Target0;\n"
                "void main()\n"
                "{\n"
                "    lowp vec4 c = texture(_MainTex, vs_TEXCOORD0);\n"
                "#ifdef ETC1_EXTERNAL_ALPHA\n"
                "    c.a = texture(_AlphaTex, vs_TEXCOORD0).r;\n"
                "#endif\n"
                "    c *= vs_COLOR0;\n"
                "    c.rgb *= c.a;\n"
                "    SV_Target0 = c;\n"
                "}\n"
                "#endif\n";
    else
        text += "#ifdef VERTEX\n"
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
                "#ifdef ETC1_EXTERNAL_ALPHA\n"
                "uniform lowp sampler2D _AlphaTex;\n"
                "#endif\n"
                "varying lowp vec4 xlv_COLOR;\n"
                "varying highp vec2 xlv_TEXCOORD0;\n"
                "void main()\n"
                "{\n"
                "    lowp vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);\n"
                "#ifdef ETC1_EXTERNAL_ALPHA\n"
                "    c.a = texture2D(_AlphaTex, xlv_TEXCOORD0).r;\n"
                "#endif\n"
                "    c *= xlv_COLOR;\n"
                "    c.rgb *= c.a;\n"
                "    gl_FragColor = c;\n"
                "}\n"
                "#endif\n";
    return text;
}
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
std::string SpriteMetalFragment(const char* keyword)
{
    const bool external = *keyword != '\0';
    std::string text = "#include <metal_stdlib>\n"
                       "using namespace metal;\n"
                       "struct VexelFragmentInput { half4 color; float2 texcoord; };\n"
                       "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], texture2d<half> _MainTex [[texture(0)]], sampler sampler_MainTex [[sampler(0)]]";
    text += external ? ",\n                           texture2d<half> _AlphaTex [[texture(1)]], sampler sampler_AlphaTex [[sampler(1)]])\n" : ")\n";
    text += "{\n"
            "    half4 c = _MainTex.sample(sampler_MainTex, input.texcoord);\n";
    if (external)
        text += "    c.a = _AlphaTex.sample(sampler_AlphaTex, input.texcoord).r;\n";
    text += "    c *= input.color;\n"
            "    c.rgb *= c.a;\n"
            "    return c;\n"
            "}\n";
    return text;
}

std::vector<std::string> KeywordsOf(const char* keyword)
{
    return *keyword == '\0' ? std::vector<std::string>() : std::vector<std::string>{keyword};
}

std::string SubProgram(const char* platform, size_t index)
{
    return std::string("      SubProgram \"") + platform + "\" {\n        GpuProgramIndex " + std::to_string(index) + "\n      }\n";
}

std::string SpriteShaderText(const std::string& programs)
{
    return "Shader \"Sprites/Default\" {\n"
           "  Properties {\n"
           "    _MainTex (\"Sprite Texture\", 2D) = \"white\" {}\n"
           "    _AlphaTex (\"External Alpha\", 2D) = \"white\" {}\n"
           "  }\n"
           "  SubShader {\n"
           "    Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"Transparent\" \"CanUseSpriteAtlas\" = \"True\" }\n"
           "    Cull Off\n"
           "    ZWrite Off\n"
           "    Blend One OneMinusSrcAlpha\n"
           "    Pass {\n" +
           programs +
           "    }\n"
           "  }\n"
           "  Fallback Off\n"
           "}\n";
}
}

BuiltinShaderContent MakeSpritesDefaultShader()
{
    // OpenGL ES keeps each variant's combined program in a vertex record, with one empty fragment
    // record; Metal has one vertex record and a fragment record per variant.
    std::vector<std::vector<uint8_t>> records;
    std::string vertex = "    Program \"vp\" {\n", fragment = "    Program \"fp\" {\n";
    // Position, colour and first texture coordinate (sources 0, 2 and 3) feed the vertex inputs
    // 0, 1 and 4.
    const std::vector<std::pair<int32_t, int32_t>> channels = {{0, 0}, {2, 1}, {3, 4}};
    for (const bool gles3 : {true, false})
    {
        const char* platform = gles3 ? "gles3 " : "gles ";
        const uint32_t type = gles3 ? kGLES3 : kGLES2;
        for (const char* keyword : kVariants)
        {
            vertex += SubProgram(platform, records.size());
            records.push_back(MakeBinaryShaderRecord(type, SpriteGlsl(gles3, keyword), KeywordsOf(keyword), channels));
        }
        fragment += SubProgram(platform, records.size());
        records.push_back(MakeBinaryShaderRecord(type, ""));
    }
    vertex += SubProgram("metal ", records.size());
    records.push_back(MakeMetalShaderRecord(kMetalVertex, kSpriteMetalVertex, {{"glstate_matrix_mvp", 0, true, 4, 0}}));
    for (const char* keyword : kVariants)
    {
        fragment += SubProgram("metal ", records.size());
        std::vector<MetalShaderTexture> textures = {{"_MainTex", 0, 2}};
        if (*keyword != '\0')
            textures.push_back({"_AlphaTex", 1, 2});
        records.push_back(MakeMetalShaderRecord(kMetalFragment, SpriteMetalFragment(keyword), {}, textures, KeywordsOf(keyword)));
    }
    return BuiltinShaderContent{"Sprites/Default", SpriteShaderText(vertex + "    }\n" + fragment + "    }\n"), MakeSubProgramBlob(records),
                                kSpritesDefaultShaderPathID};
}

bool CheckSpritesDefaultPrograms(std::string& error)
{
    if (!CheckMetalSource(kSpriteMetalVertex, true, error))
    {
        error = "the sprite shader's Metal source fails: " + error;
        return false;
    }
    for (const char* keyword : kVariants)
    {
        if (!CheckMetalSource(SpriteMetalFragment(keyword), false, error))
        {
            error = "the sprite shader's Metal source fails: " + error;
            return false;
        }
        for (const bool gles3 : {true, false})
            if (!CheckGlslWithValidator(SpriteGlsl(gles3, keyword), error))
            {
                error = "the sprite shader's GLSL fails: " + error;
                return false;
            }
    }
    return true;
}
