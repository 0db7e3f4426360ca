#include "Tools/ContentBuilder/SkyboxShaderContent.h"
#include <string>
#include <utility>
#include <vector>
#include "Tools/ContentBuilder/ShaderContent.h"

namespace
{
// Program types of the binary records: OpenGL ES 3 and OpenGL ES 2 GLSL, Metal vertex and fragment.
enum : uint32_t { kProgramTypeGLES3 = 4, kProgramTypeGLES2 = 5, kProgramTypeMetalVertex = 23, kProgramTypeMetalFragment = 24 };

// The gradient of a unit direction's height, shared by the GLSL dialects.
const char kGradientFragmentBody[] =
    "uniform mediump vec4 _SkyColor;\n"
    "uniform mediump vec4 _HorizonColor;\n"
    "uniform mediump vec4 _GroundColor;\n"
    "void main()\n"
    "{\n"
    "    highp float h = normalize(v_direction).y;\n"
    "    highp vec3 color = h >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, h) : mix(_HorizonColor.rgb, _GroundColor.rgb, -h);\n";

std::string GradientGlsl(bool gles3)
{
    std::string text = gles3 ? "#version 300 es\n" : "#version 100\n";
    text += "#ifdef VERTEX\n";
    text += gles3 ? "in highp vec4 in_POSITION0;\nout highp vec3 v_direction;\n" : "attribute highp vec4 _glesVertex;\nvarying highp vec3 v_direction;\n";
    text += "uniform highp mat4 glstate_matrix_mvp;\n"
            "void main()\n"
            "{\n";
    text += gles3 ? "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n    v_direction = in_POSITION0.xyz;\n"
                  : "    gl_Position = glstate_matrix_mvp * _glesVertex;\n    v_direction = _glesVertex.xyz;\n";
    text += "}\n#endif\n#ifdef FRAGMENT\nprecision highp float;\n";
    text += gles3 ? "in highp vec3 v_direction;\nlayout(location = 0) out highp vec4 SV_Target0;\n" : "varying highp vec3 v_direction;\n";
    text += kGradientFragmentBody;
    text += gles3 ? "    SV_Target0 = vec4(color, 1.0);\n" : "    gl_FragColor = vec4(color, 1.0);\n";
    return text + "}\n#endif\n";
}

const char kGradientMetalVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; float3 direction; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    output.position = constants.glstate_matrix_mvp * input.position;\n"
    "    output.direction = input.position.xyz;\n"
    "    return output;\n"
    "}\n";
const char kGradientMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float3 direction; };\n"
    "struct VexelFragmentConstants { float4 _SkyColor; float4 _HorizonColor; float4 _GroundColor; };\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    float h = normalize(input.direction).y;\n"
    "    float3 color = h >= 0.0 ? mix(constants._HorizonColor.rgb, constants._SkyColor.rgb, h)\n"
    "                            : mix(constants._HorizonColor.rgb, constants._GroundColor.rgb, -h);\n"
    "    return half4(float4(color, 1.0));\n"
    "}\n";

// "Skybox/TintedGradient": the upper half of the sky from "_HorizonColor" at the horizon through
// "_MiddleColor" at a height of 0.15 (the view ray's y) to "_ZenithColor" from 0.5 up, every
// colour times "_SkyTint"; the zenith's colour then leans halfway towards the scene's ambient sky
// colour. Below the horizon the horizon's colour holds, so distant ground fogged to it meets the
// sky unseen.
const char kTintedFragmentBody[] =
    "uniform mediump vec4 _HorizonColor;\n"
    "uniform mediump vec4 _MiddleColor;\n"
    "uniform mediump vec4 _ZenithColor;\n"
    "uniform mediump vec4 _SkyTint;\n"
    "uniform highp vec4 vexel_AmbientSky;\n"
    "void main()\n"
    "{\n"
    "    highp float h = normalize(v_direction).y;\n"
    "    highp vec3 horizon = _HorizonColor.rgb * _SkyTint.rgb;\n"
    "    highp vec3 middle = _MiddleColor.rgb * _SkyTint.rgb;\n"
    "    highp vec3 zenith = mix(_ZenithColor.rgb * _SkyTint.rgb, vexel_AmbientSky.rgb, 0.5);\n"
    "    highp vec3 color = h <= 0.0 ? horizon : (h < 0.15 ? mix(horizon, middle, h / 0.15) : mix(middle, zenith, min((h - 0.15) / 0.35, 1.0)));\n";

std::string TintedGlsl(bool gles3)
{
    // The vertex stage is the plain gradient's.
    std::string text = GradientGlsl(gles3);
    const size_t body = text.find(kGradientFragmentBody);
    return text.replace(body, sizeof(kGradientFragmentBody) - 1, kTintedFragmentBody);
}

const char kTintedMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float3 direction; };\n"
    "struct VexelFragmentConstants { float4 _HorizonColor; float4 _MiddleColor; float4 _ZenithColor; float4 _SkyTint; float4 vexel_AmbientSky; };\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    float h = normalize(input.direction).y;\n"
    "    float3 horizon = constants._HorizonColor.rgb * constants._SkyTint.rgb;\n"
    "    float3 middle = constants._MiddleColor.rgb * constants._SkyTint.rgb;\n"
    "    float3 zenith = mix(constants._ZenithColor.rgb * constants._SkyTint.rgb, constants.vexel_AmbientSky.rgb, 0.5);\n"
    "    float3 color = h <= 0.0 ? horizon : (h < 0.15 ? mix(horizon, middle, h / 0.15) : mix(middle, zenith, min((h - 0.15) / 0.35, 1.0)));\n"
    "    return half4(float4(color, 1.0));\n"
    "}\n";
}

