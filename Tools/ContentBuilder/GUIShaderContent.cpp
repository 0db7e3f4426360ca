#include "Tools/ContentBuilder/GUIShaderContent.h"
#include <cstdint>
#include <vector>

namespace
{
// Program types of the binary records: OpenGL ES 3 and OpenGL ES 2 GLSL, Metal vertex and fragment.
enum : uint32_t { kGLES3 = 4, kGLES2 = 5, kMetalVertex = 23, kMetalFragment = 24 };

// What a GUI shader's fragment makes of the texel `tex` (of "_MainTex"), the vertex colour `color`
// and the clip texel's alpha `clip`, as GLSL and as Metal.
struct GUIFragment
{
    const char* name;
    const char* glsl;
    const char* metal;
    int64_t pathID;
    // The GUI's draws ignore depth; a text mesh stands in the world and is hidden behind what is nearer.
    const char* state = "Cull Off ZTest Always ZWrite Off";

};

const GUIFragment kTexture = {"Hidden/Internal-GUITexture", "tex * color * 2.0", "tex * input.color * 2.0h", kGUITextureShaderPathID};
const GUIFragment kBlit = {"Hidden/Internal-GUITextureBlit", "tex * color", "tex * input.color", kGUITextureBlitShaderPathID};
const GUIFragment kClip = {"Hidden/Internal-GUITextureClip", "vec4(tex.rgb * color.rgb, tex.a * color.a * clip)",
                           "half4(tex.rgb * input.color.rgb, tex.a * input.color.a * clip)", kGUITextureClipShaderPathID};
const GUIFragment kClipText = {"Hidden/Internal-GUITextureClipText", "vec4(color.rgb, color.a * tex.a * clip)",
                               "half4(input.color.rgb, input.color.a * tex.a * clip)", kGUITextureClipTextShaderPathID};
const GUIFragment kFont = {"Text/Font", "vec4(color.rgb, color.a * tex.a)", "half4(input.color.rgb, input.color.a * tex.a)", kBuiltinFontShaderPathID,
                           "Cull Off ZWrite Off"};

// Combined GLSL: position by the model-view-projection, the texture coordinate by "_MainTex_ST",
// and the clip texture's coordinate from the GUI-space position (model-view) by the clip matrix.
std::string GLSL(bool es3, const GUIFragment& fragment)
{
    const char* in = es3 ? "in" : "attribute";
    const char* out = es3 ? "out" : "varying";
    const char* varyingIn = es3 ? "in" : "varying";
    std::string text = es3 ? "#version 300 es\n" : "#version 100\n";
    text += "#ifdef VERTEX\n";
    text += std::string(in) + (es3 ? " highp vec4 in_POSITION0;\n" : " highp vec4 _glesVertex;\n");
    text += std::string(in) + (es3 ? " lowp vec4 in_COLOR0;\n" : " lowp vec4 _glesColor;\n");
    text += std::string(in) + (es3 ? " highp vec2 in_TEXCOORD0;\n" : " highp vec4 _glesMultiTexCoord0;\n");
    text += "uniform highp mat4 glstate_matrix_mvp;\n"
            "uniform highp mat4 glstate_matrix_modelview0;\n"
            "uniform highp mat4 _GUIClipTextureMatrix;\n"
            "uniform highp vec4 _MainTex_ST;\n";
    text += std::string(out) + " lowp vec4 v_color;\n" + out + " highp vec2 v_uv;\n" + out + " highp vec2 v_clipUV;\n";
    const char* position = es3 ? "in_POSITION0" : "_glesVertex";
    text += std::string("void main()\n{\n") + "    gl_Position = glstate_matrix_mvp * " + position + ";\n" +
            "    v_color = " + (es3 ? "in_COLOR0" : "_glesColor") + ";\n" + "    v_uv = " +
            (es3 ? "in_TEXCOORD0" : "_glesMultiTexCoord0.xy") + " * _MainTex_ST.xy + _MainTex_ST.zw;\n" +
            "    v_clipUV = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * " + position + ")).xy;\n}\n";
    text += "#endif\n#ifdef FRAGMENT\nprecision mediump float;\n";
    text += "uniform lowp sampler2D _MainTex;\nuniform lowp sampler2D _GUIClipTexture;\n";
    text += std::string(varyingIn) + " lowp vec4 v_color;\n" + varyingIn + " highp vec2 v_uv;\n" + varyingIn + " highp vec2 v_clipUV;\n";
    if (es3)
        text += "layout(location = 0) out mediump vec4 SV_Target0;\n";
    const char* sample = es3 ? "texture" : "texture2D";
    text += std::string("void main()\n{\n") + "    lowp vec4 tex = " + sample + "(_MainTex, v_uv);\n" + "    lowp vec4 color = v_color;\n" +
            "    lowp float clip = " + sample + "(_GUIClipTexture, v_clipUV).a;\n" + "    " + (es3 ? "SV_Target0" : "gl_FragColor") +
            " = " + fragment.glsl + ";\n}\n";
    return text + "#endif\n";
}

const char kMetalVertexSource[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; half4 color [[attribute(1)]]; float2 texcoord [[attribute(3)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; half4 color; float2 texcoord; float2 clipUV; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; float4x4 glstate_matrix_modelview0; float4x4 _GUIClipTextureMatrix;"
    " float4 _MainTex_ST; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    output.position = constants.glstate_matrix_mvp * input.position;\n"
    "    output.color = input.color;\n"
    "    output.texcoord = input.texcoord * constants._MainTex_ST.xy + constants._MainTex_ST.zw;\n"
    "    output.clipUV = (constants._GUIClipTextureMatrix * (constants.glstate_matrix_modelview0 * input.position)).xy;\n"
    "    return output;\n"
    "}\n";

std::string MetalFragment(const GUIFragment& fragment)
{
    return std::string("#include <metal_stdlib>\n"
                       "using namespace metal;\n"
                       "struct VexelFragmentInput { half4 color; float2 texcoord; float2 clipUV; };\n"
                       "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]],"
                       " texture2d<half> _MainTex [[texture(0)]], sampler sampler_MainTex [[sampler(0)]],"
                       " texture2d<half> _GUIClipTexture [[texture(1)]], sampler sampler_GUIClipTexture [[sampler(1)]])\n"
                       "{\n"
                       "    half4 tex = _MainTex.sample(sampler_MainTex, input.texcoord);\n"
                       "    half clip = _GUIClipTexture.sample(sampler_GUIClipTexture, input.clipUV).a;\n"
                       "    return ") +
           fragment.metal + ";\n}\n";
}

BuiltinShaderContent MakeGUIShader(const GUIFragment& fragment)
{
    const std::string text = std::string("Shader \"") + fragment.name +
                             "\" {\n"
                             "  Properties {\n"
                             "    _MainTex (\"Texture\", 2D) = \"white\" {}\n"
                             "  }\n"
                             "  SubShader {\n"
                             "    " + fragment.state + "\n"
                             "    Blend SrcAlpha OneMinusSrcAlpha\n"
                             "    Pass {\n" +
                             ShaderProgramBlocks() +
                             "    }\n"
                             "  }\n"
                             "  Fallback Off\n"
                             "}\n";
    const std::vector<MetalShaderConstant> vertexConstants = {{"glstate_matrix_mvp", 0, true, 4, 0},
                                                              {"glstate_matrix_modelview0", 64, true, 4, 0},
                                                              {"_GUIClipTextureMatrix", 128, true, 4, 0},
                                                              {"_MainTex_ST", 192, false, 4, 0}};
    const std::vector<MetalShaderTexture> textures = {{"_MainTex", 0, 2}, {"_GUIClipTexture", 1, 2}};
    const std::vector<uint8_t> blob = MakeSubProgramBlob(
        {MakeBinaryShaderRecord(kGLES3, GLSL(true, fragment)), MakeBinaryShaderRecord(kGLES3, ""),
         MakeBinaryShaderRecord(kGLES2, GLSL(false, fragment)), MakeBinaryShaderRecord(kGLES2, ""),
         MakeMetalShaderRecord(kMetalVertex, kMetalVertexSource, vertexConstants),
         MakeMetalShaderRecord(kMetalFragment, MetalFragment(fragment), {}, textures)});
    return BuiltinShaderContent{fragment.name, text, blob, fragment.pathID};
}
}

BuiltinShaderContent GUITextureShader() { return MakeGUIShader(kTexture); }
BuiltinShaderContent GUITextureBlitShader() { return MakeGUIShader(kBlit); }
BuiltinShaderContent GUITextureClipShader() { return MakeGUIShader(kClip); }
BuiltinShaderContent GUITextureClipTextShader() { return MakeGUIShader(kClipText); }
BuiltinShaderContent FontShader() { return MakeGUIShader(kFont); }

bool CheckGUIShaders(std::string& error)
{
    if (!CheckMetalSource(kMetalVertexSource, true, error))
    {
        error = "the GUI shaders' Metal vertex source fails: " + error;
        return false;
    }
    for (const GUIFragment* fragment : {&kTexture, &kBlit, &kClip, &kClipText})
    {
        if (!CheckMetalSource(MetalFragment(*fragment), false, error))
        {
            error = std::string("the Metal fragment source of '") + fragment->name + "' fails: " + error;
            return false;
        }
        for (bool es3 : {true, false})
            if (!CheckGlslWithValidator(GLSL(es3, *fragment), error))
            {
                error = std::string("the GLSL of '") + fragment->name + "' fails: " + error;
                return false;
            }
    }
    return true;
}
