#include "Tools/ContentBuilder/DeferredShaderContent.h"
#include <utility>
#include <vector>
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/ContentBuilder/ShadowShaderContent.h"

namespace
{
enum : uint32_t { kProgramTypeGLES3 = 4, kProgramTypeGLES2 = 5, kProgramTypeMetalVertex = 23, kProgramTypeMetalFragment = 24 };

typedef std::vector<std::string> KeywordList;

// The names both GLSL dialects share: the programs below are written once against them.
const char kGLES3Dialect[] =
    "#version 300 es\n"
    "#define VIN in\n#define VOUT out\n#define FIN in\n"
    "#define POSITION in_POSITION0\n#define NORMAL in_NORMAL0\n#define TEXCOORD in_TEXCOORD0\n"
    "#define TEX2D texture\n#define TEXCUBE texture\n"
    "#ifdef FRAGMENT\nlayout(location = 0) out mediump vec4 SV_Target0;\n#endif\n";
const char kGLES2Dialect[] =
    "#version 100\n"
    "#define VIN attribute\n#define VOUT varying\n#define FIN varying\n"
    "#define POSITION _glesVertex\n#define NORMAL _glesNormal\n#define TEXCOORD _glesMultiTexCoord0\n"
    "#define TEX2D texture2D\n#define TEXCUBE textureCube\n#define SV_Target0 gl_FragColor\n";

// A light drawn as a volume or a screen quad: the view ray of each pixel is the quad's normal, or
// the volume's view-space position; the G-buffer's depth along it gives the lit point.
const char kLightProgram[] =
    "#ifdef VERTEX\n"
    "VIN highp vec4 POSITION;\n"
    "VIN highp vec3 NORMAL;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 glstate_matrix_modelview0;\n"
    "uniform highp float _LightAsQuad;\n"
    "VOUT highp vec4 vs_SCREEN;\n"
    "VOUT highp vec3 vs_RAY;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = glstate_matrix_mvp * POSITION;\n"
    "    vs_SCREEN = gl_Position;\n"
    "    vs_RAY = mix((glstate_matrix_modelview0 * POSITION).xyz, NORMAL, _LightAsQuad);\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "uniform highp sampler2D _CameraDepthTexture;\n"
    "uniform lowp sampler2D _CameraGBufferTexture0;\n"
    "uniform lowp sampler2D _CameraGBufferTexture2;\n"
    "uniform highp vec4 _ZBufferParams;\n"
    "uniform highp mat4 _CameraToWorld;\n"
    "uniform highp vec4 _LightPos;\n"
    "uniform highp vec4 _LightDir;\n"
    "uniform highp vec4 _LightColor;\n"
    "FIN highp vec4 vs_SCREEN;\n"
    "FIN highp vec3 vs_RAY;\n"
    "void main()\n"
    "{\n"
    "    highp vec2 uv = vs_SCREEN.xy / vs_SCREEN.w * 0.5 + 0.5;\n"
    "    highp float eyeDepth = 1.0 / (_ZBufferParams.z * TEX2D(_CameraDepthTexture, uv).r + _ZBufferParams.w);\n"
    "    highp vec3 view = vs_RAY * (eyeDepth / max(abs(vs_RAY.z), 1e-5));\n"
    "    highp vec3 world = (_CameraToWorld * vec4(view.xy, -abs(view.z), 1.0)).xyz;\n"
    "    lowp vec3 albedo = TEX2D(_CameraGBufferTexture0, uv).rgb;\n"
    "    highp vec3 n = normalize(TEX2D(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);\n"
    "#ifdef DIRECTIONAL\n"
    "    highp vec3 toLight = -_LightDir.xyz;\n"
    "    highp float attenuation = 1.0;\n"
    "#else\n"
    "    highp vec3 toLight = _LightPos.xyz - world;\n"
    "    highp float attenuation = clamp(1.0 - dot(toLight, toLight) * _LightPos.w, 0.0, 1.0);\n"
    "    toLight = normalize(toLight);\n"
    "#endif\n"
    "#ifdef SPOT\n"
    "    attenuation *= step(0.0, dot(-toLight, _LightDir.xyz));\n"
    "#endif\n"
    "    highp vec3 light = albedo * _LightColor.rgb * max(dot(n, toLight), 0.0) * attenuation;\n"
    "#ifdef VEXEL_HDR_ON\n"
    "    SV_Target0 = vec4(light, 1.0);\n"
    "#else\n"
    "    SV_Target0 = vec4(exp2(-light), 1.0);\n"
    "#endif\n"
    "}\n"
    "#endif\n";

// The blit's quad with its texture coordinates.
const char kQuadVertex[] =
    "#ifdef VERTEX\n"
    "VIN highp vec4 POSITION;\n"
    "VIN highp vec4 TEXCOORD;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "VOUT highp vec2 vs_UV;\n"
    "void main() { gl_Position = glstate_matrix_mvp * POSITION; vs_UV = TEXCOORD.xy; }\n"
    "#endif\n";

// The light buffer into the target: background pixels (never written, alpha 0) are left as the
// camera cleared them.
const char kFinalFragment[] =
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "uniform highp sampler2D _LightBuffer;\n"
    "FIN highp vec2 vs_UV;\n"
    "void main()\n"
    "{\n"
    "    highp vec4 c = TEX2D(_LightBuffer, vs_UV);\n"
    "    if (c.a == 0.0)\n"
    "        discard;\n"
    "    SV_Target0 = vec4(-log2(max(c.rgb, vec3(1e-4))), 1.0);\n"
    "}\n"
    "#endif\n";

// The skybox's reflection of the view ray about the G-buffer's normal, weighted by its specular
// colour.
const char kReflectionFragment[] =
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "uniform lowp sampler2D _CameraGBufferTexture1;\n"
    "uniform lowp sampler2D _CameraGBufferTexture2;\n"
    "uniform lowp samplerCube vexel_SpecCube0;\n"
    "uniform highp vec4 vexel_SpecCube0_HDR;\n"
    "uniform highp mat4 _CameraToWorld;\n"
    "FIN highp vec2 vs_UV;\n"
    "FIN highp vec3 vs_RAY;\n"
    "void main()\n"
    "{\n"
    "    highp vec3 n = normalize(TEX2D(_CameraGBufferTexture2, vs_UV).xyz * 2.0 - 1.0);\n"
    "    highp vec3 ray = normalize(mat3(_CameraToWorld[0].xyz, _CameraToWorld[1].xyz, _CameraToWorld[2].xyz) * vs_RAY);\n"
    "    highp vec3 sky = TEXCUBE(vexel_SpecCube0, reflect(ray, n)).rgb * vexel_SpecCube0_HDR.x;\n"
    "    SV_Target0 = vec4(sky * TEX2D(_CameraGBufferTexture1, vs_UV).rgb, 1.0);\n"
    "}\n"
    "#endif\n";
const char kReflectionVertex[] =
    "#ifdef VERTEX\n"
    "VIN highp vec4 POSITION;\n"
    "VIN highp vec3 NORMAL;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "VOUT highp vec2 vs_UV;\n"
    "VOUT highp vec3 vs_RAY;\n"
    "void main() { gl_Position = glstate_matrix_mvp * POSITION; vs_UV = POSITION.xy; vs_RAY = NORMAL; }\n"
    "#endif\n";

// The reflections added into the light buffer, encoded as the light buffer is.
const char kCombineFragment[] =
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "uniform highp sampler2D _CameraReflectionsTexture;\n"
    "FIN highp vec2 vs_UV;\n"
    "FIN highp vec3 vs_RAY;\n"
    "void main()\n"
    "{\n"
    "    highp vec3 c = TEX2D(_CameraReflectionsTexture, vs_UV).rgb;\n"
    "#ifdef VEXEL_HDR_ON\n"
    "    SV_Target0 = vec4(c, 0.0);\n"
    "#else\n"
    "    SV_Target0 = vec4(exp2(-c), 1.0);\n"
    "#endif\n"
    "}\n"
    "#endif\n";

// Metal: the same programs with their constants in buffer 0. The view ray arrives in the normal.
const char kMetalLightVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; float3 normal [[attribute(2)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; float4 screen; float3 ray; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; float4x4 glstate_matrix_modelview0; float _LightAsQuad; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    output.position = constants.glstate_matrix_mvp * input.position;\n"
    "    output.screen = output.position;\n"
    "    output.ray = mix((constants.glstate_matrix_modelview0 * input.position).xyz, input.normal, constants._LightAsQuad);\n"
    "    return output;\n"
    "}\n";
const char kMetalLightFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float4 screen; float3 ray; };\n"
    "struct VexelFragmentConstants { float4 _ZBufferParams; float4x4 _CameraToWorld; float4 _LightPos; float4 _LightDir; float4 _LightColor; };\n"
    "fragment float4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& c [[buffer(0)]],\n"
    "                            texture2d<float> _CameraDepthTexture [[texture(0)]], sampler s0 [[sampler(0)]],\n"
    "                            texture2d<float> _CameraGBufferTexture0 [[texture(1)]], sampler s1 [[sampler(1)]],\n"
    "                            texture2d<float> _CameraGBufferTexture2 [[texture(2)]], sampler s2 [[sampler(2)]])\n"
    "{\n"
    "    float2 uv = input.screen.xy / input.screen.w * 0.5 + 0.5;\n"
    "    uv.y = 1.0 - uv.y;\n"
    "    float eyeDepth = 1.0 / (c._ZBufferParams.z * _CameraDepthTexture.sample(s0, uv).r + c._ZBufferParams.w);\n"
    "    float3 view = input.ray * (eyeDepth / max(abs(input.ray.z), 1e-5));\n"
    "    float3 world = (c._CameraToWorld * float4(view.xy, -abs(view.z), 1.0)).xyz;\n"
    "    float3 albedo = _CameraGBufferTexture0.sample(s1, uv).rgb;\n"
    "    float3 n = normalize(_CameraGBufferTexture2.sample(s2, uv).xyz * 2.0 - 1.0);\n"
    "#ifdef DIRECTIONAL\n"
    "    float3 toLight = -c._LightDir.xyz;\n"
    "    float attenuation = 1.0;\n"
    "#else\n"
    "    float3 toLight = c._LightPos.xyz - world;\n"
    "    float attenuation = saturate(1.0 - dot(toLight, toLight) * c._LightPos.w);\n"
    "    toLight = normalize(toLight);\n"
    "#endif\n"
    "#ifdef SPOT\n"
    "    attenuation *= step(0.0, dot(-toLight, c._LightDir.xyz));\n"
    "#endif\n"
    "    float3 light = albedo * c._LightColor.rgb * max(dot(n, toLight), 0.0) * attenuation;\n"
    "#ifdef VEXEL_HDR_ON\n"
    "    return float4(light, 1.0);\n"
    "#else\n"
    "    return float4(exp2(-light), 1.0);\n"
    "#endif\n"
    "}\n";
const char kMetalFinalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float2 uv; float3 ray; };\n"
    "fragment float4 xlatMtlMain(VexelFragmentInput input [[stage_in]], texture2d<float> _LightBuffer [[texture(0)]], sampler s0 [[sampler(0)]])\n"
    "{\n"
    "    float4 c = _LightBuffer.sample(s0, input.uv);\n"
    "    if (c.a == 0.0)\n"
    "        discard_fragment();\n"
    "    return float4(-log2(max(c.rgb, float3(1e-4))), 1.0);\n"
    "}\n";
const char kMetalReflectionFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float2 uv; float3 ray; };\n"
    "struct VexelFragmentConstants { float4 vexel_SpecCube0_HDR; float4x4 _CameraToWorld; };\n"
    "fragment float4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& c [[buffer(0)]],\n"
    "                            texture2d<float> _CameraGBufferTexture1 [[texture(0)]], sampler s0 [[sampler(0)]],\n"
    "                            texture2d<float> _CameraGBufferTexture2 [[texture(1)]], sampler s1 [[sampler(1)]],\n"
    "                            texturecube<float> vexel_SpecCube0 [[texture(2)]], sampler s2 [[sampler(2)]])\n"
    "{\n"
    "    float3 n = normalize(_CameraGBufferTexture2.sample(s1, input.uv).xyz * 2.0 - 1.0);\n"
    "    float4x4 m = c._CameraToWorld;\n"
    "    float3 ray = normalize(float3x3(m[0].xyz, m[1].xyz, m[2].xyz) * input.ray);\n"
    "    float3 sky = vexel_SpecCube0.sample(s2, reflect(ray, n)).rgb * c.vexel_SpecCube0_HDR.x;\n"
    "    return float4(sky * _CameraGBufferTexture1.sample(s0, input.uv).rgb, 1.0);\n"
    "}\n";
