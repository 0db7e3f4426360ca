// Counting wrappers over the entry-point table: GLCallCounter replaces the state, bind and draw
// entry points with wrappers that count their calls, and restores the table when it goes.
#pragma once
#include <cstring>
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "tests/GraphicsDevice/GLES/EntryPointWrapGLES.h"

#define GLES_COUNTED_CALLS(X) \
    X(glEnable) X(glDisable) X(glColorMask) X(glBlendFuncSeparate) X(glBlendEquationSeparate) X(glBlendEquation) \
    X(glDepthFunc) X(glDepthMask) X(glStencilFuncSeparate) X(glStencilOpSeparate) X(glStencilFunc) X(glStencilOp) \
    X(glStencilMask) X(glCullFace) X(glFrontFace) X(glPolygonOffset) X(glUseProgram) X(glActiveTexture) \
    X(glBindTexture) X(glBindSampler) X(glBindBuffer) X(glVertexAttribPointer) X(glEnableVertexAttribArray) \
    X(glDisableVertexAttribArray) X(glUniformMatrix4fv) X(glTexImage2D) X(glTexSubImage2D) X(glTexParameteri) \
    X(glGenTextures) X(glDeleteTextures) X(glScissor) X(glViewport) X(glClear) X(glDrawArrays) X(glDrawElements) \
    X(glDrawArraysInstanced) X(glDrawElementsInstanced) X(glDrawElementsBaseVertex)

namespace glcount
{
enum Call : int
{
#define GLES_COUNT_ENUM(name) k_##name,
    GLES_COUNTED_CALLS(GLES_COUNT_ENUM)
#undef GLES_COUNT_ENUM
    kCallCount
};
inline int g_Counts[kCallCount];

struct Count
{
    static void Before(int slot) { ++g_Counts[slot]; }
    static void After(int) {}
};
template<int Slot, class F> using Wrap = EntryPointWrapGLES<Count, Slot, F>;

class GLCallCounter
{
public:
    explicit GLCallCounter(GLESApi& api) : m_Api(api), m_Saved(api.gl)
    {
        Reset();
#define GLES_COUNT_INSTALL(name) Wrap<k_##name, decltype(EntryPointsGLES::name)>::Install(api.gl.name);
        GLES_COUNTED_CALLS(GLES_COUNT_INSTALL)
#undef GLES_COUNT_INSTALL
    }
    ~GLCallCounter() { m_Api.gl = m_Saved; }
    GLCallCounter(const GLCallCounter&) = delete;
    GLCallCounter& operator=(const GLCallCounter&) = delete;

    void Reset() { std::memset(g_Counts, 0, sizeof(g_Counts)); }
    int operator[](Call call) const { return g_Counts[call]; }
    int Draws() const
    {
        return g_Counts[k_glDrawArrays] + g_Counts[k_glDrawElements] + g_Counts[k_glDrawArraysInstanced] +
               g_Counts[k_glDrawElementsInstanced] + g_Counts[k_glDrawElementsBaseVertex];
    }
    // Every counted call that is not a draw.
    int NonDrawCalls() const
    {
        int total = 0;
        for (int c = 0; c < kCallCount; ++c)
            total += g_Counts[c];
        return total - Draws();
    }

private:
    GLESApi& m_Api;
    EntryPointsGLES m_Saved;
};
}
