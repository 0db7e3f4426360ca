#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "Runtime/GraphicsDevice/GLES/GlslPatchingGLES.h"
#include "Runtime/GraphicsDevice/GLES/GlslProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/VertexBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/VertexDeclarationGLES.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::BackEndTest;

// --- Text patching, no GL needed ------------------------------------------------------------

TEST(GlslPatchingGLES, StagesGetTheSharedTextAndAreTrimmed)
{
    const std::string source = "#version 300 es\n#ifdef VERTEX\nvoid v();\n#endif\n#ifdef FRAGMENT\nvoid f();\n#endif\n"
                               "#ifdef GEOMETRY\n\n#endif\n#define SHARED 1\n \t\n";
    const GlslStageTextsGLES texts = SplitGlslStagesGLES(source);
    EXPECT_EQ(texts.vertex, "#version 300 es\n#define SHARED 1\n \t\n\nvoid v();");
    EXPECT_EQ(texts.fragment, "#version 300 es\n#define SHARED 1\n \t\n\nvoid f();");
    EXPECT_EQ(texts.geometry, "");  // a block of 2 characters or less gets no shared text
    EXPECT_EQ(texts.hull, "");
    EXPECT_EQ(texts.domain, "");
}

TEST(GlslPatchingGLES, HeaderIsTheLeadingDirectivesAndWhitespace)
{
    struct Case
    {
        const char* text;
        const char* header;
    } cases[] = {
        {"", ""},
        {"#version 100\n#extension GL_X : enable\r\nvoid main(){}", "#version 100\n#extension GL_X : enable\r\n"},
        {"  \n#define A\nprecision", "  \n#define A\n"},
        {"#version 300 es", "#version 300 es"},  // ends inside the directive
        {"void main(){}\n#define B", ""},
    };
    for (const Case& c : cases)
    {
        std::string header, body;
        SplitGlslHeaderGLES(c.text, header, body);
        EXPECT_EQ(header, c.header) << c.text;
        EXPECT_EQ(header + body, c.text);
    }
    EXPECT_EQ(PatchGlslAdrenoGLES("#version 100\nvoid main(){}", true), "#version 100\n#define VEXEL_ADRENO_ES3 1\nvoid main(){}");
    EXPECT_EQ(PatchGlslAdrenoGLES("#version 100\nvoid main(){}", false), "#version 100\nvoid main(){}");
}

TEST(GlslPatchingGLES, FragmentPrecisionAndCubeLodWorkaround)
{
    const std::string text = "#version 100\n#extension GL_EXT_shader_texture_lod : enable\nvoid main(){}";
    EXPECT_EQ(PatchGlslFragmentGLES(text, 1, false, false, false),
              "#version 100\n#extension GL_EXT_shader_texture_lod : enable\nprecision mediump float;\nvoid main(){}");
    EXPECT_EQ(PatchGlslFragmentGLES(text, 2, true, false, false),
              "#version 100\n#extension GL_EXT_shader_texture_lod : enable\nprecision highp float;\nvoid main(){}");
    EXPECT_EQ(PatchGlslFragmentGLES("precision mediump float;\nvoid main(){}", 1, true, false, false),
              "precision mediump float;\nvoid main(){}");
    EXPECT_EQ(PatchGlslFragmentGLES(text, 6, true, true, false), text);  // desktop levels keep the text

    std::string lod = "a = textureCubeLodEXT(s, d, 1.0) + textureCubeGradEXT(s, d, x, y) + textureCube(s, d);";
    const size_t length = lod.size();
    LogCapture capture;
    EXPECT_TRUE(PatchTextureCubeLodGLES(lod));
    EXPECT_EQ(lod, "a = textureCubeLod   (s, d, 1.0) + textureCubeGradARB(s, d, x, y) + textureCube(s, d);");
    EXPECT_EQ(lod.size(), length);
    EXPECT_NE(capture.Text().find("GL_EXT_shader_texture_lod extension is buggy on PowerVR drivers.\n"), std::string::npos);
    std::string plain = "textureCube(s, d)";
    EXPECT_FALSE(PatchTextureCubeLodGLES(plain));
}

