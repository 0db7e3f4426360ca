#include "Tools/ContentBuilder/RealtimeLightmapShaderContent.h"
#include <string>
#include <utility>
#include <vector>
#include "Tools/ContentBuilder/ShaderContent.h"

namespace
{
// Program types of the binary records: OpenGL ES 3 and OpenGL ES 2 GLSL, Metal vertex and fragment.
enum : uint32_t { kProgramTypeGLES3 = 4, kProgramTypeGLES2 = 5, kProgramTypeMetalVertex = 23, kProgramTypeMetalFragment = 24 };
enum : uint32_t { kDimension2D = 2 };

const char* const kVariants[2] = {"", "DYNAMICLIGHTMAP_ON"};

// The whole program of one variant: the vertex stage places the second texture coordinate in the
// atlas, the fragment stage decodes the RGBM texel it reads there.
std::string RealtimeGlsl(bool gles3, const char* keyword)
{
    const bool lit = *keyword != '\0';
    std::string text = gles3 ? "#version 300 es\n" : "#version 100\n";
    if (lit)
        text += std::string("#define ") + keyword + " 1\n";
    const char* in = gles3 ? "in" : "attribute";
    const char* out = gles3 ? "out" : "varying";
    text += "#ifdef VERTEX\n";
    text += std::string(in) + (gles3 ? " highp vec4 in_POSITION0;\n" : " highp vec4 _glesVertex;\n");
    text += "uniform highp mat4 glstate_matrix_mvp;\n"
            "#ifdef DYNAMICLIGHTMAP_ON\n";
    text += std::string(in) + (gles3 ? " highp vec4 in_TEXCOORD1;\n" : " highp vec4 _glesMultiTexCoord1;\n");
    text += "uniform highp vec4 vexel_DynamicLightmapST;\n";
    text += std::string(out) + " highp vec2 vs_LIGHTMAPUV;\n";
    text += "#endif\n"
            "void main()\n"
            "{\n";
    text += gles3 ? "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n" : "    gl_Position = glstate_matrix_mvp * _glesVertex;\n";
    text += "#ifdef DYNAMICLIGHTMAP_ON\n";
    text += gles3 ? "    vs_LIGHTMAPUV = in_TEXCOORD1.xy * vexel_DynamicLightmapST.xy + vexel_DynamicLightmapST.zw;\n"
                  : "    vs_LIGHTMAPUV = _glesMultiTexCoord1.xy * vexel_DynamicLightmapST.xy + vexel_DynamicLightmapST.zw;\n";
    text += "#endif\n"
            "}\n#endif\n#ifdef FRAGMENT\nprecision highp float;\n";
    if (gles3)
        text += "layout(location = 0) out highp vec4 SV_Target0;\n";
    text += "uniform mediump vec4 _Color;\n"
            "#ifdef DYNAMICLIGHTMAP_ON\n"
            "uniform highp sampler2D vexel_DynamicLightmap;\n"
            "uniform highp vec4 vexel_DynamicLightmap_HDR;\n";
    text += std::string(gles3 ? "in" : "varying") + " highp vec2 vs_LIGHTMAPUV;\n";
    text += "#endif\n"
            "void main()\n"
            "{\n"
            "    highp vec3 color = _Color.rgb;\n"
            "#ifdef DYNAMICLIGHTMAP_ON\n";
    text += gles3 ? "    highp vec4 texel = texture(vexel_DynamicLightmap, vs_LIGHTMAPUV);\n"
                  : "    highp vec4 texel = texture2D(vexel_DynamicLightmap, vs_LIGHTMAPUV);\n";
    text += "    color *= pow(max(vexel_DynamicLightmap_HDR.x * texel.a * texel.rgb, vec3(0.0)), vexel_DynamicLightmap_HDR.yyy);\n"
            "#endif\n";
    text += gles3 ? "    SV_Target0 = vec4(color, 1.0);\n" : "    gl_FragColor = vec4(color, 1.0);\n";
    return text + "}\n#endif\n";
}

std::string MetalVertex(const char* keyword)
{
    if (*keyword == '\0')
        return "#include <metal_stdlib>\n"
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
    return "#include <metal_stdlib>\n"
           "using namespace metal;\n"
           "struct VexelVertexInput { float4 position [[attribute(0)]]; float2 lightmapUV [[attribute(4)]]; };\n"
           "struct VexelVertexOutput { float4 position [[position]]; float2 lightmapUV; };\n"
           "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; float4 vexel_DynamicLightmapST; };\n"
           "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
           "{\n"
           "    VexelVertexOutput output;\n"
           "    output.position = constants.glstate_matrix_mvp * input.position;\n"
           "    output.lightmapUV = input.lightmapUV * constants.vexel_DynamicLightmapST.xy + constants.vexel_DynamicLightmapST.zw;\n"
           "    return output;\n"
           "}\n";
}

std::string MetalFragment(const char* keyword)
{
    if (*keyword == '\0')
        return "#include <metal_stdlib>\n"
               "using namespace metal;\n"
               "struct VexelFragmentConstants { float4 _Color; };\n"
               "fragment half4 xlatMtlMain(constant VexelFragmentConstants& constants [[buffer(0)]])\n"
               "{\n"
               "    return half4(float4(constants._Color.rgb, 1.0));\n"
               "}\n";
    return "#include <metal_stdlib>\n"
           "using namespace metal;\n"
           "struct VexelFragmentInput { float2 lightmapUV; };\n"
           "struct VexelFragmentConstants { float4 _Color; float4 vexel_DynamicLightmap_HDR; };\n"
           "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], constant VexelFragmentConstants& constants [[buffer(0)]],\n"
           "                           texture2d<float> vexel_DynamicLightmap [[texture(0)]], sampler vexel_DynamicLightmapSampler [[sampler(0)]])\n"
           "{\n"
           "    float4 texel = vexel_DynamicLightmap.sample(vexel_DynamicLightmapSampler, input.lightmapUV);\n"
           "    float3 decoded = pow(max(constants.vexel_DynamicLightmap_HDR.x * texel.a * texel.rgb, float3(0.0)),\n"
           "                         float3(constants.vexel_DynamicLightmap_HDR.y));\n"
           "    return half4(float4(constants._Color.rgb * decoded, 1.0));\n"
           "}\n";
}

std::string SubProgram(const char* platform, size_t index)
{
    return std::string("      SubProgram \"") + platform + "\" {\n        GpuProgramIndex " + std::to_string(index) + "\n      }\n";
}

std::vector<std::string> KeywordsOf(const char* keyword)
{
    return *keyword == '\0' ? std::vector<std::string>() : std::vector<std::string>{keyword};
}
}

