#include "Tools/ContentBuilder/PrePassLightingShaderContent.h"
#include <utility>
#include <vector>
#include "Tools/ContentBuilder/ShaderContent.h"

namespace
{
// Program types of the binary records (as in ShaderContent.cpp).
enum : uint32_t { kProgramTypeGLES3 = 4, kProgramTypeGLES2 = 5, kProgramTypeMetalVertex = 23, kProgramTypeMetalFragment = 24 };

const char kLightGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out highp vec4 vs_SCREEN;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; vs_SCREEN = gl_Position; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "uniform highp sampler2D _CameraNormalsTexture;\n"
    "uniform highp vec4 _LightDir;\n"
    "uniform mediump vec4 _LightColor;\n"
    "in highp vec4 vs_SCREEN;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main()\n"
    "{\n"
    "    highp vec2 uv = vs_SCREEN.xy / vs_SCREEN.w * 0.5 + 0.5;\n"
    "    highp vec3 n = normalize(texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);\n"
    "    SV_Target0 = vec4(_LightColor.rgb * max(0.0, dot(n, -_LightDir.xyz)), 1.0);\n"
    "}\n"
    "#endif\n";
const char kLightGLES2[] =
    "#version 100\n"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "varying highp vec4 xlv_SCREEN;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_SCREEN = gl_Position; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "uniform highp sampler2D _CameraNormalsTexture;\n"
    "uniform highp vec4 _LightDir;\n"
    "uniform mediump vec4 _LightColor;\n"
    "varying highp vec4 xlv_SCREEN;\n"
    "void main()\n"
    "{\n"
    "    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;\n"
    "    highp vec3 n = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);\n"
    "    gl_FragColor = vec4(_LightColor.rgb * max(0.0, dot(n, -_LightDir.xyz)), 1.0);\n"
    "}\n"
    "#endif\n";
const char kLightMetalVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; float4 screen; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    output.position = constants.glstate_matrix_mvp * input.position;\n"
    "    output.screen = output.position;\n"
    "    return output;\n"
    "}\n";
const char kLightMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float4 screen; };\n"
    "struct VexelFragmentConstants { float4 _LightDir; float4 _LightColor; };\n"
    "fragment float4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& constants [[buffer(0)]],\n"
    "                            texture2d<float> _CameraNormalsTexture [[texture(0)]], sampler normalSampler [[sampler(0)]])\n"
    "{\n"
    "    float2 uv = input.screen.xy / input.screen.w * 0.5 + 0.5;\n"
    "    float3 n = normalize(_CameraNormalsTexture.sample(normalSampler, uv).xyz * 2.0 - 1.0);\n"
    "    return float4(constants._LightColor.rgb * max(0.0, dot(n, -constants._LightDir.xyz)), 1.0);\n"
    "}\n";

std::string PrePassLightingText()
{
    const std::string pass = std::string("      ZWrite Off Cull Off\n") + ShaderProgramBlocks();
    return "Shader \"Hidden/Internal-PrePassLighting\" {\n"
           "  SubShader {\n"
           "    Pass {\n"
           "      Blend DstColor Zero\n" +
           pass +
           "    }\n"
           "    Pass {\n"
           "      Blend One One\n" +
           pass +
           "    }\n"
           "  }\n"
           "  Fallback Off\n"
           "}\n";
}
}

BuiltinShaderContent MakePrePassLightingShader()
{
    // Position (source 0) feeds vertex input 0.
    const std::vector<std::pair<int32_t, int32_t>> channels = {{0, 0}};
    std::vector<uint8_t> blob = MakeSubProgramBlob(
        {MakeBinaryShaderRecord(kProgramTypeGLES3, kLightGLES3, {}, channels), MakeBinaryShaderRecord(kProgramTypeGLES3, ""),
         MakeBinaryShaderRecord(kProgramTypeGLES2, kLightGLES2, {}, channels), MakeBinaryShaderRecord(kProgramTypeGLES2, ""),
         MakeMetalShaderRecord(kProgramTypeMetalVertex, kLightMetalVertex, {{"glstate_matrix_mvp", 0, true, 4, 0}}),
         MakeMetalShaderRecord(kProgramTypeMetalFragment, kLightMetalFragment,
                               {{"_LightDir", 0, false, 4, 0}, {"_LightColor", 16, false, 4, 0}}, {{"_CameraNormalsTexture", 0, 2}})});
    return {"Hidden/Internal-PrePassLighting", PrePassLightingText(), std::move(blob), kPrePassLightingShaderPathID};
}

bool CheckPrePassLightingShaderPrograms(std::string& error)
{
    for (const char* glsl : {kLightGLES3, kLightGLES2})
        if (!CheckGlslWithValidator(glsl, error))
        {
            error = "the pre-pass lighting shader's GLSL fails: " + error;
            return false;
        }
    const std::pair<const char*, bool> metal[] = {{kLightMetalVertex, true}, {kLightMetalFragment, false}};
    for (const auto& program : metal)
        if (!CheckMetalSource(program.first, program.second, error))
        {
            error = "the pre-pass lighting shader's Metal source fails: " + error;
            return false;
        }
    return true;
}
