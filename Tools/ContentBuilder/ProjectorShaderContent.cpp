#include "Tools/ContentBuilder/ProjectorShaderContent.h"
#include <utility>
#include <vector>

namespace
{
// Program types of the binary records, as ShaderContent.cpp writes them.
enum : uint32_t { kGLES3 = 4, kGLES2 = 5, kMetalVertex = 23, kMetalFragment = 24 };

const char kProjectorGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Projector;\n"
    "out highp vec4 vs_TEXCOORD0;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; vs_TEXCOORD0 = _Projector * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform mediump vec4 _Color;\n"
    "in highp vec4 vs_TEXCOORD0;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main() {\n"
    "  highp vec2 uv = vs_TEXCOORD0.xy / max(vs_TEXCOORD0.w, 0.0001);\n"
    "  bool inside = vs_TEXCOORD0.w > 0.0 && uv.x > 0.0 && uv.x < 1.0 && uv.y > 0.0 && uv.y < 1.0;\n"
    "  SV_Target0 = inside ? _Color : vec4(0.0);\n"
    "}\n"
    "#endif\n";
const char kProjectorGLES2[] =
    "#version 100\n"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Projector;\n"
    "varying highp vec4 xlv_TEXCOORD0;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _Projector * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform mediump vec4 _Color;\n"
    "varying highp vec4 xlv_TEXCOORD0;\n"
    "void main() {\n"
    "  highp vec2 uv = xlv_TEXCOORD0.xy / max(xlv_TEXCOORD0.w, 0.0001);\n"
    "  bool inside = xlv_TEXCOORD0.w > 0.0 && uv.x > 0.0 && uv.x < 1.0 && uv.y > 0.0 && uv.y < 1.0;\n"
    "  gl_FragColor = inside ? _Color : vec4(0.0);\n"
    "}\n"
    "#endif\n";
const char kProjectorMetalVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; float4 projected; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; float4x4 _Projector; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    output.position = constants.glstate_matrix_mvp * input.position;\n"
    "    output.projected = constants._Projector * input.position;\n"
    "    return output;\n"
    "}\n";
const char kProjectorMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float4 projected; };\n"
    "struct VexelFragmentConstants { float4 _Color; };\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    float2 uv = input.projected.xy / max(input.projected.w, 0.0001);\n"
    "    bool inside = input.projected.w > 0.0 && uv.x > 0.0 && uv.x < 1.0 && uv.y > 0.0 && uv.y < 1.0;\n"
    "    return inside ? half4(constants._Color) : half4(0.0);\n"
    "}\n";

// "Projector/Decal": the texture "_DecalTex" (times "_Color") at the projected point, blended by
// its alpha, inside the frustum and only on faces turned towards the projector: the growth of the
// projector's distance across the object (the distance matrix's first row) runs against their
// normal. A decal that a projector looking down throws over a box thus lands on its top alone.
// The sampled point is clamped to the texture and the divide kept off w = 0: where the projected
// point runs off to infinity (near the projector's plane, across the wide ground) the unclamped
// coordinates' derivatives grow without bound, and an anisotropic filter then walks a footprint
// of millions of texels per pixel (seconds per frame on a software rasteriser).
const char kDecalGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "in highp vec3 in_NORMAL0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Projector;\n"
    "uniform highp mat4 _ProjectorDistance;\n"
    "out highp vec4 vs_TEXCOORD0;\n"
    "out highp float vs_FACING;\n"
    "void main() {\n"
    "  gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
    "  vs_TEXCOORD0 = _Projector * in_POSITION0;\n"
    "  highp vec3 growth = vec3(_ProjectorDistance[0][0], _ProjectorDistance[1][0], _ProjectorDistance[2][0]);\n"
    "  vs_FACING = -dot(normalize(growth), normalize(in_NORMAL0));\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform mediump vec4 _Color;\n"
    "uniform lowp sampler2D _DecalTex;\n"
    "in highp vec4 vs_TEXCOORD0;\n"
    "in highp float vs_FACING;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main() {\n"
    "  highp vec2 uv = vs_TEXCOORD0.xy / max(vs_TEXCOORD0.w, 0.0001);\n"
    "  bool inside = vs_TEXCOORD0.w > 0.0 && uv.x > 0.0 && uv.x < 1.0 && uv.y > 0.0 && uv.y < 1.0 && vs_FACING > 0.5;\n"
    "  SV_Target0 = inside ? texture(_DecalTex, clamp(uv, 0.0, 1.0)) * _Color : vec4(0.0);\n"
    "}\n"
    "#endif\n";
