#include "Tools/ContentBuilder/WaterShaderContent.h"
#include "Game/Effects/Water/WaterShaderNames.h"

namespace
{
// Program types of the binary records, as ShaderContent.cpp writes them.
enum : uint32_t { kWaterGLES3 = 4, kWaterGLES2 = 5 };

struct WaterVariant
{
    const char* mode;
    bool displace;
    bool edgeBlend;
};

// Off before on and simple first: with none of a pair's keywords enabled the first variant wins.
std::vector<WaterVariant> Variants()
{
    std::vector<WaterVariant> variants;
    for (const char* mode : {kWaterSimpleKeyword, kWaterReflectiveKeyword, kWaterRefractiveKeyword})
        for (const bool displace : {false, true})
            for (const bool edgeBlend : {false, true})
                variants.push_back({mode, displace, edgeBlend});
    return variants;
}

std::vector<std::string> KeywordsOf(const WaterVariant& variant)
{
    return {variant.mode, variant.displace ? kWaterDisplaceOnKeyword : kWaterDisplaceOffKeyword,
            variant.edgeBlend ? kWaterEdgeBlendOnKeyword : kWaterEdgeBlendOffKeyword};
}

const char kWaterVertexBody[] =
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp vec4 _WaveScale4;\n"
    "uniform highp vec4 _WaveOffset;\n"
    "uniform highp float _DisplaceAmount;\n"
    "void main() {\n"
    "  highp vec4 pos = W_POSITION;\n"
    "  highp vec4 world = _Object2World * pos;\n"
    "#ifdef WATER_DISPLACE_ON\n"
    "  pos.y += sin((world.x * _WaveScale4.x + _WaveOffset.x) * 6.2831853) * _DisplaceAmount;\n"
    "  world = _Object2World * pos;\n"
    "#endif\n"
    "  gl_Position = glstate_matrix_mvp * pos;\n"
    "  w_screen = gl_Position;\n"
    "  w_waves = vec4(world.xz * _WaveScale4.xy + _WaveOffset.xy, world.xz * _WaveScale4.zw + _WaveOffset.zw);\n"
    "  w_world = world.xyz;\n"
    "}\n";

const char kWaterFragmentBody[] =
    "uniform sampler2D _ReflectionTex;\n"
    "uniform sampler2D _RefractionTex;\n"
    "uniform sampler2D _CameraDepthTexture;\n"
    "uniform highp vec4 _HorizonColor;\n"
    "uniform highp vec4 _SpecColor;\n"
    "uniform highp vec4 _SpecularLightDir;\n"
    "uniform highp vec4 _WorldSpaceCameraPos;\n"
    "uniform highp vec4 _ZBufferParams;\n"
    "uniform highp float _ReflDistort;\n"
    "uniform highp float _Fresnel;\n"
    "uniform highp float _Shininess;\n"
    "uniform highp float _InvFade;\n"
    "void main() {\n"
    "  highp vec2 uv = w_screen.xy / w_screen.w * 0.5 + 0.5;\n"
    "  highp vec2 distort = (vec2(sin(w_waves.x * 6.2831853), cos(w_waves.w * 6.2831853))) * _ReflDistort;\n"
    "#if defined(WATER_REFRACTIVE)\n"
    "  highp vec4 color = mix(W_TEX(_RefractionTex, uv - distort), W_TEX(_ReflectionTex, uv + distort), _Fresnel);\n"
    "#elif defined(WATER_REFLECTIVE)\n"
    "  highp vec4 color = vec4(mix(W_TEX(_ReflectionTex, uv + distort).rgb, _HorizonColor.rgb, _HorizonColor.a), 1.0);\n"
    "#else\n"
    "  highp vec4 color = vec4(_HorizonColor.rgb, 1.0);\n"
    "#endif\n"
    "  highp vec3 view = _WorldSpaceCameraPos.xyz - w_world;\n"
    "  highp vec3 halfway = view / max(length(view), 1e-4) - _SpecularLightDir.xyz;\n"
    "  highp float up = max(halfway.y / max(length(halfway), 1e-4), 0.0);\n"
    "  color.rgb += _SpecColor.rgb * pow(up, _Shininess);\n"
    "#ifdef WATER_EDGEBLEND_ON\n"
    "  highp float scene = 1.0 / (_ZBufferParams.z * W_TEX(_CameraDepthTexture, uv).r + _ZBufferParams.w);\n"
    "  color.a = clamp(_InvFade * (scene - w_screen.w), 0.0, 1.0);\n"
    "#else\n"
    "  color.a = 1.0;\n"
    "#endif\n"
    "  W_OUT = color;\n"
    "}\n";

std::string Defines(const WaterVariant& variant)
{
    std::string text;
    for (const std::string& keyword : KeywordsOf(variant))
        text += "#define " + keyword + " 1\n";
    return text;
}

std::string WaterProgram(const WaterVariant& variant, bool gles3)
{
    const std::string varyingOut = gles3 ? "out" : "varying", varyingIn = gles3 ? "in" : "varying";
    auto varyings = [](const std::string& qualifier) {
        return qualifier + " highp vec4 w_screen;\n" + qualifier + " highp vec4 w_waves;\n" + qualifier + " highp vec3 w_world;\n";
    };
    std::string text = gles3 ? "#version 300 es\n" : "#version 100\n";
    text += Defines(variant) + "#ifdef VERTEX\n";
    text += gles3 ? "in highp vec4 in_POSITION0;\n#define W_POSITION in_POSITION0\n" : "attribute highp vec4 _glesVertex;\n#define W_POSITION _glesVertex\n";
    text += varyings(varyingOut) + kWaterVertexBody + "#endif\n#ifdef FRAGMENT\nprecision highp float;\n";
    text += gles3 ? "#define W_TEX texture\nlayout(location = 0) out mediump vec4 SV_Target0;\n#define W_OUT SV_Target0\n"
                  : "#define W_TEX texture2D\n#define W_OUT gl_FragColor\n";
    return text + varyings(varyingIn) + kWaterFragmentBody + "#endif\n";
}

std::string SubProgram(const char* platform, size_t index)
{
    return std::string("      SubProgram \"") + platform + "\" {\n        GpuProgramIndex " + std::to_string(index) + "\n      }\n";
}
}

