#include "Tools/ContentBuilder/GlowShaderContent.h"
#include <utility>
#include <vector>

namespace
{
// Program types of the binary records, as ShaderContent.cpp writes them.
enum : uint32_t { kGLES3 = 4, kGLES2 = 5, kMetalVertex = 23, kMetalFragment = 24 };

// What differs between the two: the texture and the part of its sample that scales the colour
// (the halo's fall-off is an alpha-only texture).
struct GlowProgram
{
    const char* shaderName;
    const char* texture;
    const char* sampleFactor;  // ".a" or ""
    const char* state;         // the sub-shader's render state lines
    int64_t pathID;
};

const GlowProgram kHaloProgram = {"Hidden/Internal-Halo", "_HaloFalloff", ".a",
                                  "    Cull Off\n    ZWrite Off\n    ZTest LEqual\n    Blend One One\n",
                                  kInternalHaloShaderPathID};
const GlowProgram kFlareProgram = {"Hidden/Internal-Flare", "_FlareTexture", "",
                                   "    Cull Off\n    ZWrite Off\n    ZTest Always\n    Blend One One\n",
                                   kInternalFlareShaderPathID};

std::string GlowGLES3(const GlowProgram& p)
{
    return std::string("#version 300 es\n"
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
                       "uniform lowp sampler2D ") +
           p.texture +
           ";\n"
           "in lowp vec4 vs_COLOR0;\n"
           "in highp vec2 vs_TEXCOORD0;\n"
           "layout(location = 0) out mediump vec4 SV_Target0;\n"
           "void main() { SV_Target0 = texture(" +
           p.texture + ", vs_TEXCOORD0)" + p.sampleFactor +
           " * vs_COLOR0; }\n"
           "#endif\n";
}

std::string GlowGLES2(const GlowProgram& p)
{
    return std::string("#version 100\n"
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
                       "uniform lowp sampler2D ") +
           p.texture +
           ";\n"
           "varying lowp vec4 xlv_COLOR;\n"
           "varying highp vec2 xlv_TEXCOORD0;\n"
           "void main() { gl_FragColor = texture2D(" +
           p.texture + ", xlv_TEXCOORD0)" + p.sampleFactor +
           " * xlv_COLOR; }\n"
           "#endif\n";
}

const char kGlowMetalVertex[] =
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

std::string GlowMetalFragment(const GlowProgram& p)
{
    return std::string("#include <metal_stdlib>\n"
                       "using namespace metal;\n"
                       "struct VexelFragmentInput { half4 color; float2 texcoord; };\n"
                       "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]], texture2d<half> ") +
           p.texture + " [[texture(0)]], sampler sampler" + p.texture +
           " [[sampler(0)]])\n"
           "{\n"
           "    return " +
           p.texture + ".sample(sampler" + p.texture + ", input.texcoord)" + p.sampleFactor +
           " * input.color;\n"
           "}\n";
}

// The vertex record of each OpenGL ES platform carries the combined program; its fragment record
// is empty.
std::string GlowShaderText(const GlowProgram& p)
{
    return std::string("Shader \"") + p.shaderName +
           "\" {\n"
           "  SubShader {\n"
           "    Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"Transparent\" }\n" +
           p.state + "    Pass {\n" + ShaderProgramBlocks() +
           "    }\n"
           "  }\n"
           "  Fallback Off\n"
           "}\n";
}

BuiltinShaderContent MakeGlowShader(const GlowProgram& p)
{
    // Position, colour and first texture coordinate (sources 0, 2 and 3) feed the vertex inputs
    // 0, 1 and 4.
    const std::vector<std::pair<int32_t, int32_t>> channels = {{0, 0}, {2, 1}, {3, 4}};
    const std::vector<MetalShaderConstant> vertexConstants = {{"glstate_matrix_mvp", 0, true, 4, 0}};
    const std::vector<MetalShaderTexture> textures = {{p.texture, 0, 2}};
    std::vector<uint8_t> blob = MakeSubProgramBlob({MakeBinaryShaderRecord(kGLES3, GlowGLES3(p), {}, channels), MakeBinaryShaderRecord(kGLES3, ""),
                                                    MakeBinaryShaderRecord(kGLES2, GlowGLES2(p), {}, channels), MakeBinaryShaderRecord(kGLES2, ""),
                                                    MakeMetalShaderRecord(kMetalVertex, kGlowMetalVertex, vertexConstants),
                                                    MakeMetalShaderRecord(kMetalFragment, GlowMetalFragment(p), {}, textures)});
    return BuiltinShaderContent{p.shaderName, GlowShaderText(p), std::move(blob), p.pathID};
}
}

BuiltinShaderContent MakeInternalHaloShader() { return MakeGlowShader(kHaloProgram); }

BuiltinShaderContent MakeInternalFlareShader() { return MakeGlowShader(kFlareProgram); }

bool CheckGlowShaderPrograms(std::string& error)
{
    if (!CheckMetalSource(kGlowMetalVertex, true, error))
    {
        error = "the halo and flare vertex program's Metal source fails: " + error;
        return false;
    }
    for (const GlowProgram* p : {&kHaloProgram, &kFlareProgram})
    {
        const std::string name = p->shaderName;
        if (!CheckMetalSource(GlowMetalFragment(*p), false, error))
        {
            error = "'" + name + "' Metal source fails: " + error;
            return false;
        }
        for (const std::string& glsl : {GlowGLES3(*p), GlowGLES2(*p)})
            if (!CheckGlslWithValidator(glsl, error))
            {
                error = "'" + name + "' GLSL fails: " + error;
                return false;
            }
    }
    return true;
}