TEST(GlslPatchingGLES, UniformNamesTranslateToEngineNames)
{
    EXPECT_EQ(TranslateGlslUniformNameGLES("_glesLightSource[0].diffuse"), "vexel_LightColor0");
    EXPECT_EQ(TranslateGlslUniformNameGLES("_glesLightSource[3].position"), "vexel_LightPosition3");
    EXPECT_EQ(TranslateGlslUniformNameGLES("_glesLightSource[2].spotDirection"), "vexel_SpotDirection2");
    EXPECT_EQ(TranslateGlslUniformNameGLES("_glesLightSource[1].atten"), "vexel_LightAtten1");
    EXPECT_EQ(TranslateGlslUniformNameGLES("_glesLightSource[4].atten"), "_glesLightSource[4].atten");
    EXPECT_EQ(TranslateGlslUniformNameGLES("_glesLightModel.ambient"), "glstate_lightmodel_ambient");
    EXPECT_EQ(TranslateGlslUniformNameGLES("hlslcc_zcmp_ShadowMap"), "_ShadowMap");
    EXPECT_EQ(TranslateGlslUniformNameGLES("_Color"), "_Color");
}

// --- Programs on the driver ------------------------------------------------------------------

int g_BindAttrib = 0, g_Uniform4fv = 0;
decltype(EntryPointsGLES::glBindAttribLocation) g_RealBindAttrib;
decltype(EntryPointsGLES::glUniform4fv) g_RealUniform4fv;
void GL_APIENTRY CountBindAttrib(GLuint p, GLuint i, const GLchar* n) { ++g_BindAttrib; g_RealBindAttrib(p, i, n); }
void GL_APIENTRY CountUniform4fv(GLint l, GLsizei c, const GLfloat* v) { ++g_Uniform4fv; g_RealUniform4fv(l, c, v); }

class GlslProgramGLES : public BackEndTest
{
protected:
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        g_RealBindAttrib = Api().gl.glBindAttribLocation;
        g_RealUniform4fv = Api().gl.glUniform4fv;
        Api().gl.glBindAttribLocation = &CountBindAttrib;
        Api().gl.glUniform4fv = &CountUniform4fv;
        g_BindAttrib = g_Uniform4fv = 0;
    }
    void TearDown() override
    {
        if (m_Device != nullptr)
        {
            Api().gl.glBindAttribLocation = g_RealBindAttrib;
            Api().gl.glUniform4fv = g_RealUniform4fv;
        }
        BackEndTest::TearDown();
    }

    // A combined source in the context's language: coloured vertices moved by a matrix and three
    // offsets, tinted and scaled in the fragment stage, with two samplers.
    std::string Source() const
    {
        const bool es3 = IsES3();
        const std::string in = es3 ? "in" : "attribute", vout = es3 ? "out" : "varying", fin = es3 ? "in" : "varying";
        std::string s = es3 ? "#version 300 es\n" : "";
        s += "#ifdef VERTEX\n" + in + " vec4 _glesVertex;\n" + in + " vec4 _glesColor;\n"
             "uniform mat4 u_Matrix;\nuniform vec4 u_Offsets[3];\n" + vout + " vec4 v_Color;\n"
             "void main() { v_Color = _glesColor; gl_Position = u_Matrix * _glesVertex + u_Offsets[0] + u_Offsets[1] + "
             "u_Offsets[2]; }\n#endif\n";
        s += "#ifdef FRAGMENT\nuniform vec4 u_Tint;\nuniform float u_Scale;\nuniform int u_Count;\n"
             "uniform sampler2D u_Main;\nuniform samplerCube u_Sky;\n" + fin + " vec4 v_Color;\n";
        s += es3 ? "out vec4 o_Color;\n#define FRAG o_Color\n#define TEX2D texture\n#define TEXCUBE texture\n"
                 : "#define FRAG gl_FragColor\n#define TEX2D texture2D\n#define TEXCUBE textureCube\n";
        s += "void main() { FRAG = v_Color * u_Tint * u_Scale * float(u_Count) + TEX2D(u_Main, vec2(0.5)) * 0.001 + "
             "TEXCUBE(u_Sky, vec3(1.0)) * 0.001; }\n#endif\n";
        return s;
    }
    static int32_t IndexOf(const GpuProgramParameters& parameters, const char* name)
    {
        const GpuProgramParameters::ValueParameter* value = parameters.FindValueParam(name);
        return value == nullptr ? -1 : int32_t(value - parameters.GetValueParams().data());
    }
    static void AddVector(std::vector<uint8_t>& block, int32_t index, const float (&v)[4])
    {
        const size_t at = block.size();
        block.resize(at + 20);
        std::memcpy(block.data() + at, &index, 4);
        std::memcpy(block.data() + at + 4, v, 16);
    }
    static void AddMatrix(std::vector<uint8_t>& block, int32_t index, const float (&m)[16])
    {
        const size_t at = block.size();
        block.resize(at + 68);
        std::memcpy(block.data() + at, &index, 4);
        std::memcpy(block.data() + at + 4, m, 64);
    }
    static void End(std::vector<uint8_t>& block)
    {
        const int32_t end = -1;
        block.insert(block.end(), reinterpret_cast<const uint8_t*>(&end), reinterpret_cast<const uint8_t*>(&end) + 4);
    }
};

