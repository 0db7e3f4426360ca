#include "Tools/ContentBuilder/EffectShaderContent.h"
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

const char kFullScreenQuadMetalVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; float2 uv [[attribute(4)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; float2 uv; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    output.position = constants.glstate_matrix_mvp * input.position;\n"
    "    output.uv = input.uv;\n"
    "    return output;\n"
    "}\n";

namespace
{
// Program types of the binary records (as in ShaderContent.cpp).
enum : uint32_t { kProgramTypeGLES3 = 4, kProgramTypeGLES2 = 5, kProgramTypeMetalVertex = 23, kProgramTypeMetalFragment = 24 };
// Texture dimension 2D in a Metal record's texture binding.
enum : uint32_t { kBindingTexture = 0, kDimension2D = 2 };

const char kBlitCopyGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "in highp vec2 in_TEXCOORD0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out highp vec2 vs_TEXCOORD0;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; vs_TEXCOORD0 = in_TEXCOORD0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform mediump sampler2D _MainTex;\n"
    "in highp vec2 vs_TEXCOORD0;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main() { SV_Target0 = texture(_MainTex, vs_TEXCOORD0); }\n"
    "#endif\n";
const char kBlitCopyGLES2[] =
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
    "uniform mediump sampler2D _MainTex;\n"
    "varying highp vec2 xlv_TEXCOORD0;\n"
    "void main() { gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0); }\n"
    "#endif\n";

const char kBlitCopyMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float2 uv; };\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], texture2d<half> _MainTex [[texture(0)]],\n"
    "                           sampler _MainTexSampler [[sampler(0)]])\n"
    "{\n"
    "    return _MainTex.sample(_MainTexSampler, input.uv);\n"
    "}\n";

const char kInvertColorsGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "in highp vec2 in_TEXCOORD0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out highp vec2 vs_TEXCOORD0;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; vs_TEXCOORD0 = in_TEXCOORD0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform mediump sampler2D _MainTex;\n"
    "in highp vec2 vs_TEXCOORD0;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main() { mediump vec4 c = texture(_MainTex, vs_TEXCOORD0); SV_Target0 = vec4(1.0 - c.rgb, c.a); }\n"
    "#endif\n";
const char kInvertColorsGLES2[] =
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
    "uniform mediump sampler2D _MainTex;\n"
    "varying highp vec2 xlv_TEXCOORD0;\n"
    "void main() { mediump vec4 c = texture2D(_MainTex, xlv_TEXCOORD0); gl_FragColor = vec4(1.0 - c.rgb, c.a); }\n"
    "#endif\n";
const char kInvertColorsMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float2 uv; };\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], texture2d<half> _MainTex [[texture(0)]],\n"
    "                           sampler _MainTexSampler [[sampler(0)]])\n"
    "{\n"
    "    half4 c = _MainTex.sample(_MainTexSampler, input.uv);\n"
    "    return half4(half3(1.0h) - c.rgb, c.a);\n"
    "}\n";

// A full-screen pass of the shader's name: no depth test or write, no culling.
std::string FullScreenPassText(const char* name)
{
    return "Shader \"" + std::string(name) + "\" {\n"
           "  Properties {\n"
           "    _MainTex (\"Texture\", 2D) = \"white\" {}\n"
           "  }\n"
           "  SubShader {\n"
           "    Pass {\n"
           "      ZTest Always Cull Off ZWrite Off\n" +
           std::string(ShaderProgramBlocks()) +
           "    }\n"
           "  }\n"
           "  Fallback Off\n"
           "}\n";
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    out.insert(out.end(), bytes, bytes + 4);
}

// A Metal fragment record without constants whose texture "name" is bound at texture and sampler
// index 0: the record's trailing binding count (0) becomes one texture binding.
std::vector<uint8_t> MetalFragmentWithTexture(const char* source, const char* name)
{
    std::vector<uint8_t> record = MakeMetalShaderRecord(kProgramTypeMetalFragment, source, {});
    record.resize(record.size() - 4);
    PutU32(record, 1);
    const size_t length = std::strlen(name);
    PutU32(record, uint32_t(length));
    record.insert(record.end(), name, name + length);
    while (record.size() % 4 != 0)
        record.push_back(0);
    PutU32(record, kBindingTexture);
    PutU32(record, 0);                         // texture index
    PutU32(record, (0u << 8) | kDimension2D);  // sampler index 0, dimension
    return record;
}

// Position (source 0) and texture coordinate 0 (source 3) feed the vertex inputs 0 and 4.
const std::vector<std::pair<int32_t, int32_t>> kPositionUVChannels = {{0, 0}, {3, 4}};
const MetalShaderConstant kMvpConstant[] = {{"glstate_matrix_mvp", 0, true, 4, 0}};
}

namespace
{
// A full-screen pass shader of the programs: the quad's vertex program and the fragment program
// reading "_MainTex" per back end.
BuiltinShaderContent MakeFullScreenShader(const char* name, const char* gles3, const char* gles2, const char* metalFragment, int64_t pathID)
{
    const std::vector<MetalShaderConstant> vertexConstants(std::begin(kMvpConstant), std::end(kMvpConstant));
    std::vector<uint8_t> blob = MakeSubProgramBlob(
        {MakeBinaryShaderRecord(kProgramTypeGLES3, gles3, {}, kPositionUVChannels), MakeBinaryShaderRecord(kProgramTypeGLES3, ""),
         MakeBinaryShaderRecord(kProgramTypeGLES2, gles2, {}, kPositionUVChannels), MakeBinaryShaderRecord(kProgramTypeGLES2, ""),
         MakeMetalShaderRecord(kProgramTypeMetalVertex, kFullScreenQuadMetalVertex, vertexConstants),
         MetalFragmentWithTexture(metalFragment, "_MainTex")});
    return {name, FullScreenPassText(name), std::move(blob), pathID};
}
}

BuiltinShaderContent MakeBlitCopyShader()
{
    return MakeFullScreenShader("Hidden/BlitCopy", kBlitCopyGLES3, kBlitCopyGLES2, kBlitCopyMetalFragment, kBlitCopyShaderPathID);
}

BuiltinShaderContent MakeInvertColorsShader()
{
    return MakeFullScreenShader("Hidden/InvertColors", kInvertColorsGLES3, kInvertColorsGLES2, kInvertColorsMetalFragment,
                                kInvertColorsShaderPathID);
}

bool CheckEffectShaders(std::string& error)
{
    for (const char* glsl : {kBlitCopyGLES3, kBlitCopyGLES2, kInvertColorsGLES3, kInvertColorsGLES2})
        if (!CheckGlslWithValidator(glsl, error))
        {
            error = "an effect shader's GLSL fails: " + error;
            return false;
        }
    const std::pair<const char*, bool> metal[] = {
        {kFullScreenQuadMetalVertex, true}, {kBlitCopyMetalFragment, false}, {kInvertColorsMetalFragment, false}};
    for (const auto& program : metal)
        if (!CheckMetalSource(program.first, program.second, error))
        {
            error = "an effect shader's Metal source fails: " + error;
            return false;
        }
    return true;
}