const char kDecalGLES2[] =
    "#version 100\n"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute highp vec3 _glesNormal;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Projector;\n"
    "uniform highp mat4 _ProjectorDistance;\n"
    "varying highp vec4 xlv_TEXCOORD0;\n"
    "varying highp float xlv_FACING;\n"
    "void main() {\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "  xlv_TEXCOORD0 = _Projector * _glesVertex;\n"
    "  highp vec3 growth = vec3(_ProjectorDistance[0][0], _ProjectorDistance[1][0], _ProjectorDistance[2][0]);\n"
    "  xlv_FACING = -dot(normalize(growth), normalize(_glesNormal));\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform mediump vec4 _Color;\n"
    "uniform lowp sampler2D _DecalTex;\n"
    "varying highp vec4 xlv_TEXCOORD0;\n"
    "varying highp float xlv_FACING;\n"
    "void main() {\n"
    "  highp vec2 uv = xlv_TEXCOORD0.xy / max(xlv_TEXCOORD0.w, 0.0001);\n"
    "  bool inside = xlv_TEXCOORD0.w > 0.0 && uv.x > 0.0 && uv.x < 1.0 && uv.y > 0.0 && uv.y < 1.0 && xlv_FACING > 0.5;\n"
    "  gl_FragColor = inside ? texture2D(_DecalTex, clamp(uv, 0.0, 1.0)) * _Color : vec4(0.0);\n"
    "}\n"
    "#endif\n";
const char kDecalMetalVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; float3 normal [[attribute(2)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; float4 projected; float facing; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; float4x4 _Projector; float4x4 _ProjectorDistance; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    output.position = constants.glstate_matrix_mvp * input.position;\n"
    "    output.projected = constants._Projector * input.position;\n"
    "    float4x4 d = constants._ProjectorDistance;\n"
    "    output.facing = -dot(normalize(float3(d[0][0], d[1][0], d[2][0])), normalize(input.normal));\n"
    "    return output;\n"
    "}\n";
const char kDecalMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float4 projected; float facing; };\n"
    "struct VexelFragmentConstants { float4 _Color; };\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& constants [[buffer(0)]],\n"
    "                           texture2d<float> _DecalTex [[texture(0)]], sampler decalSampler [[sampler(0)]])\n"
    "{\n"
    "    float2 uv = input.projected.xy / max(input.projected.w, 0.0001);\n"
    "    bool inside = input.projected.w > 0.0 && uv.x > 0.0 && uv.x < 1.0 && uv.y > 0.0 && uv.y < 1.0 && input.facing > 0.5;\n"
    "    return inside ? half4(_DecalTex.sample(decalSampler, clamp(uv, 0.0, 1.0)) * constants._Color) : half4(0.0);\n"
    "}\n";

// Drawn over opaque geometry it has already drawn: the same depths pass.
std::string ProjectorShaderText()
{
    return "Shader \"Projector/AddColor\" {\n"
           "  Properties {\n"
           "    _Color (\"Added Color\", Color) = (0.2, 0.2, 0.2, 1.0)\n"
           "  }\n"
           "  SubShader {\n"
           "    Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"Transparent\" }\n"
           "    ZWrite Off\n"
           "    ZTest LEqual\n"
           "    Blend One One\n"
           "    Pass {\n" +
           std::string(ShaderProgramBlocks()) +
           "    }\n"
           "  }\n"
           "  Fallback Off\n"
           "}\n";
}

// Drawn over the lit surfaces it lands on, blended by the decal's alpha.
std::string DecalShaderText()
{
    return "Shader \"Projector/Decal\" {\n"
           "  Properties {\n"
           "    _Color (\"Tint\", Color) = (1.0, 1.0, 1.0, 1.0)\n"
           "    _DecalTex (\"Decal\", 2D) = \"black\" {}\n"
           "  }\n"
           "  SubShader {\n"
           "    Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"Transparent\" }\n"
           "    ZWrite Off\n"
           "    ZTest LEqual\n"
           "    Blend SrcAlpha OneMinusSrcAlpha\n"
           "    Pass {\n" +
           std::string(ShaderProgramBlocks()) +
           "    }\n"
           "  }\n"
           "  Fallback Off\n"
           "}\n";
}
}