const char kMetalCombineFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float2 uv; float3 ray; };\n"
    "fragment float4 xlatMtlMain(VexelFragmentInput input [[stage_in]], texture2d<float> _CameraReflectionsTexture [[texture(0)]],\n"
    "                            sampler s0 [[sampler(0)]])\n"
    "{\n"
    "    float3 c = _CameraReflectionsTexture.sample(s0, input.uv).rgb;\n"
    "#ifdef VEXEL_HDR_ON\n"
    "    return float4(c, 0.0);\n"
    "#else\n"
    "    return float4(exp2(-c), 1.0);\n"
    "#endif\n"
    "}\n";

// One pass's programs: a GLSL text (vertex and fragment halves) for both dialects and Metal's two
// stages, in each variant.
struct DeferredPass
{
    std::string state;  // the pass's render state lines
    std::string glsl;
    const char* metalVertex;
    const char* metalFragment;
    std::vector<MetalShaderConstant> vertexConstants, fragmentConstants;
    std::vector<MetalShaderTexture> fragmentTextures;
    std::vector<std::pair<int32_t, int32_t>> channels;
    std::vector<KeywordList> variants;
};

std::string Defines(const KeywordList& keywords)
{
    std::string text;
    for (const std::string& keyword : keywords)
        text += "#define " + keyword + " 1\n";
    return text;
}

