#include "Tools/ContentBuilder/LightmapShaderContent.h"
#include <string>
#include <utility>
#include <vector>
#include "Tools/ContentBuilder/ShaderContent.h"

namespace
{
// Program types of the binary records: OpenGL ES 3 and OpenGL ES 2 GLSL, Metal vertex and fragment.
enum : uint32_t { kProgramTypeGLES3 = 4, kProgramTypeGLES2 = 5, kProgramTypeMetalVertex = 23, kProgramTypeMetalFragment = 24 };
enum : uint32_t { kDimension2D = 2 };

const char* const kVariants[2] = {"", "LIGHTMAP_ON"};

// The whole program of one variant; the lightmap is flat over the rectangle, so its middle stands
// for every fragment and the mesh needs no second coordinate set.
std::string LightmappedGlsl(bool gles3, const char* keyword)
{
    std::string text = gles3 ? "#version 300 es\n" : "#version 100\n";
    if (*keyword != '\0')
        text += std::string("#define ") + keyword + " 1\n";
    text += "#ifdef VERTEX\n";
    text += gles3 ? "in highp vec4 in_POSITION0;\n" : "attribute highp vec4 _glesVertex;\n";
    text += "uniform highp mat4 glstate_matrix_mvp;\n"
            "void main()\n"
            "{\n";
    text += gles3 ? "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n" : "    gl_Position = glstate_matrix_mvp * _glesVertex;\n";
    text += "}\n#endif\n#ifdef FRAGMENT\nprecision highp float;\n";
    if (gles3)
        text += "layout(location = 0) out highp vec4 SV_Target0;\n";
    text += "uniform mediump vec4 _Color;\n"
            "#ifdef LIGHTMAP_ON\n"
            "uniform highp sampler2D vexel_Lightmap;\n"
            "uniform highp vec4 vexel_LightmapST;\n"
            "uniform highp vec4 vexel_Lightmap_HDR;\n"
            "#endif\n"
            "void main()\n"
            "{\n"
            "    highp vec3 color = _Color.rgb;\n"
            "#ifdef LIGHTMAP_ON\n";
    text += gles3 ? "    color *= texture(vexel_Lightmap, vexel_LightmapST.xy * 0.5 + vexel_LightmapST.zw).rgb * vexel_Lightmap_HDR.x;\n"
                  : "    color *= texture2D(vexel_Lightmap, vexel_LightmapST.xy * 0.5 + vexel_LightmapST.zw).rgb * vexel_Lightmap_HDR.x;\n";
    text += "#endif\n";
    text += gles3 ? "    SV_Target0 = vec4(color, 1.0);\n" : "    gl_FragColor = vec4(color, 1.0);\n";
    return text + "}\n#endif\n";
}

const char kMetalVertex[] =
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
           "struct VexelFragmentConstants { float4 _Color; float4 vexel_LightmapST; float4 vexel_Lightmap_HDR; };\n"
           "fragment half4 xlatMtlMain(constant VexelFragmentConstants& constants [[buffer(0)]], texture2d<float> vexel_Lightmap [[texture(0)]],\n"
           "                           sampler vexel_LightmapSampler [[sampler(0)]])\n"
           "{\n"
           "    float2 uv = constants.vexel_LightmapST.xy * 0.5 + constants.vexel_LightmapST.zw;\n"
           "    float3 color = constants._Color.rgb * vexel_Lightmap.sample(vexel_LightmapSampler, uv).rgb * constants.vexel_Lightmap_HDR.x;\n"
           "    return half4(float4(color, 1.0));\n"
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

BuiltinShaderContent MakeLightmappedShader()
{
    // OpenGL ES keeps each variant's combined program in a vertex record, with one empty fragment
    // record; Metal has one vertex record and a fragment record per variant.
    std::vector<std::vector<uint8_t>> records;
    std::string vertex = "    Program \"vp\" {\n", fragment = "    Program \"fp\" {\n";
    // Position (source 0) feeds vertex input 0.
    const std::vector<std::pair<int32_t, int32_t>> channels = {{0, 0}};
    for (const bool gles3 : {true, false})
    {
        const char* platform = gles3 ? "gles3 " : "gles ";
        const uint32_t type = gles3 ? kProgramTypeGLES3 : kProgramTypeGLES2;
        for (const char* keyword : kVariants)
        {
            vertex += SubProgram(platform, records.size());
            records.push_back(MakeBinaryShaderRecord(type, LightmappedGlsl(gles3, keyword), KeywordsOf(keyword), channels));
        }
        fragment += SubProgram(platform, records.size());
        records.push_back(MakeBinaryShaderRecord(type, ""));
    }
    vertex += SubProgram("metal ", records.size());
    records.push_back(MakeMetalShaderRecord(kProgramTypeMetalVertex, kMetalVertex, {{"glstate_matrix_mvp", 0, true, 4, 0}}));
    for (const char* keyword : kVariants)
    {
        fragment += SubProgram("metal ", records.size());
        const bool lightmapped = *keyword != '\0';
        std::vector<MetalShaderConstant> constants = {{"_Color", 0, false, 4, 0}};
        std::vector<MetalShaderTexture> textures;
        if (lightmapped)
        {
            constants.push_back({"vexel_LightmapST", 16, false, 4, 0});
            constants.push_back({"vexel_Lightmap_HDR", 32, false, 4, 0});
            textures.push_back({"vexel_Lightmap", 0, kDimension2D});
        }
        records.push_back(MakeMetalShaderRecord(kProgramTypeMetalFragment, MetalFragment(keyword), constants, textures, KeywordsOf(keyword)));
    }
    const std::string text = std::string("Shader \"Lightmapped/Baked\" {\n"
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
    return {"Lightmapped/Baked", text, MakeSubProgramBlob(records), kLightmappedShaderPathID};
}

bool CheckLightmappedShaderPrograms(std::string& error)
{
    for (const bool gles3 : {true, false})
        for (const char* keyword : kVariants)
            if (!CheckGlslWithValidator(LightmappedGlsl(gles3, keyword), error))
            {
                error = "the lightmapped shader's GLSL fails: " + error;
                return false;
            }
    for (const char* keyword : kVariants)
        if (!CheckMetalSource(MetalFragment(keyword), false, error))
        {
            error = "the lightmapped shader's Metal source fails: " + error;
            return false;
        }
    if (!CheckMetalSource(kMetalVertex, true, error))
    {
        error = "the lightmapped shader's Metal source fails: " + error;
        return false;
    }
    return true;
}