BuiltinShaderContent MakeRealtimeLightmapShader()
{
    // OpenGL ES keeps each variant's combined program in a vertex record, with one empty fragment
    // record; Metal has a vertex and a fragment record per variant.
    std::vector<std::vector<uint8_t>> records;
    std::string vertex = "    Program \"vp\" {\n", fragment = "    Program \"fp\" {\n";
    for (const bool gles3 : {true, false})
    {
        const char* platform = gles3 ? "gles3 " : "gles ";
        const uint32_t type = gles3 ? kProgramTypeGLES3 : kProgramTypeGLES2;
        for (const char* keyword : kVariants)
        {
            // Position (source 0) feeds vertex input 0; the lit variant's second texture
            // coordinate (source 4) vertex input 5.
            std::vector<std::pair<int32_t, int32_t>> channels = {{0, 0}};
            if (*keyword != '\0')
                channels.push_back({4, 5});
            vertex += SubProgram(platform, records.size());
            records.push_back(MakeBinaryShaderRecord(type, RealtimeGlsl(gles3, keyword), KeywordsOf(keyword), channels));
        }
        fragment += SubProgram(platform, records.size());
        records.push_back(MakeBinaryShaderRecord(type, ""));
    }
    for (const char* keyword : kVariants)
    {
        const bool lit = *keyword != '\0';
        std::vector<MetalShaderConstant> vertexConstants = {{"glstate_matrix_mvp", 0, true, 4, 0}};
        std::vector<MetalShaderConstant> fragmentConstants = {{"_Color", 0, false, 4, 0}};
        std::vector<MetalShaderTexture> textures;
        if (lit)
        {
            vertexConstants.push_back({"vexel_DynamicLightmapST", 64, false, 4, 0});
            fragmentConstants.push_back({"vexel_DynamicLightmap_HDR", 16, false, 4, 0});
            textures.push_back({"vexel_DynamicLightmap", 0, kDimension2D});
        }
        vertex += SubProgram("metal ", records.size());
        records.push_back(MakeMetalShaderRecord(kProgramTypeMetalVertex, MetalVertex(keyword), vertexConstants, {}, KeywordsOf(keyword)));
        fragment += SubProgram("metal ", records.size());
        records.push_back(MakeMetalShaderRecord(kProgramTypeMetalFragment, MetalFragment(keyword), fragmentConstants, textures, KeywordsOf(keyword)));
    }
    const std::string text = std::string("Shader \"Lightmapped/Realtime\" {\n"
                                         "  Properties {\n"
                                         "    _Color (\"Main Color\", Color) = (1.0, 1.0, 1.0, 1.0)\n"
                                         "  }\n"
                                         "  SubShader {\n"
                                         "    Tags { \"Queue\" = \"Geometry\" \"RenderType\" = \"Opaque\" }\n"
                                         "    Pass {\n") +
                             vertex + "    }\n" + fragment + "    }\n" +
                             "    }\n"
                             "  }\n"
                             "  Fallback Off\n"
                             "}\n";
    return {"Lightmapped/Realtime", text, MakeSubProgramBlob(records), kRealtimeLightmapShaderPathID};
}

bool CheckRealtimeLightmapShaderPrograms(std::string& error)
{
    for (const bool gles3 : {true, false})
        for (const char* keyword : kVariants)
            if (!CheckGlslWithValidator(RealtimeGlsl(gles3, keyword), error))
            {
                error = "the realtime lightmap shader's GLSL fails: " + error;
                return false;
            }
    for (const char* keyword : kVariants)
        if (!CheckMetalSource(MetalVertex(keyword), true, error) || !CheckMetalSource(MetalFragment(keyword), false, error))
        {
            error = "the realtime lightmap shader's Metal source fails: " + error;
            return false;
        }
    return true;
}