BuiltinShaderContent MakeWaterShader()
{
    // As the sprite shader: a combined program per variant in the vertex records, one empty
    // fragment record per dialect.
    std::vector<std::vector<uint8_t>> records;
    std::string vertex = "    Program \"vp\" {\n", fragment = "    Program \"fp\" {\n";
    const std::vector<std::pair<int32_t, int32_t>> channels = {{0, 0}};
    for (const bool gles3 : {true, false})
    {
        const char* platform = gles3 ? "gles3 " : "gles ";
        const uint32_t type = gles3 ? kWaterGLES3 : kWaterGLES2;
        for (const WaterVariant& variant : Variants())
        {
            vertex += SubProgram(platform, records.size());
            records.push_back(MakeBinaryShaderRecord(type, WaterProgram(variant, gles3), KeywordsOf(variant), channels));
        }
        fragment += SubProgram(platform, records.size());
        records.push_back(MakeBinaryShaderRecord(type, ""));
    }
    const std::string text = std::string("Shader \"Hidden/Effects/Water\" {\n"
                                         "  Properties {\n"
                                         "    _HorizonColor (\"Horizon colour\", Color) = (0.17, 0.46, 0.6, 0.25)\n"
                                         "    _SpecColor (\"Specular colour\", Color) = (0.3, 0.3, 0.3, 1)\n"
                                         "    _Shininess (\"Shininess\", Float) = 200\n"
                                         "    _Fresnel (\"Reflection share\", Float) = 0.5\n"
                                         "    _ReflDistort (\"Distortion\", Float) = 0\n"
                                         "    _DisplaceAmount (\"Displacement\", Float) = 0.1\n"
                                         "    _InvFade (\"Edge softness\", Float) = 1\n"
                                         "    WaveSpeed (\"Wave speed\", Vector) = (9, 4.5, -8, -3.5)\n"
                                         "    _WaveScale (\"Wave scale\", Float) = 0.063\n"
                                         "    _ReflectionTex (\"Reflection\", 2D) = \"black\" {}\n"
                                         "    _RefractionTex (\"Refraction\", 2D) = \"black\" {}\n"
                                         "  }\n"
                                         "  SubShader {\n"
                                         "    Tags { \"") +
                             kWaterModeTag + "\" = \"" + kWaterModeRefractive +
                             "\" \"Queue\" = \"Transparent\" \"RenderType\" = \"Transparent\" }\n"
                             "    LOD 200\n"
                             "    Pass {\n"
                             "      Blend SrcAlpha OneMinusSrcAlpha\n"
                             "      ZWrite Off\n" +
                             vertex + "    }\n" + fragment + "    }\n    }\n  }\n  Fallback Off\n}\n";
    return BuiltinShaderContent{"Hidden/Effects/Water", text, MakeSubProgramBlob(records), kWaterShaderPathID};
}

bool CheckWaterShaderPrograms(std::string& error)
{
    for (const WaterVariant& variant : Variants())
        for (const bool gles3 : {true, false})
            if (!CheckGlslWithValidator(WaterProgram(variant, gles3), error))
            {
                error = "'Hidden/Effects/Water' GLSL fails: " + error;
                return false;
            }
    return true;
}
