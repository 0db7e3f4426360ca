#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/ContentBuilder/SpriteShaderContent.h"
#include "Tools/ContentBuilder/TexturedShaderContent.h"
#include "Tools/ContentBuilder/CubeShaderContent.h"
#include "Tools/ContentBuilder/DeferredShaderContent.h"
#include "Tools/ContentBuilder/DepthNormalsShaderContent.h"
#include "Tools/ContentBuilder/PrePassLightingShaderContent.h"
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <lz4.h>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Platform/Metal/MetalStandIn.h"
#include "Runtime/Serialization/Shaders/BinaryShaderData.h"
#include "Tools/ContentBuilder/EffectShaderContent.h"
#include "Tools/ContentBuilder/ImageEffectShaderContent.h"
#include "Tools/ContentBuilder/WaterShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/ContentBuilder/GUIShaderContent.h"
#include "Tools/ContentBuilder/ShadowShaderContent.h"
#include "Tools/ContentBuilder/LightmapShaderContent.h"
#include "Tools/ContentBuilder/RealtimeLightmapShaderContent.h"
#include "Tools/ContentBuilder/GIShaderContent.h"
#include "Tools/ContentBuilder/SkyboxShaderContent.h"
#include "Tools/ContentBuilder/GlowShaderContent.h"
#include "Tools/ContentBuilder/KitShaderContent.h"
#include "Tools/ContentBuilder/PlanarShadowShaderContent.h"
#include "Tools/ContentBuilder/ProjectorShaderContent.h"

extern char** environ;

const char* const kBuiltinResourcesReferencePath = "Library/vexel default resources";

