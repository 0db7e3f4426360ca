#include "Runtime/GraphicsDevice/GLES/GLESApiShaders.h"
#include <string>
#include "Runtime/GraphicsDevice/GLES/DebugRecordGLES.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/GraphicsDevice/GLES/GLESDeviceFixture.h"

namespace
{
class GLESShaders : public GLESFixture
{
protected:
    const char* Version() const { return IsES3() ? "#version 300 es\n" : ""; }
    uint32_t Compile(int32_t stage, const std::string& body)
    {
        uint32_t shader = Api().CreateShader(stage, (Version() + body).c_str());
        EXPECT_TRUE(Api().CheckShader(shader)) << body;
        return shader;
    }
};

TEST_P(GLESShaders, LinkFailureReportsTheInfoLogAndDeletesTheProgram)
{
    // The fragment stage reads a varying the vertex stage never declares.
    const std::string in = IsES3() ? "in" : "varying";
    const std::string out = IsES3() ? "out vec4 c;\n" : "";
    uint32_t vs = Compile(0, "void main() { gl_Position = vec4(0.0); }\n");
    uint32_t fs = Compile(4, "precision mediump float;\n" + in + " vec4 missing;\n" + out +
                                 "void main() { " + (IsES3() ? "c" : "gl_FragColor") + " = missing; }\n");
    uint32_t program = CreateProgramWithShadersGLES(Api(), vs, 0, 0, 0, fs);
    LinkProgramGLES(Api(), program);
    Api().UseProgram(program, true);
    LogCapture capture;
    EXPECT_FALSE(Api().CheckProgram(program));
    EXPECT_EQ(program, kGLESNoObject);
    EXPECT_EQ(Api().GetCurrentProgram(), 0u);  // the failed program was current: unbound first
    ASSERT_FALSE(capture.Messages().empty());
    const std::string message = capture.Messages().back().message;
    EXPECT_EQ(message.rfind("-------- GLSL link error: ", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("-------- GLSL link error: \n\n").size());  // the driver's log is in it
    Api().DeleteShader(vs);
    Api().DeleteShader(fs);
    EXPECT_EQ(vs, kGLESNoObject);
}

TEST_P(GLESShaders, ProgramBindingIsCachedAndDeletingOnlyUnbindsTheCurrentOne)
{
    uint32_t vs = Compile(0, "void main() { gl_Position = vec4(0.0); }\n");
    uint32_t fs = Compile(4, std::string("precision mediump float;\n") + (IsES3() ? "out vec4 c;\n" : "") +
                                 "void main() { " + (IsES3() ? "c" : "gl_FragColor") + " = vec4(1.0); }\n");
    uint32_t a = CreateProgramWithShadersGLES(Api(), vs, 0, 0, 0, fs);
    uint32_t b = CreateProgramWithShadersGLES(Api(), vs, 0, 0, 0, fs);
    LinkProgramGLES(Api(), a);
    LinkProgramGLES(Api(), b);
    ASSERT_TRUE(Api().CheckProgram(a));
    ASSERT_TRUE(Api().CheckProgram(b));

    Api().UseProgram(a, false);
    Api().UseProgram(a, true);  // same program: nothing changes, the flag included
    EXPECT_EQ(Api().GetCurrentProgram(), a);
    Api().DeleteProgram(b);  // not current: the binding stays
    EXPECT_EQ(b, kGLESNoObject);
    EXPECT_EQ(Api().GetCurrentProgram(), a);
    GLint bound = -1;
    Api().gl.glGetIntegerv(GL_CURRENT_PROGRAM, &bound);
    EXPECT_EQ(uint32_t(bound), a);
    Api().DeleteProgram(a);
    EXPECT_EQ(Api().GetCurrentProgram(), 0u);
    Api().gl.glGetIntegerv(GL_CURRENT_PROGRAM, &bound);
    EXPECT_EQ(bound, 0);
    uint32_t none = 0;
    Api().DeleteProgram(none);  // no object: nothing happens
    EXPECT_EQ(none, 0u);
    Api().DeleteShader(vs);
    Api().DeleteShader(fs);
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GLESShaderStages, TablesAndReverseLookup)
{
    const uint32_t types[6] = {GL_VERTEX_SHADER, GL_TESS_CONTROL_SHADER, GL_TESS_EVALUATION_SHADER,
                               GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER, GL_COMPUTE_SHADER};
    for (int32_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(ShaderTypeGLES(i), types[i]);
        EXPECT_EQ(ShaderStageFromTypeGLES(types[i]), uint32_t(i));
    }
    EXPECT_EQ(ShaderStageFromTypeGLES(GL_TEXTURE_2D), kGLESUnsupported);
    EXPECT_EQ(ShaderTypeGLES(6), kGLESOutOfTable);
    EXPECT_STREQ(ShaderStageNameGLES(4), "fragment evaluation shader");
    EXPECT_STREQ(ShaderStageNameGLES(-1), "");
}

// Scoped debug capability flags (the caps are process-wide).
struct DebugCaps
{
    explicit DebugCaps(bool khr)
        : m_Saved{GetGraphicsCaps().gles.hasKHRDebug, GetGraphicsCaps().gles.useDebugOutput,
                  GetGraphicsCaps().gles.hasDebugLabel}
    {
        GetGraphicsCaps().gles.hasKHRDebug = khr;
        GetGraphicsCaps().gles.useDebugOutput = khr;
    }
    ~DebugCaps()
    {
        GetGraphicsCaps().gles.hasKHRDebug = m_Saved[0];
        GetGraphicsCaps().gles.useDebugOutput = m_Saved[1];
        GetGraphicsCaps().gles.hasDebugLabel = m_Saved[2];
    }
    bool m_Saved[3];
};

TEST_P(GLESShaders, InsertedDebugMessagesReachTheCallbackWithTheRecordedCall)
{
    const bool khr = Api().HasExtension("GL_KHR_debug") && Api().gl.glDebugMessageCallback != nullptr;
    DebugCaps caps(khr);
    DebugRecordGLES& record = Api().GetDebugRecord();
    LogCapture capture;
    if (khr)
    {
        EnableDebugOutputGLES(record, Api());
        record.callName = "glTestCall";
        record.file = "Renderer.cpp";
        record.line = 42;
        InsertDebugMessageGLES(record, "frame marker");
        EXPECT_NE(capture.Text().find(
                      "OPENGL DEBUG: Application: message(notification) 0: frame marker (Renderer.cpp:42, glTestCall)\n"),
                  std::string::npos)
            << capture.Text();
        // A driver error arrives with its words.
        capture.Clear();
        Api().gl.glBindTexture(0x1234, 0);
        Api().gl.glGetError();
        EXPECT_NE(capture.Text().find("OPENGL DEBUG: OpenGL: error(high)"), std::string::npos) << capture.Text();
        record.callName = record.file = nullptr;
        record.line = 0;
        Api().gl.glDisable(GL_DEBUG_OUTPUT);
    }
    // Without debug output an insert does nothing.
    GetGraphicsCaps().gles.useDebugOutput = false;
    capture.Clear();
    InsertDebugMessageGLES(record, "not sent");
    EXPECT_EQ(capture.Text().find("not sent"), std::string::npos);
    EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GLESDebugCallback, UnknownEnumerationsPrintEmptyWords)
{
    LogCapture capture;
    DebugRecordGLES record;
    DebugCallbackGLES(0x1, 0x2, 7, 0x3, 5, "hello", &record.callName);
    EXPECT_EQ(capture.Text(), "OPENGL DEBUG: : () 7: hello (:0, )\n");
}

TEST_P(GLESShaders, ObjectLabelsRoundTripThroughKHRAndEXTEntryPoints)
{
    for (bool khr : {true, false})
    {
        SCOPED_TRACE(khr);
        DebugCaps caps(khr && Api().HasExtension("GL_KHR_debug"));
        GetGraphicsCaps().gles.hasDebugLabel = true;
        if ((khr && Api().gl.glObjectLabel == nullptr) || (!khr && Api().gl.glLabelObjectEXT == nullptr))
            continue;
        uint32_t texture = Api().GenTexture();
        Api().BindTextureOnUnit(0, texture, 2);
        SetObjectLabelGLES(Api(), kGLESLabelTexture, texture, -1, "sky box");
        char label[64];
        int32_t length = -1;
        GetObjectLabelGLES(Api(), kGLESLabelTexture, texture, sizeof(label), &length, label);
        EXPECT_STREQ(label, "sky box");
        EXPECT_EQ(length, 7);
        EXPECT_EQ(Api().gl.glGetError(), GLenum(GL_NO_ERROR));
        // Without label support nothing is read or written.
        GetGraphicsCaps().gles.hasDebugLabel = false;
        GetObjectLabelGLES(Api(), kGLESLabelTexture, texture, sizeof(label), &length, label);
        EXPECT_STREQ(label, "");
        EXPECT_EQ(length, 0);
        Api().DeleteTexture(texture);
    }
    EXPECT_EQ(ObjectLabelTypeGLES(11), kGLESOutOfTable);
}

INSTANTIATE_TEST_SUITE_P(API, GLESShaders, ::testing::Values(3, 2));
}
