#include "Tools/ContentBuilder/GIShaderContent.h"
#include <string>
#include <utility>
#include <vector>
#include "Tools/ContentBuilder/ShaderContent.h"

namespace
{
// Program types of the binary records: OpenGL ES 3 and OpenGL ES 2 GLSL, Metal vertex and fragment.
enum : uint32_t { kProgramTypeGLES3 = 4, kProgramTypeGLES2 = 5, kProgramTypeMetalVertex = 23, kProgramTypeMetalFragment = 24 };
enum : uint32_t { kDimension2D = 2 };

// One GLSL program of either dialect: the attributes it reads ("in_POSITION0", "in_TEXCOORD0",
// "in_TEXCOORD1", named so in the bodies), the varyings and uniforms of each stage and the bodies.
// The bodies write VEXEL_TARGET and read textures with VEXEL_TEXTURE.
struct GlslProgram
{
    std::vector<const char*> attributes;
    const char* varyings;
    const char* vertex;
    const char* fragment;
};

std::string Glsl(bool gles3, const GlslProgram& program)
{
    std::string text = gles3 ? "#version 300 es\n#ifdef VERTEX\n" : "#version 100\n#ifdef VERTEX\n";
    for (const std::string name : program.attributes)
    {
        if (gles3)
            text += "in highp vec4 " + name + ";\n";
        else
        {
            const std::string alias = name == "in_POSITION0" ? "_glesVertex" : name == "in_TEXCOORD0" ? "_glesMultiTexCoord0" : "_glesMultiTexCoord1";
            text += "attribute highp vec4 " + alias + ";\n#define " + name + " " + alias + "\n";
        }
    }
    text += std::string("#define VEXEL_VARYING ") + (gles3 ? "out" : "varying") + "\n" + program.varyings + program.vertex + "#endif\n";
    text += "#ifdef FRAGMENT\nprecision highp float;\n";
    text += gles3 ? "#define VEXEL_VARYING in\n#define VEXEL_TEXTURE texture\n#define VEXEL_TARGET SV_Target0\nlayout(location = 0) out highp vec4 SV_Target0;\n"
                  : "#define VEXEL_VARYING varying\n#define VEXEL_TEXTURE texture2D\n#define VEXEL_TARGET gl_FragColor\n";
    return text + program.varyings + program.fragment + "#endif\n";
}

// "Unlit/ColorEmissive"'s drawing pass.
const GlslProgram kSurfaceGlsl = {{"in_POSITION0"}, "",
                                  "uniform highp mat4 glstate_matrix_mvp;\n"
                                  "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n",
                                  "uniform mediump vec4 _Color;\n"
                                  "uniform highp vec4 _EmissionColor;\n"
                                  "void main() { VEXEL_TARGET = vec4(_Color.rgb + _EmissionColor.rgb, 1.0); }\n"};
// Its META pass: placed at the lightmap coordinates, albedo or emission by the control vectors.
const GlslProgram kMetaGlsl = {{"in_POSITION0", "in_TEXCOORD1"}, "",
                               "uniform highp mat4 glstate_matrix_mvp;\n"
                               "uniform highp vec4 vexel_LightmapST;\n"
                               "uniform highp vec4 vexel_DynamicLightmapST;\n"
                               "uniform highp vec4 vexel_MetaVertexControl;\n"
                               "void main()\n"
                               "{\n"
                               "    highp vec4 st = vexel_MetaVertexControl.x > 0.0 ? vexel_LightmapST : vexel_DynamicLightmapST;\n"
                               "    gl_Position = glstate_matrix_mvp * vec4(in_TEXCOORD1.xy * st.xy + st.zw, 0.0 * in_POSITION0.z, 1.0);\n"
                               "}\n",
                               "uniform mediump vec4 _Color;\n"
                               "uniform highp vec4 _EmissionColor;\n"
                               "uniform highp vec4 vexel_MetaFragmentControl;\n"
                               "uniform highp float vexel_OneOverOutputBoost;\n"
                               "uniform highp float vexel_MaxOutputValue;\n"
                               "void main()\n"
                               "{\n"
                               "    highp vec3 result = vec3(0.0);\n"
                               "    if (vexel_MetaFragmentControl.x > 0.0)\n"
                               "        result = clamp(pow(max(_Color.rgb, vec3(0.0)), vec3(vexel_OneOverOutputBoost)), vec3(0.0), vec3(vexel_MaxOutputValue));\n"
                               "    if (vexel_MetaFragmentControl.y > 0.0)\n"
                               "        result = clamp(_EmissionColor.rgb / 97.0, vec3(0.0), vec3(1.0));\n"
                               "    VEXEL_TARGET = vec4(result, 1.0);\n"
                               "}\n"};
// "Hidden/GIDebug/TextureUV".
const GlslProgram kDebugTextureGlsl = {{"in_POSITION0", "in_TEXCOORD0"}, "VEXEL_VARYING highp vec2 vs_UV;\n",
                                       "uniform highp mat4 glstate_matrix_mvp;\n"
                                       "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; vs_UV = in_TEXCOORD0.xy; }\n",
                                       "uniform highp sampler2D _MainTex;\n"
                                       "uniform highp vec4 _Decode_HDR;\n"
                                       "uniform highp float _ConvertToLinearSpace;\n"
                                       "void main()\n"
                                       "{\n"
                                       "    highp vec4 texel = VEXEL_TEXTURE(_MainTex, vs_UV);\n"
                                       "    highp vec3 value = _Decode_HDR.x > 0.0 ? _Decode_HDR.x * texel.a * texel.rgb : texel.rgb;\n"
                                       "    if (_ConvertToLinearSpace > 0.5)\n"
                                       "        value = pow(max(value, vec3(0.0)), vec3(1.0 / 2.2));\n"
                                       "    VEXEL_TARGET = vec4(value, 1.0);\n"
                                       "}\n"};

const char kSurfaceMetalVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    output.position = constants.glstate_matrix_mvp * input.position;\n"
    "    return output;\n"
    "}\n";
const char kSurfaceMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentConstants { float4 _Color; float4 _EmissionColor; };\n"
    "fragment half4 xlatMtlMain(constant VexelFragmentConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    return half4(float4(constants._Color.rgb + constants._EmissionColor.rgb, 1.0));\n"
    "}\n";
const char kMetaMetalVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; float2 lightmapUV [[attribute(4)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; float4 vexel_LightmapST; float4 vexel_DynamicLightmapST; float4 vexel_MetaVertexControl; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    float4 st = constants.vexel_MetaVertexControl.x > 0.0 ? constants.vexel_LightmapST : constants.vexel_DynamicLightmapST;\n"
    "    output.position = constants.glstate_matrix_mvp * float4(input.lightmapUV * st.xy + st.zw, 0.0 * input.position.z, 1.0);\n"
    "    return output;\n"
    "}\n";
const char kMetaMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentConstants { float4 _Color; float4 _EmissionColor; float4 vexel_MetaFragmentControl; float vexel_OneOverOutputBoost;\n"
    "                                float vexel_MaxOutputValue; };\n"
    "fragment half4 xlatMtlMain(constant VexelFragmentConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    float3 result = float3(0.0);\n"
    "    if (constants.vexel_MetaFragmentControl.x > 0.0)\n"
    "        result = clamp(pow(max(constants._Color.rgb, float3(0.0)), float3(constants.vexel_OneOverOutputBoost)), float3(0.0),\n"
    "                       float3(constants.vexel_MaxOutputValue));\n"
    "    if (constants.vexel_MetaFragmentControl.y > 0.0)\n"
    "        result = clamp(constants._EmissionColor.rgb / 97.0, float3(0.0), float3(1.0));\n"
    "    return half4(float4(result, 1.0));\n"
    "}\n";
const char kDebugTextureMetalVertex[] =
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
const char kDebugTextureMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float2 texcoord; };\n"
    "struct VexelFragmentConstants { float4 _Decode_HDR; float _ConvertToLinearSpace; };\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& constants [[buffer(0)]],\n"
    "                           texture2d<float> _MainTex [[texture(0)]], sampler sampler_MainTex [[sampler(0)]])\n"
    "{\n"
    "    float4 texel = _MainTex.sample(sampler_MainTex, input.texcoord);\n"
    "    float3 value = constants._Decode_HDR.x > 0.0 ? constants._Decode_HDR.x * texel.a * texel.rgb : texel.rgb;\n"
    "    if (constants._ConvertToLinearSpace > 0.5)\n"
    "        value = pow(max(value, float3(0.0)), float3(1.0 / 2.2));\n"
    "    return half4(float4(value, 1.0));\n"
    "}\n";

// A pass's six records (OpenGL ES 3 and 2 with their empty fragment records, then Metal).
struct PassPrograms
{
    const GlslProgram* glsl;
    std::vector<std::pair<int32_t, int32_t>> channels;
    const char* metalVertex;
    std::vector<MetalShaderConstant> vertexConstants;
    const char* metalFragment;
    std::vector<MetalShaderConstant> fragmentConstants;
    std::vector<MetalShaderTexture> textures;
};

// Appends the pass's records and gives its program blocks.
std::string AddPass(const PassPrograms& pass, std::vector<std::vector<uint8_t>>& records)
{
    const int first = int(records.size());
    records.push_back(MakeBinaryShaderRecord(kProgramTypeGLES3, Glsl(true, *pass.glsl), {}, pass.channels));
    records.push_back(MakeBinaryShaderRecord(kProgramTypeGLES3, ""));
    records.push_back(MakeBinaryShaderRecord(kProgramTypeGLES2, Glsl(false, *pass.glsl), {}, pass.channels));
    records.push_back(MakeBinaryShaderRecord(kProgramTypeGLES2, ""));
    records.push_back(MakeMetalShaderRecord(kProgramTypeMetalVertex, pass.metalVertex, pass.vertexConstants));
    records.push_back(MakeMetalShaderRecord(kProgramTypeMetalFragment, pass.metalFragment, pass.fragmentConstants, pass.textures));
    return ShaderProgramBlocksFrom(first);
}

// Position (source 0) feeds vertex input 0, the first texture coordinate (source 3) input 4, the
// second (source 4) input 5.
const std::pair<int32_t, int32_t> kPositionChannel = {0, 0}, kFirstUVChannel = {3, 4}, kSecondUVChannel = {4, 5};
}

BuiltinShaderContent MakeEmissiveColorShader()
{
    std::vector<std::vector<uint8_t>> records;
    const std::string surface = AddPass({&kSurfaceGlsl, {kPositionChannel}, kSurfaceMetalVertex, {{"glstate_matrix_mvp", 0, true, 4, 0}},
                                         kSurfaceMetalFragment, {{"_Color", 0, false, 4, 0}, {"_EmissionColor", 16, false, 4, 0}}, {}},
                                        records);
    const std::string meta = AddPass({&kMetaGlsl,
                                      {kPositionChannel, kSecondUVChannel},
                                      kMetaMetalVertex,
                                      {{"glstate_matrix_mvp", 0, true, 4, 0},
                                       {"vexel_LightmapST", 64, false, 4, 0},
                                       {"vexel_DynamicLightmapST", 80, false, 4, 0},
                                       {"vexel_MetaVertexControl", 96, false, 4, 0}},
                                      kMetaMetalFragment,
                                      {{"_Color", 0, false, 4, 0},
                                       {"_EmissionColor", 16, false, 4, 0},
                                       {"vexel_MetaFragmentControl", 32, false, 4, 0},
                                       {"vexel_OneOverOutputBoost", 48, false, 1, 0},
                                       {"vexel_MaxOutputValue", 52, false, 1, 0}},
                                      {}},
                                     records);
    const std::string text = "Shader \"Unlit/ColorEmissive\" {\n"
                             "  Properties {\n"
                             "    _Color (\"Main Color\", Color) = (1.0, 1.0, 1.0, 1.0)\n"
                             "    _EmissionColor (\"Emission\", Color) = (0.0, 0.0, 0.0, 1.0)\n"
                             "  }\n"
                             "  SubShader {\n"
                             "    Tags { \"Queue\" = \"Geometry\" \"RenderType\" = \"Opaque\" }\n"
                             "    Pass {\n" +
                             surface +
                             "    }\n"
                             "    Pass {\n"
                             "      Name \"META\"\n"
                             "      Tags { \"LightMode\" = \"Meta\" }\n"
                             "      ZTest Always Cull Off ZWrite Off\n" +
                             meta +
                             "    }\n"
                             "  }\n"
                             "  Fallback Off\n"
                             "}\n";
    return {"Unlit/ColorEmissive", text, MakeSubProgramBlob(records), kEmissiveColorShaderPathID};
}

BuiltinShaderContent MakeGIDebugTextureShader()
{
    std::vector<std::vector<uint8_t>> records;
    const std::string pass = AddPass({&kDebugTextureGlsl,
                                      {kPositionChannel, kFirstUVChannel},
                                      kDebugTextureMetalVertex,
                                      {{"glstate_matrix_mvp", 0, true, 4, 0}},
                                      kDebugTextureMetalFragment,
                                      {{"_Decode_HDR", 0, false, 4, 0}, {"_ConvertToLinearSpace", 16, false, 1, 0}},
                                      {{"_MainTex", 0, kDimension2D}}},
                                     records);
    const std::string text = "Shader \"Hidden/GIDebug/TextureUV\" {\n"
                             "  Properties {\n"
                             "    _MainTex (\"Texture\", 2D) = \"white\" {}\n"
                             "    _Decode_HDR (\"Decode\", Color) = (-1.0, 1.0, 0.0, 0.0)\n"
                             "    _ConvertToLinearSpace (\"Convert\", Float) = 0.0\n"
                             "    _StaticUV1 (\"Static UV1\", Float) = 0.0\n"
                             "  }\n"
                             "  SubShader {\n"
                             "    Pass {\n"
                             "      ZTest Always Cull Off ZWrite Off\n" +
                             pass +
                             "    }\n"
                             "  }\n"
                             "  Fallback Off\n"
                             "}\n";
    return {"Hidden/GIDebug/TextureUV", text, MakeSubProgramBlob(records), kGIDebugTextureShaderPathID};
}

bool CheckGIShaderPrograms(std::string& error)
{
    for (const GlslProgram* program : {&kSurfaceGlsl, &kMetaGlsl, &kDebugTextureGlsl})
        for (const bool gles3 : {true, false})
            if (!CheckGlslWithValidator(Glsl(gles3, *program), error))
            {
                error = "a GI shader's GLSL fails: " + error;
                return false;
            }
    const std::pair<const char*, bool> metal[] = {{kSurfaceMetalVertex, true},      {kSurfaceMetalFragment, false},     {kMetaMetalVertex, true},
                                                  {kMetaMetalFragment, false},      {kDebugTextureMetalVertex, true},  {kDebugTextureMetalFragment, false}};
    for (const auto& source : metal)
        if (!CheckMetalSource(source.first, source.second, error))
        {
            error = "a GI shader's Metal source fails: " + error;
            return false;
        }
    return true;
}
