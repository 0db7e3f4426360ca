#include "Tools/ContentBuilder/CubeShaderContent.h"
#include <utility>
#include "Tools/ContentBuilder/ShaderContent.h"

namespace
{
// Program types of the binary records: OpenGL ES 3 and OpenGL ES 2 GLSL, Metal vertex and fragment.
enum : uint32_t { kProgramTypeGLES3 = 4, kProgramTypeGLES2 = 5, kProgramTypeMetalVertex = 23, kProgramTypeMetalFragment = 24 };

// The vertex stage every cube shader shares: the quad's position through the matrices, the corner's
// cube direction (texture coordinate 0) passed on.
const char kVertexGLES3[] =
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "in highp vec3 in_TEXCOORD0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out highp vec3 vs_DIRECTION;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; vs_DIRECTION = in_TEXCOORD0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "in highp vec3 vs_DIRECTION;\n"
    "layout(location = 0) out highp vec4 SV_Target0;\n"
    "#define VEXEL_SAMPLE_LOD(s, d, l) textureLod(s, d, l)\n";
// OpenGL ES 2 samples a level through the texture-LOD extension where the driver has it; without it
// the level is the sampler's choice (the probes do not make mip chains on such a device).
const char kVertexGLES2[] =
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute highp vec3 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "varying highp vec3 xlv_DIRECTION;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_DIRECTION = _glesMultiTexCoord0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "#ifdef GL_EXT_shader_texture_lod\n"
    "#extension GL_EXT_shader_texture_lod : enable\n"
    "#define VEXEL_SAMPLE_LOD(s, d, l) textureCubeLodEXT(s, d, l)\n"
    "#else\n"
    "#define VEXEL_SAMPLE_LOD(s, d, l) textureCube(s, d)\n"
    "#endif\n"
    "precision mediump float;\n"
    "varying highp vec3 xlv_DIRECTION;\n"
    "#define vs_DIRECTION xlv_DIRECTION\n"
    "#define SV_Target0 gl_FragColor\n";

// Fragment bodies, written once for both GLSL dialects over the macros above.
const char kCopyFragment[] =
    "uniform highp samplerCube _MainTex;\n"
    "uniform highp float _Level;\n"
    "void main() { SV_Target0 = VEXEL_SAMPLE_LOD(_MainTex, vs_DIRECTION, _Level); }\n"
    "#endif\n";
// A 5 x 5 Gaussian over the face plane around the direction, one destination texel (2 * _Texel *
// _Scale in face units) apart, of width _Radius.
const char kBlurFragment[] =
    "uniform highp samplerCube _MainTex;\n"
    "uniform highp float _Level;\n"
    "uniform highp float _Texel;\n"
    "uniform highp float _Scale;\n"
    "uniform highp float _Radius;\n"
    "void main()\n"
    "{\n"
    "    highp vec3 n = normalize(vs_DIRECTION);\n"
    "    highp vec3 up = abs(n.y) < 0.999 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);\n"
    "    highp vec3 t = normalize(cross(up, n));\n"
    "    highp vec3 b = cross(n, t);\n"
    "    highp float spacing = 2.0 * _Texel * _Scale;\n"
    "    highp vec4 sum = vec4(0.0);\n"
    "    highp float total = 0.0;\n"
    "    for (int j = -2; j <= 2; ++j)\n"
    "        for (int k = -2; k <= 2; ++k)\n"
    "        {\n"
    "            highp float w = exp(-float(j * j + k * k) / max(_Radius, 0.001));\n"
    "            sum += w * VEXEL_SAMPLE_LOD(_MainTex, n + (t * float(j) + b * float(k)) * spacing, _Level);\n"
    "            total += w;\n"
    "        }\n"
    "    SV_Target0 = sum / total;\n"
    "}\n"
    "#endif\n";
const char kBlendFragment[] =
    "uniform highp samplerCube _TexA;\n"
    "uniform highp samplerCube _TexB;\n"
    "uniform highp float _Level;\n"
    "uniform highp float _value;\n"
    "void main()\n"
    "{\n"
    "    SV_Target0 = mix(VEXEL_SAMPLE_LOD(_TexA, vs_DIRECTION, _Level), VEXEL_SAMPLE_LOD(_TexB, vs_DIRECTION, _Level), _value);\n"
    "}\n"
    "#endif\n";

std::string GLES3(const char* fragment) { return std::string("#version 300 es\n") + kVertexGLES3 + fragment; }
std::string GLES2(const char* fragment) { return std::string("#version 100\n") + kVertexGLES2 + fragment; }

const char kMetalVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; float3 direction [[attribute(1)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; float3 direction; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    output.position = constants.glstate_matrix_mvp * input.position;\n"
    "    output.direction = input.direction;\n"
    "    return output;\n"
    "}\n";
const char kMetalCopyFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float3 direction; };\n"
    "struct VexelFragmentConstants { float _Level; };\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& constants [[buffer(0)]],\n"
    "                           texturecube<half> _MainTex [[texture(0)]], sampler sampler_MainTex [[sampler(0)]])\n"
    "{\n"
    "    return _MainTex.sample(sampler_MainTex, input.direction, level(constants._Level));\n"
    "}\n";
const char kMetalBlurFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float3 direction; };\n"
    "struct VexelFragmentConstants { float _Level; float _Texel; float _Scale; float _Radius; };\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& constants [[buffer(0)]],\n"
    "                           texturecube<half> _MainTex [[texture(0)]], sampler sampler_MainTex [[sampler(0)]])\n"
    "{\n"
    "    float3 n = normalize(input.direction);\n"
    "    float3 up = abs(n.y) < 0.999 ? float3(0.0, 1.0, 0.0) : float3(1.0, 0.0, 0.0);\n"
    "    float3 t = normalize(cross(up, n));\n"
    "    float3 b = cross(n, t);\n"
    "    float spacing = 2.0 * constants._Texel * constants._Scale;\n"
    "    float4 sum = float4(0.0);\n"
    "    float total = 0.0;\n"
    "    for (int j = -2; j <= 2; ++j)\n"
    "        for (int k = -2; k <= 2; ++k)\n"
    "        {\n"
    "            float w = exp(-float(j * j + k * k) / max(constants._Radius, 0.001));\n"
    "            sum += w * float4(_MainTex.sample(sampler_MainTex, n + (t * float(j) + b * float(k)) * spacing, level(constants._Level)));\n"
    "            total += w;\n"
    "        }\n"
    "    return half4(sum / total);\n"
    "}\n";
const char kMetalBlendFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float3 direction; };\n"
    "struct VexelFragmentConstants { float _Level; float _value; };\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& constants [[buffer(0)]],\n"
    "                           texturecube<half> _TexA [[texture(0)]], sampler sampler_TexA [[sampler(0)]],\n"
    "                           texturecube<half> _TexB [[texture(1)]], sampler sampler_TexB [[sampler(1)]])\n"
    "{\n"
    "    half4 a = _TexA.sample(sampler_TexA, input.direction, level(constants._Level));\n"
    "    half4 b = _TexB.sample(sampler_TexB, input.direction, level(constants._Level));\n"
    "    return mix(a, b, half(constants._value));\n"
    "}\n";

