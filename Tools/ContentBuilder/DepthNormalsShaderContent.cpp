#include "Tools/ContentBuilder/DepthNormalsShaderContent.h"
#include "Tools/ContentBuilder/EffectShaderContent.h"
#include <utility>
#include "Tools/ContentBuilder/ShaderContent.h"

namespace
{
// Program types of the binary records: OpenGL ES 3 and OpenGL ES 2 GLSL, Metal vertex and fragment.
enum : uint32_t { kProgramTypeGLES3 = 4, kProgramTypeGLES2 = 5, kProgramTypeMetalVertex = 23, kProgramTypeMetalFragment = 24 };

// The encoding both shaders write, for both GLSL dialects: normal (view space, facing the camera
// along +z) projected stereographically into [0, 1]^2, depth in [0, 1] split into two bytes.
const char kEncodeGLSL[] =
    "highp vec4 EncodeDepthNormal(highp float depth, highp vec3 n)\n"
    "{\n"
    "    highp vec2 projected = n.xy / (1.0 + max(n.z, -0.999)) * 0.5 + 0.5;\n"
    "    highp vec2 split = vec2(1.0, 255.0) * clamp(depth, 0.0, 1.0);\n"
    "    split.y = fract(split.y);\n"
    "    split.x -= split.y / 255.0;\n"
    "    return vec4(projected, split);\n"
    "}\n";

// "Hidden/Camera-DepthNormalTexture": the object's normal turned by the inverse-transposed
// model-view matrix, its depth over the far plane (1 / far in _ProjectionParams.w).
const char kCameraGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "in highp vec3 in_NORMAL0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 glstate_matrix_modelview0;\n"
    "uniform highp mat4 glstate_matrix_invtrans_modelview0;\n"
    "uniform highp vec4 _ProjectionParams;\n"
    "out highp vec4 vs_DEPTHNORMAL;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
    "    vs_DEPTHNORMAL.xyz = mat3(glstate_matrix_invtrans_modelview0) * in_NORMAL0;\n"
    "    vs_DEPTHNORMAL.w = -(glstate_matrix_modelview0 * in_POSITION0).z * _ProjectionParams.w;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "in highp vec4 vs_DEPTHNORMAL;\n"
    "layout(location = 0) out highp vec4 SV_Target0;\n"
    "#include_encode\n"
    "void main() { SV_Target0 = EncodeDepthNormal(vs_DEPTHNORMAL.w, normalize(vs_DEPTHNORMAL.xyz)); }\n"
    "#endif\n";
const char kCameraGLES2[] =
    "#version 100\n"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute highp vec3 _glesNormal;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 glstate_matrix_modelview0;\n"
    "uniform highp mat4 glstate_matrix_invtrans_modelview0;\n"
    "uniform highp vec4 _ProjectionParams;\n"
    "varying highp vec4 xlv_DEPTHNORMAL;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "    xlv_DEPTHNORMAL.xyz = mat3(glstate_matrix_invtrans_modelview0[0].xyz, glstate_matrix_invtrans_modelview0[1].xyz,\n"
    "                               glstate_matrix_invtrans_modelview0[2].xyz) * _glesNormal;\n"
    "    xlv_DEPTHNORMAL.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "varying highp vec4 xlv_DEPTHNORMAL;\n"
    "#include_encode\n"
    "void main() { gl_FragColor = EncodeDepthNormal(xlv_DEPTHNORMAL.w, normalize(xlv_DEPTHNORMAL.xyz)); }\n"
    "#endif\n";

// "Hidden/Internal-CombineDepthNormals": the depth buffer's value made linear over the far plane
// (_ZBufferParams), the G-buffer's world normal (stored as n * 0.5 + 0.5) turned into view space by
// _WorldToCamera (whose z looks into the view: flipped to face the camera). Not vexel_MatrixV: the
// full-screen quad's own view matrix replaces that one.
const char kCombineGLES3[] =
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
    "uniform highp sampler2D _CameraDepthTexture;\n"
    "uniform highp sampler2D _CameraGBufferTexture2;\n"
    "uniform highp vec4 _ZBufferParams;\n"
    "uniform highp mat4 _WorldToCamera;\n"
    "in highp vec2 vs_TEXCOORD0;\n"
    "layout(location = 0) out highp vec4 SV_Target0;\n"
    "#include_encode\n"
    "void main()\n"
    "{\n"
    "    highp float z = texture(_CameraDepthTexture, vs_TEXCOORD0).r;\n"
    "    highp float depth = 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);\n"
    "    highp vec3 world = texture(_CameraGBufferTexture2, vs_TEXCOORD0).xyz * 2.0 - 1.0;\n"
    "    highp vec3 n = mat3(_WorldToCamera) * world;\n"
    "    SV_Target0 = EncodeDepthNormal(depth, normalize(vec3(n.xy, -n.z)));\n"
    "}\n"
    "#endif\n";
const char kCombineGLES2[] =
    "#version 100\n"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute highp vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "varying highp vec2 xlv_TEXCOORD0;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "uniform highp sampler2D _CameraDepthTexture;\n"
    "uniform highp sampler2D _CameraGBufferTexture2;\n"
    "uniform highp vec4 _ZBufferParams;\n"
    "uniform highp mat4 _WorldToCamera;\n"
    "varying highp vec2 xlv_TEXCOORD0;\n"
    "#include_encode\n"
    "void main()\n"
    "{\n"
    "    highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;\n"
    "    highp float depth = 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);\n"
    "    highp vec3 world = texture2D(_CameraGBufferTexture2, xlv_TEXCOORD0).xyz * 2.0 - 1.0;\n"
    "    highp vec3 n = mat3(_WorldToCamera[0].xyz, _WorldToCamera[1].xyz, _WorldToCamera[2].xyz) * world;\n"
    "    gl_FragColor = EncodeDepthNormal(depth, normalize(vec3(n.xy, -n.z)));\n"
    "}\n"
    "#endif\n";

// Metal: the same programs, constants in buffer 0 of each stage.
const char kMetalEncode[] =
    "static float4 EncodeDepthNormal(float depth, float3 n)\n"
    "{\n"
    "    float2 projected = n.xy / (1.0 + max(n.z, -0.999)) * 0.5 + 0.5;\n"
    "    float2 split = float2(1.0, 255.0) * saturate(depth);\n"
    "    split.y = fract(split.y);\n"
    "    split.x -= split.y / 255.0;\n"
    "    return float4(projected, split);\n"
    "}\n";
const char kMetalCameraVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; float3 normal [[attribute(2)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; float4 depthNormal; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; float4x4 glstate_matrix_modelview0;\n"
    "                              float4x4 glstate_matrix_invtrans_modelview0; float4 _ProjectionParams; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    output.position = constants.glstate_matrix_mvp * input.position;\n"
    "    float4x4 m = constants.glstate_matrix_invtrans_modelview0;\n"
    "    output.depthNormal.xyz = float3x3(m[0].xyz, m[1].xyz, m[2].xyz) * input.normal;\n"
    "    output.depthNormal.w = -(constants.glstate_matrix_modelview0 * input.position).z * constants._ProjectionParams.w;\n"
    "    return output;\n"
    "}\n";
const char kMetalCameraFragmentBody[] =
    "struct VexelFragmentInput { float4 depthNormal; };\n"
    "fragment float4 xlatMtlMain(VexelFragmentInput input [[stage_in]])\n"
    "{\n"
    "    return EncodeDepthNormal(input.depthNormal.w, normalize(input.depthNormal.xyz));\n"
    "}\n";
const char kMetalCombineFragmentBody[] =
    "struct VexelFragmentInput { float2 uv; };\n"
    "struct VexelFragmentConstants { float4 _ZBufferParams; float4x4 _WorldToCamera; };\n"
    "fragment float4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& constants [[buffer(0)]],\n"
    "                            texture2d<float> _CameraDepthTexture [[texture(0)]], sampler depthSampler [[sampler(0)]],\n"
    "                            texture2d<float> _CameraGBufferTexture2 [[texture(1)]], sampler normalSampler [[sampler(1)]])\n"
    "{\n"
    "    float z = _CameraDepthTexture.sample(depthSampler, input.uv).r;\n"
    "    float depth = 1.0 / (constants._ZBufferParams.x * z + constants._ZBufferParams.y);\n"
    "    float3 world = _CameraGBufferTexture2.sample(normalSampler, input.uv).xyz * 2.0 - 1.0;\n"
    "    float4x4 v = constants._WorldToCamera;\n"
    "    float3 n = float3x3(v[0].xyz, v[1].xyz, v[2].xyz) * world;\n"
    "    return EncodeDepthNormal(depth, normalize(float3(n.xy, -n.z)));\n"
    "}\n";

// The programs with the shared encoding put in at their "#include_encode" line.
std::string WithEncoding(const char* glsl)
{
    std::string text(glsl);
    const std::string marker = "#include_encode\n";
    const size_t at = text.find(marker);
    return at == std::string::npos ? text : text.replace(at, marker.size(), kEncodeGLSL);
}
std::string MetalFragment(const char* body)
{
    return std::string("#include <metal_stdlib>\nusing namespace metal;\n") + kMetalEncode + body;
}

const MetalShaderConstant kMvpConstant = {"glstate_matrix_mvp", 0, true, 4, 0};

BuiltinShaderContent MakeShader(const char* name, const std::string& subShaders, const char* gles3, const char* gles2,
                                const char* metalVertex, const std::vector<MetalShaderConstant>& vertexConstants,
                                const char* metalFragmentBody, const std::vector<MetalShaderConstant>& fragmentConstants,
                                const std::vector<MetalShaderTexture>& fragmentTextures,
                                const std::vector<std::pair<int32_t, int32_t>>& channels, int64_t pathID)
{
    std::vector<uint8_t> blob = MakeSubProgramBlob(
        {MakeBinaryShaderRecord(kProgramTypeGLES3, WithEncoding(gles3), {}, channels), MakeBinaryShaderRecord(kProgramTypeGLES3, ""),
         MakeBinaryShaderRecord(kProgramTypeGLES2, WithEncoding(gles2), {}, channels), MakeBinaryShaderRecord(kProgramTypeGLES2, ""),
         MakeMetalShaderRecord(kProgramTypeMetalVertex, metalVertex, vertexConstants),
         MakeMetalShaderRecord(kProgramTypeMetalFragment, MetalFragment(metalFragmentBody), fragmentConstants, fragmentTextures)});
    const std::string text = std::string("Shader \"") + name + "\" {\n" + subShaders + "  Fallback Off\n}\n";
    return {name, text, std::move(blob), pathID};
}
}

BuiltinShaderContent MakeCameraDepthNormalsShader()
{
    const std::string subShaders = std::string("  SubShader {\n"
                                               "    Tags { \"RenderType\" = \"Opaque\" }\n"
                                               "    Pass {\n") +
                                   ShaderProgramBlocks() +
                                   "    }\n"
                                   "  }\n";
    // Position (source 0) and normal (source 1) feed the vertex inputs 0 and 2.
    return MakeShader("Hidden/Camera-DepthNormalTexture", subShaders, kCameraGLES3, kCameraGLES2, kMetalCameraVertex,
                      {kMvpConstant,
                       {"glstate_matrix_modelview0", 64, true, 4, 0},
                       {"glstate_matrix_invtrans_modelview0", 128, true, 4, 0},
                       {"_ProjectionParams", 192, false, 4, 0}},
                      kMetalCameraFragmentBody, {}, {}, {{0, 0}, {1, 2}}, kCameraDepthNormalsShaderPathID);
}

BuiltinShaderContent MakeCombineDepthNormalsShader()
{
    const std::string subShaders = std::string("  SubShader {\n"
                                               "    Pass {\n"
                                               "      ZTest Always Cull Off ZWrite Off\n") +
                                   ShaderProgramBlocks() +
                                   "    }\n"
                                   "  }\n";
    // Position (source 0) and texture coordinate 0 (source 3) feed the vertex inputs 0 and 4.
    return MakeShader("Hidden/Internal-CombineDepthNormals", subShaders, kCombineGLES3, kCombineGLES2, kFullScreenQuadMetalVertex, {kMvpConstant},
                      kMetalCombineFragmentBody, {{"_ZBufferParams", 0, false, 4, 0}, {"_WorldToCamera", 16, true, 4, 0}},
                      {{"_CameraDepthTexture", 0, 2}, {"_CameraGBufferTexture2", 1, 2}}, {{0, 0}, {3, 4}},
                      kCombineDepthNormalsShaderPathID);
}

bool CheckDepthNormalsShaderPrograms(std::string& error)
{
    for (const char* glsl : {kCameraGLES3, kCameraGLES2, kCombineGLES3, kCombineGLES2})
        if (!CheckGlslWithValidator(WithEncoding(glsl), error))
        {
            error = "a depth-normals shader's GLSL fails: " + error;
            return false;
        }
    const std::pair<std::string, bool> metal[] = {{kMetalCameraVertex, true},
                                                  {MetalFragment(kMetalCameraFragmentBody), false},
                                                  {MetalFragment(kMetalCombineFragmentBody), false}};
    for (const auto& program : metal)
        if (!CheckMetalSource(program.first, program.second, error))
        {
            error = "a depth-normals shader's Metal source fails: " + error;
            return false;
        }
    return true;
}
