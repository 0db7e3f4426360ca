#include "Tools/ContentBuilder/ShadowShaderContent.h"
#include <string>
#include <utility>
#include <vector>
#include "Tools/ContentBuilder/ShaderContent.h"

namespace
{
// Program types of the binary records: OpenGL ES 3 and OpenGL ES 2 GLSL, Metal vertex and fragment.
enum : uint32_t { kProgramTypeGLES3 = 4, kProgramTypeGLES2 = 5, kProgramTypeMetalVertex = 23, kProgramTypeMetalFragment = 24 };
enum : uint32_t { kDimension2D = 2 };

// What the two GLSL dialects' fragment programs name differently: their inputs, their output, a 2D
// texture read and a depth comparison against a shadow map.
const char kGLES3FragmentDialect[] =
    "#define VEXEL_IN in\n"
    "#define VEXEL_TEXTURE texture\n"
    "#define VEXEL_SHADOW_COMPARE texture\n"
    "#define VEXEL_TARGET SV_Target0\n"
    "layout(location = 0) out highp vec4 SV_Target0;\n";
const char kGLES2FragmentDialect[] =
    "#define VEXEL_IN varying\n"
    "#define VEXEL_TEXTURE texture2D\n"
    "#define VEXEL_SHADOW_COMPARE shadow2DEXT\n"
    "#define VEXEL_TARGET gl_FragColor\n";

// "Lit/Color"'s forward base pass: the colour times the main light's colour and N.L, in its shadow,
// plus the ambient of the object's spherical harmonics (linear; to gamma when the project renders
// in gamma space, vexel_ColorSpaceDouble.x 2). SHADOWS_SCREEN alone reads the collected texture at
// the fragment's screen position; with SHADOWS_NATIVE it compares against the shadow map through
// _World2Shadow and fades the shadow out towards the shadow distance itself. FOG_LINEAR, FOG_EXP
// and FOG_EXP2 blend towards the fog colour by the view depth (the clip position's w).
const char kLitVertexGLES3[] =
    "in highp vec4 in_POSITION0;\n"
    "in highp vec3 in_NORMAL0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp mat4 _World2Object;\n"
    "out highp vec3 vs_NORMAL;\n"
    "out highp vec4 vs_WORLD;\n"
    "out highp vec4 vs_CLIP;\n"
    "void main()\n"
    "{\n"
    "    vs_CLIP = glstate_matrix_mvp * in_POSITION0;\n"
    "    gl_Position = vs_CLIP;\n"
    "    vs_WORLD = _Object2World * in_POSITION0;\n"
    "    vs_NORMAL = (vec4(in_NORMAL0, 0.0) * _World2Object).xyz;\n"
    "}\n";
const char kLitVertexGLES2[] =
    "attribute highp vec4 _glesVertex;\n"
    "attribute highp vec3 _glesNormal;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp mat4 _World2Object;\n"
    "varying highp vec3 vs_NORMAL;\n"
    "varying highp vec4 vs_WORLD;\n"
    "varying highp vec4 vs_CLIP;\n"
    "void main()\n"
    "{\n"
    "    vs_CLIP = glstate_matrix_mvp * _glesVertex;\n"
    "    gl_Position = vs_CLIP;\n"
    "    vs_WORLD = _Object2World * _glesVertex;\n"
    "    vs_NORMAL = (vec4(_glesNormal, 0.0) * _World2Object).xyz;\n"
    "}\n";
const char kLitFragment[] =
    "uniform mediump vec4 _Color;\n"
    "uniform mediump vec4 _LightColor0;\n"
    "uniform highp vec4 _WorldSpaceLightPos0;\n"
    "uniform highp vec4 vexel_SHAr;\n"
    "uniform highp vec4 vexel_SHAg;\n"
    "uniform highp vec4 vexel_SHAb;\n"
    "uniform highp vec4 vexel_SHBr;\n"
    "uniform highp vec4 vexel_SHBg;\n"
    "uniform highp vec4 vexel_SHBb;\n"
    "uniform highp vec4 vexel_SHC;\n"
    "uniform highp vec4 vexel_ColorSpaceDouble;\n"
    "#if defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)\n"
    "uniform mediump vec4 vexel_FogColor;\n"
    "uniform highp vec4 vexel_FogParams;\n"
    "#endif\n"
    "#if defined(SHADOWS_SCREEN) && defined(SHADOWS_NATIVE)\n"
    "uniform lowp sampler2DShadow _ShadowMapTexture;\n"
    "uniform highp mat4 _World2Shadow;\n"
    "uniform highp mat4 vexel_MatrixV;\n"
    "uniform highp vec4 _LightShadowData;\n"
    "uniform highp vec4 vexel_ShadowFadeCenterAndType;\n"
    "#elif defined(SHADOWS_SCREEN)\n"
    "uniform highp sampler2D _ShadowMapTexture;\n"
    "#endif\n"
    "VEXEL_IN highp vec3 vs_NORMAL;\n"
    "VEXEL_IN highp vec4 vs_WORLD;\n"
    "VEXEL_IN highp vec4 vs_CLIP;\n"
    "void main()\n"
    "{\n"
    "    highp float atten = 1.0;\n"
    "#if defined(SHADOWS_SCREEN) && defined(SHADOWS_NATIVE)\n"
    "    highp vec4 coord = _World2Shadow * vs_WORLD;\n"
    "    atten = mix(_LightShadowData.x, 1.0, VEXEL_SHADOW_COMPARE(_ShadowMapTexture, coord.xyz / coord.w));\n"
    "    highp float viewDepth = -(vexel_MatrixV * vs_WORLD).z;\n"
    "    highp float fadeDistance = mix(viewDepth, distance(vs_WORLD.xyz, vexel_ShadowFadeCenterAndType.xyz), "
    "vexel_ShadowFadeCenterAndType.w);\n"
    "    atten = clamp(atten + clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0), 0.0, 1.0);\n"
    "#elif defined(SHADOWS_SCREEN)\n"
    "    atten = VEXEL_TEXTURE(_ShadowMapTexture, vs_CLIP.xy / vs_CLIP.w * 0.5 + 0.5).r;\n"
    "#endif\n"
    "    highp vec3 n = normalize(vs_NORMAL);\n"
    "    highp float ndotl = max(dot(n, _WorldSpaceLightPos0.xyz), 0.0);\n"
    "    highp vec4 n1 = vec4(n, 1.0);\n"
    "    highp vec4 q = n.xyzz * n.yzzx;\n"
    "    highp vec3 ambient = vec3(dot(vexel_SHAr, n1), dot(vexel_SHAg, n1), dot(vexel_SHAb, n1));\n"
    "    ambient += vec3(dot(vexel_SHBr, q), dot(vexel_SHBg, q), dot(vexel_SHBb, q)) + vexel_SHC.rgb * (n.x * n.x - n.y * n.y);\n"
    "    ambient = max(ambient, vec3(0.0));\n"
    "    if (vexel_ColorSpaceDouble.x < 3.0)\n"
    "        ambient = mix(ambient * 12.92, 1.055 * pow(ambient, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), ambient));\n"
    "    highp vec3 color = _Color.rgb * (_LightColor0.rgb * (ndotl * atten) + ambient);\n"
    "#if defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)\n"
    "    highp float depth = vs_CLIP.w;\n"
    "#if defined(FOG_LINEAR)\n"
    "    highp float fog = depth * vexel_FogParams.z + vexel_FogParams.w;\n"
    "#elif defined(FOG_EXP)\n"
    "    highp float fog = exp2(-vexel_FogParams.y * depth);\n"
    "#else\n"
    "    highp float fog = exp2(-(vexel_FogParams.x * depth) * (vexel_FogParams.x * depth));\n"
    "#endif\n"
    "    color = mix(vexel_FogColor.rgb, color, clamp(fog, 0.0, 1.0));\n"
    "#endif\n"
    "    VEXEL_TARGET = vec4(color, _Color.a);\n"
    "}\n";

// "Lit/Color"'s forward add pass, added onto the base pass for each further pixel light: the colour
// times the light's colour, N.L and its attenuation. POINT and SPOT fall off by the squared distance
// over the squared range (the light matrix's scale) as the attenuation texture holds it, computed
// here so that the falloff is exact; SPOT also fades out over the outer 40% of its cone's radius
// (the light matrix's projection puts the cone's edge at 0.5). The fog fades the added light to black.
const char kLitAddFragment[] =
    "uniform mediump vec4 _Color;\n"
    "uniform mediump vec4 _LightColor0;\n"
    "uniform highp vec4 _WorldSpaceLightPos0;\n"
    "#if defined(POINT) || defined(SPOT)\n"
    "uniform highp mat4 _LightMatrix0;\n"
    "#endif\n"
    "#if defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)\n"
    "uniform highp vec4 vexel_FogParams;\n"
    "#endif\n"
    "VEXEL_IN highp vec3 vs_NORMAL;\n"
    "VEXEL_IN highp vec4 vs_WORLD;\n"
    "VEXEL_IN highp vec4 vs_CLIP;\n"
    "void main()\n"
    "{\n"
    "    highp vec3 n = normalize(vs_NORMAL);\n"
    "#if defined(POINT) || defined(SPOT)\n"
    "    highp vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - vs_WORLD.xyz);\n"
    "    highp vec4 lightCoord = _LightMatrix0 * vs_WORLD;\n"
    "    highp float t = dot(lightCoord.xyz, lightCoord.xyz);\n"
    "    highp float atten = 1.0 / (25.0 * t + 1.0);\n"
    "    if (t >= 0.64)\n"
    "        atten *= (t - 0.64) / -0.36 + 1.0;\n"
    "    if (t > 1.0)\n"
    "        atten = 0.0;\n"
    "#if defined(SPOT)\n"
    "    highp float radius = lightCoord.w > 0.0 ? 2.0 * length(lightCoord.xy / lightCoord.w) : 1.0;\n"
    "    atten *= clamp((1.0 - radius) * 2.5, 0.0, 1.0);\n"
    "#endif\n"
    "#else\n"
    "    highp vec3 toLight = _WorldSpaceLightPos0.xyz;\n"
    "    highp float atten = 1.0;\n"
    "#endif\n"
    "    highp vec3 color = _Color.rgb * _LightColor0.rgb * (max(dot(n, toLight), 0.0) * atten);\n"
    "#if defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)\n"
    "    highp float depth = vs_CLIP.w;\n"
    "#if defined(FOG_LINEAR)\n"
    "    highp float fog = depth * vexel_FogParams.z + vexel_FogParams.w;\n"
    "#elif defined(FOG_EXP)\n"
    "    highp float fog = exp2(-vexel_FogParams.y * depth);\n"
    "#else\n"
    "    highp float fog = exp2(-(vexel_FogParams.x * depth) * (vexel_FogParams.x * depth));\n"
    "#endif\n"
    "    color *= clamp(fog, 0.0, 1.0);\n"
    "#endif\n"
    "    VEXEL_TARGET = vec4(color, 0.0);\n"
    "}\n";

const char kLitMetalVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; float3 normal [[attribute(2)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; float3 normal; float4 world; float4 clip; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; float4x4 _Object2World; float4x4 _World2Object; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    output.clip = constants.glstate_matrix_mvp * input.position;\n"
    "    output.position = output.clip;\n"
    "    output.world = constants._Object2World * input.position;\n"
    "    output.normal = (float4(input.normal, 0.0) * constants._World2Object).xyz;\n"
    "    return output;\n"
    "}\n";
const char kLitMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float3 normal; float4 world; float4 clip; };\n"
    "struct VexelFragmentConstants { float4 _Color; float4 _LightColor0; float4 _WorldSpaceLightPos0; float4 _LightShadowData;\n"
    "                                float4 vexel_ShadowFadeCenterAndType; float4x4 vexel_MatrixV; float4x4 _World2Shadow;\n"
    "                                float4 vexel_SHAr; float4 vexel_SHAg; float4 vexel_SHAb; float4 vexel_SHBr; float4 vexel_SHBg;\n"
    "                                float4 vexel_SHBb; float4 vexel_SHC; float4 vexel_ColorSpaceDouble; float4 vexel_FogColor;\n"
    "                                float4 vexel_FogParams; };\n"
    "#if defined(SHADOWS_SCREEN) && defined(SHADOWS_NATIVE)\n"
    "#define SHADOW_TEXTURE depth2d<float>\n"
    "#else\n"
    "#define SHADOW_TEXTURE texture2d<float>\n"
    "#endif\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& constants [[buffer(0)]],\n"
    "                           SHADOW_TEXTURE _ShadowMapTexture [[texture(0)]], sampler shadowSampler [[sampler(0)]])\n"
    "{\n"
    "    float atten = 1.0;\n"
    "#if defined(SHADOWS_SCREEN) && defined(SHADOWS_NATIVE)\n"
    "    float4 coord = constants._World2Shadow * input.world;\n"
    "    float lit = _ShadowMapTexture.sample_compare(shadowSampler, coord.xy / coord.w, coord.z / coord.w);\n"
    "    atten = mix(constants._LightShadowData.x, 1.0, lit);\n"
    "    float viewDepth = -(constants.vexel_MatrixV * input.world).z;\n"
    "    float4 fade = constants.vexel_ShadowFadeCenterAndType;\n"
    "    float fadeDistance = mix(viewDepth, distance(input.world.xyz, fade.xyz), fade.w);\n"
    "    atten = saturate(atten + saturate(fadeDistance * constants._LightShadowData.z + constants._LightShadowData.w));\n"
    "#elif defined(SHADOWS_SCREEN)\n"
    "    atten = _ShadowMapTexture.sample(shadowSampler, input.clip.xy / input.clip.w * 0.5 + 0.5).r;\n"
    "#endif\n"
    "    float3 n = normalize(input.normal);\n"
    "    float ndotl = max(dot(n, constants._WorldSpaceLightPos0.xyz), 0.0);\n"
    "    float4 n1 = float4(n, 1.0);\n"
    "    float4 q = n.xyzz * n.yzzx;\n"
    "    float3 ambient = float3(dot(constants.vexel_SHAr, n1), dot(constants.vexel_SHAg, n1), dot(constants.vexel_SHAb, n1));\n"
    "    ambient += float3(dot(constants.vexel_SHBr, q), dot(constants.vexel_SHBg, q), dot(constants.vexel_SHBb, q)) +\n"
    "               constants.vexel_SHC.rgb * (n.x * n.x - n.y * n.y);\n"
    "    ambient = max(ambient, float3(0.0));\n"
    "    if (constants.vexel_ColorSpaceDouble.x < 3.0)\n"
    "        ambient = mix(ambient * 12.92, 1.055 * pow(ambient, float3(1.0 / 2.4)) - 0.055, step(float3(0.0031308), ambient));\n"
    "    float3 color = constants._Color.rgb * (constants._LightColor0.rgb * (ndotl * atten) + ambient);\n"
    "#if defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)\n"
    "    float depth = input.clip.w;\n"
    "    float4 fogParams = constants.vexel_FogParams;\n"
    "#if defined(FOG_LINEAR)\n"
    "    float fog = depth * fogParams.z + fogParams.w;\n"
    "#elif defined(FOG_EXP)\n"
    "    float fog = exp2(-fogParams.y * depth);\n"
    "#else\n"
    "    float fog = exp2(-(fogParams.x * depth) * (fogParams.x * depth));\n"
    "#endif\n"
    "    color = mix(constants.vexel_FogColor.rgb, color, saturate(fog));\n"
    "#endif\n"
    "    return half4(float4(color, constants._Color.a));\n"
    "}\n";

const char kLitAddMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float3 normal; float4 world; float4 clip; };\n"
    "struct VexelFragmentConstants { float4 _Color; float4 _LightColor0; float4 _WorldSpaceLightPos0; float4x4 _LightMatrix0;\n"
    "                                float4 vexel_FogParams; };\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    float3 n = normalize(input.normal);\n"
    "#if defined(POINT) || defined(SPOT)\n"
    "    float3 toLight = normalize(constants._WorldSpaceLightPos0.xyz - input.world.xyz);\n"
    "    float4 lightCoord = constants._LightMatrix0 * input.world;\n"
    "    float t = dot(lightCoord.xyz, lightCoord.xyz);\n"
    "    float atten = 1.0 / (25.0 * t + 1.0);\n"
    "    if (t >= 0.64)\n"
    "        atten *= (t - 0.64) / -0.36 + 1.0;\n"
    "    if (t > 1.0)\n"
    "        atten = 0.0;\n"
    "#if defined(SPOT)\n"
    "    float radius = lightCoord.w > 0.0 ? 2.0 * length(lightCoord.xy / lightCoord.w) : 1.0;\n"
    "    atten *= saturate((1.0 - radius) * 2.5);\n"
    "#endif\n"
    "#else\n"
    "    float3 toLight = constants._WorldSpaceLightPos0.xyz;\n"
    "    float atten = 1.0;\n"
    "#endif\n"
    "    float3 color = constants._Color.rgb * constants._LightColor0.rgb * (max(dot(n, toLight), 0.0) * atten);\n"
    "#if defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)\n"
    "    float depth = input.clip.w;\n"
    "    float4 fogParams = constants.vexel_FogParams;\n"
    "#if defined(FOG_LINEAR)\n"
    "    float fog = depth * fogParams.z + fogParams.w;\n"
    "#elif defined(FOG_EXP)\n"
    "    float fog = exp2(-fogParams.y * depth);\n"
    "#else\n"
    "    float fog = exp2(-(fogParams.x * depth) * (fogParams.x * depth));\n"
    "#endif\n"
    "    color *= saturate(fog);\n"
    "#endif\n"
    "    return half4(float4(color, 0.0));\n"
    "}\n";

// "Hidden/Internal-PrePassCollectShadows": the full-screen quad's corners carry the view-space ray
// to the far plane in their normals; the depth texture's value scales it to the pixel's view
// position, whose world position picks the cascade (by split distances, or by split spheres with
// SHADOWS_SPLIT_SPHERES; cascade 0 alone with SHADOWS_SINGLE_CASCADE) and is compared against the
// shadow map (by the device with SHADOWS_NATIVE). PCF_5X5 averages 5 x 5 texels. The result, in
// every channel, is 1 lit to _LightShadowData.x fully shadowed, faded out towards the distance.
const char kCollectVertexGLES3[] =
    "in highp vec4 in_POSITION0;\n"
    "in highp vec3 in_NORMAL0;\n"
    "in highp vec2 in_TEXCOORD0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out highp vec2 vs_TEXCOORD0;\n"
    "out highp vec3 vs_RAY;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; vs_TEXCOORD0 = in_TEXCOORD0; vs_RAY = in_NORMAL0; }\n";
const char kCollectVertexGLES2[] =
    "attribute highp vec4 _glesVertex;\n"
    "attribute highp vec3 _glesNormal;\n"
    "attribute highp vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "varying highp vec2 vs_TEXCOORD0;\n"
    "varying highp vec3 vs_RAY;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; vs_TEXCOORD0 = _glesMultiTexCoord0.xy; vs_RAY = _glesNormal; }\n";
const char kCollectFragment[] =
    "uniform highp sampler2D _CameraDepthTexture;\n"
    "#if defined(SHADOWS_NATIVE)\n"
    "uniform lowp sampler2DShadow _ShadowMapTexture;\n"
    "#else\n"
    "uniform highp sampler2D _ShadowMapTexture;\n"
    "#endif\n"
    "uniform highp vec4 _ZBufferParams;\n"
    "uniform highp mat4 _CameraToWorld;\n"
    "uniform highp mat4 _World2Shadow;\n"
    "uniform highp mat4 _World2Shadow1;\n"
    "uniform highp mat4 _World2Shadow2;\n"
    "uniform highp mat4 _World2Shadow3;\n"
    "uniform highp vec4 _LightSplitsNear;\n"
    "uniform highp vec4 _LightSplitsFar;\n"
    "uniform highp vec4 vexel_ShadowSplitSpheres0;\n"
    "uniform highp vec4 vexel_ShadowSplitSpheres1;\n"
    "uniform highp vec4 vexel_ShadowSplitSpheres2;\n"
    "uniform highp vec4 vexel_ShadowSplitSpheres3;\n"
    "uniform highp vec4 vexel_ShadowSplitSqRadii;\n"
    "uniform highp vec4 _LightShadowData;\n"
    "uniform highp vec4 vexel_ShadowFadeCenterAndType;\n"
    "uniform highp vec4 _ShadowOffsets3;\n"
    "VEXEL_IN highp vec2 vs_TEXCOORD0;\n"
    "VEXEL_IN highp vec3 vs_RAY;\n"
    "highp float SampleShadow(highp vec3 coord)\n"
    "{\n"
    "#if defined(SHADOWS_NATIVE)\n"
    "    return VEXEL_SHADOW_COMPARE(_ShadowMapTexture, coord);\n"
    "#else\n"
    "    return VEXEL_TEXTURE(_ShadowMapTexture, coord.xy).r < coord.z ? 0.0 : 1.0;\n"
    "#endif\n"
    "}\n"
    "void main()\n"
    "{\n"
    "    highp float depth = VEXEL_TEXTURE(_CameraDepthTexture, vs_TEXCOORD0).r;\n"
    "    highp vec3 view = vs_RAY / (_ZBufferParams.x * depth + _ZBufferParams.y);\n"
    "    highp vec4 world = _CameraToWorld * vec4(view, 1.0);\n"
    "#if defined(SHADOWS_SINGLE_CASCADE)\n"
    "    highp vec4 coord = _World2Shadow * world;\n"
    "#else\n"
    "#if defined(SHADOWS_SPLIT_SPHERES)\n"
    "    highp vec3 d0 = world.xyz - vexel_ShadowSplitSpheres0.xyz;\n"
    "    highp vec3 d1 = world.xyz - vexel_ShadowSplitSpheres1.xyz;\n"
    "    highp vec3 d2 = world.xyz - vexel_ShadowSplitSpheres2.xyz;\n"
    "    highp vec3 d3 = world.xyz - vexel_ShadowSplitSpheres3.xyz;\n"
    "    highp vec4 weights = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), vexel_ShadowSplitSqRadii));\n"
    "    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);\n"
    "#else\n"
    "    highp vec4 weights = vec4(greaterThanEqual(vec4(view.z), _LightSplitsNear)) * vec4(lessThan(vec4(view.z), _LightSplitsFar));\n"
    "#endif\n"
    "    highp vec4 coord = (_World2Shadow * world) * weights.x + (_World2Shadow1 * world) * weights.y +\n"
    "                       (_World2Shadow2 * world) * weights.z + (_World2Shadow3 * world) * weights.w;\n"
    "#endif\n"
    "#if defined(PCF_5X5)\n"
    "    highp vec2 texel = 2.0 * abs(_ShadowOffsets3.xy);\n"
    "    highp float lit = 0.0;\n"
    "    for (int y = -2; y <= 2; ++y)\n"
    "        for (int x = -2; x <= 2; ++x)\n"
    "            lit += SampleShadow(coord.xyz + vec3(vec2(float(x), float(y)) * texel, 0.0));\n"
    "    lit /= 25.0;\n"
    "#else\n"
    "    highp float lit = SampleShadow(coord.xyz);\n"
    "#endif\n"
    "    highp float fadeDistance = mix(view.z, distance(world.xyz, vexel_ShadowFadeCenterAndType.xyz), vexel_ShadowFadeCenterAndType.w);\n"
    "    highp float fade = clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);\n"
    "    VEXEL_TARGET = vec4(clamp(mix(_LightShadowData.x, 1.0, lit) + fade, 0.0, 1.0));\n"
    "}\n";

}