const MetalShaderConstant kMetalVertexConstants[] = {{"glstate_matrix_mvp", 0, true, 4, 0}};

std::string ShaderText(const char* name, const char* properties)
{
    return std::string("Shader \"") + name + "\" {\n  Properties {\n" + properties +
           "  }\n"
           "  SubShader {\n"
           "    Pass {\n"
           "      ZTest Always Cull Off ZWrite Off\n" +
           ShaderProgramBlocks() +
           "    }\n"
           "  }\n"
           "  Fallback Off\n"
           "}\n";
}

BuiltinShaderContent MakeShader(const char* name, const char* properties, const char* fragment, const char* metalFragment,
                                const std::vector<MetalShaderConstant>& fragmentConstants, int64_t pathID)
{
    const std::vector<MetalShaderConstant> vertexConstants(std::begin(kMetalVertexConstants), std::end(kMetalVertexConstants));
    // Position (source 0) and texture coordinate 0 (source 3) feed the vertex inputs 0 and 4.
    const std::vector<std::pair<int32_t, int32_t>> channels = {{0, 0}, {3, 4}};
    std::vector<uint8_t> blob = MakeSubProgramBlob(
        {MakeBinaryShaderRecord(kProgramTypeGLES3, GLES3(fragment), {}, channels), MakeBinaryShaderRecord(kProgramTypeGLES3, ""),
         MakeBinaryShaderRecord(kProgramTypeGLES2, GLES2(fragment), {}, channels), MakeBinaryShaderRecord(kProgramTypeGLES2, ""),
         MakeMetalShaderRecord(kProgramTypeMetalVertex, kMetalVertex, vertexConstants),
         MakeMetalShaderRecord(kProgramTypeMetalFragment, metalFragment, fragmentConstants)});
    return {name, ShaderText(name, properties), std::move(blob), pathID};
}
}

