#include "Tools/ContentBuilder/KitShaderContent.h"
#include <utility>
#include <vector>

namespace
{
// Program types of the binary records, as ShaderContent.cpp writes them.
enum : uint32_t { kGLES3 = 4, kGLES2 = 5, kMetalVertex = 23, kMetalFragment = 24 };

const char kKitGLES3[] =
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
    "void main() { SV_Target0 = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0; }\n"
    "#endif\n";
const char kKitGLES2[] =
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
    "void main() { gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR; }\n"
    "#endif\n";
const char kKitMetalVertex[] =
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
const char kKitMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { half4 color; float2 texcoord; };\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], texture2d<half> _MainTex [[texture(0)]], sampler sampler_MainTex [[sampler(0)]])\n"
    "{\n"
    "    return _MainTex.sample(sampler_MainTex, input.texcoord) * input.color;\n"
    "}\n";

// Panels draw after the scene, in the order of their renderers; within a panel the mesh's own
// order (depth) decides, so depth is neither tested nor written.
std::string KitPanelShaderText()
{
    return "Shader \"Kit/Panel\" {\n"
           "  Properties {\n"
           "    _MainTex (\"Atlas\", 2D) = \"white\" {}\n"
           "  }\n"
           "  SubShader {\n"
           "    Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"Transparent\" }\n"
           "    Cull Off\n"
           "    ZWrite Off\n"
           "    ZTest Always\n"
           "    Blend SrcAlpha OneMinusSrcAlpha\n"
           "    Pass {\n" +
           std::string(ShaderProgramBlocks()) +
           "    }\n"
           "  }\n"
           "  Fallback Off\n"
           "}\n";
}
}

BuiltinShaderContent MakeKitPanelShader()
{
    // Position, colour and first texture coordinate (sources 0, 2 and 3) feed the vertex inputs
    // 0, 1 and 4.
    const std::vector<std::pair<int32_t, int32_t>> channels = {{0, 0}, {2, 1}, {3, 4}};
    const std::vector<MetalShaderConstant> vertexConstants = {{"glstate_matrix_mvp", 0, true, 4, 0}};
    std::vector<uint8_t> blob = MakeSubProgramBlob({MakeBinaryShaderRecord(kGLES3, kKitGLES3, {}, channels), MakeBinaryShaderRecord(kGLES3, ""),
                                                    MakeBinaryShaderRecord(kGLES2, kKitGLES2, {}, channels), MakeBinaryShaderRecord(kGLES2, ""),
                                                    MakeMetalShaderRecord(kMetalVertex, kKitMetalVertex, vertexConstants),
                                                    MakeMetalShaderRecord(kMetalFragment, kKitMetalFragment, {})});
    return BuiltinShaderContent{"Kit/Panel", KitPanelShaderText(), std::move(blob), kKitPanelShaderPathID};
}

bool CheckKitPanelShaderPrograms(std::string& error)
{
    if (!CheckMetalSource(kKitMetalVertex, true, error) || !CheckMetalSource(kKitMetalFragment, false, error))
    {
        error = "the kit panel shader's Metal source fails: " + error;
        return false;
    }
    for (const char* glsl : {kKitGLES3, kKitGLES2})
        if (!CheckGlslWithValidator(glsl, error))
        {
            error = "the kit panel shader's GLSL fails: " + error;
            return false;
        }
    return true;
}