// Declared in the header: the deferred passes draw the same quads.
extern const char kViewRayQuadMetalVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; float3 normal [[attribute(2)]]; float2 uv [[attribute(4)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; float2 uv; float3 ray; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    output.position = constants.glstate_matrix_mvp * input.position;\n"
    "    output.uv = input.uv;\n"
    "    output.ray = input.normal;\n"
    "    return output;\n"
    "}\n";

namespace
{
const char* const kCollectMetalVertex = kViewRayQuadMetalVertex;
const char kCollectMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { float2 uv; float3 ray; };\n"
    "struct VexelFragmentConstants { float4 _ZBufferParams; float4 _LightSplitsNear; float4 _LightSplitsFar;\n"
    "                                float4 vexel_ShadowSplitSpheres0; float4 vexel_ShadowSplitSpheres1; float4 vexel_ShadowSplitSpheres2;\n"
    "                                float4 vexel_ShadowSplitSpheres3; float4 vexel_ShadowSplitSqRadii; float4 _LightShadowData;\n"
    "                                float4 vexel_ShadowFadeCenterAndType; float4 _ShadowOffsets3; float4x4 _CameraToWorld;\n"
    "                                float4x4 _World2Shadow; float4x4 _World2Shadow1; float4x4 _World2Shadow2; float4x4 _World2Shadow3; };\n"
    "#if defined(SHADOWS_NATIVE)\n"
    "#define SHADOW_TEXTURE depth2d<float>\n"
    "static float SampleShadow(SHADOW_TEXTURE map, sampler s, float3 coord) { return map.sample_compare(s, coord.xy, coord.z); }\n"
    "#else\n"
    "#define SHADOW_TEXTURE texture2d<float>\n"
    "static float SampleShadow(SHADOW_TEXTURE map, sampler s, float3 coord) { return map.sample(s, coord.xy).r < coord.z ? 0.0 : 1.0; }\n"
    "#endif\n"
    "fragment float4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& c [[buffer(0)]],\n"
    "                            texture2d<float> _CameraDepthTexture [[texture(0)]], sampler depthSampler [[sampler(0)]],\n"
    "                            SHADOW_TEXTURE _ShadowMapTexture [[texture(1)]], sampler shadowSampler [[sampler(1)]])\n"
    "{\n"
    "    float depth = _CameraDepthTexture.sample(depthSampler, input.uv).r;\n"
    "    float3 view = input.ray / (c._ZBufferParams.x * depth + c._ZBufferParams.y);\n"
    "    float4 world = c._CameraToWorld * float4(view, 1.0);\n"
    "#if defined(SHADOWS_SINGLE_CASCADE)\n"
    "    float4 coord = c._World2Shadow * world;\n"
    "#else\n"
    "#if defined(SHADOWS_SPLIT_SPHERES)\n"
    "    float3 d0 = world.xyz - c.vexel_ShadowSplitSpheres0.xyz;\n"
    "    float3 d1 = world.xyz - c.vexel_ShadowSplitSpheres1.xyz;\n"
    "    float3 d2 = world.xyz - c.vexel_ShadowSplitSpheres2.xyz;\n"
    "    float3 d3 = world.xyz - c.vexel_ShadowSplitSpheres3.xyz;\n"
    "    float4 weights = float4(float4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)) < c.vexel_ShadowSplitSqRadii);\n"
    "    weights.yzw = saturate(weights.yzw - weights.xyz);\n"
    "#else\n"
    "    float4 weights = float4(float4(view.z) >= c._LightSplitsNear) * float4(float4(view.z) < c._LightSplitsFar);\n"
    "#endif\n"
    "    float4 coord = (c._World2Shadow * world) * weights.x + (c._World2Shadow1 * world) * weights.y +\n"
    "                   (c._World2Shadow2 * world) * weights.z + (c._World2Shadow3 * world) * weights.w;\n"
    "#endif\n"
    "#if defined(PCF_5X5)\n"
    "    float2 texel = 2.0 * abs(c._ShadowOffsets3.xy);\n"
    "    float lit = 0.0;\n"
    "    for (int y = -2; y <= 2; ++y)\n"
    "        for (int x = -2; x <= 2; ++x)\n"
    "            lit += SampleShadow(_ShadowMapTexture, shadowSampler, coord.xyz + float3(float2(x, y) * texel, 0.0));\n"
    "    lit /= 25.0;\n"
    "#else\n"
    "    float lit = SampleShadow(_ShadowMapTexture, shadowSampler, coord.xyz);\n"
    "#endif\n"
    "    float4 fadeCenter = c.vexel_ShadowFadeCenterAndType;\n"
    "    float fadeDistance = mix(view.z, distance(world.xyz, fadeCenter.xyz), fadeCenter.w);\n"
    "    float fade = saturate(fadeDistance * c._LightShadowData.z + c._LightShadowData.w);\n"
    "    return float4(saturate(mix(c._LightShadowData.x, 1.0, lit) + fade));\n"
    "}\n";

typedef std::vector<std::string> KeywordList;

// The source with each keyword (and extra macro) defined after its first line.
std::string WithDefines(const std::string& source, const KeywordList& keywords, const KeywordList& extra = {})
{
    std::string text(source);
    const size_t lineEnd = text.find('\n');
    std::string defines;
    for (const KeywordList* list : {&keywords, &extra})
        for (const std::string& name : *list)
            defines += "#define " + name + " 1\n";
    return text.insert(lineEnd == std::string::npos ? 0 : lineEnd + 1, defines);
}

// Both stages of a GLSL program: the version line, the vertex program and the fragment program
// behind its dialect's names; OpenGL ES 2 enables the shadow-sampler extension when
// `nativeCondition` holds.
std::string GlslProgram(bool gles3, const char* vertex, const char* nativeCondition, const char* fragment)
{
    std::string text = gles3 ? "#version 300 es\n" : "#version 100\n";
    text += std::string("#ifdef VERTEX\n") + vertex + "#endif\n#ifdef FRAGMENT\n";
    if (!gles3)
        text += std::string("#if ") + nativeCondition + "\n#extension GL_EXT_shadow_samplers : require\n#endif\n";
    text += "precision highp float;\n";
    text += gles3 ? kGLES3FragmentDialect : kGLES2FragmentDialect;
    return text + fragment + "#endif\n";
}

// The programs of one pass in its variants.
struct PassPrograms
{
    std::string gles3;
    std::string gles2;
    const char* metalVertex;
    const char* metalFragment;
    std::vector<MetalShaderConstant> vertexConstants;
    std::vector<MetalShaderConstant> fragmentConstants;
    std::vector<MetalShaderTexture> fragmentTextures;
    std::vector<std::pair<int32_t, int32_t>> channels;
    std::vector<KeywordList> variants;
    KeywordList extraDefines;  // macros every variant of the pass defines, without being keywords
};

std::string SubProgram(const char* platform, size_t index)
{
    return std::string("      SubProgram \"") + platform + "\" {\n        GpuProgramIndex " + std::to_string(index) + "\n      }\n";
}

// Appends the pass's records to the blob's and returns its program blocks. OpenGL ES keeps the
// combined program in the vertex record, one per variant, with one empty fragment record; Metal has
// one vertex record and a fragment record per variant.
std::string AddPassPrograms(const PassPrograms& pass, std::vector<std::vector<uint8_t>>& records)
{
    std::string vertex = "    Program \"vp\" {\n", fragment = "    Program \"fp\" {\n";
    const std::pair<uint32_t, const std::string*> gles[] = {{kProgramTypeGLES3, &pass.gles3}, {kProgramTypeGLES2, &pass.gles2}};
    for (const auto& api : gles)
    {
        const char* platform = api.first == kProgramTypeGLES3 ? "gles3 " : "gles ";
        for (const KeywordList& keywords : pass.variants)
        {
            vertex += SubProgram(platform, records.size());
            records.push_back(MakeBinaryShaderRecord(api.first, WithDefines(*api.second, keywords, pass.extraDefines), keywords, pass.channels));
        }
        fragment += SubProgram(platform, records.size());
        records.push_back(MakeBinaryShaderRecord(api.first, ""));
    }
    vertex += SubProgram("metal ", records.size());
    records.push_back(MakeMetalShaderRecord(kProgramTypeMetalVertex, pass.metalVertex, pass.vertexConstants));
    for (const KeywordList& keywords : pass.variants)
    {
        fragment += SubProgram("metal ", records.size());
        records.push_back(MakeMetalShaderRecord(kProgramTypeMetalFragment, WithDefines(pass.metalFragment, keywords, pass.extraDefines),
                                                pass.fragmentConstants, pass.fragmentTextures, keywords));
    }
    return vertex + "    }\n" + fragment + "    }\n";
}

PassPrograms LitPassPrograms()
{
    PassPrograms pass;
    pass.gles3 = GlslProgram(true, kLitVertexGLES3, "defined(SHADOWS_SCREEN) && defined(SHADOWS_NATIVE)", kLitFragment);
    pass.gles2 = GlslProgram(false, kLitVertexGLES2, "defined(SHADOWS_SCREEN) && defined(SHADOWS_NATIVE)", kLitFragment);
    pass.metalVertex = kLitMetalVertex;
    pass.metalFragment = kLitMetalFragment;
    pass.vertexConstants = {{"glstate_matrix_mvp", 0, true, 4, 0}, {"_Object2World", 64, true, 4, 0}, {"_World2Object", 128, true, 4, 0}};
    pass.fragmentConstants = {{"_Color", 0, false, 4, 0},
                              {"_LightColor0", 16, false, 4, 0},
                              {"_WorldSpaceLightPos0", 32, false, 4, 0},
                              {"_LightShadowData", 48, false, 4, 0},
                              {"vexel_ShadowFadeCenterAndType", 64, false, 4, 0},
                              {"vexel_MatrixV", 80, true, 4, 0},
                              {"_World2Shadow", 144, true, 4, 0},
                              {"vexel_SHAr", 208, false, 4, 0},
                              {"vexel_SHAg", 224, false, 4, 0},
                              {"vexel_SHAb", 240, false, 4, 0},
                              {"vexel_SHBr", 256, false, 4, 0},
                              {"vexel_SHBg", 272, false, 4, 0},
                              {"vexel_SHBb", 288, false, 4, 0},
                              {"vexel_SHC", 304, false, 4, 0},
                              {"vexel_ColorSpaceDouble", 320, false, 4, 0},
                              {"vexel_FogColor", 336, false, 4, 0},
                              {"vexel_FogParams", 352, false, 4, 0}};
    pass.fragmentTextures = {{"_ShadowMapTexture", 0, kDimension2D}};
    // Position (source 0) and normal (source 1) feed the vertex inputs 0 and 2.
    pass.channels = {{0, 0}, {1, 2}};
    // No keyword (shadows off, or a light without shadows; no fog) is the variant every request can
    // take; each shadow variant comes without fog and with each fog mode.
    const KeywordList shadowVariants[] = {{}, {"SHADOWS_SCREEN"}, {"SHADOWS_SCREEN", "SHADOWS_NATIVE"}};
    for (const char* fog : {"", "FOG_LINEAR", "FOG_EXP", "FOG_EXP2"})
        for (KeywordList variant : shadowVariants)
        {
            if (*fog != '\0')
                variant.push_back(fog);
            pass.variants.push_back(variant);
        }
    return pass;
}

PassPrograms LitAddPassPrograms()
{
    PassPrograms pass;
    pass.gles3 = GlslProgram(true, kLitVertexGLES3, "0", kLitAddFragment);
    pass.gles2 = GlslProgram(false, kLitVertexGLES2, "0", kLitAddFragment);
    pass.metalVertex = kLitMetalVertex;
    pass.metalFragment = kLitAddMetalFragment;
    pass.vertexConstants = {{"glstate_matrix_mvp", 0, true, 4, 0}, {"_Object2World", 64, true, 4, 0}, {"_World2Object", 128, true, 4, 0}};
    pass.fragmentConstants = {{"_Color", 0, false, 4, 0},
                              {"_LightColor0", 16, false, 4, 0},
                              {"_WorldSpaceLightPos0", 32, false, 4, 0},
                              {"_LightMatrix0", 48, true, 4, 0},
                              {"vexel_FogParams", 112, false, 4, 0}};
    pass.channels = {{0, 0}, {1, 2}};
    // Each light type the pass shades, without fog and with each fog mode.
    for (const char* fog : {"", "FOG_LINEAR", "FOG_EXP", "FOG_EXP2"})
        for (const char* type : {"POINT", "SPOT", "DIRECTIONAL"})
        {
            KeywordList variant = {type};
            if (*fog != '\0')
                variant.push_back(fog);
            pass.variants.push_back(variant);
        }
    return pass;
}

PassPrograms CollectPassPrograms(bool pcf)
{
    PassPrograms pass;
    pass.gles3 = GlslProgram(true, kCollectVertexGLES3, "defined(SHADOWS_NATIVE)", kCollectFragment);
    pass.gles2 = GlslProgram(false, kCollectVertexGLES2, "defined(SHADOWS_NATIVE)", kCollectFragment);
    pass.metalVertex = kCollectMetalVertex;
    pass.metalFragment = kCollectMetalFragment;
    pass.vertexConstants = {{"glstate_matrix_mvp", 0, true, 4, 0}};
    pass.fragmentConstants = {{"_ZBufferParams", 0, false, 4, 0},
                              {"_LightSplitsNear", 16, false, 4, 0},
                              {"_LightSplitsFar", 32, false, 4, 0},
                              {"vexel_ShadowSplitSpheres0", 48, false, 4, 0},
                              {"vexel_ShadowSplitSpheres1", 64, false, 4, 0},
                              {"vexel_ShadowSplitSpheres2", 80, false, 4, 0},
                              {"vexel_ShadowSplitSpheres3", 96, false, 4, 0},
                              {"vexel_ShadowSplitSqRadii", 112, false, 4, 0},
                              {"_LightShadowData", 128, false, 4, 0},
                              {"vexel_ShadowFadeCenterAndType", 144, false, 4, 0},
                              {"_ShadowOffsets3", 160, false, 4, 0},
                              {"_CameraToWorld", 176, true, 4, 0},
                              {"_World2Shadow", 240, true, 4, 0},
                              {"_World2Shadow1", 304, true, 4, 0},
                              {"_World2Shadow2", 368, true, 4, 0},
                              {"_World2Shadow3", 432, true, 4, 0}};
    pass.fragmentTextures = {{"_CameraDepthTexture", 0, kDimension2D}, {"_ShadowMapTexture", 1, kDimension2D}};
    // Position (source 0), the ray in the normal (source 1) and texture coordinate 0 (source 3).
    pass.channels = {{0, 0}, {1, 2}, {3, 4}};
    // The collection always samples the map itself (SHADOWS_DEPTH): its variants are the subsets of
    // the three keywords that change how.
    const char* const kKeywords[3] = {"SHADOWS_NATIVE", "SHADOWS_SPLIT_SPHERES", "SHADOWS_SINGLE_CASCADE"};
    for (int mask = 0; mask < 8; ++mask)
    {
        KeywordList variant;
        for (int k = 0; k < 3; ++k)
            if ((mask & (1 << k)) != 0)
                variant.push_back(kKeywords[k]);
        pass.variants.push_back(variant);
    }
    if (pcf)
        pass.extraDefines = {"PCF_5X5"};
    return pass;
}

std::vector<std::string> AllGlslVariants()
{
    std::vector<std::string> sources;
    for (const PassPrograms& pass : {LitPassPrograms(), LitAddPassPrograms(), CollectPassPrograms(false), CollectPassPrograms(true)})
        for (const std::string* glsl : {&pass.gles3, &pass.gles2})
            for (const KeywordList& keywords : pass.variants)
                sources.push_back(WithDefines(*glsl, keywords, pass.extraDefines));
    return sources;
}
}

BuiltinShaderContent MakeLitColorShader()
{
    std::vector<std::vector<uint8_t>> records;
    const std::string base = AddPassPrograms(LitPassPrograms(), records);
    const std::string add = AddPassPrograms(LitAddPassPrograms(), records);
    const std::string text = std::string("Shader \"Lit/Color\" {\n"
                                         "  Properties {\n"
                                         "    _Color (\"Main Color\", Color) = (1.0, 1.0, 1.0, 1.0)\n"
                                         "  }\n"
                                         "  SubShader {\n"
                                         "    Tags { \"Queue\" = \"Geometry\" \"RenderType\" = \"Opaque\" }\n"
                                         "    Pass {\n"
                                         "      Name \"FORWARD\"\n"
                                         "      Tags { \"LightMode\" = \"ForwardBase\" }\n") +
                             base +
                             "    }\n"
                             "    Pass {\n"
                             "      Name \"FORWARD_ADD\"\n"
                             "      Tags { \"LightMode\" = \"ForwardAdd\" }\n"
                             "      ZWrite Off Blend One One\n" +
                             add +
                             "    }\n"
                             "    UsePass \"Unlit/Color/SHADOWCASTER\"\n"
                             "  }\n"
                             "  Fallback Off\n"
                             "}\n";
    return {"Lit/Color", text, MakeSubProgramBlob(records), kLitColorShaderPathID};
}

BuiltinShaderContent MakeShadowCollectShader()
{
    std::vector<std::vector<uint8_t>> records;
    std::string text = "Shader \"Hidden/Internal-PrePassCollectShadows\" {\n";
    for (bool pcf : {false, true})
    {
        const std::string programs = AddPassPrograms(CollectPassPrograms(pcf), records);
        text += "  SubShader {\n";
        if (pcf)
            text += "    Tags { \"ShadowmapFilter\" = \"PCF_5x5\" }\n";
        text += "    Pass {\n"
                "      ZTest Always Cull Off ZWrite Off\n" +
                programs +
                "    }\n"
                "  }\n";
    }
    text += "  Fallback Off\n}\n";
    return {"Hidden/Internal-PrePassCollectShadows", text, MakeSubProgramBlob(records), kShadowCollectShaderPathID};
}

bool CheckShadowShaderPrograms(std::string& error)
{
    for (const std::string& glsl : AllGlslVariants())
        if (!CheckGlslWithValidator(glsl, error))
        {
            error = "a shadow shader's GLSL fails: " + error + "\n" + glsl;
            return false;
        }
    for (const PassPrograms& pass : {LitPassPrograms(), LitAddPassPrograms(), CollectPassPrograms(false), CollectPassPrograms(true)})
    {
        if (!CheckMetalSource(pass.metalVertex, true, error))
        {
            error = "a shadow shader's Metal source fails: " + error;
            return false;
        }
        for (const KeywordList& keywords : pass.variants)
            if (!CheckMetalSource(WithDefines(pass.metalFragment, keywords, pass.extraDefines), false, error))
            {
                error = "a shadow shader's Metal source fails: " + error;
                return false;
            }
    }
    return true;
}