BuiltinShaderContent MakeProjectorAddColorShader()
{
    const std::vector<MetalShaderConstant> vertexConstants = {{"glstate_matrix_mvp", 0, true, 4, 0}, {"_Projector", 64, true, 4, 0}};
    const std::vector<MetalShaderConstant> fragmentConstants = {{"_Color", 0, false, 4, 0}};
    std::vector<uint8_t> blob = MakeSubProgramBlob({MakeBinaryShaderRecord(kGLES3, kProjectorGLES3), MakeBinaryShaderRecord(kGLES3, ""),
                                                    MakeBinaryShaderRecord(kGLES2, kProjectorGLES2), MakeBinaryShaderRecord(kGLES2, ""),
                                                    MakeMetalShaderRecord(kMetalVertex, kProjectorMetalVertex, vertexConstants),
                                                    MakeMetalShaderRecord(kMetalFragment, kProjectorMetalFragment, fragmentConstants)});
    return BuiltinShaderContent{"Projector/AddColor", ProjectorShaderText(), std::move(blob), kProjectorAddColorShaderPathID};
}

BuiltinShaderContent MakeProjectorDecalShader()
{
    const std::vector<MetalShaderConstant> vertexConstants = {
        {"glstate_matrix_mvp", 0, true, 4, 0}, {"_Projector", 64, true, 4, 0}, {"_ProjectorDistance", 128, true, 4, 0}};
    const std::vector<MetalShaderConstant> fragmentConstants = {{"_Color", 0, false, 4, 0}};
    const std::vector<MetalShaderTexture> fragmentTextures = {{"_DecalTex", 0, 2}};
    // Position (source 0) and normal (source 1) feed the vertex inputs 0 and 2.
    const std::vector<std::pair<int32_t, int32_t>> channels = {{0, 0}, {1, 2}};
    std::vector<uint8_t> blob =
        MakeSubProgramBlob({MakeBinaryShaderRecord(kGLES3, kDecalGLES3, {}, channels), MakeBinaryShaderRecord(kGLES3, ""),
                            MakeBinaryShaderRecord(kGLES2, kDecalGLES2, {}, channels), MakeBinaryShaderRecord(kGLES2, ""),
                            MakeMetalShaderRecord(kMetalVertex, kDecalMetalVertex, vertexConstants),
                            MakeMetalShaderRecord(kMetalFragment, kDecalMetalFragment, fragmentConstants, fragmentTextures)});
    return BuiltinShaderContent{"Projector/Decal", DecalShaderText(), std::move(blob), kProjectorDecalShaderPathID};
}

bool CheckProjectorAddColorPrograms(std::string& error)
{
    if (!CheckMetalSource(kProjectorMetalVertex, true, error) || !CheckMetalSource(kProjectorMetalFragment, false, error) ||
        !CheckMetalSource(kDecalMetalVertex, true, error) || !CheckMetalSource(kDecalMetalFragment, false, error))
    {
        error = "the projector shader's Metal source fails: " + error;
        return false;
    }
    for (const char* glsl : {kProjectorGLES3, kProjectorGLES2, kDecalGLES3, kDecalGLES2})
        if (!CheckGlslWithValidator(glsl, error))
        {
            error = "the projector shader's GLSL fails: " + error;
            return false;
        }
    return true;
}
