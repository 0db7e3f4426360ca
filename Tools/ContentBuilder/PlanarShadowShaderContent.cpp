#include "Tools/ContentBuilder/PlanarShadowShaderContent.h"
#include <utility>
#include <vector>

namespace
{
// Program types of the binary records, as ShaderContent.cpp writes them.
enum : uint32_t { kGLES3 = 4, kGLES2 = 5, kMetalVertex = 23, kMetalFragment = 24 };

const char kShadowGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp mat4 vexel_MatrixVP;\n"
    "uniform highp mat4 _PlanarShadowMatrix;\n"
    "uniform highp vec4 _PlanarShadowPlane;\n"
    "void main() {\n"
    "  highp vec4 onPlane = _PlanarShadowMatrix * (_Object2World * in_POSITION0);\n"
    "  onPlane.xyz += _PlanarShadowPlane.xyz * (0.02 * onPlane.w);\n"
    "  gl_Position = vexel_MatrixVP * onPlane;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform mediump vec4 _Color;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main() { SV_Target0 = _Color; }\n"
    "#endif\n";
const char kShadowGLES2[] =
    "#version 100\n"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp mat4 vexel_MatrixVP;\n"
    "uniform highp mat4 _PlanarShadowMatrix;\n"
    "uniform highp vec4 _PlanarShadowPlane;\n"
    "void main() {\n"
    "  highp vec4 onPlane = _PlanarShadowMatrix * (_Object2World * _glesVertex);\n"
    "  onPlane.xyz += _PlanarShadowPlane.xyz * (0.02 * onPlane.w);\n"
    "  gl_Position = vexel_MatrixVP * onPlane;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform mediump vec4 _Color;\n"
    "void main() { gl_FragColor = _Color; }\n"
    "#endif\n";
const char kShadowMetalVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; };\n"
    "struct VexelVertexConstants { float4x4 _Object2World; float4x4 vexel_MatrixVP; float4x4 _PlanarShadowMatrix; float4 _PlanarShadowPlane; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    float4 onPlane = constants._PlanarShadowMatrix * (constants._Object2World * input.position);\n"
    "    onPlane.xyz += constants._PlanarShadowPlane.xyz * (0.02 * onPlane.w);\n"
    "    output.position = constants.vexel_MatrixVP * onPlane;\n"
    "    return output;\n"
    "}\n";
const char kShadowMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentConstants { float4 _Color; };\n"
    "fragment half4 xlatMtlMain(constant VexelFragmentConstants& constants [[buffer(0)]]) { return half4(constants._Color); }\n";

// After the opaque surfaces it darkens, before the transparent ones.
std::string ShadowShaderText()
{
    return "Shader \"Game/PlanarShadow\" {\n"
           "  Properties {\n"
           "    _Color (\"Shadow\", Color) = (0.0, 0.0, 0.0, 0.45)\n"
           "  }\n"
           "  SubShader {\n"
           "    Tags { \"Queue\" = \"Transparent-100\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"Transparent\" }\n"
           "    ZWrite Off\n"
           "    ZTest LEqual\n"
           "    Cull Back\n"
           "    Blend SrcAlpha OneMinusSrcAlpha\n"
           "    Pass {\n" +
           std::string(ShaderProgramBlocks()) +
           "    }\n"
           "  }\n"
           "  Fallback Off\n"
           "}\n";
}
}

BuiltinShaderContent MakePlanarShadowShader()
{
    const std::vector<MetalShaderConstant> vertexConstants = {{"_Object2World", 0, true, 4, 0},
                                                              {"vexel_MatrixVP", 64, true, 4, 0},
                                                              {"_PlanarShadowMatrix", 128, true, 4, 0},
                                                              {"_PlanarShadowPlane", 192, false, 4, 0}};
    const std::vector<MetalShaderConstant> fragmentConstants = {{"_Color", 0, false, 4, 0}};
    std::vector<uint8_t> blob = MakeSubProgramBlob({MakeBinaryShaderRecord(kGLES3, kShadowGLES3), MakeBinaryShaderRecord(kGLES3, ""),
                                                    MakeBinaryShaderRecord(kGLES2, kShadowGLES2), MakeBinaryShaderRecord(kGLES2, ""),
                                                    MakeMetalShaderRecord(kMetalVertex, kShadowMetalVertex, vertexConstants),
                                                    MakeMetalShaderRecord(kMetalFragment, kShadowMetalFragment, fragmentConstants)});
    return BuiltinShaderContent{"Game/PlanarShadow", ShadowShaderText(), std::move(blob), kPlanarShadowShaderPathID};
}

bool CheckPlanarShadowPrograms(std::string& error)
{
    if (!CheckMetalSource(kShadowMetalVertex, true, error) || !CheckMetalSource(kShadowMetalFragment, false, error))
    {
        error = "the planar shadow shader's Metal source fails: " + error;
        return false;
    }
    for (const char* glsl : {kShadowGLES3, kShadowGLES2})
        if (!CheckGlslWithValidator(glsl, error))
        {
            error = "the planar shadow shader's GLSL fails: " + error;
            return false;
        }
    return true;
}
