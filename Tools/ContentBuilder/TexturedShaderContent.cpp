#include "Tools/ContentBuilder/TexturedShaderContent.h"
#include <utility>
#include <vector>

namespace
{
// Program types of the binary records, as ShaderContent.cpp writes them.
enum : uint32_t { kGLES3 = 4, kGLES2 = 5, kMetalVertex = 23, kMetalFragment = 24 };

const char kTexturedGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "in highp vec2 in_TEXCOORD0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out highp vec2 vs_TEXCOORD0;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; vs_TEXCOORD0 = in_TEXCOORD0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "uniform highp sampler2D _MainTex;\n"
    "uniform highp vec4 _Color;\n"
    "in highp vec2 vs_TEXCOORD0;\n"
    "layout(location = 0) out highp vec4 SV_Target0;\n"
    "void main() { SV_Target0 = texture(_MainTex, vs_TEXCOORD0) * _Color; }\n"
    "#endif\n";
const char kTexturedGLES2[] =
    "#version 100\n"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute highp vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "varying highp vec2 xlv_TEXCOORD0;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform lowp sampler2D _MainTex;\n"
    "uniform mediump vec4 _Color;\n"
    "varying highp vec2 xlv_TEXCOORD0;\n"
    "void main() { gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0) * _Color; }\n"
    "#endif\n";
const char kTexturedMetalVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; float2 texcoord [[attribute(3)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; float2 texcoord; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    output.position = constants.glstate_matrix_mvp * input.position;\n"
    "    output.texcoord = input.texcoord;\n"
    "    return output;\n"
    "}\n";
const char kTexturedMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float2 texcoord; };\n"
    "struct VexelFragmentConstants { float4 _Color; };\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& constants [[buffer(0)]],\n"
    "                           texture2d<half> _MainTex [[texture(0)]], sampler sampler_MainTex [[sampler(0)]])\n"
    "{\n"
    "    return _MainTex.sample(sampler_MainTex, input.texcoord) * half4(constants._Color);\n"
    "}\n";

std::string TexturedShaderText()
{
    return "Shader \"Unlit/Textured\" {\n"
           "  Properties {\n"
           "    _MainTex (\"Base (RGB)\", 2D) = \"white\" {}\n"
           "    _Color (\"Main Color\", Color) = (1.0, 1.0, 1.0, 1.0)\n"
           "  }\n"
           "  SubShader {\n"
           "    Tags { \"Queue\" = \"Geometry\" \"RenderType\" = \"Opaque\" }\n"
           "    Pass {\n" +
           std::string(ShaderProgramBlocks()) +
           "    }\n"
           "  }\n"
           "  Fallback Off\n"
           "}\n";
}
}

BuiltinShaderContent MakeUnlitTexturedShader()
{
    // Position (source 0) and the first texture coordinate (source 3) feed the vertex inputs 0 and 4.
    const std::vector<std::pair<int32_t, int32_t>> channels = {{0, 0}, {3, 4}};
    const std::vector<MetalShaderConstant> vertexConstants = {{"glstate_matrix_mvp", 0, true, 4, 0}};
    const std::vector<MetalShaderConstant> fragmentConstants = {{"_Color", 0, false, 4, 0}};
    std::vector<uint8_t> blob = MakeSubProgramBlob({MakeBinaryShaderRecord(kGLES3, kTexturedGLES3, {}, channels),
                                                    MakeBinaryShaderRecord(kGLES3, ""),
                                                    MakeBinaryShaderRecord(kGLES2, kTexturedGLES2, {}, channels),
                                                    MakeBinaryShaderRecord(kGLES2, ""),
                                                    MakeMetalShaderRecord(kMetalVertex, kTexturedMetalVertex, vertexConstants),
                                                    MakeMetalShaderRecord(kMetalFragment, kTexturedMetalFragment, fragmentConstants,
                                                                          {{"_MainTex", 0, 2}})});
    return BuiltinShaderContent{"Unlit/Textured", TexturedShaderText(), std::move(blob), kUnlitTexturedShaderPathID};
}

bool CheckUnlitTexturedPrograms(std::string& error)
{
    if (!CheckMetalSource(kTexturedMetalVertex, true, error) || !CheckMetalSource(kTexturedMetalFragment, false, error))
    {
        error = "the textured shader's Metal source fails: " + error;
        return false;
    }
    for (const char* glsl : {kTexturedGLES3, kTexturedGLES2})
        if (!CheckGlslWithValidator(glsl, error))
        {
            error = "the textured shader's GLSL fails: " + error;
            return false;
        }
    return true;
}