BuiltinShaderContent MakeGradientSkyboxShader()
{
    const std::string text = std::string("Shader \"Skybox/Gradient\" {\n"
                                         "  Properties {\n"
                                         "    _SkyColor (\"Sky\", Color) = (0.2, 0.4, 0.8, 1.0)\n"
                                         "    _HorizonColor (\"Horizon\", Color) = (0.8, 0.85, 0.9, 1.0)\n"
                                         "    _GroundColor (\"Ground\", Color) = (0.3, 0.3, 0.3, 1.0)\n"
                                         "  }\n"
                                         "  SubShader {\n"
                                         "    Tags { \"Queue\" = \"Background\" \"RenderType\" = \"Background\" }\n"
                                         "    Cull Off ZWrite Off\n"
                                         "    Pass {\n") +
                             ShaderProgramBlocks() +
                             "    }\n"
                             "  }\n"
                             "  Fallback Off\n"
                             "}\n";
    const std::vector<MetalShaderConstant> vertexConstants = {{"glstate_matrix_mvp", 0, true, 4, 0}};
    const std::vector<MetalShaderConstant> fragmentConstants = {
        {"_SkyColor", 0, false, 4, 0}, {"_HorizonColor", 16, false, 4, 0}, {"_GroundColor", 32, false, 4, 0}};
    // Position (source 0) feeds vertex input 0.
    const std::vector<std::pair<int32_t, int32_t>> channels = {{0, 0}};
    const std::vector<uint8_t> blob = MakeSubProgramBlob({MakeBinaryShaderRecord(kProgramTypeGLES3, GradientGlsl(true), {}, channels),
                                                          MakeBinaryShaderRecord(kProgramTypeGLES3, ""),
                                                          MakeBinaryShaderRecord(kProgramTypeGLES2, GradientGlsl(false), {}, channels),
                                                          MakeBinaryShaderRecord(kProgramTypeGLES2, ""),
                                                          MakeMetalShaderRecord(kProgramTypeMetalVertex, kGradientMetalVertex, vertexConstants),
                                                          MakeMetalShaderRecord(kProgramTypeMetalFragment, kGradientMetalFragment, fragmentConstants)});
    return {"Skybox/Gradient", text, blob, kGradientSkyboxShaderPathID};
}

bool CheckSkyboxShaderPrograms(std::string& error)
{
    for (bool gles3 : {true, false})
        if (!CheckGlslWithValidator(GradientGlsl(gles3), error))
        {
            error = "the gradient sky's GLSL fails: " + error;
            return false;
        }
    for (bool gles3 : {true, false})
        if (!CheckGlslWithValidator(TintedGlsl(gles3), error))
        {
            error = "the tinted gradient sky's GLSL fails: " + error;
            return false;
        }
    if (!CheckMetalSource(kGradientMetalVertex, true, error) || !CheckMetalSource(kGradientMetalFragment, false, error) ||
        !CheckMetalSource(kTintedMetalFragment, false, error))
    {
        error = "a gradient sky's Metal source fails: " + error;
        return false;
    }
    return true;
}

BuiltinShaderContent MakeTintedGradientSkyboxShader()
{
    const std::string text = std::string("Shader \"Skybox/TintedGradient\" {\n"
                                         "  Properties {\n"
                                         "    _HorizonColor (\"Horizon\", Color) = (1.0, 1.0, 1.0, 1.0)\n"
                                         "    _MiddleColor (\"Middle\", Color) = (0.85, 0.9, 0.95, 1.0)\n"
                                         "    _ZenithColor (\"Zenith\", Color) = (0.55, 0.65, 0.85, 1.0)\n"
                                         "    _SkyTint (\"Tint\", Color) = (1.0, 1.0, 1.0, 1.0)\n"
                                         "  }\n"
                                         "  SubShader {\n"
                                         "    Tags { \"Queue\" = \"Background\" \"RenderType\" = \"Background\" }\n"
                                         "    Cull Off ZWrite Off\n"
                                         "    Pass {\n") +
                             ShaderProgramBlocks() +
                             "    }\n"
                             "  }\n"
                             "  Fallback Off\n"
                             "}\n";
    const std::vector<MetalShaderConstant> vertexConstants = {{"glstate_matrix_mvp", 0, true, 4, 0}};
    const std::vector<MetalShaderConstant> fragmentConstants = {{"_HorizonColor", 0, false, 4, 0},
                                                                {"_MiddleColor", 16, false, 4, 0},
                                                                {"_ZenithColor", 32, false, 4, 0},
                                                                {"_SkyTint", 48, false, 4, 0},
                                                                {"vexel_AmbientSky", 64, false, 4, 0}};
    const std::vector<std::pair<int32_t, int32_t>> channels = {{0, 0}};
    const std::vector<uint8_t> blob = MakeSubProgramBlob({MakeBinaryShaderRecord(kProgramTypeGLES3, TintedGlsl(true), {}, channels),
                                                          MakeBinaryShaderRecord(kProgramTypeGLES3, ""),
                                                          MakeBinaryShaderRecord(kProgramTypeGLES2, TintedGlsl(false), {}, channels),
                                                          MakeBinaryShaderRecord(kProgramTypeGLES2, ""),
                                                          MakeMetalShaderRecord(kProgramTypeMetalVertex, kGradientMetalVertex, vertexConstants),
                                                          MakeMetalShaderRecord(kProgramTypeMetalFragment, kTintedMetalFragment, fragmentConstants)});
    return {"Skybox/TintedGradient", text, blob, kTintedGradientSkyboxShaderPathID};
}