namespace
{
// Program types of the binary records: OpenGL ES 3 and OpenGL ES 2 GLSL, Metal vertex and fragment.
enum : uint32_t { kProgramTypeGLES3 = 4, kProgramTypeGLES2 = 5, kProgramTypeMetalVertex = 23, kProgramTypeMetalFragment = 24 };

// Combined GLSL: the shared lines, then one "#ifdef" block per stage.
const char kErrorGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main() { SV_Target0 = vec4(1.0, 0.0, 1.0, 1.0); }\n"
    "#endif\n";
const char kErrorGLES2[] =
    "#version 100\n"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "void main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n"
    "#endif\n";
const char kColorGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform mediump vec4 _Color;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main() { SV_Target0 = _Color; }\n"
    "#endif\n";
const char kColorGLES2[] =
    "#version 100\n"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform mediump vec4 _Color;\n"
    "void main() { gl_FragColor = _Color; }\n"
    "#endif\n";

// Metal: one program per stage, entry point "xlatMtlMain", constants in buffer 0 of the stage.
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
const char kErrorMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "fragment half4 xlatMtlMain() { return half4(1.0h, 0.0h, 1.0h, 1.0h); }\n";
const char kColorMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentConstants { float4 _Color; };\n"
    "fragment half4 xlatMtlMain(constant VexelFragmentConstants& constants [[buffer(0)]]) { return half4(constants._Color); }\n";

// The clear shader's Metal programs: the vertex colour of the clear quad.
const char kVertexColorMetalVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; half4 color [[attribute(1)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; half4 color; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    output.position = constants.glstate_matrix_mvp * input.position;\n"
    "    output.color = input.color;\n"
    "    return output;\n"
    "}\n";
const char kVertexColorMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelFragmentInput { half4 color; };\n"
    "fragment half4 xlatMtlMain(VexelFragmentInput input [[stage_in]]) { return input.color; }\n";

// The clear shader's programs: the vertex colour of the clear quad.
const char kVertexColorGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "in lowp vec4 in_COLOR0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out lowp vec4 vs_COLOR0;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; vs_COLOR0 = in_COLOR0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "in lowp vec4 vs_COLOR0;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main() { SV_Target0 = vs_COLOR0; }\n"
    "#endif\n";
const char kVertexColorGLES2[] =
    "#version 100\n"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute lowp vec4 _glesColor;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "varying lowp vec4 xlv_COLOR;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "varying lowp vec4 xlv_COLOR;\n"
    "void main() { gl_FragColor = xlv_COLOR; }\n"
    "#endif\n";

// The shadow-caster pass's programs: depth only (the pass masks colour out, so drawing every pass of
// the material leaves the colour of the first), pushed away from the viewer by
// vexel_LightShadowBias.x in normalised depth units (zero for the camera's depth texture).
const char kShadowCasterGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp vec4 vexel_LightShadowBias;\n"
    "void main() {\n"
    "  highp vec4 clip = glstate_matrix_mvp * in_POSITION0;\n"
    "  clip.z += vexel_LightShadowBias.x * clip.w;\n"
    "  gl_Position = clip;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main() { SV_Target0 = vec4(0.0); }\n"
    "#endif\n";
const char kShadowCasterGLES2[] =
    "#version 100\n"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp vec4 vexel_LightShadowBias;\n"
    "void main() {\n"
    "  highp vec4 clip = glstate_matrix_mvp * _glesVertex;\n"
    "  clip.z += vexel_LightShadowBias.x * clip.w;\n"
    "  gl_Position = clip;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "void main() { gl_FragColor = vec4(0.0); }\n"
    "#endif\n";
const char kShadowCasterMetalVertex[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VexelVertexInput { float4 position [[attribute(0)]]; };\n"
    "struct VexelVertexOutput { float4 position [[position]]; };\n"
    "struct VexelVertexConstants { float4x4 glstate_matrix_mvp; float4 vexel_LightShadowBias; };\n"
    "vertex VexelVertexOutput xlatMtlMain(VexelVertexInput input [[stage_in]], constant VexelVertexConstants& constants [[buffer(0)]])\n"
    "{\n"
    "    VexelVertexOutput output;\n"
    "    float4 clip = constants.glstate_matrix_mvp * input.position;\n"
    "    clip.z += constants.vexel_LightShadowBias.x * clip.w;\n"
    "    output.position = clip;\n"
    "    return output;\n"
    "}\n";
const char kShadowCasterMetalFragment[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "fragment half4 xlatMtlMain() { return half4(0.0h); }\n";

// Blob entries from `first` on: the vertex record (the combined program) and an empty fragment
// record per OpenGL ES platform, then Metal's vertex and fragment records.
std::string ProgramBlocksFrom(int first)
{
    auto sub = [first](const char* platform, int offset) {
        return std::string("      SubProgram \"") + platform + "\" {\n        GpuProgramIndex " + std::to_string(first + offset) +
               "\n      }\n";
    };
    return "    Program \"vp\" {\n" + sub("gles3 ", 0) + sub("gles ", 2) + sub("metal ", 4) + "    }\n" +
           "    Program \"fp\" {\n" + sub("gles3 ", 1) + sub("gles ", 3) + sub("metal ", 5) + "    }\n";
}

std::string ErrorShaderText()
{
    return std::string("Shader \"Internal-ErrorShader\" {\n"
                       "  SubShader {\n"
                       "    Pass {\n") +
           ShaderProgramBlocks() +
           "    }\n"
           "  }\n"
           "  Fallback Off\n"
           "}\n";
}

std::string UnlitColorText()
{
    return std::string("Shader \"Unlit/Color\" {\n"
                       "  Properties {\n"
                       "    _Color (\"Main Color\", Color) = (1.0, 1.0, 1.0, 1.0)\n"
                       "  }\n"
                       "  SubShader {\n"
                       "    Tags { \"Queue\" = \"Geometry\" \"RenderType\" = \"Opaque\" }\n"
                       "    Pass {\n") +
           ShaderProgramBlocks() +
           "    }\n"
           "    Pass {\n"
           "      Name \"SHADOWCASTER\"\n"
           "      Tags { \"LightMode\" = \"ShadowCaster\" }\n"
           "      ColorMask 0\n" +
           ProgramBlocksFrom(6) +
           "    }\n"
           "  }\n"
           "}\n";
}

// The Metal vertex program's constants: the model-view-projection matrix at offset 0.
const MetalShaderConstant kMetalVertexConstants[] = {{"glstate_matrix_mvp", 0, true, 4, 0}};
// The colour shader's fragment constants: "_Color" at offset 0.
const MetalShaderConstant kMetalColorConstants[] = {{"_Color", 0, false, 4, 0}};

// "Hidden/Internal-Clear": eight passes, pass i clearing colour (bit 0), depth (bit 1) and stencil
// (bit 2, to 0) with the colour of the quad's vertices.
std::string InternalClearText()
{
    std::string text = "Shader \"Hidden/Internal-Clear\" {\n"
                       "  SubShader {\n"
                       "    ZTest Always Cull Off\n";
    for (int pass = 0; pass < 8; ++pass)
    {
        text += "    Pass {\n";
        if ((pass & 1) == 0)
            text += "      ColorMask 0\n";
        text += (pass & 2) != 0 ? "      ZWrite On\n" : "      ZWrite Off\n";
        if ((pass & 4) != 0)
            text += "      Stencil { Ref 0 Comp Always Pass Replace }\n";
        text += ShaderProgramBlocks();
        text += "    }\n";
    }
    return text + "  }\n  Fallback Off\n}\n";
}

// The six records of one pass's programs (vertex constants: the model-view-projection matrix, or
// the ones given).
std::vector<std::vector<uint8_t>> ProgramRecords(const char* gles3, const char* gles2, const char* metalVertex, const char* metalFragment,
                                                 const std::vector<MetalShaderConstant>& fragmentConstants,
                                                 const std::vector<std::pair<int32_t, int32_t>>& channels = {},
                                                 std::vector<MetalShaderConstant> vertexConstants = {})
{
    if (vertexConstants.empty())
        vertexConstants.assign(std::begin(kMetalVertexConstants), std::end(kMetalVertexConstants));
    return {MakeBinaryShaderRecord(kProgramTypeGLES3, gles3, {}, channels), MakeBinaryShaderRecord(kProgramTypeGLES3, ""),
            MakeBinaryShaderRecord(kProgramTypeGLES2, gles2, {}, channels), MakeBinaryShaderRecord(kProgramTypeGLES2, ""),
            MakeMetalShaderRecord(kProgramTypeMetalVertex, metalVertex, vertexConstants),
            MakeMetalShaderRecord(kProgramTypeMetalFragment, metalFragment, fragmentConstants)};
}

std::vector<uint8_t> ProgramBlob(const char* gles3, const char* gles2, const char* metalVertex, const char* metalFragment,
                                 const std::vector<MetalShaderConstant>& fragmentConstants,
                                 const std::vector<std::pair<int32_t, int32_t>>& channels = {})
{
    return MakeSubProgramBlob(ProgramRecords(gles3, gles2, metalVertex, metalFragment, fragmentConstants, channels));
}

// "Unlit/Color": the colour pass's records (0 to 5), then the shadow caster's (6 to 11).
std::vector<uint8_t> UnlitColorBlob()
{
    const std::vector<MetalShaderConstant> color(std::begin(kMetalColorConstants), std::end(kMetalColorConstants));
    std::vector<std::vector<uint8_t>> records = ProgramRecords(kColorGLES3, kColorGLES2, kMetalVertex, kColorMetalFragment, color);
    const std::vector<std::vector<uint8_t>> caster =
        ProgramRecords(kShadowCasterGLES3, kShadowCasterGLES2, kShadowCasterMetalVertex, kShadowCasterMetalFragment, {}, {},
                       {{"glstate_matrix_mvp", 0, true, 4, 0}, {"vexel_LightShadowBias", 64, false, 4, 0}});
    records.insert(records.end(), caster.begin(), caster.end());
    return MakeSubProgramBlob(records);
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    out.insert(out.end(), bytes, bytes + 4);
}

void PadTo4(std::vector<uint8_t>& out)
{
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// A length-prefixed string padded to 4 bytes (the form of the binary records and of the stream).
void PutString(std::vector<uint8_t>& out, const std::string& text)
{
    PutU32(out, uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    PadTo4(out);
}

// The stage's text: the define of its block right after the "#version" line.
std::string StageText(const std::string& glsl, const char* define)
{
    const size_t lineEnd = glsl.find('\n');
    const size_t split = lineEnd == std::string::npos ? 0 : lineEnd + 1;
    return glsl.substr(0, split) + "#define " + define + "\n" + glsl.substr(split);
}

// A temporary file with the suffix glslangValidator takes the stage from; empty path on failure.
std::string WriteTemporary(const std::string& text, const char* suffix)
{
    std::string path = std::string("/tmp/vexel-glsl-XXXXXX") + suffix;
    const int fd = mkstemps(&path[0], int(std::strlen(suffix)));
    if (fd < 0)
        return std::string();
    const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    if (!written)
    {
        unlink(path.c_str());
        return std::string();
    }
    return path;
}

bool RunValidator(const std::string& vertexPath, const std::string& fragmentPath, std::string& error)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"glslangValidator", "-l", vertexPath.c_str(), fragmentPath.c_str(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "glslangValidator", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        error = "glslangValidator could not be run";
        return false;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        error = "the vertex and fragment stages do not compile and link";
        return false;
    }
    return true;
}
}

std::vector<uint8_t> MakeBinaryShaderRecord(uint32_t programType, const std::string& code, const std::vector<std::string>& keywords,
                                            const std::vector<std::pair<int32_t, int32_t>>& channels)
{
    std::vector<uint8_t> out;
    PutU32(out, kBinaryShaderDataMagic);
    PutU32(out, programType);
    for (int i = 0; i < 3; ++i)
        PutU32(out, 0);
    PutU32(out, uint32_t(keywords.size()));
    for (const std::string& keyword : keywords)
        PutString(out, keyword);
    PutString(out, code);
    PutU32(out, 0);  // channel mask
    PutU32(out, uint32_t(channels.size()));
    for (const std::pair<int32_t, int32_t>& channel : channels)
    {
        PutU32(out, uint32_t(channel.first));
        PutU32(out, uint32_t(channel.second));
    }
    PutU32(out, 0);  // constant buffers
    PutU32(out, 0);  // bindings
    return out;
}

bool MetalVertexInputChannels(const std::string& source, std::vector<std::pair<int32_t, int32_t>>& channels, std::string& error)
{
    // The builder's names of vertex inputs, by the mesh channel they read: position, normal,
    // colour, texture coordinates 0 (a cube map's direction among them) and 1.
    static const std::pair<const char*, int32_t> kInputNames[] = {{"position", 0}, {"normal", 1}, {"color", 2}, {"texcoord", 3},
                                                                   {"uv", 3}, {"direction", 3}, {"lightmapUV", 4}};
    static const char kAttribute[] = "[[attribute(";
    channels.clear();
    for (size_t at = source.find(kAttribute); at != std::string::npos; at = source.find(kAttribute, at + 1))
    {
        const int32_t input = std::atoi(source.c_str() + at + std::strlen(kAttribute));
        size_t end = at;
        while (end > 0 && source[end - 1] == ' ')
            --end;
        size_t begin = end;
        while (begin > 0 && (std::isalnum(static_cast<unsigned char>(source[begin - 1])) || source[begin - 1] == '_'))
            --begin;
        const std::string name = source.substr(begin, end - begin);
        const auto known = std::find_if(std::begin(kInputNames), std::end(kInputNames),
                                        [&](const std::pair<const char*, int32_t>& entry) { return name == entry.first; });
        if (known == std::end(kInputNames) || input < 0 || input > 15)
        {
            error = "vertex input \"" + name + "\" (attribute " + std::to_string(input) + ") reads no mesh channel the builder knows";
            return false;
        }
        channels.emplace_back(known->second, 12 + input);
    }
    return true;
}

std::vector<uint8_t> MakeMetalShaderRecord(uint32_t programType, const std::string& code,
                                           const std::vector<MetalShaderConstant>& constants,
                                           const std::vector<MetalShaderTexture>& textures, const std::vector<std::string>& keywords)
{
    std::vector<uint8_t> out;
    PutU32(out, kBinaryShaderDataMagic);
    PutU32(out, programType);
    for (int i = 0; i < 3; ++i)
        PutU32(out, 0);
    PutU32(out, uint32_t(keywords.size()));
    for (const std::string& keyword : keywords)
        PutString(out, keyword);
    PutString(out, code);
    // A vertex program binds each of its inputs to the mesh channel it reads (CheckMetalSource
    // refuses inputs of other names).
    std::vector<std::pair<int32_t, int32_t>> channels;
    std::string unknown;
    if (programType == kProgramTypeMetalVertex)
        MetalVertexInputChannels(code, channels, unknown);
    PutU32(out, 0);  // channel mask
    PutU32(out, uint32_t(channels.size()));
    for (const std::pair<int32_t, int32_t>& channel : channels)
    {
        PutU32(out, uint32_t(channel.first));
        PutU32(out, uint32_t(channel.second));
    }
    // Each texture binds (kind 0) at its index, with the sampler of the same index and its dimension.
    auto putTextures = [&]() {
        for (const MetalShaderTexture& t : textures)
        {
            PutString(out, t.name);
            PutU32(out, 0);
            PutU32(out, t.index);
            PutU32(out, (t.index << 8) | t.dimension);
        }
    };
    if (constants.empty())
    {
        PutU32(out, 0);  // constant buffers
        PutU32(out, uint32_t(textures.size()));
        putTextures();
        return out;
    }
    // The global entry (empty), then the stage's buffer 0 with its parameters.
    uint32_t size = 0;
    for (const MetalShaderConstant& c : constants)
        size = std::max(size, c.offset + (c.matrix ? 64u : 16u));
    PutU32(out, 2);
    PutString(out, "");
    PutU32(out, 0);
    PutU32(out, 0);
    PutString(out, "VexelConstants");
    PutU32(out, size);
    PutU32(out, uint32_t(constants.size()));
    for (const MetalShaderConstant& c : constants)
    {
        PutString(out, c.name);
        PutU32(out, c.offset);
        PutU32(out, c.matrix ? c.components : 1);  // rows
        PutU32(out, c.matrix ? 4 : c.components);  // columns
        PutU32(out, c.matrix ? 1 : 0);
        PutU32(out, 0);
        PutU32(out, c.type);
    }
    PutU32(out, uint32_t(1 + textures.size()));  // the buffer's binding at index 0, then the textures
    PutString(out, "VexelConstants");
    PutU32(out, 1);
    PutU32(out, 0);
    PutU32(out, 0);
    putTextures();
    return out;
}

std::vector<uint8_t> MakeShaderObjectStream(const std::string& name, const std::string& text, uint32_t decompressedSize,
                                            const std::vector<uint8_t>& compressed, const std::vector<int64_t>& dependencies,
                                            bool baked)
{
    std::vector<uint8_t> stream;
    PutString(stream, name);  // m_Name
    PutString(stream, text);  // m_Script
    PutString(stream, "");    // m_PathName
    PutU32(stream, decompressedSize);
    PutU32(stream, uint32_t(compressed.size()));
    stream.insert(stream.end(), compressed.begin(), compressed.end());
    PadTo4(stream);
    PutU32(stream, uint32_t(dependencies.size()));
    for (int64_t pathID : dependencies)
    {
        PutU32(stream, 0);  // in this file
        PutU32(stream, uint32_t(uint64_t(pathID)));
        PutU32(stream, uint32_t(uint64_t(pathID) >> 32));
    }
    stream.push_back(baked ? 1 : 0);  // m_ShaderIsBaked
    PadTo4(stream);
    return stream;
}

std::vector<uint8_t> MakeSubProgramBlob(const std::vector<std::vector<uint8_t>>& records)
{
    std::vector<uint8_t> blob;
    PutU32(blob, uint32_t(records.size()));
    uint32_t offset = uint32_t(4 + 8 * records.size());
    for (const std::vector<uint8_t>& record : records)
    {
        PutU32(blob, offset);
        PutU32(blob, uint32_t(record.size()));
        offset += uint32_t(record.size());
    }
    for (const std::vector<uint8_t>& record : records)
        blob.insert(blob.end(), record.begin(), record.end());
    return blob;
}

const char* ShaderProgramBlocks()
{
    static const std::string blocks = ProgramBlocksFrom(0);
    return blocks.c_str();
}

std::string ShaderProgramBlocksFrom(int first) { return ProgramBlocksFrom(first); }

std::vector<BuiltinShaderContent> MakeBuiltinShaders()
{
    std::vector<BuiltinShaderContent> shaders = {{"Internal-ErrorShader", ErrorShaderText(), ProgramBlob(kErrorGLES3, kErrorGLES2, kMetalVertex, kErrorMetalFragment, {}),
             kErrorShaderPathID},
            {"Unlit/Color", UnlitColorText(), UnlitColorBlob(), kUnlitColorShaderPathID},
            // Position (source 0) and colour (source 2) feed the vertex inputs 0 and 1.
            {"Hidden/Internal-Clear", InternalClearText(),
             ProgramBlob(kVertexColorGLES3, kVertexColorGLES2, kVertexColorMetalVertex, kVertexColorMetalFragment, {}, {{0, 0}, {2, 1}}),
             kInternalClearShaderPathID},
            MakeSpritesDefaultShader(),
            MakeUnlitTexturedShader(),
            MakeBlitCopyShader(),
            MakeInvertColorsShader(),
            MakeLitColorShader(),
            MakeGradientSkyboxShader(),
            MakeTintedGradientSkyboxShader(),
            MakeLightmappedShader(),
            MakeRealtimeLightmapShader(),
            MakeEmissiveColorShader(),
            MakeGIDebugTextureShader(),
            MakeKitPanelShader(),
            MakeInternalHaloShader(),
            MakeInternalFlareShader(),
            MakeProjectorAddColorShader(),
            MakeProjectorDecalShader(),
            MakeShadowCollectShader(),
            MakeCubeBlurShader(),
            MakeCubeCopyShader(),
            MakeCubeBlendShader(),
            MakeCameraDepthNormalsShader(),
            MakeCombineDepthNormalsShader(),
            MakePrePassLightingShader(),
            MakeDeferredShadingShader(),
            MakeDeferredReflectionsShader(),

            GUITextureClipShader(),
            GUITextureClipTextShader(),
            GUITextureShader(),
            GUITextureBlitShader(),
            FontShader()};
    for (BuiltinShaderContent& effect : MakeImageEffectShaders())
        shaders.push_back(std::move(effect));
    shaders.push_back(MakeWaterShader());
    shaders.push_back(MakePlanarShadowShader());
    return shaders;
}

bool CheckGlslWithValidator(const std::string& glsl, std::string& error)
{
    const std::string vertex = WriteTemporary(StageText(glsl, "VERTEX"), ".vert");
    const std::string fragment = WriteTemporary(StageText(glsl, "FRAGMENT"), ".frag");
    bool ok = false;
    if (vertex.empty() || fragment.empty())
        error = "no temporary files for the GLSL check";
    else
        ok = RunValidator(vertex, fragment, error);
    for (const std::string& path : {vertex, fragment})
        if (!path.empty())
            unlink(path.c_str());
    return ok;
}

namespace
{
// The shaders a text names through its fallback and use-passes; false when it does not parse.
bool ReferencedShaders(const BuiltinShaderContent& shader, std::string& name, std::vector<std::string>& referenced)
{
    Tincture::ShaderErrorList errors;
    std::unique_ptr<Tincture::ParserShader> tree(Tincture::ParseShader(shader.text.data(), shader.text.size(), 16, errors));
    if (tree == nullptr)
        return false;
    name = tree->name;
    if (!tree->fallbackName.empty())
        referenced.push_back(tree->fallbackName);
    for (const Tincture::ParserSubShader* sub : tree->subShaders)
        for (const Tincture::ParserBasePass* pass : sub->passes)
            if (pass->GetKind() == Tincture::ParserBasePass::kUse)
            {
                const std::string& reference = static_cast<const Tincture::ParserUsePass*>(pass)->name;
                referenced.push_back(reference.substr(0, reference.rfind('/')));
            }
    return true;
}
}

bool CheckShaderReferences(const std::vector<BuiltinShaderContent>& shaders, std::string& error)
{
    // Edges from each shader to the shaders its fallback and use-passes name.
    std::map<std::string, std::vector<std::string>> edges;
    // Path ids identify the shaders in the built-in resources: two alike would leave one unreachable.
    std::map<int64_t, std::string> byPathID;
    for (const BuiltinShaderContent& shader : shaders)
    {
        const auto [clash, added] = byPathID.emplace(shader.pathID, shader.name);
        if (!added)
        {
            error = "'" + shader.name + "' and '" + clash->second + "' share path id " + std::to_string(shader.pathID);
            return false;
        }
        std::string name;
        std::vector<std::string> referenced;
        if (!ReferencedShaders(shader, name, referenced))
        {
            error = "'" + shader.name + "' does not parse";
            return false;
        }
        std::vector<std::string>& to = edges[name];
        to.insert(to.end(), referenced.begin(), referenced.end());
    }
    for (const auto& start : edges)
    {
        // Depth-first from each shader: reaching it again is a cycle.
        std::vector<std::string> pending(start.second);
        std::set<std::string> seen;
        while (!pending.empty())
        {
            const std::string next = pending.back();
            pending.pop_back();
            if (next == start.first)
            {
                error = "'" + start.first + "' refers back to itself through fallbacks or UsePass";
                return false;
            }
            if (!seen.insert(next).second)
                continue;
            const auto found = edges.find(next);
            if (found != edges.end())
                pending.insert(pending.end(), found->second.begin(), found->second.end());
        }
    }
    return true;
}

bool BuiltinShaderDependencies(const std::vector<BuiltinShaderContent>& shaders, const BuiltinShaderContent& shader,
                               std::vector<int64_t>& pathIDs, std::string& error)
{
    std::string name;
    std::vector<std::string> referenced;
    if (!ReferencedShaders(shader, name, referenced))
    {
        error = "'" + shader.name + "' does not parse";
        return false;
    }
    for (const std::string& reference : referenced)
    {
        const BuiltinShaderContent* found = nullptr;
        for (const BuiltinShaderContent& other : shaders)
            if (other.name == reference)
                found = &other;
        if (found == nullptr)
        {
            // A baked shader resolves names among its dependencies only.
            error = "'" + shader.name + "' refers to '" + reference + "', which is no built-in shader";
            return false;
        }
        if (std::find(pathIDs.begin(), pathIDs.end(), found->pathID) == pathIDs.end())
            pathIDs.push_back(found->pathID);
    }
    return true;
}

bool CheckMetalSource(const std::string& source, bool vertex, std::string& error)
{
    // No Metal compiler exists here: the platform's stand-in reads the entry points and their stages.
    MetalDevice* device = MetalStandInCreateSystemDefaultDevice();
    MetalError* compileError = nullptr;
    MetalLibrary* library = device->newLibraryWithSource(source.c_str(), &compileError);
    MetalFunction* function = library != nullptr ? library->newFunctionWithName("xlatMtlMain") : nullptr;
    const MetalFunctionType wanted = vertex ? kMetalFunctionTypeVertex : kMetalFunctionTypeFragment;
    bool ok = function != nullptr && function->functionType() == wanted;
    if (!ok)
        error = compileError != nullptr ? compileError->localizedFailureReason()
                                        : std::string("no ") + (vertex ? "vertex" : "fragment") + " entry point \"xlatMtlMain\"";
    std::vector<std::pair<int32_t, int32_t>> channels;
    if (ok && vertex)
        ok = MetalVertexInputChannels(source, channels, error);
    MetalRelease(function);
    MetalRelease(library);
    MetalRelease(compileError);
    MetalRelease(device);
    return ok;
}

bool CheckBuiltinShaders(std::string& error)
{
    if (!CheckShaderReferences(MakeBuiltinShaders(), error) || !CheckSpritesDefaultPrograms(error) || !CheckUnlitTexturedPrograms(error) ||
        !CheckCubeShaderPrograms(error) || !CheckDepthNormalsShaderPrograms(error) || !CheckDeferredShaderPrograms(error) ||
        !CheckShadowShaderPrograms(error) || !CheckPrePassLightingShaderPrograms(error) || !CheckSkyboxShaderPrograms(error) ||
        !CheckLightmappedShaderPrograms(error) || !CheckRealtimeLightmapShaderPrograms(error) || !CheckGIShaderPrograms(error) ||
        !CheckKitPanelShaderPrograms(error) || !CheckGlowShaderPrograms(error) ||
        !CheckProjectorAddColorPrograms(error) || !CheckImageEffectShaderPrograms(error) || !CheckWaterShaderPrograms(error) ||
        !CheckPlanarShadowPrograms(error))
        return false;
    const std::pair<const char*, bool> metal[] = {{kMetalVertex, true},
                                                  {kErrorMetalFragment, false},
                                                  {kColorMetalFragment, false},
                                                  {kShadowCasterMetalVertex, true},
                                                  {kShadowCasterMetalFragment, false},
                                                  {kVertexColorMetalVertex, true},
                                                  {kVertexColorMetalFragment, false}};
    for (const auto& program : metal)
        if (!CheckMetalSource(program.first, program.second, error))
        {
            error = "a built-in shader's Metal source fails: " + error;
            return false;
        }
    for (const char* glsl : {kErrorGLES3, kErrorGLES2, kColorGLES3, kColorGLES2, kShadowCasterGLES3, kShadowCasterGLES2, kVertexColorGLES3,
                             kVertexColorGLES2})
        if (!CheckGlslWithValidator(glsl, error))
        {
            error = "a built-in shader's GLSL fails: " + error;
            return false;
        }
    if (!CheckGUIShaders(error))
        return false;
    return CheckEffectShaders(error);
}

bool AddBuiltinShaders(SerializedFileWriter& writer)
{
    std::string error;
    const std::vector<BuiltinShaderContent> shaders = MakeBuiltinShaders();
    if (!CheckShaderReferences(shaders, error))
    {
        std::fprintf(stderr, "vexel_content_builder: %s\n", error.c_str());
        return false;
    }
    for (const BuiltinShaderContent& shader : shaders)
    {
        // The shader's stream: the text asset's fields, the blob's size, the LZ4 blob, the
        // dependencies (none) and the baked flag.
        std::vector<uint8_t> compressed(size_t(LZ4_compressBound(int(shader.blob.size()))));
        const int compressedSize = LZ4_compress_default(reinterpret_cast<const char*>(shader.blob.data()),
                                                        reinterpret_cast<char*>(compressed.data()), int(shader.blob.size()),
                                                        int(compressed.size()));
        if (compressedSize <= 0)
        {
            std::fprintf(stderr, "vexel_content_builder: the blob of '%s' does not compress\n", shader.name.c_str());
            return false;
        }
        compressed.resize(size_t(compressedSize));
        std::vector<int64_t> dependencies;
        if (!BuiltinShaderDependencies(shaders, shader, dependencies, error))
        {
            std::fprintf(stderr, "vexel_content_builder: %s\n", error.c_str());
            return false;
        }
        writer.AddRawObject(kClassID_Shader,
                            MakeShaderObjectStream(shader.name, shader.text, uint32_t(shader.blob.size()), compressed, dependencies, true),
                            shader.pathID);
    }
    return true;
}

bool FillScriptMapper(Object& manager, ContentIdentifiers& identifiers)
{
    ScriptMapper* mapper = dynamic_pptr_cast<ScriptMapper>(&manager);
    if (mapper == nullptr)
        return false;
    for (const BuiltinShaderContent& shader : MakeBuiltinShaders())
    {
        std::string name;
        std::vector<std::string> referenced;
        if (!ReferencedShaders(shader, name, referenced))
            return false;
        const InstanceID id = identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, shader.pathID);
        mapper->GetShaders().Add(PPtr<Shader>(id), name);
    }
    return true;
}