std::string GlslOf(bool gles3, const DeferredPass& pass, const KeywordList& keywords)
{
    // The dialect's version line first, then the variant's macros.
    std::string dialect = gles3 ? kGLES3Dialect : kGLES2Dialect;
    const size_t lineEnd = dialect.find('\n') + 1;
    return dialect.substr(0, lineEnd) + Defines(keywords) + dialect.substr(lineEnd) + pass.glsl;
}

std::string Program(const char* kind, const char* platform, size_t index)
{
    return std::string("      SubProgram \"") + platform + "\" { GpuProgramIndex " + std::to_string(index) + " }\n";
    (void)kind;
}

BuiltinShaderContent MakeShader(const char* name, const std::vector<DeferredPass>& passes, int64_t pathID)
{
    std::vector<std::vector<uint8_t>> records;
    std::string text = std::string("Shader \"") + name + "\" {\n"
                       "  Properties { _SrcBlend (\"\", Float) = 1 _DstBlend (\"\", Float) = 0 }\n"
                       "  SubShader {\n";
    for (const DeferredPass& pass : passes)
    {
        std::string vertex = "    Program \"vp\" {\n", fragment = "    Program \"fp\" {\n";
        for (const bool gles3 : {true, false})
        {
            const uint32_t type = gles3 ? kProgramTypeGLES3 : kProgramTypeGLES2;
            const char* platform = gles3 ? "gles3 " : "gles ";
            for (const KeywordList& keywords : pass.variants)
            {
                vertex += Program("vp", platform, records.size());
                records.push_back(MakeBinaryShaderRecord(type, GlslOf(gles3, pass, keywords), keywords, pass.channels));
            }
            fragment += Program("fp", platform, records.size());
            records.push_back(MakeBinaryShaderRecord(type, ""));
        }
        vertex += Program("vp", "metal ", records.size());
        records.push_back(MakeMetalShaderRecord(kProgramTypeMetalVertex, pass.metalVertex, pass.vertexConstants));
        for (const KeywordList& keywords : pass.variants)
        {
            fragment += Program("fp", "metal ", records.size());
            std::string source(pass.metalFragment);
            const size_t lineEnd = source.find('\n') + 1;
            records.push_back(MakeMetalShaderRecord(kProgramTypeMetalFragment, source.insert(lineEnd, Defines(keywords)), pass.fragmentConstants,
                                                    pass.fragmentTextures, keywords));
        }
        text += "    Pass {\n      " + pass.state + "\n" + vertex + "    }\n" + fragment + "    }\n    }\n";
    }
    text += "  }\n  Fallback Off\n}\n";
    return {name, text, MakeSubProgramBlob(records), pathID};
}