TEST_P(GlslProgramGLES, BuildsQueriesAndBindsAttributes)
{
    GpuProgramParameters parameters;
    ChannelAssigns channels;
    GlslGpuProgramGLES program(Source(), parameters, channels);
    ASSERT_TRUE(program.IsSupported());
    ASSERT_TRUE(IsGLESObject(program.GetGLProgram()));
    EXPECT_EQ(program.GetKind(), 6);
    EXPECT_TRUE(program.HasStage(kGlslSlotVertex));
    EXPECT_TRUE(program.HasStage(kGlslSlotFragment));
    EXPECT_FALSE(program.HasStage(kGlslSlotGeometry));
    const uint32_t gl = program.GetGLProgram();

    // Attributes at their fixed locations, with the channels that feed them.
    EXPECT_EQ(Api().gl.glGetAttribLocation(gl, "_glesVertex"), 0);
    EXPECT_EQ(Api().gl.glGetAttribLocation(gl, "_glesColor"), 1);
    EXPECT_EQ(channels.targetMask, 0x3u);
    EXPECT_EQ(channels.sources[0], 0);  // position
    EXPECT_EQ(channels.sources[1], 2);  // colour

    struct Expected
    {
        const char* name;
        const char* glName;
        int32_t dataType, columns, arraySize;
        bool matrix;
    } values[] = {
        {"u_Tint", "u_Tint", kShaderParamFloat, 4, 1, false},
        {"u_Scale", "u_Scale", kShaderParamFloat, 1, 1, false},
        {"u_Count", "u_Count", kShaderParamInt, 1, 1, false},
        {"u_Matrix", "u_Matrix", kShaderParamFloat, 4, 1, true},
        {"u_Offsets", "u_Offsets", kShaderParamFloat, 0, 3, false},
        {"u_Offsets0", "u_Offsets[0]", kShaderParamFloat, 4, 1, false},
        {"u_Offsets2", "u_Offsets[2]", kShaderParamFloat, 4, 1, false},
    };
    for (const Expected& e : values)
    {
        const GpuProgramParameters::ValueParameter* value = parameters.FindValueParam(e.name);
        ASSERT_NE(value, nullptr) << e.name;
        EXPECT_EQ(value->index, Api().gl.glGetUniformLocation(gl, e.glName)) << e.name;
        EXPECT_EQ(value->dataType, e.dataType) << e.name;
        EXPECT_EQ(value->columnCount, e.columns) << e.name;
        EXPECT_EQ(value->arraySize, e.arraySize) << e.name;
        EXPECT_EQ(value->isMatrix, e.matrix) << e.name;
    }
    EXPECT_EQ(parameters.FindValueParam("u_Offsets3"), nullptr);
    EXPECT_EQ(parameters.GetStatus(), GpuProgramParameters::kStatusReady);

    // Samplers take consecutive units, set in the program, with their dimensions.
    const GpuProgramParameters::TextureParameter* main = parameters.FindTextureParam("u_Main");
    const GpuProgramParameters::TextureParameter* sky = parameters.FindTextureParam("u_Sky");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(main->dimension, 2);
    EXPECT_EQ(sky->dimension, 4);
    EXPECT_NE(main->index, sky->index);
    GLint unit = -1;
    Api().gl.glGetUniformiv(gl, Api().gl.glGetUniformLocation(gl, "u_Sky"), &unit);
    EXPECT_EQ(unit, sky->index);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(GlslProgramGLES, AppliedValuesDrawAndUnchangedOnesAreNotSentAgain)
{
    GpuProgramParameters parameters;
    ChannelAssigns channels;
    GlslGpuProgramGLES program(Source(), parameters, channels);
    ASSERT_TRUE(program.IsSupported());

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float tint[4] = {1, 0.5f, 0, 1}, one[4] = {1, 0, 0, 0}, zero[4] = {};
    std::vector<uint8_t> block;
    AddMatrix(block, IndexOf(parameters, "u_Matrix"), identity);
    AddVector(block, IndexOf(parameters, "u_Tint"), tint);
    AddVector(block, IndexOf(parameters, "u_Scale"), one);
    AddVector(block, IndexOf(parameters, "u_Count"), one);
    for (const char* offset : {"u_Offsets0", "u_Offsets1", "u_Offsets2"})
        AddVector(block, IndexOf(parameters, offset), zero);
    End(block);
    const size_t valueBytes = block.size();
    block.resize(block.size() + 4, 0);  // the texture count that follows

    ASSERT_EQ(program.Apply(parameters, block.data()), block.data() + valueBytes);
    EXPECT_EQ(g_Uniform4fv, 4);  // the tint and the three offsets
    EXPECT_EQ(Api().GetCurrentProgram(), program.GetGLProgram());
    ASSERT_NE(program.Apply(parameters, block.data()), nullptr);
    EXPECT_EQ(g_Uniform4fv, 4);  // nothing changed: nothing sent

    // A triangle from a real vertex buffer, fed through the channels the program bound.
    struct Vertex { float x, y; uint8_t rgba[4]; };
    const Vertex vertices[3] = {{-1, -1, {255, 255, 255, 255}}, {3, -1, {255, 255, 255, 255}}, {-1, 3, {255, 255, 255, 255}}};
    VertexBuffer* buffer = m_Device->CreateVertexBuffer();
    m_Device->UpdateBuffer(buffer, 0, 0, sizeof(vertices), vertices, 0);
    VertexChannelLayout layout;
    layout.channels[0] = {0, 0, 0, 2};
    layout.channels[2] = {0, 8, 2, 4};
    const VertexStream stream{buffer, sizeof(Vertex)};
    BeginDrawing();
    ASSERT_TRUE(SetupVertexAttributes(*m_Device, channels, layout.channels, &stream, 0, 1, 3));
    Api().DrawArrays(kPrimitiveTriangles, 0, 3, 1);
    const uint32_t pixel = Pixel(5, 5);
    EXPECT_EQ(pixel >> 24, 255u);
    EXPECT_NEAR(double((pixel >> 16) & 0xFF), 128.0, 1.0);
    EXPECT_EQ((pixel >> 8) & 0xFF, 0u);
    m_Device->DeleteBuffer(buffer);

    // A block naming a value the program does not have is refused.
    std::vector<uint8_t> bad;
    AddVector(bad, int32_t(parameters.GetValueParams().size()), one);
    End(bad);
    glestest::g_Errors = 0;
    EXPECT_EQ(program.Apply(parameters, bad.data()), nullptr);
    EXPECT_EQ(glestest::g_Errors, 1);
}

TEST_P(GlslProgramGLES, UniformBlocksBecomeConstantBuffers)
{
    if (!IsES3())
        GTEST_SKIP() << "uniform blocks need an ES 3 context";
    const std::string source = "#version 300 es\n#ifdef VERTEX\nin vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n"
                               "#endif\n#ifdef FRAGMENT\nlayout(std140) uniform Globals { vec4 g_A; vec4 g_B[2]; float g_C; };\n"
                               "out vec4 c;\nvoid main() { c = g_A + g_B[1] + vec4(g_C); }\n#endif\n";
    GpuProgramParameters parameters;
    ChannelAssigns channels;
    GlslGpuProgramGLES program(source, parameters, channels);
    ASSERT_TRUE(program.IsSupported());
    ASSERT_EQ(parameters.GetConstantBuffers().size(), 1u);
    const GpuProgramParameters::ConstantBufferParameter& globals = parameters.GetConstantBuffers()[0];
    EXPECT_STREQ(GetShaderPropertyIDName(globals.nameId), "Globals");
    EXPECT_EQ(globals.bindPoint, 0);
    EXPECT_EQ(globals.size, 64);
    auto offsetOf = [&](const char* name) {
        for (const auto& value : globals.values)
            if (value.nameId == GetShaderPropertyID(name))
                return value.index;
        return -1;
    };
    EXPECT_EQ(offsetOf("g_A"), 0);
    EXPECT_EQ(offsetOf("g_B0"), 16);
    EXPECT_EQ(offsetOf("g_B1"), 32);
    EXPECT_EQ(offsetOf("g_C"), 48);
    EXPECT_TRUE(parameters.GetValueParams().empty());
    EXPECT_GE(m_Device->GetConstantBuffers().SetBinding(globals.nameId, -1, 64), 0);  // created on the device
}

TEST_P(GlslProgramGLES, PatchedSourcesPassTheReferenceCompiler)
{
    if (std::system("command -v glslangValidator >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "glslangValidator (Debian package glslang-tools) is not installed";
    const GraphicsCapsGLES& g = GetGraphicsCaps().gles;
    const GlslStageTextsGLES texts = SplitGlslStagesGLES(Source());
    const std::string stages[2][2] = {
        {"vert", PatchGlslAdrenoGLES(texts.vertex, g.isAdreno)},
        {"frag", PatchGlslFragmentGLES(texts.fragment, Api().GetLevel(), g.hasHighPrecisionFragment, g.isAdreno, false)}};
    for (const auto& stage : stages)
    {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
            ("vexel_glsl_" + std::to_string(getpid()) + "_" + std::to_string(GetParam()) + "." + stage[0]);
        {
            std::ofstream out(path);
            out << stage[1];
        }
        // ES 2 texts carry no #version line: the reference compiler takes them as GLSL ES 1.00.
        const std::string command = "glslangValidator " + path.string() + " > " + path.string() + ".log 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream log(path.string() + ".log");
        const std::string report((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_EQ(status, 0) << stage[1] << "\n" << report;
        std::filesystem::remove(path);
        std::filesystem::remove(path.string() + ".log");
    }
}

TEST_P(GlslProgramGLES, TangentTakesTheFirstFreeComponent)
{
    const std::string in = IsES3() ? "in" : "attribute";
    std::string source = IsES3() ? "#version 300 es\n" : "";
    source += "#ifdef VERTEX\n" + in + " vec4 in_POSITION0;\n" + in + " vec4 in_TEXCOORD0;\n" + in + " vec4 in_TEXCOORD1;\n" +
              in + " vec4 in_TANGENT0;\nvoid main() { gl_Position = in_POSITION0 + in_TEXCOORD0 + in_TEXCOORD1 + in_TANGENT0; }\n"
              "#endif\n#ifdef FRAGMENT\n" + (IsES3() ? "out vec4 c;\nvoid main() { c = vec4(1.0); }\n" :
                                                      "void main() { gl_FragColor = vec4(1.0); }\n") + "#endif\n";
    GpuProgramParameters parameters;
    ChannelAssigns channels;
    GlslGpuProgramGLES program(source, parameters, channels);
    ASSERT_TRUE(program.IsSupported());
    EXPECT_EQ(channels.sources[6], 7);  // the tangent channel feeds component 6
    EXPECT_EQ(Api().gl.glGetAttribLocation(program.GetGLProgram(), "in_TANGENT0"), 5);
    EXPECT_EQ(Api().gl.glGetAttribLocation(program.GetGLProgram(), "in_TEXCOORD1"), 4);

    // A text that names TANGENT only once (here in a comment) binds nothing for it.
    const std::string once = (IsES3() ? "#version 300 es\n" : "") + std::string("#ifdef VERTEX\n// TANGENT\n") + in +
                             " vec4 in_POSITION0;\nvoid main() { gl_Position = in_POSITION0; }\n#endif\n#ifdef FRAGMENT\n" +
                             (IsES3() ? "out vec4 c;\nvoid main() { c = vec4(1.0); }\n" :
                                        "void main() { gl_FragColor = vec4(1.0); }\n") + "#endif\n";
    ChannelAssigns onceChannels;
    GlslGpuProgramGLES onceProgram(once, parameters, onceChannels);
    ASSERT_TRUE(onceProgram.IsSupported());
    EXPECT_EQ(onceChannels.targetMask, 1u);
    EXPECT_EQ(onceChannels.sourceMask & (1u << 7), 0u);
}

TEST_P(GlslProgramGLES, TooManyAttributesStopBindingWithAnError)
{
    GetGraphicsCaps().gles.maxVertexAttribs = 3;
    const std::string in = IsES3() ? "in" : "attribute";
    std::string source = IsES3() ? "#version 300 es\n" : "";
    source += "#ifdef VERTEX\n" + in + " vec4 _glesVertex;\n" + in + " vec4 _glesColor;\n" + in +
              " vec4 _glesMultiTexCoord0;\nvoid main() { gl_Position = _glesVertex + _glesColor + _glesMultiTexCoord0; }\n"
              "#endif\n#ifdef FRAGMENT\n" + (IsES3() ? "out vec4 c;\nvoid main() { c = vec4(1.0); }\n" :
                                                      "void main() { gl_FragColor = vec4(1.0); }\n") + "#endif\n";
    GpuProgramParameters parameters;
    ChannelAssigns channels;
    GlslGpuProgramGLES program(source, parameters, channels);
    EXPECT_EQ(g_BindAttrib, 2);  // position and colour; texture coordinate 0 (location 3) never reaches GL
    EXPECT_EQ(glestest::g_LastError, "Shader uses too many vertex attributes for this platform");
    EXPECT_EQ(channels.sources[4], -1);
}

TEST_P(GlslProgramGLES, ArraysAboveNinetyNineAreCut)
{
    const std::string in = IsES3() ? "in" : "attribute";
    std::string source = IsES3() ? "#version 300 es\n" : "";
    source += "#ifdef VERTEX\n" + in + " vec4 _glesVertex;\nuniform vec4 big[120];\n"
              "void main() { gl_Position = big[int(_glesVertex.x)]; }\n#endif\n#ifdef FRAGMENT\n" +
              (IsES3() ? "out vec4 c;\nvoid main() { c = vec4(1.0); }\n" : "void main() { gl_FragColor = vec4(1.0); }\n") +
              "#endif\n";
    GpuProgramParameters parameters;
    ChannelAssigns channels;
    GlslGpuProgramGLES program(source, parameters, channels);
    ASSERT_TRUE(program.IsSupported());
    EXPECT_EQ(glestest::g_LastError, "GLSL: array sizes larger than 99 not supported");
    ASSERT_NE(parameters.FindValueParam("big"), nullptr);
    EXPECT_EQ(parameters.FindValueParam("big")->arraySize, 99);
    ASSERT_NE(parameters.FindValueParam("big98"), nullptr);
    EXPECT_EQ(parameters.FindValueParam("big98")->index, Api().gl.glGetUniformLocation(program.GetGLProgram(), "big[98]"));
    EXPECT_EQ(parameters.FindValueParam("big99"), nullptr);
}

TEST_P(GlslProgramGLES, FailedBuildLeavesAnUnsupportedProgramAndEmptySourceAnEmptyOne)
{
    GpuProgramParameters parameters;
    ChannelAssigns channels;
    {
        LogCapture capture;
        GlslGpuProgramGLES broken("#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n"
                                  "#ifdef FRAGMENT\nvoid main() { this is not glsl }\n#endif\n",
                                  parameters, channels, "Broken/Shader");
        EXPECT_FALSE(broken.IsSupported());
        EXPECT_EQ(broken.GetGLProgram(), 0u);
        EXPECT_NE(capture.Text().find("Note: Creation of internal variant of shader 'Broken/Shader' failed.\n"),
                  std::string::npos);
    }
    GlslGpuProgramGLES empty("", parameters, channels);
    EXPECT_TRUE(empty.IsSupported());
    EXPECT_EQ(empty.GetGLProgram(), 0u);
    EXPECT_EQ(empty.Apply(parameters, nullptr), nullptr);
}

TEST_P(GlslProgramGLES, DeviceFactoryCreatesTheProgram)
{
    CreateGpuProgramOutput output;
    GpuProgram* program = m_Device->CreateGpuProgram(IsES3() ? 4 : 5, Source().c_str(), output);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->IsSupported());
    ASSERT_NE(output.parameters, nullptr);
    EXPECT_NE(output.parameters->FindValueParam("u_Tint"), nullptr);
    EXPECT_EQ(output.channels->sources[0], 0);
    // Applied through the device: its program state takes the program; destroyed by the device.
    program->ApplyGpuProgram(nullptr, nullptr);
    EXPECT_EQ(Api().GetCurrentProgram(), static_cast<GlslGpuProgramGLES*>(program)->GetGLProgram());
    EXPECT_EQ(m_Device->GetDeviceState().gpuProgram, program);
    EXPECT_TRUE(m_Device->IsShaderActive(kShaderFragment));
    EXPECT_FALSE(m_Device->IsShaderActive(kShaderGeometry));
    m_Device->DestroyGpuProgram(program);
    VEXEL_DELETE(output.parameters, kMemShader);
    VEXEL_DELETE(output.channels, kMemShader);
}

INSTANTIATE_TEST_SUITE_P(API, GlslProgramGLES, ::testing::Values(3, 2));
}
