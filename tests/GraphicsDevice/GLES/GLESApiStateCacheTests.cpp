#include <vector>
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::BackEndTest;

// Counting wrappers: the state cache must skip sets that would not change GL.
struct Counts
{
    int enable, disable, stencilFunc, stencilMask, cullFace, polygonMode, bindBuffer, bindBase, attribPointer,
        enableAttrib, disableAttrib, bindVertexArray, clear;
} g_Count;
decltype(EntryPointsGLES::glEnable) g_Enable;
decltype(EntryPointsGLES::glDisable) g_Disable;
decltype(EntryPointsGLES::glStencilFuncSeparate) g_StencilFunc;
decltype(EntryPointsGLES::glStencilMask) g_StencilMask;
decltype(EntryPointsGLES::glCullFace) g_CullFace;
decltype(EntryPointsGLES::glBindBuffer) g_SavedBindBuffer;
decltype(EntryPointsGLES::glBindBufferBase) g_SavedBindBase;
decltype(EntryPointsGLES::glVertexAttribPointer) g_AttribPointer;
decltype(EntryPointsGLES::glEnableVertexAttribArray) g_EnableAttrib;
decltype(EntryPointsGLES::glDisableVertexAttribArray) g_DisableAttrib;
decltype(EntryPointsGLES::glBindVertexArray) g_BindVertexArray;
decltype(EntryPointsGLES::glClear) g_Clear;
void GL_APIENTRY CEnable(GLenum c) { ++g_Count.enable; g_Enable(c); }
void GL_APIENTRY CDisable(GLenum c) { ++g_Count.disable; g_Disable(c); }
void GL_APIENTRY CStencilFunc(GLenum f, GLenum fn, GLint r, GLuint m) { ++g_Count.stencilFunc; g_StencilFunc(f, fn, r, m); }
void GL_APIENTRY CStencilMask(GLuint m) { ++g_Count.stencilMask; g_StencilMask(m); }
void GL_APIENTRY CCullFace(GLenum m) { ++g_Count.cullFace; g_CullFace(m); }
void GL_APIENTRY CPolygonMode(GLenum, GLenum) { ++g_Count.polygonMode; }
void GL_APIENTRY CBindBuffer(GLenum t, GLuint b) { ++g_Count.bindBuffer; g_SavedBindBuffer(t, b); }
void GL_APIENTRY CBindBase(GLenum t, GLuint i, GLuint b) { ++g_Count.bindBase; g_SavedBindBase(t, i, b); }
void GL_APIENTRY CAttribPointer(GLuint l, GLint n, GLenum t, GLboolean z, GLsizei s, const void* p) { ++g_Count.attribPointer; g_AttribPointer(l, n, t, z, s, p); }
void GL_APIENTRY CEnableAttrib(GLuint l) { ++g_Count.enableAttrib; g_EnableAttrib(l); }
void GL_APIENTRY CDisableAttrib(GLuint l) { ++g_Count.disableAttrib; g_DisableAttrib(l); }
void GL_APIENTRY CBindVertexArray(GLuint a) { ++g_Count.bindVertexArray; g_BindVertexArray(a); }
void GL_APIENTRY CClear(GLbitfield b) { ++g_Count.clear; g_Clear(b); }

class StateCacheGLESTest : public BackEndTest
{
protected:
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Saved = Api().gl;
        EntryPointsGLES& gl = Api().gl;
        g_Enable = gl.glEnable; gl.glEnable = &CEnable;
        g_Disable = gl.glDisable; gl.glDisable = &CDisable;
        g_StencilFunc = gl.glStencilFuncSeparate; gl.glStencilFuncSeparate = &CStencilFunc;
        g_StencilMask = gl.glStencilMask; gl.glStencilMask = &CStencilMask;
        g_CullFace = gl.glCullFace; gl.glCullFace = &CCullFace;
        gl.glPolygonMode = &CPolygonMode;
        g_SavedBindBuffer = gl.glBindBuffer; gl.glBindBuffer = &CBindBuffer;
        g_SavedBindBase = gl.glBindBufferBase; gl.glBindBufferBase = &CBindBase;
        g_AttribPointer = gl.glVertexAttribPointer; gl.glVertexAttribPointer = &CAttribPointer;
        g_EnableAttrib = gl.glEnableVertexAttribArray; gl.glEnableVertexAttribArray = &CEnableAttrib;
        g_DisableAttrib = gl.glDisableVertexAttribArray; gl.glDisableVertexAttribArray = &CDisableAttrib;
        g_BindVertexArray = gl.glBindVertexArray;
        if (g_BindVertexArray != nullptr)
            gl.glBindVertexArray = &CBindVertexArray;
        g_Clear = gl.glClear; gl.glClear = &CClear;
        g_Count = Counts{};
    }
    void TearDown() override
    {
        Api().gl = m_Saved;
        BackEndTest::TearDown();
    }
    EntryPointsGLES m_Saved;
};