const MetalShaderConstant kMvp = {"glstate_matrix_mvp", 0, true, 4, 0};
// Position (source 0), normal (source 1) and texture coordinate 0 (source 3) feed the vertex
// inputs 0, 2 and 4.
const std::vector<std::pair<int32_t, int32_t>> kChannels = {{0, 0}, {1, 2}, {3, 4}};

std::vector<DeferredPass> ShadingPasses()
{
    DeferredPass light;
    light.state = "ZWrite Off Blend [_SrcBlend] [_DstBlend]";
    light.glsl = kLightProgram;
    light.metalVertex = kMetalLightVertex;
    light.metalFragment = kMetalLightFragment;
    light.vertexConstants = {kMvp, {"glstate_matrix_modelview0", 64, true, 4, 0}, {"_LightAsQuad", 128, false, 1, 0}};
    light.fragmentConstants = {{"_ZBufferParams", 0, false, 4, 0},
                               {"_CameraToWorld", 16, true, 4, 0},
                               {"_LightPos", 80, false, 4, 0},
                               {"_LightDir", 96, false, 4, 0},
                               {"_LightColor", 112, false, 4, 0}};
    light.fragmentTextures = {{"_CameraDepthTexture", 0, 2}, {"_CameraGBufferTexture0", 1, 2}, {"_CameraGBufferTexture2", 2, 2}};
    light.channels = kChannels;
    for (const char* type : {"DIRECTIONAL", "POINT", "SPOT"})
        for (const bool hdr : {false, true})
            light.variants.push_back(hdr ? KeywordList{type, "VEXEL_HDR_ON"} : KeywordList{type});

    DeferredPass final;
    final.state = "ZTest Always Cull Off ZWrite Off";
    final.glsl = std::string(kQuadVertex) + kFinalFragment;
    final.metalVertex = kViewRayQuadMetalVertex;
    final.metalFragment = kMetalFinalFragment;
    final.vertexConstants = {kMvp};
    final.fragmentTextures = {{"_LightBuffer", 0, 2}};
    final.channels = kChannels;
    final.variants = {{}};
    return {light, final};
}