BuiltinShaderContent MakeCubeBlurShader()
{
    return MakeShader("Hidden/CubeBlur",
                      "    _MainTex (\"Source\", Cube) = \"black\" {}\n"
                      "    _Level (\"Level\", Float) = 0\n"
                      "    _Texel (\"Texel\", Float) = 1\n"
                      "    _Scale (\"Scale\", Float) = 1\n"
                      "    _Radius (\"Radius\", Float) = 3\n",
                      kBlurFragment, kMetalBlurFragment,
                      {{"_Level", 0, false, 1, 0}, {"_Texel", 4, false, 1, 0}, {"_Scale", 8, false, 1, 0}, {"_Radius", 12, false, 1, 0}},
                      kCubeBlurShaderPathID);
}

BuiltinShaderContent MakeCubeCopyShader()
{
    return MakeShader("Hidden/CubeCopy",
                      "    _MainTex (\"Source\", Cube) = \"black\" {}\n"
                      "    _Level (\"Level\", Float) = 0\n",
                      kCopyFragment, kMetalCopyFragment, {{"_Level", 0, false, 1, 0}}, kCubeCopyShaderPathID);
}

BuiltinShaderContent MakeCubeBlendShader()
{
    return MakeShader("Hidden/CubeBlend",
                      "    _TexA (\"First\", Cube) = \"black\" {}\n"
                      "    _TexB (\"Second\", Cube) = \"black\" {}\n"
                      "    _Level (\"Level\", Float) = 0\n"
                      "    _value (\"Blend\", Float) = 0\n",
                      kBlendFragment, kMetalBlendFragment, {{"_Level", 0, false, 1, 0}, {"_value", 4, false, 1, 0}},
                      kCubeBlendShaderPathID);
}

bool CheckCubeShaderPrograms(std::string& error)
{
    const std::pair<const char*, bool> metal[] = {
        {kMetalVertex, true}, {kMetalCopyFragment, false}, {kMetalBlurFragment, false}, {kMetalBlendFragment, false}};
    for (const auto& program : metal)
        if (!CheckMetalSource(program.first, program.second, error))
        {
            error = "a cube shader's Metal source fails: " + error;
            return false;
        }
    for (const char* fragment : {kCopyFragment, kBlurFragment, kBlendFragment})
        for (const std::string& glsl : {GLES3(fragment), GLES2(fragment)})
            if (!CheckGlslWithValidator(glsl, error))
            {
                error = "a cube shader's GLSL fails: " + error;
                return false;
            }
    return true;
}