TEST_P(StateCacheGLESTest, RepeatedSetsReachGLOnceUntilTheNextContextReset)
{
    GLESApi& api = Api();
    for (int i = 0; i < 3; ++i)
        api.Enable(kGLESCapBlend);
    EXPECT_EQ(g_Count.enable, 1);
    api.Disable(kGLESCapBlend);
    api.Disable(kGLESCapBlend);
    EXPECT_EQ(g_Count.disable, 1);

    GfxStencilStateDesc desc;
    desc.stencilEnable = 1;
    desc.stencilFuncFront = desc.stencilFuncBack = 3;
    GfxStencilStateGLES stencil{};
    ASSERT_TRUE(MakeStencilStateGLES(desc, stencil));
    api.SetStencilState(&stencil, 1);
    api.SetStencilState(&stencil, 1);
    EXPECT_EQ(g_Count.stencilFunc, 2);  // front and back
    EXPECT_EQ(g_Count.stencilMask, 1);
    api.SetStencilState(&stencil, 2);  // a new reference is a new state
    EXPECT_EQ(g_Count.stencilFunc, 4);

    for (int i = 0; i < 3; ++i)
        api.SetCullMode(1);
    EXPECT_EQ(g_Count.cullFace, 1);
    api.SetCullMode(0);
    api.SetCullMode(7);  // no such mode
    EXPECT_EQ(g_Count.cullFace, 1);
    EXPECT_EQ(m_Saved.glIsEnabled(GL_CULL_FACE), GL_FALSE);

    // GL ES has no wireframe: nothing reaches GL.
    const Counts before = g_Count;
    api.SetWireframe(true);
    EXPECT_EQ(g_Count.polygonMode, 0);
    EXPECT_EQ(g_Count.enable, before.enable);

    const uint32_t buffer = api.CreateBuffer(kGLESTargetArray, 64, nullptr, GL_STATIC_DRAW);
    g_Count.bindBuffer = 0;
    for (int i = 0; i < 3; ++i)
        api.BindBuffer(buffer, kGLESTargetArray);
    EXPECT_EQ(g_Count.bindBuffer, 0);  // CreateBuffer left it bound at the same target
    if (IsES3())
    {
        for (int i = 0; i < 3; ++i)
            api.BindUniformBufferBase(2, buffer);
        EXPECT_EQ(g_Count.bindBase, 1);
    }

    // Vertex attributes: one enable and one pointer for repeated identical requests.
    g_Count.bindBuffer = 0;
    for (int i = 0; i < 3; ++i)
        api.SetVertexAttrib(1, buffer, 0, 3, 0, 12, 0);
    EXPECT_EQ(g_Count.enableAttrib, 1);
    EXPECT_EQ(g_Count.attribPointer, 1);
    EXPECT_EQ(g_Count.bindBuffer, IsES3() ? 1 : 0);  // the array buffer binding is shared with uploads
    api.SetVertexAttrib(1, buffer, 0, 3, 0, 16, 4);
    EXPECT_EQ(g_Count.enableAttrib, 1);
    EXPECT_EQ(g_Count.attribPointer, 2);
    EXPECT_EQ(api.GetVertexAttrib(1).stride, 16);
    EXPECT_EQ(api.GetVertexAttrib(1).offset, 4u);
    api.DisableVertexAttrib(1);
    api.DisableVertexAttrib(1);
    EXPECT_EQ(g_Count.disableAttrib, 1);
    glestest::g_Errors = 0;
    api.SetVertexAttrib(11, buffer, 0, 3, 0, 12, 0);  // beyond the locations
    api.SetVertexAttrib(1, buffer, 0, 5, 0, 12, 0);   // five components
    EXPECT_EQ(g_Count.attribPointer, 2);
    EXPECT_EQ(glestest::g_Errors, 2);

    if (g_BindVertexArray != nullptr)
    {
        const uint32_t vao = api.GenVertexArray();
        api.BindVertexArray(vao);
        api.BindVertexArray(vao);
        EXPECT_EQ(g_Count.bindVertexArray, 1);
        EXPECT_TRUE(api.IsVertexArray(vao));
        uint32_t name = vao;
        api.BindVertexArray(0);
        api.DeleteVertexArray(name);
        EXPECT_EQ(name, 0u);
    }

    // After a context reset every set reaches GL again.
    api.ResetContextState();
    g_Count = Counts{};
    api.Enable(kGLESCapBlend);
    api.Enable(kGLESCapBlend);
    api.SetStencilState(&stencil, 2);
    api.SetStencilState(&stencil, 2);
    api.SetCullMode(1);
    api.BindBuffer(buffer, kGLESTargetArray);
    api.BindBuffer(buffer, kGLESTargetArray);
    EXPECT_EQ(g_Count.enable, 2);  // blend and stencil test; the reset left culling enabled
    EXPECT_EQ(g_Count.stencilFunc, 2);
    EXPECT_EQ(g_Count.cullFace, 1);
    EXPECT_EQ(g_Count.bindBuffer, 1);
    uint32_t name = buffer;
    api.DeleteBuffer(name);
    EXPECT_EQ(m_Saved.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(StateCacheGLESTest, AContextResetPutsGLToItsDefaults)
{
    GLESApi& api = Api();
    api.Enable(kGLESCapBlend);
    api.Enable(kGLESCapDepthTest);
    api.Enable(kGLESCapScissorTest);
    api.SetCullMode(1);
    api.gl.glDepthFunc(GL_LESS);
    api.gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    api.ResetContextState();
    EXPECT_TRUE(api.IsCacheValid());
    auto enabled = [&](GLenum cap) { return m_Saved.glIsEnabled(cap) == GL_TRUE; };
    EXPECT_FALSE(enabled(GL_BLEND));
    EXPECT_FALSE(enabled(GL_DEPTH_TEST));
    EXPECT_FALSE(enabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(enabled(GL_STENCIL_TEST));
    EXPECT_TRUE(enabled(GL_DITHER));
    EXPECT_TRUE(enabled(GL_CULL_FACE));
    EXPECT_TRUE(api.IsEnabled(kGLESCapDither));
    EXPECT_FALSE(api.IsEnabled(kGLESCapBlend));
    EXPECT_EQ(api.GetInteger(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(api.GetInteger(GL_FRONT_FACE), GL_CW);
    EXPECT_EQ(api.GetInteger(GL_DEPTH_FUNC), GL_NEVER);
    EXPECT_EQ(api.GetInteger(GL_UNPACK_ALIGNMENT), 1);
    EXPECT_EQ(api.GetInteger(GL_PACK_ALIGNMENT), 1);
    EXPECT_EQ(api.GetInteger(GL_STENCIL_WRITEMASK), 0xFF);
    EXPECT_EQ(api.GetInteger(GL_STENCIL_FUNC), GL_ALWAYS);
    EXPECT_EQ(api.GetInteger(GL_STENCIL_BACK_FUNC), GL_ALWAYS);
    EXPECT_EQ(api.GetInteger(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(api.GetInteger(GL_BLEND_DST_ALPHA), GL_ZERO);
    EXPECT_EQ(api.GetInteger(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(api.GetInteger(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(api.GetInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    GLint attribEnabled = 1;
    api.gl.glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &attribEnabled);
    EXPECT_EQ(attribEnabled, 0);
    // Buffer bindings are unknown afterwards, so the next bind of any name reaches GL.
    EXPECT_EQ(api.GetBoundBuffer(kGLESTargetArray), kGLESNoObject);
    if (IsES3())
    {
        EXPECT_EQ(api.GetBoundBufferBase(kGLESTargetUniform, 0), kGLESNoObject);
    }
    EXPECT_EQ(m_Saved.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(StateCacheGLESTest, ClearsAndFramebufferBitsOfTheDisplay)
{
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    GLESApi& api = Api();
    int32_t bits[10];
    api.QueryFramebufferBits(bits);
    EXPECT_EQ(bits[0], 8);
    EXPECT_EQ(bits[1], 8);
    EXPECT_EQ(bits[2], 8);
    EXPECT_GE(bits[4], 16);
    EXPECT_EQ(bits[8], 0);  // no coverage sampling here
    EXPECT_EQ(bits[9], 0);
    g_Count.clear = 0;
    const float red[4] = {1, 0, 0, 1};
    api.Clear(0, red, 0, 1.0f);  // nothing to clear: no call
    EXPECT_EQ(g_Count.clear, 0);
    EXPECT_EQ(Pixel(2, 2), 0x000000FFu);
    api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, red, 0, 0.5f);
    EXPECT_EQ(g_Count.clear, 1);
    EXPECT_EQ(Pixel(2, 2), 0xFF0000FFu);
    m_Device->EndFrame();
    EXPECT_EQ(m_Saved.glGetError(), GLenum(GL_NO_ERROR));
}

// Draw wrappers that record instead of drawing, so modes and entry points can be checked.
struct DrawCall { const char* entry; GLenum mode; GLsizei count; GLint baseVertex; GLsizei instances; };
std::vector<DrawCall> g_Draws;
void GL_APIENTRY RArrays(GLenum m, GLint, GLsizei c) { g_Draws.push_back({"arrays", m, c, 0, 1}); }
void GL_APIENTRY RArraysInstanced(GLenum m, GLint, GLsizei c, GLsizei n) { g_Draws.push_back({"arraysInstanced", m, c, 0, n}); }
void GL_APIENTRY RElements(GLenum m, GLsizei c, GLenum, const void*) { g_Draws.push_back({"elements", m, c, 0, 1}); }
void GL_APIENTRY RElementsInstanced(GLenum m, GLsizei c, GLenum, const void*, GLsizei n) { g_Draws.push_back({"elementsInstanced", m, c, 0, n}); }
void GL_APIENTRY RElementsBase(GLenum m, GLsizei c, GLenum, const void*, GLint b) { g_Draws.push_back({"elementsBase", m, c, b, 1}); }
void GL_APIENTRY RElementsInstancedBase(GLenum m, GLsizei c, GLenum, const void*, GLsizei n, GLint b) { g_Draws.push_back({"elementsInstancedBase", m, c, b, n}); }
void GL_APIENTRY RArraysIndirect(GLenum m, const void*) { g_Draws.push_back({"arraysIndirect", m, 0, 0, 1}); }
void GL_APIENTRY RBeginFeedback(GLenum m) { g_Draws.push_back({"beginFeedback", m, 0, 0, 0}); }
void GL_APIENTRY REndFeedback() { g_Draws.push_back({"endFeedback", 0, 0, 0, 0}); }
void GL_APIENTRY RUseProgram(GLuint) {}
void GL_APIENTRY RFlush() { g_Draws.push_back({"flush", 0, 0, 0, 0}); }
void GL_APIENTRY RFinish() { g_Draws.push_back({"finish", 0, 0, 0, 0}); }

TEST_P(StateCacheGLESTest, DrawsPickTheirEntryPointsAndRefuseBadInput)
{
    EntryPointsGLES& gl = Api().gl;
    gl.glDrawArrays = &RArrays;
    gl.glDrawArraysInstanced = &RArraysInstanced;
    gl.glDrawElements = &RElements;
    gl.glDrawElementsInstanced = &RElementsInstanced;
    gl.glDrawElementsBaseVertex = &RElementsBase;
    gl.glDrawElementsInstancedBaseVertex = &RElementsInstancedBase;
    gl.glDrawArraysIndirect = &RArraysIndirect;
    gl.glBeginTransformFeedback = &RBeginFeedback;
    gl.glEndTransformFeedback = &REndFeedback;
    gl.glUseProgram = &RUseProgram;
    gl.glFlush = &RFlush;
    gl.glFinish = &RFinish;
    GraphicsCaps& caps = GetGraphicsCaps();
    GLESApi& api = Api();
    auto last = [] { return g_Draws.empty() ? DrawCall{"none", 0, 0, 0, 0} : g_Draws.back(); };

    struct Case { int32_t topology; GLenum mode; };
    for (const Case& c : {Case{0, GL_TRIANGLES}, Case{1, GL_TRIANGLE_STRIP}, Case{3, GL_LINES}, Case{4, GL_LINE_STRIP},
                          Case{5, GL_POINTS}})
    {
        api.DrawArrays(c.topology, 0, 6, 1);
        EXPECT_STREQ(last().entry, "arrays");
        EXPECT_EQ(last().mode, c.mode) << c.topology;
    }
    caps.hasInstancing = true;
    api.DrawArrays(0, 0, 6, 3);
    EXPECT_STREQ(last().entry, "arraysInstanced");
    EXPECT_EQ(last().instances, 3);
    api.DrawElements(0, 0, 6, 0, 2);
    EXPECT_STREQ(last().entry, "elementsInstanced");
    caps.hasInstancing = false;
    api.DrawArrays(0, 0, 6, 3);
    EXPECT_STREQ(last().entry, "arrays");

    // A base vertex needs base-vertex draws; without them the draw starts at vertex 0.
    caps.gles.hasDrawBaseVertex = true;
    api.DrawElements(0, 0, 6, 5, 1);
    EXPECT_STREQ(last().entry, "elementsBase");
    EXPECT_EQ(last().baseVertex, 5);
    caps.hasInstancing = true;
    api.DrawElements(0, 0, 6, 5, 4);
    EXPECT_STREQ(last().entry, "elementsInstancedBase");
    caps.gles.hasDrawBaseVertex = false;
    api.DrawElements(0, 0, 6, 5, 1);
    EXPECT_STREQ(last().entry, "elements");

    // A program with tessellation stages draws patches whatever the topology; indirect draws do not.
    api.UseProgram(77, true);
    api.DrawArrays(3, 0, 6, 1);
    EXPECT_EQ(last().mode, GLenum(GL_PATCHES));
    api.DrawElements(0, 0, 6, 0, 1);
    EXPECT_EQ(last().mode, GLenum(GL_PATCHES));
    caps.gles.hasDrawIndirect = true;
    api.DrawArraysIndirect(0, 0);
    EXPECT_STREQ(last().entry, "arraysIndirect");
    EXPECT_EQ(last().mode, GLenum(GL_TRIANGLES));
    api.UseProgram(0, false);

    caps.hasTransformFeedback = true;
    g_Draws.clear();
    api.DrawTransformFeedback(5, 9);
    ASSERT_EQ(g_Draws.size(), 3u);
    EXPECT_STREQ(g_Draws[0].entry, "beginFeedback");
    EXPECT_EQ(g_Draws[0].mode, GLenum(GL_POINTS));
    EXPECT_STREQ(g_Draws[1].entry, "arrays");
    EXPECT_EQ(g_Draws[1].count, 9);
    EXPECT_STREQ(g_Draws[2].entry, "endFeedback");

    // Quads and unknown topologies or negative counts never reach GL.
    g_Draws.clear();
    glestest::g_Errors = 0;
    api.DrawArrays(2, 0, 4, 1);
    api.DrawArrays(6, 0, 4, 1);
    api.DrawArrays(-1, 0, 4, 1);
    api.DrawArrays(0, -1, 3, 1);
    api.DrawArrays(0, 0, -3, 1);
    api.DrawElements(2, 0, 6, 0, 1);
    api.DrawElements(0, 0, -6, 0, 1);
    api.DrawArraysIndirect(2, 0);
    api.DrawTransformFeedback(2, 4);
    EXPECT_TRUE(g_Draws.empty());
    EXPECT_EQ(glestest::g_Errors, 9);

    api.Flush(0);
    api.Flush(1);
    api.Flush(2);
    ASSERT_EQ(g_Draws.size(), 2u);
    EXPECT_STREQ(g_Draws[0].entry, "flush");
    EXPECT_STREQ(g_Draws[1].entry, "finish");
    g_Draws.clear();
}

INSTANTIATE_TEST_SUITE_P(API, StateCacheGLESTest, ::testing::Values(3, 2));
}