std::vector<DeferredPass> ReflectionPasses()
{
    DeferredPass reflection;
    reflection.state = "ZWrite Off Cull Off Blend [_SrcBlend] [_DstBlend]";
    reflection.glsl = std::string(kReflectionVertex) + kReflectionFragment;
    reflection.metalVertex = kViewRayQuadMetalVertex;
    reflection.metalFragment = kMetalReflectionFragment;
    reflection.vertexConstants = {kMvp};
    reflection.fragmentConstants = {{"vexel_SpecCube0_HDR", 0, false, 4, 0}, {"_CameraToWorld", 16, true, 4, 0}};
    reflection.fragmentTextures = {{"_CameraGBufferTexture1", 0, 2}, {"_CameraGBufferTexture2", 1, 2}, {"vexel_SpecCube0", 2, 4}};
    reflection.channels = kChannels;
    reflection.variants = {{}};

    DeferredPass combine = reflection;
    combine.state = "ZTest Always ZWrite Off Cull Off Blend [_SrcBlend] [_DstBlend]";
    combine.glsl = std::string(kReflectionVertex) + kCombineFragment;
    combine.metalFragment = kMetalCombineFragment;
    combine.fragmentConstants = {};
    combine.fragmentTextures = {{"_CameraReflectionsTexture", 0, 2}};
    combine.variants = {{}, {"VEXEL_HDR_ON"}};
    return {reflection, combine};
}
}

BuiltinShaderContent MakeDeferredShadingShader()
{
    return MakeShader("Hidden/Internal-DeferredShading", ShadingPasses(), kDeferredShadingShaderPathID);
}

BuiltinShaderContent MakeDeferredReflectionsShader()
{
    return MakeShader("Hidden/Internal-DeferredReflections", ReflectionPasses(), kDeferredReflectionsShaderPathID);
}

bool CheckDeferredShaderPrograms(std::string& error)
{
    for (const std::vector<DeferredPass>& passes : {ShadingPasses(), ReflectionPasses()})
        for (const DeferredPass& pass : passes)
            for (const KeywordList& keywords : pass.variants)
            {
                for (const bool gles3 : {true, false})
                    if (!CheckGlslWithValidator(GlslOf(gles3, pass, keywords), error))
                    {
                        error = "a deferred shader's GLSL fails: " + error;
                        return false;
                    }
                if (!CheckMetalSource(pass.metalVertex, true, error) || !CheckMetalSource(pass.metalFragment, false, error))
                {
                    error = "a deferred shader's Metal source fails: " + error;
                    return false;
                }
            }
    return true;
}
